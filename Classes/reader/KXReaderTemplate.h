#pragma once
// The reader page's script template ("JSInterface.js" among the app resources): its placeholders,
// the values a comic gives them, and the filling itself. No widgets, no web view: the screen hands
// the result to its web view as a user script.
//
// Filling is one pass over the template: a value is never searched for placeholders again. Inside a
// string literal of the template a value is written as escaped text of that literal; a bare
// placeholder takes only a number or true/false, anything else becomes null. Placeholders in
// comments are left alone. "$GOBACK" (without a closing "$") and "$GONEXT$" are replaced only once
// the series menu is known, "$AVATAR$" only when the comic has an avatar; otherwise they stay.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class JSComic;

namespace KXReaderTemplate {

using Values = QList<QPair<QString, QString>>;

// What the page is told besides the comic.
struct Context {
    QString environment = QStringLiteral("production"); // "production", "staging" or "uat"
    QString appVersion;
    QString localURL;        // the local web server, "http://localhost:<port>/"
    QString userFilesBase;   // the cloud base of users' files
    QString publicFilesBase; // the cloud base of public resource files
    QString locale;          // the first preferred language
    qint64 signedInUserId = 0;
    // The comic's place in its series' menu, when the menu is loaded: index (−1: not in it) and size.
    std::optional<QPair<int, int>> seriesPlace;
};

// The script the page gets when the template cannot be read.
inline const QString kFailedScript = QStringLiteral("var failed = true;");

// The placeholders and their values, in the order of the template's table. `mode` empty counts as
// "published". The comic is expected cleaned (JSComic::checkValueNull).
Values values(const JSComic& comic, const QString& mode, const Context& context);

// The template with the placeholders replaced, in one pass.
QString fill(const QString& templateText, const Values& values);

// The whole script for a comic: the resource filled, or kFailedScript when it cannot be read.
QString script(const JSComic& comic, const QString& mode, const Context& context);

// ---- the values that take some working out ----

// The address of the comic's document: `base` and the document's relative path joined with one "/",
// each segment percent-encoded; empty when the path is not a safe relative path (after leading
// slashes, escapes decoded), so that no document of another host or folder is ever named.
QString dataPath(const QString& base, const QString& dataJson);
// The display names of the comic's tags, joined by ","; "locale:" tags are skipped and a name already
// in the text is not added again. An empty tag text gives the fallback category name.
QString tagNames(const QString& tags);
// Text as the inside of a script string literal quoted with `quote` (", ' or `).
QString escapedForString(const QString& value, QChar quote);

} // namespace KXReaderTemplate
