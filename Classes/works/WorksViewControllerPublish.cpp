// The works list's sync, its shares, and publishing a draft from its preview through the second
// publish form.
#include "works/WorksViewController.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "api/KXAPIComicEdit.h"
#include "api/KXComicUpdateRequest.h"
#include "api/KXUploadManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "series/GroupTableViewController.h"
#include "series/KXSeriesCover.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/AnimationClock.h"
#include "ui/Button.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXCompletionViewController.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksScreens.h"
#include "works/KXWorksStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

void WorksViewController::syncModel(const std::shared_ptr<KXComic>& comic, bool publishNow,
                                    const QString& tags, std::function<void(bool)> completion) {
    if (!comic) {
        completion(false);
        return;
    }
    const QString name = QFileInfo(comic->data_json()).fileName();
    const QString path = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    QFile file(path);
    if (name.isEmpty() || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        completion(false);
        return;
    }
    KXComicUpdateFields fields;
    fields.id = comic->comic_id().toLongLong();
    fields.title = comic->title();
    fields.fontFace = comic->font_face();
    fields.dataJson = comic->data_json();
    fields.titleImage = comic->title_image();
    fields.tags = tags;
    if (comic->block_count().isValid())
        fields.blockCount = comic->block_countValue();
    fields.publish = publishNow;
    const std::weak_ptr<KXComic> weak = comic;
    QPointer<WorksViewController> self(this);
    KXUploadManager::uploadComicJson(
        file.readAll(), name,
        [self, weak, fields, completion](const QJsonObject&, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                completion(false);
                return;
            }
            const KXComicUpdateRequest request =
                KXComicUpdateRequest::build(KXComicUpdateSender::WorksList, fields);
            KXAPIComicEdit::updateComic(
                [self, weak, completion](std::shared_ptr<JSComic> reply,
                                         std::shared_ptr<JSAchievement> reward, std::optional<KXError>) {
                    const auto comic = weak.lock();
                    if (!reply || !comic) {
                        KXUtil::showAlertToastWithMessage(
                            KXLocalizedString("There is an error, please try again later."));
                        completion(false);
                        return;
                    }
                    if (comic->comic_id().toLongLong() == 0 && reply->comicId() != 0) {
                        comic->setComic_idValue(reply->comicId());
                        if (reply->comic_token)
                            comic->setComic_token(*reply->comic_token);
                        // A comic the server has is no longer a draft of this device alone.
                        if (comic->modeValue() == 1) {
                            comic->setModeValue(0);
                            Settings::OnlyInLocalDraftCountMinus();
                            if (self)
                                self->m_countOfOnlyInLocal = qMax<qint64>(0, self->m_countOfOnlyInLocal - 1);
                        }
                    }
                    const QDateTime updated =
                        reply->last_updated ? KXUtil::getDateFromString(*reply->last_updated) : QDateTime();
                    comic->setLast_updated(updated.isValid() ? updated : QDateTime::currentDateTime());
                    if (reply->likes.value_or(0) != 0)
                        comic->setLikesValue(*reply->likes);
                    if (reply->comments.value_or(0) != 0)
                        comic->setCommentsValue(*reply->comments);
                    if (reply->views.value_or(0) != 0)
                        comic->setViewsValue(*reply->views);
                    if (const auto context = KXCoreDataController::mainContext(); context && !context->save())
                        KXLog("works sync save fail");
                    if (self && reward) {
                        const auto animation = KXRewardAnimationObject::initWithAchievement(reward);
                        animation->setFirstPublish(reply->firsttime.value_or(0) == 1);
                        animation->showAnimationInView(self->view(), QRectF(self->view()->rect()).center(), 0,
                                                       0);
                    }
                    completion(true);
                },
                request.parameters, request.keys, self.data());
        });
}

void WorksViewController::handleButtonShareClicked() {
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_sharePopView = m_shareManager->generatePopupShareList();
    }
    if (m_sharePopView)
        m_sharePopView->popup();
}

void WorksViewController::managerWillShare(int shareType) {
    m_shareType = shareType;
    if (m_shareComic)
        shareWithComic(m_shareComic);
}

void WorksViewController::shareWithComic(const std::shared_ptr<KXComic>& comic) {
    const qint64 comicId = comic->comic_id().toLongLong();
    const QString link =
        KXUtil::makeMangaURL(QString::number(comicId), Settings::getFullLocale(), false).toString();
    const QString text =
        QStringLiteral("%1 %2 %3")
            .arg(comic->nickname(), KXLocalizedString("creates a masterpiece with Tessel "), comic->title());
    QUrl image;
    if (!comic->title_image().isEmpty()) {
        const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
        image = QUrl(KXUtil::makeURL(comic->title_image(), base));
    }
    QPointer<WorksViewController> self(this);
    m_shareManager->shareContent(
        text, QImage(), image, comic->title(), link, 2, m_shareType, view(),
        [self, comicId](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (!self)
                return;
            if (state == KXShareManager::Success) {
                if (const QString event = KXCompletionViewController::shareSucceedEvent(platform);
                    !event.isEmpty())
                    KXUtil::clickEvent(event);
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                KXShareManager::shareComicID(comicId, self->view());
                KXShareManager::analyticsShareStatisticsWithType(platform);
            } else if (state == KXShareManager::Failure) {
                KXLog("share failed %ld %@", error ? error->code : 0,
                      error ? error->localizedDescription : QString());
                AnimationClock::after(
                    self, 500, [] { KXUtil::showTostWithMessage(KXLocalizedString("Share failed.")); });
            }
            // A cancelled share is no share: nothing is reported.
        });
}

void WorksViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    if (!m_editedComic)
        return;
    const bool reader = segue.identifier() == KXWorksScreens::kSegueShowMangaScreen;
    const QString mode = m_readerMode.isEmpty() ? QStringLiteral("published") : m_readerMode;
    if (auto* preview = qobject_cast<H5ViewController*>(destination); reader && preview) {
        // The reader shows the stored comic itself: a draft is read from this device's document.
        m_preview = preview;
        preview->setNeedUpdateModel(false);
        if (mode == H5ViewController::kModeDraft)
            preview->setExitDelegate(this);
        preview->onJSComicModelUpdated(m_editedComic->toJS());
        preview->onJSComicModeUpdated(mode);
        // At most one reader on the stack: older ones leave before this one is pushed.
        if (NavigationController* navigation = navigationController()) {
            const QList<ViewController*> kept =
                KXUtil::filterClass(&H5ViewController::staticMetaObject, navigation->viewControllers());
            if (kept.size() != navigation->viewControllers().size())
                navigation->setViewControllers(kept);
        }
        return;
    }
    KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated,
                             m_editedComic->comic_id().toLongLong());
    if (reader)
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicModeUpdated, mode);
}

// ---- publishing from the draft's preview ----

bool WorksViewController::controllerRequestsExitBySender(H5ViewController* controller, QObject*,
                                                         const QString&) {
    NavigationController* navigation = navigationController();
    if (!navigation || !controller || navigation->topViewController() != controller)
        return false;
    navigation->popViewController(true);
    return true;
}

void WorksViewController::controllerRequestsExitAndPublishBySender(H5ViewController*, QObject*,
                                                                   const QString&) {
    if (!m_editedComic || !navigationController())
        return;
    auto* form = new KXComicInfoEditController(m_editedComic->title(), KXTagsPopupView::defaultTags(),
                                               m_editedComic->tags());
    form->setDelegate(this);
    navigationController()->pushViewController(form, true);
}

void WorksViewController::comicInfoEditEndingWithTitle(const QString& title, const QString& tags) {
    const std::shared_ptr<KXComic> comic = m_editedComic;
    if (!comic)
        return;
    comic->setTitle(title);
    QPointer<WorksViewController> self(this);
    syncModel(comic, true, tags, [self, comic](bool ok) {
        if (!ok)
            return; // told already, or nothing was sent
        KXUtil::showTostWithMessage(KXLocalizedString("Your manga has been published!"));
        comic->goToPublish();
        if (!self || !self->m_draftComics.contains(comic))
            return;
        self->m_draftComics.removeAll(comic);
        self->m_publishedComics.append(comic);
        self->m_draftTable->reloadData();
        self->m_publishedTable->reloadData();
    });
}

void WorksViewController::comicInfoEditNeedShareWithType(int shareType) {
    if (m_preview)
        m_preview->shareCurrentComicWithType(shareType);
}
