#pragma once
// The part panel under a builder's canvas: a row of segment buttons ("segment<i>"), the grid of the
// selected segment and a bar of tab buttons ("tab<i>") at the bottom. The panel asks its owner for
// what to show and tells it the taps; it keeps only which segment is selected.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "workshop/KXPartGridView.h"

class KXPlainButton;
class ScrollView;

class KXPartPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTabBarHeight = 40;
    static constexpr int kSegmentBarHeight = 36;

    explicit KXPartPanel(QWidget* parent = nullptr);

    // The tabs once; the selected one is highlighted.
    void setTabs(const QStringList& titles);
    void setSelectedTab(int index);
    // The segments of the selected tab; the selection goes back to the first.
    void setSegments(const QStringList& titles);
    int selectedSegment() const { return m_segment; }
    void selectSegment(int index);
    KXPartGridView* grid() const { return m_grid; }

    std::function<void(int index)> onTab;
    std::function<void(int index)> onSegment;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();
    void markSelection();

    ScrollView* m_segmentBar;
    KXPartGridView* m_grid;
    QWidget* m_tabBar;
    QList<KXPlainButton*> m_tabs;
    QList<KXPlainButton*> m_segments;
    int m_tab = 0;
    int m_segment = 0;
};
