#pragma once
// The intro animation's arithmetic, without widgets: the picture scale, where each picture rests on
// its page, where it waits off its page, and what each of the six pages moves (a table of steps).
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <array>

namespace KXAnimeLayout {

enum Figure {
    Ufo,
    ChuShou,
    AnimeText01,
    Earth,
    AnimeText02,
    Foothold,
    AnimeText03,
    TSGirl03,
    TSGirl04,
    AnimeText04,
    TSGirl05,
    AnimeText05,
    AnimeText06,
    kFigureCount
};
// Picture names in the order above; the captions are localised keys (each language brings its own).
QString pictureKey(Figure figure);
bool isCaption(Figure figure);

inline constexpr int kPageCount = 6;
inline constexpr int kMoveMs = 500;
inline constexpr int kStepDelayMs = 200;
inline constexpr double kMaxScale = 1.5;
inline constexpr double kWiggleRadians = 0.1;
inline constexpr int kWiggleHalfMs = 100;
inline constexpr int kWiggleRepeats = 4;

// The screen's width over 375, at most 1.5.
double scaleFor(double screenWidth);

// Sizes of the pictures as shown: natural size times the scale, the foothold as wide as the view
// at its natural height.
using Sizes = std::array<QSizeF, kFigureCount>;
Sizes shownSizes(const std::array<QSizeF, kFigureCount>& natural, double scale, double viewWidth);

// Centres of every picture on its page.
std::array<QPointF, kFigureCount> restingCentres(const QSizeF& view, const Sizes& sizes);
// The foothold's waiting place under the bottom edge.
QPointF footholdBelow(const QSizeF& view, const QSizeF& foothold);

enum class Target { Rest, OutLeft, OutRight, Below, Show, Hide };
struct Step {
    Figure figure;
    Target target;
    int delayMs;
};
// What a page (1 to 6) moves; page 6 moves nothing (it ends the introduction).
QList<Step> stepsOfPage(int page);
// The background of a page: "BG_Spotlight" on page 5, "BG_Starry" on page 4 (set at once), none else.
QString backgroundOfPage(int page);
// The wiggle follows the move of this picture on page 4.
inline constexpr Figure kWiggleFigure = TSGirl04;

} // namespace KXAnimeLayout
