#pragma once
// The test server's handler files. Each registers its actions' handlers on the server;
// TestServer's constructor calls every one of them.
#include "testserver/TestServer.h"
#include "testserver/TestServerState.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

class TestServer;

void registerCoreHandlers(TestServer& server);    // install, sign-in sessions, upload tokens, file removal
void registerAccountHandlers(TestServer& server); // user, follow, task, notification state
void registerComicHandlers(TestServer& server);   // comic edit, series, comments, likes, characters
void registerShopHandlers(TestServer& server);    // coins, purchases, mall orders, cloud packages

// Small pieces the handler files share.
namespace HandlerSupport {

// Server time in the form the replies use.
inline QString now() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
inline TestReply notSignedIn() {
    return TestReply::error(QStringLiteral("error_888"), QStringLiteral("请先登录"));
}
inline TestReply badParameter() {
    return TestReply::error(QStringLiteral("error_900"), QStringLiteral("参数错误"));
}
// A parameter read as a whole number (0 when it is not one).
inline qint64 number(const ApiRequest& request, const QString& key) {
    return request.value(key).trimmed().toLongLong();
}
inline qint64 idOf(const QJsonObject& row) {
    return row.value(QStringLiteral("id")).toInteger();
}

// The users table, whose "coins" and "gems" are the balances.
inline const QString kUsers = QStringLiteral("users");
// The signed-in user's balances as replies carry them.
inline QJsonObject assetsOf(const TestServerState& state, qint64 userId) {
    const auto user = state.row(kUsers, userId);
    return {{"coins", user ? user->value("coins").toInteger() : 0},
            {"gems", user ? user->value("gems").toInteger() : 0}};
}

} // namespace HandlerSupport
