#pragma once
// The arithmetic of the segmented control with trailing segments, without widgets: segment
// widths and places, where the selection indicator goes and which segment a touch picks.
// The last S segments (the suffix) sit in a group pinned to the right edge.
#include <QList>
#include <QRectF>

struct SubSegmentedGeometry {
    enum Kind { Text = 0, Images = 1, ImagesWithTitles = 2 };
    enum WidthMode { Fixed = 0, Dynamic = 1 };
    enum IndicatorLocation { Up = 0, Down = 1 };
    enum IndicatorStyle { TextWidthStripe = 0, FullWidthStripe = 1, Box = 2, Arrow = 3 };
    static constexpr double kTextSegmentWidth = 60;
    static constexpr double kImageSegmentWidth = 80;

    // Inputs.
    Kind kind = Text;
    WidthMode widthMode = Fixed;
    double width = 0;  // W
    double height = 0; // H
    int count = 0;     // N
    int suffixCount = 0;
    double edgeInsetLeft = 5; // padding added to a measured title (dynamic text)
    double edgeInsetRight = 5;
    double indicatorHeight = 5;
    IndicatorLocation indicatorLocation = Up;
    IndicatorStyle indicatorStyle = TextWidthStripe;
    double indicatorInsetTop = 0, indicatorInsetLeft = 0, indicatorInsetBottom = 0, indicatorInsetRight = 0;
    QList<double> titleWidths; // measured, rounded up (text kinds)

    // Worked out by prepare().
    double segmentWidth = 0;
    QList<double> segmentWidths; // dynamic mode
    double contentWidth = 0;

    // Step 1: segment widths and content width.
    void prepare();
    // The suffix applies to the image kinds and to dynamic-width text.
    int effectiveSuffix() const;
    bool isSuffix(int index) const { return index >= count - effectiveSuffix(); }
    // Left edge and width of segment i's cell, in content coordinates.
    double segmentX(int index) const;
    double segmentW(int index) const;
    // Width of the left-hand group (all but the suffix).
    double preTotal() const;
    // The selection indicator for a selected index (height 0 for images with titles).
    QRectF indicatorFrame(int selected) const;
    // The segment a touch at content x picks, or -1.
    int indexForTouch(double p) const;
};
