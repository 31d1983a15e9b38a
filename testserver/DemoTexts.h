#pragma once
// The demo data in English: one table beside the fixtures (<data>/_locale/en-us.json) gives each demo
// text its English, and a reply to a request whose "Locale" header names English carries the
// table's text in place of the demo text. The fixtures and the state stay as they are (one state
// for every reader); only what goes out changes.
//
//     DemoTexts texts;
//     texts.load(dataDir + "/_locale/en-us.json", &why);
//     if (DemoTexts::isEnglish(request.header("Locale")))
//         envelope = texts.english(envelope).toObject();
//
// What is a demo text is decided by the text alone: a text of the table is replaced wherever it
// stands, any other text is served as written. So a seeded comic its user renamed, or a comment a
// user wrote, reaches every reader as written. Three forms are known:
//   "texts":    whole texts, "猫咪上班记" → "Cat at Work";
//   "patterns": texts the handlers compose, "签到第%1天，获得%2金币" → "Day %1 sign-in: %2 coins"; a
//               pattern applies only when every part it takes in is itself a demo text (then put
//               in English), a number or free of Chinese, so a user's sentence never half-changes;
//   lists:      comma-joined tags, "category:original,搞笑", each piece a demo text or free of Chinese.
// "kept" names the texts the app compares with (purchase answers, status words, the names of the
// tasks and columns it tells apart): they keep their form in every locale, and the app shows them
// through its own text tables.
//
// Loaded once before the server thread starts and read-only afterwards, so any thread may read it.
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

class DemoTexts {
  public:
    // The table's place under a data folder.
    static QString tablePath(const QString& dataDir);
    // Whether a "Locale" header ("en-us", "en", "EN-GB") asks for English; anything else, or none,
    // gets the texts as they are kept.
    static bool isEnglish(const QByteArray& localeHeader);
    // Han characters, CJK punctuation and full-width forms.
    static bool hasChinese(const QString& text);

    // Reads the table; false (with the reason) when it is missing or malformed, which leaves the texts
    // as they are kept.
    bool load(const QString& path, QString* error = nullptr);
    bool isEmpty() const { return m_texts.isEmpty() && m_patterns.isEmpty(); }

    // The English of a demo text; any other text unchanged.
    QString english(const QString& text) const;
    // The value with every text in it (not the object keys) put in English.
    QJsonValue english(const QJsonValue& value) const;
    // The demo text whose English this is (exact whole texts only), or nothing.
    QString demoTextOf(const QString& english) const;

    QSet<QString> kept() const { return m_kept; }
    QHash<QString, QString> texts() const { return m_texts; }
    QStringList patterns() const;

  private:
    struct Pattern {
        QString source;
        QRegularExpression match; // the whole text, one capture per placeholder
        QList<int> order;         // placeholder number of each capture
        QString english;
    };
    // The English of a part a pattern or a list takes in; false when the part is user text.
    bool partInEnglish(const QString& part, QString* out) const;
    bool fromPattern(const QString& text, QString* out) const;
    bool fromList(const QString& text, QString* out) const;

    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_demoOf; // English → demo text
    QList<Pattern> m_patterns;
    QSet<QString> m_kept;
};
