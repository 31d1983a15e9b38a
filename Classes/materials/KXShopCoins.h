#pragma once
// The round coin-balance badge that floats in the bottom-right corner of the window while a shop
// screen shows: the "gold" picture above the signed-in user's coins (0 for nobody). It takes no taps.
// It belongs to the window, not to the screen: the screen hides it before it goes (so does the
// badge's own end).
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include "ui/Button.h"

class KXShopCoins : public QObject {
    Q_OBJECT
  public:
    static constexpr double kSide = 54;
    static constexpr double kMargin = 15;

    // Builds the badge and shows it over the key window.
    explicit KXShopCoins(QObject* parent = nullptr);
    ~KXShopCoins() override;

    // Shows the balance of now.
    void updateConisConunt();
    // Removes the badge; later updates change nothing.
    void hideCoins();
    Button* coinsBtn() const { return m_coinsBtn; }

    // Its place in a window of the given size.
    static QRectF frameIn(const QSizeF& window);
    // The signed-in user's coins as the badge shows them.
    static QString balanceText();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QPointer<Button> m_coinsBtn;
    QPointer<QWidget> m_window;
};
