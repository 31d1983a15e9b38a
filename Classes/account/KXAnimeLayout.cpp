/*
 * Computes the intro animation's layout as plain values. scaleFor and shownSizes fix each
 * picture's shown size, restingCentres places every picture on its own page from those sizes, and
 * footholdBelow gives the foothold's waiting spot. stepsOfPage lists, for pages 1 to 5, which
 * picture goes where and after what delay, and backgroundOfPage names the backdrop to swap in.
 * KXAnimeView turns these numbers into frames and animations.
 */
#include "account/KXAnimeLayout.h"

#include "core/Localization.h"

#include <QtGlobal>

namespace KXAnimeLayout {

QString pictureKey(Figure figure) {
    // The order must match the Figure enum exactly, because a figure's value indexes this table.
    static const char* const names[kFigureCount] = {"UFO",
                                                    "ChuShou",
                                                    KX_TEXT("AnimeText01"),
                                                    "Earth",
                                                    KX_TEXT("AnimeText02"),
                                                    "Foothold",
                                                    KX_TEXT("AnimeText03"),
                                                    "TSGirl03",
                                                    "TSGirl04",
                                                    KX_TEXT("AnimeText04"),
                                                    "TSGirl05",
                                                    KX_TEXT("AnimeText05"),
                                                    KX_TEXT("AnimeText06")};
    // Any value outside 0 to 12 gives an empty name, not an out-of-bounds read.
    return figure >= 0 && figure < kFigureCount ? QString::fromLatin1(names[figure]) : QString();
}

bool isCaption(Figure figure) {
    return figure == AnimeText01 || figure == AnimeText02 || figure == AnimeText03 || figure == AnimeText04 ||
           figure == AnimeText05 || figure == AnimeText06;
}

double scaleFor(double screenWidth) {
    // A 414-wide screen scales by 1.104; a 768-wide one would give 2.048 and is capped at 1.5.
    return qMin(screenWidth / 375.0, kMaxScale);
}

Sizes shownSizes(const std::array<QSizeF, kFigureCount>& natural, double scale, double viewWidth) {
    Sizes sizes;
    for (int i = 0; i < kFigureCount; ++i)
        sizes[i] = natural[i] * scale;
    // The foothold ignores the scale: a natural 300 by 80 on a 414-wide view at scale 1.1 is shown
    // 414 by 80.
    sizes[Foothold] = QSizeF(viewWidth, natural[Foothold].height());
    return sizes;
}

std::array<QPointF, kFigureCount> restingCentres(const QSizeF& view, const Sizes& s) {
    const double w = view.width();
    const double h = view.height();
    std::array<QPointF, kFigureCount> c;
    c[Ufo] = QPointF(w / 2 - s[Ufo].width() / 2, h / 4);
    // Centres are chained: each caption or companion is set from the shown half-heights of its
    // neighbours, so a changed picture size moves everything below it.
    c[ChuShou] = QPointF(w / 2, h / 4 + s[Ufo].height() / 2 + s[ChuShou].height() / 2);
    c[AnimeText01] =
        QPointF(w / 2, c[ChuShou].y() + s[ChuShou].height() / 2 + s[AnimeText01].height() / 2 + 20);
    c[Earth] = QPointF(w / 2, h / 2 - 30);
    c[AnimeText02] = QPointF(w / 2, h / 2 - 30 + s[Earth].height() / 2 + 20);
    // The foothold's bottom edge meets the view's bottom; with a height of 100 on a 667-high view
    // the centre is at 617, and TSGirl03 then sits 30 above its top edge.
    c[Foothold] = QPointF(w / 2, h - s[Foothold].height() / 2);
    c[TSGirl03] = QPointF(w / 2, h - s[Foothold].height() / 2 - s[TSGirl03].height() / 2 - 30);
    c[AnimeText03] = QPointF(w / 2, c[TSGirl03].y() + s[TSGirl03].height() / 2 + 10);
    c[TSGirl04] = QPointF(w / 2, h - s[TSGirl04].height() / 2);
    c[AnimeText04] = QPointF(w / 2, c[TSGirl04].y() - s[TSGirl04].height() / 2 - s[AnimeText04].height() / 2);
    c[TSGirl05] = QPointF(w / 2, h / 2 - 30);
    // TSGirl05 shares Earth's centre, and its two captions overlap the picture's top and bottom
    // edges by 10.
    c[AnimeText05] = QPointF(w / 2, h / 2 - 30 - s[TSGirl05].height() / 2 - s[AnimeText05].height() / 2 + 10);
    c[AnimeText06] = QPointF(w / 2, h / 2 - 30 + s[TSGirl05].height() / 2 + s[AnimeText06].height() / 2 - 10);
    return c;
}

QPointF footholdBelow(const QSizeF& view, const QSizeF& foothold) {
    // The top edge lands on the bottom edge: on a 667-high view a 100-high foothold is centred at
    // 717.
    return QPointF(view.width() / 2, view.height() + foothold.height() / 2);
}

QList<Step> stepsOfPage(int page) {
    using T = Target;
    // Each page also sends the neighbouring pages' pictures to their waiting places, the previous
    // page's to the left and the next page's to the right or hidden, so a page looks right whether
    // it is reached by swiping forward or back. Steps with the same delay move together; 200, 400
    // and 600 stagger the entrances.
    switch (page) {
    case 1:
        return {{Ufo, T::Rest, 0},
                {Earth, T::Hide, 0},
                {AnimeText02, T::OutRight, 0},
                {ChuShou, T::Rest, 200},
                {AnimeText01, T::Rest, 400}};
    case 2:
        return {{Ufo, T::OutLeft, 0},    {ChuShou, T::OutLeft, 0},   {AnimeText01, T::OutLeft, 0},
                {Foothold, T::Below, 0}, {TSGirl03, T::OutRight, 0}, {AnimeText03, T::OutRight, 0},
                {Earth, T::Show, 200},   {AnimeText02, T::Rest, 400}};
    case 3:
        return {{Earth, T::Hide, 0},           {AnimeText02, T::OutLeft, 0}, {TSGirl04, T::OutRight, 0},
                {AnimeText04, T::OutRight, 0}, {Foothold, T::Rest, 200},     {TSGirl03, T::Rest, 400},
                {AnimeText03, T::Rest, 600}};
    case 4:
        return {{Foothold, T::Below, 0},  {TSGirl03, T::OutLeft, 0},     {AnimeText03, T::OutLeft, 0},
                {TSGirl05, T::Hide, 0},   {AnimeText05, T::OutRight, 0}, {AnimeText06, T::OutRight, 0},
                {TSGirl04, T::Rest, 200}, {AnimeText04, T::Rest, 400}};
    case 5:
        return {{TSGirl04, T::OutLeft, 0},
                {AnimeText04, T::OutLeft, 0},
                {TSGirl05, T::Show, 200},
                {AnimeText05, T::Rest, 400},
                {AnimeText06, T::Rest, 600}};
    default:
        // Page 6 and any other number give an empty list.
        return {};
    }
}

QString backgroundOfPage(int page) {
    if (page == 4)
        return QStringLiteral("BG_Starry");
    if (page == 5)
        return QStringLiteral("BG_Spotlight");
    // An empty name means the caller keeps the backdrop already showing.
    return {};
}

} // namespace KXAnimeLayout
