#pragma once
// The screen shown while the app gets ready: registers the preference defaults, lays out the
// folders, fetches the server configuration, syncs with the server (installing on a first run and
// loading the profile), imports the built-in category list and, once, the DIY patch package, shows
// the intro pages after an install or an upgrade from below 2.3.0, and leads on to the root tab bar
// (through the registration start screen when nobody is signed in).
//
// Every failed sync, install and profile call shows its error and is tried again 5 s later.
#include "uikit/BaseViewController.h"

#include <QPointer>

#include <QLabel>
#include <QWidget>

class StartViewController : public BaseViewController {
    Q_OBJECT
  public:
    static constexpr int kRetryMs = 5000;
    static inline const QString kPageName = QStringLiteral("启动页");

    explicit StartViewController(QObject* parent = nullptr);

    void getServerEnviroment();
    void sync();
    void install();
    void loadUserDetails();
    void startMenuScreen();
    // The registration start screen is done.
    void didFinishRegister();

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* serverMode() const { return m_serverMode; }
    QWidget* syncActivityView() const { return m_activity; }
    bool firstAppear() const { return m_firstAppear; }

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void importPatch();
    void showError(const QString& message);

    QPointer<QLabel> m_versionLabel;
    QPointer<QLabel> m_serverMode;
    QPointer<QWidget> m_activity;
    bool m_firstAppear = false;
};
