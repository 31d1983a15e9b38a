#pragma once
// The frame the colour and function sheets share: a white view with rounded corners, a thin grey
// border and a close button in its top-right corner. "Hidden" sheets leave their superview; the
// host that made one keeps it (and may set it up and show it again).
#include <QList>
#include <QWidget>

class KXUIButton;

class KXUISheet : public QWidget {
    Q_OBJECT
  public:
    explicit KXUISheet(const QRect& frame, QWidget* parent = nullptr);
    KXUIButton* closeButton() const { return m_closeButton; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Hides the view and takes it out of its superview.
    void leaveSuperview();
    // Takes views out of the sheet; they go once the current event is over (a delegate may hide the
    // sheet from inside a button's own tap).
    template <typename View> static void discard(QList<View*>& views) {
        for (View* view : std::as_const(views)) {
            view->hide();
            view->deleteLater();
        }
        views.clear();
    }

  private:
    KXUIButton* m_closeButton = nullptr;
};
