/*
 * Pure rule and layout functions for the card game, with no nodes and no shared state. They cover
 * the idle play texts from today's free and paid counts, the card faces and what remains to deal
 * after a draw, the prize icons and face texts, the coin-hit rate, the background's cover size and
 * the two menu button frames.
 */
#include "games/KXCardRules.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"

#include <algorithm>

namespace KXCardRules {

PlayTexts playTexts(qint64 freeGames, qint64 paidGames, qint64 price) {
    PlayTexts texts;
    // Free and paid games count together. The button reads "Free" while any free game remains,
    // else the price: 0 free, 2 paid and price 50 give help text with 2 and the button "50".
    if (freeGames >= 1 || paidGames >= 1) {
        texts.help = KXLocalizedString("Can play {NUM} time today")
                         .replace(QStringLiteral("{NUM}"), QString::number(freeGames + paidGames));
        texts.button = freeGames >= 1 ? KXLocalizedString("Free") : QString::number(price);
        texts.showButton = true;
    } else {
        texts.help = KXLocalizedString("Play time is used up, you can play tomorrow");
    }
    return texts;
}

QList<qint64> faces() {
    return {20, 100, 1, 1};
}

QList<qint64> facesToDeal(qint64 number) {
    QList<qint64> left = faces();
    // removeOne drops only the first match, so a draw of 1 leaves {20, 100, 1}. A draw of 0
    // matches nothing, and all four faces are dealt.
    left.removeOne(number);
    return KXUtil::shuffleArray(left);
}

QString iconNameWithNumber(qint64 number) {
    if (number == 20)
        return QStringLiteral("sack_middle");
    if (number == 1)
        return QStringLiteral("sack_small");
    return QStringLiteral("sack_large");
}

QString faceText(qint64 number) {
    return number == 0 ? QStringLiteral("ZERO") : QString::number(number);
}

int coinHitRate(qint64 prize) {
    if (prize == 100)
        return 1;
    if (prize == 20)
        return 4;
    if (prize == 1)
        return 60;
    return 0;
}

QSizeF backgroundSize(const QSizeF& scene) {
    // The width is fixed first at the 750 : 1334 aspect. If that is shorter than the scene, both
    // sides grow by one factor so the height covers it: a 375×812 scene gives 375×667, scaled by
    // 812 ÷ 667 to about 456.5×812.
    QSizeF size(scene.width(), scene.width() / 750.0 * 1334.0);
    if (size.height() > 0 && size.height() < scene.height())
        size *= scene.height() / size.height();
    return size;
}

double menuScale(double width) {
    return std::min(width / kDefaultGameWidth, 1.6);
}

MenuButtons menuButtons(double width, double tableHalfHeight) {
    const double s = menuScale(width);
    // b is the margin left when the 320-point pair is centred. Each button centre sits 71.7 scaled
    // points, half its width, in from that margin: width 375 gives s 1, b 27.5 and centres at 99.2
    // and 275.8.
    const double b = (width - 320 * s) / 2;
    const QSizeF size(143.4 * s, 125.4 * s);
    const auto at = [&size](double x, double y) {
        return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
    };
    return {at(b + 71.7 * s, tableHalfHeight), at(width - b - 71.7 * s, tableHalfHeight)};
}

} // namespace KXCardRules
