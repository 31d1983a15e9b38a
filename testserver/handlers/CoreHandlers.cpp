// Install, sign-in sessions, upload and delete tokens, and server-side file removal.
#include "testserver/TestServer.h"
#include "testserver/TestServerShared.h"
#include "testserver/handlers/Handlers.h"

#include <QDebug>
#include <QJsonArray>
#include <QRandomGenerator>

namespace {

using HandlerSupport::isAcceptablePassword;
using HandlerSupport::isAcceptablePhone;
using HandlerSupport::kAccounts;
using HandlerSupport::kUsers;

// Signs the user in: a fresh install token on the caller's device, bound to the user.
TestReply signIn(const ApiRequest& request, TestServerState& state, const QJsonObject& user) {
    // The new install copies the caller's device record, so the fresh token describes the same
    // device while a new session is bound to the user; the client has to switch to the returned
    // install_token.
    QJsonObject device = state.device(request.installToken);
    const QString token = state.createInstall(device);
    const qint64 id = user.value(QStringLiteral("id")).toInteger();
    state.setSessionUser(token, id);
    QJsonArray accounts;
    // Every accounts row whose user_id is this user is listed, reduced to name, token and
    // username.
    for (const QJsonObject& account : state.find(kAccounts, [id](const QJsonObject& row) {
             return row.value(QStringLiteral("user_id")).toInteger() == id;
         }))
        accounts.append(QJsonObject{{"name", account.value(QStringLiteral("name"))},
                                    {"token", account.value(QStringLiteral("token"))},
                                    {"username", account.value(QStringLiteral("username"))}});
    // The whole profile, as user_profile answers it: the counts and the level come with the sign-in.
    const QJsonObject profile = HandlerSupport::ownProfile(state, id);
    // The reply carries the new token, the user id, the full profile and the linked platform
    // accounts.
    return TestReply::ok(
        QJsonObject{{"install_token", token}, {"user_id", id}, {"profile", profile}, {"accounts", accounts}});
}

// Finds the first user whose field equals the text, comparing either a string field or a numeric
// field by its integer text, so a mobile stored as the number 13800000000 still matches
// "13800000000".
std::optional<QJsonObject> userWhere(const TestServerState& state, const QString& field,
                                     const QString& value) {
    // An empty value never matches, not even a row whose field is an empty string.
    if (value.isEmpty())
        return std::nullopt;
    return state.findFirst(kUsers, [&field, &value](const QJsonObject& row) {
        const QJsonValue v = row.value(field);
        return (v.isString() && v.toString() == value) ||
               (v.isDouble() && QString::number(v.toInteger()) == value);
    });
}

TestReply wrongPassword() {
    return TestReply::error(QStringLiteral("error_303"), QStringLiteral("wrong password"));
}

TestReply unacceptablePassword() {
    return TestReply::error(QStringLiteral("error_888"), QStringLiteral("密码长度须为6到15位"));
}

} // namespace

// bounded(900000) yields 0 to 899999, so adding 100000 always gives a six-digit code between
// 100000 and 999999; it only goes to the log.
QString HandlerSupport::sendSmsCode(const QString& phone) {
    const QString code = QString::number(100000 + QRandomGenerator::global()->bounded(900000));
    qInfo().noquote() << QStringLiteral("Test server: SMS code %1 for %2 (no SMS is sent)").arg(code, phone);
    return code;
}

void registerCoreHandlers(TestServer& server) {
    server.addHandler("App", "install", [](const ApiRequest& request, TestServerState& state, qint64) {
        QJsonObject device;
        // Only these five request fields make up the device record kept for the install.
        for (const char* key : {"device_brand", "device_token", "device_type", "device_model", "language"})
            device.insert(QLatin1String(key), request.value(QLatin1String(key)));
        const QString token = state.createInstall(device);
        // Every install starts as a guest user of its own.
        const qint64 userId = state.insert(kUsers, QJsonObject{{"guest", true}, {"nickname", ""}});
        state.setSessionUser(token, userId);
        return TestReply::ok(QJsonObject{{"install_token", token}, {"user_id", userId}});
    });

    // Sign-in by user name, phone number or e-mail and password.
    server.addHandler("User", "login", [](const ApiRequest& request, TestServerState& state, qint64) {
        const QString name = request.value(QStringLiteral("user"));
        // Lookups run in the order username, mobile, email, and only the first user found is
        // checked against the password.
        std::optional<QJsonObject> user = userWhere(state, QStringLiteral("username"), name);
        if (!user)
            user = userWhere(state, QStringLiteral("mobile"), name);
        if (!user)
            user = userWhere(state, QStringLiteral("email"), name);
        // An unknown user and a wrong password give the same error.
        if (!user || !TestServerState::checkPassword(request.value(QStringLiteral("password")),
                                                     user->value(QStringLiteral("password_hash")).toString()))
            return wrongPassword();
        return signIn(request, state, *user);
    });

    server.addHandler("User", "register", [](const ApiRequest& request, TestServerState& state, qint64) {
        const QString email = request.value(QStringLiteral("email"));
        const QString password = request.value(QStringLiteral("password"));
        // The only e-mail check is that an '@' is present.
        if (!email.contains(QLatin1Char('@')))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("invalid e-mail"));
        if (!isAcceptablePassword(password))
            return unacceptablePassword();
        // An e-mail already held by a user is refused, so each registered e-mail names at most one
        // user.
        if (userWhere(state, QStringLiteral("email"), email))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("e-mail already registered"));
        // The username is the e-mail itself and the nickname is the text before its first '@'.
        QJsonObject user{{"email", email},
                         {"username", email},
                         {"nickname", email.section(QLatin1Char('@'), 0, 0)},
                         {"password_hash", TestServerState::hashPassword(password)}};
        // The id is written into the object because signIn reads the user id from it; without this
        // the session would be bound to user 0.
        user.insert(QStringLiteral("id"), state.insert(kUsers, user));
        return signIn(request, state, user);
    });

    // Social sign-in: the platform account ("accounts" table: name, username, user_id, token) names the
    // user; an account seen for the first time gets a new user of its own. Only a token that the fake
    // platform issued for that account is accepted.
    server.addHandler(
        "User", "thirdparty_login", [](const ApiRequest& request, TestServerState& state, qint64) {
            const QString name = request.value(QStringLiteral("name"));
            const QString username = request.value(QStringLiteral("username"));
            const QString token = request.value(QStringLiteral("session_token"));
            // All three fields are required before the token is checked.
            if (name.isEmpty() || username.isEmpty() || token.isEmpty())
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("incomplete account"));
            // Only a token the fake platform issued for this name and username gets past this
            // point.
            if (!HandlerSupport::isIssuedPlatformToken(state, name, username, token))
                return TestReply::error(QStringLiteral("error_888"),
                                        QStringLiteral("授权已失效，请重新授权"));
            // An account is identified by the pair of platform name and platform username.
            const auto account = state.findFirst(kAccounts, [&name, &username](const QJsonObject& row) {
                return row.value(QStringLiteral("name")).toString() == name &&
                       row.value(QStringLiteral("username")).toString() == username;
            });
            // A known account keeps the latest token it signed in with.
            if (account)
                state.update(kAccounts, account->value(QStringLiteral("id")).toInteger(), {{"token", token}});
            qint64 userId = account ? account->value(QStringLiteral("user_id")).toInteger() : 0;
            // An unknown account, or one whose user row no longer exists, gets a new user and a
            // new accounts row below.
            std::optional<QJsonObject> user = userId > 0 ? state.row(kUsers, userId) : std::nullopt;
            if (!user) {
                userId = state.insert(
                    kUsers, QJsonObject{{"nickname", ""}, {"username", name + QLatin1Char('_') + username}});
                user = state.row(kUsers, userId);
                state.insert(kAccounts, QJsonObject{{"name", name},
                                                    {"username", username},
                                                    {"user_id", userId},
                                                    {"token", token}});
            }
            return signIn(request, state, *user);
        });

    // The SMS check code is printed for whoever runs the server and kept in the state ("check_code:<phone>").
    server.addHandler("User", "get_verified", [](const ApiRequest& request, TestServerState& state, qint64) {
        const QString phone = request.value(QStringLiteral("phone_num"));
        if (!isAcceptablePhone(phone))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("手机号格式不正确"));
        // Each request replaces any earlier code for the phone, so only the latest code is
        // accepted.
        state.setValue(QStringLiteral("check_code:") + phone, HandlerSupport::sendSmsCode(phone));
        return TestReply::ok(QJsonObject{{"sent", true}});
    });

    server.addHandler("User", "check_phone", [](const ApiRequest& request, TestServerState& state, qint64) {
        // check_flag is 1 when some user already has this mobile, 0 otherwise.
        const bool registered =
            userWhere(state, QStringLiteral("mobile"), request.value(QStringLiteral("phone_num")))
                .has_value();
        return TestReply::ok(QJsonObject{{"check_flag", registered ? 1 : 0}});
    });

    // Fails on an empty phone, on no stored code, and on a cleared code, because a cleared code is
    // stored as a null value rather than a string.
    const auto checkCode = [](const ApiRequest& request, TestServerState& state) {
        const QString phone = request.value(QStringLiteral("phone_num"));
        const QJsonValue expected = state.value(QStringLiteral("check_code:") + phone);
        return !phone.isEmpty() && expected.isString() &&
               expected.toString() == request.value(QStringLiteral("check_code"));
    };

    server.addHandler(
        "User", "new_register", [checkCode](const ApiRequest& request, TestServerState& state, qint64) {
            const QString phone = request.value(QStringLiteral("phone_num"));
            const QString password = request.value(QStringLiteral("pwd"));
            if (!isAcceptablePhone(phone))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("手机号格式不正确"));
            // Checks run in this order: phone format, check code, password, then whether the
            // mobile is taken; the code is cleared only after all of them pass, so a rejected
            // password can be retried with the same code.
            if (!checkCode(request, state))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("wrong check code"));
            if (!isAcceptablePassword(password))
                return unacceptablePassword();
            if (userWhere(state, QStringLiteral("mobile"), phone))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("already registered"));
            // Clearing the code makes it single use.
            state.setValue(QStringLiteral("check_code:") + phone, QJsonValue());
            const qint64 id =
                state.insert(kUsers, QJsonObject{{"mobile", phone},
                                                 {"mobile_verified", 1}, // the code proved it
                                                 {"username", phone},
                                                 {"nickname", ""},
                                                 {"password_hash", TestServerState::hashPassword(password)}});
            // Registration does not sign the user in; only the new user id comes back.
            return TestReply::ok(QJsonObject{{"user_id", id}});
        });

    server.addHandler(
        "User", "reset_pwd", [checkCode](const ApiRequest& request, TestServerState& state, qint64) {
            const QString password = request.value(QStringLiteral("pwd"));
            const auto user =
                userWhere(state, QStringLiteral("mobile"), request.value(QStringLiteral("phone_num")));
            // An unregistered phone and a wrong code give the same error.
            if (!user || !checkCode(request, state))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("wrong check code"));
            if (!isAcceptablePassword(password))
                return unacceptablePassword();
            // The code is cleared before the password changes, so it cannot reset the password a
            // second time.
            state.setValue(QStringLiteral("check_code:") + request.value(QStringLiteral("phone_num")),
                           QJsonValue());
            state.update(kUsers, user->value(QStringLiteral("id")).toInteger(),
                         QJsonObject{{"password_hash", TestServerState::hashPassword(password)}});
            return TestReply::ok(QJsonValue());
        });

    // Only the '@' is checked; no state changes and nothing is sent.
    server.addHandler("User", "forgot", [](const ApiRequest& request, TestServerState&, qint64) {
        if (!request.value(QStringLiteral("email")).contains(QLatin1Char('@')))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("invalid e-mail"));
        return TestReply::ok(QJsonValue());
    });

    // Upload and delete tokens belong to a known install.
    server.addHandler(
        "App", "qiniu_grant_token", [](const ApiRequest& request, TestServerState& state, qint64 userId) {
            // The install token must be known, whoever the session user is.
            if (!state.hasInstall(request.installToken))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("unknown install"));
            const QString action = request.value(QStringLiteral("action"));
            if (action != QLatin1String("upload") && action != QLatin1String("delete"))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("unknown token action"));
            // The token starts with its action, as in "upload-" followed by a random part.
            const QString token = QStringLiteral("%1-%2").arg(action, TestServerState::randomToken());
            // Each grant is stored with the action, the session user and the install it was
            // granted to.
            state.insert(QStringLiteral("upload_tokens"),
                         QJsonObject{{"token", token},
                                     {"action", action},
                                     {"user_id", userId},
                                     {"install_token", request.installToken}});
            return TestReply::ok(QJsonObject{{"auth_token", token}});
        });

    // The handler is stored in this server, so it can reach the server's file removal through this
    // pointer.
    TestServer* s = &server;
    server.addHandler(
        "App", "qiniu_delete_file", [s](const ApiRequest& request, TestServerState& state, qint64) {
            if (!state.hasInstall(request.installToken))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("unknown install"));
            const QString key = request.value(QStringLiteral("key"));
            // Keys that TestFileStore::isSafeKey rejects never reach removeUserFile.
            if (!TestFileStore::isSafeKey(key))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("invalid key"));
            s->removeUserFile(key);
            return TestReply::ok(QJsonValue(), QStringLiteral("File removed"));
        });
}
