#pragma once
// The Me tab's grid arithmetic and switch texts, without widgets: the item sizes, per-section
// insets and spacings of the two sections (profile header, works or series), the section header's
// size, the frames of the Works / Serial switch, and the switch's titles with the shown kind's count.
#include <QMarginsF>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <optional>

namespace KXMyLayout {

// Section 0 holds the level and counters cells; section 1 the works or series.
QSizeF itemSize(int section, int row, double gridWidth, bool emptyWorks);
QMarginsF sectionInset(int section);
double lineSpacing(int section);
double interitemSpacing(int section);
// Only section 1 has a header (the switch), 40 points tall.
QSizeF headerSize(int section, double gridWidth);
// The switch's buttons share the middle two thirds of the header, 40 points tall.
QRect switchButtonFrame(int index, int count, int headerWidth);

// The switch's titles, 0 works and 1 series: the selected one carries the count (" Works(58)   ";
// none while the count is unknown).
QStringList segmentTitles(int dataType, std::optional<qint64> worksCount, std::optional<qint64> seriesCount);

} // namespace KXMyLayout
