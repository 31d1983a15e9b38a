#pragma once
// The limited exchange's header above the home's first section (and a type page's): the title
// "Limit Exchange" and the countdown, which runs on its own 1 s clock timer from the seconds it was
// last given and stops at 0. With a tap block the countdown ends in " >>" and a tap on it runs the
// block; without one a tap does nothing. The screen that hands the header out owns the seconds.
#include "ui/ReusableView.h"

#include <functional>

class Button;
class ClockTimer;
class QLabel;

class KXMItemCollectionHeaderView : public ReusableView {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemCollectionHeaderView");
    static double headerViewHeight() { return 40; }

    explicit KXMItemCollectionHeaderView(QWidget* parent = nullptr);

    void setBlockCountDownClickEvent(std::function<void()> block);
    void refreshHeaderViewWithLeftTime(qint64 seconds);
    void startCountDown();
    void endCountDown();
    bool isCountingDown() const;

    qint64 leftTime() const { return m_leftTime; }
    // The countdown as it reads (the label draws it with the numbers accented).
    QString countdownText() const { return m_plain; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* leftTimeLabel() const { return m_time; }
    Button* leftTimeButton() const { return m_button; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void tick();
    void redraw();

    QLabel* m_title;
    QLabel* m_time;
    Button* m_button;
    ClockTimer* m_timer;
    qint64 m_leftTime = 0;
    QString m_plain;
    std::function<void()> m_block;
};
