#pragma once
// One hub through which the layer announces what the user would see: pushes, pops,
// presentations, dismissals, alerts and toasts. Screens' tests record from here (UiRecorder);
// a toast view of a higher layer announces itself with postToast().
#include <QObject>
#include <QString>

class ViewController;
class NavigationController;
class AlertController;

class UiEvents : public QObject {
    Q_OBJECT
  public:
    static UiEvents* instance();
    static void postToast(const QString& text);

  signals:
    void pushed(NavigationController* navigation, ViewController* controller);
    void popped(NavigationController* navigation, ViewController* controller);
    void presented(ViewController* presenter, ViewController* controller);
    void dismissed(ViewController* presenter, ViewController* controller);
    void alertShown(AlertController* alert);
    void toastShown(const QString& text);

  private:
    UiEvents() = default;
};
