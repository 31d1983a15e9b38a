/*
 * Runs the series page: it creates the view in loadView, loads the series info, the full comic
 * menu and the paged comic list, and passes the results to the view. Delegate callbacks from the
 * view reach it for sorting, reading, subscribing, following the author, opening the author and
 * scrolling. The scroll offset drives the navigation bar's fade. The m_groupInfo record is shared
 * with request callbacks that change it after success, and m_paging decides whether a page
 * response is still wanted. Follow state also reaches the page through notifications, which this
 * page's own follow action posts as well.
 */
#include "series/KXComicGroupViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesOpen.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesShare.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>
#include <QLabel>

namespace {

QImage seriesBarFill(double alpha) {
    // Produces a one-pixel fill for the navigation bar background: fully transparent at alpha 0 or
    // below, otherwise one fixed colour at the given alpha.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(alpha <= 0 ? QColor(Qt::transparent) : QColor::fromRgbF(0.988, 0.412, 0.439, alpha));
    return image;
}

// On a half-dark disc over the cover; the disc fades as the bar fills (scrollNavigationToPositionY).
Button* seriesBarButton(const QString& image, const QString& name) {
    // Radius 16 with half-transparent black makes the dark disc behind the icon;
    // scrollNavigationToPositionY later changes its alpha.
    Button* button = KXSeriesLook::barButton(image, name);
    button->setCornerRadius(16);
    button->setBackgroundColor(QColor(0, 0, 0, int(0.5 * 255)));
    return button;
}

qint64 signedInUserId() {
    // Returns 0 when no profile is stored or the profile has no user id.
    const auto profile = Settings::getUserProfile();
    return profile ? profile->user_id.value_or(0) : 0;
}

} // namespace

KXComicGroupViewController::KXComicGroupViewController(QObject* parent)
    : KXComicGroupPageController(parent) {}

KXComicGroupViewController::~KXComicGroupViewController() {
    // Removes the follow and unfollow observers added in viewDidLoad, so their lambdas, which
    // capture this, are not called after destruction.
    NotificationCenter::defaultCenter().removeObserver(this);
}

KXComicGroupView* KXComicGroupViewController::groupView() {
    // Loads the view first, so m_view exists before it is returned.
    loadViewIfNeeded();
    return m_view;
}

void KXComicGroupViewController::loadView() {
    BaseViewController::loadView();
    // The page view is created as a child of the base view and handed to installPage.
    m_view = new KXComicGroupView(view());
    installPage(m_view);
}

void KXComicGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Each load starts in descending order, at offset 0 and with no rows.
    m_ascend = false;
    m_positionY = 0;
    m_comics.clear();
    // The notification object carries the user id. followStatusChanged ignores every id other than
    // the series author's.
    NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::FollowUser,
        [this](const Notification& n) { followStatusChanged(true, KXNumber::integerValue(n.object)); });
    NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::UnfollowUser,
        [this](const Notification& n) { followStatusChanged(false, KXNumber::integerValue(n.object)); });
    m_barDismiss = seriesBarButton(QStringLiteral("G_back"), QStringLiteral("barDismissButton"));
    connect(m_barDismiss, &Button::clicked, this, &KXComicGroupViewController::tapDismissBarButton);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(m_barDismiss));
    m_barShare = seriesBarButton(QStringLiteral("G_share"), QStringLiteral("barShareButton"));
    connect(m_barShare, &Button::clicked, this, &KXComicGroupViewController::tapShareBarButton);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_barShare));
    // The bar title is fixed at 250×40 and hidden until the scroll rule shows it.
    m_barTitleView = new QWidget();
    m_barTitleView->resize(250, 40);
    m_barTitle =
        KXSeriesLook::label(m_barTitleView, QStringLiteral("barTitleLabel"), QStringLiteral("ffffff"), 18);
    m_barTitle->setAlignment(Qt::AlignCenter);
    m_barTitle->setGeometry(0, 0, 250, 40);
    m_barTitle->setVisible(false);
    navigationItem()->setTitleView(m_barTitleView);

    view()->setAutoFillBackground(true);
    // m_groupId must already be set when the view loads, because both requests below use it.
    reloadGroupId(m_groupId);
    // This request gets the full menu of the series; its list feeds the continue-reading title. An
    // error only shows a message.
    KXAPI::getGroupMenuList(
        {QStringLiteral("group_id")}, {{QStringLiteral("group_id"), m_groupId}},
        [this](QJsonObject data, std::optional<KXError> error) {
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            configAllComicBriefInfos(data.value(QStringLiteral("list")).toArray());
        },
        this);
    // The page starts in the refreshing state and is stopped when the series info answers.
    m_view->startRefreshing();
}

void KXComicGroupViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bookmark is read again each time the page appears, so the continue title reflects
    // reading done on other screens.
    restoreNavigationBar();
    configAllComicBriefInfos(m_allComicBriefInfos);
    if (const auto alpha = KXSeriesRules::barTitleAlpha(m_positionY, m_view->coverImageHeight()))
        m_barTitle->setVisible(*alpha > 0.5);
    KXUtil::beginLogPageView(kPageName);
}

void KXComicGroupViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The fade for the stored offset is applied again once the page is on screen, after
    // restoreNavigationBar and any changes made to the bar by other screens.
    scrollNavigationToPositionY(m_positionY);
}

void KXComicGroupViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

void KXComicGroupViewController::restoreNavigationBar() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Only an offset of exactly 0 is handled here; any other offset gets its fill in
    // viewDidAppear.
    if (m_positionY == 0) {
        navigation->navigationBar()->setBackgroundImage(seriesBarFill(0));
        navigation->navigationBar()->setShadowHidden(true);
    }
}

void KXComicGroupViewController::reloadGroupId(qint64 groupId) {
    m_groupId = groupId;
    KXAPI::getComicGroupInfoWithGroupID(
        groupId,
        [this](std::shared_ptr<JSComicGroup> group, std::shared_ptr<JSMessage>,
               std::optional<KXError> error) {
            if (error)
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            else if (group)
                configGroupInfo(group);
            // The pull-to-refresh control is stopped whether the request failed or not.
            m_view->stopHeaderRefreshing();
            // The first page waits for nothing but the id; ask again if it was asked before and failed.
            if (!error && !m_paging.hasArrived() && !m_paging.isLoading())
                didPullToNextPage();
        },
        this);
}

void KXComicGroupViewController::configGroupInfo(const std::shared_ptr<JSComicGroup>& group) {
    // The record is kept for the follow, subscribe, avatar and share actions, which read and
    // change it later. Callers must pass a non-null group.
    m_groupInfo = group;
    m_barTitle->setText(group->name.value_or(QString()));
    // The name is set but hidden; only the scroll rule shows it.
    m_barTitle->setVisible(false);
    m_view->configFollowButton(group->has_follow.value_or(0) == 1);
    m_view->configGroupInfo(group);
}

void KXComicGroupViewController::didPullToNextPage() {
    // Without a series id no request is made, and the refreshing state ends at once.
    if (m_groupId == 0) {
        m_view->stopRefreshing(false);
        return;
    }
    const auto request = m_paging.startNext();
    if (!request)
        return; // the page on its way stops the footer
    KXProgressHUD::show();
    KXAPI::getComicsFromGroup(
        m_groupId, request->page, kPageSize, m_ascend,
        [this, request = *request](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            // take fails once m_paging has been reset, for example by a sort change. The stale
            // rows are then dropped and only the progress indicator is hidden.
            if (!m_paging.take(request)) { // the list was started again meanwhile
                KXProgressHUD::hide();
                return;
            }
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                m_view->stopRefreshing(false);
                return;
            }
            // Only a full page moves the counter on; the first page replaces the rows.
            const bool full = comics.size() >= kPageSize;
            m_paging.arrived(request, !full, full);
            KXProgressHUD::hide();
            // The first page replaces the rows, so a new sort order does not keep the old rows.
            if (request.page == m_paging.firstPage())
                m_comics.clear();
            m_comics.append(comics);
            m_view->reloadAllComics();
            m_view->scrollToComicListTableView();
            // A page shorter than kPageSize is passed as the end of the list.
            m_view->stopRefreshing(!full);
        },
        this);
}

void KXComicGroupViewController::didTapSortButton() {
    // Paging is reset before the new request, so a response still on its way for the old order
    // fails take and is ignored.
    m_paging.reset();
    m_ascend = !m_ascend;
    m_view->configSortButtonTitle(m_ascend);
    m_view->scrollComicGroupToTop();
    didPullToNextPage();
}

void KXComicGroupViewController::configAllComicBriefInfos(const QJsonArray& list) {
    // An empty list changes nothing. This is also what happens when viewWillAppear runs before the
    // menu has arrived.
    if (list.isEmpty())
        return;
    m_allComicBriefInfos = list;
    const QStringList bookmark = JSUserProfile::getGroupBookmarkByGroupId(QString::number(m_groupId),
                                                                          QString::number(signedInUserId()));
    QString title = KXLocalizedString("Start");
    // The bookmark's first entry is the last-read comic id as a string, matched against each
    // entry's comic_id. Example: bookmark "42" and an entry with comic_id 42 and group_index 5
    // give "Go On(5)" and m_lastReadComicId 42. With no bookmark the title stays "Start" and
    // m_lastReadComicId keeps its value.
    if (!bookmark.isEmpty()) {
        const QString last = bookmark.first();
        bool found = false;
        for (const QJsonValue& entry : list) {
            const QJsonObject info = entry.toObject();
            if (QString::number(KXNumber::integerValue(info.value(QStringLiteral("comic_id")))) == last) {
                m_lastReadComicId = last.toLongLong();
                title = KXLocalizedString("Go On") + QStringLiteral("(%1)").arg(KXNumber::integerValue(
                                                         info.value(QStringLiteral("group_index"))));
                found = true;
                break;
            }
        }
        // A bookmark whose comic is not in the menu falls back to the first loaded comic, or to 0
        // when none are loaded.
        if (!found)
            m_lastReadComicId = m_comics.isEmpty() ? 0 : m_comics.first()->comicId();
    }
    m_continueTitle = title;
    m_view->configContinuesReadingButtonTitle(title);
}

void KXComicGroupViewController::didSelectComicAtIndex(int index) {
    const auto comic = comicAtIndex(index);
    // Only an index that yields a comic opens the reader.
    if (comic)
        openReaderCountingView(comic);
}

void KXComicGroupViewController::didTapContinuesReadingButton() {
    // Nothing opens until both the series info and at least one comic have arrived.
    if (!m_groupInfo || m_comics.isEmpty())
        return;
    qint64 comicId = m_lastReadComicId;
    // A last-read id above 0 continues from that comic; otherwise reading starts from the first
    // loaded comic, and a different event is logged.
    if (comicId > 0) {
        KXUtil::clickEvent(QStringLiteral("UM_G_CONTINUES_READ"));
    } else {
        KXUtil::clickEvent(QStringLiteral("UM_G_START_READ"));
        comicId = m_comics.first()->comicId();
    }
    KXSeriesOpen::reader(this, comicId, this, false);
}

void KXComicGroupViewController::didTapGroupFollowButton() {
    // The sign-in check comes first.
    if (!KXSeriesOpen::signedIn(this))
        return;
    if (m_groupId == 0 || !m_groupInfo)
        return;
    const QVariantMap parameters{{QStringLiteral("group_id"), m_groupId}};
    // The current state is read from the record, so the request goes the opposite way: unsubscribe
    // when subscribed, subscribe when not.
    const bool subscribed = m_groupInfo->has_follow_group.value_or(0) == 1;
    KXUtil::clickEvent(subscribed ? QStringLiteral("UM_F_UNFLOOWGROUP") : QStringLiteral("UM_F_FOLLOWGROUP"));
    // The series record takes the change even when the page has gone.
    auto model = [group = m_groupInfo, subscribed](std::shared_ptr<JSResponse>,
                                                   std::optional<KXError> error) {
        // Flips the shared record only on success, so the next tap sends the opposite request.
        if (!error)
            group->has_follow_group = subscribed ? 0 : 1;
    };
    auto screen = [this, subscribed](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        if (error) {
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            return;
        }
        // The button takes the new state, the opposite of the one read before the request.
        m_view->configFollowGroupButton(!subscribed);
        KXProgressHUD::showSuccessWithmessage(subscribed ? KXLocalizedString("Unsubscrib success")
                                                         : KXLocalizedString("Subscribe success"));
    };
    if (subscribed)
        KXAPI::unFollowSerialization(parameters, {model, screen}, this);
    else
        KXAPI::followSerialization(parameters, {model, screen}, this);
}

void KXComicGroupViewController::didTappedFollowButton() {
    // The sign-in check comes first.
    if (!KXSeriesOpen::signedIn(this))
        return;
    // Nothing happens without series info or when the author id is missing or 0.
    if (!m_groupInfo || m_groupInfo->user_id.value_or(0) == 0)
        return;
    const qint64 author = *m_groupInfo->user_id;
    const bool following = m_groupInfo->has_follow.value_or(0) == 1;
    // The user's count and the screens showing this author (this page among them) take the change
    // even when the page has gone.
    auto model = [author, following](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                     std::optional<KXError> error) {
        // On success the follow count moves by one and never goes below 0. The Follow or Unfollow
        // notification carrying the author id also reaches this page's own observer, and that is
        // how this page's button and record are updated.
        if (error)
            return;
        if (const auto profile = Settings::getUserProfile())
            profile->follows_count =
                qMax<qint64>(0, profile->follows_count.value_or(0) + (following ? -1 : 1));
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        NotificationCenter::defaultCenter().post(following ? KXFoundationNotification::UnfollowUser
                                                           : KXFoundationNotification::FollowUser,
                                                 author);
    };
    auto screen = [](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                     std::optional<KXError> error) {
        // The screen callback only reports errors, because the notification updates the page.
        if (error)
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
    };
    KXAPI::followOrNot(following ? KXAPIFollow::kUnfollowQuery : KXAPIFollow::kFollowQuery,
                       {{QStringLiteral("following_id"), QString::number(author)}}, {model, screen}, this);
}

void KXComicGroupViewController::followStatusChanged(bool following, qint64 userId) {
    // Ignores notifications for other users and an id of 0. Otherwise it updates the button and
    // the record, so the next tap sends the opposite query.
    if (!m_groupInfo || userId == 0 || userId != m_groupInfo->user_id.value_or(0))
        return;
    m_view->configFollowButton(following);
    m_groupInfo->has_follow = following ? 1 : 0;
}

void KXComicGroupViewController::didTappedAuthorAvatar() {
    // The author screen opens only when the series has a non-zero author id and the page has a
    // navigation controller.
    if (!m_groupInfo || m_groupInfo->user_id.value_or(0) == 0)
        return;
    ViewController* someone = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                      KXScreenIds::kSomeoneViewController);
    if (!someone || !navigationController())
        return;
    // The new screen receives the author's id before it is pushed.
    KXScreenHandoff::handOff(someone, &KXUserReceiver::setUserId, *m_groupInfo->user_id);
    navigationController()->pushViewController(someone, true);
}

void KXComicGroupViewController::scrollViewDidScrollToPositionY(double y) {
    // The offset is stored so viewWillAppear and viewDidAppear can apply the same look again after
    // the page comes back.
    m_positionY = y;
    scrollNavigationToPositionY(y);
}

void KXComicGroupViewController::scrollNavigationToPositionY(double y) {
    // The rule gives nothing for offsets where the bar should not change, and the bar then keeps
    // its look. Otherwise the hairline, the bar fill and the button discs all follow the result.
    const auto fade = KXSeriesRules::navigationBarFade(y, m_view->coverImageHeight());
    if (!fade)
        return;
    if (NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setShadowHidden(!fade->hairline);
        navigation->navigationBar()->setBackgroundImage(seriesBarFill(fade->barAlpha));
    }
    // The disc alpha is scaled to 0–255 and clamped. For example, a buttonAlpha of 0.3 gives 76.
    m_barDismiss->setBackgroundColor(QColor(0, 0, 0, qBound(0, int(fade->buttonAlpha * 255), 255)));
    m_barShare->setBackgroundColor(QColor(0, 0, 0, qBound(0, int(fade->buttonAlpha * 255), 255)));
    // The bar title shows only while its alpha is above 0.5.
    if (const auto alpha = KXSeriesRules::barTitleAlpha(y, m_view->coverImageHeight()))
        m_barTitle->setVisible(*alpha > 0.5);
}

void KXComicGroupViewController::tapShareBarButton() {
    // Sharing needs a signed-in user.
    if (!KXSeriesOpen::signedIn(this))
        return;
    KXSeriesShare::showSheet(this, m_groupInfo);
}

void KXComicGroupViewController::tapDismissBarButton() {
    // Pops this page with animation when a navigation controller holds it.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
