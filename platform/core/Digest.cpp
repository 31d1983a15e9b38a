/*
 * Thin wrappers over QCryptographicHash, QMessageAuthenticationCode and QByteArray's Base64
 * methods.
 */
#include "core/Digest.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace Digest {

QByteArray md5(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}
QString md5Hex(const QByteArray& data) {
    return QString::fromLatin1(md5(data).toHex());
}
QByteArray sha1(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

QByteArray hmacSha1(const QByteArray& data, const QByteArray& key) {
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha1);
}

QString base64(const QByteArray& data) {
    return QString::fromLatin1(data.toBase64());
}

QByteArray fromBase64(const QString& text, bool* ok) {
    // The text is converted to Latin-1 and then decoded. Decoding aborts on any character that is
    // not Base64, so malformed text gives an empty result and ok false, not a partial decode.
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (ok)
        *ok = bool(result);
    return result ? *result : QByteArray();
}

} // namespace Digest
