/*
 * Fills the reader's script template with values from a comic and its context. values lists
 * placeholder names with their texts, script reads the bundled template or gives kFailedScript,
 * and fill walks the template once, tracking whether it is in code, in a string or in a comment. A
 * placeholder in code is replaced only by a number or boolean literal, one inside a string by the
 * value escaped for that quote, and one inside a comment is left as written.
 */
#include "reader/KXReaderTemplate.h"

#include "core/Bundle.h"
#include "core/KXLog.h"
#include "document/KXDocumentValues.h"
#include "foundation/KXUtil.h"
#include "store/JSComic.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringView>

namespace KXReaderTemplate {

namespace {

QString withSlash(const QString& base) {
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}

// An absent value is written as 0.
QString decimal(const JSInt& value) {
    return QString::number(value.value_or(0));
}

// A bare placeholder stands where the script expects a number or a boolean: nothing else may be
// written there, or a value could add code of its own.
QString bareValue(const QString& value) {
    // Accepted are up to 18 digits, optionally negative, with up to 18 decimal places, or
    // true/false: "12" and "-3.5" pass, while "1e5" and "abc" become null.
    static const QRegularExpression literal(QStringLiteral("^(-?[0-9]{1,18}(\\.[0-9]{1,18})?|true|false)$"));
    return literal.match(value).hasMatch() ? value : QStringLiteral("null");
}

// The placeholder that starts at `at`, the longest when names share a start; -1 when none.
qsizetype placeholderAt(const QString& text, qsizetype at, const Values& values) {
    qsizetype found = -1;
    qsizetype length = 0;
    const QStringView view(text);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& name = values.at(i).first;
        // The longest matching name wins, so with both "$A" and "$AB$" listed, a text starting
        // "$AB$" takes "$AB$".
        if (name.size() > length && view.mid(at).startsWith(name)) {
            found = i;
            length = name.size();
        }
    }
    return found;
}

} // namespace

QString escapedForString(const QString& value, QChar quote) {
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
        case u'\'':
        case u'`':
            out += QLatin1Char('\\');
            out += c;
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        case u'$':
            // Only a template literal reads "${" as code.
            out += quote == QLatin1Char('`') ? QStringLiteral("\\$") : QStringLiteral("$");
            break;
        default:
            if (u < 0x20 || u == 0x7f)
                out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString fill(const QString& text, const Values& values) {
    // The state decides how a placeholder found at a '$' is written; only one character of
    // lookahead is used.
    enum class State { Code, String, LineComment, BlockComment };
    State state = State::Code;
    QChar quote;
    QString out;
    out.reserve(text.size() + 1024);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            // Both characters of a comment opener are copied together, so the second slash or star
            // is not read again as code.
            if (c == QLatin1Char('/') && (next == QLatin1Char('/') || next == QLatin1Char('*'))) {
                state = next == QLatin1Char('/') ? State::LineComment : State::BlockComment;
                out += c;
                out += next;
                i += 2;
                continue;
            }
            // The opening quote is copied below and remembered, so only the same quote closes the
            // string.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                state = State::String;
                quote = c;
            } else if (c == QLatin1Char('$')) {
                // A '$' that starts no listed name is copied as it is.
                const qsizetype found = placeholderAt(text, i, values);
                if (found >= 0) {
                    out += bareValue(values.at(found).second);
                    i += values.at(found).first.size();
                    continue;
                }
            }
            out += c;
            ++i;
            continue;
        case State::String:
            // An escape is copied together with the next character, so an escaped quote does not
            // close the string and an escaped '$' is not taken as a placeholder.
            if (c == QLatin1Char('\\') && i + 1 < n) {
                out += c;
                out += next;
                i += 2;
                continue;
            }
            // A newline ends a single- or double-quoted string here, while a template literal runs
            // on across lines.
            if (c == quote || (c == QLatin1Char('\n') && quote != QLatin1Char('`'))) {
                state = State::Code;
            } else if (c == QLatin1Char('$')) {
                const qsizetype found = placeholderAt(text, i, values);
                if (found >= 0) {
                    out += escapedForString(values.at(found).second, quote);
                    i += values.at(found).first.size();
                    continue;
                }
            }
            out += c;
            ++i;
            continue;
        case State::LineComment:
            // Placeholders in a line comment stay unreplaced until the newline returns to code.
            if (c == QLatin1Char('\n'))
                state = State::Code;
            out += c;
            ++i;
            continue;
        case State::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = State::Code;
                out += QLatin1String("*/");
                i += 2;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
    }
    return out;
}

QString dataPath(const QString& base, const QString& dataJson) {
    QString path = dataJson;
    // Leading slashes are dropped before the safety check, so "/a/b.json" is tested as "a/b.json".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // An empty base or an unsafe path gives an empty result rather than a partial address.
    if (base.isEmpty() || !KXDocumentValues::isSafeRelativePath(path))
        return {};
    return withSlash(base) + KXDocumentValues::addressPath(path);
}

QString tagNames(const QString& tags) {
    QString names;
    // Pieces containing "locale:" are skipped, every other piece is mapped to a name, and a name
    // already in the text is not added again, so "1,1,locale:en" gives the name for 1 once.
    for (const QString& piece : tags.split(QLatin1Char(','))) {
        if (piece.contains(QLatin1String("locale:")))
            continue;
        const QString name = KXUtil::getStringByCategoryTag(piece);
        if (!names.contains(name))
            names += name + QLatin1Char(',');
    }
    // Removes the trailing comma; on an empty result chop does nothing.
    names.chop(1);
    return names;
}

Values values(const JSComic& comic, const QString& mode, const Context& context) {
    // An empty mode is taken as "published", which also picks the user files base for $DATAPATH$
    // below.
    const QString shownMode = mode.isEmpty() ? QStringLiteral("published") : mode;
    const bool published = shownMode == QLatin1String("published");
    const qint64 groupId = comic.group_id.value_or(0);
    const qint64 authorId = comic.author_id.value_or(0);
    QString author = comic.nickname.value_or(QString());
    // Newlines are removed from the author's name.
    author.remove(QLatin1Char('\n'));

    Values v{
        {QStringLiteral("$ENV$"), context.environment},
        {QStringLiteral("$AUTHOR$"), author},
        {QStringLiteral("$VERSION$"), context.appVersion},
        {QStringLiteral("$LOCALURL$"), context.localURL},
        {QStringLiteral("$PATHPREFIX$"), QStringLiteral("/app/resources/")},
        {QStringLiteral("$BGPATH$"), withSlash(context.userFilesBase) + QStringLiteral("app/comics/bgs/")},
        {QStringLiteral("$GROUPNAME$"), comic.group_name.value_or(QString())},
        {QStringLiteral("$GROUPID$"), QString::number(groupId)},
        // Nobody signed in owns no comic, also one whose author the server left out.
        {QStringLiteral("$ISSELF$"), context.signedInUserId != 0 && authorId == context.signedInUserId
                                         ? QStringLiteral("true")
                                         : QStringLiteral("false")},
        {QStringLiteral("$QINIUPATHPREFIX$"), context.userFilesBase},
        {QStringLiteral("$PUBLICPATHPREFIX$"), context.publicFilesBase},
        {QStringLiteral("$LOCALE$"), context.locale},
        {QStringLiteral("$MODE$"), shownMode},
        {QStringLiteral("$DEVICE$"), QStringLiteral("mobile")},
        {QStringLiteral("$DATAPATH$"),
         dataPath(published ? context.userFilesBase : context.localURL, comic.data_json.value_or(QString()))},
        {QStringLiteral("$JSONID$"), KXUtil::jsonId(QString::number(comic.comicId()))},
        {QStringLiteral("$HASCHAPTERS$"), groupId != 0 ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("$FONTPATH$"), QStringLiteral("/app/fonts/")},
        {QStringLiteral("$LIKES$"), decimal(comic.likes)},
        {QStringLiteral("$VIEWS$"), decimal(comic.views)},
        {QStringLiteral("$COMMENTS$"), decimal(comic.comments)},
        {QStringLiteral("$TAGS$"), comic.tags ? tagNames(*comic.tags) : QString()},
    };
    // $AVATAR$ is listed only when the comic has an avatar; otherwise that placeholder stays in
    // the script as written.
    if (!comic.avatar.value_or(QString()).isEmpty())
        v.append({QStringLiteral("$AVATAR$"), *comic.avatar});
    v.append({QStringLiteral("$FAVORITE$"), decimal(comic.has_favorite)});
    // Several flags are inverted: has_like 1 gives $CANLIKE$ false and has_follow 1 gives $FOLLOW$
    // "0", with any other value the opposite; sex 1 gives male and anything else female.
    v.append({QStringLiteral("$CANLIKE$"),
              comic.has_like.value_or(0) == 1 ? QStringLiteral("false") : QStringLiteral("true")});
    v.append({QStringLiteral("$FOLLOW$"),
              comic.has_follow.value_or(0) == 1 ? QStringLiteral("0") : QStringLiteral("1")});
    v.append({QStringLiteral("$GENDER$"),
              comic.sex.value_or(0) == 1 ? QStringLiteral("male") : QStringLiteral("female")});
    v.append({QStringLiteral("$QUALITY$"), QStringLiteral("hd")});
    // These entries are listed only when the menu is not empty: place (0, 3) gives next "1" and
    // back "0", and an unknown place of -1 gives "0" for both.
    if (context.seriesPlace && context.seriesPlace->second > 0) {
        const int index = context.seriesPlace->first;
        const int count = context.seriesPlace->second;
        v.append({QStringLiteral("$GONEXT$"),
                  index >= 0 && index < count - 1 ? QStringLiteral("1") : QStringLiteral("0")});
        v.append({QStringLiteral("$GOBACK"), index > 0 ? QStringLiteral("1") : QStringLiteral("0")});
    }
    v.append({QStringLiteral("$COMMENTSDATA$"), QStringLiteral("[]")});
    return v;
}

QString script(const JSComic& comic, const QString& mode, const Context& context) {
    const QString path = Bundle::pathForResource(QStringLiteral("JSInterface"), QStringLiteral("js"));
    QFile file(path);
    // A missing or unreadable template gives kFailedScript instead of a partly filled script.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        KXLog("H5ViewController JSInterface template not readable");
        return kFailedScript;
    }
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Bytes that do not survive a UTF-8 round trip are treated as unreadable too.
    if (text.toUtf8() != bytes) { // not UTF-8
        KXLog("H5ViewController JSInterface template not readable");
        return kFailedScript;
    }
    return fill(text, values(comic, mode, context));
}

} // namespace KXReaderTemplate
