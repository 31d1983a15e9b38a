#pragma once
// The hexagon chart of six trait scores: a circle, a frame hexagon, three diagonals, the score
// hexagon and a one-character coloured label at each corner, built up over 1.25 s on the animation
// clock. It asks a data source (a QObject implementing KXAbilityGraphDataSource, held weakly) for
// its size L, its six scores and, optionally, its labels and colours; missing or empty lists fall
// back to the chart's own six. The arithmetic is KXAbilityGraphGeometry, usable without a widget.
//
//   graph->setDataSource(cell);   // graphSizeOfLengh() 140, graphOfAbilityValues() six scores
//   graph->drawGraph();           // paths from the data source
//   graph->showGraph(true);       // the build-up; redraw requests wait until it ends
//   graph->redrawAbilityHexagon();// later: only the score hexagon, from the current scores
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QStringList>
#include <QWidget>

class KXAbilityGraphDataSource {
  public:
    virtual ~KXAbilityGraphDataSource() = default;
    virtual double graphSizeOfLengh() = 0;
    virtual QList<double> graphOfAbilityValues() = 0;
    virtual QStringList graphOfAbilities() { return {}; }
    virtual QStringList graphOfAbilityColors() { return {}; }
};

namespace KXAbilityGraphGeometry {

// The frame hexagon's radius: 0.9 × L / 2.
double frameRadius(double length);
// Corner i (0 left, then clockwise on screen: upper left, upper right, right, lower right, lower
// left) of a regular hexagon of radius r around c; any other i gives c.
QPointF corner(int index, double radius, const QPointF& center);
// Score v of corner i: v/10 of the way from c to the frame hexagon's corner (not clipped).
QPointF scorePoint(int index, double value, double length, const QPointF& center);
// The six score points in corner order (a missing value counts as 0).
QPolygonF scoreHexagon(const QList<double>& values, double length, const QPointF& center);
// The corner labels' side and font size: 25 and 17 for a chart above 200 points, else 17 and 13.
double labelSide(double length);
double labelFontSize(double length);

} // namespace KXAbilityGraphGeometry

class KXAbilityGraph : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShowMs = 1250;
    static QStringList defaultAbilities();
    static const QStringList& defaultColors();

    explicit KXAbilityGraph(QWidget* parent = nullptr);

    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    QObject* dataSource() const { return m_dataSource; }

    // Each asks the data source first; an empty answer gives the fixed list (six zeros for values).
    QStringList abilities();
    QList<double> abilityValues();
    QStringList abilityColors();
    double sizeOfLength();

    void drawGraph();
    // The build-up (the flag is not looked at); ignored while it runs.
    void showGraph(bool animated);
    // Only when no build-up runs: the score hexagon from the current scores, grown again.
    void redrawAbilityHexagon();
    void reloadData() {}

    bool isDrawn() const { return m_drawn; }
    bool showed() const { return m_showed; }
    bool isAnimating() const { return m_animating; }
    // How many times the score hexagon was built (drawGraph and each accepted redraw).
    int abilityHexagonBuilds() const { return m_scoreBuilds; }
    QPolygonF abilityHexagon() const { return m_scorePolygon; }
    QPointF centerOfCircle() const { return QRectF(rect()).center(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointer<QObject> m_dataSource;
    QStringList m_abilities;
    QList<double> m_values;
    QStringList m_colors;
    double m_length = 0;
    QPolygonF m_scorePolygon;
    bool m_drawn = false;
    bool m_showed = false;
    bool m_animating = false;
    double m_buildProgress = 0; // 0..1 of the build-up
    double m_scoreProgress = 0; // 0..1 of the score hexagon's growth
    int m_scoreBuilds = 0;
    int m_scoreAnimation = 0;
};
