#pragma once
// Counts the paint events a widget receives and the region they covered, for tests of what a view
// repaints. Use: PaintCounter paints(view); change something; paints.take() runs the pending
// repaints and answers how many there were since the last take (region(): where they drew).
// No GoogleTest here.
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }

    // Delivers the repaints asked so far (Qt posts them as update requests) and returns the
    // number of paint events since the last call; region() is what they covered.
    int take() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        const int n = m_count;
        m_lastRegion = m_region;
        m_count = 0;
        m_region = QRegion();
        return n;
    }
    QRegion region() const { return m_lastRegion; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            ++m_count;
            m_region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

  private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
    QRegion m_region;
    QRegion m_lastRegion;
};
