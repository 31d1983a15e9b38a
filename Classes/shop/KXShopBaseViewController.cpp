/*
 * Builds the material shop container. The constructor sets the title bar's look, and viewDidLoad
 * puts a search bar and a close button into the navigation item and adds the pages in tab order
 * before the base class builds them. Appearing logs the page view and creates a fresh coin badge,
 * while disappearing and destruction hide it. The search field never edits; tapping it pushes the
 * search page instead.
 */
#include "shop/KXShopBaseViewController.h"

#include "core/Localization.h"
#include "materials/KXShopCoins.h"
#include "shop/KXShopPages.h"
#include "shop/KXShopSearch.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

namespace {
// The same page name goes to beginLogPageView and endLogPageView, so the two calls pair up.
const QString kShopPageName = QStringLiteral("素材商店");
}

KXShopBaseViewController::KXShopBaseViewController(QObject* parent) : PagedContainerController(parent) {
    setTitleColors(QColor(0x66, 0x66, 0x66), QColor(0xfc, 0x69, 0x70));
    setTitleFontSize(15);
    setTitleBarHeight(53);
    setTitleBarBackground(Qt::white);
    setUnderlineColor(QColor(0xfc, 0x69, 0x70));
    setContentBackground(Qt::white);
}

KXShopBaseViewController::~KXShopBaseViewController() {
    KXProgressHUD::hide();
    // Closing the shop drops any progress overlay and reports the close event; the badge is hidden
    // only if m_coins still points at a live object.
    KXUtil::clickEvent(QStringLiteral("UM_S_CLOSE"));
    if (m_coins)
        m_coins->hideCoins();
}

void KXShopBaseViewController::viewDidLoad() {
    m_searchBar = new SearchBar;
    m_searchBar->setObjectName(QStringLiteral("shopBaseSearchBar"));
    m_searchBar->setPlaceholder(KXLocalizedString("Search"));
    m_searchBar->setFieldColors(QColor(0xd8, 0x5f, 0x67), Qt::white, Qt::white);
    m_searchBar->setDelegate(this);
    // The field only opens the search page; it never takes the window's first focus.
    m_searchBar->textField()->setFocusPolicy(Qt::ClickFocus);
    m_searchBar->resize(240, 30);
    navigationItem()->setTitleView(m_searchBar);
    const QImage closeImage = KXAppImage::named(QStringLiteral("close"));
    // Falls back to a text cross when the close image cannot be loaded, so the bar still has a way
    // back.
    auto* close = closeImage.isNull()
                      ? new BarButtonItem(
                            QStringLiteral("✕"), [this] { onBack(); }, this)
                      : new BarButtonItem(
                            QIcon(QPixmap::fromImage(closeImage)), [this] { onBack(); }, this);
    close->setObjectName(QStringLiteral("shopClose"));
    navigationItem()->setLeftBarButtonItem(close);

    // Tab order is recommended, mine, the five kinds, then clothes; the kind pages get index paths
    // 1 to 5 in list order.
    addChildViewController(new KXShopRecommendController);
    auto* mine = new KXShopMyInfoTableViewController;
    mine->setTitle(KXLocalizedString("我的"));
    addChildViewController(mine);
    const QStringList kinds{KXLocalizedString("背景"), KXLocalizedString("角色"), KXLocalizedString("对话"),
                            KXLocalizedString("道具"), KXLocalizedString("前景")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* page = new KXShopFullChildViewController;
        page->setTitle(kinds.at(i));
        page->setIndexPath(i + 1);
        addChildViewController(page);
    }
    auto* clothes = new KXShopClothesViewController;
    clothes->setTitle(KXLocalizedString("服装"));
    addChildViewController(clothes);
    // The base class runs after every child has been added.
    PagedContainerController::viewDidLoad();
}

void KXShopBaseViewController::viewWillAppear(bool) {
    KXUtil::beginLogPageView(kShopPageName);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXShopBaseViewController::viewDidAppear(bool) {
    setFloatViewInWindow();
}

void KXShopBaseViewController::viewWillDisappear(bool) {
    KXUtil::endLogPageView(kShopPageName);
    if (m_coins)
        m_coins->hideCoins();
}

void KXShopBaseViewController::setFloatViewInWindow() {
    // On each appearance this hides the previous badge before replacing it with a new one; m_coins
    // is a QPointer and reads null once the badge is destroyed.
    if (m_coins)
        m_coins->hideCoins();
    m_coins = new KXShopCoins(this);
}

bool KXShopBaseViewController::searchBarShouldBeginEditing(SearchBar*) {
    if (NavigationController* navigation = navigationController()) {
        auto* search = new KXShopSearchViewController;
        search->navigationItem()->setHidesBackButton(true);
        navigation->pushViewController(search, true);
    }
    // Returning false keeps the bar from entering editing; without a navigation controller the tap
    // does nothing.
    return false;
}

void KXShopBaseViewController::onBack() {
    KXUtil::dismissOrPop(this);
}

void KXShopBaseViewController::jumpToResListVcWith(qint64 packageId, bool fromBanner, bool isDIYPackage) {
    // Only a non-zero id that comes from a banner opens anything; for example, id 12 with
    // fromBanner false returns at once.
    if (packageId == 0 || !fromBanner)
        return;
    if (isDIYPackage)
        KXShopNavigation::openDIYPackage(this, packageId);
    else
        KXShopNavigation::openResList(this, packageId);
}
