/*
 * Checks the declared field table and the mappings built on it: descriptor keys and kinds, type
 * conversion by the default mapping, values that stay absent, explicit key lists with renames and
 * relationships, reply envelopes reached by dotted key paths, and the name-based access of JSModel
 * (setValue, valueForKey, fill, copy and rule-driven loading). Each test builds models from inline
 * JSON through obj() and reads the typed fields back. A field's truth value tells present from
 * absent, so EXPECT_FALSE on a field means it was left unset rather than set to zero.
 */
#include "TestModels.h"
#include "core/KXLog.h"
#include "net/JSONMapper.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Parses test JSON and turns a parse error into a failed expectation tagged with the input text.
// It still returns, with an empty object, so the test goes on and reports its later checks too.
QJsonObject obj(const char* json) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << json;
    return d.object();
}

TEST(FieldTable, KeysFollowDeclarationOrderWithoutRenamedNestedOrManualFields) {
    // keys() holds only the plain fields that keep their own name, in declaration order. extra
    // (unlisted), album_id and photos (renamed with from), owner_name (key path), ranking (manual)
    // and cover (a record) are all left out, while propertyNames() still counts all 12 declared
    // fields.
    EXPECT_EQ(TMAlbum::staticDescriptor().keys(),
              (QStringList{"name", "count", "score", "is_public", "created", "label"}));
    EXPECT_EQ(TMAlbum::staticDescriptor().propertyNames().size(), 12);
    EXPECT_EQ(TMAlbum::staticDescriptor().field("photos")->kind, FieldKind::ModelList);
    // ranking is a bare qint64 rather than a JS wrapper type, so its kind is PlainInt.
    EXPECT_EQ(TMAlbum::staticDescriptor().field("ranking")->kind, FieldKind::PlainInt);
    EXPECT_EQ(TMAlbum::staticDescriptor().field("nothing"), nullptr);
    // The default mapping names only properties that the class declares.
    EXPECT_TRUE(TMAlbum::staticDescriptor().defaultMapping().unknownProperties().isEmpty());
}

TEST(JSONMapping, DefaultMappingFillsEveryKindAndDropsUnknownKeys) {
    // Every value has a type other than its field's, so each field exercises a conversion.
    // "album_id": 99 is ignored because that field reads from "id".
    auto a = TMAlbum::fromJson(obj(R"({
        "id": "42", "name": 7, "count": "12", "score": "2.5", "is_public": 1,
        "created": "2026-01-05 10:00:00", "label": 3, "extra": {"k": [1, 2]},
        "ranking": 9, "secret": "x", "album_id": 99,
        "cover": {"image": "c.png", "width": 10, "junk": true},
        "photo_list": [{"image": "a.png", "width": "5"}, 17, null, {"image": "b.png"}],
        "owner": {"name": "Mia"}})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->album_id, 42);              // "id" renamed; "album_id" is not a reply key
    EXPECT_EQ(a->name, QStringLiteral("7")); // number → text
    EXPECT_EQ(a->count, 12);                 // text → number
    EXPECT_EQ(a->score, 2.5);
    EXPECT_EQ(a->is_public, true);
    EXPECT_EQ(a->created, QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(a->label, QStringLiteral("3"));
    ASSERT_TRUE(a->extra);
    EXPECT_EQ(a->extra->toObject().value("k").toArray().size(), 2);
    EXPECT_EQ(a->ranking, 0); // manual: never mapped
    ASSERT_TRUE(a->cover);
    EXPECT_EQ(a->cover->image, QStringLiteral("c.png"));
    EXPECT_FALSE(a->cover->toJson().contains("junk"));
    ASSERT_TRUE(a->photos);
    // photo_list has four entries; 17 and null are not dictionaries and are skipped, which leaves
    // two photos.
    ASSERT_EQ(a->photos->size(), 2); // non-dictionaries skipped
    EXPECT_EQ(a->photos->at(0)->width, 5);
    EXPECT_EQ(a->photos->at(1)->image, QStringLiteral("b.png"));
    // The second photo has no "width" key, so width stays absent and is not zero.
    EXPECT_FALSE(a->photos->at(1)->width);
    EXPECT_EQ(a->owner_name, QStringLiteral("Mia")); // key path
    EXPECT_FALSE(a->toJson().contains("secret"));
}

// Each case leaves the named field unset because the value is null, missing or cannot be
// converted. Keys are property names ("photos", "owner_name") even where the JSON uses the reply
// key.
TEST(JSONMapping, NullMissingAndUnconvertibleStayAbsent) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Record, list and key-path fields refuse the wrong container types here instead of coercing
    // them.
    const Case cases[] = {
        {R"({"name": null})", "name"},
        {R"({})", "name"},
        {R"({"count": "many"})", "count"},
        {R"({"count": [1]})", "count"},
        {R"({"created": "never"})", "created"},
        {R"({"created": null})", "created"},
        {R"({"name": {"a": 1}})", "name"},
        {R"({"cover": [{"image": "x"}]})", "cover"}, // array where a record is expected
        {R"({"cover": "x.png"})", "cover"},
        {R"({"photo_list": "x"})", "photos"}, // text where a list is expected
        {R"({"photo_list": null})", "photos"},
        {R"({"owner": "Mia"})", "owner_name"}, // key path through a non-dictionary
        {R"({"owner": {"name": null}})", "owner_name"},
        {R"({"extra": null})", "extra"},
    };
    for (const Case& c : cases) {
        auto a = TMAlbum::fromJson(obj(c.json));
        ASSERT_TRUE(a) << c.json;
        EXPECT_FALSE(a->hasValueForKey(c.key)) << c.json;
        EXPECT_TRUE(a->valueForKey(c.key).isNull()) << c.json;
    }
}

// An empty array is a present list with no items, unlike null or a missing key, which leave photos
// absent.
TEST(JSONMapping, EmptyListStaysAPresentEmptyList) {
    auto a = TMAlbum::fromJson(obj(R"({"photo_list": []})"));
    ASSERT_TRUE(a->photos);
    EXPECT_TRUE(a->photos->isEmpty());
}

// The name that matches no field is reported by unknownProperties() rather than rejected. The
// rename makes "album_no" the source of album_id, so "id": 5 goes unread and 6 wins. The nested
// mapping for "pics" renames only src to image, so the photo's own "image" and "width" keys are
// not read.
TEST(JSONMapping, ExplicitKeyListsRenamesAndRelationships) {
    JSONMapping m =
        JSONMapping::withKeys<TMAlbum>({"name", "count", "no_such_field"})
            .addRename("album_no", "album_id")
            .addRelationship("pics", "photos", JSONMapping::withRenames<TMPhoto>({{"src", "image"}}));
    EXPECT_EQ(m.unknownProperties(), QStringList{"no_such_field"});
    auto a = m.mapAs<TMAlbum>(obj(R"({"name": "n", "count": 1, "score": 3, "id": 5, "album_no": 6,
                                     "pics": [{"src": "p.png", "image": "ignored", "width": 4}]})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->album_id, 6);
    // score is in the reply as 3 but not among the mapping's keys.
    EXPECT_FALSE(a->score); // not in this mapping
    ASSERT_TRUE(a->photos);
    ASSERT_EQ(a->photos->size(), 1);
    EXPECT_EQ(a->photos->at(0)->image, QStringLiteral("p.png"));
    EXPECT_FALSE(a->photos->at(0)->width);
    // A single dictionary where a list is expected is a list of one.
    auto b = m.mapAs<TMAlbum>(obj(R"({"pics": {"src": "one.png"}})"));
    ASSERT_TRUE(b->photos);
    EXPECT_EQ(b->photos->size(), 1);
}

// "name" feeds both name (from the key list) and label (from the rename), and "title" also feeds
// name. sourceKeys() keeps one entry per mapping entry, duplicates included, in the order they
// were added.
TEST(JSONMapping, OneReplyKeyMayFillTwoFieldsAndTwoKeysOneField) {
    JSONMapping m =
        JSONMapping::withKeys<TMAlbum>({"name"}).addRename("name", "label").addRename("title", "name");
    auto a = m.mapAs<TMAlbum>(obj(R"({"name": "n", "title": "t"})"));
    EXPECT_EQ(a->label, QStringLiteral("n"));
    EXPECT_EQ(a->name, QStringLiteral("t")); // the later entry wins when both are present
    auto b = m.mapAs<TMAlbum>(obj(R"({"name": "n"})"));
    // With "title" missing, name falls back to the "name" entry rather than being cleared.
    EXPECT_EQ(b->name, QStringLiteral("n"));
    EXPECT_EQ(m.sourceKeys(), (QStringList{"name", "name", "title"}));
}

// Dotted paths go through nested dictionaries only. "data.albums.0" fails because a path does not
// index arrays, "data.text" ends on a string, and "status.x" runs through a scalar.
TEST(JSONMapper, EnvelopeAtNestedKeyPath) {
    const QJsonObject envelope = obj(R"({"status": "ok", "data": {
        "albums": [{"id": 1, "name": "one"}, {"id": 2, "name": "two"}],
        "album": {"id": 3},
        "text": "x"}})");
    auto list = JSONMapper::map<TMAlbum>(envelope, "data.albums");
    EXPECT_TRUE(list.found);
    EXPECT_TRUE(list.isList);
    ASSERT_EQ(list.list.size(), 2);
    EXPECT_EQ(list.list.at(1)->name, QStringLiteral("two"));
    auto one = JSONMapper::map<TMAlbum>(envelope, "data.album");
    EXPECT_FALSE(one.isList);
    ASSERT_TRUE(one.first());
    EXPECT_EQ(one.first()->album_id, 3);
    for (const char* path : {"data.missing", "data.text", "status.x", "data.albums.0"}) {
        auto none = JSONMapper::map<TMAlbum>(envelope, path);
        EXPECT_FALSE(none.found) << path;
        EXPECT_TRUE(none.list.isEmpty()) << path;
        EXPECT_EQ(none.first(), nullptr) << path;
    }
    // ResponseDescriptor pairs a key path with a mapping. This mapping lists only "name", so
    // album_id stays null although every album has an id.
    ResponseDescriptor rd{"data.albums", JSONMapping::withKeys<TMAlbum>({"name"})};
    auto r = rd.map(envelope);
    ASSERT_EQ(r.models.size(), 2);
    EXPECT_EQ(r.models.at(0)->valueForKey("name").toString(), QStringLiteral("one"));
    EXPECT_TRUE(r.models.at(0)->valueForKey("album_id").isNull());
    // A top-level array or scalar envelope never crashes.
    EXPECT_FALSE(JSONMapper::mapModels(QJsonArray{1, 2}, "data", rd.mapping).found);
    EXPECT_FALSE(JSONMapper::mapModels(QJsonValue(3), "data", rd.mapping).found);
    EXPECT_EQ(JSONMapper::mapModels(QJsonArray{QJsonObject{{"name", "r"}}}, "", rd.mapping).models.size(), 1);
}

TEST(JSModel, NameBasedAccess) {
    TMAlbum a;
    // setValue converts through the field's own rule, so the text "12" becomes the integer 12, and
    // null clears the field.
    a.setValue(QJsonValue("12"), "count");
    EXPECT_EQ(a.count, 12);
    a.setValue(QJsonValue(QJsonValue::Null), "count");
    EXPECT_FALSE(a.count);
    // Keys with no field and no handling in the hook leave nothing behind, and valueForKey returns
    // undefined for them.
    a.setValue(QJsonValue("x"), "nothing"); // ignored
    EXPECT_TRUE(a.valueForKey("nothing").isUndefined());
    a.setValue(QJsonValue("77"), "legacy_id"); // the class's own undefined-key hook
    EXPECT_EQ(a.album_id, 77);
    a.setValue(QJsonValue("2026-02-01 08:00:00"), "created");
    // A date is read back as text in the same space-separated form it was written in.
    EXPECT_EQ(a.valueForKey("created").toString(), QStringLiteral("2026-02-01 08:00:00"));
    a.setValue(QJsonArray{QJsonObject{{"image", "q"}}}, "photos");
    ASSERT_TRUE(a.photos);
    EXPECT_EQ(a.photos->at(0)->image, QStringLiteral("q"));

    // Absent fields and unknown names both come back as null, and list fields come back as arrays
    // of dictionaries.
    const QJsonObject d = a.dictionaryWithValuesForKeys({"count", "album_id", "nothing", "photos"});
    EXPECT_TRUE(d.value("count").isNull());
    EXPECT_EQ(d.value("album_id").toInteger(), 77);
    EXPECT_TRUE(d.value("nothing").isNull());
    EXPECT_EQ(d.value("photos").toArray().at(0).toObject().value("image").toString(), QStringLiteral("q"));

    // toJson / setValuesForKeysWithDictionary round trip by property names.
    TMAlbum b;
    // toJson writes by property name and setValuesForKeysWithDictionary reads by property name, so
    // the copy matches without any reply-key renames.
    b.setValuesForKeysWithDictionary(a.toJson());
    EXPECT_EQ(b.toJson(), a.toJson());
    EXPECT_EQ(b.created, a.created);
}

// Named fields that are already set are kept. Absent ones get their kind's empty value: 0, 0.0,
// false, empty text and an empty list. Dates and records have no such value and stay absent, and
// "nothing" is ignored.
TEST(JSModel, FillAbsentValuesUsesEachFieldsNullRule) {
    TMAlbum a;
    a.name = QStringLiteral("kept");
    a.fillAbsentValues(
        {"name", "count", "score", "is_public", "created", "label", "photos", "cover", "nothing"});
    EXPECT_EQ(a.name, QStringLiteral("kept"));
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.score, 0.0);
    EXPECT_EQ(a.is_public, false);
    EXPECT_EQ(a.label, QString());
    ASSERT_TRUE(a.photos);
    EXPECT_TRUE(a.photos->isEmpty());
    EXPECT_FALSE(a.created);
    EXPECT_FALSE(a.cover);
    EXPECT_FALSE(a.extra); // not named
}

// With true, absent values in the source are skipped, so a.name stays "a" while count becomes 5.
// With false, b's absent name is copied over and clears a.name. A source of another class changes
// nothing.
TEST(JSModel, CopyValuesFrom) {
    TMAlbum a, b;
    a.name = "a";
    a.count = 1;
    b.count = 5;
    a.copyValuesFrom(b, {"name", "count"}, true);
    EXPECT_EQ(a.name, QStringLiteral("a"));
    EXPECT_EQ(a.count, 5);
    a.copyValuesFrom(b, {"name"}, false);
    EXPECT_FALSE(a.name);
    TMPhoto other;
    other.image = "x";
    a.copyValuesFrom(other, {"name"}, false); // another class: nothing happens
    EXPECT_FALSE(a.name);
}

TEST(JSModel, LoadFromDictionaryRules) {
    QStringList lines;
    // The sink collects log lines, and it is removed before the assertions so nothing logged later
    // reaches the captured list.
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });
    TMAlbum a;
    a.name = "before";
    a.loadFromDictionaryWith(obj(R"({"count": "12", "score": "x", "name": null,
                                    "created": "2026-01-05 10:00:00", "label": "t", "unknown": 1})"),
                             JSModel::LoadRules{{"count", "score"}, {"created"}, true});
    EXPECT_EQ(a.count, 12);
    EXPECT_FALSE(a.score);
    EXPECT_EQ(a.name, QStringLiteral("before"));
    EXPECT_EQ(a.created, QDateTime(QDate(2026, 1, 5), QTime(10, 0), QTimeZone::systemTimeZone()));
    EXPECT_EQ(a.label, QStringLiteral("t"));
    KXLogging::removeSink(sink);
    // Exactly one log line is expected, for the null name, which keeps its earlier value "before".
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("key : name is Null"))) << lines.at(0).toStdString();
}

// A mapping built for TMAlbum applied to a TMPhoto sets none of the photo's fields.
TEST(JSONMapping, MappingIntoAnotherClassDoesNothing) {
    TMPhoto p;
    TMAlbum::staticDescriptor().defaultMapping().apply(obj(R"({"name": "x"})"), p);
    EXPECT_TRUE(p.toJson().isEmpty());
}

} // namespace
