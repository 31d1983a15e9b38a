#pragma once
// Waiting for the loopback test server's answers, for tests that run a client against it. Only tests that
// link the test server include this.
#include "support/TestHome.h"
#include "testserver/TestServer.h"

namespace TestSupport {

// Spins the event loop until at least `count` requests of the action have reached the server and the last
// one has its answer; then `settleMs` longer, because the client takes a reply a moment after the server
// recorded it. Returns whether the answers came.
inline bool waitForReplies(const TestServer& server, const QString& controller, const QString& action,
                           qsizetype count, int settleMs = 150) {
    const bool answered = waitUntil([&server, &controller, &action, count] {
        const auto sent = server.requestsFor(controller, action);
        return sent.size() >= count && sent.last().replyStatus != 0;
    });
    settle(settleMs);
    return answered;
}

} // namespace TestSupport
