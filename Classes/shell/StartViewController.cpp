#include "shell/StartViewController.h"

#include "account/KXAccountManager.h"
#include "account/KXStartVCRegistViewController.h"
#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/Bundle.h"
#include "core/Device.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/DateHelpers.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "shell/KXIntroView.h"
#include "shell/KXThemeHelper.h"
#include "shell/KXUtilStorage.h"
#include "store/JSUserProfile.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AnimationClock.h"
#include "ui/Storyboard.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const QString kSpdiyOut = QStringLiteral("new_spdiy_out");
const QString kSpdiyIn = QStringLiteral("new_spdiy_in");
} // namespace

StartViewController::StartViewController(QObject* parent) : BaseViewController(parent) {}

void StartViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QWidget* root = view();

    Settings::registerDefaults();
    (void)KXAPI::getInstance();
    KXUtilStorage::initDirectories();
    m_firstAppear = true;

    auto* layout = new QVBoxLayout(root);
    layout->addStretch(3);
    m_serverMode = new QLabel(root);
    m_serverMode->setObjectName(QStringLiteral("serverMode"));
    m_serverMode->setAlignment(Qt::AlignCenter);
    m_serverMode->hide();
    layout->addWidget(m_serverMode);
    m_versionLabel = new QLabel(QStringLiteral("v%1").arg(Device::appVersion()), root);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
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
    if (!m_firstAppear)
        return;
    m_firstAppear = false;
    getServerEnviroment();
    sync();
}

void StartViewController::showError(const QString& message) {
    KXProgressHUD::showErrorWithMessage(message);
}

void StartViewController::getServerEnviroment() {
    QPointer<StartViewController> weakSelf(this);
    KXServerManager::sharedInstance().getDevelopmentStatus(
        [weakSelf](const QVariantMap& document, std::optional<KXError> error) {
            if (!weakSelf || error)
                return;
            auto& manager = KXServerManager::sharedInstance();
            if (manager.isEnvironmentDifferentToServier(document))
                Settings::logout();
            manager.updateConfig(document);
            const QString environment = manager.environment();
            if (environment != QLatin1String("production") && weakSelf->m_serverMode) {
                weakSelf->m_serverMode->setText(environment.toUpper());
                weakSelf->m_serverMode->show();
            }
        });
}

void StartViewController::sync() {
    QPointer<StartViewController> weakSelf(this);
    KXAPI::sync(
        [weakSelf](QJsonValue data, std::shared_ptr<JSAchievement> reward, std::optional<KXError> error) {
            Q_UNUSED(reward)
            StartViewController* self = weakSelf.data();
            if (!self)
                return;
            if (error) {
                self->showError(error->localizedDescription);
                AnimationClock::after(self, kRetryMs, [weakSelf] {
                    if (weakSelf)
                        weakSelf->sync();
                });
                return;
            }
            // A reply without data moves nothing on.
            if (!data.isObject())
                return;
            const QJsonObject reply = data.toObject();
            KXThemeHelper::updateThemeWithServerParameters(reply.toVariantMap());
            Settings::saveFacebookState(reply.value(QStringLiteral("facebook_state")).toVariant());

            const bool merged = Settings::getDIYMergeStatus();
            const bool patched = Settings::getDIYPatchState();
            const QString token = Settings::getInstallToken();
            const bool firstTime = Settings::handleFirstTime();
            if (token.isEmpty() || firstTime) {
                KXResManager::importCategory(
                    Bundle::pathForResource(QStringLiteral("category"), QStringLiteral("json")),
                    self->managedObjectContext());
                self->install();
            } else if (merged && !patched) {
                self->importPatch();
            } else {
                self->startMenuScreen();
            }
            Preferences& prefs = Preferences::standard();
            for (const QString& key : {kSpdiyOut, kSpdiyIn}) {
                const QJsonValue value = reply.value(key);
                if (value.isUndefined() || value.isNull())
                    prefs.remove(key);
                else
                    prefs.setValue(key, value.toVariant());
            }
            prefs.synchronize();
        },
        QVariantMap());
}

void StartViewController::importPatch() {
    QPointer<StartViewController> weakSelf(this);
    KXUtilStorage::importResources(QStringLiteral("diy_patch_01"), QStringLiteral("zip"), true,
                                   managedObjectContext(), [weakSelf](int progress) {
                                       Dispatch::main([weakSelf, progress] {
                                           if (progress != 90 || !weakSelf)
                                               return;
                                           Settings::setDIYPatchState(true);
                                           weakSelf->startMenuScreen();
                                       });
                                   });
}

void StartViewController::install() {
    const QStringList languages = Device::preferredLanguages();
    const QString language = languages.isEmpty() ? QString() : languages.first().toLower();
    KXLog("StartViewController install() language %@", language);
    const QVariantMap parameters{
        {QStringLiteral("device_brand"), QStringLiteral("apple")},
        {QStringLiteral("device_token"), Device::installUUID()},
        {QStringLiteral("device_type"), QStringLiteral("1")},
        {QStringLiteral("device_model"), Device::name()},
        {QStringLiteral("language"), language},
    };
    QPointer<StartViewController> weakSelf(this);
    KXAPI::install(
        [weakSelf](QJsonValue data, std::optional<KXError> error) {
            StartViewController* self = weakSelf.data();
            if (!self)
                return;
            if (error) {
                self->showError(error->localizedDescription);
                AnimationClock::after(self, kRetryMs, [weakSelf] {
                    if (weakSelf)
                        weakSelf->install();
                });
                return;
            }
            const QJsonObject reply = data.toObject();
            KXLog("StartViewController install() response data %@", QStringLiteral("<redacted>"));
            Settings::setInstallToken(reply.value(QStringLiteral("install_token")).toVariant().toString());
            Settings::setUserId(reply.value(QStringLiteral("user_id")).toVariant().toLongLong());
            self->loadUserDetails();
        },
        parameters);
}

void StartViewController::loadUserDetails() {
    QPointer<StartViewController> weakSelf(this);
    KXAPI::getUserProfile(
        [weakSelf](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
            StartViewController* self = weakSelf.data();
            if (!self)
                return;
            if (error || !profile) {
                self->showError(error ? error->localizedDescription : QString());
                AnimationClock::after(self, kRetryMs, [weakSelf] {
                    if (weakSelf)
                        weakSelf->loadUserDetails();
                });
                return;
            }
            KXLog("StartViewController getUserProfile() response user_id %@",
                  profile->valueForKey(QStringLiteral("user_id")).toVariant().toString());
            KXAccountManager::sharedManager().updateUserDetailedProfile(profile);
            self->startMenuScreen();
        },
        QVariantMap());
}

void StartViewController::startMenuScreen() {
    const QString stored = Settings::getCurrentVersion();
    const qint64 storedNumber = stored.isEmpty() ? 0 : KXUtil::calculateVersion(stored);
    const qint64 introVersion = KXUtil::calculateVersion(QStringLiteral("2.3.0"));
    Settings::setCurrentVersion(Device::appVersion());
    if (storedNumber < introVersion) {
        QPointer<StartViewController> weakSelf(this);
        KXIntroView* intro =
            KXIntroView::introViewWithLocalImages({QStringLiteral("S_BG_01"), QStringLiteral("S_BG_02"),
                                                   QStringLiteral("S_BG_03"), QStringLiteral("S_BG_04")},
                                                  [weakSelf] {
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
