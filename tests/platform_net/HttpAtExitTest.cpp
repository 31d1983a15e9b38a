// Requests still open when the application ends: a transfer still waiting for its reply, and one
// whose owner went (its deferred deletion never runs once the event loop has stopped). They go with
// the application; under the sanitizer run a request left behind fails the child at its exit.
#include "support/TestHttpServer.h"

#include "net/HttpClient.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using TestSupport::waitUntil;

namespace {

const char* const kChildMark = "TESSEL_HTTP_AT_EXIT_CHILD";

TEST(HttpAtExit, RequestsOpenWhenTheApplicationEndsGoWithIt) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HttpAtExitChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("LeakSanitizer")) << output.toStdString();
}

TEST(HttpAtExitChild, EndsWhileRequestsAreOpen) {
    if (qEnvironmentVariableIsEmpty(kChildMark))
        GTEST_SKIP() << "runs as a child process only";
    TestHttpServer server([](const TestRequest&) {
        TestResponse response;
        response.body = "late";
        response.hold = true;
        return response;
    });
    auto* goes = new QObject;
    auto calls = std::make_shared<int>(0);
    const auto count = [calls](const HttpResponse&, std::optional<KXError>) { ++*calls; };
    HttpRequestInfo waiting;
    waiting.url = server.url("/waiting");
    HttpRequest::start(waiting, count); // no owner: nothing ends it but a reply
    HttpRequestInfo abandoned;
    abandoned.url = server.url("/abandoned");
    HttpRequest::start(abandoned, count, goes);
    ASSERT_TRUE(waitUntil([&server] { return server.heldCount() == 2; }));
    delete goes;
    EXPECT_EQ(HttpRequest::liveCount(), 1);
    EXPECT_EQ(*calls, 0);
}

} // namespace
