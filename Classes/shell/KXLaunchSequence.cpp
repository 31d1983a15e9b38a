/*
 * Runs the app's start-up network steps in order. start fires the configuration fetch on its own,
 * then begins the chain with sync. Sync's reply picks what comes next: install and then profile on
 * a first run or when there is no token, the bundled patch import when the DIY merge is done but
 * the patch is not, and otherwise finish. A failing sync, install or profile step reports its
 * message through m_display.error and is run again after kRetryMs. finish calls m_display.ready,
 * and every m_display callback is checked before it is used.
 */
#include "shell/KXLaunchSequence.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/AnimationClock.h"
#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "shell/KXThemeHelper.h"
#include "shell/KXUtilStorage.h"
#include "store/JSUserProfile.h"
#include "store/KXCoreDataController.h"

#include <QJsonObject>
#include <QPointer>

namespace {
// Preference keys copied from the sync reply on each sync.
const QString kLaunchSpdiyOut = QStringLiteral("new_spdiy_out");
const QString kLaunchSpdiyIn = QStringLiteral("new_spdiy_in");
} // namespace

KXLaunchSequence::KXLaunchSequence(QObject* parent) : QObject(parent) {}

void KXLaunchSequence::start() {
    // The configuration fetch runs alongside the chain and never holds up finish.
    fetchConfiguration();
    run(Step::Sync);
}

// failed uses this to run the same step again on retry.
void KXLaunchSequence::run(Step step) {
    switch (step) {
    case Step::Sync:
        sync();
        break;
    case Step::Install:
        install();
        break;
    case Step::Profile:
        loadProfile();
        break;
    }
}

void KXLaunchSequence::failed(Step step, const QString& message) {
    if (m_display.error)
        m_display.error(message);
    // The clock drops the call when the sequence is gone by then.
    AnimationClock::after(this, kRetryMs, [this, step] { run(step); });
}

void KXLaunchSequence::finish() {
    if (m_display.ready)
        m_display.ready();
}

void KXLaunchSequence::fetchConfiguration() {
    // This request gets no owner, so its reply checks self before it touches the sequence.
    QPointer<KXLaunchSequence> self(this);
    KXServerManager::sharedInstance().getDevelopmentStatus(
        [self](const QVariantMap& document, std::optional<KXError> error) {
            // A failed configuration fetch is dropped without a retry.
            if (!self || error)
                return;
            auto& manager = KXServerManager::sharedInstance();
            // When the server's environment differs from the stored one, the user is logged out
            // before the new configuration is stored.
            if (manager.isEnvironmentDifferentToServier(document))
                Settings::logout();
            manager.updateConfig(document);
            const QString environment = manager.environment();
            // Only an environment other than production is reported to the display.
            if (environment != QLatin1String("production") && self->m_display.environment)
                self->m_display.environment(environment);
        });
}

void KXLaunchSequence::sync() {
    // The sequence owns its requests: once it is gone they are cancelled and complete nothing.
    KXAPI::sync(
        [this](QJsonValue data, std::shared_ptr<JSAchievement> reward, std::optional<KXError> error) {
            Q_UNUSED(reward)
            if (error) {
                failed(Step::Sync, error->localizedDescription);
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
            // For a missing install token or a first run, the bundled category file is imported
            // into the main context before the install request.
            if (token.isEmpty() || firstTime) {
                KXResManager::importCategory(
                    Bundle::pathForResource(QStringLiteral("category"), QStringLiteral("json")),
                    KXCoreDataController::mainContext());
                install();
            } else if (merged && !patched) {
                importPatch();
            } else {
                finish();
            }
            // Written after the next step has started, as the tab bar may already read them.
            Preferences& prefs = Preferences::standard();
            for (const QString& key : {kLaunchSpdiyOut, kLaunchSpdiyIn}) {
                const QJsonValue value = reply.value(key);
                // A key that is missing or null in the reply is removed, so a value from an
                // earlier launch does not linger.
                if (value.isUndefined() || value.isNull())
                    prefs.remove(key);
                else
                    prefs.setValue(key, value.toVariant());
            }
            prefs.synchronize();
        },
        QVariantMap(), this);
}

void KXLaunchSequence::importPatch() {
    QPointer<KXLaunchSequence> self(this);
    KXUtilStorage::importResources(QStringLiteral("diy_patch_01"), QStringLiteral("zip"), true,
                                   KXCoreDataController::mainContext(), [self](int progress) {
                                       // Progress reports are handled on the main thread. Only the
                                       // report of 90 ends the step; all other values are ignored.
                                       Dispatch::main([self, progress] {
                                           if (progress != 90 || !self)
                                               return;
                                           // With the patch state stored, the next sync goes
                                           // straight to finish.
                                           Settings::setDIYPatchState(true);
                                           self->finish();
                                       });
                                   });
}

void KXLaunchSequence::install() {
    const QVariantMap parameters = KXAPI::installParameters();
    KXLog("StartViewController install() language %@",
          parameters.value(QStringLiteral("language")).toString());
    KXAPI::install(
        [this](QJsonValue data, std::optional<KXError> error) {
            if (error) {
                failed(Step::Install, error->localizedDescription);
                return;
            }
            const QJsonObject reply = data.toObject();
            // The reply body is kept out of the log.
            KXLog("StartViewController install() response data %@", QStringLiteral("<redacted>"));
            Settings::setInstallToken(reply.value(QStringLiteral("install_token")).toVariant().toString());
            Settings::setUserId(KXNumber::integerValue(reply.value(QStringLiteral("user_id"))));
            // On success install goes straight to the profile step rather than back through run.
            loadProfile();
        },
        parameters, this);
}

void KXLaunchSequence::loadProfile() {
    KXAPI::getUserProfile(
        [this](std::shared_ptr<JSUserProfile> profile, std::optional<KXError> error) {
            // A null profile without an error also counts as a failure; it is reported with an
            // empty message and retried.
            if (error || !profile) {
                failed(Step::Profile, error ? error->localizedDescription : QString());
                return;
            }
            KXLog("StartViewController getUserProfile() response user_id %@",
                  profile->valueForKey(QStringLiteral("user_id")).toVariant().toString());
            KXAccountManager::sharedManager().updateUserDetailedProfile(profile);
            finish();
        },
        QVariantMap(), this);
}
