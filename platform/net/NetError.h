#pragma once
// Errors of the network layer: one domain, codes in the style of the phone platform's URL errors,
// so that callers can test for a time-out (-1001) or a cancel (-999) the way the app expects.
#include "core/KXError.h"

#include <QUrl>

namespace NetError {

inline const QString kDomain = QStringLiteral("TesselNetErrorDomain");
// userInfo keys
inline const QString kStatusCodeKey = QStringLiteral("statusCode"); // int, HTTP status when there was one
inline const QString kURLKey = QStringLiteral("url");               // QString

enum Code {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    CannotDecodeContentData = -1016,
    InsecureConnectionRefused = -1022, // plain http to a host that is not allowed
    SecureConnectionFailed = -1200,
    CannotWriteToFile = -3003,
    BadFileName = -3004,
};

KXError make(int code, const QString& description, const QUrl& url = {}, int statusCode = 0);
// The HTTP status recorded in an error's userInfo, 0 when none.
int statusCode(const KXError& error);

} // namespace NetError
