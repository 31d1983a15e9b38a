#pragma once
// A panel with a white activity spinner whose top edge lies on the panel's middle line and,
// once a text is set, a one-line caption under it.
#include <QColor>
#include <QRectF>
#include <QWidget>

class ActivityIndicatorView;
class QLabel;

class KXUILoadingView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kCaptionGap = 8;
    static constexpr double kCaptionHeight = 50;
    static constexpr double kCaptionPointSize = 13;
    static constexpr double kMinimumFontScale = 5.0 / 6.0;
    static constexpr double kCaptionAlpha = 0.7;

    // Without a colour the panel is white at alpha 0.9.
    explicit KXUILoadingView(const QRectF& frame, const QColor& bgColor = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    void start();
    void stop();
    void setBgColor(const QColor& color);

    ActivityIndicatorView* indicator() const { return m_indicator; }
    QLabel* label() const { return m_label; }
    QColor bgColor() const { return m_bgColor; }
    QString text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void setupView();
    void fitCaption();

    ActivityIndicatorView* m_indicator = nullptr;
    QLabel* m_label = nullptr;
    QColor m_bgColor;
    QString m_text;
};
