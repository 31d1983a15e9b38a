/*
 * Rebuilds the JSON-shaped data text that a request was signed over, and computes the signature
 * the server expects for it. escapeValue feeds getData and postData; their text goes into sign,
 * and the caller compares the result with the header's third field through splitHeader and
 * sameText.
 */
#include "testserver/RequestSignature.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace RequestSignature {

QString escapeValue(const QString& value, bool post) {
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar ch : value) {
        const char16_t unit = ch.unicode();
        if (unit == u'\\')
            out += QLatin1String("\\\\");
        else if (unit == u'"')
            out += QLatin1String("\\\"");
        else if (unit == u'\n')
            out += QLatin1String("\\n");
        else if (post && unit == u'/')
            out += QLatin1String("\\/");
        else if (unit < 127)
            out += ch;
        else
            out += QStringLiteral("\\u%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString getData(const QString& query, const Items& signedParams) {
    QString text = query;
    for (const auto& [key, value] : signedParams)
        text += QLatin1Char('&') + key + QLatin1Char('=') + escapeValue(value, false);
    return QStringLiteral("{\"query\":\"") + text + QStringLiteral("\"}");
}

QString postData(const QString& query, const Items& fields) {
    QString members;
    for (const auto& [key, value] : fields) {
        // With no fields the text ends in "post":{}.
        if (!members.isEmpty())
            members += QLatin1Char(',');
        members +=
            QLatin1Char('"') + key + QStringLiteral("\":\"") + escapeValue(value, true) + QLatin1Char('"');
    }
    return QStringLiteral("{\"query\":\"") + query + QStringLiteral("\",\"post\":{") + members +
           QStringLiteral("}}");
}

QString sign(const QString& data, const QString& appKey, const QString& signingKey) {
    // The keyed transform: Base64 of ten zeros and the signed text, each character shifted by the
    // matching character of the key's MD5 digest, Base64 again; then HMAC-SHA1 with the signing key.
    const QByteArray signedText = (appKey + data).toLatin1();
    const QByteArray keyDigest =
        QCryptographicHash::hash(signingKey.toUtf8(), QCryptographicHash::Md5).toHex();
    // The hex MD5 digest has 32 characters, so the shift repeats every 32 bytes; each sum wraps at
    // 256.
    const QByteArray first = (QByteArray(10, '0') + signedText).toBase64();
    QByteArray shifted(first.size(), '\0');
    for (qsizetype j = 0; j < first.size(); ++j) {
        const int sum =
            static_cast<unsigned char>(first.at(j)) + static_cast<unsigned char>(keyDigest.at(j % 32));
        shifted[j] = static_cast<char>(sum & 0xff);
    }
    const QByteArray transformed = shifted.toBase64();
    const QByteArray mac =
        QMessageAuthenticationCode::hash(transformed, signingKey.toLatin1(), QCryptographicHash::Sha1);
    return QString::fromLatin1(mac.toBase64());
}

bool splitHeader(const QString& header, QString* appKey, QString* token, QString* signature) {
    const QStringList parts = header.split(QLatin1Char(':'));
    // A colon inside the token or the signature gives more than three parts and is refused; the
    // outputs are left untouched on false.
    if (parts.size() != 3)
        return false;
    *appKey = parts.at(0);
    *token = parts.at(1);
    *signature = parts.at(2);
    return true;
}

bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Differing lengths return at once; at equal lengths every byte is visited and the differences
    // are OR-ed together.
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x.at(i) ^ y.at(i));
    return diff == 0;
}

} // namespace RequestSignature
