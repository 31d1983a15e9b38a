#pragma once
// The in-process test server with the client pointed at it, a signed-in session on demand, and a
// profile for the coin updates of purchases.
#include "api/KXAPI.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class ActionsTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        Settings::removeInstallToken();
        profile = std::make_shared<JSUserProfile>();
        KXLinks::account().currentProfile = [this] { return profile; };
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        KXLinks::reset();
        AppConfig::clearOverrides();
        Settings::removeInstallToken();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
    }

    // A session of the demo user on the server, and its token in the client.
    void signIn(qint64 userId) {
        const QString token = server.state().createInstall(QJsonObject{{"device_type", "test"}});
        server.state().setSessionUser(token, userId);
        Settings::setInstallToken(token);
        profile->user_id = userId;
        profile->coins = server.state().row("users", userId)->value("coins").toInteger();
    }

    qint64 serverCoins(qint64 userId) const {
        return server.state().row("users", userId)->value("coins").toInteger();
    }

    // Waits until `calls` reaches at least one; the completion must have run exactly once.
    static void waitForOne(const int& calls) {
        ASSERT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(calls, 1);
    }

    static QJsonObject okEnvelope(const QJsonValue& data, const QJsonValue& message = QStringLiteral("ok")) {
        return QJsonObject{{"status", "ok"}, {"message", message}, {"data", data}};
    }
    static QJsonObject errorEnvelope(const QString& key, const QString& text,
                                     const QJsonValue& data = QJsonValue()) {
        return QJsonObject{
            {"status", "error"}, {"message", QJsonObject{{"message", text}, {"key", key}}}, {"data", data}};
    }

    TestServer server;
    std::shared_ptr<JSUserProfile> profile;
};
