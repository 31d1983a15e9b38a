#pragma once
// The screen shown while the app gets ready (its artwork "StartBackground" behind the version and the
// spinner): registers the preference defaults, lays out the
// folders, runs the launch sequence (KXLaunchSequence: configuration, sync, install and profile
// on a first run, the DIY patch once) and shows what it reports (a non-production environment, the
// error of a failed step while its retry waits), then shows the intro pages after an install or an
// upgrade from below 2.3.0 and leads on to the root tab bar (through the registration start screen
// when nobody is signed in).
#include "uikit/BaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class KXLaunchSequence;

class StartViewController : public BaseViewController {
    Q_OBJECT
  public:
    static inline const QString kPageName = QStringLiteral("启动页");

    explicit StartViewController(QObject* parent = nullptr);

    void startMenuScreen();
    // The registration start screen is done.
    void didFinishRegister();

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* serverMode() const { return m_serverMode; }
    QWidget* syncActivityView() const { return m_activity; }
    bool firstAppear() const { return m_firstAppear; }
    KXLaunchSequence* launchSequence() const { return m_launch; }

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    QPointer<QLabel> m_versionLabel;
    QPointer<QLabel> m_serverMode;
    QPointer<QWidget> m_activity;
    KXLaunchSequence* m_launch = nullptr;
    bool m_firstAppear = false;
};
