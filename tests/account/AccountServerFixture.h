#pragma once
// The account manager against the loopback test server: the client points at a fresh server, the
// share-and-login client is a recording fake, the push alias calls are recorded, a fresh object
// store holds the user's comics, the animation clock is manual (the registration's 4 s move only
// when a test advances them) and every log line is kept.
#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXConstants.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/KXStoreLinks.h"
#include "support/FakeShareClient.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Every report of the manager, in order.
class AccountReports : public QObject, public KXAccountManagerDelegate {
  public:
    struct Report {
        QString kind; // "login", "bind", "unbind", "willAuth", "auth"
        QString platform;
        bool succeeded = false;
        std::optional<KXError> error;
    };
    QList<Report> reports;

    void didBind3rdPartyAccount(KXAccountManager*, const QString& p, bool ok,
                                const std::optional<KXError>& e) override {
        reports.append({QStringLiteral("bind"), p, ok, e});
    }
    void didUnbind3rdPartyAccount(KXAccountManager*, const QString& p, bool ok,
                                  const std::optional<KXError>& e) override {
        reports.append({QStringLiteral("unbind"), p, ok, e});
    }
    void willAuthForPlatformName(KXAccountManager*, const QString& p) override {
        reports.append({QStringLiteral("willAuth"), p, true, std::nullopt});
    }
    void didAuthWith3rdPartyPlatform(KXAccountManager*, const QString& p, bool ok,
                                     const std::optional<KXError>& e) override {
        reports.append({QStringLiteral("auth"), p, ok, e});
    }
    void didLoginWith3rdPartyAccount(KXAccountManager*, const QString& p, bool ok,
                                     const std::optional<KXError>& e) override {
        reports.append({QStringLiteral("login"), p, ok, e});
    }

    // "kind platform ok|no" per report, for comparing sequences.
    QStringList summary() const {
        QStringList out;
        for (const Report& r : reports)
            out.append(QStringLiteral("%1 %2 %3")
                           .arg(r.kind, r.platform.isEmpty() ? QStringLiteral("-") : r.platform,
                                r.succeeded ? QStringLiteral("ok") : QStringLiteral("no")));
        return out;
    }
};

class AccountServerTest : public ::testing::Test {
  public: // table rows of the tests reach the fixture through it
    void SetUp() override {
        Settings::saveCountryCode(QStringLiteral("US")); // the API base is the overseas one
        server = std::make_unique<TestServer>();
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
        AppConfig::setOverride(QString::fromLatin1(KXConstants::kOverseasAPIBaseSetting), server->apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), server->uploadUrl());

        ASSERT_TRUE(storeDir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(storeDir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
        context = coordinator->mainContext();
        KXCoreDataController::setMainContext(context);

        KXLinks::reset();
        KXStoreLinks::install();
        KXAccountManager::installLinks();
        KXLinks::push().bindAlias = [this](const QString& alias) { boundAliases << alias; };
        KXLinks::push().unbindAlias = [this](const QString& alias) { unboundAliases << alias; };
        share = std::make_shared<FakeShareClient>();
        AppServices::setShareClient(share);
        AnimationClock::setManual(true);

        Settings::setInstallToken(QString());
        Settings::removeUserId();
        Settings::setLogin(false);
        manager().logout();
        manager().reset();
        manager().setDelegate(&reports);
        logSink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
        boundAliases.clear();
        unboundAliases.clear();
    }

    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(*server);
        TestSupport::settle(100); // and what their completions queued
        expectNoSecretInTheLog();
        KXLogging::removeSink(logSink);
        manager().setDelegate(nullptr);
        manager().logout();
        manager().reset();
        AnimationClock::setManual(false);
        AppServices::setShareClient(nullptr);
        KXLinks::reset();
        KXCoreDataController::setMainContext(nullptr);
        server->stop();
        AppConfig::clearOverrides();
        Settings::setInstallToken(QString());
        Settings::removeUserId();
        Settings::setLogin(false);
    }

    // Whatever the test sent as a password or a platform token, and every install token, never shows in
    // the log.
    void expectNoSecretInTheLog() {
        QStringList secrets = server->state().installTokens();
        for (const RecordedRequest& request : server->requests())
            for (const char* key : {"password", "pwd", "session_token"})
                secrets << request.formValue(QLatin1String(key));
        for (const QString& secret : secrets) {
            if (secret.size() < 6)
                continue;
            for (const QString& line : logLines)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    static KXAccountManager& manager() { return KXAccountManager::sharedManager(); }
    std::shared_ptr<JSUserProfile> profile() { return manager().currentUserInfo()->detailProfile(); }
    qint64 currentUserId() { return profile()->user_id.value_or(0); }

    // Waits until the manager has reported `count` times in all.
    bool waitForReports(int count, int timeoutMs = 5000) {
        return TestSupport::waitUntil([this, count] { return reports.reports.size() >= count; }, timeoutMs);
    }

    // What the start screen does on a first run: App.install, then the install user's profile.
    void installDevice() {
        bool done = false;
        KXAPI::install(
            [&done](QJsonValue data, std::optional<KXError> error) {
                ASSERT_FALSE(error.has_value()) << error->description().toStdString();
                Settings::setInstallToken(data.toObject().value("install_token").toString());
                Settings::setUserId(data.toObject().value("user_id").toInteger());
                done = true;
            },
            installInformation());
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
        loadProfile();
    }
    void loadProfile() {
        bool done = false;
        KXAPI::getUserProfile([&done](std::shared_ptr<JSUserProfile> loaded, std::optional<KXError> error) {
            ASSERT_FALSE(error.has_value()) << error->description().toStdString();
            KXAccountManager::sharedManager().updateUserDetailedProfile(loaded);
            done = true;
        });
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    }
    // What a sign-in screen does with a successful report.
    void markSignedIn() {
        Settings::setUserId(currentUserId());
        Settings::setLogin(true);
    }
    // What the settings page's sign-out row does: a new install user, then the whole sign-out.
    void signOutLikeTheSettingsPage() {
        bool done = false;
        KXAPI::install(
            [&done](QJsonValue data, std::optional<KXError> error) {
                ASSERT_FALSE(error.has_value());
                Settings::logout();
                Settings::setInstallToken(data.toObject().value("install_token").toString());
                Settings::setUserId(data.toObject().value("user_id").toInteger());
                done = true;
            },
            installInformation());
        ASSERT_TRUE(TestSupport::waitUntil([&done] { return done; }));
    }
    static QVariantMap installInformation() {
        return {{"device_brand", "apple"},
                {"device_token", Settings::getInstallToken()},
                {"device_type", "1"},
                {"device_model", "desktop"},
                {"language", "en"}};
    }

    // A platform user as the fake platform signs them in: its token is one the server issued.
    ShareUser platformUser(const QString& platform, const QString& uid, const QString& nickname,
                           const QString& avatarPath = {}) {
        ShareUser user;
        user.uid = uid;
        user.name = nickname;
        user.accessToken = server->issuePlatformToken(platform, uid);
        user.gender = 1;
        if (!avatarPath.isEmpty()) {
            QImage picture(48, 48, QImage::Format_ARGB32);
            picture.fill(QColor(200, 40, 90));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            server->putPublicFile(avatarPath, png);
            user.iconUrl = server->publicFilesBase() + avatarPath;
        }
        return user;
    }

    // A user row of the server as it is now.
    QJsonObject serverUser(qint64 id) {
        return server->state().row(QStringLiteral("users"), id).value_or(QJsonObject());
    }

    // Lines of the log that contain the text.
    QStringList linesWith(const QString& text) const {
        QStringList out;
        for (const QString& line : logLines)
            if (line.contains(text))
                out.append(line);
        return out;
    }

    std::unique_ptr<TestServer> server;
    std::shared_ptr<FakeShareClient> share;
    AccountReports reports;
    QStringList boundAliases;
    QStringList unboundAliases;
    QStringList logLines;
    int logSink = 0;
    QTemporaryDir storeDir;
    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
};
