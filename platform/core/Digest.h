#pragma once
// Digests and encodings through Qt.
#include <QByteArray>
#include <QString>

namespace Digest {

QString md5Hex(const QByteArray& data); // lower-case, 32 digits
QByteArray md5(const QByteArray& data);
QByteArray hmacSha1(const QByteArray& data, const QByteArray& key);
QByteArray sha1(const QByteArray& data);
QString base64(const QByteArray& data); // standard alphabet, padded, no breaks
QByteArray fromBase64(const QString& text, bool* ok = nullptr);

} // namespace Digest
