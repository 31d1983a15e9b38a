#include "foundation/StringHelpers.h"

#include "core/Digest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <limits>

namespace KXString {

QString MD5(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // A U+0000 in the text becomes a zero byte in UTF-8, so "ab" followed by U+0000 and "c" hashes
    // the same as "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return Digest::md5Hex(bytes);
}

qint64 integerValue(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only leading whitespace is skipped; a blank after the sign ends the number with value 0.
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        // The check runs before multiplying, so overflow never happens. Past the positive maximum
        // the result sticks at max, or at min when the text has a minus sign, and the remaining
        // digits are ignored.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    // With no digits, value stays 0, so "", "-" and "abc" all give 0.
    return negative ? -value : value;
}

bool isValidEmail(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("^.+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*$")));
    return pattern.match(text).hasMatch();
}

namespace {
bool isBlankUnit(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}
// Weight in halves: 2 for a non-blank unit above 127, 1 for any other unit.
int halfWeight(char16_t unit) {
    return (unit > 127 && !isBlankUnit(unit)) ? 2 : 1;
}
} // namespace

qint64 countWord(const QString& text) {
    qint64 wide = 0;
    qint64 narrow = 0;
    qint64 blank = 0;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (isBlankUnit(unit))
            ++blank;
        else if (unit > 127)
            ++wide;
        else
            ++narrow;
    }
    // A text made only of spaces and tabs weighs 0, even though blanks count as halves once other
    // units are present.
    if (wide == 0 && narrow == 0)
        return 0;
    // Half units round up: "ab c" has 3 narrow units and 1 blank, giving (3+1+1)/2 = 2. Adding one
    // wide unit, as in "ab c中", gives 1 + 2 = 3.
    return wide + (narrow + blank + 1) / 2;
}

QString subStringByWordCount(const QString& text, qint64 budget) {
    // No unit weighs more than a whole, so a text no longer than the budget can never exceed it
    // and is returned without scanning.
    if (text.size() <= budget)
        return text;
    qint64 halves = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        halves += halfWeight(text.at(i).unicode());
        // The comparison is in halves, so budget 2 stops at weight 4. For "ab中d", the running
        // weights are 1, 2, 4, so the scan stops at index 2 and "ab中" is returned.
        if (halves >= budget * 2) {
            qsizetype keep = i + 1;
            // Keep whole characters: a high surrogate without its partner is dropped.
            if (text.at(i).isHighSurrogate() && keep < text.size() && text.at(keep).isLowSurrogate())
                --keep;
            return text.left(keep);
        }
    }
    return text;
}

QString escapeUnicodeString(const QString& text) {
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped, so the backslash added in front of a
    // quote is not doubled again.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'"', QStringLiteral("\\\""));
    QString out;
    out.reserve(quoted.size() * 2);
    for (const QChar ch : std::as_const(quoted)) {
        const char16_t unit = ch.unicode();
        if (unit < 127)
            out.append(ch);
        else
            out.append(QStringLiteral("\\u%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0')));
    }
    return out;
}

namespace {
int hexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
} // namespace

QString unescapeUnicodeString(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    plain.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    QString out;
    out.reserve(plain.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype at = plain.indexOf(QStringLiteral("\\u"), from);
        if (at < 0 || plain.size() - (at + 2) < 4) {
            out.append(QStringView(plain).mid(from));
            break;
        }
        out.append(QStringView(plain).mid(from, at - from));
        uint value = 0;
        for (qsizetype k = at + 2; k < at + 6; ++k) {
            const int digit = hexDigit(plain.at(k));
            if (digit < 0)
                break; // reading stops at the first character that is not a hex digit
            value = value * 16 + static_cast<uint>(digit);
        }
        out.append(QChar(static_cast<char16_t>(value)));
        // All six characters of the escape are skipped, even when the hex reading stopped early.
        from = at + 6;
    }
    return out;
}

QString stringEscapedForJavascript(const QString& text) {
    // Qt's JSON writer does the escaping. Wrapping the text in an array gives the output form
    // ["…"].
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QString literal = QString::fromUtf8(json);
    // The leading [" and the trailing "] are dropped: for "ab", the output ["ab"] has size 6, and
    // mid(2, 2) is ab.
    return literal.mid(2, literal.size() - 4);
}

QString minifyJSONString(const QString& json) {
    // Only quotes, comment delimiters and line breaks are tokens. Everything between two tokens is
    // a piece that is kept or dropped as a whole.
    static const QRegularExpression tokenizer(QStringLiteral("\"|(/\\*)|(\\*/)|(//)|\\n|\\r"));
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // This counts the backslashes right before a quote: an odd count means the quote is escaped
    // and does not close the string.
    static const QRegularExpression trailingBackslashes(QStringLiteral("(\\\\)*$"));

    bool inString = false;
    bool inBlockComment = false;
    bool inLineComment = false;
    bool anyToken = false;
    qsizetype from = 0;
    QString rest;
    QStringList pieces;

    auto it = tokenizer.globalMatch(json);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        anyToken = true;
        const QString token = match.captured(0);
        const QStringView left = QStringView(json).left(match.capturedStart());
        rest = json.mid(match.capturedEnd());

        if (!inBlockComment && !inLineComment) {
            // Text between tokens is dropped while inside a comment. Outside strings all
            // whitespace is removed from it; inside strings it is kept verbatim.
            QString piece = left.mid(from).toString();
            if (!inString)
                piece.remove(whitespace);
            pieces.append(piece);
        }
        from = match.capturedEnd();

        if (token == u"\"" && !inBlockComment && !inLineComment) {
            const qsizetype backslashes = trailingBackslashes.match(left).capturedLength(0);
            // An opening quote always starts a string, because outside a string no backslash can
            // escape it.
            if (!inString || backslashes % 2 == 0)
                inString = !inString;
            // Moving from back one keeps the quote itself as the first character of the next
            // piece. rest is reset so that a final quote is not lost.
            --from; // the quote starts the next piece
            rest = json.mid(from);
        } else if (token == u"/*" && !inString && !inBlockComment && !inLineComment) {
            inBlockComment = true;
        } else if (token == u"*/" && !inString && inBlockComment && !inLineComment) {
            inBlockComment = false;
        } else if (token == u"//" && !inString && !inBlockComment && !inLineComment) {
            inLineComment = true;
        } else if ((token == u"\n" || token == u"\r") && !inString && !inBlockComment && inLineComment) {
            inLineComment = false;
        } else if (!inBlockComment && !inLineComment) {
            QString kept = token;
            kept.remove(whitespace);
            if (!kept.isEmpty())
                pieces.append(kept);
        }
    }
    // With no token there is nothing to strip, and even plain whitespace is left untouched.
    if (!anyToken)
        return json;
    // The tail after the last token is appended as it stands, whitespace included.
    pieces.append(rest);
    return pieces.join(QString());
}

namespace {

QString entityValue(const QString& name) {
    static const QHash<QString, QString> named{{"lt", "<"},
                                               {"gt", ">"},
                                               {"amp", "&"},
                                               {"quot", "\""},
                                               {"apos", "'"},
                                               {"nbsp", QString(QChar(0xa0))},
                                               {"copy", QString(QChar(0xa9))},
                                               {"reg", QString(QChar(0xae))},
                                               {"hellip", QString(QChar(0x2026))},
                                               {"mdash", QString(QChar(0x2014))},
                                               {"ndash", QString(QChar(0x2013))},
                                               {"ldquo", QString(QChar(0x201c))},
                                               {"rdquo", QString(QChar(0x201d))},
                                               {"lsquo", QString(QChar(0x2018))},
                                               {"rsquo", QString(QChar(0x2019))}};
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code =
            name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                ? name.mid(2).toUInt(&ok, 16)
                : name.mid(1).toUInt(&ok, 10);
        // An empty result makes decodeHTMLEntities keep the reference as written. This covers
        // unparsable numbers, zero, values beyond U+10FFFF and lone surrogate code points.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    // Names are matched case-sensitively, so "&AMP;" is unknown and stays as written.
    return named.value(name);
}

} // namespace

QString decodeHTMLEntities(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString value = entityValue(match.captured(1));
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // "&#60;b&gt;" becomes "<b>". "&foo;" also matches the pattern but has no value, so it is
        // copied unchanged.
        out += value.isEmpty() ? match.captured(0) : value;
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace KXString

namespace KXData {

QString MD5(const QByteArray& data) {
    return Digest::md5Hex(data);
}

QString hexadecimalString(const QByteArray& data) {
    // Two lower-case hex digits per byte, so the result is always twice the byte count long.
    return QString::fromLatin1(data.toHex());
}

} // namespace KXData
