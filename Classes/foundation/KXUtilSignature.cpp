// KXUtil: the signature of a request's data text.
#include "foundation/KXUtil.h"

#include "core/Digest.h"
#include "core/KXLog.h"
#include "foundation/KXConstants.h"
#include "foundation/StringHelpers.h"

QString KXUtil::getSignature(const QString& query, const QString& data) {
    Q_UNUSED(query) // the data text already holds the query
    if (data.isEmpty())
        return QStringLiteral("NA");

    const QString signedText = KXConstants::apiAppKey() + data;
    // The signed text, the keys and every step derived from them stay out of the log.
    KXLog("KXUtil getSignature before encrypt %@", KXLogSecret(signedText));

    const QString signingKey = KXConstants::apiSigningKey();
    const QString encrypted = encrypt(signedText, signingKey);
    KXLog("KXUtil getSignature after encrypt %@", KXLogSecret(encrypted));

    const QByteArray hmac = getHMACSHA1(encrypted, signingKey);
    KXLog("KXUtil getSignature after encrypt data length %d", static_cast<int>(hmac.size()));

    const QString signature = Digest::base64(hmac);
    KXLog("KXUtil getSignature after hashmac %@", KXLogSecret(signature));
    return signature;
}

QString KXUtil::encrypt(const QString& text, const QString& key) {
    const QByteArray keyDigest = KXString::MD5(key).toLatin1(); // 32 lower-case hex digits
    const QByteArray plain = QByteArray("0000000000") + text.toUtf8();
    const QByteArray base = Digest::base64(plain).toLatin1();
    QByteArray mixed(base.size(), '\0');
    for (qsizetype j = 0; j < base.size(); ++j) {
        // Base64 digits (43..122) plus hex digits (48..102) stay within one byte.
        const int sum = static_cast<unsigned char>(base.at(j)) +
                        static_cast<unsigned char>(keyDigest.at(j % keyDigest.size()));
        mixed[j] = static_cast<char>(sum);
    }
    return Digest::base64(mixed);
}

QByteArray KXUtil::getHMACSHA1(const QString& text, const QString& key) {
    const QByteArray mac = Digest::hmacSha1(text.toUtf8(), key.toUtf8());
    KXLog("KXUtil getSignature after hashmac %@", KXLogSecret(mac));
    return mac;
}

QString KXUtil::escapeUTF8(const QString& text) {
    return KXString::escapeUnicodeString(text).replace(QStringLiteral("\\U"), QStringLiteral("\\u"));
}
