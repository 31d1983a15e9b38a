#pragma once
// KXResLoadingView: the full-screen view shown while the built-in packages are merged: a
// turning gear, a progress bar whose width follows the progress, and the percentage as a bare
// number.
#include <QLabel>
#include <QWidget>

class QVariantAnimation;

class KXResLoadingView : public QWidget {
    Q_OBJECT
  public:
    explicit KXResLoadingView(QWidget* parent = nullptr);

    // p from 0 to 1: the bar's width becomes total × p + 20 and the label the integer part of
    // p × 100. Values above 1 are ignored.
    void setProgress(double progress);
    void startAnimations();
    // An endless turn of the view's drawing, 270° per interval.
    void rotateView(QWidget* view, double interval, bool clockwise);

    // How much the bar grows from 0 to 100 %; 220 until set.
    double total();
    void setTotal(double total) { m_total = total; }

    double maskWidth() const { return m_maskWidth; }
    QString percentageText() const { return m_percentageLabel->text(); }
    bool isTurning() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void layoutParts();

    QWidget* m_gearView = nullptr;
    QWidget* m_progressTrack = nullptr;
    QWidget* m_progressMask = nullptr;
    QLabel* m_percentageLabel = nullptr;
    QVariantAnimation* m_rotation = nullptr;
    double m_total = 0;
    double m_maskWidth = 20.0;
};
