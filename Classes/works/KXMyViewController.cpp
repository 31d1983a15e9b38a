// The Me tab's screen: its life (the bar, the badge, the profile), the loading of its two lists
// page by page, the Works / Serial switch and the grid's data; the taps and what they lead to are in
// KXMyViewControllerActions.cpp.
#include "works/KXMyViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXAccountNotifications.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "profile/SettingMainController.h"
#include "social/KXMessageManager.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"
#include "works/KXMyLayout.h"
#include "works/KXWorksCells.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksScreens.h"

#include <QDateTime>
#include <QLabel>

KXMyViewController::KXMyViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Me"));
}

// Every observer token gathered in viewDidLoad is removed here.
KXMyViewController::~KXMyViewController() {
    for (quint64 token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
}

std::shared_ptr<JSUserProfile> KXMyViewController::profile() const {
    // The signed-in profile the account manager keeps (and the count updates write into).
    return Settings::getUserProfile();
}

// Reloading inside the layout handler lets sizeForItemAtIndexPath recompute the grid-wide and cell
// sizes after a resize.
void KXMyViewController::loadView() {
    auto* root = new LayoutView;
    m_grid = new CollectionView(root);
    m_grid->setObjectName(QStringLiteral("meGrid"));
    root->setLayoutHandler([this, root] {
        m_grid->setGeometry(root->rect());
        m_grid->reloadData();
    });
    setView(root);
}

void KXMyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_grid->setAutoFillBackground(true);
    m_grid->setAlwaysBounceVertical(true);
    m_grid->registerCell(KXMyLevelCollectionCell::kIdentifier, [] { return new KXMyLevelCollectionCell; });
    m_grid->registerCell(KXMyInfoCollectionCell::kIdentifier, [] { return new KXMyInfoCollectionCell; });
    m_grid->registerCell(KXComicManageCollectionCell::kIdentifier,
                         [] { return new KXComicManageCollectionCell; });
    m_grid->registerCell(KXEmptyDraftCell::kIdentifier, [] { return new KXEmptyDraftCell; });
    m_grid->registerCell(KXNewGroupCollectionCell::kIdentifier, [] { return new KXNewGroupCollectionCell; });
    m_grid->registerSupplementaryView(CollectionView::kSectionHeader, KXMySwitchHeader::kIdentifier,
                                      [] { return new KXMySwitchHeader; });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    m_refresh = new RefreshControl(m_grid);
    // A pull-to-refresh reloads the first page of whichever kind the switch shows, through
    // updateData.
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { updateData(); });
    m_loadMore = new LoadMoreControl(m_grid);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { loadMore(); });

    auto* mailButton = new Button();
    mailButton->setObjectName(QStringLiteral("meMailButton"));
    mailButton->setTitle(KXLocalizedString("Messages"));
    // The badge goes beside the text (it is drawn inside the button, so the button keeps room for
    // the widest count, "99+").
    const QFont badgeFont = Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11);
    QLabel widest(QStringLiteral("99+"));
    widest.setFont(badgeFont);
    // Adding the width of "99+" in the badge font, plus 3 for padding and 2 for the gap, as a
    // right inset means sizeToFit leaves room for the largest badge.
    const double badgeRoom = widest.sizeHint().width() + 3 + 2; // the badge's padding and the gap
    mailButton->setContentEdgeInsets(QMarginsF(0, 0, badgeRoom, 0));
    mailButton->sizeToFit();
    connect(mailButton, &Button::clicked, this, [this] { onMail(); });
    m_mailBarButtonItem = new KXBadgeBarButtonItem(mailButton, this);
    // The badge is placed by the title's width, so it sits just after the text inside the room
    // reserved above.
    m_mailBarButtonItem->setBadgeOrigin(KXWorksRules::badgeOriginBesideText(mailButton->titleSize().width()));
    m_mailBarButtonItem->setBadgePadding(3);
    m_mailBarButtonItem->setShouldAnimateBadge(true);
    m_mailBarButtonItem->setBadgeTextColor(QColor(QStringLiteral("#fc6970")));
    m_mailBarButtonItem->setBadgeBGColor(Qt::white);
    m_mailBarButtonItem->setBadgeFont(badgeFont);
    navigationItem()->setLeftBarButtonItem(m_mailBarButtonItem);
    checkLoginButton();
    loadUserDetails();
    // The tokens are kept so the destructor can remove each observer.
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::UserProfileChanged,
        [this](const Notification&) { updateUserProfile(); }));
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, SettingMainController::kLogoutNotification, [this](const Notification&) { handleLogout(); }));
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, KXAccountNotification::Login, [this](const Notification&) { handleLogin(); }));
    // Posted by nobody in the app today; whoever does asks for the settings page.
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, kPushModVc, [this](const Notification&) { turnSetting(); }));
    m_observers.append(NotificationCenter::defaultCenter().addObserver(
        this, KXMessageNotification::UpdateGroupStatus,
        [this](const Notification& note) { handleGroupStatusUpdate(note.object); }));
}

void KXMyViewController::handleLogin() {
    // The counters the badge showed were the last user's: the next appearance asks the server anew.
    m_hasUpdatedUnreadNumber = false;
}

void KXMyViewController::handleLogout() {
    checkLoginButton();
    loadUserDetails();
    // Signed out, nothing of the last user's messages is shown, and a later sign-in counts anew.
    m_hasUpdatedUnreadNumber = false;
    if (m_mailBarButtonItem)
        m_mailBarButtonItem->setBadgeValue(QString());
    // The arrays stay, empty: the next load refills them.
    if (m_comics)
        m_comics->clear();
    if (m_groups)
        m_groups->clear();
}

void KXMyViewController::turnSetting() {
    performSegue(KXWorksScreens::kSegueSetting, this);
}

// Only a map payload is handled. A message status of 1 becomes group status 3; any other value
// becomes 1. Each matching group is updated in memory and in the store, and the context is saved.
void KXMyViewController::handleGroupStatusUpdate(const QVariant& object) {
    if (object.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap message = object.toMap();
    const qint64 groupId = message.value(QStringLiteral("group_id")).toLongLong();
    // A recommendation shows on the next reload; any other news takes the badge away.
    const qint64 status = message.value(QStringLiteral("status")).toLongLong() == 1 ? 3 : 1;
    const auto context = KXCoreDataController::mainContext();
    if (!m_groups || !context)
        return;
    for (const auto& group : *m_groups) {
        if (group->group_id.value_or(0) != groupId)
            continue;
        group->status = status;
        if (const auto stored = KXGroup::getGroupById(groupId, context)) {
            stored->setStatus(status);
            context->save();
        }
    }
}

void KXMyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("我"));
    // The app's bar, which the pages pushed from here keep: their white back arrows are drawn for it.
    KXNavigationBarStyle::showNavigationBar(this, animated);
    // The message button reads in the bar's item colour, like the text items beside it.
    if (navigationController() && m_mailBarButtonItem)
        if (auto* mail = qobject_cast<Button*>(m_mailBarButtonItem->customView()))
            mail->setTitleColor(navigationController()->navigationBar()->tintColor());
    // Each appearance reloads the shown kind from its first page and refreshes the switch titles,
    // the login button and the badge.
    updateData();
    rebuildSegmentTitles();
    checkLoginButton();
    updateBadge();
}

// The locally known unread total is shown at once. The server is asked at most once while the flag
// stays set, and after a successful answer updateBadge runs again; because the flag is now set,
// that second call only rereads the total. Signed out, the badge is left as it is.
void KXMyViewController::updateBadge() {
    if (!Settings::isLogin() || !m_mailBarButtonItem)
        return;
    m_mailBarButtonItem->setBadgeValue(
        KXWorksRules::messageCountText(KXMessageManager::getTotalMessageUnreadNumber()));
    // The server's counters once per screen life; a failed fetch is tried again on the next appearance.
    if (m_hasUpdatedUnreadNumber)
        return;
    m_hasUpdatedUnreadNumber = true;
    QPointer<KXMyViewController> self(this);
    KXMessageManager::getUnreadNumberFromServerWithCompletion(
        [self](std::optional<QVariantList>, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                self->m_hasUpdatedUnreadNumber = false;
                return;
            }
            self->updateBadge();
        });
}

void KXMyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("我"));
}

// A new item replaces the right bar button on every call: "Settings" when signed in, "Login"
// otherwise, both routed to onLoginTouch.
void KXMyViewController::checkLoginButton() {
    const bool signedIn = Settings::isLogin();
    auto* item = new BarButtonItem(
        signedIn ? KXLocalizedString("Settings") : KXLocalizedString("Login"), [this] { onLoginTouch(); },
        this);
    item->setObjectName(QStringLiteral("meLoginButton"));
    navigationItem()->setRightBarButtonItem(item);
}

void KXMyViewController::updateUserProfile() {
    checkLoginButton();
    if (m_grid)
        m_grid->reloadData();
}

// ---- loading ----

void KXMyViewController::loadUserDetails() {
    // A fetched profile goes to the account manager, and profile() reads it back from Settings;
    // afterwards the switch titles and the profile cells are rebuilt. A failure only shows a
    // toast.
    QPointer<KXMyViewController> self(this);
    KXAPI::getUserProfile(
        [self](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXLog("MyViewController getUserProfile() response user_id %@", profile->user_id.value_or(0));
            KXAccountManager::sharedManager().updateUserDetailedProfile(profile);
            self->rebuildSegmentTitles();
            self->m_grid->reloadData();
        },
        {}, this);
}

void KXMyViewController::loadComicsOutOfGroups(bool refresh) {
    // Used for the works list: a refresh requests the first page, otherwise the next page from the
    // works paging.
    const auto request = refresh ? m_comicPaging.startRefresh() : m_comicPaging.startNext();
    if (!request) {
        if (!refresh && m_loadMore)
            m_loadMore->endLoading(); // a page is on its way
        return;
    }
    // The page number comes from the paging's request, not from counting the comics already
    // listed.
    const QVariantMap parameters{{"page", QString::number(request->page)},
                                 {"pagesize", QString::number(kPageSize)}};
    QPointer<KXMyViewController> self(this);
    KXAPI::getMyComicsWithParameter(
        parameters, {"page", "pagesize"},
        [self, request = *request](QList<std::shared_ptr<JSComic>> list, std::optional<KXError> error) {
            // Answers for a screen that is gone, or that the works paging no longer accepts, are
            // ignored, and the list controls are left untouched.
            if (!self || !self->m_comicPaging.take(request))
                return;
            if (!error)
                KXWorksRules::takePage(self->m_comicPaging, request, self->m_comics, list);
            if (!self->pageArrived(error))
                return;
            KXComic::updateWithComics(list, KXCoreDataController::mainContext());
            self->m_grid->reloadData();
        },
        this);
}

void KXMyViewController::loadGroups(bool refresh) {
    // The same flow as loadComicsOutOfGroups, for series, with its own paging; the request also
    // sends version 1.
    const auto request = refresh ? m_groupPaging.startRefresh() : m_groupPaging.startNext();
    if (!request) {
        if (!refresh && m_loadMore)
            m_loadMore->endLoading(); // a page is on its way
        return;
    }
    const QVariantMap parameters{
        {"page", QString::number(request->page)}, {"pagesize", QString::number(kPageSize)}, {"version", 1}};
    QPointer<KXMyViewController> self(this);
    KXAPI::getMyGroupsWithParameter(
        parameters, {"page", "pagesize", "version"},
        [self, request = *request](QList<std::shared_ptr<JSComicGroup>> list, std::optional<KXError> error) {
            if (!self || !self->m_groupPaging.take(request))
                return;
            if (!error)
                KXWorksRules::takePage(self->m_groupPaging, request, self->m_groups, list);
            if (!self->pageArrived(error))
                return;
            KXGroup::updateWithGroups(list, KXCoreDataController::mainContext());
            self->m_grid->reloadData();
        },
        this);
}

// Ends both spinners; the refresh spinner only if it is running.
void KXMyViewController::stopListControls() {
    if (m_refresh && m_refresh->isRefreshing())
        m_refresh->endRefreshing();
    if (m_loadMore)
        m_loadMore->endLoading();
}

// Stops the controls, shows an error as a toast, and returns true only for a successful page.
bool KXMyViewController::pageArrived(const std::optional<KXError>& error) {
    stopListControls();
    if (error)
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
    return !error;
}

// Only the kind the switch shows is reloaded; the other list keeps what it had until it is shown
// again.
void KXMyViewController::updateData() {
    if (m_dataType == 1)
        loadGroups(true);
    else
        loadComicsOutOfGroups(true);
}

void KXMyViewController::loadMore() {
    // The paging matches the shown kind, so each list stops independently when it has everything.
    const KXListPaging& paging = m_dataType == 1 ? m_groupPaging : m_comicPaging;
    // With a page still out, the spinner stops at once; whether more pages exist is only known
    // after that page arrives.
    if (paging.isLoading()) { // the end is known once the page on its way is in
        if (m_loadMore)
            m_loadMore->endLoading();
        return;
    }
    if (paging.isAll()) {
        if (m_loadMore)
            m_loadMore->endLoading();
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        return;
    }
    if (m_dataType == 1)
        loadGroups(false);
    else
        loadComicsOutOfGroups(false);
}

// Only the switch titles are rebuilt after the server updates the counts; the grid is not
// reloaded.
void KXMyViewController::updateComicGroupCount() {
    QPointer<KXMyViewController> self(this);
    KXAPI::updateComicGroupCountWithCompletion(
        [self](auto, std::optional<KXError> error) {
            if (self && !error)
                self->rebuildSegmentTitles();
        },
        this);
}

// ---- the switch ----

QStringList KXMyViewController::segmentTitles() const {
    // Without a profile both counts are unknown, so neither title carries a number.
    const auto p = profile();
    return KXMyLayout::segmentTitles(m_dataType, p ? p->mycomic_count : std::nullopt,
                                     p ? p->group_count : std::nullopt);
}

void KXMyViewController::rebuildSegmentTitles() {
    const QStringList titles = segmentTitles();
    // Runs over the shorter of buttons and titles, so nothing happens before the header has been
    // built and m_segments is filled. The shown kind is drawn #222222 and the other #999999.
    for (int i = 0; i < m_segments.size() && i < titles.size(); ++i) {
        Button* button = m_segments.at(i);
        button->setTitle(titles.at(i));
        button->setTitleColor(
            QColor(i == m_dataType ? QStringLiteral("#222222") : QStringLiteral("#999999")));
    }
}

void KXMyViewController::selectSegment(int index) {
    // Any index other than 0 selects series; the new kind's first page is requested before the
    // grid redraws.
    m_dataType = index != 0 ? 1 : 0;
    updateData();
    rebuildSegmentTitles();
    m_grid->reloadData();
}

// ---- the grid ----

int KXMyViewController::numberOfSectionsInCollectionView(CollectionView*) {
    // Section 0 is the profile rows; section 1 is the list chosen by the switch.
    return 2;
}

int KXMyViewController::numberOfItemsInSection(CollectionView*, int section) {
    // Section 0 always holds the level row and the counters row.
    if (section == 0)
        return 2;
    if (m_dataType == 1)
        return int(m_groups ? m_groups->size() : 0) + 1;
    // Works not loaded yet give no items. An empty works list gives one placeholder item.
    if (!m_comics)
        return 0;
    return m_comics->isEmpty() ? 1 : int(m_comics->size());
}

CollectionViewCell* KXMyViewController::cellForItemAtIndexPath(CollectionView* view,
                                                               const IndexPath& indexPath) {
    const auto p = profile();
    if (indexPath.section == 0) {
        if (indexPath.row == 0) {
            auto* cell = static_cast<KXMyLevelCollectionCell*>(
                view->dequeueReusableCell(KXMyLevelCollectionCell::kIdentifier, indexPath));
            if (p)
                cell->configureCellWithEntity(*p);
            return cell;
        }
        auto* cell = static_cast<KXMyInfoCollectionCell*>(
            view->dequeueReusableCell(KXMyInfoCollectionCell::kIdentifier, indexPath));
        if (p)
            cell->configureCellWithEntity(*p);
        // The cell may be reused, so earlier connections to this controller are cut before new
        // ones are made; otherwise one tap would run the jump several times.
        cell->followBtn()->disconnect(this);
        cell->followerBtn()->disconnect(this);
        cell->favoriteBtn()->disconnect(this);
        connect(cell->followBtn(), &Button::clicked, this, &KXMyViewController::jumpToFollow);
        connect(cell->followerBtn(), &Button::clicked, this, &KXMyViewController::jumpToFollower);
        connect(cell->favoriteBtn(), &Button::clicked, this, &KXMyViewController::jumpToFavorite);
        return cell;
    }
    if (m_dataType == 1 && indexPath.row == 0)
        return view->dequeueReusableCell(KXNewGroupCollectionCell::kIdentifier, indexPath);
    if (m_dataType == 0 && m_comics && m_comics->isEmpty()) {
        auto* cell = static_cast<KXEmptyDraftCell*>(
            view->dequeueReusableCell(KXEmptyDraftCell::kIdentifier, indexPath));
        cell->drawBtn()->disconnect(this);
        connect(cell->drawBtn(), &Button::clicked, this, &KXMyViewController::gotoCreatComic);
        return cell;
    }
    auto* cell = static_cast<KXComicManageCollectionCell*>(
        view->dequeueReusableCell(KXComicManageCollectionCell::kIdentifier, indexPath));
    if (m_dataType == 1) {
        // Row 0 is the new-series cell, so series start one row lower.
        const auto& group = m_groups->at(indexPath.row - 1);
        cell->setDraftStatus(false);
        cell->titleLabel()->setText(group->name.value_or(QString()));
        KXUtil::setImageView(cell->titleImageView(), group->title_image.value_or(QString()),
                             QStringLiteral("groupLoading"));
        const QDateTime featured = group->featured_time.value_or(QDateTime());
        // The badge comes from the series status together with whether a featured time is set; a
        // scheduled badge shows that time.
        switch (KXWorksRules::seriesBadge(group->status.value_or(0), featured.isValid())) {
        case KXWorksRules::SeriesBadge::Publishing:
            cell->setContributeStatus(true);
            break;
        case KXWorksRules::SeriesBadge::Recommending:
            cell->setRecommandStatus(true);
            break;
        case KXWorksRules::SeriesBadge::Scheduled:
            cell->setScheduleWithDate(featured);
            break;
        case KXWorksRules::SeriesBadge::None:
            break;
        }
        cell->setMessageCount(group->noti_count.value_or(0));
    } else {
        const auto& comic = m_comics->at(indexPath.row);
        KXUtil::setCoverImageView(cell->titleImageView(), comic->title_image.value_or(QString()), QString());
        cell->titleLabel()->setText(comic->title.value_or(QString()));
        // Only drafts get the badge. The cell's draft mark is set to true here but not reset here
        // for other comics.
        if (KXWorksRules::showsDraftBadge(comic->state))
            cell->setDraftStatus(true);
    }
    // The pressed cell is found again through its current item.
    cell->setLongPressBlock([this, cell] {
        // The row is looked up at press time from the cell's centre, because a reused cell may now
        // show a different item than when it was configured.
        if (const auto ip = m_grid->indexPathForItemAtPoint(cell->geometry().center()))
            comicLongPress(ip->row);
    });
    return cell;
}

ReusableView* KXMyViewController::viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                                    const IndexPath& indexPath) {
    // Only section 1 has a header. Each dequeue makes its buttons the current m_segments and wires
    // each to selectSegment with its own index.
    if (kind != CollectionView::kSectionHeader || indexPath.section != 1)
        return nullptr;
    auto* header = static_cast<KXMySwitchHeader*>(
        view->dequeueReusableSupplementaryView(kind, KXMySwitchHeader::kIdentifier, indexPath));
    m_segments = header->buttons;
    for (int i = 0; i < header->buttons.size(); ++i) {
        Button* button = header->buttons.at(i);
        button->disconnect(this);
        connect(button, &Button::clicked, this, [this, i] { selectSegment(i); });
    }
    rebuildSegmentTitles();
    return header;
}

QSizeF KXMyViewController::sizeForItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // Until the grid exists, the screen width stands in for the grid width.
    const double width = m_grid ? m_grid->width() : Screen::bounds().width();
    return KXMyLayout::itemSize(indexPath.section, indexPath.row, width,
                                m_dataType == 0 && m_comics && m_comics->isEmpty());
}

// Insets, spacings and header size all come from KXMyLayout, so the widths that itemSize subtracts
// match the insets used here.
std::optional<QMarginsF> KXMyViewController::insetForSectionAtIndex(CollectionView*, int section) {
    return KXMyLayout::sectionInset(section);
}

std::optional<double> KXMyViewController::minimumLineSpacingForSectionAtIndex(CollectionView*, int section) {
    return KXMyLayout::lineSpacing(section);
}

std::optional<double> KXMyViewController::minimumInteritemSpacingForSectionAtIndex(CollectionView*,
                                                                                   int section) {
    return KXMyLayout::interitemSpacing(section);
}

std::optional<QSizeF> KXMyViewController::referenceSizeForHeaderInSection(CollectionView* view, int section) {
    return KXMyLayout::headerSize(section, view->width());
}
