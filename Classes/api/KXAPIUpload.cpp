/*
 * Gets storage tokens from App/qiniu_grant_token and asks App/qiniu_delete_file to remove a file.
 * A removal token goes getDeleteToken, then the short getUploadToken, then the overload with
 * optional keys, which adds the version and sends. tokenDone turns the reply's "data.auth_token"
 * into the caller's string or an error. The delete action reports success from the lack of a
 * transport error alone.
 */
#include "api/KXAPIUpload.h"

#include "core/Localization.h"

namespace {

const KXAPIAction& grantTokenRow() {
    static const KXAPIAction row{
        .controller = QStringLiteral("App"),
        .action = QStringLiteral("qiniu_grant_token"),
        .verb = KXVerb::Post,
        .keys = {QStringLiteral("action"), QStringLiteral("query"), QStringLiteral("version")},
        .log = QStringLiteral("getUploadToken")};
    return row;
}

const KXAPIAction& deleteFileRow() {
    static const KXAPIAction row{.controller = QStringLiteral("App"),
                                 .action = QStringLiteral("qiniu_delete_file"),
                                 .verb = KXVerb::Post,
                                 .keys = {QStringLiteral("key")},
                                 .log = QStringLiteral("deleteQiniuFile")};
    return row;
}

// A token reply: "ok" with a non-empty data "auth_token", else the envelope's error.
KXAPIDone tokenDone(KXResultCompletion<QString> completion) {
    return [completion](const KXAPIReply& reply) {
        if (!completion)
            return;
        // A transport error is passed on as it is, before the token is looked at.
        if (reply.error)
            return completion(QString(), reply.error);
        const QJsonValue token = reply.value(QStringLiteral("data.auth_token"));
        if (!token.isString() || token.toString().isEmpty())
            return completion(QString(), KXAPICore::parseError(reply.response));
        completion(token.toString(), std::nullopt);
    };
}

} // namespace

void KXAPIUpload::getUploadToken(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                                 const std::optional<QStringList>& keys, const QObject* owner) {
    QVariantMap working = parameters;
    // insert replaces any "version" the caller put in the map, so 1 is always sent.
    working.insert(QStringLiteral("version"), 1);
    // Keys given by the caller replace the row's order; with none, the row's order is used:
    // action, query, version.
    const QStringList order = keys ? *keys : grantTokenRow().keys;
    KXAPICore::send(grantTokenRow(), working, tokenDone(std::move(completion)), order, owner);
}

void KXAPIUpload::getUploadToken(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                                 const QObject* owner) {
    getUploadToken(std::move(completion), parameters, std::nullopt, owner);
}

void KXAPIUpload::getDeleteToken(const QString& path, KXResultCompletion<QString> completion,
                                 const QObject* owner) {
    Q_UNUSED(path) // the server grants a removal token without the key
    const QVariantMap parameters{{QStringLiteral("action"), QStringLiteral("delete")},
                                 {QStringLiteral("query"), QString()}};
    getUploadToken(std::move(completion), parameters, owner);
}

void KXAPIUpload::deleteQiniuFile(KXResultCompletion<QString> completion, const QVariantMap& parameters,
                                  const std::optional<QStringList>& keys, const QObject* owner) {
    const QStringList order = keys ? *keys : deleteFileRow().keys;
    KXAPICore::send(
        deleteFileRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            if (reply.error)
                return completion(QString(), reply.error);
            // The reply's data is not read: any reply without an error gets the fixed, localized
            // success text.
            completion(KXLocalizedString("File removed successfully from qiniu."), std::nullopt);
        },
        order, owner);
}
