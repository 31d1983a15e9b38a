#pragma once
// The platform's activity spinner: twelve spokes turning while it animates, white, large white
// or grey. Hidden while stopped unless told otherwise. The rotation runs on the animation clock.
#include <QColor>
#include <QWidget>

class ActivityIndicatorView : public QWidget {
    Q_OBJECT
  public:
    enum class Style { White, WhiteLarge, Gray };
    static constexpr int kSmallSide = 20;
    static constexpr int kLargeSide = 37;

    explicit ActivityIndicatorView(Style style = Style::White, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    // Also resizes the spinner to the style's side and takes the style's colour.
    void setStyle(Style style);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Style m_style;
    QColor m_color;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    int m_clockId = 0;
};
