/*
 * Turns a good's fields into display text, formats the limited exchange's countdown, and sizes the
 * mall's cells from the screen width, with no widgets involved. Texts drop empty parts and read
 * absent fields as 0. The countdown header swaps each placeholder in the translated template for
 * its number and records where each number sits, so a cell can accent it. The recommended grid's
 * height uses the same cell size as its rows. The type helpers filter server type records and map
 * ids, type indices and strip positions to events, titles and pictures.
 */
#include "mall/KXMallRules.h"

#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "store/JSMItem.h"

#include <QVariantMap>
#include <cmath>

namespace KXMallTexts {

// The 'g' format with 15 significant digits drops a zero fraction: 39.0 gives "39" and 12.5 gives
// "12.5".
QString number(double value) {
    return QString::number(value, 'g', 15);
}

QString name(const JSMItem& item) {
    return item.item_name.value_or(QString());
}

QString coinPrice(const JSMItem& item) {
    if (!item.item_gold)
        return {};
    // The number and the localised word are joined with no blank between them.
    return QString::number(*item.item_gold) + KXLocalizedString("goldCoin");
}

namespace {

bool hasMarketPrice(const JSMItem& item) {
    // Compares the truncated integer, so a price of 0.5 counts as no market price, the same as an
    // absent one.
    return item.item_price && qint64(*item.item_price) != 0;
}

} // namespace

QString marketPrice(const JSMItem& item) {
    if (!hasMarketPrice(item))
        return {};
    return KXLocalizedString("price:") + QLatin1Char(' ') + number(*item.item_price) +
           KXLocalizedString("Yuan");
}

QString detailMarketPrice(const JSMItem& item) {
    if (!hasMarketPrice(item))
        return {};
    return KXLocalizedString("price:") + number(*item.item_price) + KXLocalizedString("Yuan");
}

QString exchanged(const JSMItem& item) {
    if (!item.item_exnum)
        return {};
    return QString::number(*item.item_exnum) + KXLocalizedString("exchangeNum");
}

QString origin(const JSMItem& item) {
    // An absent come_from and an empty one both give an empty answer.
    const QString from = item.come_from.value_or(QString());
    if (from.isEmpty())
        return {};
    return KXLocalizedString("Come From") + from;
}

QString detailCount(const JSMItem& item) {
    // Absent numbers count as 0. For example, type 1 with item_totalnum 20 and item_exnum 7 gives
    // "Only remain", "13" and "unit".
    if (item.item_type.value_or(0) == 1)
        return KXLocalizedString("Only remain") +
               QString::number(item.item_totalnum.value_or(0) - item.item_exnum.value_or(0)) +
               KXLocalizedString("unit");
    return QString::number(item.item_exnum.value_or(0)) + KXLocalizedString("exchangeNum");
}

Progress progress(const JSMItem& item) {
    // Single precision, as the share was always worked out; no total gives an infinite or undefined
    // share, which counts as none.
    float ratio = float(item.item_exnum.value_or(0)) / float(item.item_totalnum.value_or(0)) * 100.0f;
    if (!std::isfinite(ratio))
        ratio = 0;
    const QString exchanged = KXLocalizedString("Exchanged");
    // A zero share, including a missing total, gives " 0%" with no decimal. For example, 7 of 20
    // gives 35.0, so "Exchanged 35.0%" and 0.35 for the bar.
    if (ratio == 0)
        return {exchanged + QStringLiteral(" 0%"), 0.0};
    return {exchanged + QLatin1Char(' ') + QString::asprintf("%.1f%%", double(ratio)), double(ratio) / 100.0};
}

} // namespace KXMallTexts

namespace KXMallCountdown {

namespace {

struct Parts {
    qint64 hours;
    qint64 minutes;
    qint64 seconds;
};

Parts split(qint64 seconds) {
    // Negative input is clamped first, so every part is 0 or more and the detail shows its zero
    // form.
    seconds = std::max<qint64>(0, seconds);
    // Hours are not wrapped at 24: 3725 gives 1, 2 and 5, and 90000 gives 25, 0 and 0.
    return {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
}

} // namespace

Text header(qint64 seconds, bool withArrows) {
    const Parts parts = split(seconds);
    Text out;
    out.text = KXLocalizedString("Countdown: {HH}Hor {MM}Min {SS}Sec");
    if (withArrows)
        out.text += QStringLiteral(" >>");
    const std::pair<const char*, qint64> fields[] = {
        {"{HH}", parts.hours}, {"{MM}", parts.minutes}, {"{SS}", parts.seconds}};
    for (const auto& [placeholder, value] : fields) {
        // A translation that lacks a placeholder is skipped, so that number is neither shown nor
        // accented.
        const int at = int(out.text.indexOf(QLatin1String(placeholder)));
        if (at < 0)
            continue;
        const QString digits = QString::number(value);
        out.text.replace(at, int(qstrlen(placeholder)), digits);
        // Later numbers move earlier ones' ranges only when they come before them in a translation.
        for (Range& range : out.accents)
            if (range.start > at)
                range.start += int(digits.size()) - int(qstrlen(placeholder));
        // The accent covers the digits in their final place; replacing "{HH}" with "1" shrinks the
        // text by 3, and any earlier range that lies after this one moves back by 3.
        out.accents.append({at, int(digits.size())});
    }
    if (withArrows)
        out.accents.append({int(out.text.size()) - 2, 2});
    return out;
}

QString detail(qint64 seconds) {
    const Parts parts = split(seconds);
    const QString title = KXLocalizedString("Time To End");
    // Only the all-zero case is padded; other values have no leading zeros.
    if (parts.hours == 0 && parts.minutes == 0 && parts.seconds == 0)
        return title + QStringLiteral(" 00:00:00");
    // For example, 3725 seconds gives "Time To End 1:2:5".
    return QStringLiteral("%1 %2:%3:%4").arg(title).arg(parts.hours).arg(parts.minutes).arg(parts.seconds);
}

} // namespace KXMallCountdown

namespace KXMallSizes {

QSizeF itemCell(double screenWidth) {
    // The height works out to the width plus 105: a 375-point screen gives 177.5 by 282.5.
    const double w = screenWidth * 0.5 - 10;
    return {w, w / 175.0 * 175.0 + 105};
}

QSizeF itemCellWithoutProgress(double screenWidth) {
    const QSizeF size = itemCell(screenWidth);
    // On a 375-point screen this gives 177.5 by 268.5.
    return {size.width(), size.height() - 14};
}

QSizeF fullCell(double screenWidth) {
    const double w = screenWidth - 10;
    // On a 375-point screen the cell is 365 wide and about 292.1 high (365 / 358 × 208 + 80).
    return {w, w / 358.0 * 208.0 + 80};
}

QSizeF typeCell(double screenWidth) {
    return {screenWidth, 100};
}

double recommendHeight(qsizetype count, double screenWidth) {
    if (count <= 0)
        return 0;
    const double h = itemCellWithoutProgress(screenWidth).height();
    // The grid has ceil(n / 2) rows with 8 between them. With h of 268.5, three goods and four
    // goods both give 268.5 × 2 + 8 = 545, and one good gives 268.5.
    const qsizetype half = count / 2;
    if (count % 2 == 1)
        return h * double(half + 1) + double(half) * 8;
    return h * double(half) + double(half - 1) * 8;
}

} // namespace KXMallSizes

namespace KXMallTypes {

QVariantList shownTypes(const QVariantList& types) {
    // With fewer than five types the list comes back as given, and show_flag is never read.
    if (types.size() < 5)
        return types;
    QVariantList shown;
    for (const QVariant& type : types)
        if (KXNumber::integerValue(type.toMap().value(QStringLiteral("show_flag"))) != 0)
            shown.append(type);
    return shown;
}

QString eventFor(const QString& typeId) {
    if (typeId == QLatin1String("2"))
        return QStringLiteral("UM_MALL_BIGEDIT");
    if (typeId == QLatin1String("3"))
        return QStringLiteral("UM_MALL_SHOPINGS");
    if (typeId == QLatin1String("4"))
        return QStringLiteral("UM_MALL_DISCOUNT");
    if (typeId == QLatin1String("5"))
        return QStringLiteral("UM_MALL_LUCYDRAW");
    // Ids "1", "" and any others give an empty event, so the caller sends nothing for them.
    return {};
}

QString title(qint64 type) {
    static const char* const titles[] = {KX_TEXT("Limit Exchange"), KX_TEXT("Master Edit"),
                                         KX_TEXT("Tessel Cargo"), KX_TEXT("Gift Exchange"),
                                         KX_TEXT("Luky Lottery")};
    // The index is the type id less 1: 0 gives "Limit Exchange" and 4 gives "Luky Lottery";
    // anything outside 0 to 4 gives empty.
    if (type < 0 || type >= qint64(std::size(titles)))
        return {};
    return KXLocalizedString(titles[type]);
}

QString pictureAt(int position) {
    static const char* const pictures[] = {"dingzhi", "baihuo", "liquan", "choujian"};
    // The four pictures match the type strip's four slots, by position.
    if (position < 0 || position >= int(std::size(pictures)))
        return {};
    return QString::fromLatin1(pictures[position]);
}

} // namespace KXMallTypes
