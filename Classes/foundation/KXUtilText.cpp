// KXUtil: small text helpers.
#include "foundation/KXUtil.h"

#include "foundation/StringHelpers.h"

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

QString KXUtil::uniqueString() {
    const QUuid uuid = QUuid::createUuid();
    // A null UUID comes back as an empty string, not as the all-zero text.
    if (uuid.isNull())
        return {};
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString KXUtil::stringTruncate(const QString& text, int length) {
    // A negative length counts as 0, so "abc" with -1 gives "...".
    const int n = std::max(length, 0);
    // Equal length keeps the text whole, e.g. "abcd" with 4.
    if (text.size() <= n)
        return text; // nothing removed, no dots
    // With a pair split at the limit, the result holds n-1 characters before the dots.
    qsizetype keep = n;
    // Never cut a surrogate pair in half.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate() && text.at(keep).isLowSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

QString KXUtil::stripHTML(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString result = text;
    // Keeps removing while any match remains, so only text with no "<...>" left is returned.
    while (result.contains(tag))
        result.remove(tag);
    return result;
}

QString& KXUtil::replaceDoubleQuotes(QString& text) {
    // Each double quote becomes two characters, so the text grows by one per quote.
    return text.replace(u'"', QStringLiteral("''"));
}

qint64 KXUtil::calculateVersion(const QString& version) {
    static constexpr qint64 kComponentLimit = 9999;
    static constexpr qint64 kWeights[] = {100000000, 10000, 1};
    const QStringList parts = version.split(u'.');
    qint64 number = 0;
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
        // Negative components clamp to 0 and huge ones to 9999, so a component can never spill
        // into the next weight.
        const qint64 component = std::clamp<qint64>(KXString::integerValue(parts.at(i)), 0, kComponentLimit);
        number += component * kWeights[i];
    }
    return number;
}

bool KXUtil::validateEmailFormat(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}
