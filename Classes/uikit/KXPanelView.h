#pragma once
// A filled view with rounded corners: the white panels of the popups and their dimming
// backdrops. It draws its fill under the transform an animation gives it (the grow-in).
// It takes the presses that reach it (a backdrop stops them from going on to what holds it);
// a panel drawn as a row's card passes them on (setPassesTouches), so the row hears its taps.
#include <QColor>
#include <QWidget>

class KXPanelView : public QWidget {
    Q_OBJECT
  public:
    explicit KXPanelView(const QColor& fill = Qt::white, double cornerRadius = 0, QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);
    void setBorder(double width, const QColor& color);
    // Presses that reach the panel itself (not one of its controls) go on to its parent.
    void setPassesTouches(bool passes) { m_passesTouches = passes; }
    bool passesTouches() const { return m_passesTouches; }

  signals:
    // A press and release inside the view (the backdrops' tap).
    void tapped();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor m_fill;
    double m_radius;
    double m_borderWidth = 0;
    QColor m_borderColor;
    bool m_pressed = false;
    bool m_passesTouches = false;
};
