#pragma once
// The app's window: exactly one screen of the logical size (Screen::size() unless given), the
// root view controller's view filling it, presented controllers layered above, and a status
// bar strip on top. The key window is where block-based alerts and toasts appear.
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "ui/ViewController.h"
class StatusBarView;

class Window : public QWidget {
    Q_OBJECT
  public:
    explicit Window(const QSize& screenSize = {}, QWidget* parent = nullptr);
    ~Window() override;

    // The window takes the controller (QObject child) and shows its view; when the window is
    // visible, the old root disappears and the new one appears, painted at once.
    void setRootViewController(ViewController* controller);
    ViewController* rootViewController() const { return m_root; }
    // Shows the window, makes it the key window, and lets the root controller appear.
    void makeKeyAndVisible();
    static Window* keyWindow();
    // The controller at the top of the root's presentation chain (where alerts go).
    ViewController* topmostViewController() const;

    QSize screenSize() const { return m_screenSize; }
    bool isStatusBarHidden() const;
    void setStatusBarHidden(bool hidden);
    // What a tap on the status bar does: the topmost screen's first shown scroll view that
    // scrolls to the top does so; false when there is none (or its delegate refused).
    bool tapStatusBar();
    // Keeps the status bar above presented views.
    void raiseOverlays();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QSize m_screenSize;
    QPointer<ViewController> m_root;
    StatusBarView* m_statusBar = nullptr;
    bool m_rootOnScreen = false;
};
