#pragma once
// The comic document: a few comic-wide fields and the ordered list of pages ("blocks"). Written
// pretty-printed as UTF-8 JSON; writing what was read gives the same bytes again.
#include "document/KXComicPage.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class KXComic;

class KXComicDocument {
  public:
    QList<KXComicPage> blocks;
    // Written for other readers (the reader page, the server), not read back by the editor.
    QString created;
    QString lastUpdated;
    qint64 dbId = 0;
    qint64 id = 0;
    qint64 authorId = 0;
    QString device = QStringLiteral("ios");
    QString author;
    QString titleImage;
    QString font;
    QString from;
    // Read back by the editor.
    QString intro;
    QJsonValue fontSize = 16;
    QString title;
    QString bgColor;

    // The largest document read (32 MiB).
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // A comic without a document: one new page (horizontal, white), the localised introduction
    // "This comic is about ..." and text size 16.
    static KXComicDocument newComic();
    // A new page: a horizontal strip on a white background, numbered `order`.
    static KXComicPage newPage(qint64 order);

    // None (with the reason) when the bytes are not a JSON object or are too many.
    static std::optional<KXComicDocument> fromJson(const QByteArray& bytes, QString* error = nullptr);
    static KXComicDocument fromObject(const QJsonObject& object);
    QJsonObject toJson() const { return writeJson().toObject(); }
    KXJson writeJson() const;
    // Pretty-printed UTF-8 JSON, the same bytes as QJsonDocument(toJson()).toJson(Indented).
    QByteArray serialize() const;

    // The comic-wide fields as the editor writes them from the draft record: dates in
    // "yyyy-MM-dd HH:mm:ss" (now when the record has none), ids, the author (the localised "Secret",
    // stored into the record, when it has none), the page count (stored into the record too), where
    // the author is from (the localised "Outerspace" when unknown), the title (the document's when
    // the record has none) and the background colour (the record's when the document holds none).
    void fillFromRecord(KXComic& record, const QString& authorLocation, const QDateTime& now);

    // "order" = the page's index, for every page.
    void renumber();
};
