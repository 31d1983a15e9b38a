#pragma once
// The server's own check of "MAuthorization": it rebuilds the signed data text from what arrived on
// the wire and signs it with the development keys. Written from the wire description, not from the
// client's code, so that a fault in the client's signing shows up as a refused request.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace RequestSignature {

using Items = QList<QPair<QString, QString>>;

// A value as it appears in a signed text: backslash and double quote get a backslash, every UTF-16
// unit of 127 and above becomes "\u" and four lower-case hex digits, a line feed becomes "\n";
// in a POST body "/" also becomes "\/".
QString escapeValue(const QString& value, bool post);

// GET: {"query":"<query>&k=v..."} with the parameters in the given order.
QString getData(const QString& query, const Items& signedParams);
// POST: {"query":"<query>","post":{"k":"v",...}} in body order.
QString postData(const QString& query, const Items& fields);

// Base64 signature of the data text under the app key and the signing key.
QString sign(const QString& data, const QString& appKey, const QString& signingKey);

// Splits "appkey:token:signature"; false unless there are exactly three fields.
bool splitHeader(const QString& header, QString* appKey, QString* token, QString* signature);

bool sameText(const QString& a, const QString& b); // without an early exit

} // namespace RequestSignature
