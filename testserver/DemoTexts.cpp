/*
 * Turns the server's outgoing JSON into English for readers that ask for it. load() reads the
 * table into three lookups (whole texts, compiled patterns sorted longest first, kept texts) and
 * refuses a malformed table outright. english() then tries, in turn, the exact text, the first
 * pattern whose every captured part is itself translatable, and a comma-joined list whose every
 * piece is. Parts and pieces go through partInEnglish, which only knows exact texts, numbers and
 * text without Chinese. The JSON overload walks arrays and objects and applies the same steps to
 * each string.
 */
#include "testserver/DemoTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QRegularExpression& placeholder() {
    // One digit only, so "%10" is read as %1 followed by a literal "0".
    static const QRegularExpression pattern(QStringLiteral("%([1-9])"));
    return pattern;
}

bool isNumber(const QString& text) {
    // "-12.5" and "+3" are numbers; "3." and ".5" are not.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(?:\\.\\d+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

QString DemoTexts::tablePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("_locale/en-us.json"));
}

bool DemoTexts::isEnglish(const QByteArray& localeHeader) {
    const QByteArray locale = localeHeader.trimmed().toLower();
    // "en", "EN-GB" and "en_US" pass; "eng" and an empty header do not.
    return locale == "en" || locale.startsWith("en-") || locale.startsWith("en_");
}

bool DemoTexts::hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Checked per UTF-16 unit against the CJK punctuation, extension A, unified ideograph,
        // compatibility ideograph and half/full-width blocks; a character outside the Basic
        // Multilingual Plane is not counted.
        if ((u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0x4e00 && u <= 0x9fff) ||
            (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

bool DemoTexts::load(const QString& path, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    *this = DemoTexts();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("%1 is not a JSON object").arg(path));
    const QJsonObject table = document.object();

    // Built apart and assigned to this only after every check has passed.
    DemoTexts loaded;
    const QJsonObject texts = table.value(QStringLiteral("texts")).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (!it.value().isString() || it.key().isEmpty())
            return fail(QStringLiteral("the text \"%1\" has no English").arg(it.key()));
        loaded.m_texts.insert(it.key(), it.value().toString());
        // When two demo texts share one English, the later key in QJsonObject's sorted order wins
        // the reverse lookup.
        loaded.m_demoOf.insert(it.value().toString(), it.key());
    }
    const QJsonObject patterns = table.value(QStringLiteral("patterns")).toObject();
    for (auto it = patterns.begin(); it != patterns.end(); ++it) {
        if (!it.value().isString())
            return fail(QStringLiteral("the pattern \"%1\" has no English").arg(it.key()));
        // E.g. "签到第%1天，获得%2金币" compiles to ^, the escaped "签到第", (.+?), the escaped "天，获得", (.+?),
        // the escaped "金币", $, with order [1, 2].
        Pattern pattern{it.key(), {}, {}, it.value().toString()};
        QString expression = QStringLiteral("^");
        qsizetype from = 0;
        for (auto m = placeholder().globalMatch(it.key()); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            expression += QRegularExpression::escape(it.key().mid(from, found.capturedStart() - from)) +
                          QStringLiteral("(.+?)");
            // Records which placeholder each capture fills, so a source written "%2…%1" gives
            // order [2, 1] and the captures still land in the right slots.
            pattern.order.append(found.captured(1).toInt());
            from = found.capturedEnd();
        }
        // A pattern without any placeholder is refused.
        if (pattern.order.isEmpty())
            return fail(QStringLiteral("the pattern \"%1\" takes nothing in").arg(it.key()));
        expression += QRegularExpression::escape(it.key().mid(from)) + QStringLiteral("$");
        pattern.match = QRegularExpression(expression);
        loaded.m_patterns.append(pattern);
    }
    // The longest first: a pattern with more fixed text is the more telling one.
    std::stable_sort(loaded.m_patterns.begin(), loaded.m_patterns.end(),
                     [](const Pattern& a, const Pattern& b) { return a.source.size() > b.source.size(); });
    for (const QJsonValue& kept : table.value(QStringLiteral("kept")).toArray()) {
        // A text may not be both kept and translated; the load fails when it is.
        if (loaded.m_texts.contains(kept.toString()))
            return fail(QStringLiteral("\"%1\" is kept and has English too").arg(kept.toString()));
        loaded.m_kept.insert(kept.toString());
    }
    *this = loaded;
    return true;
}

QString DemoTexts::english(const QString& text) const {
    // Kept texts and text without Chinese return before any lookup, so a pattern can never rewrite
    // them.
    if (text.isEmpty() || m_kept.contains(text) || !hasChinese(text))
        return text;
    const auto it = m_texts.constFind(text);
    if (it != m_texts.cend())
        return *it;
    QString out;
    if (fromPattern(text, &out) || fromList(text, &out))
        return out;
    return text;
}

QJsonValue DemoTexts::english(const QJsonValue& value) const {
    if (value.isString())
        return english(value.toString());
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = english(array.at(i));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = english(it.value());
        return object;
    }
    return value;
}

QString DemoTexts::demoTextOf(const QString& english) const {
    // An empty string when the English is unknown.
    return m_demoOf.value(english);
}

QStringList DemoTexts::patterns() const {
    QStringList out;
    for (const Pattern& pattern : m_patterns)
        out.append(pattern.source);
    return out;
}

bool DemoTexts::partInEnglish(const QString& part, QString* out) const {
    // A part is never matched against patterns or lists, only against exact table texts.
    if (isNumber(part) || !hasChinese(part)) {
        *out = part;
        return true;
    }
    const auto it = m_texts.constFind(part);
    if (it == m_texts.cend())
        return false;
    *out = *it;
    return true;
}

bool DemoTexts::fromPattern(const QString& text, QString* out) const {
    for (const Pattern& pattern : m_patterns) {
        // Both ends are anchored and the captures are lazy, so each capture takes the shortest run
        // that still lets the rest match: "签到第3天，获得20金币" gives "3" and "20", hence "Day 3 sign-in:
        // 20 coins".
        const QRegularExpressionMatch found = pattern.match.match(text);
        if (!found.hasMatch())
            continue;
        QHash<int, QString> parts;
        bool whole = true;
        for (qsizetype i = 0; i < pattern.order.size() && whole; ++i) {
            QString part;
            whole = partInEnglish(found.captured(int(i) + 1), &part);
            parts.insert(pattern.order.at(i), part);
        }
        // One untranslatable part rejects only this pattern; the next, shorter one is tried.
        if (!whole)
            continue;
        // One pass, so a part that reads "%2" stays as it is.
        QString result;
        qsizetype from = 0;
        for (auto m = placeholder().globalMatch(pattern.english); m.hasNext();) {
            const QRegularExpressionMatch slot = m.next();
            result += pattern.english.mid(from, slot.capturedStart() - from) +
                      parts.value(slot.captured(1).toInt(), slot.captured());
            from = slot.capturedEnd();
        }
        *out = result + pattern.english.mid(from);
        return true;
    }
    return false;
}

bool DemoTexts::fromList(const QString& text, QString* out) const {
    // Only the ASCII comma splits, and pieces are not trimmed; in "category:original,搞笑" the first
    // piece passes as free of Chinese, and "搞笑" must be an exact table text.
    const QStringList pieces = text.split(QLatin1Char(','));
    if (pieces.size() < 2)
        return false;
    QStringList english;
    for (const QString& piece : pieces) {
        QString part;
        if (!partInEnglish(piece, &part))
            return false;
        english.append(part);
    }
    *out = english.join(QLatin1Char(','));
    return true;
}
