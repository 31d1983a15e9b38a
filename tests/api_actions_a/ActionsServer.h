#pragma once
// A test server on loopback for each test, with the client pointed at it, and small helpers to
// wait for a completion and to record notifications.
#include "core/AppConfig.h"
#include "core/NotificationCenter.h"
#include "foundation/KXConstants.h"
#include "foundation/Settings.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class ActionsServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::saveCountryCode(QStringLiteral("US")); // the API base is then the overseas one
        server = std::make_unique<TestServer>();
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
        AppConfig::setOverride(QString::fromLatin1(KXConstants::kOverseasAPIBaseSetting), server->apiBase());
        Settings::setInstallToken(QString());
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(*server);
        server->stop();
        AppConfig::clearOverrides();
        Settings::setInstallToken(QString());
    }

    // Spins until `calls` is non-zero, then lets pending events run once more so that a second call
    // would show.
    static bool waitFor(const int& calls) {
        const bool arrived = TestSupport::waitUntil([&calls] { return calls > 0; });
        QCoreApplication::processEvents();
        return arrived;
    }

    std::unique_ptr<TestServer> server;
};

// Records the names of posted notifications, in order, into a shared log.
class NotificationLog {
  public:
    NotificationLog(QStringList& log, const QStringList& names) {
        for (const QString& name : names)
            NotificationCenter::defaultCenter().addObserver(
                &m_owner, name, [&log](const Notification& n) { log.append(n.name); });
    }

  private:
    QObject m_owner;
};
