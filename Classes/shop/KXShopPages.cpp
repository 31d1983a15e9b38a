/*
 * Builds the shop's listing pages and the navigation between them. KXShopNavigation pushes a
 * resource list or a clothes detail page for a package id, and starts the buy-and-use flow for one
 * resource. The front page lists clothes and material packages in two sections under a banner
 * header. KXShopTwoTablePage keeps a column list on the left and packages grouped by column on the
 * right, and follows scrolling between the two. Its subclasses only supply the request and the
 * column accessors for category columns, the user's own packages and clothes columns. The front
 * page and the two-table pages load again when UpdateMyPackage is posted.
 */
#include "shop/KXShopPages.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "materials/KXShopPurchaseManager.h"
#include "materials/KXShoplHelper.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopNotifications.h"
#include "shop/KXShopResListController.h"
#include "store/JSCloudBanner.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudMyInFo.h"
#include "store/JSCloudPackage.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "uikit/AdView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

namespace {

// The server names the clothes category so in every content locale; the app tells it by that name.
const QString kClothesCategoryName = QStringLiteral("服装");

// A column's name as its header and its row show it: the clothes category's through the text tables.
QString shownColumnName(const QString& name) {
    // Only the clothes category goes through the text tables; other names show as the server sends
    // them.
    return name == kClothesCategoryName ? KXLocalizedString(kClothesCategoryName) : name;
}

QList<std::shared_ptr<JSCloudRes>> resourcesOf(const std::shared_ptr<JSCloudPackage>& package) {
    // A null package, or one without a resource list, yields an empty list, so callers can count
    // and slice without checks.
    return package && package->res_list ? *package->res_list : QList<std::shared_ptr<JSCloudRes>>();
}

// A page's view that lays its tables out whenever it is resized.
// A column's name and packages, for every kind of column a page lists.
template <typename Column> QString shopColumnName(const QList<std::shared_ptr<Column>>& columns, int column) {
    // Works for any column type with an optional name. An index out of range gives an empty string
    // and not a crash.
    return column >= 0 && column < columns.size() ? columns.at(column)->name.value_or(QString()) : QString();
}

template <typename Column>
QList<std::shared_ptr<JSCloudPackage>> shopColumnPackages(const QList<std::shared_ptr<Column>>& columns,
                                                          int column) {
    // An index out of range, or a column without a package list, yields an empty list.
    if (column < 0 || column >= columns.size() || !columns.at(column)->package_list)
        return {};
    return *columns.at(column)->package_list;
}

void whiteBackground(QWidget* widget, const QColor& colour = Qt::white) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill the Window colour in the palette would not be painted.
    widget->setAutoFillBackground(true);
}

} // namespace

// ---- navigation ------------------------------------------------------------------------------------

namespace {

// A package's screen (its resources or the clothes detail), titled when a title is given.
template <typename Screen>
void pushShopPackageScreen(ViewController* from, qint64 packageId, const QString& title) {
    // Without a navigation controller nothing is pushed and nothing is created.
    if (!from || !from->navigationController())
        return;
    auto* screen = new Screen;
    screen->setPackageId(packageId);
    // An empty title leaves the pushed screen to title itself; the DIY page takes the package name
    // when its data arrives.
    if (!title.isEmpty())
        screen->setTitle(title);
    from->navigationController()->pushViewController(screen, true);
}

} // namespace

void KXShopNavigation::openResList(ViewController* from, qint64 packageId, const QString& title) {
    pushShopPackageScreen<KXShopResListController>(from, packageId, title);
}

void KXShopNavigation::openDIYPackage(ViewController* from, qint64 packageId, const QString& title) {
    pushShopPackageScreen<KXShopDIYViewController>(from, packageId, title);
}

std::unique_ptr<KXShopPurchaseManager>
KXShopNavigation::buyAndUse(ViewController* from, const std::shared_ptr<JSCloudPackage>& package,
                            const std::shared_ptr<JSCloudRes>& res) {
    // The manager is told whether the package is already bought (has_buy equal to 1; a null
    // package counts as not bought). The caller must keep the returned pointer, since dropping it
    // destroys the manager.
    auto manager = std::make_unique<KXShopPurchaseManager>(
        package, res, package && package->has_buy.value_or(0) == 1, from);
    manager->show();
    return manager;
}

// ---- front page ------------------------------------------------------------------------------------

KXShopRecommendController::KXShopRecommendController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("推荐"));
}

KXShopRecommendController::~KXShopRecommendController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXShopRecommendController::loadView() {
    auto* root = new LayoutView;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("recommendTable"));
    root->setLayoutHandler([this, root] { m_table->setGeometry(root->rect()); });
    setView(root);
}

void KXShopRecommendController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    whiteBackground(view());
    whiteBackground(m_table);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    loadData();
    // Loads again after any purchase on a detail page, so newly bought state shows.
    NotificationCenter::defaultCenter().addObserver(this, KXShopNotification::UpdateMyPackage,
                                                    [this](const Notification&) { loadData(); });
}

void KXShopRecommendController::viewDidAppear(bool) {
    // The banner's timer starts again on each appearance and its cycling stops on disappearance.
    if (m_loop)
        m_loop->setUpTime();
    KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_TAP"));
}

void KXShopRecommendController::viewDidDisappear(bool) {
    if (m_loop)
        m_loop->setIsNeedCycleRoll(false);
}

void KXShopRecommendController::loadData() {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    QPointer<KXShopRecommendController> self(this);
    KXAPI::getCloundPackageDataWithCompletion(
        [self](QList<std::shared_ptr<JSCloudBanner>> banners, QList<std::shared_ptr<JSCloudPackage>> featured,
               std::optional<KXError> error) {
            // The activity HUD is hidden before the page check, so it never stays up after the
            // page has gone.
            KXProgressHUD::hide();
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showAlertMessage(error->localizedDescription);
                return;
            }
            self->m_banners = banners;
            self->m_diy.clear();
            self->m_packages.clear();
            for (const auto& package : featured)
                (package->category_id.value_or(0) == 6 ? self->m_diy : self->m_packages).append(package);
            self->m_table->reloadData();
            self->setupKXLoopScrollView();
        },
        this);
}

void KXShopRecommendController::setupKXLoopScrollView() {
    QStringList images;
    for (const auto& banner : m_banners)
        images.append(KXShopText::publicUrl(banner->banner_image.value_or(QString())));
    // Before the first layout the table width is 0, so the screen width is used. The banner is
    // about half as tall as it is wide: 375 px gives 188.
    const int width = m_table->width() > 0 ? m_table->width() : Screen::size().width();
    const QRect frame(0, 0, width, int(width * 0.5013333559036255));
    // A new banner is built on every load and replaces the table's header.
    AdView* loop = AdView::adScrollViewWithFrame(frame, images, QStringLiteral("BannerLoading"), 1);
    loop->setObjectName(QStringLiteral("shopBanner"));
    QPointer<KXShopRecommendController> self(this);
    loop->setCallBack([self](quint64 index, const QString&) {
        if (!self)
            return;
        KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_BANNER"));
        // A banner tap passes the banner's index, not a table row, to the handler below.
        self->recommendCellDidTapMoreBtnWithIndex(qint64(index));
    });
    m_loop = loop;
    m_table->setTableHeaderView(loop);
}

void KXShopRecommendController::recommendCellDidTapMoreBtnWithIndex(qint64 index) {
    // An index outside the banners is ignored.
    if (index < 0 || index >= m_banners.size())
        return;
    const auto& banner = m_banners.at(index);
    const qint64 kind = banner->category_id.value_or(0);
    const qint64 packageId = banner->cloud_package_id.value_or(0);
    // Categories 1 to 5 open a resource list. Any other value, including a missing one read as 0,
    // opens the clothes detail page, without a title.
    if (kind >= 1 && kind <= 5)
        KXShopNavigation::openResList(this, packageId);
    else
        KXShopNavigation::openDIYPackage(this, packageId);
}

void KXShopRecommendController::recommendCellDidTapSubBtnWithIndex(
    const std::shared_ptr<JSCloudPackage>& package, const std::shared_ptr<JSCloudRes>& res) {
    KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_RES_OPEN"));
    // Storing the manager keeps it alive; a new tap replaces, and so destroys, the previous one.
    m_purchase = KXShopNavigation::buyAndUse(this, package, res);
}

int KXShopRecommendController::numberOfRowsInSection(TableView*, int section) {
    return int(section == 0 ? m_diy.size() : m_packages.size());
}

TableViewCell* KXShopRecommendController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = KXShopClothesTableViewCell::customCellWithTableView(tableView);
        cell->setFramed(false);
        cell->setMargins(0, 0);
        cell->setLineShown(true);
        // value() returns a null pointer for a row out of range instead of asserting.
        cell->setPackage(m_diy.value(indexPath.row));
        return cell;
    }
    auto* cell = KXShopRecommendTableViewCell::customCellWithTableView(tableView);
    const auto package = m_packages.value(indexPath.row);
    cell->setPackage(package);
    // The cell takes the table's width before it lays out its resources.
    cell->resize(tableView->width(), cell->height());
    // At most four resources are shown. heightForRowAtIndexPath must use the same cap and flags,
    // or the row height and the content disagree.
    cell->getHeightAndRemarkConstaintWithData(resourcesOf(package).mid(0, 4), false, false);
    cell->setRecommendDelegate(this);
    return cell;
}

double KXShopRecommendController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0)
        return KXShopClothesTableViewCell::kHeight;
    const int count = int(resourcesOf(m_packages.value(indexPath.row)).mid(0, 4).size());
    return KXShopRecommendTableViewCell::heightFor(count, false, false, tableView->width());
}

QWidget* KXShopRecommendController::viewForHeaderInSection(TableView*, int section) {
    // A new title view is built for every request; the table owns what it is given.
    return new KXShopTitleView(section == 0 ? KXLocalizedString("服装") : KXLocalizedString("素材"));
}

void KXShopRecommendController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Rows do not stay highlighted. A material row opens its resource list; a clothes row opens
    // the detail page titled with the package name.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 1) {
        if (const auto package = m_packages.value(indexPath.row))
            KXShopNavigation::openResList(this, package->package_id.value_or(0));
    } else if (const auto package = m_diy.value(indexPath.row)) {
        KXShopNavigation::openDIYPackage(this, package->package_id.value_or(0),
                                         package->name.value_or(QString()));
    }
}

// ---- two-table pages -------------------------------------------------------------------------------

KXShopTwoTablePage::KXShopTwoTablePage(QObject* parent) : BaseViewController(parent) {}

KXShopTwoTablePage::~KXShopTwoTablePage() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXShopTwoTablePage::loadView() {
    auto* root = new LayoutView;
    m_categories = new TableView(TableView::Style::Plain, root);
    m_categories->setObjectName(QStringLiteral("categoryTable"));
    m_materials = new TableView(TableView::Style::Grouped, root);
    m_materials->setObjectName(QStringLiteral("materialTable"));
    auto* line = new QWidget(root);
    whiteBackground(line, QColor(0xe5, 0xe5, 0xe5));
    // The category table has the fixed kCategoryWidth, and the material table takes the rest
    // (clamped at 0). A 1 px grey line spans the top and is raised above both tables so they don't
    // cover it.
    root->setLayoutHandler([this, root, line] {
        m_categories->setGeometry(0, 0, int(kCategoryWidth), root->height());
        m_materials->setGeometry(int(kCategoryWidth), 0, std::max(0, root->width() - int(kCategoryWidth)),
                                 root->height());
        line->setGeometry(0, 0, root->width(), 1);
        line->raise();
    });
    setView(root);
}

void KXShopTwoTablePage::viewDidLoad() {
    BaseViewController::viewDidLoad();
    whiteBackground(view());
    whiteBackground(m_categories, QColor(0xfe, 0xfc, 0xfa));
    whiteBackground(m_materials);
    m_categories->setContentInset(QMarginsF(0, 15, 0, 0));
    // All category rows share one height, so no per-row query is needed.
    m_categories->setRowHeight(KXShopCartegoryTableViewCell::kHeight);
    for (TableView* table : {m_categories, m_materials}) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    // loadData is the subclass's request; its reply ends in showLoaded.
    loadData();
    NotificationCenter::defaultCenter().addObserver(this, KXShopNotification::UpdateMyPackage,
                                                    [this](const Notification&) { loadData(); });
}

void KXShopTwoTablePage::showLoaded() {
    m_categories->reloadData();
    m_materials->reloadData();
    // Selecting the first column highlights it in the left list. With no columns there is nothing
    // to select.
    if (columnCount() > 0)
        m_categories->selectRowAtIndexPath(IndexPath{0, 0}, false, TableView::ScrollPosition::Top);
}

int KXShopTwoTablePage::numberOfSectionsInTableView(TableView* tableView) {
    // The category table has one section with a row per column. The material table has one section
    // per column.
    return tableView == m_categories ? 1 : columnCount();
}

int KXShopTwoTablePage::numberOfRowsInSection(TableView* tableView, int section) {
    if (tableView == m_categories)
        return columnCount();
    const int n = int(packagesOf(section).size());
    // An empty column gets a single placeholder row when the subclass asks for one, otherwise no
    // rows.
    return n == 0 && showsEmptyRow() ? 1 : n;
}

TableViewCell* KXShopTwoTablePage::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView == m_categories) {
        auto* cell = KXShopCartegoryTableViewCell::customCellWithTableView(tableView);
        cell->setCategoryName(shownColumnName(columnName(indexPath.row)));
        return cell;
    }
    const auto packages = packagesOf(indexPath.section);
    // Only reached through the placeholder row, since an empty column has no other rows.
    if (packages.isEmpty())
        return KXShopMyInFoEmptyCell::customCellWithTableView(tableView);
    const auto package = packages.value(indexPath.row);
    if (isClothesColumn(indexPath.section)) {
        auto* cell = KXShopClothesTableViewCell::customCellWithTableView(tableView);
        cell->setPackage(package);
        return cell;
    }
    auto* cell = KXShopRecommendTableViewCell::customCellWithTableView(tableView);
    cell->setPackage(package);
    cell->resize(tableView->width(), cell->height());
    // Here all resources are shown, not only four. heightForRowAtIndexPath counts them the same
    // way and passes the same flags.
    cell->getHeightAndRemarkConstaintWithData(resourcesOf(package), true, false);
    cell->setRecommendDelegate(this);
    // The last package in a column hides its separator; the section footer gives the gap instead.
    cell->setLineHidden(indexPath.row == packages.size() - 1);
    return cell;
}

double KXShopTwoTablePage::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView == m_categories)
        return KXShopCartegoryTableViewCell::kHeight;
    const auto packages = packagesOf(indexPath.section);
    if (packages.isEmpty())
        return KXShopMyInFoEmptyCell::kHeight;
    if (isClothesColumn(indexPath.section))
        return KXShopClothesTableViewCell::kHeight;
    return KXShopRecommendTableViewCell::heightFor(int(resourcesOf(packages.value(indexPath.row)).size()),
                                                   true, false, tableView->width());
}

double KXShopTwoTablePage::heightForHeaderInSection(TableView* tableView, int) {
    // Only the material table has headers (a title view per column) and 10 px footers between
    // columns.
    return tableView == m_categories ? 0 : KXShopTitleView::kHeight;
}

double KXShopTwoTablePage::heightForFooterInSection(TableView* tableView, int) {
    return tableView == m_categories ? 0 : 10;
}

QWidget* KXShopTwoTablePage::viewForHeaderInSection(TableView* tableView, int section) {
    if (tableView == m_categories)
        return nullptr;
    return new KXShopTitleView(shownColumnName(columnName(section)), !isClothesColumn(section));
}

void KXShopTwoTablePage::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Set on any tap, so the material table's scroll after a category tap does not move the
    // category selection back. A later drag of the material table clears it again.
    m_followTap = true;
    if (tableView == m_categories) {
        if (!categoryTapEvent().isEmpty())
            KXUtil::clickEvent(categoryTapEvent());
        // The tapped category's index path goes to KXShoplHelper to move the material table.
        KXShoplHelper::tableViewSetcontentOffsetWithIndexPath(m_materials, indexPath);
        return;
    }
    m_materials->deselectRowAtIndexPath(indexPath, false);
    const auto packages = packagesOf(indexPath.section);
    // The bounds check skips the placeholder row of an empty column, which has no package.
    if (indexPath.row >= 0 && indexPath.row < packages.size())
        packageTapped(indexPath.section, packages.at(indexPath.row));
}

void KXShopTwoTablePage::scrollViewDidScroll(ScrollView* scrollView) {
    // The category selection follows the material table only after the user has dragged it, and
    // never while a tap-driven scroll runs.
    if (m_followTap || scrollView != m_materials)
        return;
    KXShoplHelper::scrollTableView(m_materials, m_categories);
    if (!scrollEvent().isEmpty())
        KXUtil::clickEvent(scrollEvent());
}

void KXShopTwoTablePage::scrollViewWillBeginDragging(ScrollView* scrollView) {
    if (scrollView == m_materials)
        m_followTap = false;
}

void KXShopTwoTablePage::recommendCellDidTapSubBtnWithIndex(const std::shared_ptr<JSCloudPackage>& package,
                                                            const std::shared_ptr<JSCloudRes>& res) {
    if (!thumbnailEvent().isEmpty())
        KXUtil::clickEvent(thumbnailEvent());
    // As on the front page, the manager is kept alive until the next tap replaces it.
    m_purchase = KXShopNavigation::buyAndUse(this, package, res);
}

// ---- material columns ------------------------------------------------------------------------------

QString KXShopColumnsPage::columnName(int column) const {
    return shopColumnName(m_columns, column);
}

QList<std::shared_ptr<JSCloudPackage>> KXShopColumnsPage::packagesOf(int column) const {
    return shopColumnPackages(m_columns, column);
}

std::function<void(QList<std::shared_ptr<JSCloudFullModel>>, std::optional<KXError>)>
KXShopColumnsPage::columnsReply() {
    QPointer<KXShopColumnsPage> self(this);
    return [self](QList<std::shared_ptr<JSCloudFullModel>> columns, std::optional<KXError> error) {
        KXProgressHUD::hide();
        if (!self)
            return;
        if (error) {
            KXProgressHUD::showAlertMessage(error->localizedDescription);
            return;
        }
        if (columns.isEmpty())
            return;
        self->m_columns = columns;
        self->showLoaded();
    };
}

// ---- category tab ----------------------------------------------------------------------------------

QStringList KXShopFullChildViewController::eventIds(qint64 categoryId) {
    // Each known category has four event ids. This file sends index 0 when the tab appears and
    // index 1 on a package tap. Category 6 has no id for the last slot. An unknown category gives
    // an empty list, so value() yields empty strings and no event is sent.
    switch (categoryId) {
    case 1:
        return {"UM_S_BACKGROUND_TAP", "UM_S_BACKGROUND_MORE", "UM_S_BACKGRONND_SCROLL",
                "UM_S_BACKGROUND_RES_TAP"};
    case 2:
        return {"UM_S_CHARACTER_TAP", "UM_S_CHARACTER_MORE", "UM_S_CHARACTER_SCROLL",
                "UM_S_CHARACTER_RES_TAP"};
    case 3:
        return {"UM_S_DIALOG_TAP", "UM_S_DIALOG_MORE", "UM_S_DIALOG_SCROLL", "UM_S_DIALOG_RES_TAP"};
    case 4:
        return {"UM_S_TOOL_TAP", "UM_S_TOOL_MORE", "UM_S_TOOL_SCROLL", "UM_S_TOOL_RES_TAP"};
    case 5:
        return {"UM_S_FORGROUND_TAP", "UM_S_FORGROUND_MORE", "UM_S_FORGROUND_SCROLL",
                "UM_S_FORGROUND_RES_TAP"};
    case 6:
        return {"UM_S_CLOTHES_TAP", "UM_S_CLOTHES_MORE", "UM_S_CLOTHES_SCROLL", QString()};
    default:
        return {};
    }
}

void KXShopFullChildViewController::loadData() {
    KXLog("%zd", m_categoryId);
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    // The server returns the columns of one category, chosen by category_id.
    KXAPI::getCloundFullDataWithPamars(QVariantMap{{QStringLiteral("category_id"), m_categoryId}},
                                       columnsReply(), this);
}

void KXShopFullChildViewController::packageTapped(int, const std::shared_ptr<JSCloudPackage>& package) {
    if (!eventIds(m_categoryId).value(1).isEmpty())
        KXUtil::clickEvent(eventIds(m_categoryId).value(1));
    // Category pages always open the resource list, titled with the package name.
    KXShopNavigation::openResList(this, package->package_id.value_or(0), package->name.value_or(QString()));
}

void KXShopFullChildViewController::viewDidAppear(bool) {
    if (!eventIds(m_categoryId).value(0).isEmpty())
        KXUtil::clickEvent(eventIds(m_categoryId).value(0));
}

// ---- my packages -----------------------------------------------------------------------------------

void KXShopMyInfoTableViewController::loadData() {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    QPointer<KXShopMyInfoTableViewController> self(this);
    KXAPI::getMyPackageDataWithCompletion(
        [self](QList<std::shared_ptr<JSCloudMyInFo>> groups, std::optional<KXError> error) {
            // On error the alert takes the HUD's place; otherwise the activity HUD is hidden. On
            // an error, or when the page is gone, the previous groups stay.
            if (error)
                KXProgressHUD::showAlertMessage(error->localizedDescription);
            else
                KXProgressHUD::hide();
            if (!self || error)
                return;
            self->m_groups = groups;
            self->showLoaded();
        },
        this);
}

QString KXShopMyInfoTableViewController::columnName(int column) const {
    return shopColumnName(m_groups, column);
}

QList<std::shared_ptr<JSCloudPackage>> KXShopMyInfoTableViewController::packagesOf(int column) const {
    return shopColumnPackages(m_groups, column);
}

bool KXShopMyInfoTableViewController::isClothesColumn(int column) const {
    // Clothes groups are told apart by the server's category name, not by an id.
    return columnName(column) == kClothesCategoryName;
}

void KXShopMyInfoTableViewController::packageTapped(int column,
                                                    const std::shared_ptr<JSCloudPackage>& package) {
    static const QStringList events{"UM_S_MINE_BG_MORE",   "UM_S_MINE_CHA_MORE", "UM_S_MINE_DIA_MORE",
                                    "UM_S_MINE_TOOL_MORE", "UM_S_MINE_FG_MORE",  "UM_S_MINE_CLO_RES_OPEN"};
    // Group ids 1 to 6 pick events 0 to 5; any other id sends no event. The column is in range
    // because a package was found in it.
    const qint64 id = m_groups.at(column)->myPackage_id.value_or(0);
    if (id >= 1 && id <= 6)
        KXUtil::clickEvent(events.at(int(id - 1)));
    // A clothes group opens the detail page with the package name as title. Other groups open the
    // resource list untitled.
    if (isClothesColumn(column))
        KXShopNavigation::openDIYPackage(this, package->package_id.value_or(0),
                                         package->name.value_or(QString()));
    else
        KXShopNavigation::openResList(this, package->package_id.value_or(0));
}

void KXShopMyInfoTableViewController::viewDidAppear(bool) {
    KXUtil::clickEvent(QStringLiteral("UM_S_MINE_TAP"));
}

// ---- clothes tab -----------------------------------------------------------------------------------

void KXShopClothesViewController::loadData() {
    KXProgressHUD::showActivityWithMessage(KXLocalizedString("LOADING_MATERIAL"));
    // The clothes columns come back through the shared columns reply and fill the same two tables.
    KXAPI::getCloudPackageDiyInfoWithCompletion(columnsReply(), this);
}

void KXShopClothesViewController::packageTapped(int, const std::shared_ptr<JSCloudPackage>& package) {
    KXShopNavigation::openDIYPackage(this, package->package_id.value_or(0),
                                     package->name.value_or(QString()));
}

void KXShopClothesViewController::viewDidAppear(bool) {
    // Appearing here sends the same event id as the front page.
    KXUtil::clickEvent(QStringLiteral("UM_S_RECOMMEND_TAP"));
}
