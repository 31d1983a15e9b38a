#pragma once
// The gold page ("KXMyGoldViewController" of "Main", title "Gold"): the poster, the user's coin count
// as it was when the page loaded, with a coin beside it, and the uses of coins below. Redeeming gifts
// presents the mall's navigation from the tab bar controller; buying material pushes the material shop
// ("KXShopBaseViewController"); playing pushes the game house ("KXGameViewController"). When the user
// leaves the mall for home (letUsGoHome), the page selects the first tab and pops its stack to the root.
// Frames come from KXWalletLayout.
#include "mall/KXGoldViews.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXMallNavigationController.h"

class ImageView;
class QLabel;

class KXMyGoldViewController : public BaseViewController,
                               public KXGoldUseViewProtocol,
                               public KXMallNavigationDelegate {
    Q_OBJECT
  public:
    explicit KXMyGoldViewController(QObject* parent = nullptr);

    QLabel* goldNumLabel() const { return m_goldNumLabel; }
    ImageView* coinView() const { return m_coin; }
    KXMyGoldBGView* backgroundView() const { return m_background; }
    KXGoldUseView* goldUseView() const { return m_goldUse; }
    // 0.75 on a tablet, 2/3 on a phone; computed once.
    double scaleFactor();

    void handleGiftButtonClick() override;
    void handleShopButtonClick() override;
    void handleGameButtonClick() override;
    // The mall's go-home request (the page is the delegate of the mall it opens).
    void letUsGoHome() override;
    void onBack();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutSubviews();

    double m_scaleFactor = 0;
    KXMyGoldBGView* m_background = nullptr;
    QLabel* m_goldNumLabel = nullptr;
    ImageView* m_coin = nullptr;
    KXGoldUseView* m_goldUse = nullptr;
};
