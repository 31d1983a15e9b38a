/*
 * Builds, signs and sends every API request, and turns the reply into a mapping result. send()
 * checks an action row's required parameters and picks its key list and verb, then hands off to
 * callApi(). callApi() refuses a base URL outside the https/loopback rule, signs GET and POST
 * calls into the MAuthorization header, and sends through a fresh KXObjectManager. Its reply
 * callback turns a non-200 status, unreadable JSON or a reply with nothing mapped into a failure;
 * otherwise it passes a KXMappingResult whose first array entry is the envelope. send()'s success
 * part then turns a non-ok envelope or missing required data into a parseError.
 */
#include "api/KXAPICore.h"

#include "api/KXAPIRoadLog.h"
#include "api/KXObjectManager.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/KXConstants.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/NetError.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QUrl>

namespace {

// Process-wide request time-out in milliseconds, read by every later callApi(); only values above
// 0 are applied, so 0 or less leaves the client's default.
int g_timeoutMs = 0;

// The verb text passed to requestWithMethod; KXMethod::Any, which descriptors use to match every
// method, falls through to "GET".
QByteArray methodText(KXMethod method) {
    switch (method) {
    case KXMethod::GET:
        return "GET";
    case KXMethod::POST:
        return "POST";
    case KXMethod::PUT:
        return "PUT";
    case KXMethod::DELETE:
        return "DELETE";
    case KXMethod::HEAD:
        return "HEAD";
    case KXMethod::PATCH:
        return "PATCH";
    case KXMethod::OPTIONS:
        return "OPTIONS";
    case KXMethod::Any:
        break;
    }
    return "GET";
}

// The "%@" text of a parameter value.
QString textOf(const QVariant& value) {
    return HttpClient::textOf(value);
}

// The API base must be https, or http on a loopback host (the test server).
bool isAcceptableBase(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && HttpClient::isLoopbackHost(url.host());
}

KXError mappingError(const QUrl& url, const QString& description) {
    // Status 200 is recorded because mapping errors only arise after an HTTP 200 reply whose body
    // did not fit.
    return NetError::make(NetError::CannotDecodeContentData, description, url, 200);
}

// A block for the main queue that runs only while the call's owner (if it has one) is alive.
void runForOwner(const QObject* owner, Dispatch::Block block) {
    // With an owner the block is tied to it and skipped once the owner is destroyed; without one
    // the block always runs.
    if (owner)
        Dispatch::main(owner, std::move(block));
    else
        Dispatch::main(std::move(block));
}

} // namespace

KXAPICore& KXAPICore::getInstance() {
    static KXAPICore instance; // thread-safe initialisation
    return instance;
}

void KXAPICore::setRequestTimeoutMs(int milliseconds) {
    // No check is made here; a negative value behaves like 0 because callApi only applies values
    // above 0.
    g_timeoutMs = milliseconds;
}

int KXAPICore::requestTimeoutMs() {
    return g_timeoutMs;
}

KXAPICore::Signed KXAPICore::sign(const QVariantMap& parameters, const std::optional<QStringList>& keys,
                                  KXMethod method, const QString& query) {
    Signed s;
    s.parameters = parameters;
    // mid(1) drops the leading "?", so "?m=Api&c=App&a=sync" is signed as "m=Api&c=App&a=sync".
    s.query = query.mid(1);
    s.bodyKeyOrder = keys;

    // Keys are appended in key-list order, not map order: parameters {page:2} with keys [page,
    // pagesize] give "...&page=2&pagesize=". The text is also written back into s.parameters, so
    // the values sent match the ones signed. Without keys, or with no parameters, only the query
    // is signed.
    if (method == KXMethod::GET) {
        if (!parameters.isEmpty() && keys && !keys->isEmpty()) {
            const QStringList list = *keys;
            for (const QString& key : list) {
                // A key without a value is sent and signed as the empty text.
                const QVariant value = parameters.value(key);
                const QString text = value.isValid() && !value.isNull() ? textOf(value) : QString();
                s.parameters.insert(key, text);
                QString escaped = KXUtil::escapeUTF8(text);
                escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                s.query += QStringLiteral("&%1=%2").arg(key, escaped);
            }
        }
        // The query goes into the JSON text verbatim; only values were escaped, not keys.
        s.data = QStringLiteral("{\"query\":\"%1\"}").arg(s.query);
        return s;
    }

    if (method == KXMethod::POST) {
        // With no key list and exactly one parameter, that key is used, so {"message":"hi"} signs
        // as "post":{"message":"hi"}. With no key list and several parameters, the post text is
        // "{}" and no body order is set.
        std::optional<QStringList> list = keys;
        if (!list && parameters.size() == 1)
            list = QStringList{parameters.firstKey()};
        s.bodyKeyOrder = list;
        QString post = QStringLiteral("{");
        bool first = true;
        if (list) {
            for (const QString& key : *list) {
                const auto it = parameters.constFind(key);
                // Unlike GET, a key that is absent or null is left out of the POST text entirely
                // and is not written into s.parameters.
                if (it == parameters.constEnd() || !it->isValid() || it->isNull())
                    continue;
                const QString text = textOf(*it);
                s.parameters.insert(key, text);
                QString escaped = KXUtil::escapeUTF8(text);
                // Only the signed text escapes "/" as "\/"; s.parameters keeps the unescaped value
                // that is sent.
                escaped.replace(QLatin1Char('/'), QLatin1String("\\/"));
                escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                if (!first)
                    post += QLatin1Char(',');
                first = false;
                post += QStringLiteral("\"%1\":\"%2\"").arg(key, escaped);
            }
        }
        post += QLatin1Char('}');
        s.data = QStringLiteral("{\"query\":\"%1\",\"post\":%2}").arg(s.query, post);
        return s;
    }

    // Other verbs get no signed data, only the query without "?"; callApi never signs them.
    s.data.clear();
    return s;
}

QString KXAPICore::createMAuth(const QString& query, const QString& data) {
    const QString signature = KXUtil::getSignature(query, data);
    const QString value =
        QStringLiteral("%1:%2:%3").arg(KXConstants::apiAppKey(), Settings::getInstallToken(), signature);
    KXLog("KXAPI createMAuth %@", KXLogSecret(value));
    return value;
}

KXError KXAPICore::parseError(const std::shared_ptr<JSResponse>& response) {
    // A null envelope is judged as a default JSResponse by the same key rules below.
    return response ? parseError(*response) : parseError(JSResponse());
}

KXError KXAPICore::parseError(const JSResponse& response) {
    QString text = response.messageText();
    QString key;
    if (response.message && response.message->isObject()) {
        const QJsonValue k = response.message->toObject().value(QLatin1String("key"));
        if (k.isString())
            key = k.toString();
    }
    // The code comes only from a string "key" in an object message; any other key, or a message
    // that is not an object, leaves 900. "error_303" is reported as 888 and its server text is
    // replaced by a localized one.
    int code = 900;
    if (key == QLatin1String("error_888"))
        code = 888;
    else if (key == QLatin1String("error_371"))
        code = 371;
    else if (key == QLatin1String("error_357"))
        code = 357;
    else if (key == QLatin1String("error_340"))
        code = 340;
    else if (key == QLatin1String("error_118")) // a like given before: the feeds mark the comic liked
        code = 118;
    else if (key == QLatin1String("error_303")) {
        code = 888;
        text = KXLocalizedString("密码错误");
    }
    // Server text is kept whenever present; only an empty one falls back to the generic localized
    // message.
    if (text.isEmpty())
        text = KXLocalizedString("The server could not complete the request.");
    return KXError(KXUtil::baseAPIURL(), code, text);
}

std::shared_ptr<KXObjectManager>
KXAPICore::callApi(const QVariantMap& parameters, const std::optional<QStringList>& keys, KXMethod method,
                   const QString& query, const std::optional<KXReplyDescriptor>& descriptor,
                   KXAPISuccess success, KXAPIFailure failure, const QObject* owner) {
    // An absent descriptor becomes an empty list, so only the envelope is mapped.
    QList<KXReplyDescriptor> list;
    if (descriptor)
        list.append(*descriptor);
    return callApi(parameters, keys, method, query, list, std::move(success), std::move(failure), owner);
}

std::shared_ptr<KXObjectManager>
KXAPICore::callApi(const QVariantMap& parameters, const std::optional<QStringList>& keys, KXMethod method,
                   const QString& query, const QList<KXReplyDescriptor>& descriptors, KXAPISuccess success,
                   KXAPIFailure failure, const QObject* owner) {
    const QString base = KXUtil::baseAPIURL();
    KXLog("KXAPI callApi() %@", base);
    KXLog("KXAPI callApi() request method %ld %ld", static_cast<qint64>(method), static_cast<qint64>(2));

    const QUrl baseUrl(base);
    // A new manager per call; the reply lambda captures it, keeping it alive until the reply
    // arrives.
    auto manager = std::make_shared<KXObjectManager>(HttpClient(baseUrl));
    // The refusal still completes later on the main queue, so the owner rule holds: an owner gone
    // before then gets no call.
    if (!isAcceptableBase(baseUrl)) {
        // Nothing leaves the process for a host outside the rule.
        const KXError error =
            NetError::make(NetError::InsecureConnectionRefused,
                           KXLocalizedString("The server address is not allowed."), baseUrl);
        runForOwner(owner, [failure, error] {
            if (failure)
                failure(error);
        });
        return manager;
    }

    // Only GET and POST are signed and carry the MAuthorization, Locale and device headers; other
    // verbs send their parameters as given.
    const bool signs = method == KXMethod::GET || method == KXMethod::POST;
    Signed s;
    if (signs) {
        s = sign(parameters, keys, method, query);
        if (method == KXMethod::GET)
            KXLog("KXAPI callApi() stripped query GET %@", KXLogSecret(s.query));
        else
            KXLog("KXAPI callApi() stripped query POST %@", KXLogSecret(s.data));
        // The headers go on this call's own client, so they affect only this request.
        manager->client().setDefaultHeader("MAuthorization", createMAuth(s.query, s.data).toUtf8());
        manager->client().setDefaultHeader("Locale", Settings::getContentLocale().toUtf8());
        manager->client().setDefaultHeader("device", "ios");
    } else {
        s.parameters = parameters;
        s.bodyKeyOrder = keys;
    }
    if (g_timeoutMs > 0)
        manager->client().setTimeout(g_timeoutMs);

    KXLog("KXAPI callApi() mParams %@", KXAPIRoadLog::redactedParameters(s.parameters));
    // The body is serialized in this order, so a POST body matches its signed text key by key.
    manager->setRequestBodyKeyOrder(s.bodyKeyOrder);

    // The query still starts with "?" here; s.parameters holds the texts that were signed.
    HttpRequestInfo info = manager->requestWithMethod(methodText(method), query, s.parameters);
    // The descriptors are copied so the reply lambda owns them after the caller's list is gone.
    const QList<KXReplyDescriptor> own = descriptors;
    // The owner rides on the request: when it goes, the transfer is aborted and nothing is called.
    manager->client().send(
        std::move(info),
        [manager, own, method, success, failure](const HttpResponse& response, std::optional<KXError> error) {
            // A transport success with any status other than 200 becomes BadServerResponse, so a
            // 500 with a JSON body never reaches success.
            if (!error && response.statusCode != 200)
                error = NetError::make(NetError::BadServerResponse,
                                       KXLocalizedString("The server answered with an unexpected status."),
                                       response.url, response.statusCode);
            if (error) {
                if (failure)
                    failure(*error);
                return;
            }
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
            // The top level must be a JSON object; an array or scalar fails as unreadable.
            if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
                if (failure)
                    failure(mappingError(response.url, KXLocalizedString("The reply could not be read.")));
                return;
            }
            KXMappingResult result;
            result.document = document.object();
            auto envelope = JSResponse::fromJson(result.document);
            // The reply counts as mapped if the envelope has a status, message or data, or any
            // descriptor finds its path. {"foo":1} with no descriptors fails; {"status":"error"}
            // succeeds and leaves judging the status to the caller.
            bool mappedAnything = envelope->status || envelope->message || envelope->data;
            // The envelope is always entry 0, ahead of every descriptor's models.
            result.array.append(envelope);
            for (const KXReplyDescriptor& d : own) {
                // A descriptor for the other verb is skipped; Any matches both.
                if (d.method != KXMethod::Any && d.method != method)
                    continue;
                JSONMapper::Result r = JSONMapper::mapModels(result.document, d.keyPath, d.mapping);
                mappedAnything = mappedAnything || r.found;
                result.array.append(r.models);
                result.dictionary.insert(d.keyPath, r);
            }
            if (!mappedAnything) {
                if (failure)
                    failure(mappingError(response.url, KXLocalizedString("The reply could not be read.")));
                return;
            }
            if (success)
                success(result);
        },
        owner);
    return manager;
}

void KXAPICore::send(const KXAPIAction& row, const QVariantMap& parameters, KXAPIDone done,
                     const QObject* owner) {
    send(row, parameters, std::move(done), std::nullopt, owner);
}

void KXAPICore::send(const KXAPIAction& row, const QVariantMap& parameters, KXAPIDone done,
                     const std::optional<QStringList>& keys, const QObject* owner) {
    QVariantMap working = parameters;
    // Caller keys replace the row's list outright. With appendVersion, version=1 overwrites any
    // caller value and is added to the key list only when not already there, so it never appears
    // twice.
    QStringList keyList = keys ? *keys : row.keys;
    if (row.appendVersion) {
        working.insert(QStringLiteral("version"), 1);
        if (!keyList.contains(QLatin1String("version")))
            keyList.append(QStringLiteral("version"));
    }
    const QString logName = row.log;
    auto logFailure = [logName](const KXError& error) {
        if (!logName.isEmpty())
            KXLog(QStringLiteral("KXAPI %1() failure error: %@").arg(logName), error);
    };

    // A row that changes the server's state keeps its request when the owner goes: the reply still
    // reaches the models, and the reply tells the screen part whether its owner is there.
    const bool keeps = row.changesState;
    const QPointer<const QObject> guard(owner);
    const bool owned = owner != nullptr;
    // The first reply descriptor's key path, empty for a row that maps no models.
    const QString primary = row.replies.isEmpty() ? QString() : row.replies.first().keyPath;
    // A reply holding only the error and owner details, used both for missing parameters and for
    // failures from callApi.
    auto failed = [done, guard, owned, primary](const KXError& error) {
        KXAPIReply reply;
        reply.error = error;
        reply.primaryPath = primary;
        reply.owner = guard;
        reply.owned = owned;
        if (done)
            done(reply);
    };

    // A required value counts as missing when absent, null or of empty text, so "" fails like an
    // absent key; the error has code 900 and nothing is sent.
    for (const QString& name : row.requiredParameters) {
        const QVariant value = working.value(name);
        if (!value.isValid() || value.isNull() || textOf(value).isEmpty()) {
            const KXError error(KXUtil::baseAPIURL(), 900,
                                KXLocalizedString("The request is missing a required value."));
            logFailure(error);
            // Even this immediate failure runs later on the main queue; for a state-changing row
            // it runs whether or not the owner lives.
            runForOwner(keeps ? nullptr : owner, [failed, error] { failed(error); });
            return;
        }
    }

    std::optional<QStringList> effectiveKeys;
    // With withoutKeys no list is passed, so a GET signs only its query and a POST falls back to
    // the one-parameter rule.
    if (!row.withoutKeys)
        effectiveKeys = keyList;
    // Every verb other than Post is sent as GET.
    const KXMethod method = row.verb == KXVerb::Post ? KXMethod::POST : KXMethod::GET;
    // The row is copied into the success lambda, so a row built on the caller's stack stays valid
    // until the reply.
    const KXAPIAction copy = row;

    getInstance().callApi(
        working, effectiveKeys, method, row.query(), row.replies,
        [copy, done, guard, owned, primary](const KXMappingResult& result) {
            KXAPIReply reply;
            reply.result = result;
            reply.response = result.response();
            reply.primaryPath = primary;
            reply.owner = guard;
            reply.owned = owned;
            // The achievement is parsed for any reward mode other than None, before the status is
            // checked; only Pass hands the record to the reply.
            if (reply.response && copy.reward != KXReward::None) {
                auto record = reply.response->parseAchievement();
                if (copy.reward == KXReward::Pass)
                    reply.reward = record;
            }
            // The success line is logged even when the envelope status is not ok.
            if (!copy.log.isEmpty() && !copy.quietSuccess)
                KXLog(QStringLiteral("KXAPI %1() success message: %@").arg(copy.log),
                      reply.response ? reply.response->messageText() : QString());
            // A reply that reached success can still end as an error: a non-ok envelope, a
            // required descriptor whose path was not found, or a required path that is missing or
            // null. All get parseError, so an ok envelope missing its data gets 900 unless its
            // message carries a listed key.
            if (!reply.response || !reply.response->isOk()) {
                reply.error = parseError(reply.response);
            } else {
                bool complete = true;
                for (const KXReplyDescriptor& d : copy.replies)
                    if (d.required && !result.found(d.keyPath))
                        complete = false;
                for (const QString& path : copy.requiredPaths) {
                    const QJsonValue v = reply.value(path);
                    if (v.isUndefined() || v.isNull())
                        complete = false;
                }
                if (!complete)
                    reply.error = parseError(reply.response);
            }
            if (done)
                done(reply);
        },
        [failed, logFailure](const KXError& error) {
            logFailure(error);
            failed(error);
        },
        keeps ? nullptr : owner);
}
