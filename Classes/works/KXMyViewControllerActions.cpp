// The Me tab's taps and where they lead: a work's sheet (share, edit, browse, unpublish), the
// editor behind the package merge, the deletes of a long press, the sign-in gate in front of the bar
// and the counters, the hand-offs of the segues, and the share of a published work.
#include "works/KXMyViewController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/SettingMainController.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksDocument.h"
#include "works/KXWorksScreens.h"

namespace {

// Toast text for a tap while Settings::getImportState() reports an import in progress; it goes
// through KXLocalizedString, so it also serves as the lookup key.
const QString kMeImportBusy = QStringLiteral("Packages are still being downloaded, please wait ...");

} // namespace

// Taps are routed by section and kind. In section 0, only row 0 (the profile header) goes through
// the sign-in gate, with an empty identifier, which leads to the edit-info segue. In the series
// grid, row 0 is the create cell and row n is m_groups[n-1], so row 3 opens the third series. In
// the works grid, row n is m_comics[n].
void KXMyViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        if (indexPath.row == 0) {
            KXUtil::clickEvent(QStringLiteral("UM_ME_DETAIL"));
            judgeLoginAndAddShowPage(QString());
        }
        return;
    }
    if (m_dataType == 1) {
        if (indexPath.row == 0) {
            KXUtil::clickEvent(QStringLiteral("UM_ME_SER_CREATE"));
            judgeLoginAndAddShowPage(kCreateGroupMangaAfterLogin);
            return;
        }
        KXUtil::clickEvent(QStringLiteral("UM_ME_SERTAP"));
        // The series editor is pushed with the group id (0 when the group has none). Nothing
        // happens if the storyboard gives no controller or there is no navigation stack.
        ViewController* editor = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXWorksScreens::kComicGroupEditViewController);
        if (!editor || !navigationController())
            return;
        KXScreenHandoff::handOff(editor, &KXComicGroupReceiver::initWithGroupId,
                                 m_groups->at(indexPath.row - 1)->group_id.value_or(0));
        editor->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(editor, true);
        return;
    }
    // Only one work can be pending at a time. A tap while a sheet, alert, merge or document fetch
    // is still open for another work is ignored until releaseSelection runs.
    if (m_selectedIndexPath || !m_comics || m_comics->isEmpty())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_ME_PRODUCTTAP"));
    m_selectedModel = m_comics->at(indexPath.row);
    m_selectedIndexPath = indexPath;
    // The stored record may be missing, and m_editModel is then null. openWork falls back to the
    // listed work's data_json, and prepareForSegue starts a new comic instead of editing.
    m_editModel = KXComic::fetchComicBy(m_selectedModel->comicId(), KXCoreDataController::mainContext());
    // State 1 marks a published work, which gets the action sheet. Any other state, or none, is
    // treated as a draft and opened in the editor directly.
    if (m_selectedModel->state.value_or(0) == 1) {
        showPublishedSheet();
        return;
    }
    // While an import runs, the editor is not opened. The selection is released so the next tap is
    // taken.
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kMeImportBusy));
        releaseSelection();
        return;
    }
    openWork(true);
}

// Clears both the pending row and the model together; didSelectItemAtIndexPath checks only
// m_selectedIndexPath. m_editModel is left alone, because prepareForSegue still needs it after the
// fetch that releases the selection.
void KXMyViewController::releaseSelection() {
    m_selectedIndexPath.reset();
    m_selectedModel.reset();
}

void KXMyViewController::showPublishedSheet() {
    // The signed-in user's nickname is copied onto the work, because managerWillShare builds the
    // share text from comic->nickname.
    if (const auto p = profile())
        m_selectedModel->nickname = p->nickname;
    // Every branch of the sheet ends by releasing the selection: Share does it in
    // shareSelectedWork, Edit and Browse through openWork's fetch, Unpublish through the confirm
    // alert or the request's reply, and Cancel directly.
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("mePublishedSheet"));
    sheet->addAction({KXLocalizedString("Share"), AlertAction::Style::Default,
                      [this](const AlertAction&) { shareSelectedWork(); }});
    sheet->addAction({KXLocalizedString("Edit"), AlertAction::Style::Default, [this](const AlertAction&) {
                          if (Settings::getImportState()) {
                              KXUtil::showAlertToastWithMessage(KXLocalizedString(kMeImportBusy));
                              releaseSelection();
                              return;
                          }
                          openWork(true);
                      }});
    sheet->addAction({KXLocalizedString("Browse"), AlertAction::Style::Default,
                      [this](const AlertAction&) { openWork(false); }});
    sheet->addAction(
        {KXLocalizedString("Unpublish"), AlertAction::Style::Default, [this](const AlertAction&) {
             if (m_selectedModel)
                 askToUnpublished(m_selectedModel);
         }});
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel,
                      [this](const AlertAction&) { releaseSelection(); }});
    presentViewController(sheet, true);
}

void KXMyViewController::openWork(bool edit) {
    // Only editing needs the merged packages; Browse skips the merge. On success the merge
    // re-enters openWork(true), which now passes this check because the merge status is set.
    if (edit && !Settings::getDIYMergeStatus()) {
        // The editor needs the built-in packages merged; the selection waits for it, and a failed
        // merge lets it go so the next tap is taken.
        QPointer<KXMyViewController> self(this);
        packageMerge().merge(
            [self] {
                if (self)
                    self->openWork(true);
            },
            [self] {
                if (self)
                    self->releaseSelection();
            });
        return;
    }
    // The selection stays pending until the work's document is on the device.
    const qint64 comicId = m_selectedModel ? m_selectedModel->comicId() : 0;
    // The editor opens the stored record, so its document is the one needed.
    const QString dataJson = m_editModel       ? m_editModel->data_json()
                             : m_selectedModel ? m_selectedModel->data_json.value_or(QString())
                                               : QString();
    QPointer<KXMyViewController> self(this);
    // Whatever the outcome, the selection is freed first. On success, m_openComicId is set for the
    // published-screen segue, and the editor segue hands over m_editModel in prepareForSegue.
    KXWorksDocument::fetch(this, dataJson, [self, comicId, edit](bool fetched) {
        self->releaseSelection();
        if (!fetched)
            return;
        self->m_openComicId = comicId;
        self->performSegue(edit ? KXWorksScreens::kSegueDraw : KXWorksScreens::kSegueShowMangaScreen, self);
    });
}

// The work is the one the alert was raised for: a reload while it is open moves the rows.
void KXMyViewController::askToUnpublished(const std::shared_ptr<JSComic>& comic) {
    // The confirm alert's buttons are Cancel then OK, so index 1 is OK. Any other index releases
    // the selection without a request.
    KXUtil::showBAlertWith(KXLocalizedString("Unpublish the comic?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [this, comic](int index, const QString&, bool) {
                               if (index != 1) {
                                   releaseSelection();
                                   return;
                               }
                               KXUtil::clickEvent(QStringLiteral("UM_CREATE_CANCELPB"));
                               unpublishComic(comic);
                           });
}

void KXMyViewController::unpublishComicWithIndexPath(const IndexPath& indexPath) {
    // An out-of-range row or an absent list gives no request, but the pending selection is still
    // freed.
    if (!m_comics || indexPath.row < 0 || indexPath.row >= m_comics->size()) {
        releaseSelection();
        return;
    }
    unpublishComic(m_comics->at(indexPath.row));
}

// Linear search by id over the current list. It returns null when the list is empty or not loaded,
// or when the work has since been removed.
std::shared_ptr<JSComic> KXMyViewController::listedComic(qint64 comicId) const {
    if (m_comics)
        for (const auto& comic : *m_comics)
            if (comic->comicId() == comicId)
                return comic;
    return nullptr;
}

void KXMyViewController::unpublishComic(const std::shared_ptr<JSComic>& comic) {
    // A work with id 0 has nothing on the server to unpublish, so only the selection is freed.
    if (comic->comicId() == 0) {
        releaseSelection();
        return;
    }
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=publish_remove"), {{"comic_id", QString::number(comic->comicId())}},
        [self, comic](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            // On failure the error is toasted and the selection freed, with no local change. On
            // success the stored record goes back to draft and the captured work's state becomes
            // 0.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            } else {
                if (auto stored =
                        KXComic::fetchComicBy(comic->comicId(), KXCoreDataController::mainContext()))
                    stored->goToDraft();
                comic->state = 0;
                // The captured object may no longer be in m_comics if a reload replaced the list
                // meanwhile. The copy found by id is changed too, so the grid shows the draft.
                if (const auto listed = self->listedComic(comic->comicId()))
                    listed->state = 0; // the list was read again meanwhile
                self->m_grid->reloadData();
            }
            self->releaseSelection();
        },
        this);
}

// The alerts keep the work or series they were raised for: a reload while one is open moves the rows.
void KXMyViewController::comicLongPress(int item) {
    // In the series grid, item 0 is the create cell and items 1..size map to m_groups[item-1].
    // Anything outside that range is ignored.
    if (m_dataType == 1) {
        if (item < 1 || !m_groups || item > m_groups->size())
            return;
        const std::shared_ptr<JSComicGroup> group = m_groups->at(item - 1);
        KXUtil::showBAlertWith(KXLocalizedString("Delete the group?"), QString(), KXLocalizedString("Cancel"),
                               KXLocalizedString("OK"), [this, group](int index, const QString&, bool) {
                                   if (index != 1)
                                       return;
                                   KXUtil::clickEvent(QStringLiteral("UM_CARETE_DELEGROUP"));
                                   deleteGroup(group);
                               });
        return;
    }
    KXUtil::clickEvent(QStringLiteral("UM_ME_LONGTAP"));
    // Only drafts can be deleted by long press. Published works (state 1) and out-of-range items
    // return without an alert.
    if (item < 0 || !m_comics || item >= m_comics->size() || m_comics->at(item)->state.value_or(0) == 1)
        return;
    const std::shared_ptr<JSComic> comic = m_comics->at(item);
    KXUtil::showBAlertWith(KXLocalizedString("Delete the comic?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [this, comic](int index, const QString&, bool) {
                               if (index != 1) {
                                   KXUtil::clickEvent(QStringLiteral("UM_ME_CANCELDE"));
                                   return;
                               }
                               KXUtil::clickEvent(QStringLiteral("UM_CREATE_DELE"));
                               KXUtil::clickEvent(QStringLiteral("UM_ME_SUREDE"));
                               deleteComic(comic);
                           });
}

// Unlike unpublishComicWithIndexPath, an out-of-range row is dropped silently; there is no
// selection to release here.
void KXMyViewController::deleteComicWithIndexPath(const IndexPath& indexPath) {
    if (m_comics && indexPath.row >= 0 && indexPath.row < m_comics->size())
        deleteComic(m_comics->at(indexPath.row));
}

void KXMyViewController::deleteComic(const std::shared_ptr<JSComic>& comic) {
    // The HUD stays up until the reply. An error replaces it with the message and leaves the list
    // and counters untouched.
    KXProgressHUD::show();
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_del"), {{"id", QString::number(comic->comicId())}},
        [self, comic](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            const auto context = KXCoreDataController::mainContext();
            // The local record is removed only after the server accepted the delete. A failed save
            // is only logged, and the list is still updated.
            if (auto stored = KXComic::fetchComicBy(comic->comicId(), context)) {
                context->deleteObject(stored);
                KXError saveError;
                if (!context->save(&saveError))
                    KXLog("draft comic delete fail %@", saveError);
            }
            const qint64 id = comic->comicId();
            if (self->m_comics)
                self->m_comics->removeIf([id](const auto& listed) { return listed->comicId() == id; });
            self->m_grid->reloadData();
            if (auto p = Settings::getUserProfile()) {
                // Both profile counters drop by one, never below zero: a count of 0, or a missing
                // count, stays 0.
                p->comic_count = qMax<qint64>(0, p->comic_count.value_or(0) - 1);
                p->mycomic_count = qMax<qint64>(0, p->mycomic_count.value_or(0) - 1);
            }
            // The Works segment title shows the new count, and other screens hear of it through
            // UserProfileChanged.
            self->rebuildSegmentTitles();
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        },
        this);
}

void KXMyViewController::deleteGroupWithIndexPath(const IndexPath& indexPath) {
    // Rows are series rows, offset by the create cell: row n is m_groups[n-1] for 1 ≤ n ≤ size.
    if (m_groups && indexPath.row >= 1 && indexPath.row <= m_groups->size())
        deleteGroup(m_groups->at(indexPath.row - 1));
}

void KXMyViewController::deleteGroup(const std::shared_ptr<JSComicGroup>& group) {
    KXProgressHUD::show();
    QPointer<KXMyViewController> self(this);
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_del"), {{"id", QString::number(group->group_id.value_or(0))}},
        [self, group](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            // After the server confirms, the stored group is deleted, the series is removed from
            // the list by id, and updateComicGroupCount refreshes the series count.
            if (auto stored =
                    KXGroup::getGroupById(group->group_id.value_or(0), KXCoreDataController::mainContext()))
                KXGroup::deleteGroup(stored);
            const qint64 id = group->group_id.value_or(0);
            if (self->m_groups)
                self->m_groups->removeIf(
                    [id](const auto& listed) { return listed->group_id.value_or(0) == id; });
            self->m_grid->reloadData();
            self->updateComicGroupCount();
        },
        this);
}

// ---- the sign-in gate and the bar ----

void KXMyViewController::presentLogin() {
    // The login screen is shown modally inside its own navigation controller.
    presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

// Signed out, every identifier ends at the login screen, and this method does not run it again
// after sign-in.
void KXMyViewController::judgeLoginAndAddShowPage(const QString& identifier) {
    if (!Settings::isLogin()) {
        presentLogin();
        return;
    }
    if (identifier == kCreateMangaAfterLogin) {
        // Creating needs the merged packages. After the merge the gate runs again with the same
        // identifier. No failure callback is given, so a failed merge simply leaves the tap
        // unanswered.
        if (!Settings::getDIYMergeStatus()) {
            QPointer<KXMyViewController> self(this);
            packageMerge().merge([self, identifier] {
                if (self)
                    self->judgeLoginAndAddShowPage(identifier);
            });
            return;
        }
        // With m_editModel cleared, prepareForSegue hands the editor setCreateDirectly instead of
        // a stored work.
        m_editModel.reset(); // "Go Create" starts a new comic
        performSegue(KXWorksScreens::kSegueDraw, this);
    } else if (identifier == kCreateGroupMangaAfterLogin) {
        ViewController* form = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXWorksScreens::kNewComicControllerController);
        if (!form || !navigationController())
            return;
        form->setTitle(KXLocalizedString("创建连载"));
        form->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(form, true);
    } else {
        // Any other identifier, including the empty one from the profile header, opens the
        // edit-info page with no sender.
        performSegue(KXWorksScreens::kSegueEditInfo, nullptr);
    }
}

void KXMyViewController::gotoCreatComic() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_COMIC_CREATE"));
    judgeLoginAndAddShowPage(kCreateMangaAfterLogin);
}

void KXMyViewController::onLoginTouch() {
    // Signed in, the button opens settings. Signed out, sign-in is refused while an import runs,
    // and the busy toast is shown instead.
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_SETTINGTAP"));
        performSegue(KXWorksScreens::kSegueSetting, this);
        return;
    }
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kMeImportBusy));
        return;
    }
    presentLogin();
}

// Shared gate for the bar and the counters: performs the segue with this as sender when signed in,
// otherwise presents login.
void KXMyViewController::performWithSender(const QString& segue) {
    if (Settings::isLogin())
        performSegue(segue, this);
    else
        presentLogin();
}

void KXMyViewController::onMail() {
    KXUtil::clickEvent(QStringLiteral("UM_ME_NEWS"));
    performWithSender(KXWorksScreens::kSegueMessageList);
}

void KXMyViewController::jumpToFollow() {
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_FOLLOWTAP"));
        // The list type is set only when signed in, since otherwise no segue follows.
        // prepareForSegue passes it on: 0 from jumpToFollow, 1 from jumpToFollower.
        m_followVCType = 0;
    }
    performWithSender(KXWorksScreens::kSegueFollowList);
}

void KXMyViewController::jumpToFollower() {
    if (Settings::isLogin()) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_FLOWERTAP"));
        m_followVCType = 1;
    }
    performWithSender(KXWorksScreens::kSegueFollowList);
}

void KXMyViewController::jumpToFavorite() {
    if (Settings::isLogin())
        KXUtil::clickEvent(QStringLiteral("UM_ME_STORETAP"));
    performWithSender(KXWorksScreens::kSegueFavourite);
}

void KXMyViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    // The base class prepares first, then each known identifier receives its values. Unknown
    // segues get nothing more.
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    const QString id = segue.identifier();
    if (id == KXWorksScreens::kSegueDraw) {
        // "Edit" hands the editor the work's stored record; without one it starts a new comic.
        if (m_editModel)
            KXScreenHandoff::handOff(destination, &KXDrawRecordReceiver::onComicModelUpdated, m_editModel);
        else
            KXScreenHandoff::handOff(destination, &KXCreateDirectlyReceiver::setCreateDirectly, true);
        // Reset after each handoff, so a later "Go Create" or edit never picks up the record of an
        // earlier work.
        m_editModel.reset();
    } else if (id == KXWorksScreens::kSegueShowMangaScreen) {
        destination->setHidesBottomBarWhenPushed(true);
        // The published screen receives the id stored by openWork's fetch callback, in "published"
        // mode.
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated, m_openComicId);
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicModeUpdated,
                                 QStringLiteral("published"));
    } else if (id == KXWorksScreens::kSegueSetting) {
        // The settings page is built only when the destination really is a SettingViewController;
        // the controller and page are linked both ways.
        if (auto* settings = qobject_cast<SettingViewController*>(destination)) {
            auto* page = new SettingMainController();
            page->initWithViewController(settings);
            settings->setController(page);
        }
    } else if (id == KXWorksScreens::kSegueFollowList) {
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setType, m_followVCType);
        const auto p = profile();
        // The follow list gets the signed-in user's id, or an empty optional when no profile is
        // available.
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setUserID,
                                 p ? p->user_id : std::optional<qint64>());
    }
}

void KXMyViewController::shareSelectedWork() {
    // The share manager and its popup are created once and reused for later shares; the manager is
    // parented to this screen.
    if (!m_sharePopView) {
        m_shareManager = new KXShareManager(this);
        m_sharePopView = m_shareManager->generatePopupShareListAndTitle(KXLocalizedString("Share to"));
    }
    m_sharePopView->popup();
    // The work moves to m_shareComic before the selection is released, so managerWillShare still
    // has it. Setting the delegate routes the chosen platform back to managerWillShare.
    if (m_selectedModel) {
        m_shareComic = m_selectedModel;
        releaseSelection();
        m_shareManager->setDelegate(this);
    }
}

void KXMyViewController::managerWillShare(int shareType) {
    // Without a work to share (for example, the popup opened with no selection) or without a
    // manager, nothing is sent.
    if (!m_shareComic || !m_shareManager)
        return;
    const std::shared_ptr<JSComic> comic = m_shareComic;
    // The share manager puts the comic's share page in place of this link once the comic has an id.
    const QString link =
        NSURLKXServer::urlWithQiniuPublicImagePath(QStringLiteral("resources/%1").arg(comic->comicId()))
            .toString();
    const QString title = KXLocalizedString(comic->title.value_or(QString()));
    // The text is nickname, then the localized phrase, then the title. With nickname "Ann" and
    // title "Cat", the unlocalized form is "Ann creates a masterpiece with Tessel  Cat", with a
    // double space because the phrase ends in one.
    const QString text = QStringLiteral("%1 %2 %3")
                             .arg(comic->nickname.value_or(QString()),
                                  KXLocalizedString("creates a masterpiece with Tessel "), title);
    QUrl image;
    // An image URL is built only when the work has a cover. The base comes from qiniuServer when
    // that callable is set; otherwise the base is empty.
    if (const QString cover = comic->title_image.value_or(QString()); !cover.isEmpty()) {
        const QString base = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
        image = QUrl(KXUtil::makeURL(cover, base));
    }
    QPointer<KXMyViewController> self(this);
    m_shareManager->shareComic(
        comic, false, text, QImage(), image, title, link, 2, shareType, view(),
        [](std::optional<KXError>, std::shared_ptr<JSComic>) { KXLog("don't need update"); },
        [self, comic](int platform, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            if (!self)
                return;
            if (state == KXShareManager::Success) {
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                KXShareManager::shareComicID(comic->comicId(), self->view());
                comic->increaseShareCount();
                KXShareManager::analyticsShareStatisticsWithType(platform);
            } else if (state == KXShareManager::Failure) {
                KXLog("发布失败!error code == %ld, error code == %@", error ? error->code : 0,
                      error ? error->localizedDescription : QString());
            }
            // A cancelled share is no share: nothing is reported.
            self->m_grid->reloadData();
        });
}

KXPackageMerge& KXMyViewController::packageMerge() {
    // The cover and the merge are made on first use, both parented to this screen. Every later
    // call returns the same merge, so callers share its state.
    if (!m_packageMerge) {
        m_mergeCover = new KXPackageMergeCover(this);
        m_packageMerge = new KXPackageMerge(*m_mergeCover, this);
    }
    return *m_packageMerge;
}
