/*
 * Builds the start screen and drives the launch from it. viewDidLoad sets up the preference
 * defaults, the API singleton and the storage folders, creates the launch sequence with its
 * display callbacks, and lays out the artwork, labels and spinner. The first viewDidAppear starts
 * the sequence. Its ready callback calls startMenuScreen, which picks between the intro pages, the
 * menu segue and a presented registration flow. The environment callback writes into m_serverMode,
 * so it relies on viewDidLoad having built that label. The intro and registration callbacks hold
 * weak pointers, so a callback that arrives after the screen is gone does nothing.
 */
#include "shell/StartViewController.h"

#include "account/KXStartVCRegistViewController.h"
#include "api/KXAPI.h"
#include "core/Device.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "shell/KXIntroView.h"
#include "shell/KXLaunchSequence.h"
#include "shell/KXUtilStorage.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

StartViewController::StartViewController(QObject* parent) : BaseViewController(parent) {}

void StartViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();

    Settings::registerDefaults();
    (void)KXAPI::getInstance();
    KXUtilStorage::initDirectories();
    m_firstAppear = true;
    // The sequence is this screen's child: it reports to no screen that is gone.
    m_launch = new KXLaunchSequence(this);
    m_launch->setDisplay({
        .environment =
            [this](const QString& environment) {
                // The label pointer is guarded because the label is held through a QPointer; the
                // label stays hidden unless an environment is reported.
                if (m_serverMode) {
                    m_serverMode->setText(environment.toUpper());
                    m_serverMode->show();
                }
            },
        .error = [](const QString& message) { KXProgressHUD::showErrorWithMessage(message); },
        .ready = [this] { startMenuScreen(); },
    });

    // The artwork fills the screen; made first, it lies under the texts and the spinner.
    auto* grid = new QGridLayout(root);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* artwork = new ImageView(root);
    artwork->setObjectName(QStringLiteral("startBackground"));
    artwork->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Ignored size policies keep the image's pixel size from pushing on the grid; the cell decides
    // its size and the image fills it aspect-filled.
    artwork->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    artwork->setImage(KXAppImage::named(QStringLiteral("StartBackground")));
    grid->addWidget(artwork, 0, 0);
    auto* layout = new QVBoxLayout;
    // The vertical layout shares grid cell (0,0) with the artwork, so the texts and the spinner
    // are stacked over the image rather than beside it.
    grid->addLayout(layout, 0, 0);
    QPalette white = root->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // With a stretch of 3 above and 1 below, the labels and spinner sit at about three quarters of
    // the free height.
    layout->addStretch(3);
    m_serverMode = new QLabel(root);
    m_serverMode->setObjectName(QStringLiteral("serverMode"));
    m_serverMode->setAlignment(Qt::AlignCenter);
    m_serverMode->setPalette(white);
    m_serverMode->hide();
    layout->addWidget(m_serverMode);
    m_versionLabel = new QLabel(QStringLiteral("v%1").arg(Device::appVersion()), root);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setPalette(white);
    layout->addWidget(m_versionLabel);
    // The activity indicator sits 8 points below the version label, centred.
    layout->addSpacing(8);
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White, root);
    spinner->startAnimating();
    m_activity = spinner;
    layout->addWidget(m_activity, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void StartViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kPageName);
}

void StartViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

void StartViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Only the first appearance starts the sequence. The screen appears again when a presented
    // screen such as registration goes away, and that must not run the launch a second time.
    if (!m_firstAppear)
        return;
    m_firstAppear = false;
    m_launch->start();
}

void StartViewController::startMenuScreen() {
    const QString stored = Settings::getCurrentVersion();
    // An empty stored version, as on a first install, is taken as 0 and so counts as older than
    // 2.3.0. A stored "2.2.9" compares below it and shows the intro; "2.3.0" or later goes
    // straight on.
    const qint64 storedNumber = stored.isEmpty() ? 0 : KXUtil::calculateVersion(stored);
    const qint64 introVersion = KXUtil::calculateVersion(QStringLiteral("2.3.0"));
    // The app's version is stored before branching. When the intro's callback calls this method
    // again, it reads the new value and passes the intro check, as long as the app's own version
    // is 2.3.0 or later.
    Settings::setCurrentVersion(Device::appVersion());
    if (storedNumber < introVersion) {
        QPointer<StartViewController> weakSelf(this);
        KXIntroView* intro =
            KXIntroView::introViewWithLocalImages({QStringLiteral("S_BG_01"), QStringLiteral("S_BG_02"),
                                                   QStringLiteral("S_BG_03"), QStringLiteral("S_BG_04")},
                                                  [weakSelf] {
                                                      // The weak pointer makes a finished intro do nothing
                                                      // once the start screen has been destroyed.
                                                      if (weakSelf)
                                                          weakSelf->startMenuScreen();
                                                  });
        intro->showInView(view());
        return;
    }
    if (Settings::isLogin()) {
        performSegue(KXScreenIds::kSegueShowMenuScreen, this);
        return;
    }
    // When nobody is signed in, registration is presented in a navigation controller with a hidden
    // bar. Its finish callback ends in the same menu segue that a signed-in start takes.
    auto* registration = new KXStartVCRegistViewController();
    QPointer<StartViewController> weakSelf(this);
    registration->setDidFinishRegister([weakSelf] {
        if (weakSelf)
            weakSelf->didFinishRegister();
    });
    auto* navigation = new KXBaseNavigationController(registration);
    navigation->setNavigationBarHidden(true);
    presentViewController(navigation, true);
}

void StartViewController::didFinishRegister() {
    performSegue(KXScreenIds::kSegueShowMenuScreen, this);
}
