/*
 * Masks listed words in user text. A word list is folded and built into an immutable Table: the
 * word set plus the distinct word lengths, longest first. The table is swapped in under mutex_ and
 * shared by pointer, so a filter() already running keeps the table it took. table() loads the
 * remembered resource on first use, and loadMutex_ makes concurrent first callers wait for a
 * single load.
 */
#include "services/WordFilter.h"

#include "core/Bundle.h"
#include "core/Dispatch.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

WordFilter& WordFilter::shared() {
    static WordFilter filter;
    return filter;
}

QString WordFilter::fold(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        // Only Latin letters are lowered, one QChar for one, so the folded text has the input's
        // length and positions found in it apply to the original.
        if (c.isLetter() && c.script() == QChar::Script_Latin) {
            const QChar lower = c.toLower();
            c = lower;
        }
    }
    return folded;
}

std::shared_ptr<const WordFilter::Table> WordFilter::makeTable(const QStringList& words) {
    auto table = std::make_shared<Table>();
    QSet<int> lengths;
    for (const QString& raw : words) {
        const QString word = fold(raw.trimmed());
        // Each word is trimmed and folded before the checks; empty words and words over
        // kMaxWordLength UTF-16 units are dropped, and duplicates collapse in the set.
        if (word.isEmpty() || word.size() > kMaxWordLength)
            continue;
        table->words.insert(word);
        lengths.insert(int(word.size()));
    }
    table->lengths = QList<int>(lengths.begin(), lengths.end());
    // Longest first lets filter() stop at the longest listed word that matches at a position.
    std::sort(table->lengths.begin(), table->lengths.end(), std::greater<int>());
    return table;
}

void WordFilter::setWords(const QStringList& words) {
    // The table is built outside the lock, so only the pointer swap holds mutex_.
    auto table = makeTable(words);
    QMutexLocker lock(&mutex_);
    table_ = std::move(table);
}

bool WordFilter::loadFromFile(const QString& path) {
    QFile file(path);
    QStringList words;
    bool ok = false;
    // An empty path, an unopenable file or a file over kMaxListBytes yields no words. setWords
    // below still installs the empty table, and false is returned.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= kMaxListBytes) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(file.readAll());
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QString word = line.trimmed();
            // A line that starts with U+FEFF loses that character, so a byte order mark does not
            // stay on the first word.
            if (word.startsWith(QChar(0xfeff)))
                word.remove(0, 1);
            if (!word.isEmpty() && !word.startsWith(QLatin1Char('#')))
                words.append(word);
        }
        ok = true;
    }
    setWords(words); // an unreadable list still counts as loaded: it filters nothing
    return ok;
}

bool WordFilter::loadFromResource(const QString& resourceName) {
    {
        QMutexLocker lock(&mutex_);
        // Stored first, so a later lazy load in table() uses the same resource.
        resourceName_ = resourceName;
    }
    return loadFromFile(Bundle::pathForResource(resourceName));
}

void WordFilter::preload() {
    // Runs table() on the global queue, which loads the list in the background unless it is
    // already loaded.
    Dispatch::global([this]() { table(); });
}

bool WordFilter::isLoaded() const {
    QMutexLocker lock(&mutex_);
    return table_ != nullptr;
}

// Fast path under mutex_ alone. Otherwise loadMutex_ is taken and table_ is checked again, so
// callers queued behind a load return its table instead of loading again. mutex_ is not held
// during the file read.
std::shared_ptr<const WordFilter::Table> WordFilter::table() {
    {
        QMutexLocker lock(&mutex_);
        if (table_)
            return table_;
    }
    // One loader at a time; the others wait for its table.
    QMutexLocker loading(&loadMutex_);
    QString name;
    {
        QMutexLocker lock(&mutex_);
        if (table_)
            return table_;
        name = resourceName_;
    }
    loadFromFile(Bundle::pathForResource(name));
    QMutexLocker lock(&mutex_);
    // loadFromFile always ends in setWords, so table_ is non-null here, which filter() and words()
    // rely on.
    return table_;
}

QSet<QString> WordFilter::words() {
    return table()->words;
}

QString WordFilter::filter(const QString& text) {
    const auto current = table();
    if (text.isEmpty() || current->words.isEmpty())
        return text;
    const QString folded = fold(text);
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        int matched = 0;
        // Tries each listed length at position i, longest first; the first folded substring found
        // in the set is the match.
        for (const int length : current->lengths) {
            if (i + length > text.size())
                continue;
            // Never split a surrogate pair at the end of a match.
            if (i + length < text.size() && text.at(i + length).isLowSurrogate())
                continue;
            if (current->words.contains(folded.mid(i, length))) {
                matched = length;
                break;
            }
        }
        if (matched > 0) {
            // One "*" per character: a surrogate pair is one character.
            const QString word = text.mid(i, matched);
            // A match of one surrogate pair plus one letter is three UTF-16 units but two code
            // points, so it becomes "**".
            const auto characters = word.toUcs4().size();
            result.append(QString(characters, QLatin1Char('*')));
            i += matched;
        } else {
            // With no match, the original unfolded unit is copied and the scan moves on by one.
            result.append(text.at(i));
            ++i;
        }
    }
    return result;
}
