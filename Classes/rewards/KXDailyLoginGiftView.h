#pragma once
// The weekly sign-in gift: a full-window overlay with the seven tiles of the sign-in run (day 1 on
// the Monday tile, day 7 on the Sunday tile, which keeps its reward hidden in a chest until that
// day), the days signed in a row, the days since the user joined, and an OK button, the only way
// out. Showing it consumes the pending sign-in reward records ("KeyDaySignRewardData" and
// "KeySevenDayRewardData" become empty), so the tab bar does not show it again at its next load.
//
// Only the window holds a popup: it deletes itself once hidden.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ImageView;
class KXDailyLoginGiftItemView;
class KXPlainButton;
class QLabel;

class KXDailyLoginGiftView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kCardWidth = 340;
    static constexpr double kCardMinMargin = 8;
    static constexpr QSizeF kHeaderSize{220, 80};
    static constexpr double kTileGap = 9;
    static constexpr double kRowGap = 10;
    static constexpr double kSecondRowShift = 10;
    static constexpr QSizeF kButtonSize{246, 44};
    static constexpr int kTransitionMs = 200;
    static constexpr int kHideMs = 300;

    // Builds a new popup from "KeySignDayCount" and shows it; null only when there is no window.
    static KXDailyLoginGiftView* showWithAnimation(bool animation);

    // currentDay: days signed in a row; totalDays: days since the user joined.
    KXDailyLoginGiftView(const QStringList& titles, qint64 currentDay, qint64 totalDays, bool showAnimation,
                         QWidget* parent = nullptr);
    ~KXDailyLoginGiftView() override;

    // Lays the popup over the key window (once) and empties the two reward records (always).
    void show();
    // Fades out and goes away.
    void hide();
    void didTappedButton();
    // The layout pass: frames, then the tick animation when it is still due.
    void layoutSubviews();
    void showAnimationOnCurrentDay();
    void makeConstrains();
    void makeGiftsConstrains();

    QStringList titles() const { return m_titles; }
    qint64 currentDay() const { return m_currentDay; }
    bool showAnimation() const { return m_showAnimation; }

    // Each part is made at its first read.
    QWidget* container();
    ImageView* backgroundImageView();
    ImageView* headerImageView();
    QLabel* tesselDayCountLabel();
    QWidget* giftItemContainer();
    QLabel* loginDayCountLabel();
    QLabel* buttonInfoLabel();
    KXPlainButton* button();
    // Monday (0) to Sunday (6).
    KXDailyLoginGiftItemView* giftItemView(int index) const;
    KXDailyLoginGiftItemView* giftMondayItemView() const { return giftItemView(0); }
    KXDailyLoginGiftItemView* giftTuesdayItemView() const { return giftItemView(1); }
    KXDailyLoginGiftItemView* giftWednesdayItemView() const { return giftItemView(2); }
    KXDailyLoginGiftItemView* giftThursdayItemView() const { return giftItemView(3); }
    KXDailyLoginGiftItemView* giftFridayItemView() const { return giftItemView(4); }
    KXDailyLoginGiftItemView* giftSaturdayItemView() const { return giftItemView(5); }
    KXDailyLoginGiftItemView* giftSundayItemView() const { return giftItemView(6); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QRectF cardFrame() const;
    QString titleAt(int index) const;
    void setCardTexts(qint64 dayCount, qint64 memberDays);

    QStringList m_titles;
    qint64 m_currentDay = 0;
    bool m_showAnimation = false;
    bool m_hiding = false;
    QPointer<QWidget> m_container;
    QPointer<ImageView> m_background;
    QPointer<ImageView> m_header;
    QPointer<QLabel> m_tesselDays;
    QPointer<QWidget> m_tileArea;
    QPointer<QLabel> m_loginDays;
    QPointer<QLabel> m_buttonInfo;
    QPointer<KXPlainButton> m_button;
    QList<QPointer<KXDailyLoginGiftItemView>> m_tiles;
    QPointer<QWidget> m_pinnedTo;
};
