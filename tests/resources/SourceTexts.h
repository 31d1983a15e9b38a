#pragma once
// Reads the app's C++ sources for the texts it looks up in the translation tables, so a check can
// hold them against the tables: every literal handed to KXLocalizedString (ternaries included),
// every text marked KX_TEXT in a table, and the literal a named constant or variable of the same
// file (or its header) is set to when KXLocalizedString is given that name. A call whose key
// cannot be read from the sources that way is reported, as is every Chinese literal that is
// neither a key nor handed to the log or the analytics.
//
//     const SourceTexts::Scan scan = SourceTexts::scanFolders(root, {"Classes", "platform", "app"});
//
// Comments are skipped; adjacent literals are joined as the compiler joins them.
#include <QList>
#include <QString>
#include <QStringList>

namespace SourceTexts {

struct Place {
    QString file; // relative to the scanned root
    int line = 0;
    QString where() const { return file + QLatin1Char(':') + QString::number(line); }
};

struct Key {
    QString text;
    Place place;
};

struct Call {
    QString argument; // the call's argument as written, whitespace collapsed
    Place place;
};

struct Scan {
    QList<Key> keys;
    // KXLocalizedString calls whose key is neither a literal, nor a same-file name set to one, in a
    // file without KX_TEXT marks.
    QList<Call> unresolved;
    // Chinese literals that are not keys and not handed to the log or the analytics calls.
    QList<Key> chineseLiterals;
};

// One file's text (its path given relative to the root, for the report).
Scan scanText(const QString& text, const QString& file, const QString& siblingText = QString());
// Every .cpp and .h below the folders of the root; a .cpp and the .h of the same name read each
// other's constants.
Scan scanFolders(const QString& root, const QStringList& folders);

bool hasChinese(const QString& text);

} // namespace SourceTexts
