/*
 * Shows one package's resources as a tappable grid. loadView builds the grid and re-applies the
 * grid metrics on every layout pass. viewDidLoad styles the bar, adds the back button and
 * registers the cell, then fetches the package by m_packageId. The reply stores the package, sets
 * the title and reloads the grid. Tapping a resource needs a signed-in user and starts
 * buy-and-use, whose manager lives in m_purchase while the flow runs.
 */
#include "shop/KXShopResListController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "materials/KXShopPurchaseManager.h"
#include "shop/KXShopCells.h"
#include "shop/KXShopPages.h"
#include "store/JSCloudPackage.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

KXShopResListController::KXShopResListController(QObject* parent) : BaseViewController(parent) {}

KXShopResListController::~KXShopResListController() = default;

// Four columns with resource-cell insets (15 left and right, 20 top and bottom) and 30 between
// lines. A 375-wide grid gets 70.5-point items.
KXShopRecommendLayout::Metrics KXShopResListController::gridMetrics(double width) {
    KXShopRecommendLayout layout;
    layout.itemCount = 4;
    layout.isFromResCell = true;
    return layout.prepare(width);
}

void KXShopResListController::loadView() {
    auto* root = new LayoutView;
    m_grid = new CollectionView(root);
    m_grid->setObjectName(QStringLiteral("resGrid"));
    // Runs on each layout, so item size follows the grid's width after resizes.
    root->setLayoutHandler([this, root] {
        m_grid->setGeometry(root->rect());
        applyMetrics();
    });
    setView(root);
}

void KXShopResListController::applyMetrics() {
    const auto metrics = gridMetrics(m_grid->width());
    m_grid->setItemSize(QSizeF(metrics.itemSide, metrics.itemSide));
    m_grid->setMinimumInteritemSpacing(metrics.interitemSpacing);
    m_grid->setMinimumLineSpacing(metrics.lineSpacing);
    m_grid->setSectionInset(metrics.inset);
    m_grid->reloadData();
}

void KXShopResListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_grid->setPalette(palette);
    m_grid->setAutoFillBackground(true);
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { onBack(); }, this);
    back->setObjectName(QStringLiteral("resListBack"));
    navigationItem()->setLeftBarButtonItem(back);
    m_grid->registerCell(kCellIdentifier, [] { return new KXShopResListCollectionViewCell; });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    // Runs only after the data source is set, so the reply's reloadData reaches this controller.
    loadData();
}

void KXShopResListController::loadData() {
    KXLog("%zd", m_packageId);
    // The reply may arrive after this controller is gone; the weak pointer drops it then.
    QPointer<KXShopResListController> self(this);
    KXAPI::getCloudPackageInfoWithID(
        QString::number(m_packageId),
        [self](std::shared_ptr<JSCloudPackage> package, std::optional<KXError> error) {
            if (!self)
                return;
            // On failure the error is shown and any package already loaded stays on screen.
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            if (!package)
                return;
            self->m_package = package;
            // A package without a name gets an empty title.
            self->setTitle(package->name.value_or(QString()));
            self->m_grid->reloadData();
        },
        this);
}

void KXShopResListController::onBack() {
    KXUtil::clickEvent(QStringLiteral("UM_S_PACKAGE_CLOSE"));
    // The close event is logged even when there is no navigation controller to pop.
    if (navigationController())
        navigationController()->popViewController(true);
}

int KXShopResListController::numberOfItemsInSection(CollectionView*, int) {
    // Zero until the package arrives or when it has no resource list.
    return m_package && m_package->res_list ? int(m_package->res_list->size()) : 0;
}

CollectionViewCell* KXShopResListController::cellForItemAtIndexPath(CollectionView* view,
                                                                    const IndexPath& indexPath) {
    auto* cell =
        static_cast<KXShopResListCollectionViewCell*>(view->dequeueReusableCell(kCellIdentifier, indexPath));
    if (m_package && m_package->res_list && indexPath.row < m_package->res_list->size())
        cell->setRes(m_package->res_list->at(indexPath.row));
    return cell;
}

void KXShopResListController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // Ignores taps on rows outside the current list.
    if (!m_package || !m_package->res_list || indexPath.row < 0 ||
        indexPath.row >= m_package->res_list->size())
        return;
    KXUtil::clickEvent(QStringLiteral("UM_S_PACKAGE_RES_TAP"));
    // A signed-out user only gets the login screen; the purchase does not resume after login.
    if (!Settings::isLogin()) {
        presentViewController(new NavigationController(new KXLoginViewController), true);
        return;
    }
    // Assigning destroys any earlier flow's manager, leaving only the newest purchase alive.
    m_purchase = KXShopNavigation::buyAndUse(this, m_package, m_package->res_list->at(indexPath.row));
}
