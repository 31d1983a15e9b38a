/*
 * Turns one call's method, path and parameters into an HttpRequestInfo, with the parameters either
 * in a form body or in the URL query. The body honours the optional key order set on the manager,
 * so the sender decides which keys reach the server and in what order.
 */
#include "api/KXObjectManager.h"

#include "api/KXAPIRoadLog.h"
#include "core/KXLog.h"
#include "foundation/KXUtil.h"

HttpRequestInfo KXObjectManager::requestWithMethod(const QByteArray& method, const QString& path,
                                                   const QVariantMap& parameters) const {
    HttpRequestInfo info;
    info.method = method;
    QUrl url = m_client.urlFor(path);

    // GET, HEAD and DELETE always put their parameters in the query. So does any method with no
    // parameters, which falls through to the URL branch below.
    const bool inQuery = method == "GET" || method == "HEAD" || method == "DELETE";
    if (!parameters.isEmpty() && !inQuery) {
        const QString charset = QStringLiteral("utf-8");
        KXLog("KXObjectManager requestWithMethod charset %@", charset);
        info.url = url;
        info.headers.append(
            {"Content-Type", QByteArray("application/x-www-form-urlencoded; charset=") + charset.toLatin1()});
        if (m_requestBodyKeyOrder) {
            KXLog("KXObjectManager requestWithMethod parameters %@",
                  KXAPIRoadLog::redactedParameters(parameters));
            QStringList members;
            // Only keys named in the order list are sent, and a listed key with no value or a null
            // value is skipped. For example, order [id, title] with parameters {title: "a"} gives
            // the body "title=a".
            for (const QString& key : *m_requestBodyKeyOrder) {
                const auto it = parameters.constFind(key);
                if (it == parameters.constEnd() || !it->isValid() || it->isNull())
                    continue;
                members.append(
                    QStringLiteral("%1=%2").arg(key, KXUtil::urlencodeURL(HttpClient::textOf(*it))));
            }
            info.body = members.join(QLatin1Char('&')).toUtf8();
            KXLog("KXObjectManager requestWithMethod body length %ld", static_cast<qint64>(info.body.size()));
        } else {
            info.body = HttpClient::queryString(parameters);
        }
        return info;
    }

    KXLog("KXObjectManager requestWithMethod parameters in the URL");
    if (!parameters.isEmpty()) {
        // Keeps any query the URL already has and appends the parameters after an '&'.
        QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
        if (!query.isEmpty())
            query += '&';
        query += HttpClient::queryString(parameters);
        url.setQuery(QString::fromUtf8(query), QUrl::StrictMode);
    }
    info.url = url;
    return info;
}
