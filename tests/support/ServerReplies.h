#pragma once
// Waiting for the loopback test server's answers, for tests that run a client against it. Only tests that
// link the test server include this.
#include "net/HttpClient.h"
#include "support/TestHome.h"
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
// one has its answer, and until the client is done with its requests of the action (their completions
// ran: under load the client takes a reply well after the server recorded it); then `settleMs` longer
// for what the completions queued. Returns whether the answers came.
inline bool waitForReplies(const TestServer& server, const QString& controller, const QString& action,
                           qsizetype count, int settleMs = 150) {
    const bool answered = waitUntil([&server, &controller, &action, count] {
        const auto sent = server.requestsFor(controller, action);
        return sent.size() >= count && sent.last().replyStatus != 0;
    });
    if (answered)
        waitUntil([&controller, &action] {
            return HttpRequest::liveCount(
                       [&](const QUrl& url) { return namesAction(url, controller, action); }) == 0;
        });
    settle(settleMs);
    return answered;
}

} // namespace TestSupport
