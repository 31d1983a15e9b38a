// The tests' wait for the server's answers: sound for any count, before and after requests came.
#include "TestServerHarness.h"

#include "support/ServerReplies.h"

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

} // namespace
