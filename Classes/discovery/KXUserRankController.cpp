// The author ranking by points, likes or comments: around the signed-in user first, paged down by
// scrolling and up by pulling, "To Top" turning it to the ranking from the first place; follow in
// place, and a tap on the own row opens the ranking among followed users.
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXRankingParts.h"
#include "discovery/KXRankings.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "rewards/KXRewardAnimationObject.h"
#include "social/KXSocialNotifications.h"
#include "store/JSUserProfile.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

using namespace KXDiscoveryLogic;

KXUserRankController::KXUserRankController(QObject* parent) : BaseViewController(parent) {}

QAbstractButton* KXUserRankController::scrollToTopButton() const {
    return m_toTop;
}

void KXUserRankController::loadView() {
    auto* root = new QWidget;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("userRankTable"));
    KXFeedViews::fill(root, m_table);
    setView(root);
}

void KXUserRankController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // There are two reuse identifiers, one for the signed-in user's row and one for everyone
    // else's; cellForRowAtIndexPath chooses between them by user id.
    m_table->registerCell(QStringLiteral("KXUserRankCell"), [] { return new KXUserRankCell; });
    m_table->registerCell(QStringLiteral("KXCurrentUserRankCell"), [] { return new KXCurrentUserRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_refresh = new RefreshControl(m_table);
    // A pull on the header calls refresh, which pages up around the user or reloads from the top,
    // depending on m_fetchMode.
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXUserRankController::refresh);
    m_toTop = new KXRankToTopButton(view());
    connect(m_toTop, &QAbstractButton::clicked, this, &KXUserRankController::scrollToTop);
    KXRankingParts::setupBar(this);
    // The first load runs here; once rows exist, didAppear does nothing.
    didAppear();
    // Follow changes posted from elsewhere update matching entries in m_users, and their rows are
    // reloaded on the next viewWillAppear.
    NotificationCenter::defaultCenter().addObserver(
        this, KXSocialNotification::FollowStatusChanged,
        [this](const Notification& n) { followStatusChanged(n.object); });
}

void KXUserRankController::didAppear() {
    if (!m_users.isEmpty())
        return;
    // The load-more footer is created only once, on the first call made while there are no rows.
    if (!m_more) {
        m_more = new LoadMoreControl(m_table);
        connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXUserRankController::loadNextPage);
    }
    getUserRanking();
}

void KXUserRankController::willDisappear() {}

void KXUserRankController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Rows whose follow state changed while the view was away are reloaded once, and then the list
    // is forgotten.
    if (!m_refreshRows.isEmpty()) {
        m_table->reloadRowsAtIndexPaths(m_refreshRows);
        m_refreshRows.clear();
    }
    KXUtil::beginLogPageView(rankSort(m_sort).pageName);
}

void KXUserRankController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(rankSort(m_sort).pageName);
}

void KXUserRankController::getUserRanking() {
    // This request is centred on the signed-in user through my_id, and reload true replaces all
    // rows. When startRefresh gives no request, nothing is sent.
    if (const auto first = m_paging.startRefresh())
        request(KXRankingParts::parameters({{"my_id", kxDiscoverySignedInUserId()},
                                            {"order", "ASC"},
                                            {"page", 1},
                                            {"pagesize", kPageSize},
                                            {"sort", m_sort}}),
                true, *first);
}

void KXUserRankController::getTopRanking() {
    // The same first page without my_id starts the ranking from the first place.
    if (const auto first = m_paging.startRefresh())
        request(KXRankingParts::parameters(
                    {{"order", "ASC"}, {"page", 1}, {"pagesize", kPageSize}, {"sort", m_sort}}),
                true, *first);
}

// The ranking pages by the rows it holds: after the last one down, before the first one up; the page
// parameter stays 1.
void KXUserRankController::rankingPageDown() {
    // With no rows there is no last user to page from, so the footer only stops loading. Otherwise
    // the next page follows the last row's user_id in ascending order.
    const auto next = m_users.isEmpty() ? std::nullopt : m_paging.startNext();
    if (!next) {
        if (m_more)
            m_more->endLoading();
        return;
    }
    request(KXRankingParts::parameters({{"order", "ASC"},
                                        {"page", 1},
                                        {"pagesize", kPageSize},
                                        {"sort", m_sort},
                                        {"user_id", m_users.last()->user_id.value_or(0)}}),
            false, *next);
}

void KXUserRankController::rankingPageUp() {
    // A pull-down: it supersedes a page down on its way, whose rows would no longer follow.
    if (m_users.isEmpty()) {
        // With no rows there is nothing to page up from, so the pull only ends.
        m_refresh->endRefreshing();
        return;
    }
    // This request is descending from the first row's user_id with reload false, so the reply is
    // put in front of the present rows.
    if (const auto up = m_paging.startRefresh())
        request(KXRankingParts::parameters({{"order", "DESC"},
                                            {"page", 1},
                                            {"pagesize", kPageSize},
                                            {"sort", m_sort},
                                            {"user_id", m_users.first()->user_id.value_or(0)}}),
                false, *up);
}

void KXUserRankController::loadNextPage() {
    // reachEnd chooses between asking for more, telling the user the list is complete with a toast
    // and a no-more footer, or only stopping the footer.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        rankingPageDown();
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        m_more->setNoMoreData();
        return;
    case KXListPaging::EndAction::Nothing:
        m_more->endLoading();
        return;
    }
}

void KXUserRankController::refresh() {
    if (m_fetchMode == FetchMode::AroundMe)
        rankingPageUp();
    else
        getTopRanking();
}

void KXUserRankController::request(const QVariantMap& parameters, bool reload,
                                   const KXListPaging::Request& page) {
    // The direction is read back from the order parameter. ASC replies append rows and may mark
    // the end of the list, while DESC replies prepend rows.
    const bool ascending = parameters.value("order").toString() == QLatin1String("ASC");
    KXAPI::getUserRankListWith(
        parameters,
        [this, reload, ascending, page](QList<std::shared_ptr<JSUserInfo>> users, std::optional<qint64> rank,
                                        std::optional<qint64> amount, std::optional<KXError> error) {
            // A reply whose page take() refuses is dropped before any view or row changes.
            if (!m_paging.take(page))
                return;
            // Only a page down tells whether the ranking goes on.
            if (!error && ascending)
                m_paging.arrived(page, users.size());
            if (m_more && m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            m_refresh->endRefreshing();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // While more may come, an ascending reply resets the footer so the next scroll can
            // load again.
            if (ascending && !m_paging.isAll() && m_more)
                m_more->reset();
            // A reload that returns rank kNoPlace switches to the ranking from the top and hides
            // To Top.
            if (reload && rank == kNoPlace) {
                m_fetchMode = FetchMode::FromTop;
                m_toTop->hide();
            }
            // Rank and total are kept only when both arrived and the total is positive; otherwise
            // the last good pair stays.
            if (rank && amount.value_or(0) > 0) {
                m_rank = *rank;
                m_amount = *amount;
            }
            // An empty page changes no rows, not even on a reload.
            if (users.isEmpty())
                return;
            if (reload)
                m_users.clear();
            if (ascending) {
                m_users.append(users);
                m_table->reloadData();
            } else {
                m_users = users + m_users;
                m_table->reloadData();
                // The former first row comes right below the top of the screen.
                if (m_fetchMode == FetchMode::AroundMe && users.size() >= 2)
                    m_table->scrollToRowAtIndexPath(IndexPath{0, int(users.size()) - 1},
                                                    TableView::ScrollPosition::Top, false);
            }
        },
        this);
}

TableViewCell* KXUserRankController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const auto user = m_users.value(indexPath.row);
    const qint64 me = kxDiscoverySignedInUserId();
    // A row counts as the user's own only with a non-zero signed-in id that matches. A missing
    // user_id counts as 0, so it never matches.
    const bool own = user && me != 0 && user->user_id.value_or(0) == me;
    auto* cell = static_cast<KXRankRowCell*>(tableView->dequeueReusableCellWithIdentifier(
        own ? QStringLiteral("KXCurrentUserRankCell") : QStringLiteral("KXUserRankCell")));
    // An index past m_users yields a null user and a cell that is left unfilled.
    if (!user)
        return cell;
    const qint64 place = placeOf(*user, m_sort);
    // The medal index is the place clamped to 0..4. Places 1 to 3 keep their value, place 4 and
    // beyond all give 4, and anything below 0 gives 0.
    cell->setMedal(int(std::clamp<qint64>(place, 0, 4)));
    cell->rankNumber()->setText(place == kNoPlace ? QStringLiteral(" ") : QString::number(place));
    cell->titleLabel()->setText(displayName(user->nickname.value_or(QString())));
    KXUtil::setAvatarImageView(cell->titleView(), user->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    // An unknown ranking key leaves the score line as it is.
    if (const QString line = scoreLine(*user, m_sort); !line.isEmpty())
        cell->subtitleLabel()->setText(line);
    cell->authorLabel()->hide();
    if (own) {
        // A zero score shows 0. Otherwise the value comes from the stored rank and total, each
        // passed through float first.
        const qint64 value = scoreOf(*user, m_sort) != 0
                                 ? beatenPercentage(double(float(m_rank)), double(float(m_amount)))
                                 : 0;
        // The first value computed while m_percentage is negative is kept, and is later handed to
        // the following ranking.
        if (m_percentage < 0)
            m_percentage = value;
        cell->setPercentageText(KXRankingParts::beatenLine(value));
        cell->flashWithColor(QColor(0xda, 0xee, 0xe7));
        return cell;
    }
    auto* row = static_cast<KXUserRankCell*>(cell);
    row->setDelegate(this);
    row->beatLabel1()->hide();
    row->beatLabel2()->hide();
    row->percentageLabel()->hide();
    KXPlainButton* follow = row->followBtn();
    // The button carries its row in its tag. Its old connections to this controller are dropped
    // first, so a reused cell does not call tapFollow once per earlier configuration.
    follow->setTag(indexPath.row);
    follow->show();
    follow->setEnabled(true);
    row->setFollowedLook(user->has_follow.value_or(0) == 1);
    follow->disconnect(this);
    connect(follow, &QAbstractButton::clicked, this, [this, follow] { tapFollow(follow->tag(), follow); });
    return cell;
}

void KXUserRankController::tapFollow(int row, KXPlainButton* button) {
    const auto user = m_users.value(row);
    if (!user)
        return;
    // The current state decides the call: a user with has_follow 1 is unfollowed, and any other
    // value is followed.
    const bool unfollow = user->has_follow.value_or(0) == 1;
    // The button stays disabled until the screen handler runs, or until a rejected id re-enables
    // it.
    button->setEnabled(false);
    // An id that is no positive number is not sent; the button comes back at once.
    const auto id = positiveId(user->user_id);
    if (!id) {
        button->setEnabled(true);
        return;
    }
    // The screen handler checks this guard, since the button can be deleted before the reply
    // arrives.
    QPointer<KXPlainButton> guard(button);
    // The user's count and the ranked user's row take the change even when the ranking has gone.
    auto model = [user, unfollow](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                                  std::optional<KXError> error) {
        // On success, model changes the profile's follow count by one, posts UserProfileChanged
        // and sets has_follow on the shared user object. Later dequeues of that row therefore draw
        // the new state.
        if (error)
            return;
        if (const auto& link = KXLinks::account().currentProfile) {
            if (const auto profile = link())
                profile->follows_count = profile->follows_count.value_or(0) + (unfollow ? -1 : 1);
        }
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
        user->has_follow = unfollow ? 0 : 1;
    };
    auto screen = [unfollow, guard](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                                    std::optional<KXError> error) {
        if (guard)
            guard->setEnabled(true);
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription, QStringLiteral("errMessage"));
            return;
        }
        if (!guard)
            return;
        // The handler walks up from the button to its KXUserRankCell to redraw the follow look.
        // The reward animation appears 15 points above the button's centre, and only on a follow.
        for (QWidget* w = guard->parentWidget(); w; w = w->parentWidget())
            if (auto* cell = qobject_cast<KXUserRankCell*>(w)) {
                cell->setFollowedLook(!unfollow);
                break;
            }
        if (!unfollow && reward) {
            const QPointF centre = guard->geometry().center();
            KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                guard->parentWidget(), QPointF(centre.x(), centre.y() - 15), 0);
        }
    };
    KXAPI::followOrNot(unfollow ? KXAPI::kUnfollowQuery : KXAPI::kFollowQuery,
                       {{"following_id", QString::number(*id)}}, {model, screen}, this);
}

void KXUserRankController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto user = m_users.value(indexPath.row);
    const qint64 me = kxDiscoverySignedInUserId();
    // Only the own row opens anything on selection; other rows are just deselected.
    if (user && me != 0 && user->user_id.value_or(0) == me)
        openFollowingRank(user);
}

void KXUserRankController::cellAvatarViewhaveBeenTap(KXUserRankCell* cell) {
    const auto path = m_table->indexPathForCell(cell);
    const auto user = path ? m_users.value(path->row) : nullptr;
    if (!user)
        return;
    const qint64 me = kxDiscoverySignedInUserId();
    if (me != 0 && user->user_id.value_or(0) == me) {
        openFollowingRank(user);
        return;
    }
    // A tap on another user's avatar logs the sort's click event and opens that user's page; the
    // own avatar opens the following ranking, as a row tap does.
    KXUtil::clickEvent(rankSort(m_sort).avatarEvent);
    KXDiscoveryRoutes::openUserPage(this, user->user_id.value_or(0));
}

void KXUserRankController::openFollowingRank(const std::shared_ptr<JSUserInfo>& me) {
    KXDiscoveryRoutes::push(this,
                            KXFollowingRankController::forUser(m_sort, me, std::max<qint64>(0, m_rank),
                                                               m_percentage, rankSort(m_sort).rankingType));
}

void KXUserRankController::followStatusChanged(const QVariant& object) {
    const auto user = object.value<std::shared_ptr<JSUserInfo>>();
    if (!user)
        return;
    // Only the first row with the same user_id is checked. A changed follow state is copied into
    // it, and its row is queued for reload on the next appearance rather than reloaded now.
    for (int i = 0; i < m_users.size(); ++i) {
        if (m_users.at(i)->user_id != user->user_id)
            continue;
        if (m_users.at(i)->has_follow != user->has_follow) {
            m_users.at(i)->has_follow = user->has_follow;
            m_refreshRows.append(IndexPath{0, i});
        }
        return;
    }
}

void KXUserRankController::scrollViewDidScroll(ScrollView* scrollView) {
    if (!m_toTop || scrollView != m_table)
        return;
    // To Top shows whenever the table is scrolled below its top. At the top it hides only in
    // FromTop mode, since around the user it still switches the list to the first place.
    if (m_table->contentOffset().y() <= 0 && m_fetchMode == FetchMode::FromTop)
        m_toTop->hide();
    else if (m_table->contentOffset().y() > 0)
        m_toTop->show();
}

void KXUserRankController::scrollToTop() {
    // In FromTop mode the button only scrolls to the top.
    if (m_fetchMode == FetchMode::FromTop) {
        m_table->setContentOffset(QPointF(0, 0), true);
        return;
    }
    m_fetchMode = FetchMode::FromTop;
    // Otherwise the refresh header is shown, and after 500 ms the pending paging is cancelled and
    // refresh runs. The mode is now FromTop, so refresh calls getTopRanking.
    m_table->setContentOffset(QPointF(0, -RefreshControl::kHeight), true);
    m_refresh->beginRefreshing();
    AnimationClock::after(this, 500, [this] {
        m_paging.cancel(); // the rows around the user, still on their way, are no longer wanted
        refresh();
    });
}
