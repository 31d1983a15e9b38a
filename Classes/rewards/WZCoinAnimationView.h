#pragma once
// The coin sack: a money sack grows in the middle, forty-odd coins (40 to 49) drop into it one
// after another, and a halo of light spins behind it. When the last coin has landed the delegate
// hears coinAnimationDidEnd. A tap while it runs jumps to the end: the sack full size, the coins in
// it, the halo spinning; the coins do not fall afterwards. Every timing runs on the animation clock.
#include "rewards/WZRewardLayout.h"
#include "ui/ImageView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The content view behind the animation (a QObject implementing it, held weakly).
class WZCoinAnimationDelegate {
  public:
    virtual ~WZCoinAnimationDelegate() = default;
    virtual void coinAnimationDidBegin() = 0;
    virtual void coinAnimationDidEnd() = 0;
};

class WZCoinAnimationView : public QWidget {
    Q_OBJECT
  public:
    explicit WZCoinAnimationView(const QRect& frame, QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    bool animating() const { return m_animating; }
    qint64 coinCount() const { return m_draws.count; }
    QList<ImageView*> coins() const;
    QList<int> coinBetweenArray() const { return m_draws.spacings; }
    ImageView* backLight() const { return m_backLight; }
    ImageView* sackOutside() const { return m_sackOutside; }
    ImageView* sackInside() const { return m_sackInside; }
    // The halo's turn now, in radians.
    double backLightRotation() const { return m_rotation; }
    // Whether the halo spins now.
    bool isSpinning() const { return m_spin != 0; }

    void beginRewardAnimation();
    void finishRewardAnimation();
    void showSackWithAnimation(bool animated, std::function<void()> completeBlock);
    void moveCoinsWithAnimation(bool animated, std::function<void()> completeBlock);
    void showBackLightWithAnimation(bool animated);
    void hideBackLightWithAnimation(bool animated);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void viewDidClick();
    void reportEnd();
    void rotateView();
    void setRotation(double radians);

    QPointer<QObject> m_delegate;
    bool m_animating = false;
    double m_coinMoveInterval = 0;
    WZRewardLayout::CoinDraws m_draws;
    QList<QPointer<ImageView>> m_coins;
    QPointer<ImageView> m_backLight;
    QPointer<ImageView> m_sackOutside;
    QPointer<ImageView> m_sackInside;
    int m_spin = 0;
    double m_rotation = 0;
};
