// The comic ranking: pages of the comics by points, the own comic's row with the beaten share
// against a fixed population, a tap that fetches a comic's document before its reader opens, and
// the floating "To Top" button.
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXRankingParts.h"
#include "discovery/KXRankings.h"
#include "feeds/KXFeedViews.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

using namespace KXDiscoveryLogic;

// Constructs with no view; the table, load-more control and To Top button are built only by
// loadView and viewDidLoad, so they exist only after the view loads.
KXComicRankTableController::KXComicRankTableController(QObject* parent) : BaseViewController(parent) {}

QAbstractButton* KXComicRankTableController::scrollToTopButton() const {
    return m_toTop;
}

// Builds a root widget with the plain table filling it, so the table exists before viewDidLoad
// registers its cells and wires it.
void KXComicRankTableController::loadView() {
    auto* root = new QWidget;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("comicRankTable"));
    KXFeedViews::fill(root, m_table);
    setView(root);
}

void KXComicRankTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    // Two cell identifiers: cellForRowAtIndexPath takes the second for a row whose comic belongs
    // to the signed-in user and the first for every other row.
    m_table->registerCell(QStringLiteral("KXComicRankCell"), [] { return new KXComicRankCell; });
    m_table->registerCell(QStringLiteral("KXCurrentComicRankCell"),
                          [] { return new KXCurrentComicRankCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The load-more control asks for the next page when the user reaches the table's end;
    // loadNextPage ends its spinner on each path that sends nothing.
    m_more = new LoadMoreControl(m_table);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXComicRankTableController::loadNextPage);
    KXRankingParts::setupBar(this);
    // Starts hidden; scrollViewDidScroll shows it once the table is scrolled past its top.
    m_toTop = new KXRankToTopButton(view());
    m_toTop->hide();
    connect(m_toTop, &QAbstractButton::clicked, this, &KXComicRankTableController::scrollToTop);
    loadNextPage(); // the first page, appended to nothing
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

// Appends the next page. Nothing is sent when paging says the ranking is complete, or when
// startNext gives no request because a page is still being fetched; otherwise a request goes out
// for that page number with the current sort.
void KXComicRankTableController::loadNextPage() {
    if (m_paging.isAll()) {
        m_more->endLoading();
        return;
    }
    const auto next = m_paging.startNext();
    if (!next) {
        m_more->endLoading(); // a page is on its way
        return;
    }
    request(KXRankingParts::parameters(
                {{"category", "all"}, {"page", next->page}, {"pagesize", kPageSize}, {"sort", m_sort}}),
            *next);
}

// Replaces the list from the first page; when startRefresh gives no request, nothing is sent. Only
// a refreshed reply updates the amount and the percentage.
void KXComicRankTableController::refresh() {
    if (const auto first = m_paging.startRefresh())
        request(
            KXRankingParts::parameters({{"page", first->page}, {"pagesize", kPageSize}, {"sort", m_sort}}),
            *first);
}

void KXComicRankTableController::request(const QVariantMap& parameters, const KXListPaging::Request& page) {
    KXAPI::getComicRankingListWith(
        parameters,
        [this, page](QList<std::shared_ptr<JSComic>> comics, std::optional<qint64> rank,
                     std::optional<qint64> amount, std::optional<KXError> error) {
            // A reply that paging does not take is dropped before it touches the list, the counter
            // or the spinner.
            if (!m_paging.take(page))
                return;
            // A page without comics keeps the counter; any page tells whether the ranking goes on.
            if (!error)
                m_paging.arrived(page, comics.size() < kPageSize, !comics.isEmpty());
            m_more->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // Each page may carry the own place. A refresh also takes the amount, but only when
            // both arrive and the amount is positive. The percentage is then computed against the
            // fixed 20000, not the amount: place 1500 gives floor(18500 / 20000 * 100) = 92.
            if (page.refresh) {
                if (rank && amount.value_or(0) > 0) {
                    m_rank = *rank;
                    m_amount = *amount;
                    m_percentage = beatenPercentage(double(m_rank), kComicPopulation);
                }
            } else if (rank) {
                m_rank = *rank;
            }
            // An empty page leaves the table as it was, so an empty refresh never clears the list
            // already shown.
            if (comics.isEmpty())
                return;
            if (page.refresh)
                m_comics.clear();
            m_comics.append(comics);
            m_table->reloadData();
        },
        this);
}

// A signed-in id of 0 counts as nobody, so no row is own when signed out, and a comic without an
// author id never matches.
bool KXComicRankTableController::isOwn(const JSComic& comic) const {
    const qint64 me = kxDiscoverySignedInUserId();
    return me != 0 && comic.author_id.value_or(0) == me;
}

TableViewCell* KXComicRankTableController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    // A row past the list gets a null comic and comes back as a plain dequeued cell, left
    // unfilled.
    const int row = indexPath.row;
    const auto comic = m_comics.value(row);
    const bool own = comic && isOwn(*comic);
    auto* cell = static_cast<KXRankRowCell*>(tableView->dequeueReusableCellWithIdentifier(
        own ? QStringLiteral("KXCurrentComicRankCell") : QStringLiteral("KXComicRankCell")));
    if (!comic)
        return cell;
    // The shown place is the row plus one, so the first row shows 1 with its medal.
    cell->setMedal(row + 1);
    cell->rankNumber()->setText(QString::number(row + 1));
    cell->titleLabel()->setText(comic->title.value_or(QString()));
    cell->subtitleLabel()->setText(withValue("Get {VALUE} points", QString::number(comicPoints(*comic))));
    KXUtil::setImageView(cell->titleView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    if (own) {
        // With no refreshed percentage yet (a negative value), the own row computes one from its
        // row index, or uses 0 when the comic has no points.
        if (m_percentage < 0)
            m_percentage = comicPoints(*comic) != 0 ? beatenPercentage(row, kComicPopulation) : 0;
        cell->setPercentageText(KXRankingParts::beatenLine(m_percentage));
        cell->authorLabel()->hide();
        cell->flashWithColor(QColor(0xee, 0xdf, 0xf3));
    } else {
        cell->authorLabel()->setText(displayName(comic->nickname.value_or(QString())));
        cell->authorLabel()->show();
        // A reused cell may last have shown the own layout, so the beaten labels are hidden and
        // the author label shown again.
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
    // The own comic opens the followed ranking instead of the reader, with the place raised to at
    // least 0 and the current percentage.
    if (isOwn(*comic)) {
        KXDiscoveryRoutes::push(this, KXFollowingRankController::forComic(
                                          m_sort, comic, std::max<qint64>(0, m_rank), m_percentage));
        return;
    }
    KXUtil::clickEvent(QStringLiteral("UM_CRANK_TO_COMIC"));
    // One fetch at a time: a tap while another comic's document is loading is ignored. The
    // completion clears the selection whether the fetch failed or not.
    if (m_selected)
        return;
    m_selected = indexPath;
    KXDiscoveryRoutes::fetchDocumentAndRead(this, comic->comic_id.value_or(0),
                                            comic->data_json.value_or(QString()),
                                            [this] { m_selected.reset(); });
}

void KXComicRankTableController::scrollViewDidScroll(ScrollView* scrollView) {
    // Only the table's own scrolling toggles the button, and only once the button exists.
    if (m_toTop && scrollView == m_table)
        m_toTop->setVisible(m_table->contentOffset().y() > 0);
}

void KXComicRankTableController::scrollToTop() {
    m_table->setContentOffset(QPointF(0, 0), true);
}
