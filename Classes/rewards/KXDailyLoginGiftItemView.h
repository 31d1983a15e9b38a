#pragma once
// One day tile of the weekly sign-in gift: the day's picture, a star, a chest cover (hidden unless
// set), the reward title, a dark mask and a tick, stacked in that order from back to front. A
// ticked tile shows the mask and the tick.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class ImageView;
class QLabel;

class KXDailyLoginGiftItemView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kStarFactor = 0.37;
    static constexpr double kChestFactor = 0.48;
    static constexpr double kTickFactor = 0.6;
    static constexpr double kCentreLift = 3;
    static constexpr double kTitleBottom = 5;
    static constexpr double kBigTick = 250;
    static constexpr QSizeF kSmallTick{45, 35};
    static constexpr int kGrowDelayMs = 200;
    static constexpr int kGrowMs = 300;
    static constexpr int kFallMs = 300;

    KXDailyLoginGiftItemView(const QImage& backgroundImage, const QString& title, bool tick,
                             QWidget* parent = nullptr);
    ~KXDailyLoginGiftItemView() override;

    // Each part is made at its first read.
    ImageView* backgroundImageView();
    ImageView* centerImageView();
    ImageView* centerCoverImageView();
    QLabel* titleLabel();
    QWidget* maskView();
    ImageView* tickImageView();

    // The tick grows faint over the whole tile area, then falls onto the tile while it darkens.
    void showTickWithAnimation();
    // Where the tile's parts go for its current size.
    void layoutParts();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    enum class TickPlace { Tile, AreaCentre, OnTile };
    void placeTick();

    QPointer<ImageView> m_background;
    QPointer<ImageView> m_center;
    QPointer<ImageView> m_cover;
    QPointer<QLabel> m_title;
    QPointer<QWidget> m_mask;
    QPointer<ImageView> m_tick;
    TickPlace m_tickPlace = TickPlace::Tile;
};
