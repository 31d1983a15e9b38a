/*
 * Builds the rank list page. The comic ranking grid loads rating-sorted pages through KXListPaging
 * until a short page or kLimit comics, and posts the user's own comic place as a notification. The
 * page, built on its first appearance, puts the grid and the author ranking side by side as two
 * pages of a paging scroll view, each with a translucent strip at the bottom. A place line appears
 * on a strip the first time a ComicRank or UserRank notification arrives. Switching the segment
 * tells the outgoing child it disappears and the incoming one it appears, then scrolls to its
 * page.
 */
#include "discovery/KXRankListController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXRankings.h"
#include "ui/Fonts.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/SubSegmentedControl.h"

#include <QJsonValue>
#include <QResizeEvent>

using namespace KXDiscoveryLogic;

// ---- grid cell -------------------------------------------------------------------------------------

KXComicRankCollectionCell::KXComicRankCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("titleImageView"));
    m_title = KXDiscoveryViews::lightLabel(contentView(), "titleLabel", 13, QColor(0x22, 0x22, 0x22));
    m_name = KXDiscoveryViews::lightLabel(contentView(), "nameLabel", 11, QColor(0x99, 0x99, 0x99));
    m_rank = new QLabel(contentView());
    m_rank->setObjectName(QStringLiteral("rankView"));
    m_rank->setScaledContents(true);
    // The number is a child of the badge, so it moves with the badge and is sized to its rect on
    // every resize.
    m_number = KXDiscoveryViews::lightLabel(m_rank, "rankNum", 12, Qt::white);
    m_number->setAlignment(Qt::AlignCenter);
}

void KXComicRankCollectionCell::showPlace(int place) {
    // Places 1 to 3 carry their medal without a number; from 4 on the numbered badge.
    const QString image = place <= 3 ? QStringLiteral("Medal%1").arg(place) : QStringLiteral("Rank");
    m_rank->setPixmap(QPixmap::fromImage(KXAppImage::named(image)));
    m_rank->setProperty("imageName", image);
    m_rank->show();
    // The number is always set but shown only from place 4: place 2 shows "Medal2" alone, and
    // place 7 shows "Rank" with "7".
    m_number->setText(QString::number(place));
    m_number->setVisible(place > 3);
}

void KXComicRankCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    // The bottom 40 points hold the title and the name. A cell 240 tall gets a 200-point cover,
    // the title at 204 and the name at 222.
    const int coverHeight = std::max(10, height() - 40);
    m_cover->setGeometry(0, 0, w, coverHeight);
    // The 30 × 36 badge sits over the cover's top-left corner.
    m_rank->setGeometry(6, 0, 30, 36);
    m_number->setGeometry(m_rank->rect());
    m_title->setGeometry(6, coverHeight + 4, w - 12, 16);
    m_name->setGeometry(6, coverHeight + 22, w - 12, 14);
}

// ---- grid ------------------------------------------------------------------------------------------

KXComicRankController::KXComicRankController(QObject* parent) : BaseViewController(parent) {}

void KXComicRankController::loadView() {
    m_grid = new CollectionView;
    m_grid->setObjectName(QStringLiteral("comicRankGrid"));
    setView(m_grid);
}

void KXComicRankController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Both identifiers make the same class: item 0 comes from the first pool and every other item
    // from the second.
    m_grid->registerCell(QStringLiteral("KXComicRankCell"), [] { return new KXComicRankCollectionCell; });
    m_grid->registerCell(QStringLiteral("KXComicCollectionCell"),
                         [] { return new KXComicRankCollectionCell; });
    // The side inset is 4 points on a tablet and 7 on a phone.
    const double side = Screen::isTablet() ? 4 : 7;
    m_grid->setSectionInset(QMarginsF(side, 5, side, 5));
    // Two items of (W − 20) / 2 − 1 fill a line of W − 14 with 8 points between them.
    m_grid->setMinimumInteritemSpacing(8);
    // The rank page lays its place strip over the grid's last 50 points: the end scrolls clear of it.
    m_grid->setContentInset(QMarginsF(0, 0, 0, KXRankListController::kPlaceStripHeight));
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    // When everything has loaded, a footer request only stops the spinner; otherwise it asks for
    // the next page.
    m_more = new LoadMoreControl(m_grid);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, [this] {
        if (m_paging.isAll())
            m_more->endLoading();
        else
            loadComicRankingList();
    });
}

void KXComicRankController::didAppear() {
    // The view is loaded first so the grid and footer exist before a reply lands. The fetch runs
    // only while the list is empty, so reappearing never reloads it.
    loadViewIfNeeded();
    if (m_comics.isEmpty())
        loadComicRankingList();
}

void KXComicRankController::loadComicRankingList() {
    const auto request = m_paging.startNext();
    if (!request)
        return; // the page on its way ends the footer
    KXAPI::getComicRankinglist(
        [this, request = *request](QList<std::shared_ptr<JSComic>> comics, QJsonValue place,
                                   std::optional<KXError> error) {
            // A reply that m_paging does not take is dropped at once, without touching the footer
            // or the rows.
            if (!m_paging.take(request))
                return;
            // The ranking ends with a short page or at kLimit comics.
            const qsizetype total = m_comics.size() + comics.size();
            // Only a success reaches arrived. The first flag ends the ranking on a short page, or
            // on a non-empty page that brings the total to kLimit: 80 held plus 20 received makes
            // 100 and ends it.
            if (!error)
                m_paging.arrived(request, comics.size() < kPageSize || (!comics.isEmpty() && total >= kLimit),
                                 !comics.isEmpty() && total < kLimit);
            // The footer stops on both success and failure, but only if it was loading.
            if (m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            // The reply's place goes out as a ComicRank notification carrying a number; the rank
            // page turns it into its place line. A missing or null place posts nothing.
            if (!place.isUndefined() && !place.isNull())
                NotificationCenter::defaultCenter().post(KXDiscoveryNotification::ComicRank,
                                                         place.toVariant().toLongLong());
            if (comics.isEmpty())
                return;
            // New comics are appended to the list and the whole grid is reloaded.
            m_comics.append(comics);
            m_grid->reloadData();
        },
        {{"category", QStringLiteral("all")},
         {"page", QString::number(request->page)},
         {"pagesize", QString::number(kPageSize)},
         {"sort", QStringLiteral("rating")}},
        {"category", "page", "pagesize", "sort"}, this);
}

QSizeF KXComicRankController::sizeForItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // The size is computed from the screen width and the item's index, not from the grid's own
    // width.
    return comicRankItemSize(Screen::size().width(), indexPath.item());
}

CollectionViewCell* KXComicRankController::cellForItemAtIndexPath(CollectionView* view,
                                                                  const IndexPath& indexPath) {
    const int i = indexPath.item();
    auto* cell = static_cast<KXComicRankCollectionCell*>(view->dequeueReusableCell(
        i == 0 ? QStringLiteral("KXComicRankCell") : QStringLiteral("KXComicCollectionCell"), indexPath));
    // An index past the list gives an empty pointer, and the cell is returned unfilled.
    const auto comic = m_comics.value(i);
    if (!comic)
        return cell;
    cell->titleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    cell->nameLabel()->setText(displayName(comic->nickname.value_or(QString())));
    // Places count from 1, so item 0 gets a medal and items from index 3 on get numbered badges.
    cell->showPlace(i + 1);
    // The first item uses a different placeholder image from the rest.
    KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                         i == 0 ? QStringLiteral("Loading") : QStringLiteral("LoadingImage"));
    return cell;
}

void KXComicRankController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const auto comic = m_comics.value(indexPath.item());
    // m_selected blocks further taps while a document is fetched; the fetch's completion callback
    // clears it.
    if (!comic || m_selected)
        return;
    m_selected = indexPath;
    KXDiscoveryRoutes::fetchDocumentAndRead(this, comic->comic_id.value_or(0),
                                            comic->data_json.value_or(QString()),
                                            [this] { m_selected.reset(); });
}

// ---- page ------------------------------------------------------------------------------------------

KXRankListController::KXRankListController(QObject* parent) : BaseViewController(parent) {}

void KXRankListController::loadView() {
    m_scroll = new ScrollView;
    m_scroll->setObjectName(QStringLiteral("rankListPages"));
    // Paging without bounce makes each scroll stop on one of the two page-wide views.
    m_scroll->setPagingEnabled(true);
    m_scroll->setBounces(false);
    setView(m_scroll);
}

void KXRankListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Only the first notification for each ranking creates its label; while the label exists,
    // later ones are ignored.
    NotificationCenter::defaultCenter().addObserver(
        this, KXDiscoveryNotification::ComicRank, [this](const Notification& n) {
            if (!m_comicLabel)
                m_comicLabel = placeLabel(0, comicRankString(n.object.toLongLong()));
        });
    NotificationCenter::defaultCenter().addObserver(
        this, KXDiscoveryNotification::UserRank, [this](const Notification& n) {
            if (!m_userLabel)
                m_userLabel = placeLabel(1, userRankString(n.object.toLongLong()));
        });
}

void KXRankListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Building happens once, on the first appearance, when the scroll view has its real size;
    // afterwards m_comics is non-null.
    if (!m_comics)
        build();
}

void KXRankListController::build() {
    // The width is at least 1, and the content holds two pages side by side: a width of 375 gives
    // 750.
    const int w = std::max(1, m_scroll->width());
    const int h = m_scroll->height();
    m_scroll->setContentSize(QSizeF(2.0 * w, h));
    m_comics = new KXComicRankController;
    addChildViewController(m_comics);
    m_comics->view()->setParent(m_scroll->contentView());
    m_comics->view()->setGeometry(0, 0, w, h);
    m_comics->view()->show();
    m_users = new KXUserRankController;
    m_users->setSort(QStringLiteral("rating")); // the plain author ranking
    addChildViewController(m_users);
    m_users->view()->setParent(m_scroll->contentView());
    m_users->view()->setGeometry(w, 0, w, h);
    m_users->view()->show();
    // The strips are created after the child views, so as later siblings they paint above each
    // page's bottom 50 points.
    for (int page = 0; page < 2; ++page) {
        auto* strip = new QWidget(m_scroll->contentView());
        strip->setAutoFillBackground(true);
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 255, 230));
        strip->setPalette(palette);
        strip->setGeometry(page * w, h - kPlaceStripHeight, w, kPlaceStripHeight);
        strip->show();
    }
    // The two titles share the width the navigation bar leaves them (beside its back button).
    m_segmented = SubSegmentedControl::createWithSectionTitles(
        {KXLocalizedString("ComicRank"), KXLocalizedString("UserRank")}, 0);
    m_segmented->setObjectName(QStringLiteral("rankListSegments"));
    m_segmented->resize(Screen::size().width(), 44);
    m_segmented->setBackgroundColor(Qt::transparent);
    m_segmented->setSelectionIndicatorColor(QColor(QStringLiteral("#fc6970")));
    m_segmented->setSelectionIndicatorHeight(3);
    m_segmented->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    m_segmented->setTitleFormatter([](SubSegmentedControl*, const QString&, int, bool selected) {
        return SubSegmentedControl::TitleStyle{Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 17),
                                               selected ? QColor(QStringLiteral("#fc6970"))
                                                        : QColor(Qt::white)};
    });
    // If the controller is destroyed while the control still exists, the index callback does
    // nothing.
    QPointer<KXRankListController> self(this);
    m_segmented->setIndexChangeBlock([self](int index) {
        if (self)
            self->selectSegment(index);
    });
    navigationItem()->setTitleView(m_segmented);
    // The grid loads at once; the author ranking loads on its own when its view loads.
    m_comics->didAppear();
}

void KXRankListController::selectSegment(int index) {
    // Calls made before build, or with an index outside 0..1, are ignored.
    if (!m_comics || index < 0 || index > 1)
        return;
    // m_shownLast starts as null, and the grid's first didAppear in build does not set it, so the
    // first switch tells no child that it disappears.
    if (m_shownLast == m_comics)
        m_comics->willDisappear();
    else if (m_shownLast == m_users)
        m_users->willDisappear();
    m_segment = index;
    if (m_segmented)
        m_segmented->setSelectedSegmentIndex(index, true);
    m_shownLast = index == 0 ? static_cast<ViewController*>(m_comics) : m_users;
    if (index == 0)
        m_comics->didAppear();
    else
        m_users->didAppear();
    // The scroll is animated to the chosen page's x offset, index times the view width.
    m_scroll->setContentOffset(QPointF(index * m_scroll->width(), 0), true);
}

QLabel* KXRankListController::placeLabel(int page, const QString& text) {
    auto* label =
        KXDiscoveryViews::lightLabel(m_scroll->contentView(), page == 0 ? "comicRankLabel" : "userRankLabel",
                                     13, QColor(0xfc, 0x69, 0x70));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    const int w = m_scroll->width();
    // The line sits from 35 to 15 points above the bottom, inside that page's strip, and as the
    // strips' later sibling it paints above them.
    label->setGeometry(page * w, m_scroll->height() - 35, w, 20);
    label->show();
    return label;
}
