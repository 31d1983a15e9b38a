// The works list's row taps: a series row opens the series, a comic row its sheet (preview, browse,
// edit, share); the sync that puts a draft on the server before its preview; shares; the segues.
#include "works/WorksViewController.h"

#include "api/KXAPIComicEdit.h"
#include "api/KXComicUpdateRequest.h"
#include "api/KXUploadManager.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXCompletionViewController.h"
#include "works/KXWorksDocument.h"
#include "works/KXWorksScreens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

// A series row (on the Published table, section 0 whenever any series exist) pushes the series
// screen for that group id and never touches the held row. A comic row opens a sheet only when
// none is held and the row is in range. The comic object itself is kept in m_sheetComic, so the
// sheet acts on it even if a reload reorders the lists. Tag 0 is the Draft sheet and 1 the
// Published sheet.
void WorksViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (table == m_publishedTable && isSeriesRow(indexPath)) {
        ViewController* page = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXWorksScreens::kMyGroupViewController);
        if (page && navigationController()) {
            KXScreenHandoff::handOff(page, &KXComicGroupReceiver::initWithGroupId,
                                     m_groups.at(indexPath.row)->group_id().toLongLong());
            navigationController()->pushViewController(page, true);
        }
        return;
    }
    // While a sheet holds a row, further comic taps are dropped, so a second sheet can never
    // overwrite m_sheetComic.
    if (m_selectedRow)
        return;
    const QList<std::shared_ptr<KXComic>>& list = table == m_draftTable ? m_draftComics : m_publishedComics;
    // A row index outside the chosen list opens no sheet and leaves no row held.
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return;
    m_selectedRow = indexPath;
    m_sheetComic = list.at(indexPath.row);
    showSheet(table == m_draftTable ? 0 : 1);
}

// Each button passes its tag and localised title to sheetButtonTapped. The title is localised
// again in the callback so that it compares equal to the localised strings there.
void WorksViewController::showSheet(int tag) {
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(tag == 0 ? QStringLiteral("worksDraftSheet")
                                  : QStringLiteral("worksPublishedSheet"));
    const QStringList titles =
        tag == 0 ? QStringList{QStringLiteral("Preview"), QStringLiteral("Edit")}
                 : QStringList{QStringLiteral("Share"), QStringLiteral("Browse"), QStringLiteral("Edit")};
    // If this screen is destroyed before a button is tapped, the sheet's callbacks do nothing.
    QPointer<WorksViewController> self(this);
    for (const QString& title : titles)
        sheet->addAction(
            {KXLocalizedString(title), AlertAction::Style::Default, [self, tag, title](const AlertAction&) {
                 if (self)
                     self->sheetButtonTapped(tag, KXLocalizedString(title));
             }});
    // Cancel must also reach sheetButtonTapped, since that is where the held row is released;
    // without it, every later comic tap would be ignored.
    sheet->addAction(
        {KXLocalizedString("Cancel"), AlertAction::Style::Cancel, [self, tag](const AlertAction&) {
             if (self)
                 self->sheetButtonTapped(tag, KXLocalizedString("Cancel"));
         }});
    presentViewController(sheet, true);
}

// The held row is released first, so any button, including Cancel or an unknown title, frees the
// list for new taps. Share goes to the share popup. Preview, Browse and Edit log a click event,
// then set m_editedComic and the reader mode before opening the editor or the reader.
void WorksViewController::sheetButtonTapped(int tag, const QString& title) {
    // The comic the tapped row showed: a reload while the sheet is open moves the rows.
    const std::shared_ptr<KXComic> comic = std::exchange(m_sheetComic, nullptr);
    m_selectedRow.reset();
    // A sheet whose comic was already taken by an earlier button does nothing.
    if (!comic)
        return;
    if (title == KXLocalizedString("Share")) {
        m_shareComic = comic;
        handleButtonShareClicked();
        return;
    }
    const bool preview = title == KXLocalizedString("Preview");
    const bool browse = title == KXLocalizedString("Browse");
    const bool edit = title == KXLocalizedString("Edit");
    // Cancel ends here, after the row has been released.
    if (!preview && !browse && !edit)
        return;
    // The event follows the visible page (m_page), not the sheet's tag.
    if (m_page == 0)
        KXUtil::clickEvent(edit ? QStringLiteral("UM_CREATE_EDIT") : QStringLiteral("UM_CREATE_LOOK"));
    else
        KXUtil::clickEvent(edit ? QStringLiteral("UM_CARETE_EDITPB") : QStringLiteral("UM_CARETE_LOOKPB"));
    m_editedComic = comic;
    // prepareForSegue reads this mode: tag 1 gives "published", anything else "draft".
    m_readerMode = tag == 1 ? QStringLiteral("published") : QStringLiteral("draft");
    if (edit) {
        // While packages are still importing, the editor is not opened, though m_editedComic has
        // already been set.
        if (Settings::getImportState()) {
            KXUtil::showAlertToastWithMessage(
                KXLocalizedString("Packages are still being downloaded, please wait ..."));
            return;
        }
        openEditedComic(true);
        return;
    }
    // For example, Preview on a draft with comic_id 0 runs syncModel first. The reader then opens
    // whether or not the sync succeeded; any failure was already shown as a toast.
    if (preview && comic->comic_id().toLongLong() == 0) {
        // The reader reads the server's comic: a draft the server never saw goes up first.
        QPointer<WorksViewController> self(this);
        syncModel(comic, false, QString(), [self](bool) {
            if (self)
                self->openEditedComic(false);
        });
        return;
    }
    openEditedComic(false);
}

// The comic's document is fetched by its data_json, or by an empty path when no comic is held.
// Only a successful fetch performs a segue: the draw segue for an edit, otherwise the reader.
// prepareForSegue then hands m_editedComic to that screen.
void WorksViewController::openEditedComic(bool edit) {
    QPointer<WorksViewController> self(this);
    KXWorksDocument::fetch(
        this, m_editedComic ? m_editedComic->data_json() : QString(), [self, edit](bool fetched) {
            if (fetched)
                self->performSegue(edit ? KXWorksScreens::kSegueDraw : KXWorksScreens::kSegueShowMangaScreen,
                                   self);
        });
}

// Fails at once, with completion(false), for a null comic, an empty file name, a path that is a
// directory or an unreadable file. Otherwise it uploads the document, sends the update with the
// WorksList sender and applies the reply to the stored comic. completion(true) is called only
// after a reply arrives for a comic that still exists.
void WorksViewController::syncModel(const std::shared_ptr<KXComic>& comic, bool publishNow,
                                    const QString& tags, std::function<void(bool)> completion) {
    if (!comic) {
        completion(false);
        return;
    }
    // Only the file name of data_json is kept and the directory comes from Settings. For example,
    // data_json "x/y/c.json" reads c.json from the comic JSON directory.
    const QString name = QFileInfo(comic->data_json()).fileName();
    const QString path = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    QFile file(path);
    if (name.isEmpty() || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        completion(false);
        return;
    }
    // The fields are captured now, so the update sends the comic as it was when the sync started,
    // even if it changes during the upload.
    KXComicUpdateFields fields;
    fields.id = comic->comic_id().toLongLong();
    fields.title = comic->title();
    fields.fontFace = comic->font_face();
    fields.dataJson = comic->data_json();
    fields.titleImage = comic->title_image();
    fields.tags = tags;
    // An invalid stored block count leaves blockCount unset in the request.
    if (comic->block_count().isValid())
        fields.blockCount = comic->block_countValue();
    fields.publish = publishNow;
    // If nothing else keeps the comic alive while the requests run, the reply is treated as a
    // failure.
    const std::weak_ptr<KXComic> weak = comic;
    QPointer<WorksViewController> self(this);
    KXUploadManager::uploadComicJson(
        file.readAll(), name,
        [self, weak, fields, completion](const QJsonObject&, std::optional<KXError> error) {
            // When the upload fails, the server's message is shown and no update request is sent.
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
                    // A missing reply or a comic that is gone both count as failure with a generic
                    // toast; the error argument is not read here.
                    if (!reply || !comic) {
                        KXUtil::showAlertToastWithMessage(
                            KXLocalizedString("There is an error, please try again later."));
                        completion(false);
                        return;
                    }
                    // Only a comic without a server id adopts the reply's id, plus the token when
                    // one is present; a comic that already has an id keeps it.
                    if (comic->comic_id().toLongLong() == 0 && reply->comicId() != 0) {
                        comic->setComic_idValue(reply->comicId());
                        if (reply->comic_token)
                            comic->setComic_token(*reply->comic_token);
                        // A comic the server has is no longer a draft of this device alone.
                        if (comic->modeValue() == 1) {
                            // Both the stored count of local-only drafts and this screen's copy
                            // drop by one; the screen's count is clamped at 0, so 0 stays 0 rather
                            // than becoming -1.
                            comic->setModeValue(0);
                            Settings::OnlyInLocalDraftCountMinus();
                            if (self)
                                self->m_countOfOnlyInLocal = qMax<qint64>(0, self->m_countOfOnlyInLocal - 1);
                        }
                    }
                    const QDateTime updated =
                        reply->last_updated ? KXUtil::getDateFromString(*reply->last_updated) : QDateTime();
                    // When last_updated is missing or does not parse, the current time is used.
                    comic->setLast_updated(updated.isValid() ? updated : QDateTime::currentDateTime());
                    // A zero or missing count in the reply leaves the stored value as it is. For
                    // example, likes 0 does not erase 12 stored likes.
                    if (reply->likes.value_or(0) != 0)
                        comic->setLikesValue(*reply->likes);
                    if (reply->comments.value_or(0) != 0)
                        comic->setCommentsValue(*reply->comments);
                    if (reply->views.value_or(0) != 0)
                        comic->setViewsValue(*reply->views);
                    // A failed save is only logged; the sync still reports success.
                    if (const auto context = KXCoreDataController::mainContext(); context && !context->save())
                        KXLog("works sync save fail");
                    // The reward animation, centred in this view, plays only when the server
                    // returned an achievement; it is flagged as a first publish when firsttime
                    // equals 1.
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

// The share manager and its popup are created once, on the first share, and reused after that.
// Choosing a platform in the popup calls managerWillShare.
void WorksViewController::handleButtonShareClicked() {
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_sharePopView = m_shareManager->generatePopupShareList();
    }
    if (m_sharePopView)
        m_sharePopView->popup();
}

// The chosen platform type is remembered for shareWithComic, which shares the comic set by the
// last Share button.
void WorksViewController::managerWillShare(int shareType) {
    m_shareType = shareType;
    if (m_shareComic)
        shareWithComic(m_shareComic);
}

// The link is built from the comic id and the full locale, the text from the nickname, a fixed
// phrase and the title. The cover URL is built only when the comic has a title image. Success
// records events and the shared comic id; failure logs and shows a toast 500 ms later.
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

// The reader segue always hides the bottom bar, even with no edited comic; without one, nothing
// more is handed over. The draw segue receives the comic record itself.
void WorksViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    if (segue.identifier() == KXWorksScreens::kSegueShowMangaScreen)
        destination->setHidesBottomBarWhenPushed(true);
    if (!m_editedComic)
        return;
    if (segue.identifier() == KXWorksScreens::kSegueDraw) {
        // The editor takes the record itself: a draft only on this device has no id to find it by.
        KXScreenHandoff::handOff(destination, &KXDrawRecordReceiver::onComicModelUpdated, m_editedComic);
        return;
    }
    const bool reader = segue.identifier() == KXWorksScreens::kSegueShowMangaScreen;
    // Before any sheet has set a mode, the reader opens in "published" mode.
    const QString mode = m_readerMode.isEmpty() ? QStringLiteral("published") : m_readerMode;
    if (reader && handOffPreview(destination, mode))
        return;
    // A reader that handOffPreview did not accept, and any other segue, receives only the comic
    // id; only the reader also receives the mode.
    KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated,
                             m_editedComic->comic_id().toLongLong());
    if (reader)
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicModeUpdated, mode);
}
