#pragma once
// The series screens' arithmetic and texts, without widgets: counters, dates of the track, the grid's days,
// the cover's crop check, the scroll formulas of the series page (bar fade, cover parallax, title slide),
// the contribute button by review status, user text cleaning and limits, the form's completeness tip and the
// swipe row's snapping.
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class JSComicGroup;

namespace KXSeriesRules {

// A series row's views: up to 10000 the number, above it "<n ÷ 10000>.<remainder in four digits>" and the
// ten-thousands word, then "Views" (localised).
QString viewsText(qint64 views);

// A track entry's day ("01月31") and time of day ("23:30"), both in UTC whatever the device's zone.
QString trackDay(const QDateTime& created);
QString trackHour(const QDateTime& created);
// The icon of a track entry's kind; kinds without their own icon get the default one.
QString trackIconName(qint64 spType);
inline constexpr const char* kDefaultTrackIcon = "home_icon";

// A comic row's date: month and day cut out of "yyyy-MM-dd HH:mm:ss"; empty for 10 characters or fewer.
QString comicDateLabel(const QString& lastUpdated);

// Width × 10 / height rounded half away from zero: 16 → 1 (8:5, horizontal), 8 → 2, anything else −1.
int findLayoutType(const QSizeF& size);
// Covers are uploaded at 640 × 400 (640 × 800 when not horizontal).
QSize coverUploadSize(bool horizontal);

// The grid's sections: series in the order received, one section per run of the same pos_created; a
// pos_created of 9 characters or fewer leaves the series out.
using Groups = QList<std::shared_ptr<JSComicGroup>>;
QList<Groups> groupByDay(const Groups& page);
// The grid's item: (screen width − 40) / 2 rounded up; height width × 0.625 + 44 rounded up.
QSizeF gridItemSize(double screenWidth);

// The navigation bar over the series cover at scroll offset y. Nothing for a negative y or a cover not laid
// out yet. With no room to fade (cover height ≤ 162) the bar is fully the brand colour.
struct BarFade {
    double barAlpha = 0;   // the brand colour's alpha; 0 or below: a clear bar
    bool hairline = false; // the bar's own hairline shows (the bar is full)
    double buttonAlpha = 0.5;
    double buttonHighlightedAlpha = 0.7;
};
std::optional<BarFade> navigationBarFade(double y, double coverHeight);
// The bar title's alpha: from 25 points before the cover's height to 25 after it; nothing for a negative y.
std::optional<double> barTitleAlpha(double y, double coverHeight);

// The cover behind the series page at offset y: moved up by a quarter of y, or, pulled down, pinned at the
// top and widened by 3 × |y / 4| on each side.
struct CoverPlacement {
    double top = 0;
    double sideGrow = 0;
};
CoverPlacement coverPlacement(double y);

// The header's title slide at offset y: r = y / (cover − 28) (0 for y ≤ 0 or no room), the title's leading
// edge r × (row / 2 − (text / 2 + 10)) + 10, the counts' alpha 1 − r while that is not negative.
struct TitleSlide {
    double ratio = 0;
    double leading = 10;
    std::optional<double> countsAlpha;
};
TitleSlide titleSlide(double y, double coverHeight, double rowWidth, double textWidth);

// The owner's contribute button by review status: title (localised) and the backgrounds of its two states.
struct ContributeLook {
    QString title;
    QString normal;
    QString highlighted;
};
ContributeLook contributeLook(qint64 status, const QString& showTitle);
// "%@ Show" with the show date as "MM-dd" in UTC; empty without a date.
QString showTitle(const QDateTime& featuredTime);
// What the editor's contribute button does: send (1 or below), the approval alert (4 with a date), or
// nothing.
enum class Contribute { Send, ApprovalAlert, Nothing };
Contribute editorContribute(qint64 status, bool hasFeaturedTime);

// User text as the series keeps it: trimmed of blanks and tabs at both ends, each '"' replaced by "''".
QString cleanUserText(const QString& text);
// At most `limit` UTF-16 units, never ending between the two halves of a surrogate pair.
QString limitText(const QString& text, int limit);
inline constexpr int kNameLimit = 15;
inline constexpr int kSummaryLimit = 200;

// The form's completeness tip for a progress text ("0" … "100").
QString tipText(const QString& progress);

// The swipe row: the right constraint's constant while dragging (from the constant at the start and the
// finger's horizontal travel, clamped to [0, total]), and whether a released drag ends open.
double swipeConstant(double startConstant, double deltaX, double totalWidth);
bool swipeEndsOpen(double startConstant, double rightConstant, double deleteWidth, double editWidth);

} // namespace KXSeriesRules
