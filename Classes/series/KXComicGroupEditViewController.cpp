/*
 * Drives the owner's editor for one series. It loads the series record by id, then pulls the comic
 * list page by page through m_paging and mirrors each page into the local store. The view reports
 * taps through the delegate methods, which check hasSeries (an id and a loaded record) before
 * acting, and lead to a pushed screen, an alert or a server call. Removals and reloadComicList
 * reset the paging and the list and then pull page 1 again, so replies meant for the old list are
 * dropped. Sheets and alerts hold the controller through QPointer and keep the comics they were
 * raised for.
 */
#include "series/KXComicGroupEditViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "materials/KXDownloadManager.h"
#include "series/GroupTableViewController.h"
#include "series/KXComicPathController.h"
#include "series/KXNewComicControllerController.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesOpen.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesShare.h"
#include "series/KXSeriesStore.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSMessage.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QTimeZone>

KXComicGroupEditViewController::KXComicGroupEditViewController(QObject* parent)
    : KXComicGroupPageController(parent) {}

KXComicGroupEditView* KXComicGroupEditViewController::groupView() {
    // loadViewIfNeeded runs loadView on first access, so m_view is set before it is returned, even
    // if the screen has never been shown.
    loadViewIfNeeded();
    return m_view;
}

void KXComicGroupEditViewController::loadView() {
    BaseViewController::loadView();
    // The editor view becomes a child of the base view; installPage then makes this controller its
    // data source and delegate and lays it out to fill the screen.
    m_view = new KXComicGroupEditView(view());
    installPage(m_view);
}

void KXComicGroupEditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The list starts empty; didPullToNextPage appends each page as it arrives.
    m_comics.clear();
    Button* back = KXSeriesLook::barButton(QStringLiteral("G_back"), QStringLiteral("barDismissButton"));
    connect(back, &Button::clicked, this, &KXComicGroupEditViewController::tapDismissBarButton);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
    Button* share = KXSeriesLook::barButton(QStringLiteral("G_share"), QStringLiteral("barShareButton"));
    // The share sheet reads m_groupInfo when the button is tapped, not when it is built, so it
    // gets the record that was loaded later.
    connect(share, &Button::clicked, this, [this] { KXSeriesShare::showSheet(this, m_groupInfo); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(share));
    view()->setAutoFillBackground(true);
    // The record request goes out before refreshing starts. A pull that runs before the record is
    // set finds hasSeries false and is stopped, and the record's callback then asks for page 1.
    reloadGroupId(m_groupId);
    m_view->startRefreshing();
}

void KXComicGroupEditViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXComicGroupEditViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The edit panel is shown only once the screen is on display.
    m_view->showEditPanel();
}

void KXComicGroupEditViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving the screen ends any editing mode of the list, so it does not carry over to the next
    // visit.
    m_view->endEditingMode();
}

void KXComicGroupEditViewController::reloadGroupId(const QVariant& groupId) {
    bool ok = false;
    const qint64 id = groupId.toLongLong(&ok);
    // A QVariant that does not convert to an integer leaves the current id and record untouched,
    // and nothing is requested.
    if (!ok || !groupId.isValid())
        return;
    m_groupId = id;
    KXAPI::getComicGroupInfoWithGroupID(
        id,
        [this](std::shared_ptr<JSComicGroup> group, std::shared_ptr<JSMessage> message,
               std::optional<KXError> error) {
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            // A reply with neither an error nor a record changes nothing on screen.
            if (!group)
                return;
            configGroupInfo(group);
            // A server message with a title or a content is shown once as an OK alert, and other
            // screens are told the series changed. A message with both parts empty is ignored.
            if (message && (!message->title.value_or(QString()).isEmpty() ||
                            !message->content.value_or(QString()).isEmpty())) {
                KXSeriesOpen::okAlert(this, message->title.value_or(QString()),
                                      message->content.value_or(QString()));
                NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
            }
            // The list's first pull came before the record: ask for page 1 now.
            if (!m_paging.hasArrived() && !m_paging.isLoading())
                didPullToNextPage();
        },
        this);
}

void KXComicGroupEditViewController::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    m_groupInfo = group;
    // The screen title is the series name, or empty when the record has none. The record must be
    // non-null, since it is dereferenced here.
    setTitle(group->name.value_or(QString()));
    m_view->configGroupInfo(group);
}

void KXComicGroupEditViewController::didPullToNextPage() {
    if (!hasSeries()) {
        // Without an id and a loaded record there is nothing to ask for. Stopping with noMoreData
        // false leaves the list able to pull again once reloadGroupId sets the record.
        m_view->stopRefreshing(false);
        return;
    }
    const auto request = m_paging.startNext();
    if (!request)
        return; // the page on its way stops the footer
    KXProgressHUD::show();
    KXAPI::getComicsFromGroup(
        m_groupId, request->page, kPageSize, false,
        [this, request = *request](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            if (!m_paging.take(request)) { // the list was emptied since this page was asked for
                KXProgressHUD::hide();
                return;
            }
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                // On failure the footer stops without marking the end, so the owner can pull the
                // same page again.
                m_view->stopRefreshing(false);
                return;
            }
            // Only a full page moves the counter on.
            const bool full = comics.size() >= kPageSize;
            m_paging.arrived(request, !full, full);
            KXProgressHUD::hide();
            addComicsFromArray(comics);
            // Each page is also written into the local store on the main context, where
            // editComicByComicId later looks comics up.
            KXComic::updateWithComics(comics, KXCoreDataController::mainContext());
            m_view->scrollToComicListTableView();
            m_view->stopRefreshing(!full);
        },
        this);
}

void KXComicGroupEditViewController::addComicsFromArray(const QList<std::shared_ptr<JSComic>>& comics) {
    m_comics.append(comics);
    // New rows are only ever appended; the whole list is redrawn rather than single rows inserted.
    m_view->reloadAllComics();
}

void KXComicGroupEditViewController::reloadComicList() {
    // The paging is reset before anything else, so a page still on its way fails m_paging.take and
    // is dropped instead of landing in the new list.
    m_paging.reset();
    m_comics.clear();
    // The cleared list is shown empty before page 1 is asked for again.
    m_view->reloadAllComics();
    didPullToNextPage();
}

void KXComicGroupEditViewController::updateGroup(const std::shared_ptr<JSComicGroup>& group) {
    if (!group)
        return;
    // A record without group_id keeps the current id. Unlike configGroupInfo, this leaves the
    // screen title as it was.
    m_groupId = group->group_id.value_or(m_groupId);
    m_groupInfo = group;
    m_view->configGroupInfo(group);
}

void KXComicGroupEditViewController::reloadGroupInfo(const QVariant&) {
    // The sender is not used; the record is fetched again for the current id.
    reloadGroupId(m_groupId);
}

// The sheet and the alert keep the comics they were raised for: a reload while one is open moves the rows.
void KXComicGroupEditViewController::didSelectComicAtIndex(int index, QWidget* cell) {
    (void)cell;
    const std::shared_ptr<JSComic> comic = comicAtIndex(index);
    if (!comic)
        return;
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    // Each action checks the weak pointer, so a choice made after the controller is gone does
    // nothing.
    QPointer<KXComicGroupEditViewController> self(this);
    sheet->addAction(
        {KXLocalizedString("Views"), AlertAction::Style::Default, [self, comic](const AlertAction&) {
             if (self)
                 self->showH5ViewControllerForComic(comic);
         }});
    sheet->addAction(
        {KXLocalizedString("Edit"), AlertAction::Style::Default, [self, comic](const AlertAction&) {
             if (self)
                 self->editComic(comic);
         }});
    sheet->addAction(
        {KXLocalizedString("Delete"), AlertAction::Style::Destructive, [self, comic](const AlertAction&) {
             if (self)
                 self->checkDeleteComics({comic});
         }});
    // Cancel has no handler and only closes the sheet.
    sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void KXComicGroupEditViewController::showH5ViewControllerForComic(const std::shared_ptr<JSComic>& comic) {
    openReaderCountingView(comic);
}

void KXComicGroupEditViewController::editComic(const std::shared_ptr<JSComic>& comic) {
    // The id and the JSON path are read before the merge step, so the later callbacks never touch
    // comic itself.
    const qint64 comicId = comic->comicId();
    const QString document = comic->data_json.value_or(QString());
    KXSeriesOpen::afterDIYMerge(this, [this, comicId, document] {
        KXProgressHUD::show();
        QPointer<KXComicGroupEditViewController> self(this);
        // The comic's JSON document is downloaded before the editor opens. On failure the HUD
        // shows a general message and the editor stays closed.
        KXDownloadManager::sharedInstance().downloadJsonWithJsonPath(
            document, QString(), {}, [self, comicId](const QString&, std::optional<KXError> error) {
                if (!self)
                    return;
                if (error) {
                    KXProgressHUD::showErrorWithMessage(KXLocalizedString(
                        "Resources are busy or you might be offline, please try again later!"));
                    return;
                }
                KXProgressHUD::hide();
                self->editComicByComicId(comicId);
            });
    });
}

void KXComicGroupEditViewController::editComicByComicId(qint64 comicId) {
    // The editor opens only for a comic found in the local store; otherwise the tap does nothing.
    if (KXComic::fetchComicBy(comicId, KXCoreDataController::mainContext()))
        KXSeriesOpen::comicEditor(this, comicId);
}

QList<std::shared_ptr<JSComic>> KXComicGroupEditViewController::comicsAtRows(const QStringList& rows) {
    QList<std::shared_ptr<JSComic>> comics;
    for (const QString& row : rows) {
        bool ok = false;
        // With three comics loaded, rows {"0", "x", "99"} give only the first comic. Duplicate
        // rows pass through here and are removed in deleteComics.
        const int index = row.toInt(&ok);
        if (const auto comic = ok ? comicAtIndex(index) : nullptr)
            comics.append(comic);
    }
    return comics;
}

void KXComicGroupEditViewController::didTapDeleteButton(const QStringList& rows) {
    if (!hasSeries())
        return;
    checkDeleteComics(comicsAtRows(rows));
}

void KXComicGroupEditViewController::checkDeleteComics(const QList<std::shared_ptr<JSComic>>& comics) {
    // The alert captures the list of comics, so a reload while it is open does not change what
    // gets removed.
    auto* alert = new AlertController(KXLocalizedString("Delete the comic?"), QString());
    QPointer<KXComicGroupEditViewController> self(this);
    alert->addAction(
        {KXLocalizedString("Delete"), AlertAction::Style::Destructive, [self, comics](const AlertAction&) {
             if (self)
                 self->deleteComics(comics);
         }});
    alert->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
    presentViewController(alert, true);
}

void KXComicGroupEditViewController::deleteComicAtIndexes(const QStringList& rows) {
    deleteComics(comicsAtRows(rows));
}

void KXComicGroupEditViewController::deleteComics(const QList<std::shared_ptr<JSComic>>& comics) {
    // Built fresh for this removal; comics without a server id are skipped.
    QStringList ids;
    QVariantList numbers;
    for (const auto& comic : comics) {
        // Comics with ids 12, 12 and 0 give ids ["12"]: numbers catches the duplicate, and id 0
        // fails the > 0 test.
        if (comic && comic->comicId() > 0 && !numbers.contains(comic->comicId())) {
            ids.append(QString::number(comic->comicId()));
            numbers.append(comic->comicId());
        }
    }
    // Editing mode ends even when no comic is left to remove.
    m_view->endEditingMode();
    if (ids.isEmpty())
        return;
    KXProgressHUD::show();
    // The removal is sent as addToGroup with group_id "0" and the ids joined by commas, e.g.
    // "12,15".
    KXAPI::addToGroup(
        {QStringLiteral("group_id"), QStringLiteral("ids")},
        {{QStringLiteral("group_id"), QStringLiteral("0")},
         {QStringLiteral("ids"), ids.join(QLatin1Char(','))}},
        [this, numbers](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            // On error a toast shows it, and the list and the store stay as they were.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            // On success the store drops the comics' series link, the list is pulled again from
            // page 1, the profile's series count is refreshed and other screens are told.
            KXSeriesStore::detachComics(numbers, KXCoreDataController::mainContext());
            reloadComicList();
            JSUserProfile::updateComicGroupCountFromNet();
            NotificationCenter::defaultCenter().post(KXSeriesNotification::DeleteFromGroup);
        },
        this);
}

void KXComicGroupEditViewController::didTapAddComicButton() {
    if (!hasSeries())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
    // The popup is built once and kept: setAutoDelete(false) and the view as parent let the same
    // popup open again. If it is destroyed, the QPointer clears and the next tap rebuilds it.
    if (!m_popView) {
        Button* existing =
            KXSeriesLook::popupButton(KXLocalizedString("FinishComic"), QStringLiteral("S_have_work"),
                                      QStringLiteral("addExistingComics"));
        Button* fresh = KXSeriesLook::popupButton(KXLocalizedString("NewComic"), QStringLiteral("S_gocreate"),
                                                  QStringLiteral("createNewComic"));
        connect(existing, &Button::clicked, this, &KXComicGroupEditViewController::addComicsToGroup);
        connect(fresh, &Button::clicked, this, &KXComicGroupEditViewController::createComicToGroup);
        m_popView = KXPopupView::initWithBigSizeButtons({existing, fresh});
        m_popView->setAutoDelete(false);
        m_popView->setParent(view());
    }
    m_popView->popup();
}

void KXComicGroupEditViewController::addComicsToGroup() {
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPHAVECOMIC"));
    if (!hasSeries() || !navigationController())
        return;
    auto* add = new GroupTableViewController();
    add->setGroupID(QString::number(m_groupId));
    add->setType(GroupTableViewController::kAddMode);
    // hasSeries has already ensured that m_groupInfo is non-null.
    add->setTitle(m_groupInfo->name.value_or(QString()));
    add->setDelegate(this);
    navigationController()->pushViewController(add, true);
}

void KXComicGroupEditViewController::createComicToGroup() {
    // This sends the same click event name as the add button tap.
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_ADDGROUPTAP"));
    if (hasSeries())
        KXSeriesOpen::newComicInSeries(this, m_groupId, this);
}

void KXComicGroupEditViewController::didTapSortButton() {
    if (!hasSeries())
        return;
    // Editing ends before the checks, so a tap on an empty list still leaves editing mode.
    m_view->endEditingMode();
    if (m_comics.isEmpty() || !navigationController())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_RANKTAP"));
    auto* sort = new GroupTableViewController();
    sort->setGroupID(QString::number(m_groupId));
    sort->setType(GroupTableViewController::kSortMode);
    sort->setDelegate(this);
    navigationController()->pushViewController(sort, true);
}

void KXComicGroupEditViewController::didTapPublishButton() {
    if (!hasSeries())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_CG_PUBLISH"));
    // An absent status counts as 0 and an absent featured time as invalid; editorContribute
    // chooses the action from these two.
    const qint64 status = m_groupInfo->status.value_or(0);
    const QDateTime featured = m_groupInfo->featured_time.value_or(QDateTime());
    const KXSeriesRules::Contribute action = KXSeriesRules::editorContribute(status, featured.isValid());
    if (action == KXSeriesRules::Contribute::ApprovalAlert) {
        const QDateTime utc = featured.toTimeZone(QTimeZone::utc());
        KXUtil::clickEvent(QStringLiteral("UM_CG_CLOSE_APPROVED_MSG"));
        QString message = KXLocalizedString("SerialApprove%@%@");
        // Each replace fills the first "%@" still left: first with the UTC month, then with the
        // UTC day, both as two digits.
        message.replace(message.indexOf(QStringLiteral("%@")), 2, utc.toString(QStringLiteral("MM")));
        message.replace(message.indexOf(QStringLiteral("%@")), 2, utc.toString(QStringLiteral("dd")));
        KXSeriesOpen::okAlert(this, KXLocalizedString("SerialApprove"), message);
    }
    // After the approval alert nothing is sent; only the Send action goes on to the server call.
    if (action != KXSeriesRules::Contribute::Send)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_G_SER_TAPGOMAIN"));
    KXProgressHUD::show();
    KXAPI::contributeGroupwithParameter(
        {{QStringLiteral("group_id"), m_groupInfo->group_id.value_or(m_groupId)},
         {QStringLiteral("version"), 1}},
        {QStringLiteral("group_id"), QStringLiteral("version")},
        [this](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::showSuccessWithmessage(KXLocalizedString("Contribute Successfully."));
            // The status is set to 2 on the local record and the record is shown again, so the
            // view's contribute button updates without fetching the record.
            m_groupInfo->status = 2;
            configGroupInfo(m_groupInfo);
            NotificationCenter::defaultCenter().post(KXSeriesNotification::UpdateGroup);
        },
        this);
}

void KXComicGroupEditViewController::didTapTrackGroupButton() {
    if (!hasSeries() || !navigationController())
        return;
    auto* track = new KXComicPathController();
    track->setTitle(KXLocalizedString("作品轨迹"));
    // The track screen gets the whole record, not just the id.
    track->setGroupId(m_groupInfo);
    navigationController()->pushViewController(track, true);
}

void KXComicGroupEditViewController::didTapEditGroupButton() {
    if (!hasSeries() || !navigationController())
        return;
    auto* form = new KXNewComicControllerController();
    form->setMessage(m_groupInfo);
    // setFromCreated(false) opens the form on this existing series, and this controller receives
    // its updates as delegate.
    form->setFromCreated(false);
    form->setDelegate(this);
    form->setTitle(KXLocalizedString("编辑连载"));
    navigationController()->pushViewController(form, true);
}

void KXComicGroupEditViewController::didTapFAQButton() {
    KXUtil::clickEvent(QStringLiteral("UM_CG_OPEN_FAQ"));
    // The help opens even before the series record has loaded.
    KXNewComicHelpView::showOverKeyWindow();
}

void KXComicGroupEditViewController::tapDismissBarButton() {
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}
