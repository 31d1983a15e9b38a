/*
 * Provides pure helpers for the works screens: counter text, badge choice, progress fraction, cell
 * and counter geometry, draft paging offsets and cleaned series names. Each takes plain values and
 * keeps no state.
 */
#include "works/KXWorksRules.h"

#include "foundation/KXUtil.h"

#include <QTimeZone>
#include <QtMath>

namespace KXWorksRules {

QString messageCountText(qint64 count) {
    if (count < 1)
        return {};
    // Example: 5 gives "5", 100 or more gives "99+", and 0 or a negative count gives an empty
    // string.
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

SeriesBadge seriesBadge(qint64 status, bool hasFeaturedTime) {
    switch (status) {
    case 2:
        return SeriesBadge::Publishing;
    case 3:
        return SeriesBadge::Recommending;
    case 4:
        // Status 4 without a featured time has no day to print, so it falls back to no badge.
        return hasFeaturedTime ? SeriesBadge::Scheduled : SeriesBadge::None;
    default:
        return SeriesBadge::None;
    }
}

QString scheduleDay(const QDateTime& featured) {
    // Converting to UTC first makes the same instant print the same day whatever the device's time
    // zone.
    return featured.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("MM-dd"));
}

float levelProgress(float cur, float min, float max) {
    const float range = max - min;
    // The negated test also catches a NaN range, which fails every comparison, and returns 0
    // instead of dividing.
    if (!(range > 0.0f))
        return 0.0f;
    // Example: cur 150, min 100, max 300 gives 50 / 200 = 0.25; cur 350 would clamp to 1.
    return qBound(0.0f, (cur - min) / range, 1.0f);
}

QSizeF comicCellSize(double screenWidth) {
    // Example: a 375-wide screen gives (375 − 40) / 2 = 167.5 wide and 167.5 × 214 / 336 ≈ 106.7
    // tall.
    const double w = (screenWidth - 24 - 16) / 2;
    return {w, w * 214 / 336};
}

QSizeF emptyCellSize(double screenWidth) {
    return {screenWidth, screenWidth / 320 * 420};
}

CounterFrames counterFrames(const QSizeF& cell, int index, int columns, double countHeight,
                            double captionHeight) {
    // Zero or negative columns fall back to one full-width column rather than dividing by zero.
    const double width = columns > 0 ? cell.width() / columns : cell.width();
    const double gap = 2;
    // Example: height 60, count 20, caption 14 gives top = (60 − 20 − 2 − 14) / 2 = 12, with the
    // caption at y 34.
    const double top = (cell.height() - countHeight - gap - captionHeight) / 2;
    const double x = index * width;
    return {QRectF(x, top, width, countHeight), QRectF(x, top + countHeight + gap, width, captionHeight)};
}

QPointF badgeOriginBesideText(double textRight) {
    return {textRight + 2, 0};
}

qint64 draftOffset(bool refresh, qint64 listed, qint64 onlyInLocal) {
    // Example: 30 listed, 4 of them only on this device, gives offset 26; the result never goes
    // below 0.
    return refresh ? 0 : qMax<qint64>(0, listed - onlyInLocal);
}

QString rowDate(const QDateTime& date) {
    return date.isValid() ? date.toString(QStringLiteral("MM-dd HH:mm")) : QString();
}

QString seriesName(QString typed) {
    qsizetype begin = 0, end = typed.size();
    // Only spaces and tabs are trimmed; newlines and other whitespace stay.
    while (begin < end && (typed.at(begin) == u' ' || typed.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (typed.at(end - 1) == u' ' || typed.at(end - 1) == u'\t'))
        --end;
    typed = typed.mid(begin, end - begin);
    return KXUtil::replaceDoubleQuotes(typed);
}

} // namespace KXWorksRules
