#pragma once
// The reward HUD's arithmetic, without widgets: the frames of the coin and sign-in contents, the
// progress fill, the flying coin's layout, and the coin sack's random draws (from the injectable
// random source, so a seeded test sees the same coins every time).
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace WZRewardLayout {

// ---- contents ------------------------------------------------------------------------------
inline constexpr double kLineHeight = 20;
inline constexpr double kWideButton = 300;
inline constexpr double kNarrowButton = 145;
inline constexpr double kButtonHeight = 40;
inline constexpr QSizeF kCloseSize{60, 60};
inline constexpr double kTrackWidth = 290;
inline constexpr double kTrackHeight = 2;
inline constexpr QSizeF kMarkerSize{12, 6};
inline constexpr QSizeF kDayLabelSize{200, 15};
inline constexpr QSizeF kMonthRewardLabelSize{190, 15};

struct Content {
    QRectF title;
    QRectF rewardLine;
    QRectF mainButton;
    QRectF detailButton;
    QRectF closeButton;
    // Sign-in content only.
    QRectF track;
    QRectF sevenDayMarker;
    QRectF monthMarker;
    QRectF sevenDayLabel;
    QRectF sevenDayRewardLabel;
    QRectF monthLabel;
    QRectF monthRewardLabel;
};
// Frames in a content view of this size; the detail button decides the buttons' widths.
Content coinContent(const QSizeF& view, bool hasDetailButton);
Content signInContent(const QSizeF& view, bool hasDetailButton);
// The fill's width: the track's share of the days signed (not clamped), 0 for a month of 0 days.
double progressWidth(qint64 signDayCurrent, qint64 signDayMax);

// ---- the flying coin -------------------------------------------------------------------------
inline constexpr QSizeF kHoveringCoinSize{100, 24};
inline constexpr int kHoveringFadeMs = 1000;
inline constexpr int kHoveringMoveMs = 1000;
inline constexpr double kHoveringTravel = 20;
// Size class 0: 25-point picture, 19-point text; 1: 22, 16; any other: 18, 13.
double hoveringPictureSide(qint64 sizeClass);
double hoveringFontSize(qint64 sizeClass);
struct HoveringCoin {
    QRectF picture;
    QRectF label;
};
HoveringCoin hoveringCoin(qint64 sizeClass, const QSizeF& labelSize);

// ---- the coin sack ---------------------------------------------------------------------------
inline constexpr QSizeF kSackSize{260, 179};
inline constexpr double kSackCentreToTop = 89;
inline constexpr QSizeF kCoinSize{40, 40};
inline constexpr double kBackLightSide = 400;
inline constexpr int kSackMs = 1000;
inline constexpr int kBackLightMs = 1000;
inline constexpr int kSpinMs = 1000;
inline constexpr int kSpinRepeats = 4;
inline constexpr double kSpinRadians = 4.712389; // three quarters of a turn a second
inline constexpr int kItemsFadeMs = 1000;
inline constexpr int kProgressMs = 1500;

// The sack's full frame in a view of this size.
QRectF sackFrame(const QSizeF& view);
struct CoinDraws {
    int count = 0;
    QList<int> spacings; // above each coin, 50 to 79
    QList<int> pictures; // 0 to 7: "jinbi00N"
    QList<double> lefts; // coin left edges
};
// The draws at building: count, spacings, then per coin its picture and left edge.
CoinDraws drawCoins(const QSizeF& view);
QString coinPicture(int index);
// A coin's landing centre y (drawn at each landing).
double drawLandingY(const QSizeF& view);
// How long coin i falls: the running sum of spacings (from 0.2) over 1600, plus 0.2 s.
int fallMs(double interval);

} // namespace WZRewardLayout
