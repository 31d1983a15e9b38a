/*
 * Pure layout and text rules for the Me tab's grid. Section 0 holds the fixed-height profile rows
 * across the full width; section 1 is inset by 12 on each side and spaced 18 between lines and 16
 * between items. The Works / Serial switch lives in section 1's 40-point header.
 */
#include "works/KXMyLayout.h"

#include "core/Localization.h"
#include "works/KXWorksRules.h"

namespace KXMyLayout {

QSizeF itemSize(int section, int row, double gridWidth, bool emptyWorks) {
    if (section == 0)
        return {gridWidth, row == 0 ? 90.0 : 70.0};
    if (emptyWorks)
        return KXWorksRules::emptyCellSize(gridWidth - 24); // within the section's side insets
    return KXWorksRules::comicCellSize(gridWidth);
}

QMarginsF sectionInset(int section) {
    return section == 0 ? QMarginsF() : QMarginsF(12, 10, 12, 10);
}

double lineSpacing(int section) {
    return section == 0 ? 0.0 : 18.0;
}

double interitemSpacing(int section) {
    return section == 0 ? 0.0 : 16.0;
}

QSizeF headerSize(int section, double gridWidth) {
    return section == 1 ? QSizeF(gridWidth, 40) : QSizeF(0, 0);
}

QRect switchButtonFrame(int index, int count, int headerWidth) {
    // For a 360-wide header with two buttons: x = 60 and w = 240, so button 0 is (60, 0, 120, 40)
    // and button 1 is (180, 0, 120, 40).
    const int x = headerWidth / 6, w = headerWidth * 4 / 6;
    return QRect(x + index * w / count, 0, w / count, 40);
}

QStringList segmentTitles(int dataType, std::optional<qint64> worksCount, std::optional<qint64> seriesCount) {
    const auto countText = [](const std::optional<qint64>& count) {
        // With a count of 58 the text is "(58) ". So dataType 0 gives " Works(58)   ", and with no
        // count it gives " Works  ". The other title stays bare.
        return count ? QStringLiteral("(%1) ").arg(*count) : QString();
    };
    const QString works = KXLocalizedString("Works"), serial = KXLocalizedString("Serial");
    if (dataType == 0)
        return {QStringLiteral(" %1%2  ").arg(works, countText(worksCount)), serial};
    return {works, QStringLiteral(" %1%2  ").arg(serial, countText(seriesCount))};
}

} // namespace KXMyLayout
