/*
 * Builds network-layer errors in one domain, recording the URL and HTTP status in userInfo, and
 * reads that status back.
 */
#include "net/NetError.h"

namespace NetError {

KXError make(int code, const QString& description, const QUrl& url, int statusCode) {
    QVariantMap info;
    // User name and password are removed from the URL before it is stored in the error.
    if (url.isValid())
        info.insert(kURLKey, url.toString(QUrl::RemoveUserInfo));
    if (statusCode > 0)
        info.insert(kStatusCodeKey, statusCode);
    return KXError(kDomain, code, description, info);
}

int statusCode(const KXError& error) {
    // An error with no status entry gives 0, because an empty QVariant converts to 0.
    return error.userInfo.value(kStatusCodeKey).toInt();
}

} // namespace NetError
