#pragma once
// A plain widget that calls back when its size changes, so containers lay out their parts
// with plain arithmetic instead of Qt layouts (frames, as on the phone platform).
#include <QWidget>
#include <functional>

class LayoutView : public QWidget {
    Q_OBJECT
  public:
    explicit LayoutView(QWidget* parent = nullptr) : QWidget(parent) {}
    void setLayoutHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    void relayout() {
        if (m_handler)
            m_handler();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        relayout();
    }

  private:
    std::function<void()> m_handler;
};
