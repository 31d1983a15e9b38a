/*
 * Shows the signed-in user's coin count over a poster, with a coin image beside it, and the ways
 * to spend coins below. The page sizes itself to the screen and lays out its subviews again on
 * each resize, using frames from KXWalletLayout scaled by a factor computed once. The gold-use
 * view calls back into this page to open the mall, the material shop or the game page. While it is
 * the mall's delegate, the page handles the mall's go-home request by returning to the first tab's
 * root.
 */
#include "mall/KXMyGoldViewController.h"

#include "account/KXAccountManager.h"
#include "core/Localization.h"
#include "mall/KXWalletLayout.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ResizeWatch.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

namespace {

const QString kGoldPageName = QStringLiteral("我的金币");

} // namespace

KXMyGoldViewController::KXMyGoldViewController(QObject* parent) : BaseViewController(parent) {}

double KXMyGoldViewController::scaleFactor() {
    // 0 means not yet computed, because the value depends on the device type and is then cached.
    if (m_scaleFactor == 0)
        m_scaleFactor = KXWalletLayout::scaleFactor(Screen::isTablet());
    return m_scaleFactor;
}

void KXMyGoldViewController::loadView() {
    auto* page = new QWidget;
    page->resize(Screen::size());
    // Every resize of the page reruns the layout, including resizes that happen before viewDidLoad
    // has built the subviews.
    ResizeWatch::install(page, [this] { layoutSubviews(); });
    setView(page);
}

void KXMyGoldViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Gold"));
    QWidget* page = view();
    m_background = KXMyGoldBGView::instanceBGView(page);
    m_background->setPosterImageViewWithImageName(KXLocalizedString("myGold_dazibao"));
    // The count as it is now; later changes of the balance do not show here.
    const auto profile = KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    m_goldNumLabel = new QLabel(page);
    m_goldNumLabel->setObjectName(QStringLiteral("goldNumLabel"));
    m_goldNumLabel->setFont(Fonts::boldSystemFont(25));
    QPalette palette = m_goldNumLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(252, 247, 84));
    m_goldNumLabel->setPalette(palette);
    // A missing profile or coin count shows 0.
    m_goldNumLabel->setText(QString::number(qint32(profile ? profile->coins.value_or(0) : 0)));
    m_coin = new ImageView(page);
    m_coin->setObjectName(QStringLiteral("goldCoin"));
    m_coin->setImage(KXAppImage::named(QStringLiteral("dashang-jinbi03")));
    m_goldUse = KXGoldUseView::instanceGoldUseView(page);
    m_goldUse->setDelegate(this);
    m_goldUse->setLabelTextWithGoldUseText(KXLocalizedString("Coins can be used"),
                                           KXLocalizedString("RedeemGift"), KXLocalizedString("BuyMaterial"),
                                           KXLocalizedString("PlayGame"));
    layoutSubviews();
}

void KXMyGoldViewController::layoutSubviews() {
    // The gold-use view is created last in viewDidLoad, so until it exists the other subviews may
    // not exist either, and a layout is skipped.
    if (!m_goldUse)
        return;
    const QSizeF size = view()->size();
    m_background->setGeometry(view()->rect());
    // The label's frame depends on the width of its current text, so the coin placed after it
    // moves with the number of digits.
    const double textWidth = m_goldNumLabel->fontMetrics().horizontalAdvance(m_goldNumLabel->text());
    const QRectF label = KXWalletLayout::goldLabelFrame(size, scaleFactor(), textWidth);
    m_goldNumLabel->setGeometry(label.toRect());
    m_coin->setGeometry(KXWalletLayout::coinFrame(label).toRect());
    m_goldUse->setGeometry(KXWalletLayout::goldUseFrame(size, scaleFactor()).toRect());
}

void KXMyGoldViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kGoldPageName);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXMyGoldViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kGoldPageName);
}

void KXMyGoldViewController::handleGiftButtonClick() {
    NavigationController* mall = KXUtil::getMallNavigationController();
    if (!mall)
        return;
    // Becoming the mall's delegate routes its go-home request to letUsGoHome on this page.
    if (auto* stack = qobject_cast<KXMallNavigationController*>(mall))
        stack->setMallDelegate(this);
    // Presents from the tab bar controller when there is one, otherwise from this page.
    if (TabBarController* tabs = tabBarController())
        tabs->presentViewController(mall, true);
    else
        presentViewController(mall, true);
}

void KXMyGoldViewController::handleShopButtonClick() {
    ViewController* shop = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kShopBaseViewController);
    // Without a navigation controller nothing holds the new page, so it is deleted. A null pointer
    // is also passed safely to delete.
    if (shop && navigationController())
        navigationController()->pushViewController(shop, true);
    else
        delete shop;
}

void KXMyGoldViewController::handleGameButtonClick() {
    // Uses this page's own storyboard, falling back to the main storyboard when the name is empty.
    const QString storyboard = storyboardName().isEmpty() ? KXScreenIds::kMainStoryboard : storyboardName();
    ViewController* game =
        KXUtil::getViewControllerFromStoryboard(storyboard, KXScreenIds::kGameViewController);
    if (game && navigationController())
        navigationController()->pushViewController(game, true);
    else
        delete game;
}

void KXMyGoldViewController::letUsGoHome() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Selects the first tab before popping, so the user lands on the home tab's root.
    if (TabBarController* tabs = navigation->tabBarController())
        tabs->setSelectedIndex(0);
    navigation->popToRootViewController(true);
}

void KXMyGoldViewController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
