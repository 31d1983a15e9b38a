#pragma once
// Calls one of the test server's handlers on its state as the server's worker would, without the
// network or the signature, and gives the reply's envelope; a missing handler fails the running test.
#include "testserver/TestServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace Harness {

inline QJsonObject callHandler(TestServer& server, const char* controller, const char* action,
                               QList<QPair<QString, QString>> params, qint64 userId,
                               const QByteArray& method = QByteArrayLiteral("GET")) {
    ApiRequest request;
    request.controller = QString::fromLatin1(controller);
    request.action = QString::fromLatin1(action);
    request.method = method;
    request.params = std::move(params);
    const ApiHandler handler = server.handler(request.controller, request.action);
    EXPECT_TRUE(bool(handler)) << controller << "/" << action;
    if (!handler)
        return {};
    return QJsonDocument::fromJson(handler(request, server.state(), userId).body).object();
}

} // namespace Harness
