#pragma once
// The gold page's two views: the poster behind the page (KXMyGoldBGView; the page names the picture by
// the localised value of a key, so each language has its own) and the uses of coins (KXGoldUseView: a
// heading and three buttons, redeem gifts, buy material and play games, with the texts the page gives,
// localised; taps go to the delegate, a QObject implementing KXGoldUseViewProtocol, held weakly).
#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class QLabel;

class KXGoldUseViewProtocol {
  public:
    virtual ~KXGoldUseViewProtocol() = default;
    virtual void handleGiftButtonClick() {}
    virtual void handleShopButtonClick() {}
    virtual void handleGameButtonClick() {}
};

class KXMyGoldBGView : public QWidget {
    Q_OBJECT
  public:
    static KXMyGoldBGView* instanceBGView(QWidget* parent = nullptr);
    ImageView* posterImageView() const { return m_poster; }
    void setPosterImageViewWithImageName(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    explicit KXMyGoldBGView(QWidget* parent);
    ImageView* m_poster;
};

class KXGoldUseView : public QWidget {
    Q_OBJECT
  public:
    static KXGoldUseView* instanceGoldUseView(QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setLabelTextWithGoldUseText(const QString& goldUse, const QString& exchange,
                                     const QString& buyMaterial, const QString& playGame);
    QLabel* goldUseLabel() const { return m_goldUseLabel; }
    QLabel* exchangeLabel() const;
    QLabel* buyMaterialLabel() const;
    QLabel* playGameLabel() const;
    Button* giftButton() const { return m_gift; }
    Button* shopButton() const { return m_shop; }
    Button* gameButton() const { return m_game; }

    void onGift();
    void onShop();
    void onGame();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    explicit KXGoldUseView(QWidget* parent);
    QPointer<QObject> m_delegate;
    QLabel* m_goldUseLabel;
    Button* m_gift;
    Button* m_shop;
    Button* m_game;
};
