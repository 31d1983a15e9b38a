// The tests' waits for answers: the server's, sound for any count, before and after requests came; a
// plain fetch's, bounded when nothing answers.
#include "TestServerHarness.h"

#include "support/ServerReplies.h"
#include "support/TestFetch.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>

namespace {

TEST(ServerReplies, WaitsForAnyCountOfAnsweredRequests) {
    TestServer server;
    ASSERT_TRUE(server.start());
    const QString c = QStringLiteral("App"), a = QStringLiteral("sync");
    // Nothing sent yet: none is as many as were asked for, and there is no last one to read.
    EXPECT_TRUE(TestSupport::waitForReplies(server, c, a, 0, 0));

    const Harness::RawReply reply =
        Harness::exchange(server.port(), Harness::get("/secure/?m=Api&c=App&a=sync", QByteArray()));
    ASSERT_TRUE(reply.answered);
    for (qsizetype count : {0, 1}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(TestSupport::waitForReplies(server, c, a, count, 0));
    }
    // Another action's requests are not this one's.
    EXPECT_TRUE(TestSupport::waitForReplies(server, c, QStringLiteral("install"), 0, 0));
}

TEST(TestFetch, TakesAnAnswerAndGivesUpOnASilentServerInTime) {
    TestHttpServer web([](const TestRequest& request) {
        TestResponse response;
        response.body = "page";
        response.hold = request.path() == "/silent"; // never released
        return response;
    });
    const auto page = TestSupport::fetch(web.url(QStringLiteral("/page")));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "page");

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(TestSupport::fetch(web.url(QStringLiteral("/silent")), 300));
    EXPECT_LT(clock.elapsed(), 300 * TestSupport::waitScale() + 2000);
    EXPECT_TRUE(TestSupport::waitUntil([&web] { return web.activeResponses() == 0; }))
        << "the request given up is closed";
}

} // namespace
