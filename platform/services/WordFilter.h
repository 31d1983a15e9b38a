#pragma once
// The word filter for user texts: a word list (one word per line, UTF-8; empty lines and lines
// starting with "#" are skipped) from the app resources. filter() masks each listed word with one
// "*" per character, longest match first, Latin letters compared case-insensitively.
// Loading is lazy and thread-safe; preload() loads on a background thread.
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class WordFilter {
  public:
    static inline const QString kResourceName = QStringLiteral("wordfilter.txt");
    static constexpr int kMaxWordLength = 64;
    static constexpr qint64 kMaxListBytes = 8 * 1024 * 1024;

    WordFilter() = default;
    // The app's filter over the bundled list.
    static WordFilter& shared();

    // Replaces the list with the resource's (a missing or unreadable list filters nothing).
    bool loadFromResource(const QString& resourceName = kResourceName);
    bool loadFromFile(const QString& path);
    void setWords(const QStringList& words);
    void preload();
    bool isLoaded() const;

    QSet<QString> words(); // loads the list when needed; words in their folded form
    QString filter(const QString& text);

    static QString fold(const QString& text); // Latin letters to lower case, length kept

  private:
    struct Table {
        QSet<QString> words;
        QList<int> lengths; // the word lengths present, longest first
    };
    std::shared_ptr<const Table> table();
    static std::shared_ptr<const Table> makeTable(const QStringList& words);

    mutable QMutex mutex_;
    QMutex loadMutex_;
    std::shared_ptr<const Table> table_;
    QString resourceName_ = kResourceName;
};
