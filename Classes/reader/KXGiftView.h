#pragma once
// The full-screen panel in which a reader chooses how many coins to give the comic's author: 1, 10
// and 100 add up, or the user types an amount. Send hands the amount to the block (the reader sends
// the gift); an amount that is not a whole number above 0 is refused with a toast and nothing is
// handed over. After a successful gift the reader calls giftBehaviorFinish: a thank-you picture and
// line, and the panel closes itself 3.8 s later (1.0 s animation, 2.0 s wait, 0.8 s fade-out).
// Timers and fades run on the animation clock.
#include <QPointer>
#include <QWidget>
#include <functional>

class KXPlainButton;
class QLabel;
class QLineEdit;

class KXGiftView : public QWidget {
    Q_OBJECT
  public:
    using CompleteBlock = std::function<void(qint64 amount, KXGiftView* panel)>;
    static constexpr int kFadeMs = 800;
    static constexpr int kItemsFadeMs = 600;
    static constexpr int kThanksMs = 1000;
    static constexpr int kThanksStayMs = 2000;

    // Made over the whole host view (the reader passes its tab bar controller's view); always fades in.
    static KXGiftView* showInView(QWidget* host, bool animation, CompleteBlock completeBlock);

    KXPlainButton* giftButton() const { return m_giftButton; }
    QLineEdit* amountTextField() const { return m_amountField; }
    QWidget* backgroundView() const { return m_backgroundView; }
    qint64 amount() const { return m_amount; }
    // Stores the amount; 0 or more is written into the field.
    void setAmount(qint64 amount);
    // The field's text is a whole number above 0.
    bool giftAmountIsValid() const;
    static bool isValidAmountText(const QString& text);

    void coin1ButtonEvent() { addCoins(1); }
    void coin10ButtonEvent() { addCoins(10); }
    void coin100ButtonEvent() { addCoins(100); }
    void coinAnyButtonEvent();
    void giftButtonEvent();
    void cancelButtonEvent();
    void backgroundViewDidTouch();
    void giftBehaviorFinish();
    void closeGiftView();
    void showPanel(bool animated);
    void hidePanel(bool animated);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    explicit KXGiftView(QWidget* host);
    void addCoins(qint64 coins);
    void layoutItems();

    CompleteBlock m_completeBlock;
    qint64 m_amount = 0;
    QWidget* m_backgroundView;
    QWidget* m_sackView;
    QLineEdit* m_amountField;
    KXPlainButton* m_giftButton;
    QList<QWidget*> m_items;
    bool m_finishing = false;
};
