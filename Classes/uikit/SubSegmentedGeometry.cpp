/*
 * Pure arithmetic for the segmented row. prepare() must run after the inputs are set and before
 * any of the queries, because segmentW, segmentX, preTotal, indicatorFrame and indexForTouch all
 * read the widths it works out. The suffix count is clamped by effectiveSuffix, and the suffix
 * cells are placed from the right edge, so they end at the right edge whatever the scroll.
 */
#include "uikit/SubSegmentedGeometry.h"

#include <cmath>

void SubSegmentedGeometry::prepare() {
    // This share survives only for dynamic-width text; every other branch below overwrites it.
    segmentWidth = count > 0 ? width / count : 0;
    segmentWidths.clear();
    if (kind == Text) {
        if (widthMode == Fixed) {
            // Example: fixed text with 4 segments gives cells of 60 and content 240.
            segmentWidth = kTextSegmentWidth;
        } else {
            for (int i = 0; i < count; ++i)
                segmentWidths.append(titleWidths.value(i) + edgeInsetLeft + edgeInsetRight);
        }
    } else {
        // The image kinds use 80-wide cells in both modes; dynamic mode just fills the list with
        // 80s.
        segmentWidth = kImageSegmentWidth;
        if (widthMode == Dynamic) {
            for (int i = 0; i < count; ++i)
                segmentWidths.append(kImageSegmentWidth);
        }
    }
    if (widthMode == Fixed) {
        contentWidth = count * segmentWidth;
    } else {
        contentWidth = 0;
        for (double w : std::as_const(segmentWidths))
            contentWidth += w;
    }
}

int SubSegmentedGeometry::effectiveSuffix() const {
    // Fixed-width text never has a pinned suffix.
    if (kind == Text && widthMode == Fixed)
        return 0;
    // Example: suffixCount 5 with 3 segments gives 3, and a negative count gives 0.
    return qBound(0, suffixCount, count);
}

double SubSegmentedGeometry::segmentW(int index) const {
    if (widthMode == Dynamic)
        return segmentWidths.value(index);
    return segmentWidth;
}

double SubSegmentedGeometry::preTotal() const {
    const int S = effectiveSuffix();
    if (kind == Text && widthMode == Dynamic) {
        double sum = 0;
        for (int i = 0; i < count - S; ++i)
            sum += segmentWidths.value(i);
        return sum;
    }
    // Example: 5 images with a suffix of 2 give 3 × 80 = 240.
    return (count - S) * kImageSegmentWidth;
}

double SubSegmentedGeometry::segmentX(int index) const {
    const int S = effectiveSuffix();
    if (kind == Text) {
        if (widthMode == Fixed)
            return index * segmentWidth;
        if (S == 0) {
            // Without a suffix the row is centred in the control.
            double x = (width - contentWidth) / 2;
            for (int i = 0; i < index; ++i)
                x += segmentWidths.value(i);
            return x;
        }
        if (!isSuffix(index)) {
            double x = 0;
            for (int i = 0; i < index; ++i)
                x += segmentWidths.value(i);
            return x;
        }
        // Suffix titles one after the other, the last ending at the right edge.
        double suffixTotal = 0;
        for (int i = count - S; i < count; ++i)
            suffixTotal += segmentWidths.value(i);
        // Example: width 320 and suffix cells 50 and 62 put them at 208 and 258.
        double x = width - suffixTotal;
        for (int i = count - S; i < index; ++i)
            x += segmentWidths.value(i);
        return x;
    }
    if (isSuffix(index))
        return width - kImageSegmentWidth * S + kImageSegmentWidth * (index + S - count);
    return index * segmentW(index);
}

QRectF SubSegmentedGeometry::indicatorFrame(int selected) const {
    const int S = effectiveSuffix();
    const double h = kind == ImagesWithTitles ? 0 : indicatorHeight;
    // Example at the bottom: height 44 and indicator 5 give y = 39 plus the bottom inset.
    const double y = indicatorLocation == Down ? height - h + indicatorInsetBottom : indicatorInsetTop;
    if (kind == Images || kind == ImagesWithTitles) {
        // The left inset is added once per preceding cell, so the stripe moves further right for
        // each later segment.
        double x = (segmentWidth + indicatorInsetLeft) * selected;
        if (isSuffix(selected)) {
            const double base = width - kImageSegmentWidth * S;
            x = kind == Images ? base + (segmentWidth + indicatorInsetLeft) * (selected + S - count)
                               : base + kImageSegmentWidth * (selected + S - count);
        }
        return QRectF(x, y, segmentWidth - indicatorInsetRight, h);
    }
    if (widthMode == Dynamic) {
        return QRectF(segmentX(selected) + indicatorInsetLeft, y, segmentW(selected) - indicatorInsetRight,
                      h);
    }
    const double titleWidth = titleWidths.value(selected);
    // The stripe is narrowed to the title only when the title fits in the cell. Example: cells of
    // 60, selected 1, title 40: x = 60 + 30 − 20 = 70.
    if (indicatorStyle == TextWidthStripe && segmentWidth >= titleWidth) {
        const double x = indicatorInsetLeft + selected * segmentWidth + segmentWidth / 2 - titleWidth / 2;
        return QRectF(x, y, titleWidth - indicatorInsetRight, h);
    }
    return QRectF((segmentWidth + indicatorInsetLeft) * selected, y, segmentWidth - indicatorInsetRight, h);
}

int SubSegmentedGeometry::indexForTouch(double p) const {
    if (count <= 0)
        return -1;
    if (kind == Text && widthMode == Fixed)
        return segmentWidth > 0 && p >= 0 ? int(p / segmentWidth) : -1;
    if (kind == Text) {
        for (int i = 0; i < count; ++i) {
            const double x = segmentX(i);
            if (p >= x && p < x + segmentW(i))
                return i;
        }
        // A point in a gap, such as the margins around a centred row, picks nothing.
        return -1;
    }
    const int S = effectiveSuffix();
    const double pre = preTotal();
    if (p > pre) {
        double q = p - (width - kImageSegmentWidth * S);
        if (q <= 0) // between the two groups
            return segmentWidth > 0 ? int(p / segmentWidth) : -1;
        for (int k = 0; k < S; ++k) {
            q -= kImageSegmentWidth;
            if (q <= 0)
                return count - S + k;
        }
        return -1;
    }
    if (p <= 0)
        return 0;
    // A point on a cell boundary belongs to the cell on its left.
    return int(std::ceil(p / kImageSegmentWidth)) - 1;
}
