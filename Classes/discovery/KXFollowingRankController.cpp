/*
 * Shows how the signed-in user, or one comic, ranks among the users they follow. A fixed header
 * shows the avatar, name, score line, beaten percentage and the places in the universe and among
 * followed users; below it is a paged table of followed users or comics. A screen is built by
 * forComic or forUser before its view loads. viewDidLoad then requests the first page through
 * KXListPaging, and every reply goes through one handler that stores rows, records the following
 * place, and shows the header and table on the first page with rows. The share button builds a
 * share manager once; when the manager asks, the screen shares a picture and a text chosen by
 * ranking type and percentage.
 */
#include "discovery/KXFollowingRankController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/Bundle.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXFollowingRankLayout.h"
#include "discovery/KXRankingParts.h"
#include "foundation/KXConstants.h"
#include "social/KXSocialNotifications.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QLabel>
#include <QResizeEvent>

using namespace KXDiscoveryLogic;

namespace {

// Indexed by ranking type, which every use clamps to 0–3; comic screens use type 0. This table and
// the share texts must stay in the same order.
const char* const kFollowingTitles[4] = {"My Comic Ranking", "My Author Ranking", "My Like Ranking",
                                         "My Comment Ranking"};
const char* const kFollowingShareTexts[4] = {
    "Oh yeah! My comic has beaten {VALUE} in the universe.",
    "Oh yeah! My author ranking has beaten {VALUE} in the universe.",
    "Oh yeah! My like ranking has beaten {VALUE} in the universe.",
    "Oh yeah! My comment ranking has beaten {VALUE} in the universe.",
};

} // namespace

KXFollowingRankController::KXFollowingRankController(QObject* parent) : BaseViewController(parent) {}

// Fills everything the screen needs before its view loads; setComicRanking does the storing.
KXFollowingRankController* KXFollowingRankController::forComic(const QString& sort,
                                                               std::shared_ptr<JSComic> comic, qint64 rank,
                                                               qint64 percentage) {
    auto* screen = new KXFollowingRankController;
    screen->setComicRanking(sort, std::move(comic), rank, percentage);
    return screen;
}

void KXFollowingRankController::setComicRanking(const QString& sort, std::shared_ptr<JSComic> comic,
                                                qint64 rank, qint64 percentage) {
    m_sort = sort;
    m_myComic = std::move(comic);
    // The user part is cleared because load, setupRankView and the row methods take the user path
    // whenever a user is set.
    m_myInfo.reset();
    m_rank = rank;
    m_percentage = percentage;
    m_rankingType = 0;
}

// Builds a user ranking. A type outside 0–3 is clamped, so 7 becomes 3 and -1 becomes 0.
KXFollowingRankController* KXFollowingRankController::forUser(const QString& sort,
                                                              std::shared_ptr<JSUserInfo> me, qint64 rank,
                                                              qint64 percentage, int rankingType) {
    auto* screen = new KXFollowingRankController;
    screen->m_sort = sort;
    screen->m_myInfo = std::move(me);
    screen->m_rank = rank;
    screen->m_percentage = percentage;
    screen->m_rankingType = std::clamp(rankingType, 0, 3);
    return screen;
}

QString KXFollowingRankController::shareContent() const {
    // A percentage below 1 uses a fixed losing line. Otherwise the type's text gets the percentage
    // in its {VALUE} place, so type 2 with 30 gives "…like ranking has beaten 30% in the
    // universe."
    const char* text = m_percentage < 1 ? "Opps, I have been beaten by 99% people in the universe."
                                        : kFollowingShareTexts[std::clamp(m_rankingType, 0, 3)];
    return withValue(text, QStringLiteral("%1%").arg(m_percentage));
}

void KXFollowingRankController::onShare() {
    // The manager and its popup list are made on the first tap only; later taps show the same
    // popup. This controller is the manager's delegate, with managerWillShare as its hook.
    if (!m_shareManager) {
        m_shareManager = new KXShareManager(this);
        m_shareManager->setDelegate(this);
        m_popupView = m_shareManager->generatePopupShareList();
    }
    if (m_popupView)
        m_popupView->popup();
}

void KXFollowingRankController::managerWillShare(int shareType) {
    // Nothing is shared before onShare has made the manager.
    if (!m_shareManager)
        return;
    // The picture is read from its file; a missing one leaves the share without a picture.
    const QString path =
        Bundle::pathForResource(rankingSharePicture(m_rankingType, shareType), QStringLiteral("png"));
    const QImage picture = path.isEmpty() ? QImage() : QImage(path);
    const QString text = shareContent();
    QPointer<KXFollowingRankController> self(this);
    // The ranking text is passed twice, around an empty URL, followed by the store page link and
    // the chosen share type.
    m_shareManager->shareContent(
        text, picture, QUrl(), text, KXConstants::storePageURL(), 2, shareType, view(),
        [self](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
            // Only success and failure are logged and lead to a toast; any other state ends here.
            if (state == KXShareManager::Success)
                KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
            else if (state == KXShareManager::Failure)
                KXLog(KXLocalizedString("TEXT_SHARE_FAI"), error ? error->code : 0,
                      error ? error->localizedDescription : QString());
            else
                return;
            // The controller may be gone by the time sharing ends. The QPointer skips the toast
            // then, and the delayed call checks it again.
            if (!self)
                return;
            const bool success = state == KXShareManager::Success;
            // The toast comes 500 ms after the share result.
            AnimationClock::after(self, 500, [self, success] {
                if (self)
                    self->shareTimer(success);
            });
        });
}

void KXFollowingRankController::shareTimer(bool success) {
    KXUtil::showTostWithMessage(KXLocalizedString(success ? "Share success!" : "Share failed."));
}

void KXFollowingRankController::loadView() {
    // The header keeps its height over the rows and lays its labels out again as it is resized.
    class Page : public QWidget {
      public:
        KXFollowingRankController* screen = nullptr;

      protected:
        void resizeEvent(QResizeEvent* event) override {
            QWidget::resizeEvent(event);
            // The header keeps its fixed height at the top and the table takes the rest, clamped
            // to 0 when the page is shorter than the header. layoutRankView then places the
            // header's contents for the new width.
            const int headerHeight = int(KXFollowingRankLayout::kHeaderHeight);
            screen->m_header->setGeometry(0, 0, width(), headerHeight);
            screen->m_table->setGeometry(0, headerHeight, width(), std::max(0, height() - headerHeight));
            screen->layoutRankView();
        }
    };
    auto* page = new Page;
    // resizeEvent uses the screen's header and table, which are created below, before the page is
    // set as the view.
    page->screen = this;
    m_header = new QWidget(page);
    m_header->setObjectName(QStringLiteral("myRankView"));
    m_avatarView = new ImageView(m_header);
    m_avatarView->setObjectName(QStringLiteral("avatarView"));
    m_nickName = KXDiscoveryViews::lightLabel(m_header, "nickName", 15, QColor(0x22, 0x22, 0x22));
    m_subtitleLabel = KXDiscoveryViews::lightLabel(m_header, "subtitleLabel", 12, QColor(0x99, 0x99, 0x99));
    m_percentageLabel =
        KXDiscoveryViews::lightLabel(m_header, "percentageLabel", 12, QColor(0xfc, 0x69, 0x70));
    m_table = new TableView(TableView::Style::Plain, page);
    m_table->setObjectName(QStringLiteral("rankTableView"));
    setView(page);
}

void KXFollowingRankController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    // The title comes from the same clamped type that picks the share text.
    setTitle(KXLocalizedString(kFollowingTitles[std::clamp(m_rankingType, 0, 3)]));
    m_more = new LoadMoreControl(m_table);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXFollowingRankController::loadNextPage);
    m_table->registerCell(QStringLiteral("KXUserRankCell"), [] { return new KXUserRankCell; });
    m_table->registerCell(QStringLiteral("KXComicRankCell"), [] { return new KXComicRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // No separators after the last row.
    m_table->setTableFooterView(new QWidget);
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("rankBack"), [this] { onBack(); }));
    navigationItem()->setRightBarButtonItem(
        KXRankingParts::imageItem("NavShareButton", "rankShare", [this] { onShare(); }));
    // The header and table stay hidden until the first page with rows arrives: the reply handler
    // shows the table, and setupRankView shows the header.
    m_header->hide();
    m_table->hide();
    // The token is kept so that viewDidDisappear can remove the observer once the screen leaves
    // the stack.
    m_followObserver = NotificationCenter::defaultCenter().addObserver(
        this, KXSocialNotification::FollowStatusChanged,
        [this](const Notification&) { followStatusChanged(); });
    // load(true) asks for the first page through startRefresh.
    load(true);
}

void KXFollowingRankController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar style is applied again on appearance and on disappearance. The page-view log uses
    // title(), so begin and end stay paired as long as the title does not change in between.
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(title());
}

void KXFollowingRankController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The followed users' places are not asked again; the change is only noted.
    if (m_needToRefresh) {
        KXLog("following ranking refresh");
        m_needToRefresh = false;
    }
}

void KXFollowingRankController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::endLogPageView(title());
}

void KXFollowingRankController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    NavigationController* navigation = navigationController();
    // Being covered by a pushed screen also ends in viewDidDisappear. Only when the screen is no
    // longer in the stack are the observer and the scroll button released.
    if (navigation && navigation->viewControllers().contains(this))
        return;
    if (m_followObserver) {
        NotificationCenter::defaultCenter().removeObserver(m_followObserver);
        // The token is zeroed so that a later disappearance does not remove the observer again.
        m_followObserver = 0;
    }
    if (m_scroll2TopBtn) {
        m_scroll2TopBtn->hide();
        // The button is detached from the view first, then deleted once control returns to the
        // event loop.
        m_scroll2TopBtn->setParent(nullptr);
        m_scroll2TopBtn->deleteLater();
    }
}

void KXFollowingRankController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void KXFollowingRankController::followStatusChanged() {
    // Only sets a flag; viewDidAppear reads and clears it.
    m_needToRefresh = true;
}

void KXFollowingRankController::setupScroll2TopButton() {
    // The button is made once; later calls keep the existing one.
    if (m_scroll2TopBtn)
        return;
    auto* button = new Button(Button::Type::System, view());
    button->setObjectName(QStringLiteral("scroll2TopBtn"));
    button->setImage(KXAppImage::named(QStringLiteral("ToTopButton")));
    button->sizeToFit();
    // Its place comes from the view and button sizes through KXFollowingRankLayout.
    button->setGeometry(
        KXFollowingRankLayout::scrollToTopButton(QSizeF(view()->size()), QSizeF(button->size())).toRect());
    connect(button, &QAbstractButton::clicked, this, &KXFollowingRankController::scrollToTop);
    button->show();
    button->raise();
    m_scroll2TopBtn = button;
}

void KXFollowingRankController::scrollToTop() {
    m_table->setContentOffset(QPointF(0, 0), true);
}

void KXFollowingRankController::loadNextPage() {
    // With every page loaded, the footer spinner stops and nothing is asked.
    if (m_paging.isAll()) {
        m_more->endLoading();
        return;
    }
    load(false);
}

void KXFollowingRankController::load(bool reload) {
    // A reload asks for the first page again; otherwise the next page is asked for.
    const auto request = reload ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        m_more->endLoading(); // a page is on its way
        return;
    }
    // show_i is always "1". sort is the field the screen was opened with, and it also picks the
    // score line.
    const QVariantMap parameters{{"page", QString::number(request->page)},
                                 {"pagesize", QString::number(m_paging.pageSize())},
                                 {"show_i", QStringLiteral("1")},
                                 {"sort", m_sort}};
    // A reply: the end rule, the rows, the place, the header once, the next page. A page without rows
    // changes nothing; a reply to a request that was superseded is dropped.
    const auto apply = [this, request = *request](const std::optional<KXError>& error, qsizetype count,
                                                  qint64 place, const std::function<void()>& store) {
        if (!m_paging.take(request))
            return;
        // An error or an empty page never reaches arrived; only a page with rows is recorded, with
        // its row count.
        if (!error && count > 0)
            m_paging.arrived(request, count);
        m_more->endLoading();
        if (error)
            return KXUtil::showAlertToastWithMessage(error->localizedDescription);
        if (count == 0)
            return;
        store();
        // The following place is taken from every page with rows, but the header shows only the
        // first page's place, since setupRankView builds its labels once.
        m_fRank = place;
        setupRankView();
        m_table->show();
        m_table->reloadData();
    };
    // A user ranking comes first: with a user set, comics are never asked for.
    if (m_myInfo) {
        KXAPI::getFollowingRankWith(
            parameters,
            [this, refresh = request->refresh, apply](QList<std::shared_ptr<JSUserInfo>> users, qint64 place,
                                                      std::optional<KXError> error) {
                // store runs inside apply before this handler returns, so capturing users by
                // reference still refers to this reply's list.
                apply(error, users.size(), place, [&] {
                    if (refresh)
                        m_users.clear();
                    m_users.append(users);
                });
            },
            this);
    } else if (m_myComic) {
        KXAPI::getFollowingRankComicWith(
            parameters,
            [this, refresh = request->refresh, apply](QList<std::shared_ptr<JSComic>> comics, qint64 place,
                                                      std::optional<KXError> error) {
                apply(error, comics.size(), place, [&] {
                    if (refresh)
                        m_comics.clear();
                    m_comics.append(comics);
                });
            },
            this);
    } else {
        // The request just started is passed to take, the same call a reply makes, and the spinner
        // is stopped.
        m_paging.take(*request); // nobody to rank: nothing is asked
        m_more->endLoading();
    }
}

void KXFollowingRankController::setupRankView() {
    // Runs once: after the header is shown, later pages leave it as it is.
    if (!m_header->isHidden())
        return;
    KXView::circleMask(m_avatarView);
    if (m_myInfo) {
        KXUtil::setAvatarImageView(m_avatarView, m_myInfo->avatar.value_or(QString()),
                                   QStringLiteral("LoadingAvatar"));
        m_nickName->setText(displayName(m_myInfo->nickname.value_or(QString())));
        m_subtitleLabel->setText(scoreLine(*m_myInfo, m_sort));
    } else {
        // Reached only with a comic set, because load calls this only from a reply of the user or
        // comic branch.
        KXUtil::setAvatarImageView(m_avatarView, m_myComic->avatar.value_or(QString()),
                                   QStringLiteral("LoadingAvatar"));
        m_nickName->setText(displayName(m_myComic->nickname.value_or(QString())));
        m_subtitleLabel->setText(withValue("Get {VALUE} points", QString::number(comicPoints(*m_myComic))));
    }
    m_percentageLabel->setText(withValue("You have beaten {VALUE} people in the universe!",
                                         QStringLiteral("%1%").arg(m_percentage)));
    // Each place label is sized to its text before layoutRankView, because places lays the four
    // labels out from their sizes.
    const auto placeLabel = [this](const char* name, double size, const QString& text) {
        auto* label = KXDiscoveryViews::lightLabel(m_header, name, size, QColor(0xfc, 0x69, 0x70));
        label->setText(text);
        label->adjustSize();
        return label;
    };
    // The universe place comes from the factory; the following place comes from the reply.
    m_universeRank = placeLabel("universeRank", 13, QString::number(m_rank));
    m_universeLabel = placeLabel("universeLabel", 11, KXLocalizedString("Ranking In Universe"));
    m_followingRank = placeLabel("followingRank", 13, QString::number(m_fRank));
    m_followingLabel = placeLabel("followingLabel", 11, KXLocalizedString("Ranking Of Following"));
    layoutRankView();
    m_header->show();
}

void KXFollowingRankController::layoutRankView() {
    const auto entry = KXFollowingRankLayout::entry(m_header->width());
    m_avatarView->setGeometry(entry.avatarView.toRect());
    m_nickName->setGeometry(entry.nickName.toRect());
    m_subtitleLabel->setGeometry(entry.subtitleLabel.toRect());
    m_percentageLabel->setGeometry(entry.percentageLabel.toRect());
    // The place labels exist only after setupRankView, so before the first page only the header's
    // first four entries are laid out.
    if (!m_universeRank)
        return;
    const auto places = KXFollowingRankLayout::places(
        QSizeF(m_header->size()), QSizeF(m_universeRank->size()), QSizeF(m_universeLabel->size()),
        QSizeF(m_followingRank->size()), QSizeF(m_followingLabel->size()));
    m_universeRank->setGeometry(places.universeRank.toRect());
    m_universeLabel->setGeometry(places.universeLabel.toRect());
    m_followingRank->setGeometry(places.followingRank.toRect());
    m_followingLabel->setGeometry(places.followingLabel.toRect());
}

double KXFollowingRankController::heightForHeaderInSection(TableView*, int) {
    return KXFollowingRankLayout::kSectionHeaderHeight;
}

QWidget* KXFollowingRankController::viewForHeaderInSection(TableView* tableView, int) {
    // A new header widget is made on every call. It is white and sized to the table width and the
    // fixed section header height.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("followingSectionHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    header->resize(tableView->width(), int(KXFollowingRankLayout::kSectionHeaderHeight));
    auto* title = KXDiscoveryViews::lightLabel(header, "sectionTitle", 13, QColor(0x7e, 0x7e, 0x7e));
    title->setText(KXLocalizedString("My ranking of following:"));
    title->adjustSize();
    // The title is placed from its natural size, measured by adjustSize.
    title->setGeometry(KXFollowingRankLayout::sectionTitle(QSizeF(title->size())).toRect());
    return header;
}

TableViewCell* KXFollowingRankController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    const int r = indexPath.row;
    if (m_myInfo) {
        auto* cell = static_cast<KXUserRankCell*>(
            tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXUserRankCell")));
        const auto user = m_users.value(r);
        // Places count from 1: row 0 gets medal and number 1.
        cell->setMedal(r + 1);
        cell->rankNumber()->setText(QString::number(r + 1));
        // Reused cells are reset on each fill: user rows hide the beat lines, the percentage, the
        // author and the follow button.
        cell->beatLabel1()->hide();
        cell->beatLabel2()->hide();
        cell->percentageLabel()->hide();
        cell->authorLabel()->hide();
        cell->followBtn()->hide();
        cell->setDelegate(this);
        if (user) {
            cell->nickName()->setText(displayName(user->nickname.value_or(QString())));
            cell->subtitleLabel()->setText(scoreLine(*user, m_sort));
            KXUtil::setAvatarImageView(cell->avatarView(), user->avatar.value_or(QString()),
                                       QStringLiteral("LoadingAvatar"));
        }
        return cell;
    }
    auto* cell = static_cast<KXComicRankCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXComicRankCell")));
    const auto comic = m_comics.value(r);
    cell->setMedal(r + 1);
    cell->rankNumber()->setText(QString::number(r + 1));
    // Comic rows hide the beat lines and the percentage but keep the author label, which shows the
    // comic's author name.
    cell->beatLabel1()->hide();
    cell->beatLabel2()->hide();
    cell->percentageLabel()->hide();
    if (comic) {
        cell->titleLabel()->setText(comic->title.value_or(QString()));
        cell->subtitleLabel()->setText(withValue("Get {VALUE} points", QString::number(comicPoints(*comic))));
        cell->authorLabel()->setText(displayName(comic->nickname.value_or(QString())));
        KXUtil::setImageView(cell->titleView(), comic->title_image.value_or(QString()),
                             QStringLiteral("LoadingImage"));
    }
    return cell;
}

void KXFollowingRankController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // User rows open the tapped user's page by user_id; a missing id opens 0.
    if (m_myInfo) {
        if (const auto user = m_users.value(indexPath.row))
            KXDiscoveryRoutes::openUserPage(this, user->user_id.value_or(0));
        return;
    }
    const auto comic = m_comics.value(indexPath.row);
    // m_selected blocks further comic taps until the read's completion clears it, so a quick
    // second tap does not open the comic twice.
    if (!comic || m_selected)
        return;
    m_selected = indexPath;
    KXDiscoveryRoutes::fetchDocumentAndRead(this, comic->comic_id.value_or(0),
                                            comic->data_json.value_or(QString()),
                                            [this] { m_selected.reset(); });
}

void KXFollowingRankController::cellAvatarViewhaveBeenTap(KXUserRankCell* cell) {
    // The cell's index path is looked up at tap time. A cell no longer in the table gives none,
    // and the tap does nothing.
    const auto path = m_table->indexPathForCell(cell);
    if (const auto user = path ? m_users.value(path->row) : nullptr)
        KXDiscoveryRoutes::openUserPage(this, user->user_id.value_or(0));
}
