#pragma once
// The arithmetic of a paged container's title bar, without widgets: where each title sits in a
// horizontally scrolling bar, where the underline of the selected title goes, and how far the bar
// scrolls so that the selected title is in view (centred where the bar allows).
#include <QList>
#include <QRectF>

class PagedTitleLayout {
  public:
    // titleWidths: the measured width of each title's text; padding is added on both sides of each.
    PagedTitleLayout(const QList<double>& titleWidths, double barWidth, double barHeight, double padding,
                     double underlineHeight);

    int count() const { return int(m_frames.size()); }
    // Titles that fit the bar together share its width equally; otherwise each is as wide as its text
    // plus the padding, and the bar scrolls.
    QRectF titleFrame(int index) const;
    double contentWidth() const { return m_contentWidth; }
    // Under the title, as wide as its text; empty for an index out of range.
    QRectF underlineFrame(int index) const;
    // The bar's horizontal offset that centres the title, clamped to the content.
    double offsetToShow(int index) const;
    // The title at a point of the content, or -1.
    int indexAt(double contentX) const;

  private:
    QList<QRectF> m_frames;
    QList<double> m_textWidths;
    double m_barWidth;
    double m_barHeight;
    double m_underlineHeight;
    double m_contentWidth = 0;
};
