/*
 * Builds, parses and writes the comic document. fromJson checks the size, parses the bytes and
 * hands the object to fromObject, which reads each field through the KXDocumentValues helpers.
 * writeJson builds the KXJson tree that serialize indents. fillFromRecord and renumber change the
 * fields in place, so they run before a write, not after.
 */
#include "document/KXComicDocument.h"

#include "core/Localization.h"
#include "store/KXComic.h"
#include "store/KXStoreValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace KXDocumentValues;

KXComicPage KXComicDocument::newPage(qint64 order) {
    KXComicPage page;
    page.order = order;
    page.background = KXPageBackground::colourBackground(KXDocumentColor::white());
    return page;
}

KXComicDocument KXComicDocument::newComic() {
    KXComicDocument document;
    document.intro = KXLocalizedString("This comic is about ...");
    document.fontSize = 16;
    document.blocks.append(newPage(0));
    return document;
}

std::optional<KXComicDocument> KXComicDocument::fromJson(const QByteArray& bytes, QString* error) {
    // The size is checked before parsing, so oversized bytes never reach the JSON parser.
    if (bytes.size() > kMaxBytes) {
        if (error)
            *error = QStringLiteral("the document is larger than %1 bytes").arg(kMaxBytes);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    // A parse failure reports the parser's own text. Valid JSON that is an array or a scalar gets
    // its own reason, because the parser reports no error for it.
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("the document is not an object");
        return std::nullopt;
    }
    return fromObject(json.object());
}

KXComicDocument KXComicDocument::fromObject(const QJsonObject& object) {
    KXComicDocument document;
    // Entries of "blocks" that are not objects are skipped, so the page count can shrink. The
    // pages keep their stored order values until renumber runs.
    for (const QJsonValue& value : object.value(QLatin1String("blocks")).toArray())
        if (value.isObject())
            document.blocks.append(KXComicPage::fromJson(value.toObject()));
    document.created = text(object.value(QLatin1String("created")));
    document.lastUpdated = text(object.value(QLatin1String("last_updated")));
    document.dbId = whole(object.value(QLatin1String("db_id")));
    document.id = whole(object.value(QLatin1String("id")));
    document.authorId = whole(object.value(QLatin1String("author_id")));
    document.device = text(object.value(QLatin1String("device")));
    document.author = text(object.value(QLatin1String("author")));
    document.titleImage = text(object.value(QLatin1String("title_image")));
    document.font = text(object.value(QLatin1String("font")));
    document.from = text(object.value(QLatin1String("from")));
    document.intro = text(object.value(QLatin1String("intro")));
    // A value isNumeric accepts is kept as the JSON value itself, so writeJson emits it raw and
    // 16.5 stays 16.5. Anything else, including absence, becomes 16.
    const QJsonValue fontSize = object.value(QLatin1String("font_size"));
    document.fontSize = isNumeric(fontSize) ? fontSize : QJsonValue(16);
    document.title = text(object.value(QLatin1String("title")));
    document.bgColor = text(object.value(QLatin1String("bg_color")));
    return document;
}

KXJson KXComicDocument::writeJson() const {
    KXJson pages = KXJson::array(static_cast<size_t>(blocks.size()));
    for (const KXComicPage& page : blocks)
        pages.append(page.writeJson());
    // block_count is worked out from the pages on every write. fromObject never reads it.
    KXJson object = KXJson::object({{"created", created},
                                    {"last_updated", lastUpdated},
                                    {"db_id", dbId},
                                    {"id", id},
                                    {"author_id", authorId},
                                    {"device", device},
                                    {"author", author},
                                    {"title_image", titleImage},
                                    {"font", font},
                                    {"block_count", static_cast<qint64>(blocks.size())},
                                    {"from", from},
                                    {"intro", intro},
                                    {"font_size", KXJson::raw(fontSize)},
                                    {"title", title},
                                    {"bg_color", bgColor}},
                                   17);
    object.insert("blocks", std::move(pages));
    return object;
}

QByteArray KXComicDocument::serialize() const {
    return writeJson().toIndented();
}

void KXComicDocument::fillFromRecord(KXComic& record, const QString& authorLocation, const QDateTime& now) {
    // An invalid (unset) record date is replaced by `now`, so both dates are always filled.
    const QDateTime createdAt = record.created();
    const QDateTime updatedAt = record.last_updated();
    created = KXStoreValues::textFromDate(createdAt.isValid() ? createdAt : now);
    lastUpdated = KXStoreValues::textFromDate(updatedAt.isValid() ? updatedAt : now);
    // dbId and id both take the comic id.
    dbId = record.comic_idValue();
    id = record.comic_idValue();
    authorId = record.author_idValue();
    device = QStringLiteral("ios");
    // The fallback name is stored into the record as well, so the record and the document name the
    // same author.
    if (record.nickname().isEmpty())
        record.setNickname(KXLocalizedString("Secret"));
    author = record.nickname();
    titleImage = record.title_image();
    font = record.font_face();
    // The count is clamped to 32767, the largest qint16, before it is stored into the record.
    record.setBlock_countValue(static_cast<qint16>(std::min<qsizetype>(blocks.size(), 32767)));
    from = authorLocation.isEmpty() ? KXLocalizedString("Outerspace") : authorLocation;
    // The record's title wins over the document's. For the background colour it is the other way:
    // the document's wins.
    if (!record.title().isEmpty())
        title = record.title();
    if (bgColor.isEmpty())
        bgColor = record.bg_color();
}

void KXComicDocument::renumber() {
    // After pages are inserted, moved or removed, three pages get orders 0, 1 and 2.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        blocks[i].order = i;
}
