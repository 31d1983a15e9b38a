#pragma once
// A row of luck stars: maxCount places, unlit stars under a lit row that is cut to the value
// (whole stars, then the same fraction of the next one). Big stars are 23 × 22 with 5 points
// between them, small ones 13 × 13 with 2. Sizes are design points times the scale the owner
// gives; the owner sets the frame. litWidth() is the lit row's width in design points.
#include <QWidget>

class KXStarView : public QWidget {
    Q_OBJECT
  public:
    KXStarView(int maxCount, bool isBig, double scale = 1.0, QWidget* parent = nullptr);

    void setSubViewcurrentCount(float value);
    float currentCount() const { return m_currentCount; }
    int maxCount() const { return m_maxCount; }
    double litWidth() const { return m_litWidth; }
    // The width of the lit row for a value (design points).
    static double litWidthFor(double value, int maxCount, bool isBig);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_maxCount;
    bool m_isBig;
    double m_scale;
    float m_currentCount = 0;
    double m_litWidth = 0;
};
