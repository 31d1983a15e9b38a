/*
 * Finds the user-facing texts in C++ sources: literals passed to KXLocalizedString or marked with
 * KX_TEXT become keys, localized calls whose argument leads to no literal are listed as
 * unresolved, and other literals holding Chinese characters are listed as well. lex blanks
 * comments and literal bodies so that bracket counting and regexes on the code ignore them, while
 * offsets and lines stay those of the raw text. scanFiles traces an identifier argument through
 * its definitions in the file and its adjacent sibling, through the literals callers pass for a
 * parameter of that name, and through k-prefixed constants set in any scanned file.
 */
#include "SourceTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace SourceTexts {

namespace {

// After joining, start and end cover every adjacent piece, and value is their unescaped
// concatenation.
struct Literal {
    qsizetype start = 0; // the opening quote (or the R of a raw literal)
    qsizetype end = 0;   // after the closing quote
    QString value;
};

// The text with comments and the insides of literals blanked (same length, same lines), and the
// literals themselves.
struct Lexed {
    QString code;
    // Kept in source order: the join below and every (file, literal index) pair depend on that
    // order.
    QList<Literal> literals;
};

// Used to tell a raw-string R that begins a token from the last letter of a longer name such as
// FOOR"x".
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Only \n, \t and \r are translated; any other escape keeps just the character after the
// backslash, and a backslash at the very end is kept as is.
QString unescape(QStringView body) {
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= body.size()) {
            out.append(c);
            continue;
        }
        const QChar e = body.at(++i);
        switch (e.unicode()) {
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        default:
            out.append(e); // \" \\ \' and anything rarer stand for themselves here
        }
    }
    return out;
}

Lexed lex(const QString& text) {
    Lexed lexed;
    QString& code = lexed.code;
    code = text;
    // Newlines survive, so line starts computed from the raw text still match positions in code.
    auto blank = [&code](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (code.at(k) != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // The blanked span stops before the newline, so the next line keeps its own start.
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('"')) {
            // A quote right after R opens a raw string when that R begins a token or follows u8,
            // as in u8R"(...)".
            const bool raw =
                i > 0 && text.at(i - 1) == QLatin1Char('R') &&
                (i < 2 || !isWordChar(text.at(i - 2)) || text.mid(i - 3, 2) == QLatin1String("u8"));
            if (raw) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i);
                // For R"xy(abc)xy" the delimiter is )xy" and the value is abc; the R and both
                // quotes stay in code and everything between them is blanked.
                const QString delimiter = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype close = text.indexOf(delimiter, open);
                const qsizetype stop = close < 0 ? n : close + delimiter.size();
                lexed.literals.append({i - 1, stop, text.mid(open + 1, close - open - 1)});
                blank(i + 1, stop - 1);
                i = stop;
                continue;
            }
            // Ordinary literal: a backslash skips the next character, so an escaped quote does not
            // close it, and a newline ends an unterminated literal.
            qsizetype j = i + 1;
            while (j < n && text.at(j) != QLatin1Char('"') && text.at(j) != QLatin1Char('\n'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            // Keeps j within the text, so the literal's end j + 1 never passes the end of the
            // text.
            j = std::min(j, n - 1);
            lexed.literals.append({i, j + 1, unescape(QStringView(text).mid(i + 1, j - i - 1))});
            blank(i + 1, j);
            i = j + 1;
        } else if (c == QLatin1Char('\'') &&
                   !(i > 0 && text.at(i - 1).isDigit() && i + 1 < n && text.at(i + 1).isLetterOrNumber())) {
            qsizetype j = i + 1;
            while (j < n && text.at(j) != QLatin1Char('\'') && text.at(j) != QLatin1Char('\n'))
                j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
            blank(i + 1, std::min(j, n));
            i = j + 1;
        } else {
            ++i;
        }
    }
    // Adjacent literals are one literal.
    QList<Literal> joined;
    for (const Literal& literal : std::as_const(lexed.literals)) {
        if (!joined.isEmpty() &&
            QStringView(code).mid(joined.last().end, literal.start - joined.last().end).trimmed().isEmpty()) {
            joined.last().end = literal.end;
            joined.last().value += literal.value;
        } else {
            joined.append(literal);
        }
    }
    lexed.literals = joined;
    return lexed;
}

// The span inside the parentheses that open at `open`.
qsizetype closingParen(const QString& code, qsizetype open) {
    // Counts nesting from the opening parenthesis itself and returns the index of the matching
    // ')', which is the exclusive end of the span. If the parenthesis never closes, it returns the
    // code's size.
    int depth = 0;
    for (qsizetype k = open; k < code.size(); ++k) {
        if (code.at(k) == QLatin1Char('('))
            ++depth;
        else if (code.at(k) == QLatin1Char(')') && --depth == 0)
            return k;
    }
    return code.size();
}

struct Span {
    qsizetype from = 0;
    qsizetype to = 0;
};

// The argument spans of every call of `name` (a name, or a qualified tail such as "clickEvent").
QList<Span> callSpans(const QString& code, const QString& name) {
    QList<Span> spans;
    // The lookbehind rejects a longer name that ends in name but accepts a qualifier, so
    // X::clickEvent( matches. Whitespace may come before the parenthesis.
    const QRegularExpression call(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(name) +
                                  QStringLiteral("\\s*\\("));
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        spans.append({open + 1, closingParen(code, open)});
    }
    return spans;
}

// A wrapper's opening at the end of a text ("QStringLiteral(").
const QRegularExpression& wrapperEnd() {
    // Anchored at the end, so removing it from the text before a literal lets a literal wrapped in
    // QStringLiteral( or similar be judged as if it stood bare.
    static const QRegularExpression re(QStringLiteral(
        "(?:QStringLiteral|QLatin1String|QString::fromUtf8|QString::fromLatin1|KX_TEXT)\\s*\\(\\s*$"));
    return re;
}

// One scanned file: the raw text for reports, the lexed code for matching, and the offset where
// each line starts.
struct FileText {
    QString path;
    QString text;
    Lexed lexed;
    QList<qsizetype> lineStarts;
    int lineOf(qsizetype position) const {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), position) - lineStarts.begin());
    }
    // Index of the literal whose start is exactly position, or -1.
    int literalAt(qsizetype position) const {
        for (int k = 0; k < lexed.literals.size(); ++k)
            if (lexed.literals.at(k).start == position)
                return k;
        return -1;
    }
};

FileText readFile(const QString& text, const QString& path) {
    FileText file{path, text, lex(text), {}};
    file.lineStarts.append(0);
    for (qsizetype k = 0; k < text.size(); ++k)
        if (text.at(k) == QLatin1Char('\n'))
            file.lineStarts.append(k + 1);
    return file;
}

// The literals a name is set to in the file, by its initialisers and assignments: those that stand
// as its value ("name = "…"", "name{"…"}", "name = on ? "…" : "…"", "name[] = {"…", "…"}",
// "name = {{QStringLiteral("…")}}"), not those compared with, formatted or handed to a call.
QList<int> definitionsOf(const FileText& file, const QString& name) {
    QList<int> found;
    const QString& code = file.lexed.code;
    // Matches name as a whole word not reached through . or ->, optionally followed by [N], then a
    // single = (not ==) or an opening brace; group 1 holds that = or {.
    const QRegularExpression definition(QStringLiteral("(?<![\\w.>])") + QRegularExpression::escape(name) +
                                        QStringLiteral("\\s*(?:\\[[^\\]]*\\])?\\s*(=(?![=])|\\{)"));
    for (auto it = definition.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = m.capturedStart(1);
        // The initialiser ends at the statement's ";" (or the brace's end), outside any bracket.
        qsizetype to = from + 1;
        // A brace initialiser starts one level deep, so its own closing brace ends it. After =,
        // the first ';' or '}' at depth 0 ends it, so in x = {"a"}; the scan stops at the '}'. A
        // negative depth means a closing bracket belongs to something around the definition, such
        // as a parameter list.
        for (int depth = m.captured(1) == QLatin1String("{") ? 1 : 0; to < code.size(); ++to) {
            const QChar c = code.at(to);
            if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                --depth;
            if (depth < 0 || (depth == 0 && (c == QLatin1Char(';') || c == QLatin1Char('}'))))
                break;
        }
        for (int k = 0; k < file.lexed.literals.size(); ++k) {
            const Literal& l = file.lexed.literals.at(k);
            // Only literals after the = or { and up to the initialiser's end are candidates.
            if (l.start <= from || l.end > to)
                continue;
            QString before = code.mid(from, l.start - from);
            before.remove(wrapperEnd());
            // The innermost bracket around the literal must not be a call's parenthesis.
            int depth = 0;
            QChar bracket;
            // Walks back to the nearest unclosed bracket: in x = f("a") that is '(', so the
            // literal is an argument and is skipped; in x = {"a", "b"} it is '{', and both
            // literals remain candidates.
            for (qsizetype p = before.size() - 1; p >= 0 && bracket.isNull(); --p) {
                const QChar c = before.at(p);
                if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                    ++depth;
                else if ((c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) &&
                         depth-- == 0)
                    bracket = c;
            }
            if (bracket == QLatin1Char('(') || bracket == QLatin1Char('['))
                continue;
            const QString lead = before.trimmed();
            const QChar last = lead.isEmpty() ? QChar() : lead.back();
            const QString lastTwo = lead.right(2);
            // The token just before the literal must make it a value: an assignment (not a
            // comparison), either branch of ?:, an opening brace or a list comma. In x = on ? "A"
            // : "B", both A and B qualify.
            const bool asValue = (last == QLatin1Char('=') && lastTwo != QLatin1String("==") &&
                                  lastTwo != QLatin1String("!=") && lastTwo != QLatin1String("<=") &&
                                  lastTwo != QLatin1String(">=")) ||
                                 last == QLatin1Char('?') ||
                                 (last == QLatin1Char(':') && lastTwo != QLatin1String("::")) ||
                                 last == QLatin1Char('{') || last == QLatin1Char(',');
            // Within 8 characters after the literal, a ., =, ! or + (after an optional closing
            // wrapper parenthesis) means the literal is called on, compared or concatenated, as in
            // x = "a" + y, so it is not taken.
            static const QRegularExpression after(QStringLiteral("^\\)?\\s*([.=!+]?)"));
            const bool followed = !after.match(QStringView(code).mid(l.end, 8)).captured(1).isEmpty();
            if (asValue && !followed)
                found.append(k);
        }
    }
    return found;
}

// The top-level argument spans of the parentheses that open at `open`.
QList<Span> argumentSpans(const QString& code, qsizetype open) {
    // Splits at commas outside any nested bracket. It always yields at least one span, so f()
    // gives one empty span.
    QList<Span> spans;
    const qsizetype close = closingParen(code, open);
    int depth = 0;
    qsizetype from = open + 1;
    for (qsizetype k = open + 1; k < close; ++k) {
        const QChar c = code.at(k);
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            spans.append({from, k}), from = k + 1;
    }
    spans.append({from, close});
    return spans;
}

// When `name` is a parameter of the function or lambda around `position`, the literals its calls in
// the file hand over in that place ("report("Done", …)" for "void report(const char* text, …)").
QList<int> parameterArguments(const FileText& file, qsizetype position, const QString& name) {
    const QString& code = file.lexed.code;
    // A parameter typed char*, QString, QString& or QLatin1String, optionally followed by const,
    // then name, then ',' or ')'. A const written before the type lies outside the match.
    const QRegularExpression parameter(
        QStringLiteral("(?:char\\s*\\*|QString\\s*&?|QLatin1String)\\s*(?:const\\s*)?") +
        QRegularExpression::escape(name) + QStringLiteral("\\s*[,)]"));
    qsizetype declared = -1;
    // The last matching declaration before position is taken: the nearest one above the use.
    for (auto it = parameter.globalMatch(QStringView(code).left(position)); it.hasNext();)
        declared = it.next().capturedStart();
    if (declared < 0)
        return {};
    // The parameter list's opening parenthesis, and the function's name before it.
    int depth = 0;
    qsizetype open = declared;
    // Steps back to the '(' that is still unclosed, which opens the parameter list; parentheses
    // closed in between, such as a default argument's call, are passed over.
    for (; open >= 0; --open) {
        if (code.at(open) == QLatin1Char(')'))
            ++depth;
        else if (code.at(open) == QLatin1Char('(') && depth-- == 0)
            break;
    }
    if (open < 0)
        return {};
    const QList<Span> parameters = argumentSpans(code, open);
    int index = -1;
    for (int k = 0; k < parameters.size(); ++k)
        if (parameters.at(k).from <= declared && declared < parameters.at(k).to)
            index = k;
    // The function's name is the last word before its '('. For auto report = [&](const QString&
    // text), dropping the capture list and the = leaves report.
    QString before = code.left(open).trimmed();
    if (before.endsWith(QLatin1Char(']'))) // a lambda: the name it is kept under
        before = before.left(before.lastIndexOf(QLatin1Char('['))).trimmed();
    if (before.endsWith(QLatin1Char('=')))
        before.chop(1);
    static const QRegularExpression last(QStringLiteral("(\\w+)\\s*$"));
    const QString function = last.match(before).captured(1);
    if (function.isEmpty() || index < 0)
        return {};
    QList<int> found;
    for (const Span& call : callSpans(code, function)) {
        // callSpans also finds the definition's own parenthesis, and that one is skipped.
        if (call.from == open + 1)
            continue; // the definition itself
        const QList<Span> arguments = argumentSpans(code, call.from - 1);
        // A call with too few arguments to reach the parameter's index hands nothing over.
        if (index >= arguments.size())
            continue;
        // Every literal within that argument counts, including one nested in a call inside it.
        for (int k = 0; k < file.lexed.literals.size(); ++k) {
            const Literal& l = file.lexed.literals.at(k);
            if (l.start >= arguments.at(index).from && l.end <= arguments.at(index).to)
                found.append(k);
        }
    }
    return found;
}

bool isConstantName(const QString& name) {
    // kTitle qualifies; k alone or kind does not.
    return name.size() > 1 && name.at(0) == QLatin1Char('k') && name.at(1).isUpper();
}

Place placeOf(const FileText& file, qsizetype position) {
    return {file.path, file.lineOf(position)};
}

// Calls whose literals are not shown to the user.
const QStringList& unshownCalls() {
    // Literals inside these calls are marked used, so they become neither keys nor Chinese-text
    // reports.
    static const QStringList names = {QStringLiteral("KXLog"), QStringLiteral("beginLogPageView"),
                                      QStringLiteral("endLogPageView"), QStringLiteral("clickEvent")};
    return names;
}

Scan scanFiles(const QList<FileText>& files) {
    // Constants ("kName") are looked up in every file when their own file does not set them.
    QHash<QString, QList<std::pair<int, int>>> constants;
    // First pass over all files: each k-prefixed name that is given a value maps to the (file,
    // literal index) pairs of its values. This map is the last fallback when a name is not found
    // near its use.
    static const QRegularExpression constant(
        QStringLiteral("(?<![\\w.>])(k[A-Z]\\w*)\\s*(?:\\[[^\\]]*\\])?\\s*(?:=(?!=)|\\{)"));
    for (int f = 0; f < files.size(); ++f) {
        QSet<QString> names;
        for (auto it = constant.globalMatch(files.at(f).lexed.code); it.hasNext();)
            names.insert(it.next().captured(1));
        for (const QString& name : names)
            for (int literal : definitionsOf(files.at(f), name))
                constants[name].append({f, literal});
    }

    Scan scan;
    QSet<std::pair<int, int>> used; // (file, literal) taken as keys or by unshown calls
    // Each (file, literal) is added once, so a literal reached from several calls yields one key.
    auto addKey = [&](int f, int literal) {
        if (used.contains({f, literal}))
            return;
        used.insert({f, literal});
        const Literal& l = files.at(f).lexed.literals.at(literal);
        scan.keys.append({l.value, placeOf(files.at(f), l.start)});
    };
    // Identifiers not preceded by ., -> or ::, so only the first part of a.b or X::y is traced as
    // a name.
    static const QRegularExpression identifier(QStringLiteral("(?<![\\w.>:])[A-Za-z_]\\w*"));
    // An argument starting with const is the declaration of KXLocalizedString's own parameter, not
    // a call.
    static const QRegularExpression declaration(QStringLiteral("^\\s*const\\s"));

    for (int f = 0; f < files.size(); ++f) {
        const FileText& file = files.at(f);
        const QString& code = file.lexed.code;
        const QList<Literal>& literals = file.lexed.literals;
        auto literalsIn = [&literals](const Span& span) {
            QList<int> inside;
            for (int k = 0; k < literals.size(); ++k)
                if (literals.at(k).start >= span.from && literals.at(k).end <= span.to)
                    inside.append(k);
            return inside;
        };
        // A sibling (.h beside .cpp) is the next or previous file of the same base name.
        QList<int> near = {f};
        const QString base =
            QFileInfo(file.path).path() + QLatin1Char('/') + QFileInfo(file.path).completeBaseName();
        for (int g : {f - 1, f + 1})
            if (g >= 0 && g < files.size() &&
                QFileInfo(files.at(g).path).path() + QLatin1Char('/') +
                        QFileInfo(files.at(g).path).completeBaseName() ==
                    base)
                near.append(g);
        // If either file of the pair uses KX_TEXT anywhere, its untraced KXLocalizedString calls
        // are not reported as unresolved.
        bool marked = false;
        for (int g : near)
            marked = marked || files.at(g).lexed.code.contains(QLatin1String("KX_TEXT("));

        // KX_TEXT literals are added first, so an unshown call around the same literal cannot stop
        // it from being a key.
        for (const Span& span : callSpans(code, QStringLiteral("KX_TEXT")))
            for (int k : literalsIn(span))
                addKey(f, k);
        for (const QString& name : unshownCalls())
            for (const Span& span : callSpans(code, name))
                for (int k : literalsIn(span))
                    used.insert({f, k});

        for (const Span& span : callSpans(code, QStringLiteral("KXLocalizedString"))) {
            const QString argument = code.mid(span.from, span.to - span.from);
            if (declaration.match(argument).hasMatch())
                continue;
            // The key is a literal of the argument itself ("on ? "A" : "B""), not one handed to a
            // call inside it.
            QList<int> inside;
            for (int k : literalsIn(span)) {
                QString before = code.mid(span.from, literals.at(k).start - span.from);
                before.remove(wrapperEnd());
                // Balanced parentheses before the literal mean it is not inside a nested call: in
                // on ? "A" : tr("B"), only A counts.
                if (before.count(QLatin1Char('(')) == before.count(QLatin1Char(')')))
                    inside.append(k);
            }
            for (int k : inside)
                addKey(f, k);
            // Direct literals settle the call; identifiers are traced only when there are none.
            if (!inside.isEmpty())
                continue;
            bool resolved = false;
            for (auto it = identifier.globalMatch(argument); it.hasNext();) {
                const QRegularExpressionMatch word = it.next();
                QString name = word.captured();
                // Names of the argument itself: not a call's name nor what a call inside is handed.
                const QStringView before = QStringView(argument).left(word.capturedStart());
                if (before.count(QLatin1Char('(')) != before.count(QLatin1Char(')')) ||
                    QStringView(argument).mid(word.capturedEnd()).trimmed().startsWith(QLatin1Char('(')))
                    continue;
                // A field of a table's row ("row.title", "kRows[i].title") is not every literal of the
                // table: such tables mark their texts with KX_TEXT.
                const QRegularExpression field(
                    QStringLiteral("\\b") + name +
                    QStringLiteral("\\s*(?:\\[[^\\]]*\\]|\\.(?:at|value)\\s*\\([^()]*\\))?\\s*(?:\\.|->)\\s*"
                                   "\\w+\\b(?!\\s*\\()"));
                const bool row = field.match(argument).hasMatch();
                // A loop variable stands for the elements of what it runs over.
                const QRegularExpression loop(QStringLiteral("for\\s*\\([^;)]*\\b") + name +
                                              QStringLiteral("\\s*:\\s*(\\w+)\\s*\\)"));
                // The first range-for over name anywhere in the file replaces it with the range's
                // name, so for (auto t : kTitles) followed by KXLocalizedString(t) traces kTitles.
                if (const QRegularExpressionMatch m = loop.match(code); m.hasMatch())
                    name = m.captured(1);
                // Search order: definitions in this file and its sibling, then literals passed for
                // a parameter of that name, then k-constants from any file. Each step runs only
                // when the earlier ones found nothing, and a table field skips the first and last
                // steps.
                QList<std::pair<int, int>> found;
                if (!row)
                    for (int g : near)
                        for (int k : definitionsOf(files.at(g), name))
                            found.append({g, k});
                if (found.isEmpty())
                    for (int k : parameterArguments(file, span.from, name))
                        found.append({f, k});
                if (found.isEmpty() && !row && isConstantName(name))
                    found = constants.value(name);
                for (const auto& [g, k] : found)
                    addKey(g, k);
                // One traced identifier is enough for the call to count as resolved.
                resolved = resolved || !found.isEmpty();
            }
            // The report takes the argument from the raw text with whitespace collapsed, not from
            // the blanked code, so its literals stay readable.
            if (!resolved && !marked)
                scan.unresolved.append(
                    {file.text.mid(span.from, span.to - span.from).simplified(), placeOf(file, span.from)});
        }
    }
    // Last pass: every literal never taken as a key nor passed to an unshown call is reported if
    // it holds Chinese text.
    for (int f = 0; f < files.size(); ++f) {
        const QList<Literal>& literals = files.at(f).lexed.literals;
        for (int k = 0; k < literals.size(); ++k)
            if (!used.contains({f, k}) && hasChinese(literals.at(k).value))
                scan.chineseLiterals.append(
                    {literals.at(k).value, placeOf(files.at(f), literals.at(k).start)});
    }
    return scan;
}

} // namespace

// Checks each UTF-16 unit against the CJK Unified Ideographs, Extension A, CJK Symbols and
// Punctuation, and the fullwidth ASCII forms, so a fullwidth comma alone is enough to count.
bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0x3000 && u <= 0x303f) ||
            (u >= 0xff01 && u <= 0xff5e))
            return true;
    }
    return false;
}

// A null siblingText adds no second file. Otherwise the sibling is read as a file named after the
// base name with .h and placed right after the main file.
Scan scanText(const QString& text, const QString& file, const QString& siblingText) {
    QList<FileText> files{readFile(text, file)};
    if (!siblingText.isNull())
        files.append(readFile(siblingText, QFileInfo(file).completeBaseName() + QStringLiteral(".h")));
    return scanFiles(files);
}

// Collects .cpp and .h files under each folder, recursively, as paths relative to root, which are
// the paths the reports show. Files that fail to open are skipped, and the rest are read as UTF-8.
Scan scanFolders(const QString& root, const QStringList& folders) {
    QStringList paths;
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(QDir(root).relativeFilePath(it.next()));
    }
    // Sorted, so a .cpp and its .h sit side by side.
    std::sort(paths.begin(), paths.end());
    QList<FileText> files;
    for (const QString& path : std::as_const(paths)) {
        QFile file(root + QLatin1Char('/') + path);
        if (file.open(QIODevice::ReadOnly))
            files.append(readFile(QString::fromUtf8(file.readAll()), path));
    }
    return scanFiles(files);
}

} // namespace SourceTexts
