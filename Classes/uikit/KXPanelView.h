#pragma once
// A filled view with rounded corners: the white panels of the popups and their dimming
// backdrops. It draws its fill under the transform an animation gives it (the grow-in).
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
};
