#pragma once
// What the mall's screens write and measure, without widgets: the texts of a good (name, price in
// coins, struck market price, exchanged count, origin, the exchanged share), the limited exchange's
// countdown texts, the sizes of the goods cells and of the recommended grid, the type strip's choice
// of types and the titles of the five item types. Screens and cells draw what these answer.
//
// Use: a cell calls KXMallTexts::coinPrice(*item); a header KXMallCountdown::header(seconds, true)
// and accents the answer's ranges. All sizes are in points from the screen width given.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantList>

class JSMItem;

namespace KXMallTexts {

// item_name, else empty.
QString name(const JSMItem& item);
// item_gold and "goldCoin"; empty without item_gold.
QString coinPrice(const JSMItem& item);
// "price:", a blank, item_price and "Yuan" (the cells strike it through); empty when item_price is
// absent or its integer value is 0.
QString marketPrice(const JSMItem& item);
// The detail's form: "price:", item_price and "Yuan" without the blank; empty as above.
QString detailMarketPrice(const JSMItem& item);
// item_exnum and "exchangeNum"; empty without item_exnum.
QString exchanged(const JSMItem& item);
// "Come From" and come_from; empty without one.
QString origin(const JSMItem& item);
// The detail's count: "Only remain", the pieces left and "unit" for the limited exchange (item_type
// 1), else the exchanged count.
QString detailCount(const JSMItem& item);
// A price as the server sent it: whole numbers without decimals ("39.00" → "39").
QString number(double value);

struct Progress {
    QString text; // "Exchanged 35.0%", "Exchanged 0%"
    double value; // 0…1 for the bar
};
// The exchanged share of the limited exchange; no total (or none offered) counts as 0.
Progress progress(const JSMItem& item);

} // namespace KXMallTexts

namespace KXMallCountdown {

struct Range {
    int start;
    int length;
};
struct Text {
    QString text;
    QList<Range> accents; // the three numbers, then the arrows when asked
};
// "Countdown: {HH}Hor {MM}Min {SS}Sec" with the hours (unbounded), minutes and seconds without
// leading zeros; " >>" appended when the countdown can be tapped. Negative seconds count as 0.
Text header(qint64 seconds, bool withArrows);
// "Time To End 1:2:5", or "Time To End 00:00:00" when nothing is left.
QString detail(qint64 seconds);

} // namespace KXMallCountdown

namespace KXMallSizes {

// KXMItemCollectionCell (and KXClassifyEditCell): half the width less 10 wide, as high plus 105.
QSizeF itemCell(double screenWidth);
// The same without the progress row: 14 less high.
QSizeF itemCellWithoutProgress(double screenWidth);
// KXMItemFullCollectionCell: the width less 10, its picture 358:208, 80 for the texts.
QSizeF fullCell(double screenWidth);
// KXMItemTypeCollectionCell: the width × 100.
QSizeF typeCell(double screenWidth);
// KXMRecommentCell's height for n goods two to a row, 8 between rows; 0 for none.
double recommendHeight(qsizetype count, double screenWidth);

} // namespace KXMallSizes

namespace KXMallTypes {

// The types the strip shows: with five or more, those whose "show_flag" is not 0; with fewer, all.
QVariantList shownTypes(const QVariantList& types);
// The analytics event of a tapped type ("2" "UM_MALL_BIGEDIT" … "5" "UM_MALL_LUCYDRAW"); empty for
// any other.
QString eventFor(const QString& typeId);
// The localised titles by type (type_id − 1): "Limit Exchange" … "Luky Lottery"; empty beyond them.
QString title(qint64 type);
// The strip's fixed pictures by position.
QString pictureAt(int position);

} // namespace KXMallTypes
