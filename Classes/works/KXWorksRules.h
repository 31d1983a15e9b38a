#pragma once
// The works screens' arithmetic and texts, without widgets: the comic cell's counter and series
// badge, the level cell's progress, the item sizes, the server offsets of the drafts lists, the
// paging of the Me tab's lists, and the works list's row dates and typed series names.
#include "uikit/KXListPaging.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace KXWorksRules {

// The message counter: hidden (empty) below 1, "99+" from 100.
QString messageCountText(qint64 count);

// What a series cell shows by the series' status: 2 publishing, 3 recommending, 4 with a date the
// day it shows ("MM-dd" in UTC), anything else nothing.
enum class SeriesBadge { None, Publishing, Recommending, Scheduled };
SeriesBadge seriesBadge(qint64 status, bool hasFeaturedTime);
QString scheduleDay(const QDateTime& featured);

// The level bar: (cur − min) / (max − min) in single precision, kept within 0…1; an empty range
// (max ≤ min) shows an empty bar.
float levelProgress(float cur, float min, float max);

// Item sizes on a screen width: the comic cell two to a row, the empty cells a portrait card.
QSizeF comicCellSize(double screenWidth);
QSizeF emptyCellSize(double screenWidth);

// One column of the counters row (columns of equal width): the count above its caption, the pair
// centred vertically; each line gets its full text height so neither is cut.
struct CounterFrames {
    QRectF count;
    QRectF caption;
};
CounterFrames counterFrames(const QSizeF& cell, int index, int columns, double countHeight,
                            double captionHeight);

// Where a count badge sits on a text button: just after the text, so the text stays readable.
QPointF badgeOriginBesideText(double textRight);

// The offset of the next server page of drafts: the listed drafts the server knows (those only on
// this device left out); 0 for a refresh.
qint64 draftOffset(bool refresh, qint64 listed, qint64 onlyInLocal);

// The page a list paged by page number asked for arrived (its paging took the reply): a refresh (or
// the first reply) starts the list again, a short page marks the end, and a full one moves the page
// counter on.
template <class T>
void takePage(KXListPaging& paging, const KXListPaging::Request& request, std::optional<QList<T>>& items,
              const QList<T>& reply) {
    const bool full = reply.size() >= paging.pageSize();
    paging.arrived(request, !full, full);
    if (!items || request.refresh)
        items = QList<T>();
    items->append(reply);
}

// A works list row's date: "MM-dd HH:mm", nothing for an unknown date.
QString rowDate(const QDateTime& date);
// A series name as the user typed it: blanks and tabs off both ends, double quotes replaced.
QString seriesName(QString typed);

// A comic's badge in the Me tab: drafts (state 0) carry "Not Published".
inline bool showsDraftBadge(std::optional<qint64> state) {
    return state.value_or(0) == 0;
}

} // namespace KXWorksRules
