/*
 * Tests how the server manager picks its configuration: the built-in default, a stored copy on
 * disk for the same app version, or an entry fetched from a loopback test server. They also cover
 * which entries it refuses and how the environment reaches KXLinks. Each test runs reset() before
 * and after, clearing the singleton, setting overrides, the stored file, the links and the share
 * builder, so no state carries over. The fetch helper waits on the asynchronous callback for up to
 * ten seconds and returns what it delivered.
 */
#include "api/KXServerManager.h"

#include "core/AppConfig.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/NetError.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The application version reset() installs; a stored copy or a document entry counts only when its
// version equals this one.
const QString kAppVersion = QStringLiteral("2.6.0");

// One entry with every host key set to https; tests remove or overwrite single keys to make
// variants, and the api parameter lets the chosen entry be told apart.
QVariantMap entry(const QString& version, const QString& environment,
                  const QString& api = QStringLiteral("https://api.example.com/secure/")) {
    return QVariantMap{{"version", version},
                       {"environment", environment},
                       {"api", api},
                       {"queue", "https://queue.example.com"},
                       {"qiniu_public", "https://config.example.com/resources/"},
                       {"qiniu_server", "https://files.example.com/"},
                       {"share_external", "https://config.example.com/"}};
}

// Wraps the entries in the config.versions list that the manager searches.
QVariantMap document(const QVariantList& versions) {
    return QVariantMap{{"config", QVariantMap{{"versions", versions}}}};
}

// Serializes a map to JSON bytes, used both for reply bodies and for writing the stored copy.
QByteArray json(const QVariantMap& map) {
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson();
}

// The test server answering the configuration document with these bytes (or, when silent, never), set
// as the configuration host.
std::unique_ptr<TestServer> configServer(const QByteArray& body, bool silent = false) {
    auto server = std::make_unique<TestServer>();
    // A failed start is only reported, so the test keeps going and fails later at the fetch.
    EXPECT_TRUE(server->start()) << server->errorString().toStdString();
    server->setPathOverride(QStringLiteral("/config/ios.json"),
                            silent ? TestReply::silence() : TestReply::raw(200, body, "application/json"));
    // Points the manager's configuration host at this server, so fetches reach it.
    AppConfig::setOverride(KXServerDefaults::kConfigHostSetting, server->configHost());
    return server;
}

// A missing file gives an empty map, and so does content that is not JSON, because fromJson then
// yields a null document.
QVariantMap storedCopy() {
    QFile file(Settings::getAppConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

void writeStoredCopy(const QVariantMap& config) {
    QFile file(Settings::getAppConfigPath());
    // ASSERT in a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json(config));
}

class ServerManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Needed both before and after each test because the manager is a process-wide singleton and
    // its file stays on disk between tests.
    void reset() {
        manager().resetForTesting();
        AppConfig::clearOverrides();
        QCoreApplication::setApplicationVersion(kAppVersion);
        QFile::remove(Settings::getAppConfigPath());
        KXLinks::reset();
        KXUtil::setShareComicURLBuilder({});
    }
    static KXServerManager& manager() { return KXServerManager::sharedInstance(); }

    // Outcome of one asynchronous fetch: done turns true when the callback runs, which brings
    // either a document or an error.
    struct Fetch {
        bool done = false;
        QVariantMap document;
        std::optional<KXError> error;
    };
    Fetch fetch() {
        Fetch result;
        // The callback captures result by reference, so it must have run before fetch returns; the
        // wait allows 10000 ms.
        manager().getDevelopmentStatus([&result](const QVariantMap& doc, std::optional<KXError> error) {
            result.done = true;
            result.document = doc;
            result.error = error;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&result] { return result.done; }, 10000));
        return result;
    }
};

// With no stored file, the first getter falls back to the loopback default and writes it to disk
// with the current version, so checkConfigExist is true only afterwards.
TEST_F(ServerManagerTest, FirstStartWritesTheBuiltInDefault) {
    EXPECT_FALSE(manager().checkConfigExist());
    EXPECT_EQ(manager().environment(), "production");
    EXPECT_EQ(manager().serverURL(), "http://127.0.0.1:8090/secure/");
    EXPECT_EQ(manager().qiniuShare(), "http://127.0.0.1:8090/");
    EXPECT_EQ(manager().qiniuPubilc(), "http://127.0.0.1:8090/resources/");
    EXPECT_FALSE(manager().isStagingServer());
    EXPECT_FALSE(manager().isUATServer());
    EXPECT_TRUE(manager().checkConfigExist());
    EXPECT_EQ(storedCopy().value("version").toString(), kAppVersion);
    EXPECT_EQ(storedCopy().value("environment").toString(), "production");
}

// Share and public paths are built from the configuration host setting, while the api comes from
// the production API setting.
TEST_F(ServerManagerTest, DefaultHostsFollowTheSettings) {
    AppConfig::setOverride(KXServerDefaults::kConfigHostSetting, "https://config.example.org");
    AppConfig::setOverride(KXServerDefaults::kProductionAPISetting, "https://api.example.org/secure/");
    EXPECT_EQ(manager().serverURL(), "https://api.example.org/secure/");
    EXPECT_EQ(manager().qiniuShare(), "https://config.example.org/");
    EXPECT_EQ(manager().qiniuPubilc(), "https://config.example.org/resources/");
}

TEST_F(ServerManagerTest, StoredCopyOfTheSameVersionIsUsedAndReplacedOnANewVersion) {
    writeStoredCopy(entry(kAppVersion, "staging"));
    EXPECT_TRUE(manager().isStagingServer());
    EXPECT_EQ(manager().serverURL(), "https://api.example.com/secure/");

    // The app was updated: the copy of the old version gives way to the default.
    manager().resetForTesting();
    // A new app version makes the stored copy stale, so the next getter rebuilds the default and
    // rewrites the file with 2.7.0.
    QCoreApplication::setApplicationVersion("2.7.0");
    EXPECT_EQ(manager().environment(), "production");
    EXPECT_EQ(manager().serverURL(), "http://127.0.0.1:8090/secure/");
    EXPECT_EQ(storedCopy().value("version").toString(), "2.7.0");
    EXPECT_EQ(storedCopy().value("environment").toString(), "production");
}

TEST_F(ServerManagerTest, UnreadableStoredCopyIsReplacedByTheDefault) {
    QFile file(Settings::getAppConfigPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes that are not JSON make the stored copy unreadable, and it is then treated like a
    // missing file.
    file.write("\x01not a configuration");
    file.close();
    EXPECT_EQ(manager().environment(), "production");
    EXPECT_EQ(storedCopy().value("version").toString(), kAppVersion);
}

TEST_F(ServerManagerTest, FetchedDocumentIsChosenByVersion) {
    QVariantMap wanted = entry(kAppVersion, "production", "https://first.example.com/secure/");
    wanted.insert("extra", "kept");
    // An older entry comes first, then two for the current version; the first match wins, and its
    // unknown extra key is stored as it is.
    const QVariantMap doc =
        document({entry("2.5.0", "staging", "https://old.example.com/secure/"), wanted,
                  entry(kAppVersion, "production", "https://second.example.com/secure/")});
    const auto server = configServer(json(doc));

    const Fetch result = fetch();
    ASSERT_FALSE(result.error) << result.error->description().toStdString();
    ASSERT_EQ(server->requestCount(), 1);
    EXPECT_TRUE(server->requests().first().target.startsWith("/config/ios.json?number="));

    // The environment stays production, so no switch is reported even though the api host changes.
    EXPECT_FALSE(manager().isEnvironmentDifferentToServier(result.document));
    manager().updateConfig(result.document);
    EXPECT_EQ(manager().serverURL(), "https://first.example.com/secure/");
    EXPECT_EQ(manager().qiniuServer(), "https://files.example.com/");
    EXPECT_EQ(storedCopy().value("api").toString(), "https://first.example.com/secure/");
    EXPECT_EQ(storedCopy().value("extra").toString(), "kept");
}

TEST_F(ServerManagerTest, InvalidFirstEntryChangesNothing) {
    QVariantMap invalid = entry(kAppVersion, "staging");
    // Without qiniu_server the first matching entry is invalid; the valid second one is not tried,
    // and neither memory nor file changes.
    invalid.remove("qiniu_server");
    const QVariantMap doc = document({invalid, entry(kAppVersion, "staging")});
    const QVariantMap before = manager().configData();
    manager().updateConfig(doc);
    EXPECT_EQ(manager().configData(), before);
    EXPECT_EQ(storedCopy(), before);
    EXPECT_FALSE(manager().isStagingServer());
}

TEST_F(ServerManagerTest, EntryWithoutQueueIsAccepted) {
    QVariantMap noQueue = entry(kAppVersion, "uat");
    // queue is optional: the entry is still accepted and queueServerUrl stays empty.
    noQueue.remove("queue");
    manager().updateConfig(document({noQueue}));
    EXPECT_TRUE(manager().isUATServer());
    EXPECT_TRUE(manager().queueServerUrl().isEmpty());
}

TEST_F(ServerManagerTest, StagingEntrySwitchesTheEnvironment) {
    const auto server = configServer(json(document({entry(kAppVersion, "staging")})));
    // After installLinks, KXLinks::server() reports the manager's values, as the checks after
    // updateConfig show.
    KXServerManager::installLinks();
    EXPECT_FALSE(KXLinks::server().isStagingServer());

    const Fetch result = fetch();
    ASSERT_FALSE(result.error);
    EXPECT_TRUE(manager().isEnvironmentDifferentToServier(result.document));
    manager().updateConfig(result.document);
    EXPECT_TRUE(manager().isStagingServer());
    EXPECT_TRUE(KXLinks::server().isStagingServer());
    EXPECT_FALSE(KXLinks::server().isUATServer());
    EXPECT_EQ(KXLinks::server().serverURL(), "https://api.example.com/secure/");
    EXPECT_EQ(KXLinks::server().qiniuServer(), "https://files.example.com/");
    EXPECT_EQ(storedCopy().value("environment").toString(), "staging");

    // The next start reads the stored staging configuration.
    manager().resetForTesting();
    EXPECT_TRUE(manager().isStagingServer());
}

// With no entry for the current version, updateConfig falls back to production. This changes
// nothing while already on production, but resets a uat setup, stored file included; only then is
// a difference reported.
TEST_F(ServerManagerTest, DocumentWithoutEntryResetsOnlyNonProduction) {
    const QVariantMap doc = document({entry("1.0.0", "staging")});
    EXPECT_FALSE(manager().isEnvironmentDifferentToServier(doc));
    manager().updateConfig(doc);
    EXPECT_EQ(manager().environment(), "production");

    manager().updateConfig(document({entry(kAppVersion, "uat")}));
    ASSERT_TRUE(manager().isUATServer());
    EXPECT_TRUE(manager().isEnvironmentDifferentToServier(doc));
    manager().updateConfig(doc);
    EXPECT_EQ(manager().environment(), "production");
    EXPECT_EQ(manager().serverURL(), "http://127.0.0.1:8090/secure/");
    EXPECT_EQ(storedCopy().value("environment").toString(), "production");
}

// Hosts a configuration may name: https anywhere, plain http only on loopback.
TEST_F(ServerManagerTest, HostileEntriesAreRefused) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each row breaks one key of an otherwise valid entry with plain http on a non-loopback host,
    // another scheme, an empty host or embedded credentials.
    const Case hostile[] = {
        {"api", "http://evil.example.com/secure/"},
        {"qiniu_server", "http://files.evil.example.com/"},
        {"qiniu_public", "ftp://files.example.com/"},
        {"share_external", "javascript:alert(1)//"},
        {"queue", "http://queue.evil.example.com"},
        {"api", "https://"},
        {"api", "https://user:pw@api.example.com/secure/"},
        {"api", "file:///etc/"},
    };
    // Starting from staging makes any accepted production entry show up as changed data.
    manager().updateConfig(document({entry(kAppVersion, "staging")}));
    const QVariantMap before = manager().configData();
    for (const Case& c : hostile) {
        QVariantMap bad = entry(kAppVersion, "production");
        bad.insert(c.key, c.value);
        manager().updateConfig(document({bad}));
        EXPECT_EQ(manager().configData(), before) << c.key << " = " << c.value;
        EXPECT_EQ(storedCopy(), before) << c.key << " = " << c.value;
    }
    // Loopback hosts (the test server) may use http.
    manager().updateConfig(document({entry(kAppVersion, "uat", "http://127.0.0.1:9000/secure/")}));
    EXPECT_EQ(manager().serverURL(), "http://127.0.0.1:9000/secure/");
}

TEST_F(ServerManagerTest, HostileDocumentFromTheServerIsRefused) {
    const auto server =
        configServer(json(document({entry(kAppVersion, "staging", "http://attacker.example.net/secure/")})));
    const QVariantMap before = manager().configData();
    const Fetch result = fetch();
    ASSERT_FALSE(result.error);
    // The fetch itself succeeds; the entry is refused only when updateConfig checks it.
    manager().updateConfig(result.document);
    EXPECT_EQ(manager().configData(), before);
    EXPECT_EQ(manager().environment(), "production");
}

TEST_F(ServerManagerTest, SilentConfigurationHostTimesOut) {
    const auto server = configServer({}, true);
    // The server never answers, so the 200 ms limit ends the fetch with a cancelled network error
    // and an empty document.
    manager().setRequestTimeoutMs(200);
    const QVariantMap before = manager().configData();
    const Fetch result = fetch();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, NetError::kDomain);
    EXPECT_EQ(result.error->code, NetError::Cancelled);
    EXPECT_TRUE(result.document.isEmpty());
    EXPECT_EQ(manager().configData(), before);
}

// Truncated JSON fails with some other error. A valid array or string parses but is not an object,
// which gives kErrorNotADictionary in the configuration host's domain.
TEST_F(ServerManagerTest, RepliesThatAreNotADictionary) {
    {
        const auto server = configServer("{\"config\": ");
        const Fetch result = fetch();
        ASSERT_TRUE(result.error);
        EXPECT_NE(result.error->code, KXServerManager::kErrorNotADictionary);
    }
    {
        const auto server = configServer("[1, 2]");
        const Fetch result = fetch();
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code, KXServerManager::kErrorNotADictionary);
        EXPECT_EQ(result.error->domain, server->configHost());
    }
    {
        const auto server = configServer("\"text\"");
        const Fetch result = fetch();
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->code, KXServerManager::kErrorNotADictionary);
    }
}

TEST_F(ServerManagerTest, PlainHttpConfigurationHostIsRefused) {
    AppConfig::setOverride(KXServerDefaults::kConfigHostSetting, "http://config.example.com/");
    const Fetch result = fetch();
    ASSERT_TRUE(result.error);
    // A plain http configuration host makes the fetch fail with InsecureConnectionRefused.
    EXPECT_EQ(result.error->code, NetError::InsecureConnectionRefused);
}

} // namespace
