// The app's one local web server: started once on Documents' allowed folders, a failed start
// reported and tried again, later folders ignored.
#include "HttpTestClient.h"

#include "core/AppPaths.h"
#include "web/CommandServer.h"

#include "support/TestHome.h"
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

using TestSupport::writeFile;

TEST(CommandServer, StartsOnceReportsATakenPortAndKeepsTheFirstFolder) {
    CommandServer* server = CommandServer::sharedInstance();
    ASSERT_EQ(server, CommandServer::sharedInstance());
    // The server is a process-wide singleton; if it were already running, the failed-start and
    // retry path could not be exercised.
    ASSERT_FALSE(server->isRunning()) << "another test started the shared server";

    const QString docs = AppPaths::documents();
    writeFile(docs + "/mobile/index.html", "first");
    writeFile(docs + "/appConfig", "config");
    const QString other = AppPaths::tmp() + "/other-docs";
    writeFile(other + "/mobile/index.html", "second");

    // Holding a localhost port makes initialize on that port fail with PortUnavailable, leaving
    // nothing running and no origins.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    const auto failed = server->initialize(docs, squatter.serverPort());
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->code, LocalHttpServer::PortUnavailable);
    EXPECT_FALSE(server->isRunning());
    EXPECT_TRUE(server->origins().isEmpty());

    // The next call tries again.
    ASSERT_EQ(server->initialize(docs, 0), std::nullopt);
    ASSERT_TRUE(server->isRunning());
    const quint16 port = server->port();
    EXPECT_EQ(server->localURL(), QStringLiteral("http://localhost:%1/").arg(port));
    EXPECT_EQ(server->origins().size(), 3);

    EXPECT_EQ(server->initialize(other, 0), std::nullopt);
    EXPECT_EQ(server->port(), port);
    EXPECT_TRUE(server->startServer());
    server->stopServer();

    const auto reply = HttpTestClient::get(port, "/mobile/index.html");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "first");
    // appConfig exists in Documents but is not served, so the request gets a 404.
    EXPECT_EQ(HttpTestClient::get(port, "/appConfig").status, 404);
}

} // namespace
