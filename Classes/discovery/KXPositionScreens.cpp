/*
 * Two topic screens, one listing a special's comics and one listing activities, built on a shared
 * list controller. The shared controller owns the table, its pull-to-refresh and load-more
 * controls and the paging state. Each subclass registers its row cell in viewDidLoad and then
 * calls refresh. refresh and loadMore ask m_paging for a request and hand it to the subclass's
 * downloadData. Every reply first passes finishPage, which settles the paging and the two
 * controls, and is then merged by takePage, which decides whether the table reloads.
 */
#include "discovery/KXPositionScreens.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

// ---- rows ------------------------------------------------------------------------------------------

KXTopicComicCell::KXTopicComicCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_book = KXDiscoveryViews::lightLabel(contentView(), "bookName", 15, QColor(0x22, 0x22, 0x22));
    m_author = KXDiscoveryViews::lightLabel(contentView(), "author", 14, Qt::gray);
    m_time = KXDiscoveryViews::lightLabel(contentView(), "createdTime", 14, Qt::gray);
}

void KXTopicComicCell::fillCellWith(const JSComic& comic) {
    m_book->setText(KXLocalizedString("《%1》").arg(comic.title.value_or(QString())));
    m_author->setText(
        QStringLiteral("by:%1").arg(KXDiscoveryLogic::displayName(comic.nickname.value_or(QString()))));
    m_time->setText(KXDiscoveryLogic::shortPublished(comic.published.value_or(QString())));
    KXUtil::setImageView(m_icon, comic.title_image.value_or(QString()), QStringLiteral("loading"));
}

void KXTopicComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The icon is 102 wide and fills the row's height less 8 above and below. The text column
    // starts at 122 (10 + 102 + 10) and leaves 10 on the right, hence width - 132.
    m_icon->setGeometry(10, 8, 102, r.height() - 16);
    m_book->setGeometry(122, 8, r.width() - 132, 22);
    m_author->setGeometry(122, 32, r.width() - 132, 18);
    m_time->setGeometry(122, 52, r.width() - 132, 18);
}

KXTopicActivityCell::KXTopicActivityCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
}

void KXTopicActivityCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The banner image fills the row, inset 8 at the sides and 4 at the top and bottom.
    m_icon->setGeometry(contentView()->rect().adjusted(8, 4, -8, -4));
}

// ---- the shared frame ------------------------------------------------------------------------------

KXPositionListController::KXPositionListController(QObject* parent) : BaseViewController(parent) {}

void KXPositionListController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("positionTable"));
    setView(m_table);
}

void KXPositionListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xe9, 0xe9));
    m_table->setPalette(palette);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget);
    m_refresh = new RefreshControl(m_table);
    m_more = new LoadMoreControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXPositionListController::refresh);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXPositionListController::loadMore);
    // Back goes to the root of the stack, however deep the page was pushed.
    navigationItem()->setLeftBarButtonItem(KXAccountScreens::backItem(QStringLiteral("positionBack"), [this] {
        if (navigationController())
            navigationController()->popToRootViewController(true);
    }));
}

bool KXPositionListController::pagingShown() const {
    // False before viewDidLoad has built the control, and false once the list is marked as having
    // no more data.
    return m_more && m_more->state() != LoadMoreControl::State::NoMoreData;
}

void KXPositionListController::refresh() {
    // When m_paging hands out no request, nothing is sent.
    if (const auto request = m_paging.startRefresh())
        downloadData(*request);
}

void KXPositionListController::loadMore() {
    // When the paging already knows every page is in, no request goes out and the footer just
    // shows that there is no more data.
    if (m_paging.isAll()) {
        m_more->setNoMoreData();
        return;
    }
    if (const auto request = m_paging.startNext())
        downloadData(*request);
    else
        m_more->endLoading(); // a page is on its way
}

bool KXPositionListController::finishPage(const KXListPaging::Request& request,
                                          std::optional<qsizetype> count, int threshold) {
    // A reply whose request m_paging no longer takes is ignored, and the false return makes the
    // caller drop its items too. A count of nullopt means the request failed.
    if (!m_paging.take(request))
        return false;
    // A page no longer than threshold counts as the last one. With the comic threshold of 5, a
    // page of 5 ends the list and a page of 6 leaves more to load.
    if (count)
        m_paging.arrived(request, *count <= threshold, *count > threshold);
    // Both spinners stop on every taken reply, failures included, so neither is left running.
    m_refresh->endRefreshing();
    if (m_more->state() == LoadMoreControl::State::Loading)
        m_more->endLoading();
    if (!count) // a failure changes nothing
        return true;
    // A full page that arrives while the footer says no more data, for example after a refresh,
    // resets the footer so scrolling can load again.
    if (*count > threshold) {
        if (m_more->state() == LoadMoreControl::State::NoMoreData)
            m_more->reset();
    } else {
        m_more->setNoMoreData();
    }
    return true;
}

// ---- comic special ---------------------------------------------------------------------------------

KXTopicComicViewController::KXTopicComicViewController(QObject* parent) : KXPositionListController(parent) {}

void KXTopicComicViewController::viewDidLoad() {
    KXPositionListController::viewDidLoad();
    m_table->registerCell(QStringLiteral("TopicComicCell"), [] { return new KXTopicComicCell; });
    const int width = Screen::size().width();
    auto* header = new ImageView;
    header->setObjectName(QStringLiteral("positionBanner"));
    // The banner keeps a 750:320 aspect. On a 375-wide screen it is 375 / 750 × 320 = 160 high.
    header->resize(width, int(width / 750.0 * 320));
    KXUtil::setImageView(header, m_banner, QStringLiteral("BannerLoading"));
    m_table->setTableHeaderView(header);
    // The first page is requested as soon as the view is loaded; later pages come from the
    // load-more control.
    refresh();
}

void KXTopicComicViewController::viewWillAppear(bool animated) {
    KXPositionListController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    // The page view log starts here and is closed in viewWillDisappear under the same name, so
    // each appearance is logged once.
    KXUtil::beginLogPageView(QStringLiteral("漫画专题"));
}

void KXTopicComicViewController::viewWillDisappear(bool animated) {
    KXPositionListController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("漫画专题"));
}

void KXTopicComicViewController::downloadData(const KXListPaging::Request& request) {
    KXAPI::getTopicComicListWithParameter(
        {{"id", m_positionId},
         {"page", request.page},
         {"pagesize", m_paging.pageSize()},
         {"comic_id", QString()}},
        [this, request](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            // An error turns into a missing count, so finishPage settles the controls but leaves
            // the paging's end state unchanged. Comic pages of 5 or fewer end the list.
            if (!finishPage(request, error ? std::nullopt : std::optional<qsizetype>(comics.size()), 5))
                return;
            // takePage merges the page into m_comics according to whether it was a refresh and
            // whether the request failed. The table reloads only when takePage reports a change.
            if (KXDiscoveryViews::takePage(m_comics, comics, request.refresh, error))
                m_table->reloadData();
        },
        this);
}

TableViewCell* KXTopicComicViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<KXTopicComicCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TopicComicCell")));
    // QList::value gives a null pointer for a row that is out of range, and the reused cell is
    // then returned without being filled.
    if (const auto comic = m_comics.value(indexPath.row))
        cell->fillCellWith(*comic);
    return cell;
}

void KXTopicComicViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto comic = m_comics.value(indexPath.row);
    if (!comic)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_ACTIVITY_TO_COMIC"));
    // A comic without an id opens the reader with 0.
    KXDiscoveryRoutes::openReader(this, comic->comic_id.value_or(0));
}

// ---- activities ------------------------------------------------------------------------------------

KXTopicActivityViewController::KXTopicActivityViewController(QObject* parent)
    : KXPositionListController(parent) {}

void KXTopicActivityViewController::viewDidLoad() {
    KXPositionListController::viewDidLoad();
    m_table->registerCell(QStringLiteral("TopicActivityCell"), [] { return new KXTopicActivityCell; });
    refresh();
}

void KXTopicActivityViewController::viewWillAppear(bool animated) {
    KXPositionListController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("活动专题"));
}

void KXTopicActivityViewController::viewWillDisappear(bool animated) {
    KXPositionListController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("活动专题"));
}

void KXTopicActivityViewController::downloadData(const KXListPaging::Request& request) {
    KXAPI::getTopicActivityListWithParameter(
        {{"page", request.page}, {"pagesize", m_paging.pageSize()}, {"pos_id", m_positionId}},
        [this, request](QList<std::shared_ptr<JSTopicActivityModel>> items, std::optional<KXError> error) {
            // Same flow as the comic list, but activity pages of 7 or fewer end the list.
            if (!finishPage(request, error ? std::nullopt : std::optional<qsizetype>(items.size()), 7))
                return;
            if (KXDiscoveryViews::takePage(m_items, items, request.refresh, error))
                m_table->reloadData();
        },
        this);
}

TableViewCell* KXTopicActivityViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<KXTopicActivityCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TopicActivityCell")));
    if (const auto item = m_items.value(indexPath.row))
        KXUtil::setImageView(cell->iconView(), item->thumb.value_or(QString()), 10,
                             QStringLiteral("LoadingImage"));
    return cell;
}

double KXTopicActivityViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // Rows keep the banner's 720:308 aspect. A 360-wide screen gives rows 360 × 308 / 720 = 154
    // high.
    return Screen::size().width() * 308.0 / 720.0;
}

void KXTopicActivityViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto item = m_items.value(indexPath.row);
    if (!item)
        return;
    // The web screen gets the activity's body and title, each an empty string when absent.
    KXDiscoveryRoutes::openWebContent(
        this, {{"body", item->body.value_or(QString())}, {"title", item->title.value_or(QString())}});
}
