#pragma once
// The wallet pages' arithmetic and texts, without widgets: where the gold page puts the coin count,
// its coin and the uses of coins (by the page's scale factor: the count at two thirds of the height on
// a phone, three quarters on a tablet), and the account page's row texts and button tags.
#include <QPair>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace KXWalletLayout {

inline constexpr double kRowHeight = 50;
inline constexpr int kExchangeTagBase = 100;

double scaleFactor(bool pad);
// The coin count: its text's width + 5 and 30 high, its top at scale × height, its centre 15 points
// right of the view's centre.
QRectF goldLabelFrame(const QSizeF& view, double scale, double textWidth);
// The 30-point coin: the label's top, its right edge on the label's left edge.
QRectF coinFrame(const QRectF& goldLabel);
// The uses of coins: the full width from scale × height + 40 down to the bottom.
QRectF goldUseFrame(const QSizeF& view, double scale);

// "%1：%2" with the full-width colon (a key: English reads "My coins: 320").
QString balanceText(const QString& title, qint64 value);
// A tier's "× 5 = " and the part of it in the brand colour (all but the last two characters).
QString diamondText(qint64 gems);
QPair<int, int> diamondAccentRange(const QString& diamondText);
// A tier's "100金币" (a key: English reads "100 coins").
QString coinText(qint64 coins);
// The confirmation's message: "Exchange will spend 5 diamond" (localised words).
QString confirmMessage(qint64 gems);
// The row of an exchange button's tag, or −1.
int rowOfTag(int tag, int rowCount);

} // namespace KXWalletLayout
