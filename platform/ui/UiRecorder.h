#pragma once
// Records what the user would see while it lives: toasts, alerts (title, message, action
// titles), pushes and presentations (class name and title of the screen). For tests of screens.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class AlertController;
class ViewController;

class UiRecorder : public QObject {
    Q_OBJECT
  public:
    struct Screen {
        QString className;
        QString title;
        QPointer<ViewController> controller;
    };
    struct Alert {
        QString title;
        QString message;
        QStringList actions;
        QPointer<AlertController> controller;
    };

    explicit UiRecorder(QObject* parent = nullptr);

    QStringList toasts() const { return m_toasts; }
    QList<Alert> alerts() const { return m_alerts; }
    QList<Screen> pushes() const { return m_pushes; }
    QList<Screen> presents() const { return m_presents; }
    QList<Screen> pops() const { return m_pops; }
    int dismissCount() const { return m_dismissals; }
    // Class names of pushed / presented screens, in order.
    QStringList pushedClasses() const;
    QStringList presentedClasses() const;
    void clear();

  private:
    static Screen describe(ViewController* controller);

    QStringList m_toasts;
    QList<Alert> m_alerts;
    QList<Screen> m_pushes;
    QList<Screen> m_presents;
    QList<Screen> m_pops;
    int m_dismissals = 0;
};
