/*
 * Geometry and text helpers for the wallet pages; each function works from its arguments alone and
 * keeps no state.
 */
#include "mall/KXWalletLayout.h"

#include "core/Localization.h"

namespace KXWalletLayout {

double scaleFactor(bool pad) {
    return pad ? 0.75 : 2.0 / 3.0;
}

QRectF goldLabelFrame(const QSizeF& view, double scale, double textWidth) {
    const double width = textWidth + 5;
    // For a 320×480 view, scale 2/3 and text 45 wide: width 50, left 160 + 15 − 25 = 150, top 320.
    return {view.width() / 2 + 15 - width / 2, scale * view.height(), width, 30};
}

QRectF coinFrame(const QRectF& goldLabel) {
    return {goldLabel.left() - 30, goldLabel.top(), 30, 30};
}

QRectF goldUseFrame(const QSizeF& view, double scale) {
    const double top = scale * view.height() + 40;
    return {0, top, view.width(), qMax(0.0, view.height() - top)};
}

QString balanceText(const QString& title, qint64 value) {
    return KXLocalizedString("%1：%2").arg(title).arg(value);
}

QString diamondText(qint64 gems) {
    return QStringLiteral("× %1 = ").arg(gems);
}

QPair<int, int> diamondAccentRange(const QString& text) {
    // For "× 5 = ", six characters, this gives {0, 4}; qMax keeps text shorter than two characters
    // at 0.
    return {0, int(qMax<qsizetype>(0, text.size() - 2))};
}

QString coinText(qint64 coins) {
    return KXLocalizedString("%1金币").arg(coins);
}

QString confirmMessage(qint64 gems) {
    return QStringLiteral("%1 %2 %3")
        .arg(KXLocalizedString("Exchange will spend"))
        .arg(gems)
        .arg(KXLocalizedString("diamond"));
}

int rowOfTag(int tag, int rowCount) {
    const int row = tag - kExchangeTagBase;
    // With base 100 and 5 rows, tag 103 gives row 3, while tags 99 and 105 both give −1.
    return row >= 0 && row < rowCount ? row : -1;
}

} // namespace KXWalletLayout
