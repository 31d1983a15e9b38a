/*
 * Rebuilds the demo user folder from the fixture state tables. It writes a classic character
 * document for each classic character row and a beauty character document for each beauty list
 * row. It then writes a comic document for each comic row, with its photo backgrounds beside it,
 * and pictures for the cloud comics. Characters come first because the comics take their cast from
 * the documents just built, passed along in a `Cast`. Every file goes through `writeUserFile`,
 * which checks the key and writes atomically under user/. Any failure stops the run with a
 * message, and demo.stamp is written only at the very end.
 */
#include "DemoContent.h"

#include "Packages.h"
#include "core/Digest.h"
#include "core/FileUtil.h"
#include "document/KXComicDocument.h"
#include "document/KXDocumentValues.h"
#include "store/JSSPDIYResInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSet>

namespace DemoContent {

namespace {

// The development user-file base the photo backgrounds were "uploaded" to; readers take only the
// name and fetch it from the base they are configured with.
const QString kUserFileBase = QStringLiteral("http://127.0.0.1:8090/files/");

// A page's text-box line is picked with (id + page) modulo the list size.
const QStringList kLines{"早上好！", "今天也要加油哦", "这是什么？", "哈哈哈哈",
                         "等等我！", "完了完了……",     "好开心！",   "明天见～"};
// Plain page backgrounds are picked the same way, with (id + page) modulo six.
const QStringList kColours{"#fde2e4", "#e2ece9", "#fff1e6", "#dfe7fd", "#f0efeb", "#cddafd"};

// An unreadable file gives a null value. Unparsable text gives an empty object, because a null
// document is neither an array nor an object.
QJsonValue readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A state table: a list of rows, or {"next_id", "rows"}.
QJsonArray tableRows(const QString& path) {
    // A null or empty table becomes an empty list, so callers simply loop over nothing.
    const QJsonValue table = readJson(path);
    return table.isArray() ? table.toArray() : table.toObject().value(QLatin1String("rows")).toArray();
}

// The "characters" list of a list action's fixture reply.
QJsonArray fixtureCharacters(const QString& path) {
    // A missing level anywhere along the path gives an empty list.
    return readJson(path)
        .toObject()
        .value("reply")
        .toObject()
        .value("data")
        .toObject()
        .value("characters")
        .toArray();
}

// The key is relative to user/ and must pass the safe-path check. Parent folders are created
// before the atomic write.
bool writeUserFile(const QString& demoFolder, const QString& key, const QByteArray& bytes, QString* message) {
    if (!KXDocumentValues::isSafeRelativePath(key)) {
        *message = QStringLiteral("not a safe key: %1").arg(key);
        return false;
    }
    const QString path = QDir(demoFolder).filePath(QStringLiteral("user/") + key);
    if (!FileUtil::makePath(QFileInfo(path).absolutePath()) || !FileUtil::writeAtomically(path, bytes)) {
        *message = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// ---- characters ----

struct Wear {
    // Names a built-in package, the part key inside it and the variant to wear.
    const char* package;
    const char* key;
    int variant;
};

// Worn as the built-in packages place each part in the character's box.
QJsonObject classicCharacter(bool female, int seed) {
    // Variants alternate with the seed: seeds 0, 1 and 2 give 1, 2 and 1. Entries written with a
    // fixed 1 or 2 stay the same whatever the seed.
    const int v = 1 + seed % 2;
    const QList<Wear> outfit =
        female ? QList<Wear>{{"diy_female_01", "hairs_back-f", v},  {"diy_bodies_01", "bodies", v},
                             {"diy_bodies_01", "hands", 1},         {"diy_heads_01", "faces", v},
                             {"diy_heads_01", "eyes", v},           {"diy_heads_01", "eyebrows", 1},
                             {"diy_heads_01", "mouses", v},         {"diy_patch_01", "features", 1},
                             {"diy_female_01", "hairs_front-f", v}, {"diy_female_01", "tops-f", v},
                             {"diy_female_01", "skirts-f", 1},      {"diy_female_01", "shoes-f", 1}}
               : QList<Wear>{{"diy_male_01", "hairs_back-m", v}, {"diy_bodies_01", "bodies", v},
                             {"diy_bodies_01", "hands", 2},      {"diy_heads_01", "faces", v},
                             {"diy_heads_01", "eyes", v},        {"diy_heads_01", "mouses", v},
                             {"diy_heads_01", "noses", 1},       {"diy_male_01", "hairs_front-m", v},
                             {"diy_male_01", "tops-m", v},       {"diy_male_01", "pants-m", 1},
                             {"diy_male_01", "shoes-m", 1}};
    KXCharacterModel character;
    character.gender = female ? QStringLiteral("f") : QStringLiteral("m");
    character.data = character.getEmptyDataModel();
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const Wear& w : outfit) {
        records.append(Packages::partRecord(QLatin1String(w.package), QLatin1String(w.key), w.variant));
        parts.append(KXPartData::partDataWithKey(QLatin1String(w.key)));
    }
    // The same records and part data go both into the entities and into the document's original
    // set.
    character.addEntities(records, parts);
    character.addEntitiesToOriginalForParts(records, parts);
    return character.entityDataToJson();
}

// A beauty character's parts in every direction, as the server's init action sends them: hair, face,
// expression and clothes of the catalogue's packages (each part keeps its one placement from every side).
KXCharacterModel::ResInfos beautyOutfit(const QJsonArray& packages, bool male, int seed) {
    // The seed's parity picks one of two lists of four package ids. An id missing from the
    // catalogue adds no parts.
    static const QList<QList<qint64>> ladies{{72, 74, 63, 83}, {71, 62, 77, 84}};
    static const QList<QList<qint64>> men{{69, 62, 76, 79}, {70, 75, 63, 64}};
    const QList<qint64>& chosen = (male ? men : ladies).at(seed % 2);
    QJsonArray parts;
    for (const qint64 id : chosen)
        for (const QJsonValue& p : packages)
            if (p.toObject().value("id").toInteger() == id)
                for (const QJsonValue& r : p.toObject().value("parts").toArray()) {
                    QJsonObject part = r.toObject();
                    // `take` removes the single "data" placement, and the loop copies it into all
                    // three direction keys. "look" is dropped before the records are turned into
                    // resource infos.
                    const QJsonValue placement = part.take("data");
                    part.remove("look");
                    for (const char* view : {"data_front", "data_right_front", "data_right_back"})
                        part.insert(QLatin1String(view), placement);
                    parts.append(part);
                }
    return JSSPDIYResInfo::listFromJson(parts);
}

// Starts from the empty model marked "spdiy" with its gender, then turns the figure to
// `direction`. The caller passes 1 for male and 2 for female.
QJsonObject beautyCharacter(bool male, qint64 direction, const KXCharacterModel::ResInfos& records) {
    QJsonObject document = KXCharacterModel().getEmptyDataModel();
    document.insert("spdiy", true);
    document.insert("gender", male ? "male" : "female");
    KXCharacterModel character = KXCharacterModel::initSPDIYCharacterWithData(document);
    character.setResInfoArray(records);
    character.turnTo(direction);
    return character.spdiy_entityDataToJson();
}

// ---- comics ----

QImage photo(int seed, int height) {
    // Each step of the seed turns the hue by 47°: seed 2 gives a sky from hue 94 to 154 and ground
    // of hue 214.
    QImage image(640, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 90, 250));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 60) % 360, 120, 200));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 160));
    // Five translucent clouds, growing with i, placed from seed-based offsets: x from 60 to 579, y
    // from 40 down into the upper half of the image.
    for (int i = 0; i < 5; ++i)
        painter.drawEllipse(
            QPointF(60 + ((seed * 131 + i * 97) % 520), 40 + ((seed * 71 + i * 53) % (height / 2))),
            30 + i * 6, 18 + i * 4);
    painter.setBrush(QColor::fromHsv((seed * 47 + 120) % 360, 110, 150));
    painter.drawRect(0, height * 3 / 4, 640, height / 4);
    // The painter is ended before the image is returned.
    painter.end();
    return image;
}

// A sticker from diy_patch_01 at three-quarter scale, with the rotation and depth the caller
// gives.
KXEntityObject sticker(int variant, const QPointF& centre, qint64 rotation, qint64 z) {
    KXEntityObject entity;
    entity.record = Packages::partRecord("diy_patch_01", "stickers", variant);
    entity.placement.scale = 0.75f;
    entity.placement.rotation = rotation;
    entity.placement.z = z;
    entity.setCentre(centre, 1.0);
    return entity;
}

// The sticker record is overwritten with an adjustable 160 × 48 box, and the same size is set as
// the dialog's bounds.
KXDialogObject textBox(const QString& line, const QPointF& centre, qint64 z) {
    KXDialogObject dialog;
    dialog.record = Packages::partRecord("diy_patch_01", "stickers", 3);
    dialog.record.insert("data", "adjustable|bounds[0,0,160,48]|semi");
    dialog.record.insert("bound_x", 160);
    dialog.record.insert("bound_y", 48);
    dialog.bounds = QRectF(0, 0, 160, 48);
    dialog.text = line;
    dialog.placement.z = z;
    dialog.setCentre(centre, 1.0);
    return dialog;
}

// Two accessories 64 units either side of the centre, grouped into a 256 × 128 group tilted by
// −10.
KXGroupObject accessories(const QPointF& centre, qint64 z) {
    KXEntityObject left;
    left.record = Packages::partRecord("diy_accessories_01", "accessories", 1);
    left.setCentre(centre - QPointF(64, 0), 1.0);
    KXEntityObject right;
    right.record = Packages::partRecord("diy_accessories_01", "accessories", 2);
    right.setCentre(centre + QPointF(64, 0), 1.0);
    KXGroupObject group = KXGroupObject::fromMembers({left, right}, centre, QSizeF(256, 128), 1.0);
    group.placement.z = z;
    group.placement.rotation = -10;
    return group;
}

// Documents already written to disk; the comics place copies of them.
struct Cast {
    QList<QJsonObject> classic;
    QList<QJsonObject> beauty;
};

// A missing author gives an empty object, so the author's name and location come out empty.
bool writeComic(const QString& demoFolder, const QJsonObject& row, const QJsonObject& author,
                const Cast& cast, QString* message) {
    const qint64 id = row.value("id").toInteger();
    KXComicDocument document;
    document.created = row.value("created").toString();
    document.lastUpdated = row.value("last_updated").toString();
    document.dbId = id;
    document.id = id;
    document.authorId = row.value("author_id").toInteger();
    document.author = author.value("nickname").toString();
    document.from = author.value("location").toString();
    document.titleImage = row.value("title_image").toString();
    document.font = row.value("font_face").toString();
    document.title = row.value("title").toString();
    document.intro = QStringLiteral("这是一个关于「%1」的故事。").arg(document.title);
    document.fontSize = 16;
    document.bgColor = QStringLiteral("#ffffff");

    // A missing or zero block_count still gives one page.
    const int pages = std::max(1, row.value("block_count").toInt());
    for (int i = 0; i < pages; ++i) {
        KXComicPage page = KXComicDocument::newPage(i);
        // Only the second page of comics whose id is a multiple of three is vertical. The height
        // is read after this flag is set.
        page.vertical = id % 3 == 0 && i == 1;
        const double height = page.height();
        if (i == 0)
            page.blockFilename = document.titleImage;
        // Pages 1, 4, 7 and so on get a photo. Its name is the MD5 of the comic id and page, so
        // the same page gets the same file name on every run.
        if (i % 3 == 1) {
            const QString name =
                QStringLiteral("bg_%1.jpg")
                    .arg(Digest::md5Hex(QStringLiteral("demo-c%1-p%2").arg(id).arg(i).toUtf8()));
            page.background = KXPageBackground::photo(name, kUserFileBase, i);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            photo(static_cast<int>(id) + i, static_cast<int>(height)).save(&buffer, "JPG", 85);
            if (!writeUserFile(demoFolder, QStringLiteral("app/comics/bgs/") + name, jpeg, message))
                return false;
        } else {
            // Every colour in the list is a valid hex colour, so the dereference always has a
            // value.
            page.background = KXPageBackground::colourBackground(
                *KXDocumentColor::fromHex(kColours.at((id + i) % kColours.size())));
        }

        // The classic character is picked with (id + page) modulo the cast size. On odd pages it
        // is flipped and moved to x 460; on even pages it stands at x 180.
        if (!cast.classic.isEmpty()) {
            KXCharacterModel character =
                KXCharacterModel::withData(cast.classic.at((id + i) % cast.classic.size()));
            character.placement.scale = 0.6f;
            character.placement.z = 202;
            if (i % 2 == 1)
                character.flip();
            character.setCentre(QPointF(i % 2 ? 460 : 180, -height * 0.55), 1.0);
            page.entities.append(character);
        }
        // Stickers cycle through variants 1 to 3 with rotations of 0, −15 and −30, on the side
        // opposite the character.
        page.entities.append(
            sticker(1 + (i % 3), QPointF(i % 2 ? 120 : 520, -height * 0.25), -15 * (i % 3), 203));
        // The accessory group appears only on page 1, and only in comics with more than three
        // pages.
        if (i == 1 && pages > 3)
            page.entities.append(accessories(QPointF(320, -height * 0.8), 204));
        // Page 2 of even-id comics shows a beauty character, picked with (id / 2) modulo the
        // beauty cast size: id 6 with two documents picks index 1.
        if (i == 2 && id % 2 == 0 && !cast.beauty.isEmpty()) {
            const QJsonObject& beautyDocument = cast.beauty.at((id / 2) % cast.beauty.size());
            KXCharacterModel beauty = KXCharacterModel::withData(beautyDocument);
            beauty.spdiy_configDirectionFromSPDIYJSON(beautyDocument, true);
            beauty.placement.scale = 1.2f;
            beauty.placement.z = 205;
            beauty.setCentre(QPointF(320, -height * 0.5), 1.0);
            page.entities.append(beauty);
        }
        // At depth 502, the text box sits above every other entity on the page.
        page.entities.append(textBox(kLines.at((id + i) % kLines.size()), QPointF(320, -60), 502));
        // The last page snows for odd ids and rains for even ones.
        if (i == pages - 1)
            page.specialEffect = KXPageParticle{id % 2 ? QStringLiteral("snow") : QStringLiteral("rain"),
                                                id % 2 ? QStringLiteral("snow") : QStringLiteral("rain")};
        document.blocks.append(page);
    }
    return writeUserFile(demoFolder, row.value("data_json").toString(), document.serialize(), message);
}

} // namespace

bool write(const QString& demoFolder, const QString& fixtures, QString* message) {
    // Every run first wipes user/, even when the package check below then fails, so nothing stale
    // is left behind.
    QDir(QDir(demoFolder).filePath("user")).removeRecursively();
    const QDir data(fixtures);

    const QJsonArray beautyPackages = tableRows(data.filePath("_state/spdiy_packages.json"));
    if (beautyPackages.isEmpty()) {
        *message =
            QStringLiteral("no beauty packages in %1").arg(data.filePath("_state/spdiy_packages.json"));
        return false;
    }

    Cast cast;
    QSet<QString> written;
    // The written set removes duplicate keys across both classic lists and the beauty list. The
    // seed advances only for documents actually written.
    QJsonArray classicRows = tableRows(data.filePath("_state/characters.json"));
    for (const QJsonValue& v : fixtureCharacters(data.filePath("Comic/character_list_new.json")))
        classicRows.append(v);
    int seed = 0;
    for (const QJsonValue& v : classicRows) {
        const QString key = v.toObject().value("json_data").toString();
        if (key.isEmpty() || written.contains(key))
            continue;
        const QJsonObject document = classicCharacter(v.toObject().value("sex").toInt() == 1, seed++);
        if (!writeUserFile(demoFolder, key, QJsonDocument(document).toJson(QJsonDocument::Indented), message))
            return false;
        written.insert(key);
        cast.classic.append(document);
    }
    for (const QJsonValue& v : fixtureCharacters(data.filePath("Spdiy/character_list.json"))) {
        const QString key = v.toObject().value("json_data").toString();
        if (key.isEmpty() || written.contains(key))
            continue;
        const bool male = v.toObject().value("sex").toInt() == 1;
        const QJsonObject document =
            beautyCharacter(male, male ? 1 : 2, beautyOutfit(beautyPackages, male, int(cast.beauty.size())));
        if (!writeUserFile(demoFolder, key, QJsonDocument(document).toJson(QJsonDocument::Indented), message))
            return false;
        written.insert(key);
        cast.beauty.append(document);
    }

    QHash<qint64, QJsonObject> users;
    for (const QJsonValue& v : tableRows(data.filePath("_state/users.json")))
        users.insert(v.toObject().value("id").toInteger(), v.toObject());
    for (const QJsonValue& v : tableRows(data.filePath("_state/comics.json"))) {
        const QJsonObject row = v.toObject();
        // Rows with no document key get no comic.
        if (row.value("data_json").toString().isEmpty())
            continue;
        if (!writeComic(demoFolder, row, users.value(row.value("author_id").toInteger()), cast, message))
            return false;
    }
    // The pictures of the cloud comics, at the sizes their rows give.
    int cloudSeed = 0;
    for (const QJsonValue& v : tableRows(data.filePath("_state/cloud_comics.json"))) {
        for (const QJsonValue& p : v.toObject().value("content").toArray()) {
            const QJsonObject picture = p.toObject();
            const int width = picture.value("width").toInt();
            const int height = picture.value("height").toInt();
            if (width <= 0 || height <= 0)
                continue;
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            // The photo is drawn 640 wide at the row's height, then stretched to the row's width.
            // The seeds start at 900.
            photo(900 + cloudSeed++, height).scaled(width, height).save(&buffer, "JPG", 80);
            if (!writeUserFile(demoFolder, picture.value("image").toString(), jpeg, message))
                return false;
        }
    }
    // The comma expression stores the message and yields false, so a failed stamp write fails the
    // run.
    return FileUtil::writeAtomically(QDir(demoFolder).filePath("demo.stamp"), "drawn\n") ||
           (*message = QStringLiteral("cannot write the demo stamp"), false);
}

} // namespace DemoContent
