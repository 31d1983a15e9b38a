// The character model: the part catalogue, parts put on and taken off, the document's exact keys and
// types, and the beauty directions with their part records.
#include "document/KXCharacterModel.h"
#include "store/JSSPDIYResInfo.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A classic part record as the material library makes it.
QJsonObject partRecord(const QString& file, qint64 category, qint64 id) {
    // The record places the part at default 10/20 and derives res_id from id by integer division
    // by 10.
    return QJsonObject{{"filename", file},  {"bound_x", 128},  {"bound_y", 128},
                       {"default_x", 10},   {"default_y", 20}, {"category_id", category},
                       {"code", file},      {"data", ""},      {"db_id", id},
                       {"res_id", id / 10}, {"fps", 0},        {"frames", 0},
                       {"is_animated", 0},  {"name", file},    {"publish_type", 1},
                       {"iscloud", false}};
}

// Puts classic parts on by their keys ("tops-f" …), as the workshop does.
void wear(KXCharacterModel& character, const QStringList& keys) {
    // Each key's catalogue entry gives the category. The record's db_id is the category times 100,
    // and its res_id is a tenth of that. For "tops-m": category 67, db_id 6700, res_id 670, which
    // is written as key "character_part670". The helper dereferences categoryID, so it only takes
    // classic keys.
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const QString& key : keys) {
        const KXPartData part = KXPartData::partDataWithKey(key);
        records.append(partRecord("diy/" + key + ".png", *part.categoryID(), *part.categoryID() * 100));
        parts.append(part);
    }
    ASSERT_TRUE(character.addEntities(records, parts));
}

TEST(PartCatalogue, DescriptorsAndLookups) {
    // A sex-tagged key keeps its full key but shares the part name "tops" with plain "tops", which
    // has its own category of 7.
    const KXPartData topsM = KXPartData::partDataWithKey("tops-m");
    EXPECT_EQ(topsM.categoryID(), 67);
    EXPECT_EQ(topsM.partKey(), QStringLiteral("tops-m"));
    EXPECT_EQ(topsM.partName(), QStringLiteral("tops"));
    EXPECT_EQ(topsM.zPosition(), 84);
    const KXPartData tops = KXPartData::partDataWithKey("tops");
    EXPECT_EQ(tops.categoryID(), 7);
    EXPECT_EQ(tops.partName(), QStringLiteral("tops"));

    // Looked up as a beauty key, "bodies_front" has a z position but no category.
    const KXPartData beauty = KXPartData::partDataWithKey("bodies_front", true);
    EXPECT_EQ(beauty.partKey(), QStringLiteral("bodies_front"));
    EXPECT_EQ(beauty.zPosition(), 99);
    EXPECT_FALSE(beauty.categoryID().has_value());

    // An unknown key yields an empty descriptor, and isPartKey rejects it.
    const KXPartData unknown = KXPartData::partDataWithKey("wings");
    EXPECT_TRUE(unknown.partKey().isEmpty());
    EXPECT_TRUE(unknown.partName().isEmpty());
    EXPECT_FALSE(unknown.zPosition().has_value());
    EXPECT_FALSE(KXPartData::isPartKey("wings"));
    EXPECT_TRUE(KXPartData::isPartKey("hairs_back-t"));

    // Repel lists are found by part name only; a sex-tagged key such as "tops-f" finds none.
    EXPECT_EQ(KXPartData::getRepelArrayWithPartName("dresses"),
              QStringList({"dresses", "pants", "tops", "skirts"}));
    EXPECT_TRUE(KXPartData::getRepelArrayWithPartName("tops-f").isEmpty());

    struct Facts {
        const char* name;
        bool dual, sexSensitive, head;
    };
    // Each row gives a part name and whether it is dual-resource, sex-sensitive, and part of the
    // head.
    for (const Facts& f : QList<Facts>{{"hairs", true, true, false},
                                       {"hairsets", true, false, false},
                                       {"hairs_front", true, true, true},
                                       {"bodies", false, false, false},
                                       {"hands", false, false, false},
                                       {"eyes", false, false, true}}) {
        const KXPartData part = KXPartData::withPartKey(f.name);
        EXPECT_EQ(part.isDualResAtom(), f.dual) << f.name;
        EXPECT_EQ(part.isSexSensitive(), f.sexSensitive) << f.name;
        EXPECT_EQ(part.isComponentsOfHead(), f.head) << f.name;
    }
    // "suits" and "background" have no place in the stack (-1), while "effects" sits at 500.
    EXPECT_EQ(KXPartData::zPositionForName("suits"), -1);
    EXPECT_EQ(KXPartData::zPositionForName("background"), -1);
    EXPECT_EQ(KXPartData::zPositionForName("effects"), 500);
    // The categories are sorted before comparing, so only the set of values is checked.
    QList<qint64> hairs = KXPartData::withPartKey("hairs").categoriesForThisPart();
    std::sort(hairs.begin(), hairs.end());
    EXPECT_EQ(hairs, QList<qint64>({3, 5, 25, 26, 27, 28, 50, 51, 52, 53, 54, 55}));
    // The catalogue has 61 part keys but 60 category entries.
    EXPECT_EQ(KXPartData::partKeyArray().size(), 61);
    EXPECT_EQ(KXPartData::categoryPartDict().size(), 60);
}

TEST(PartCatalogue, BeautyRecordsMapToPartKeys) {
    // Beauty records map by category and sub type. Category 1 with sub type 3 and category 5 with
    // sub type 1 map to no key, and then partDataWithSPDIYRes gives nothing.
    const QList<std::tuple<int, int, const char*>> cases{
        {1, 1, "hairs_front"}, {1, 2, "hairs_back"},   {1, 3, ""},       {2, 9, "faces"},
        {3, 0, "facialsets"},  {4, 1, "bodies_front"}, {4, 2, "bodies"}, {5, 1, ""}};
    for (const auto& [category, subType, key] : cases) {
        JSSPDIYResInfo record;
        record.category = category;
        record.sp_type = subType;
        EXPECT_EQ(KXPartData::partKeyOfSPDIYRes(record), QString(key)) << category << "/" << subType;
        EXPECT_EQ(KXPartData::partDataWithSPDIYRes(record).has_value(), QString(key) != "");
    }
}

// Entities are keyed by part name, so "tops-f" is stored as "tops".
TEST(CharacterParts, PuttingAPartOnTakesOffWhatItRepels) {
    KXCharacterModel character;
    wear(character, {"bodies", "faces", "tops-f", "pants-f", "shoes-f", "eyes"});
    EXPECT_EQ(character.entities.keys(), QStringList({"bodies", "eyes", "faces", "pants", "shoes", "tops"}));

    // Dresses repel dresses, pants, tops and skirts, so tops and pants come off while the shoes
    // stay.
    wear(character, {"dresses-f"});
    EXPECT_EQ(character.entities.keys(), QStringList({"bodies", "dresses", "eyes", "faces", "shoes"}));
    const QJsonObject saved = character.entityDataToJson();
    EXPECT_FALSE(saved.contains("tops"));
    EXPECT_FALSE(saved.contains("pants"));
    EXPECT_TRUE(saved.contains("dresses"));
    EXPECT_FALSE(saved.contains("dresses-f")); // stored under the part name

    // A facial set takes off the face features it replaces; a repel list naming missing parts is fine.
    wear(character, {"facialsets"});
    EXPECT_FALSE(character.entities.contains("eyes"));

    // "hairs" has no part of its own: cleaning it removes its front and back.
    wear(character, {"hairs_front-f", "hairs_back-f"});
    ASSERT_TRUE(character.entities.contains("hairs_front"));
    ASSERT_TRUE(character.entities.contains("hairs_back"));
    character.cleanEntityByPartName("hairs");
    EXPECT_FALSE(character.entities.contains("hairs_front"));
    EXPECT_FALSE(character.entities.contains("hairs_back"));

    // Lists of different lengths change nothing.
    EXPECT_FALSE(character.addEntities({partRecord("x.png", 7, 1)}, {}));
    EXPECT_FALSE(character.entities.contains("tops"));
}

// Only head components enter the originals. Of eyes, tops and front hair, the tops are dropped.
TEST(CharacterParts, OriginalsKeepHeadPartsOnly) {
    KXCharacterModel character;
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const char* key : {"eyes", "tops", "hairs_front"}) {
        const KXPartData part = KXPartData::partDataWithKey(key);
        records.append(partRecord(QString("diy/%1.png").arg(key), *part.categoryID(), 1));
        parts.append(part);
    }
    character.addEntitiesToOriginalForParts(records, parts);
    EXPECT_EQ(character.originalEntities.keys(), QStringList({"eyes", "hairs_front"}));
    // Removing by the part "hairs" clears its front half from the originals.
    character.removeEntitiesFromOriginalByPart(KXPartData::withPartKey("hairs"));
    EXPECT_EQ(character.originalEntities.keys(), QStringList({"eyes"}));
    // A facial set repels the eyes from the originals as well.
    character.addEntitiesToOriginalForParts({partRecord("diy/set.png", 12, 1)},
                                            {KXPartData::partDataWithKey("facialsets")});
    EXPECT_EQ(character.originalEntities.keys(), QStringList({"facialsets"}));
}

// An empty character writes its ids as the string "-1", a 512-wide frame, male gender, and no
// "direction" key.
TEST(CharacterDocument, ExactKeysAndTypes) {
    KXCharacterModel character;
    const QJsonObject empty = character.entityDataToJson();
    const QJsonObject original = empty.value("original").toObject();
    EXPECT_EQ(original.keys(),
              QStringList({"category_id", "code", "data", "db_id", "gender", "id", "key", "origin", "path",
                           "properties", "res_id", "spdiy", "tag", "tween", "type"}));
    for (const char* key : {"category_id", "db_id", "id", "res_id"}) {
        EXPECT_TRUE(empty.value(key).isString()) << key;
        EXPECT_EQ(empty.value(key).toString(), QStringLiteral("-1"));
    }
    EXPECT_EQ(empty.value("spdiy"), QJsonValue(false));
    EXPECT_EQ(empty.value("gender").toString(), QStringLiteral("male"));
    EXPECT_EQ(empty.value("properties").toObject().value("width").toDouble(), 512);
    EXPECT_EQ(empty.value("tween").toObject().value("dir").toString(), QString());
    EXPECT_FALSE(empty.contains("direction"));

    // After wearing tops-m, the eyes are also copied into the originals, so the written document
    // has both the worn and the original forms.
    wear(character, {"tops-m", "eyes"});
    character.addEntitiesToOriginalForParts({character.entities.value("eyes").record},
                                            {character.entities.value("eyes").part});
    const QJsonObject saved = character.entityDataToJson();
    const QJsonObject tops = saved.value("tops").toObject();
    EXPECT_EQ(tops.value("type").toString(), QStringLiteral("entity"));
    // The key is built from res_id: 6700 / 10 gives "character_part670".
    EXPECT_EQ(tops.value("key").toString(), QStringLiteral("character_part670"));
    EXPECT_EQ(tops.value("part_id"), tops.value("category_id"));
    EXPECT_EQ(tops.value("id"), tops.value("db_id"));
    // z comes from the catalogue (84 for tops-m) and x from the record's default_x of 10.
    EXPECT_EQ(tops.value("origin").toObject().value("z").toInt(), 84);
    EXPECT_EQ(tops.value("origin").toObject().value("x").toDouble(), 10);
    EXPECT_EQ(tops.value("iscloud"), QJsonValue(false));
    const QJsonObject eyes = saved.value("original").toObject().value("eyes").toObject();
    // An original part is written as a "character_part" with an empty id and colour matrix values
    // of "-1".
    EXPECT_EQ(eyes.value("type").toString(), QStringLiteral("character_part"));
    EXPECT_EQ(eyes.value("id").toString(), QString());
    EXPECT_EQ(eyes.value("properties").toObject().value("colormatrix_r").toString(), QStringLiteral("-1"));
    // With no part_id in the record, the eyes take 13 from the catalogue.
    EXPECT_EQ(eyes.value("part_id").toInt(), 13); // from the catalogue: the record has none
    EXPECT_EQ(eyes.value("origin").toObject().value("z").toInt(), 68);

    // Read back, the character has the same parts and writes the same document.
    const KXCharacterModel again = KXCharacterModel::withData(saved);
    EXPECT_EQ(again.entities.keys(), character.entities.keys());
    EXPECT_EQ(again.entityDataToJson(), saved);
}

TEST(CharacterDocument, GenderSizeFlipAndMissingOriginal) {
    // Only "female" and "f" read as female. A missing gender and the number 3 both fall back to
    // male.
    const QList<QPair<QJsonValue, QString>> genders{{"female", "f"}, {"f", "f"},          {"male", "m"},
                                                    {"m", "m"},      {QJsonValue(), "m"}, {3, "m"}};
    for (const auto& [stored, gender] : genders) {
        QJsonObject document{{"type", "character"}};
        if (!stored.isNull())
            document.insert("gender", stored);
        EXPECT_EQ(KXCharacterModel::checkGender(document), gender);
    }

    QJsonObject document{
        {"type", "character"}, {"spdiy", true}, {"properties", QJsonObject{{"width", 300}, {"height", 300}}}};
    // A beauty character has a fixed 125×200 size whatever its stored properties say. A classic
    // one takes its properties, here 300×300.
    EXPECT_EQ(KXCharacterModel::withData(document).naturalSize(), QSizeF(125, 200));
    document.insert("spdiy", false);
    KXCharacterModel classic = KXCharacterModel::withData(document);
    EXPECT_EQ(classic.naturalSize(), QSizeF(300, 300));
    // No "original" in the document: the saved one holds the empty model alone.
    EXPECT_EQ(classic.toJSONData().value("original").toObject(), classic.getEmptyDataModel());

    // Flipping writes -1, and that value survives a parse.
    classic.flip();
    const QJsonObject written = classic.toJSONData();
    EXPECT_EQ(written.value("properties").toObject().value("flipped").toInt(), -1);
    EXPECT_EQ(KXCharacterModel::fromJSONData(written)->placement.flipped, -1);
    // A document whose type is not "character" parses to nothing.
    EXPECT_FALSE(KXCharacterModel::fromJSONData(QJsonObject{{"type", "entity"}}).has_value());
    // Without "spdiy" a character is a classic one.
    EXPECT_FALSE(KXCharacterModel::fromJSONData(QJsonObject{{"type", "character"}})->isSPDIY);
}

// Any part path that climbs out with ".." or is absolute removes that part. The same rule drops
// the entry from the list of names a document gives.
TEST(CharacterDocument, HostilePartPathsAreLeftOut) {
    KXCharacterModel character;
    wear(character, {"tops-m", "eyes"});
    character.addEntitiesToOriginalForParts({character.entities.value("eyes").record},
                                            {character.entities.value("eyes").part});
    QJsonObject document = character.entityDataToJson();
    QJsonObject tops = document.value("tops").toObject();
    // Both the worn tops and the original eyes are given paths that leave the resource tree.
    tops.insert("fullpath", "../../Library/secrets.json");
    document.insert("tops", tops);
    QJsonObject original = document.value("original").toObject();
    QJsonObject eyes = original.value("eyes").toObject();
    eyes.insert("fullpath", "/etc/passwd");
    original.insert("eyes", eyes);
    document.insert("original", original);

    const KXCharacterModel read = KXCharacterModel::withData(document);
    // Only the worn eyes survive the read, and the originals end up empty.
    EXPECT_EQ(read.entities.keys(), QStringList({"eyes"}));
    EXPECT_TRUE(read.originalEntities.isEmpty());
    EXPECT_EQ(KXCharacterModel::fullpathsInDocument(document), QStringList({"diy/eyes.png"}));
}

// ---- beauty characters ----

std::shared_ptr<JSSPDIYResInfo> beautyRecord(qint64 id, qint64 category, qint64 subType,
                                             bool allSides = true) {
    // Images are named "r<id>_…" and the package id is id / 100. The right-front image is padded
    // with spaces to exercise trimming. Without allSides the record has only its turn image and
    // its "data".
    const QString stem = QStringLiteral("r%1").arg(id);
    QJsonObject json{{"id", id},
                     {"category", category},
                     {"package_id", id / 100},
                     {"sp_type", subType},
                     {"turn", stem + "_turn.png"}};
    const QJsonObject atom{{"bound_x", 200}, {"bound_y", 300}, {"default_x", 100}, {"default_y", 150}};
    json.insert("data", atom);
    if (allSides) {
        json.insert("turn_front", stem + "_front.png");
        json.insert("turn_right_front", " " + stem + "_rf.png ");
        json.insert("turn_right_back", stem + "_rb.png");
        json.insert("data_front", atom);
        json.insert("data_right_front", atom);
        json.insert("data_right_back", atom);
    }
    return JSSPDIYResInfo::fromJson(json);
}

// The five records are hair front (1/1), hair back (1/2), face (2/1), facial set (3/1) and body
// (4/2).
KXCharacterModel::ResInfos baseRecords() {
    return {beautyRecord(3001, 1, 1), beautyRecord(3011, 1, 2), beautyRecord(3002, 2, 1),
            beautyRecord(3201, 3, 1), beautyRecord(3101, 4, 2)};
}

TEST(SPDIYRecords, DirectionLookupsAndThePartEntry) {
    const auto record = beautyRecord(7, 1, 2);
    record->package_id = 3;
    // Direction 1 is the front, 2 and 4 are right-front, and 3 and 5 are right-back. Anything
    // else, including 0, -1 and 6, falls back to the turn image. Lookups here return the raw
    // value, padding included.
    const QList<QPair<qint64, QString>> images{{1, "r7_front.png"}, {2, " r7_rf.png "}, {4, " r7_rf.png "},
                                               {3, "r7_rb.png"},    {5, "r7_rb.png"},   {0, "r7_turn.png"},
                                               {-1, "r7_turn.png"}, {6, "r7_turn.png"}};
    for (const auto& [direction, image] : images)
        EXPECT_EQ(record->fileNameOfDirection(direction).value_or(""), image) << direction;
    EXPECT_EQ(record->resAtomOfDirection(2), record->resAtomOfDirection(4));
    EXPECT_EQ(record->resAtomOfDirection(6), record->data);

    const QJsonObject entry = record->toCharaterPartEntityWithDirection(1);
    // The entry has 18 keys. db_id is the record id, res_id is the package id (3, set above),
    // category_id is the category, and part_id is the sub type.
    EXPECT_EQ(entry.size(), 18);
    EXPECT_EQ(entry.value("db_id").toInt(), 7);
    EXPECT_EQ(entry.value("res_id").toInt(), 3);
    EXPECT_EQ(entry.value("category_id").toInt(), 1);
    EXPECT_EQ(entry.value("part_id").toInt(), 2);
    EXPECT_EQ(entry.value("iscloud"), QJsonValue(true));
    EXPECT_EQ(entry.value("publish_type").toInt(), 1);

    // A base-character record carries only "data": its front has no placement and no image.
    const auto base = beautyRecord(8, 2, 1, false);
    // A record without sides gives a front entry with zero bounds and defaults and an empty
    // filename, still 18 keys. A blank record gives a db_id of 0.
    const QJsonObject front = base->toCharaterPartEntityWithDirection(1);
    EXPECT_EQ(front.size(), 18);
    for (const char* key : {"bound_x", "bound_y", "default_x", "default_y"})
        EXPECT_EQ(front.value(key), QJsonValue(0)) << key;
    EXPECT_EQ(front.value("filename").toString(), QString());
    EXPECT_EQ(JSSPDIYResInfo().toCharaterPartEntityWithDirection(0).value("db_id"), QJsonValue(0));
}

TEST(BeautyDirections, TurningRunsTheCycleAndMirrorsTwoAndThree) {
    QJsonObject document = KXCharacterModel().getEmptyDataModel();
    document.insert("spdiy", true);
    document.insert("direction", 1);
    KXCharacterModel character = KXCharacterModel::initSPDIYCharacterWithData(document);
    character.setResInfoArray(baseRecords());
    EXPECT_EQ(character.direction, 1);
    EXPECT_EQ(character.imagesForDirection(2).size(), 5);
    // Images for a direction are trimmed, unlike the record's raw lookup.
    EXPECT_EQ(character.imagesForDirection(2).first(), QStringLiteral("r3001_rf.png")); // trimmed

    // From direction 1 the turns run 2, 3, 5, 4, then back to 1. Directions 2 and 3 are mirrored
    // (-1), and each step is also written out.
    const QList<QPair<qint64, qint64>> cycle{{2, -1}, {3, -1}, {5, 1}, {4, 1}, {1, 1}};
    for (const auto& [direction, flipped] : cycle) {
        character.turnTo(character.nextDirection());
        EXPECT_EQ(character.direction, direction);
        EXPECT_EQ(character.placement.flipped, flipped) << direction;
        EXPECT_EQ(character.spdiy_toJSONData().value("direction").toInt(), direction);
    }
    // Drawn from the front: hair front and back, face, facial set and body, each from its front image.
    EXPECT_EQ(character.entities.keys(),
              QStringList({"bodies", "faces", "facialsets", "hairs_back", "hairs_front"}));
    EXPECT_EQ(character.entities.value("faces").record.value("filename").toString(),
              QStringLiteral("r3002_front.png"));
    EXPECT_EQ(character.originalEntities.keys(), QStringList({"facialsets", "hairs_back", "hairs_front"}));
    // Both hair records are category 1. The last one met is the front hair, so its id 3001 is
    // reported, not the back's 3011.
    EXPECT_EQ(character.resHairId(), 3001); // the last hair part met: "hairs_front"
    EXPECT_EQ(character.resFaceId(), 3002);
    EXPECT_EQ(character.resExpressionId(), 3201);
    EXPECT_EQ(character.resClothId(), 3101);

    // Direction 0 has no successor and stays 0. An out-of-range 9 goes back to 1 and has no image.
    EXPECT_EQ(KXCharacterModel::nextDirectionOf(0), 0);
    EXPECT_EQ(KXCharacterModel::nextDirectionOf(9), 1);
    EXPECT_EQ(KXCharacterModel::imageAtDirection(9, *baseRecords().first()), QString());
}

TEST(BeautyDirections, StoredDirectionsWhereTheCharacterIsBuilt) {
    QJsonObject document = KXCharacterModel().getEmptyDataModel();
    document.insert("spdiy", true);

    // The builder: a stored 0 becomes 2 and is mirrored; no direction stays 0, unmirrored.
    document.insert("direction", 0);
    KXCharacterModel built = KXCharacterModel::initSPDIYCharacterWithData(document);
    EXPECT_EQ(built.direction, 2);
    EXPECT_EQ(built.placement.flipped, -1);
    document.remove("direction");
    KXCharacterModel plain = KXCharacterModel::initSPDIYCharacterWithData(document);
    EXPECT_EQ(plain.direction, 0);
    EXPECT_EQ(plain.placement.flipped, 1);
    EXPECT_FALSE(plain.spdiy_entityDataToJson().contains("direction"));
    // Its first records set 2, so its first turn goes to 3, mirrored.
    plain.setResInfoArray(baseRecords());
    plain.turnTo(plain.nextDirection());
    EXPECT_EQ(plain.direction, 3);
    EXPECT_EQ(plain.placement.flipped, -1);

    // The editor: placing from a document mirrors 2 and 3; a page's object keeps its own mirror.
    document.insert("direction", 0);
    KXCharacterModel placed = KXCharacterModel::withData(document);
    // true mirrors 2 and 3 only: a stored 0 stays unmirrored and 3 is mirrored. false keeps the
    // mirroring already set, so 3 stays mirrored.
    placed.spdiy_configDirectionFromSPDIYJSON(document, true);
    EXPECT_EQ(placed.direction, 0);
    EXPECT_EQ(placed.placement.flipped, 1);
    document.insert("direction", 3);
    placed.spdiy_configDirectionFromSPDIYJSON(document, true);
    EXPECT_EQ(placed.direction, 3);
    EXPECT_EQ(placed.placement.flipped, -1);
    placed.spdiy_configDirectionFromSPDIYJSON(document, false);
    EXPECT_EQ(placed.placement.flipped, -1);
    EXPECT_EQ(KXCharacterModel::spdiy_fromJSONData(placed.spdiy_toJSONData())->direction, 3);
}

TEST(BeautyDirections, ExchangingParts) {
    QJsonObject document = KXCharacterModel().getEmptyDataModel();
    document.insert("spdiy", true);
    KXCharacterModel character = KXCharacterModel::initSPDIYCharacterWithData(document);
    character.setResInfoArray(baseRecords());
    character.turnTo(1);

    // A new hair replaces both hair records; a one-view record is the same from every side.
    const auto oneView = beautyRecord(3050, 1, 1, false);
    const auto stranger = beautyRecord(3900, 9, 1);
    // Beginning the exchange returns the images to fetch. It fills the one-view record's other
    // sides from its turn image and data, removes both old hair records, and appends the new ones
    // at the end.
    const QStringList fetch = character.beginReplaceResInfos({oneView, stranger});
    EXPECT_EQ(fetch, QStringList({"r3050_turn.png", "r3900_turn.png"}));
    EXPECT_EQ(oneView->turn_right_back, oneView->turn);
    EXPECT_EQ(oneView->data_front, oneView->data);
    QList<qint64> ids;
    for (const auto& r : *character.resInfoArray)
        ids.append(*r->res_id);
    EXPECT_EQ(ids, QList<qint64>({3002, 3201, 3101, 3050, 3900}));
    // Until the images are at hand the drawn parts stay.
    EXPECT_EQ(character.entities.value("hairs_front").record.value("db_id").toInt(), 3001);

    character.finishReplaceResInfos({oneView, stranger});
    EXPECT_EQ(character.entities.value("hairs_front").record.value("db_id").toInt(), 3050);
    // The new front hair repels the back hair. The stranger draws nothing, which leaves 4
    // entities, and direction 1 stays unmirrored.
    EXPECT_FALSE(character.entities.contains("hairs_back")); // repelled by the new front hair
    EXPECT_EQ(character.entities.size(), 4);                 // the unknown category draws nothing
    EXPECT_EQ(character.placement.flipped, 1);

    // Turning draws the one-view hair from every side.
    character.turnTo(2);
    EXPECT_EQ(character.entities.value("hairs_front").record.value("filename").toString(),
              QStringLiteral("r3050_turn.png"));
}

TEST(BeautyDirections, TheImagesADocumentNames) {
    const QJsonObject document{
        {"faces", QJsonObject{{"fullpath", "a/face.png"}}},
        {"original", QJsonObject{{"hairs_front", QJsonObject{{"FullPath", "a/hair.png"}}}}},
        {"list", QJsonArray{QJsonObject{{"fullpath", "a/face.png"}}, QJsonObject{{"fullpath", "../x.png"}}}},
        {"fullpath_not", "a/other.png"},
    };
    // Every value under a "fullpath" key is collected, in nested objects and arrays alike, and
    // "FullPath" counts too while "fullpath_not" does not. Repeats are kept, and "../x.png" is
    // left out.
    EXPECT_EQ(KXCharacterModel::fullpathsInDocument(document),
              QStringList({"a/face.png", "a/face.png", "a/hair.png"}));
    EXPECT_TRUE(KXCharacterModel::fullpathsInDocument(QJsonObject{{"type", "character"}}).isEmpty());
}

} // namespace
