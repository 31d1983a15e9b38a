#pragma once
// Waiting for the loopback test server's answers, for tests that run a client against it. Only tests that
// link the test server include this.
#include "net/HttpClient.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"

#include <QElapsedTimer>
#include <QUrlQuery>

namespace TestSupport {

// Whether an API URL names the action ("c" and "a" of its query, the last ones winning).
inline bool namesAction(const QUrl& url, const QString& controller, const QString& action) {
    const QUrlQuery query(url);
    return query.queryItemValue(QStringLiteral("c")) == controller &&
           query.queryItemValue(QStringLiteral("a")) == action;
}

// Spins the event loop until at least `count` requests of the action have reached the server and the last
// one has its answer, and until the client is done with its requests of the action (their completions
// ran: under load the client takes a reply well after the server recorded it); then `settleMs` longer
// for what the completions queued. Returns whether the answers came.
inline bool waitForReplies(const TestServer& server, const QString& controller, const QString& action,
                           qsizetype count, int settleMs = 150) {
    const bool answered = waitUntil([&server, &controller, &action, count] {
        const auto sent = server.requestsFor(controller, action);
        return sent.size() >= count && sent.last().replyStatus != 0;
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

// A reply the server holds: the action's own handler takes the request at once (its state changes as
// it would) and the answer goes out `ms` later, for tests that close a screen before it arrives.
// HeldAnswers::arrived starts the clock when the request has reached the server, and stillHeld tells
// whether the answer cannot have gone out yet.
class HeldAnswers {
  public:
    HeldAnswers(TestServer& server, int ms) : m_server(server), m_ms(ms) {}

    bool hold(const QString& controller, const QString& action) {
        const ApiHandler taken = m_server.handler(controller, action);
        if (!taken)
            return false;
        const int ms = m_ms;
        m_server.addHandler(controller, action,
                            [taken, ms](const ApiRequest& request, TestServerState& state, qint64 userId) {
                                return taken(request, state, userId).delayed(ms);
                            });
        return true;
    }
    // Waits until a request of the action has arrived; the first arrival waited for starts the clock.
    bool arrived(const QString& controller, const QString& action, int timeoutMs = 5000) {
        const bool came = waitUntil(
            [this, &controller, &action] { return !m_server.requestsFor(controller, action).isEmpty(); },
            timeoutMs);
        if (!m_since.isValid())
            m_since.start();
        return came;
    }
    bool stillHeld() const { return m_since.isValid() && m_since.elapsed() < m_ms; }
    int ms() const { return m_ms; }

  private:
    TestServer& m_server;
    int m_ms;
    QElapsedTimer m_since;
};

} // namespace TestSupport
