#pragma once
// A GET of a loopback address for tests, on the tests' waits (TestWaits.h): the answer, or none when it
// did not come in time, the request then given up. Never a nested event loop, which waits for ever on
// a server that does not answer.
//
//     const auto page = TestSupport::fetch(url);
//     ASSERT_TRUE(page);  EXPECT_EQ(page->status, 200);
#include "support/TestWaits.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>
#include <optional>

namespace TestSupport {

struct Fetched {
    int status = 0; // the HTTP status, 0 when none came
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

inline std::optional<Fetched> fetch(const QUrl& url, int timeoutMs = 5000) {
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    if (!waitUntil([&reply] { return reply->isFinished(); }, timeoutMs)) {
        reply->abort();
        return std::nullopt;
    }
    return Fetched{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                   reply->error()};
}

} // namespace TestSupport
