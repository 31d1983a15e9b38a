/*
 * Computes the geometry of the reward content and the random draws of the coin-sack animation, all
 * relative to the view's size and centre. Coin and sign-in content share the title, reward line,
 * buttons and close button, and sign-in adds the progress track with its 7-day and month markers
 * and labels. drawCoins and drawLandingY use Random::next, so each call gives new values.
 */
#include "rewards/WZRewardLayout.h"

#include "core/Clock.h"

#include <cmath>

namespace WZRewardLayout {

namespace {

Content commonContent(const QSizeF& view, bool hasDetailButton, double mainTop) {
    const double w = view.width();
    const double h = view.height();
    Content c;
    c.title = QRectF(0, h / 2 - 160, w, kLineHeight);
    c.rewardLine = QRectF(0, h / 2 - 135, w, kLineHeight);
    const double buttonWidth = hasDetailButton ? kNarrowButton : kWideButton;
    // With a detail button, the narrow main button ends 5 left of centre and the detail button
    // starts 10 past it, leaving a 10-wide gap around the centre. Without one, the wide main
    // button is centred.
    const double mainLeft = hasDetailButton ? w / 2 - 5 - kNarrowButton : w / 2 - kWideButton / 2;
    c.mainButton = QRectF(mainLeft, mainTop, buttonWidth, kButtonHeight);
    // The detail rect is computed even when there is no detail button, always to the right of the
    // main button.
    c.detailButton = QRectF(c.mainButton.right() + 10, mainTop, kNarrowButton, kButtonHeight);
    c.closeButton = QRectF(QPointF(w / 2 + 90, h / 2 - 120), kCloseSize);
    return c;
}

} // namespace

Content coinContent(const QSizeF& view, bool hasDetailButton) {
    return commonContent(view, hasDetailButton, view.height() / 2 + 120);
}

Content signInContent(const QSizeF& view, bool hasDetailButton) {
    const double w = view.width();
    const double h = view.height();
    Content c = commonContent(view, hasDetailButton, h / 2 + 180);
    c.track = QRectF(w / 2 - kTrackWidth / 2, h / 2 + 110, kTrackWidth, kTrackHeight);
    const double markerTop = c.track.top() + 2;
    // The seven-day marker sits at 7/30 of the track, the same spot progressWidth(7, 30) reaches.
    c.sevenDayMarker = QRectF(QPointF(c.track.left() + kTrackWidth * 7 / 30 - 6, markerTop), kMarkerSize);
    c.monthMarker = QRectF(QPointF(c.track.left() + kTrackWidth - 6, markerTop), kMarkerSize);
    const QPointF seven = c.sevenDayMarker.center();
    c.sevenDayLabel =
        QRectF(QPointF(seven.x() - kDayLabelSize.width() / 2, seven.y() + 17 - kDayLabelSize.height() / 2),
               kDayLabelSize);
    c.sevenDayRewardLabel = c.sevenDayLabel.translated(0, 20);
    const QPointF month = c.monthMarker.center();
    c.monthLabel = QRectF(QPointF(month.x() - kDayLabelSize.width(), month.y() + 10), kDayLabelSize);
    c.monthRewardLabel = QRectF(QPointF(c.monthLabel.left(), c.monthLabel.top() + 20), kMonthRewardLabelSize);
    return c;
}

double progressWidth(qint64 signDayCurrent, qint64 signDayMax) {
    if (signDayMax == 0)
        return 0;
    // With signDayMax 30 and signDayCurrent 7, the bar is 7/30 of the track width. A zero maximum
    // gives 0 instead of dividing by zero.
    return kTrackWidth / double(signDayMax) * double(signDayCurrent);
}

double hoveringPictureSide(qint64 sizeClass) {
    // Size class 0 gives 25, class 1 gives 22, and any other class 18.
    return sizeClass == 0 ? 25 : sizeClass == 1 ? 22 : 18;
}

double hoveringFontSize(qint64 sizeClass) {
    return sizeClass == 0 ? 19 : sizeClass == 1 ? 16 : 13;
}

HoveringCoin hoveringCoin(qint64 sizeClass, const QSizeF& labelSize) {
    const double side = hoveringPictureSide(sizeClass);
    const double centreY = kHoveringCoinSize.height() / 2;
    HoveringCoin coin;
    // The picture-plus-label group is centred horizontally but never starts left of 0 when the
    // label is too wide.
    const double left = qMax(0.0, (kHoveringCoinSize.width() - side - labelSize.width()) / 2);
    coin.picture = QRectF(left, centreY - side / 2, side, side);
    const double labelCentreX = coin.picture.center().x() + side + labelSize.width() / 2 - 5;
    coin.label = QRectF(labelCentreX - labelSize.width() / 2, centreY - labelSize.height() / 2,
                        labelSize.width(), labelSize.height());
    return coin;
}

QRectF sackFrame(const QSizeF& view) {
    return QRectF(view.width() / 2 - kSackSize.width() / 2, view.height() / 2 - kSackCentreToTop,
                  kSackSize.width(), kSackSize.height());
}

CoinDraws drawCoins(const QSizeF& view) {
    CoinDraws draws;
    // Draws 40 to 49 coins, each followed by a spacing of 50 to 79.
    draws.count = 40 + int(Random::next() % 10);
    for (int i = 0; i < draws.count; ++i)
        draws.spacings.append(50 + int(Random::next() % 30));
    // The sack's centre in whole points, as it stands before it grows.
    const double centreX = std::floor(view.width() / 2);
    for (int i = 0; i < draws.count; ++i) {
        draws.pictures.append(int(Random::next() & 7));
        // The offset runs from -75 to +14 around the floored centre, and each picture index from 0
        // to 7.
        draws.lefts.append(centreX + int(Random::next() % 90) - 75);
    }
    return draws;
}

QString coinPicture(int index) {
    // Indices 0 to 7 give the names "jinbi000" to "jinbi007".
    return QStringLiteral("jinbi00%1").arg(index);
}

double drawLandingY(const QSizeF& view) {
    // Lands 20 to 59 below the sack's floored top.
    return std::floor(sackFrame(view).top()) + 20 + int(Random::next() % 40);
}

int fallMs(double interval) {
    // The duration is the interval divided by 1600, plus 0.2 s, in milliseconds. An interval of
    // 1000 gives (0.625 + 0.2) * 1000 = 825 ms.
    return int(std::lround((interval / 1600.0 + 0.2) * 1000));
}

} // namespace WZRewardLayout
