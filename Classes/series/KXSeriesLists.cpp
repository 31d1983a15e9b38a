/*
 * Shows series in two browsing screens: a grid of series grouped into day sections, and a plain
 * list. Both controllers build their view in loadView, become data source and delegate in
 * viewDidLoad and load the first page there. They then attach a LoadMoreControl whose requests
 * fetch the following pages. KXListPaging picks the page to ask for, can refuse a new request, and
 * drops replies it no longer takes. Selecting a series pushes a KXComicGroupViewController for
 * that series' group id.
 */
#include "series/KXSeriesLists.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "series/KXComicGroupViewController.h"
#include "series/KXSeriesRules.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSComicGroup.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "uikit/KXCollectionReusableView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

using KXSeriesLook::hex;

namespace {

// The item pops whatever navigation controller holds the captured screen at the time of the tap.
BarButtonItem* seriesListBackItem(ViewController* screen) {
    return new BarButtonItem(QIcon(QPixmap::fromImage(KXSeriesLook::appImage(QStringLiteral("BackButton")))),
                             [screen] {
                                 if (NavigationController* navigation = screen->navigationController())
                                     navigation->popViewController(true);
                             });
}

void fillSeriesView(QWidget* host, QWidget* content) {
    // A zero-margin layout makes the content fill the host and follow its size.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

// ---- cells
// -------------------------------------------------------------------------------------------------

KXEveryDayCommendCell::KXEveryDayCommendCell(QWidget* parent) : CollectionViewCell(parent) {
    setObjectName(kReuseIdentifier);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_icon->setAutoFillBackground(true);
    QPalette palette = m_icon->palette();
    // The red fill shows wherever no image covers the icon.
    palette.setColor(QPalette::Window, Qt::red);
    m_icon->setPalette(palette);
    m_name = KXSeriesLook::label(contentView(), QStringLiteral("nameLabel"), QStringLiteral("2b2b2b"), 12,
                                 "System");
    m_name->setAlignment(Qt::AlignCenter);
    // Sample texts stay until setComicGroup replaces them.
    m_name->setText(QStringLiteral("Series"));
    m_desc = KXSeriesLook::label(contentView(), QStringLiteral("descLabel"), QStringLiteral("939393"), 11,
                                 "System");
    m_desc->setAlignment(Qt::AlignCenter);
    m_desc->setText(QStringLiteral("Summary"));
}

void KXEveryDayCommendCell::setComicGroup(const std::shared_ptr<JSComicGroup>& group) {
    m_group = group;
    // A null group loads an empty address with the "Loading" placeholder and clears both texts, so
    // a reused cell shows nothing stale.
    KXUtil::setImageView(m_icon, group ? group->title_image.value_or(QString()) : QString(), 6,
                         QStringLiteral("Loading"));
    m_name->setText(group ? group->name.value_or(QString()) : QString());
    m_desc->setText(group ? group->summary.value_or(QString()) : QString());
}

void KXEveryDayCommendCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = contentView()->width();
    // The icon is 5/8 of the width high, an 8:5 picture: a 160-wide cell gets a 100-high icon, the
    // name at y 104 and the summary at y 122.
    const int iconHeight = int(w * 0.625);
    m_icon->setGeometry(0, 0, w, iconHeight);
    m_name->setGeometry(0, iconHeight + 4, w, 18);
    m_desc->setGeometry(0, iconHeight + 22, w, 16);
}

KXSerialComicCell::KXSerialComicCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("titleImage"));
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = KXSeriesLook::label(contentView(), QStringLiteral("title"), QStringLiteral("222222"), 15);
    m_author = KXSeriesLook::label(contentView(), QStringLiteral("author"), QStringLiteral("939393"), 12);
    m_views = KXSeriesLook::label(contentView(), QStringLiteral("pageView"), QStringLiteral("999999"), 11);
    m_line = new QWidget(contentView());
    m_line->setAutoFillBackground(true);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Window, hex(QStringLiteral("F2F2F2")));
    m_line->setPalette(palette);
}

void KXSerialComicCell::fillCellWith(const std::shared_ptr<JSComicGroup>& group) {
    // A reused row without a series must not keep the last one's texts and cover.
    if (!group) {
        m_title->clear();
        m_views->clear();
        m_author->clear();
        KXUtil::setImageView(m_cover, QString(), 5, QStringLiteral("LoadingImage"));
        return;
    }
    // An empty or missing name shows "Untitled" inside the 《》 brackets.
    const QString name = group->name.value_or(QString());
    m_title->setText(KXLocalizedString("《%1》").arg(name.isEmpty() ? KXLocalizedString("Untitled") : name));
    m_views->setText(KXSeriesRules::viewsText(group->views.value_or(0)));
    // The label named author shows the series summary.
    m_author->setText(group->summary.value_or(QString()));
    m_line->setVisible(true);
    KXUtil::setImageView(m_cover, group->title_image.value_or(QString()), 5, QStringLiteral("LoadingImage"));
}

void KXSerialComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The cover keeps 10 points above and below and an 8:5 shape: in the list's 90-point row it is
    // 112 × 70 at x 12, QRect::right() gives 123, and the texts start at 133.
    m_cover->setGeometry(12, 10, int((h - 20) * 1.6), h - 20);
    const int left = m_cover->geometry().right() + 10;
    m_title->setGeometry(left, 12, w - left - 12, 20);
    m_author->setGeometry(left, 36, w - left - 12, 18);
    // The views count sits 28 points above the bottom, under the title and summary; the separator
    // takes the last row of points.
    m_views->setGeometry(left, h - 28, w - left - 12, 16);
    m_line->setGeometry(12, h - 1, w - 12, 1);
}

// ---- the grid
// ----------------------------------------------------------------------------------------------

KXSerialComicCController::KXSerialComicCController(QObject* parent) : BaseViewController(parent) {}

CollectionView* KXSerialComicCController::collectionView() {
    // Loading the view first guarantees that m_grid exists, even when this is called before the
    // screen is shown.
    loadViewIfNeeded();
    return m_grid;
}

void KXSerialComicCController::loadView() {
    BaseViewController::loadView();
    m_grid = new CollectionView(view());
    m_grid->setObjectName(QStringLiteral("seriesGrid"));
    fillSeriesView(view(), m_grid);
}

void KXSerialComicCController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(seriesListBackItem(this));
    const double screenWidth = Screen::size().width();
    // The item size and header width come from the screen width, not the view's, and are set once
    // at load.
    m_grid->setItemSize(KXSeriesRules::gridItemSize(screenWidth));
    m_grid->setMinimumInteritemSpacing(-10);
    m_grid->setMinimumLineSpacing(10);
    m_grid->setSectionInset(QMarginsF(10, 0, 10, 0));
    m_grid->setHeaderReferenceSize(QSizeF(screenWidth, 50));
    m_grid->registerCell(KXEveryDayCommendCell::kReuseIdentifier, [] { return new KXEveryDayCommendCell(); });
    m_grid->registerSupplementaryView(
        CollectionView::kSectionHeader, KXCollectionReusableView::kHeaderCellIdentifier,
        [] { return new KXCollectionReusableView(KXCollectionReusableView::kHeaderCellIdentifier); });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    // The first page is requested before the load-more control exists, which is why the reply
    // checks m_loadMore for null.
    loadNextPage();
    m_loadMore = new LoadMoreControl(m_grid);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] {
        // Once paging knows every page is in, a pull only marks the footer as finished.
        if (m_paging.isAll())
            m_loadMore->setNoMoreData();
        else
            loadNextPage();
    });
}

void KXSerialComicCController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXSerialComicCController::loadNextPage() {
    // startNext returns the page to ask for, or nothing when paging refuses a new request.
    const auto request = m_paging.startNext();
    if (!request)
        return; // the page on its way ends the footer
    KXAPI::getMoreGruopsOfCategoryWith(
        {{QStringLiteral("page"), QString::number(request->page)},
         {QStringLiteral("pagesize"), QString::number(kPageSize)},
         {QStringLiteral("pos_id"), m_categoryId}},
        [this, request = *request](QList<std::shared_ptr<JSComicGroup>> groups,
                                   std::optional<KXError> error) {
            // A reply that paging no longer takes is dropped before it touches paging or the
            // screen.
            if (!m_paging.take(request))
                return;
            // Only an empty page ends the grid.
            if (!error)
                m_paging.arrived(request, groups.isEmpty(), !groups.isEmpty());
            if (m_loadMore)
                m_loadMore->endLoading();
            // An error is not reported to paging; only its message is shown.
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // An empty page both shows "That's all." and marks the footer as finished.
            if (groups.isEmpty()) {
                KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
                if (m_loadMore)
                    m_loadMore->setNoMoreData();
                return;
            }
            // Each page's series are split by day and appended as further sections, so a day split
            // across two pages shows as two sections.
            m_sections.append(KXSeriesRules::groupByDay(groups));
            m_grid->reloadData();
        },
        this);
}

int KXSerialComicCController::numberOfSectionsInCollectionView(CollectionView*) {
    return int(m_sections.size());
}

int KXSerialComicCController::numberOfItemsInSection(CollectionView*, int section) {
    // A section out of range reports no items instead of failing.
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).size()) : 0;
}

CollectionViewCell* KXSerialComicCController::cellForItemAtIndexPath(CollectionView* view,
                                                                     const IndexPath& indexPath) {
    // The cast relies on KXEveryDayCommendCell being the only cell registered under this
    // identifier.
    auto* cell = static_cast<KXEveryDayCommendCell*>(
        view->dequeueReusableCell(KXEveryDayCommendCell::kReuseIdentifier, indexPath));
    // With an index out of range, the dequeued cell is returned unfilled.
    if (indexPath.section < m_sections.size() && indexPath.row < m_sections.at(indexPath.section).size())
        cell->setComicGroup(m_sections.at(indexPath.section).at(indexPath.row));
    return cell;
}

ReusableView* KXSerialComicCController::viewForSupplementaryElementOfKind(CollectionView* view,
                                                                          const QString& kind,
                                                                          const IndexPath& indexPath) {
    auto* header = static_cast<KXCollectionReusableView*>(view->dequeueReusableSupplementaryView(
        kind, KXCollectionReusableView::kHeaderCellIdentifier, indexPath));
    header->iconView()->setImage(KXSeriesLook::appImage(QStringLiteral("标题线")));
    QPalette palette = header->titleLAbel()->palette();
    palette.setColor(QPalette::WindowText, hex(QStringLiteral("939393")));
    header->titleLAbel()->setPalette(palette);
    header->titleLAbel()->setFont(Fonts::font(QStringLiteral("System"), 12));
    QString text;
    if (indexPath.section < m_sections.size() && !m_sections.at(indexPath.section).isEmpty()) {
        const auto& first = m_sections.at(indexPath.section).first();
        // The header shows the date of the section's first series: pos_created as given, else
        // created formatted and cut to its first 10 characters, the yyyy-MM-dd part. A missing or
        // invalid created date gives an empty header.
        text = first->pos_created ? *first->pos_created
                                  : first->created.value_or(QDateTime())
                                        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        .left(10);
    }
    header->titleLAbel()->setText(text);
    return header;
}

void KXSerialComicCController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    if (indexPath.section >= m_sections.size() || indexPath.row >= m_sections.at(indexPath.section).size())
        return;
    auto* page = new KXComicGroupViewController();
    // A series without an id opens with id 0.
    page->initWithGroupId(m_sections.at(indexPath.section).at(indexPath.row)->group_id.value_or(0));
    // With no navigation controller the page is scheduled for deletion, so it does not leak.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        page->deleteLater();
}

// ---- the list
// ----------------------------------------------------------------------------------------------

KXSerialComicTableController::KXSerialComicTableController(QObject* parent) : BaseViewController(parent) {}

TableView* KXSerialComicTableController::tableView() {
    // Loading the view first guarantees that m_table exists before the screen is shown.
    loadViewIfNeeded();
    return m_table;
}

void KXSerialComicTableController::loadView() {
    BaseViewController::loadView();
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("seriesList"));
    fillSeriesView(view(), m_table);
}

void KXSerialComicTableController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_table->registerCell(KXSerialComicCell::kReuseIdentifier, [] { return new KXSerialComicCell(); });
    m_table->setTableFooterView(new QWidget());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    navigationItem()->setLeftBarButtonItem(seriesListBackItem(this));
    // The list is emptied before the first, refreshing load.
    m_groups.clear();
    load(true);
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &KXSerialComicTableController::loadMore);
}

void KXSerialComicTableController::loadMore() {
    // reachEnd chooses the step. LoadNext fetches the next page and leaves the footer loading;
    // ShowEnd shows "That's all." and Nothing stays silent, and both then mark the footer as
    // finished.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        load(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        break;
    case KXListPaging::EndAction::Nothing:
        break;
    }
    if (m_loadMore)
        m_loadMore->setNoMoreData();
}

void KXSerialComicTableController::load(bool clear) {
    // clear asks paging for a refreshing request; otherwise it asks for the next page.
    const auto request = clear ? m_paging.startRefresh() : m_paging.startNext();
    // With no request, a refused first load is silent, while a refused load-more still stops the
    // footer's loading state.
    if (!request) {
        if (!clear && m_loadMore)
            m_loadMore->endLoading(); // a page is on its way
        return;
    }
    auto done = [this, request = *request](QList<std::shared_ptr<JSComicGroup>> groups, QJsonValue,
                                           std::optional<KXError> error) {
        if (!m_paging.take(request))
            return;
        // A failed or empty page changes nothing; only a full page moves the counter on.
        const bool full = groups.size() >= kPageSize;
        // arrived is told that a short page, fewer than kPageSize rows, is the end and that a full
        // one is not.
        if (!error && !groups.isEmpty())
            m_paging.arrived(request, !full, full);
        if (m_loadMore)
            m_loadMore->endLoading();
        if (error || groups.isEmpty())
            return;
        // Old rows are cleared only once a refresh brings rows, so a failed or empty refresh keeps
        // the current list on screen.
        if (request.refresh)
            m_groups.clear();
        m_groups.append(groups);
        m_table->reloadData();
    };
    QVariantMap parameters{{QStringLiteral("page"), QString::number(request->page)},
                           {QStringLiteral("pagesize"), QString::number(kPageSize)}};
    // A set pos_id switches to the position endpoint and is sent with the page parameters;
    // otherwise the general group list is requested.
    if (!m_posId.isEmpty()) {
        parameters.insert(QStringLiteral("pos_id"), m_posId);
        KXAPI::getNewGroupPosWith(parameters, done, this);
    } else {
        KXAPI::getGroupListWith(parameters, done, this);
    }
}

int KXSerialComicTableController::numberOfRowsInSection(TableView*, int) {
    return int(m_groups.size());
}

TableViewCell* KXSerialComicTableController::cellForRowAtIndexPath(TableView* table,
                                                                   const IndexPath& indexPath) {
    auto* cell = static_cast<KXSerialComicCell*>(
        table->dequeueReusableCellWithIdentifier(KXSerialComicCell::kReuseIdentifier));
    if (indexPath.row < m_groups.size())
        cell->fillCellWith(m_groups.at(indexPath.row));
    return cell;
}

double KXSerialComicTableController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // Every row is 90 points high; KXSerialComicCell's layout derives the cover size from this
    // height.
    return 90;
}

void KXSerialComicTableController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // The row is deselected even when the index is out of range.
    if (indexPath.row >= m_groups.size())
        return;
    // The click is logged only for a real row, before the page is pushed.
    KXUtil::clickEvent(QStringLiteral("UM_SERIES_TO_COMIC"));
    auto* page = new KXComicGroupViewController();
    page->initWithGroupId(m_groups.at(indexPath.row)->group_id.value_or(0));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        page->deleteLater();
}
