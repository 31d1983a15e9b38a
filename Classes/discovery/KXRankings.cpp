#include "discovery/KXRankings.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXFollowingRankController.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "rewards/KXRewardAnimationObject.h"
#include "social/KXSocialNotifications.h"
#include "store/JSUserProfile.h"
#include "ui/AnimationClock.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QResizeEvent>

using namespace KXDiscoveryLogic;

qint64 kxDiscoverySignedInUserId() {
    if (const auto& id = KXLinks::account().currentUserId) {
        if (const qint64 value = id())
            return value;
    }
    if (const auto& profile = KXLinks::account().currentProfile) {
        if (const auto p = profile())
            return p->user_id.value_or(0);
    }
    return 0;
}

// The floating button: the picture "ToTopButton" with the text "To Top" on its bottom edge, 10 points
// from the right and 15 from the bottom of the screen's view, above the list.
class KXRankToTopButton : public KXPlainButton {
  public:
    explicit KXRankToTopButton(QWidget* host) : KXPlainButton(QString(), host) {
        setObjectName(QStringLiteral("scroll2TopBtn"));
        const QImage picture = KXAppImage::named(QStringLiteral("ToTopButton"));
        if (!picture.isNull())
            setIcon(QIcon(QPixmap::fromImage(picture)));
        resize(picture.isNull() ? QSize(44, 44) : picture.size() + QSize(30, 20));
        auto* label = new QLabel(KXLocalizedString("To Top"), this);
        label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x7e, 0x7e, 0x7e));
        label->setPalette(palette);
        label->adjustSize();
        label->move((width() - label->width()) / 2, height() - label->height());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        host->installEventFilter(this);
        place();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        return KXPlainButton::eventFilter(watched, event);
    }

  private:
    void place() {
        const QWidget* host = parentWidget();
        move(host->width() - 10 - width(), host->height() - 15 - height());
        raise();
    }
};

namespace {

QVariantMap rankingParameters(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QVariantMap parameters;
    for (const auto& [key, value] : values)
        parameters.insert(QLatin1String(key), value.toString());
    return parameters;
}

BarButtonItem* rankingImageItem(const char* image, const char* name, std::function<void()> action) {
    const QImage picture = KXAppImage::named(QLatin1String(image));
    auto* item = picture.isNull() ? new BarButtonItem(QLatin1String(image), std::move(action))
                                  : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
    item->setObjectName(QLatin1String(name));
    return item;
}

// The back and rule buttons of both rankings.
void setupRankingBar(ViewController* screen) {
    screen->navigationItem()->setLeftBarButtonItem(rankingImageItem("BackButton", "rankBack", [screen] {
        if (screen->navigationController())
            screen->navigationController()->popViewController(true);
    }));
    screen->navigationItem()->setRightBarButtonItem(rankingImageItem("RuleButton", "rankRule", [screen] {
        KXDiscoveryRoutes::openWebPage(screen,
                                       KXUtil::getSystemLanguageSite(QStringLiteral("mrankedrule.html")),
                                       KXLocalizedString("Ranking Rule"));
    }));
}

QString beatenLine(qint64 percentage) {
    return withValue("You have beaten {VALUE} people in the universe!",
                     QStringLiteral("%1%").arg(percentage));
}

QString nicknameOrAnonymous(const std::optional<QString>& nickname) {
    return nickname.value_or(QString()).isEmpty() ? KXLocalizedString("Anonymous") : *nickname;
}

// The score line of a user for a ranking key; an unknown key leaves the label as it is.
void setScoreLine(QLabel* label, const JSUserInfo& user, const QString& sort) {
    const RankSort table = rankSort(sort);
    if (!table.subtitleKey.isEmpty())
        label->setText(
            withValue(table.subtitleKey.toUtf8().constData(), QString::number(scoreOf(user, sort))));
}

} // namespace

// ---- comic ranking ---------------------------------------------------------------------------------

KXComicRankTableController::KXComicRankTableController(QObject* parent) : BaseViewController(parent) {}

QAbstractButton* KXComicRankTableController::scrollToTopButton() const {
    return m_toTop;
}

void KXComicRankTableController::loadView() {
    auto* root = new QWidget;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("comicRankTable"));
    class Fill : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize)
                static_cast<QWidget*>(watched)->findChild<TableView*>()->setGeometry(
                    static_cast<QWidget*>(watched)->rect());
            return false;
        }
    };
    root->installEventFilter(new Fill(root));
    setView(root);
}

void KXComicRankTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    m_table->registerCell(QStringLiteral("KXComicRankCell"), [] { return new KXComicRankCell; });
    m_table->registerCell(QStringLiteral("KXCurrentComicRankCell"),
                          [] { return new KXCurrentComicRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_more = new LoadMoreControl(m_table);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXComicRankTableController::loadNextPage);
    setupRankingBar(this);
    m_toTop = new KXRankToTopButton(view());
    m_toTop->hide();
    connect(m_toTop, &QAbstractButton::clicked, this, &KXComicRankTableController::scrollToTop);
    request(rankingParameters(
                {{"category", "all"}, {"page", m_loadedPage}, {"pagesize", kPageSize}, {"sort", m_sort}}),
            false);
}

void KXComicRankTableController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(QStringLiteral("作品排行"));
}

void KXComicRankTableController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("作品排行"));
}

void KXComicRankTableController::loadNextPage() {
    if (m_isAll) {
        m_more->endLoading();
        return;
    }
    request(rankingParameters(
                {{"category", "all"}, {"page", m_loadedPage}, {"pagesize", kPageSize}, {"sort", m_sort}}),
            false);
}

void KXComicRankTableController::refresh() {
    m_loadedPage = 1;
    request(rankingParameters({{"page", 1}, {"pagesize", kPageSize}, {"sort", m_sort}}), true);
}

void KXComicRankTableController::request(const QVariantMap& parameters, bool reload) {
    KXAPI::getComicRankingListWith(
        parameters,
        [this, reload](QList<std::shared_ptr<JSComic>> comics, std::optional<qint64> rank,
                       std::optional<qint64> amount, std::optional<KXError> error) {
            m_more->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            m_isAll = comics.size() < kPageSize;
            if (reload) {
                if (rank && amount.value_or(0) > 0) {
                    m_rank = *rank;
                    m_amount = *amount;
                    m_percentage = beatenPercentage(double(m_rank), kComicPopulation);
                }
            } else if (rank) {
                m_rank = *rank;
            }
            if (comics.isEmpty())
                return;
            if (reload)
                m_comics.clear();
            m_comics.append(comics);
            m_table->reloadData();
            ++m_loadedPage;
        },
        this);
}

bool KXComicRankTableController::isOwn(const JSComic& comic) const {
    const qint64 me = kxDiscoverySignedInUserId();
    return me != 0 && comic.author_id.value_or(0) == me;
}

TableViewCell* KXComicRankTableController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    const int row = indexPath.row;
    const auto comic = m_comics.value(row);
    const bool own = comic && isOwn(*comic);
    auto* cell = static_cast<KXRankRowCell*>(tableView->dequeueReusableCellWithIdentifier(
        own ? QStringLiteral("KXCurrentComicRankCell") : QStringLiteral("KXComicRankCell")));
    if (!comic)
        return cell;
    cell->setMedal(row + 1);
    cell->rankNumber()->setText(QString::number(row + 1));
    cell->titleLabel()->setText(comic->title.value_or(QString()));
    cell->subtitleLabel()->setText(
        withValue("Get {VALUE} points", QString::number(qint64(comic->rating.value_or(0)))));
    KXUtil::setImageView(cell->titleView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    if (own) {
        if (m_percentage < 0)
            m_percentage =
                qint64(comic->rating.value_or(0)) != 0 ? beatenPercentage(row, kComicPopulation) : 0;
        cell->percentageLabel()->setText(beatenLine(m_percentage));
        cell->percentageLabel()->show();
        cell->authorLabel()->hide();
        cell->flashWithColor(QColor(0xee, 0xdf, 0xf3));
    } else {
        cell->authorLabel()->setText(nicknameOrAnonymous(comic->nickname));
        cell->authorLabel()->show();
        cell->beatLabel1()->hide();
        cell->beatLabel2()->hide();
        cell->percentageLabel()->hide();
    }
    return cell;
}

void KXComicRankTableController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto comic = m_comics.value(indexPath.row);
    if (!comic)
        return;
    if (isOwn(*comic)) {
        KXDiscoveryRoutes::push(this, KXFollowingRankController::forComic(
                                          m_sort, comic, std::max<qint64>(0, m_rank), m_percentage));
        return;
    }
    KXUtil::clickEvent(QStringLiteral("UM_CRANK_TO_COMIC"));
    if (m_selected)
        return;
    m_selected = indexPath;
    KXDiscoveryRoutes::fetchDocumentAndRead(this, comic->comic_id.value_or(0),
                                            comic->data_json.value_or(QString()),
                                            [this] { m_selected.reset(); });
}

void KXComicRankTableController::scrollViewDidScroll(ScrollView* scrollView) {
    if (m_toTop && scrollView == m_table)
        m_toTop->setVisible(m_table->contentOffset().y() > 0);
}

void KXComicRankTableController::scrollToTop() {
    m_table->setContentOffset(QPointF(0, 0), true);
}

// ---- author ranking --------------------------------------------------------------------------------

KXUserRankController::KXUserRankController(QObject* parent) : BaseViewController(parent) {}

QAbstractButton* KXUserRankController::scrollToTopButton() const {
    return m_toTop;
}

void KXUserRankController::loadView() {
    auto* root = new QWidget;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("userRankTable"));
    class Fill : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize)
                static_cast<QWidget*>(watched)->findChild<TableView*>()->setGeometry(
                    static_cast<QWidget*>(watched)->rect());
            return false;
        }
    };
    root->installEventFilter(new Fill(root));
    setView(root);
}

void KXUserRankController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(QStringLiteral("KXUserRankCell"), [] { return new KXUserRankCell; });
    m_table->registerCell(QStringLiteral("KXCurrentUserRankCell"), [] { return new KXCurrentUserRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXUserRankController::refresh);
    m_toTop = new KXRankToTopButton(view());
    connect(m_toTop, &QAbstractButton::clicked, this, &KXUserRankController::scrollToTop);
    setupRankingBar(this);
    didAppear();
    NotificationCenter::defaultCenter().addObserver(
        this, KXSocialNotification::FollowStatusChanged,
        [this](const Notification& n) { followStatusChanged(n.object); });
}

void KXUserRankController::didAppear() {
    if (!m_users.isEmpty())
        return;
    if (!m_more) {
        m_more = new LoadMoreControl(m_table);
        connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXUserRankController::loadNextPage);
    }
    getUserRanking();
}

void KXUserRankController::willDisappear() {}

void KXUserRankController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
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
    request(rankingParameters({{"my_id", kxDiscoverySignedInUserId()},
                               {"order", "ASC"},
                               {"page", 1},
                               {"pagesize", kPageSize},
                               {"sort", m_sort}}),
            true);
}

void KXUserRankController::getTopRanking() {
    request(rankingParameters({{"order", "ASC"}, {"page", 1}, {"pagesize", kPageSize}, {"sort", m_sort}}),
            true);
}

void KXUserRankController::rankingPageDown() {
    if (m_users.isEmpty()) {
        if (m_more)
            m_more->endLoading();
        return;
    }
    request(rankingParameters({{"order", "ASC"},
                               {"page", 1},
                               {"pagesize", kPageSize},
                               {"sort", m_sort},
                               {"user_id", m_users.last()->user_id.value_or(0)}}),
            false);
}

void KXUserRankController::rankingPageUp() {
    if (m_users.isEmpty()) {
        m_refresh->endRefreshing();
        return;
    }
    request(rankingParameters({{"order", "DESC"},
                               {"page", 1},
                               {"pagesize", kPageSize},
                               {"sort", m_sort},
                               {"user_id", m_users.first()->user_id.value_or(0)}}),
            false);
}

void KXUserRankController::loadNextPage() {
    if (m_isAll) {
        if (m_showOnce) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
            m_more->setNoMoreData();
            m_showOnce = false;
            return;
        }
        m_more->endLoading();
        return;
    }
    rankingPageDown();
}

void KXUserRankController::refresh() {
    if (m_fetchMode == FetchMode::AroundMe)
        rankingPageUp();
    else
        getTopRanking();
}

void KXUserRankController::request(const QVariantMap& parameters, bool reload) {
    const bool ascending = parameters.value("order").toString() == QLatin1String("ASC");
    KXAPI::getUserRankListWith(
        parameters,
        [this, reload, ascending](QList<std::shared_ptr<JSUserInfo>> users, std::optional<qint64> rank,
                                  std::optional<qint64> amount, std::optional<KXError> error) {
            if (m_more && m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            m_refresh->endRefreshing();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            if (ascending) {
                if (users.size() < kPageSize) {
                    m_isAll = true;
                    m_showOnce = true;
                } else {
                    m_isAll = false;
                    if (m_more)
                        m_more->reset();
                }
            }
            if (reload && rank == kNoPlace) {
                m_fetchMode = FetchMode::FromTop;
                m_toTop->hide();
            }
            if (rank && amount.value_or(0) > 0) {
                m_rank = *rank;
                m_amount = *amount;
            }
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
    const bool own = user && me != 0 && user->user_id.value_or(0) == me;
    auto* cell = static_cast<KXRankRowCell*>(tableView->dequeueReusableCellWithIdentifier(
        own ? QStringLiteral("KXCurrentUserRankCell") : QStringLiteral("KXUserRankCell")));
    if (!user)
        return cell;
    const qint64 place = placeOf(*user, m_sort);
    cell->setMedal(int(std::clamp<qint64>(place, 0, 4)));
    cell->rankNumber()->setText(place == kNoPlace ? QStringLiteral(" ") : QString::number(place));
    cell->titleLabel()->setText(nicknameOrAnonymous(user->nickname));
    KXUtil::setAvatarImageView(cell->titleView(), user->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    setScoreLine(cell->subtitleLabel(), *user, m_sort);
    cell->authorLabel()->hide();
    if (own) {
        const qint64 value = scoreOf(*user, m_sort) != 0
                                 ? beatenPercentage(double(float(m_rank)), double(float(m_amount)))
                                 : 0;
        if (m_percentage < 0)
            m_percentage = value;
        cell->percentageLabel()->setText(beatenLine(value));
        cell->percentageLabel()->show();
        cell->flashWithColor(QColor(0xda, 0xee, 0xe7));
        return cell;
    }
    auto* row = static_cast<KXUserRankCell*>(cell);
    row->setDelegate(this);
    row->beatLabel1()->hide();
    row->beatLabel2()->hide();
    row->percentageLabel()->hide();
    KXPlainButton* follow = row->followBtn();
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
    const bool unfollow = user->has_follow.value_or(0) == 1;
    button->setEnabled(false);
    // An id that is no positive number is not sent; the button comes back at once.
    const auto id = positiveId(user->user_id);
    if (!id) {
        button->setEnabled(true);
        return;
    }
    QPointer<KXPlainButton> guard(button);
    KXAPI::followOrNot(
        unfollow ? KXAPI::kUnfollowQuery : KXAPI::kFollowQuery, {{"following_id", QString::number(*id)}},
        [user, unfollow, guard](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                                std::optional<KXError> error) {
            if (guard)
                guard->setEnabled(true);
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription, QStringLiteral("errMessage"));
                return;
            }
            if (const auto& link = KXLinks::account().currentProfile) {
                if (const auto profile = link())
                    profile->follows_count = profile->follows_count.value_or(0) + (unfollow ? -1 : 1);
            }
            NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
            user->has_follow = unfollow ? 0 : 1;
            if (!guard)
                return;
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
        },
        this);
}

void KXUserRankController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto user = m_users.value(indexPath.row);
    const qint64 me = kxDiscoverySignedInUserId();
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
    if (m_table->contentOffset().y() <= 0 && m_fetchMode == FetchMode::FromTop)
        m_toTop->hide();
    else if (m_table->contentOffset().y() > 0)
        m_toTop->show();
}

void KXUserRankController::scrollToTop() {
    if (m_fetchMode == FetchMode::FromTop) {
        m_table->setContentOffset(QPointF(0, 0), true);
        return;
    }
    m_fetchMode = FetchMode::FromTop;
    m_table->setContentOffset(QPointF(0, -RefreshControl::kHeight), true);
    m_refresh->beginRefreshing();
    AnimationClock::after(this, 500, [this] { refresh(); });
}

// ---- ranking menu ----------------------------------------------------------------------------------

namespace {

struct RankMenuRow {
    const char* title;
    const char* sort;
    const char* image;
    QColor background;
    const char* event;
};

const RankMenuRow kRankMenu[4] = {
    {"Comic Ranking", "rating", "RankComic", QColor(0xda, 0xee, 0xe7), "UM_RANK_COMIC"},
    {"Author Ranking", "rating", "RankAuthor", QColor(0xe4, 0xf0, 0xd1), "UM_RANK_BIGAUTHOR"},
    {"Like Ranking", "likes", "RankLikes", QColor(0xee, 0xdf, 0xf3), "UM_RANK_LIKE"},
    {"Comment Ranking", "comments", "RankComments", QColor(0xe3, 0xf3, 0xf4), "UM_RANK_COMMENT"},
};

} // namespace

KXRankTableViewController::KXRankTableViewController(QObject* parent) : BaseViewController(parent) {}

void KXRankTableViewController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("rankMenuTable"));
    setView(m_table);
}

void KXRankTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(QStringLiteral("KXRankMenuCell"), [] { return new KXRankMenuCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    setTitle(KXLocalizedString("Ranking"));
    navigationItem()->setLeftBarButtonItem(rankingImageItem("BackButton", "rankBack", [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    }));
    KXUtil::clickEvent(QStringLiteral("UM_RANK_CLICK"));
    m_table->reloadData();
}

TableViewCell* KXRankTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell = static_cast<KXRankMenuCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXRankMenuCell")));
    const RankMenuRow& row = kRankMenu[std::clamp(indexPath.row, 0, 3)];
    cell->fill(KXLocalizedString(row.image), row.background, KXLocalizedString(row.title));
    return cell;
}

double KXRankTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // A card picture keeps its proportions across the table's width; without one a fixed card.
    const QImage picture =
        KXAppImage::named(KXLocalizedString(kRankMenu[std::clamp(indexPath.row, 0, 3)].image));
    if (picture.isNull() || picture.width() == 0)
        return 150;
    return (tableView->width() - 20) * picture.height() / double(picture.width()) + 10;
}

void KXRankTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row > 3)
        return;
    const RankMenuRow& row = kRankMenu[indexPath.row];
    KXUtil::clickEvent(QLatin1String(row.event));
    ViewController* screen = nullptr;
    if (indexPath.row == 0) {
        auto* comics = new KXComicRankTableController;
        comics->setSort(QLatin1String(row.sort));
        screen = comics;
    } else {
        auto* users = new KXUserRankController;
        users->setSort(QLatin1String(row.sort));
        screen = users;
    }
    screen->setTitle(KXLocalizedString(row.title));
    KXDiscoveryRoutes::push(this, screen);
}
