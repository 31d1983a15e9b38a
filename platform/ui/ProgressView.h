#pragma once
// The platform's progress bar: a thin track with the done part in the tint colour, drawn
// across the view's width at its vertical middle. Progress is clamped to 0…1.
#include <QColor>
#include <QWidget>

class ProgressView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kTrackHeight = 2;

    explicit ProgressView(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_progress = 0;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
    QColor m_track = QColor(0xb8, 0xb8, 0xb8);
};
