// The ways a user signs in, tied to the session's user: social accounts (bind, unbind, list), the
// phone number (a code sent, then checked) and the e-mail address. A user always keeps one way to
// sign in: removing the last one is refused.
#include "testserver/TestServer.h"
#include "testserver/handlers/Handlers.h"

#include <QJsonArray>

namespace {

using HandlerSupport::badParameter;
using HandlerSupport::kAccounts;
using HandlerSupport::kUsers;
using HandlerSupport::loginMethodCount;
using HandlerSupport::notSignedIn;

// The platform names bind_account accepts; any other name is refused as a bad parameter.
const QStringList kSocialPlatforms = {"qq", "wechat", "weibo", "facebook", "twitter", "google"};

// The refusal shared by unbind_account, unlink_mobile and unlink_email when the way being removed
// is the user's last way to sign in.
TestReply lastLoginMethod() {
    return TestReply::error(QStringLiteral("error_888"), QStringLiteral("至少保留一种登录方式"));
}

// The first "accounts" row matching both the platform name and the platform username, regardless
// of which user it belongs to.
std::optional<QJsonObject> socialAccount(const TestServerState& state, const QString& name,
                                         const QString& username) {
    return state.findFirst(kAccounts, [&](const QJsonObject& row) {
        return row.value("name").toString() == name && row.value("username").toString() == username;
    });
}

// A user row whose field holds the value, other than the given user.
bool takenByAnother(const TestServerState& state, const QString& field, const QString& value, qint64 userId) {
    // The user's own row is excluded, so setting a value the user already has is not a conflict.
    // The values are compared as exact strings.
    return state
        .findFirst(kUsers,
                   [&](const QJsonObject& row) {
                       return HandlerSupport::idOf(row) != userId && row.value(field).toString() == value;
                   })
        .has_value();
}

// One pending-code slot per user. A new code request overwrites the number and code kept before.
QString pendingMobileKey(qint64 userId) {
    return QStringLiteral("verify_mobile:%1").arg(userId);
}

} // namespace

void registerAccountLinkHandlers(TestServer& server) {
    // Binds a platform account to the session's user. The token must be one the fake platform issued
    // for that account; an account of another user is refused with 371.
    server.addHandler("User", "bind_account", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        // The install token is checked before the sign-in, so an unknown install gets this error
        // even when no one is signed in.
        if (!s.hasInstall(r.installToken))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("unknown install"));
        // The session id must also name an existing user row.
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const QString name = r.value(QStringLiteral("name"));
        const QString username = r.value(QStringLiteral("username"));
        const QString token = r.value(QStringLiteral("session_token"));
        if (!kSocialPlatforms.contains(name) || username.isEmpty())
            return badParameter();
        // The token must match what was issued for this platform and this username, not just any
        // token of the platform.
        if (!HandlerSupport::isIssuedPlatformToken(s, name, username, token))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("授权已失效，请重新授权"));
        // The reply starts as success. The mutate body overwrites it on a refusal and returns
        // early from the lambda.
        TestReply reply = TestReply::ok(QJsonValue(), QStringLiteral("绑定成功"));
        s.mutate([&](TestServerState& st) {
            // Binding an account the user already holds only refreshes its stored token; the guest
            // flag and nickname are left as they are.
            if (const auto existing = socialAccount(st, name, username)) {
                if (existing->value("user_id").toInteger() != uid) {
                    reply =
                        TestReply::error(QStringLiteral("error_371"), QStringLiteral("该账号已绑定其他用户"));
                    return;
                }
                st.update(kAccounts, HandlerSupport::idOf(*existing), {{"token", token}});
                return;
            }
            // One account per platform per user. For example, a user holding wechat "a" is refused
            // when binding wechat "b".
            const bool samePlatform =
                st.findFirst(kAccounts, [&](const QJsonObject& row) {
                      return row.value("user_id").toInteger() == uid && row.value("name").toString() == name;
                  }).has_value();
            if (samePlatform) {
                reply =
                    TestReply::error(QStringLiteral("error_888"), QStringLiteral("已绑定该平台的其他账号"));
                return;
            }
            st.insert(kAccounts,
                      {{"name", name}, {"username", username}, {"user_id", uid}, {"token", token}});
            // A guest who binds becomes a user; without a nickname the platform's (after "::") is taken.
            QJsonObject fields{{"guest", false}};
            // A user_token beginning with "::" carries the platform nickname; for example, "::Mia"
            // gives "Mia". It is used only while the user's stored nickname is empty.
            const QString userToken = r.value(QStringLiteral("user_token"));
            const QString platformNickname =
                userToken.startsWith(QLatin1String("::")) ? userToken.mid(2) : QString();
            if (st.row(kUsers, uid)->value("nickname").toString().isEmpty() && !platformNickname.isEmpty())
                fields.insert(QStringLiteral("nickname"), platformNickname);
            // Every new binding sets guest to false, even when no nickname is added.
            st.update(kUsers, uid, fields);
        });
        return reply;
    });

    server.addHandler("User", "unbind_account", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        const QString name = r.value(QStringLiteral("name"));
        const QString username = r.value(QStringLiteral("username"));
        TestReply reply = TestReply::ok(QJsonValue(), QStringLiteral("解绑成功"));
        s.mutate([&](TestServerState& st) {
            const auto account = socialAccount(st, name, username);
            // An account bound to another user gets the same reply as one that is not bound at
            // all.
            if (!account || account->value("user_id").toInteger() != uid) {
                reply = TestReply::error(QStringLiteral("error_900"), QStringLiteral("未绑定该账号"));
                return;
            }
            // The count includes the account being removed, so 1 means it is the only way left.
            if (loginMethodCount(st, uid) <= 1) {
                reply = lastLoginMethod();
                return;
            }
            st.remove(kAccounts, HandlerSupport::idOf(*account));
        });
        return reply;
    });

    // Only name and username are listed; the stored tokens stay out of the reply.
    server.addHandler("User", "account_list", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        if (uid == 0)
            return notSignedIn();
        QJsonArray list;
        for (const QJsonObject& row :
             s.find(kAccounts, [uid](const QJsonObject& a) { return a.value("user_id").toInteger() == uid; }))
            list.append(QJsonObject{{"name", row.value("name")}, {"username", row.value("username")}});
        // The data is a bare array, not an object.
        return TestReply::ok(list, QStringLiteral("操作成功"));
    });

    // With "mobile": a code is sent to the number (printed, and kept as "verify_mobile:<user>"); with
    // "verify_code": the number the code was sent to becomes the user's verified number.
    server.addHandler("User", "verify_mobile", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        // The presence of verify_code selects the checking branch, even when a mobile is also
        // sent.
        if (r.has(QStringLiteral("verify_code"))) {
            const QJsonObject pending = s.value(pendingMobileKey(uid)).toObject();
            const QString code = r.value(QStringLiteral("verify_code"));
            // An empty code is refused even when a code is pending.
            if (pending.isEmpty() || code.isEmpty() || pending.value("code").toString() != code)
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("验证码错误"));
            const QString mobile = pending.value("mobile").toString();
            // The number is checked again because another user may have taken it after the code
            // was sent.
            if (takenByAnother(s, QStringLiteral("mobile"), mobile, uid))
                return TestReply::error(QStringLiteral("error_888"), QStringLiteral("该手机号已被绑定"));
            // The pending code is cleared only on success, so a wrong code leaves it in place for
            // another try.
            s.setValue(pendingMobileKey(uid), QJsonValue());
            s.update(kUsers, uid, {{"mobile", mobile}, {"mobile_verified", 1}});
            return TestReply::ok(QJsonObject{{"mobile", mobile}}, QStringLiteral("验证成功"));
        }
        const QString mobile = r.value(QStringLiteral("mobile"));
        if (!HandlerSupport::isAcceptablePhone(mobile))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("手机号格式不正确"));
        if (takenByAnother(s, QStringLiteral("mobile"), mobile, uid))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("该手机号已被绑定"));
        // The generated code is stored together with the number it was sent to, and the later
        // check reads both from here.
        const QString code = HandlerSupport::sendSmsCode(mobile);
        s.setValue(pendingMobileKey(uid), QJsonObject{{"mobile", mobile}, {"code", code}});
        return TestReply::ok(QJsonValue(), QStringLiteral("验证码已发送"));
    });

    // The row is read before the id check, but an id of 0 ends in notSignedIn either way.
    server.addHandler("User", "unlink_mobile", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        const auto user = s.row(kUsers, uid);
        if (uid == 0 || !user)
            return notSignedIn();
        if (user->value("mobile").toString().isEmpty())
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("未绑定手机"));
        // The number counts as a way to sign in only when it is verified and a password is set.
        // Otherwise it is removed without the last-way check.
        const bool signsIn =
            user->value("mobile_verified").toInt() == 1 && !user->value("password_hash").toString().isEmpty();
        if (signsIn && loginMethodCount(s, uid) <= 1)
            return lastLoginMethod();
        // The fields are set to empty values rather than removed, and emptiness is what the checks
        // above test.
        s.update(kUsers, uid, {{"mobile", ""}, {"mobile_verified", 0}});
        return TestReply::ok(QJsonValue(), QStringLiteral("已解除"));
    });

    server.addHandler("User", "change_email", [](const ApiRequest& r, TestServerState& s, qint64 uid) {
        if (uid == 0 || !s.row(kUsers, uid))
            return notSignedIn();
        const QString email = r.value(QStringLiteral("email")).trimmed();
        const qsizetype at = email.indexOf(QLatin1Char('@'));
        if (at <= 0 || !email.mid(at + 1).contains(QLatin1Char('.')))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("邮箱格式不正确"));
        if (takenByAnother(s, QStringLiteral("email"), email, uid))
            return TestReply::error(QStringLiteral("error_888"), QStringLiteral("该邮箱已被使用"));
        // A new address is always stored as unverified.
        s.update(kUsers, uid, {{"email", email}, {"email_verified", 0}});
        return TestReply::ok(QJsonValue(), QStringLiteral("验证邮件已发送"));
    });

    server.addHandler("User", "unlink_email", [](const ApiRequest&, TestServerState& s, qint64 uid) {
        const auto user = s.row(kUsers, uid);
        if (uid == 0 || !user)
            return notSignedIn();
        if (user->value("email").toString().isEmpty())
            return TestReply::error(QStringLiteral("error_900"), QStringLiteral("未绑定邮箱"));
        // Unlike the mobile number, the address counts as a way to sign in whenever a password is
        // set, verified or not.
        const bool signsIn = !user->value("password_hash").toString().isEmpty();
        if (signsIn && loginMethodCount(s, uid) <= 1)
            return lastLoginMethod();
        s.update(kUsers, uid, {{"email", ""}, {"email_verified", 0}});
        return TestReply::ok(QJsonValue(), QStringLiteral("已解除"));
    });
}
