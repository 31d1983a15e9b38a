/*
 * Extends the store fixture so each test runs the material library against a freshly started test
 * server. SetUp starts the server first, then points the country code, API base, install token and
 * the two file-base links at it, forces Wi-Fi, clears the cache folders and the downloaded list,
 * and subscribes to the four download notifications, which append to `posted`. TearDown works in
 * roughly the reverse order: it waits for requests, removes the observers, cancels transfers and
 * restores shared settings. Only then does it stop the server and hand over to Fixture::TearDown.
 * `postedNamed` and `requestsFor` let tests inspect what was recorded.
 */
#pragma once
// The material library against the test server: a store installed as the app's (MaterialsFixture.h),
// the test server with the drawn public folder and demo files as its file bases, user 1001 signed in,
// Wi-Fi, empty cache folders, and a recorder of the four download notifications.
#include "MaterialsFixture.h"

#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "materials/KXMaterialsNotifications.h"
#include "net/DownloadClient.h"
#include "net/Reachability.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

namespace MaterialsTest {

// One posted download notification.
struct Posted {
    QString name;
    QString identifier;
    QVariantMap userInfo;
    // A notification without a "progress" key reads as 0, because an invalid QVariant converts to
    // 0.0.
    float progress() const { return userInfo.value(QStringLiteral("progress")).toFloat(); }
    // A missing "error" key gives a default-constructed KXError, so check the name before reading
    // this.
    KXError error() const { return userInfo.value(QStringLiteral("error")).value<KXError>(); }
};

class ServerFixture : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        // A fatal assertion here ends SetUp, so gtest skips the test body; TearDown still runs.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        Settings::setInstallToken(server.signIn(1001));
        // These lambdas capture the fixture; KXLinks::reset in TearDown drops them before the
        // server stops.
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        Reachability::shared().setOverride(Reachability::ReachableViaWiFi);
        Settings::saveDownloadAnyNetworkStatus(false);
        Settings::setImportState(false);
        // Files left from an earlier test would be answered from the disk without a request (see
        // OneShotDownloadTest), so every cache and partial folder starts empty.
        for (const QString& folder :
             {Settings::getResourcesCacheDirectory(), Settings::getDocumentCacheDirectory(),
              Settings::getComicJsonsDirectory(), Settings::getCharacterJsonsDirectory(),
              Settings::getUserBGDirectory(), DownloadClient::partialFolder()})
            QDir(folder).removeRecursively();
        QFile::remove(QDir(Settings::getUserDirectory()).filePath(QStringLiteral("DIYDownloadedList")));
        for (const QString& name :
             {KXMaterialsNotification::StartDownload, KXMaterialsNotification::Downloading,
              KXMaterialsNotification::DownloadError, KXMaterialsNotification::DownloadFinish}) {
            // Each token is kept so TearDown can remove exactly these observers; the object is
            // stored as a string in `identifier`.
            tokens.append(
                NotificationCenter::defaultCenter().addObserver(nullptr, name, [this](const Notification& n) {
                    posted.append({n.name, n.object.toString(), n.userInfo});
                }));
        }
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        // The observers go before the cancel, so notifications caused by cancelling are not
        // recorded into a fixture that is being torn down.
        for (quint64 token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
        DownloadClient::shared().cancelAll();
        // A test may shorten the shared client's timeout, so it is set back to 30000 for the next
        // test.
        DownloadClient::shared().setTimeout(30000);
        Reachability::shared().setOverride(std::nullopt);
        // This undoes the manual clock that ScreenFixture turns on.
        AnimationClock::setManual(false);
        KXLinks::reset();
        AppConfig::clearOverrides();
        Settings::removeInstallToken();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        // The server stops only after everything that points at it has been reset;
        // Fixture::TearDown runs last because it drains the archive queue and clears the main
        // context.
        server.stop();
        Fixture::TearDown();
    }

    // Keeps the posting order, so tests can compare sequences of one kind of notification.
    QList<Posted> postedNamed(const QString& name) const {
        QList<Posted> out;
        for (const Posted& p : posted)
            if (p.name == name)
                out.append(p);
        return out;
    }
    // Counts exact path matches only, e.g. "/files/" + kComic; a prefix or a different query does
    // not count.
    int requestsFor(const QString& path) const {
        int n = 0;
        for (const RecordedRequest& r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    TestServer server;
    QList<Posted> posted;
    QList<quint64> tokens;
};

} // namespace MaterialsTest
