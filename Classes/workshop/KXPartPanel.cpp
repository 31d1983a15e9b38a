/*
 * Lays out a panel in three stacked strips: a horizontally scrolling bar of segment buttons at the
 * top, a KXPartGridView in the middle and tab buttons sharing the bottom bar equally. Tab and
 * segment buttons are recreated each time their titles are set. Their taps update m_tab or
 * m_segment, repaint the highlight through markSelection, then call onTab or onSegment. Geometry
 * is recomputed on every resize and after each rebuild of a button list.
 */
#include "workshop/KXPartPanel.h"

#include "uikit/KXPlainButton.h"
#include "workshop/WorkshopStyle.h"

#include <QResizeEvent>

namespace {

// A segment is never narrower than this, and its title gets this padding on each side.
constexpr int kSegmentWidth = 72;
constexpr int kSegmentPadding = 8;

} // namespace

KXPartPanel::KXPartPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    // The panel's own background shows wherever the three strips leave space.
    p.setColor(QPalette::Window, WorkshopStyle::separator());
    setPalette(p);
    m_segmentBar = new ScrollView(this);
    m_segmentBar->setAlwaysBounceHorizontal(true);
    m_grid = new KXPartGridView(this);
    m_tabBar = new QWidget(this);
}

void KXPartPanel::setTabs(const QStringList& titles) {
    qDeleteAll(m_tabs);
    m_tabs.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new KXPlainButton(titles.at(i), m_tabBar);
        button->setObjectName(QStringLiteral("tab%1").arg(i));
        const int index = i;
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            // The highlight moves to the tapped tab before the owner hears of it through onTab.
            setSelectedTab(index);
            if (onTab)
                onTab(index);
        });
        button->show();
        m_tabs.append(button);
    }
    layoutParts();
    markSelection();
}

// There is no bounds check here; an index outside the tabs leaves no tab highlighted.
void KXPartPanel::setSelectedTab(int index) {
    m_tab = index;
    markSelection();
}

void KXPartPanel::setSegments(const QStringList& titles) {
    qDeleteAll(m_segments);
    m_segments.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new KXPlainButton(titles.at(i), m_segmentBar->contentView());
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        const int index = i;
        // Segment taps go through selectSegment, which ignores out-of-range indexes.
        connect(button, &QAbstractButton::clicked, this, [this, index] { selectSegment(index); });
        button->show();
        m_segments.append(button);
    }
    // The selection resets to the first segment without calling onSegment.
    m_segment = 0;
    layoutParts();
    // A new tab's row starts at its first segment, the selected one, not where the last row was left.
    m_segmentBar->setContentOffset(QPointF(0, 0), false);
    markSelection();
}

void KXPartPanel::selectSegment(int index) {
    // An out-of-range index changes nothing and calls no callback.
    if (index < 0 || index >= m_segments.size())
        return;
    m_segment = index;
    markSelection();
    if (onSegment)
        onSegment(index);
}

void KXPartPanel::markSelection() {
    for (int i = 0; i < m_tabs.size(); ++i) {
        // The selected tab is pink and the others are grey; every tab title is white.
        m_tabs.at(i)->setBackgroundColor(i == m_tab ? WorkshopStyle::pink() : WorkshopStyle::panelGrey());
        m_tabs.at(i)->setTitleColor(Qt::white);
    }
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments.at(i)->setBackgroundColor(i == m_segment ? Qt::white : WorkshopStyle::segmentGrey());
        m_segments.at(i)->setTitleColor(i == m_segment ? WorkshopStyle::pink() : WorkshopStyle::nameGrey());
    }
}

void KXPartPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXPartPanel::layoutParts() {
    const int w = width();
    const int h = height();
    m_segmentBar->setGeometry(0, 0, w, kSegmentBarHeight);
    // A segment is as wide as its title needs ("Hair accessories"), the bar scrolls past the edge.
    int x = 0;
    for (KXPlainButton* segment : std::as_const(m_segments)) {
        // A title whose size hint is 90 px wide gets 90 + 16 = 106 px. A title with a 40 px hint
        // gets 56, which is raised to the 72 px minimum.
        const int width = std::max(kSegmentWidth, segment->sizeHint().width() + 2 * kSegmentPadding);
        segment->setGeometry(x, 0, width, kSegmentBarHeight);
        x += width;
    }
    // The content width is the sum of the segment widths, so the bar scrolls only when the
    // segments exceed the panel width.
    m_segmentBar->setContentSize(QSizeF(x, kSegmentBarHeight));
    // The grid takes the height between the two bars, clamped to 0 when the panel is shorter than
    // 76 px.
    m_grid->setGeometry(0, kSegmentBarHeight, w, std::max(0, h - kSegmentBarHeight - kTabBarHeight));
    m_tabBar->setGeometry(0, h - kTabBarHeight, w, kTabBarHeight);
    const int n = int(m_tabs.size());
    // Each tab's edges come from integer division, so rounding remainders spread across the tabs
    // and together they cover the full width. For example, w = 100 and n = 3 give x of 0, 33 and
    // 66 with widths 33, 33 and 34. With no tabs, the loop never runs and nothing divides by n.
    for (int i = 0; i < n; ++i)
        m_tabs.at(i)->setGeometry(i * w / n, 0, (i + 1) * w / n - i * w / n, kTabBarHeight);
}
