#pragma once
// Waiting for the loopback test server's answers, for tests that run a client against it. Only tests that
// link the test server include this.
#include "net/HttpClient.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"

#include <QUrlQuery>

namespace TestSupport {

// Whether an API URL names the action ("c" and "a" of its query, the last ones winning).
inline bool namesAction(const QUrl& url, const QString& controller, const QString& action) {
    const QUrlQuery query(url);
    return query.queryItemValue(QStringLiteral("c")) == controller &&
           query.queryItemValue(QStringLiteral("a")) == action;
}

// Spins the event loop until at least `count` requests of the action have reached the server and the last
// one (if any came) has its answer, and until the client is done with its requests of the action (their
// completions ran: under load the client takes a reply well after the server recorded it); then `settleMs`
// longer for what the completions queued. Returns whether the answers came.
inline bool waitForReplies(const TestServer& server, const QString& controller, const QString& action,
                           qsizetype count, int settleMs = 150) {
    const bool answered = waitUntil([&server, &controller, &action, count] {
        const auto sent = server.requestsFor(controller, action);
        return sent.size() >= count && (sent.isEmpty() || sent.last().replyStatus != 0);
    });
    // Only this server's requests: one a stopped server left hanging waits out its own timeout.
    const int port = server.port();
    if (answered)
        waitUntil([&controller, &action, port] {
            return HttpRequest::liveCount([&](const QUrl& url) {
                       return url.port() == port && namesAction(url, controller, action);
                   }) == 0;
        });
    settle(settleMs);
    return answered;
}

// Waits until the app is done with its requests to this server (their completions ran, or were dropped
// with their owners), for a fixture's TearDown before it stops the server: a reply the app took later
// would land in the next test, in its counters, stores and notifications. False when some were still
// open at the bound.
inline bool waitForRequestsDone(const TestServer& server, int timeoutMs = 5000) {
    const int port = server.port();
    return waitUntil(
        [port] {
            return HttpRequest::liveCount([port](const QUrl& url) { return url.port() == port; }) == 0;
        },
        timeoutMs);
}

// A reply the server holds: the action's own handler takes the request at once (its state changes as
// it would) and the answer goes out when the test lets it go, for tests that close a screen before it
// arrives. HeldAnswers::arrived waits for a request to reach the server, release sends every held answer,
// and stillHeld tells whether none can have gone out yet.
class HeldAnswers {
  public:
    explicit HeldAnswers(TestServer& server) : m_server(server) {}

    bool hold(const QString& controller, const QString& action) {
        const ApiHandler taken = m_server.handler(controller, action);
        if (!taken)
            return false;
        m_server.addHandler(controller, action,
                            [taken](const ApiRequest& request, TestServerState& state, qint64 userId) {
                                return taken(request, state, userId).heldBack();
                            });
        return true;
    }
    // Waits until a request of the action has reached the server.
    bool arrived(const QString& controller, const QString& action, int timeoutMs = 5000) {
        return waitUntil(
            [this, &controller, &action] { return !m_server.requestsFor(controller, action).isEmpty(); },
            timeoutMs);
    }
    void release() {
        m_released = true;
        m_server.releaseHeld();
    }
    bool stillHeld() const { return !m_released; }

  private:
    TestServer& m_server;
    bool m_released = false;
};

} // namespace TestSupport
