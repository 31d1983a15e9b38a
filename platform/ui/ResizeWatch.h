#pragma once
// Runs a block after every resize of a widget, for as long as the widget lives (the watch is its child):
// for screens and overlays whose layout is arithmetic over a widget's size.
//     ResizeWatch::install(view(), [this] { layoutPage(); });
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

class ResizeWatch : public QObject {
  public:
    static void install(QWidget* watched, std::function<void()> block) {
        new ResizeWatch(watched, std::move(block));
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_block();
        return false;
    }

  private:
    ResizeWatch(QWidget* watched, std::function<void()> block) : QObject(watched), m_block(std::move(block)) {
        watched->installEventFilter(this);
    }

    std::function<void()> m_block;
};
