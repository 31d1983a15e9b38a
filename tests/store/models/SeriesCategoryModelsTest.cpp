/*
 * Checks how comic groups and categories are filled from JSON, both through JSONMapper with a key
 * list or a rename dictionary and through loadFromDictionary, which takes keys one at a time and
 * parses text timestamps. Several checks pin how many keys a list holds, because a field outside
 * the chosen list stays unset after mapping. Time checks view UTC instants from other zones and,
 * through DeviceZone, move the process zone far from UTC, so that schedule text and read-back text
 * cannot drift with the device zone. The setValue hook on "id" is also tried with numeric, string
 * and malformed input.
 */
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSCategory.h"

#include <QTimeZone>
#include <ctime>

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Each list must have its stated size, and every key in it must name a field of the descriptor.
// The full list begins with "group_id", and the rename dictionary sends "id" to "group_id".
TEST(JSComicGroup, KeyLists) {
    const struct {
        QStringList keys;
        int count;
    } lists[] = {{JSComicGroup::getPropertyArray(), 20},
                 {JSComicGroup::getPropertyWithoutId(), 10},
                 {JSComicGroup::getPropertyArrayWithoutID(), 12},
                 {JSComicGroup::getMappingDictionary().values(), 12}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.keys.size(), l.count);
        for (const QString& k : l.keys)
            EXPECT_NE(JSComicGroup::staticDescriptor().field(k), nullptr) << k.toStdString();
    }
    EXPECT_EQ(JSComicGroup::getPropertyArray().first(), QStringLiteral("group_id"));
    EXPECT_EQ(JSComicGroup::getMappingDictionary().value("id"), QStringLiteral("group_id"));
    EXPECT_EQ(JSCategory::getProperties(),
              (QStringList{"name", "icon", "intro", "count", "toped", "sort", "created", "title_image",
                           "banner", "category", "color"}));
}

// One envelope is mapped twice at "data.group_info": first with the 20-key list, which gives typed
// ints and UTC dates while leaving "count" and "comics" unset, then with the rename dictionary.
TEST(JSComicGroup, GroupInfoAndAlertsFromOneEnvelope) {
    const QJsonObject envelope = load("group_info.json");
    auto g =
        JSONMapper::map<JSComicGroup>(envelope, "data.group_info",
                                      JSONMapping::withKeys<JSComicGroup>(JSComicGroup::getPropertyArray()))
            .first();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->group_id, 70);
    EXPECT_EQ(g->fans, 33);
    EXPECT_EQ(g->no_readed, 2);
    EXPECT_EQ(g->status, 4);
    // featured_time and created are read as UTC, while pos_created is kept as raw text.
    EXPECT_EQ(g->featured_time, QDateTime(QDate(2026, 3, 2), QTime(0, 30), QTimeZone::utc()));
    EXPECT_EQ(g->created, QDateTime(QDate(2026, 2, 1), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(g->pos_created, QStringLiteral("2026-02-02 00:00:00"));
    EXPECT_FALSE(g->count); // not in the 20 keys
    EXPECT_FALSE(g->comics);
    // scheduleTimeWithFormat applies the given pattern to featured_time, so "MM" yields the month
    // alone.
    EXPECT_EQ(g->scheduleTimeWithFormat("MM-dd"), QStringLiteral("03-02"));
    EXPECT_EQ(g->scheduleTimeWithFormat("MM"), QStringLiteral("03"));

    // The D dictionary takes "count" and the raw "comics".
    auto d = JSONMapper::map<JSComicGroup>(
                 envelope, "data.group_info",
                 JSONMapping::withRenames<JSComicGroup>(JSComicGroup::getMappingDictionary()))
                 .first();
    EXPECT_EQ(d->count, 9);
    ASSERT_TRUE(d->comics);
    // comics holds the raw JSON array, so it is read here through toArray and toObject.
    EXPECT_EQ(d->comics->toArray().at(0).toObject().value("id").toInt(), 1);
    EXPECT_FALSE(d->group_id); // D reads the id from "id" only
    EXPECT_FALSE(d->fans);
}

// A default group has no featured time, so the schedule text is null. The same UTC instant seen
// from zones ahead of and behind UTC must still give the UTC day, 00:30 on the second. An empty
// format also gives null.
TEST(JSComicGroup, ScheduleTimeIsUtcWhateverTheDeviceZone) {
    JSComicGroup g;
    EXPECT_TRUE(g.scheduleTimeWithFormat("MM-dd").isNull());
    g.featured_time =
        QDateTime(QDate(2026, 3, 2), QTime(0, 30), QTimeZone::utc()).toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(g.scheduleTimeWithFormat("MM-dd"), QStringLiteral("03-02"));
    g.featured_time = QDateTime(QDate(2026, 3, 2), QTime(0, 30), QTimeZone::utc())
                          .toTimeZone(QTimeZone("America/Los_Angeles"));
    EXPECT_EQ(g.scheduleTimeWithFormat("MM-dd"), QStringLiteral("03-02"));
    EXPECT_TRUE(g.scheduleTimeWithFormat(QString()).isNull());
}

// Runs the body in a device time zone far from UTC, so zone mix-ups show.
class DeviceZone {
  public:
    // Records whether TZ was set and its old value before overwriting it. tzset makes the C
    // runtime load the new zone.
    explicit DeviceZone(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts TZ back exactly: the old value if one existed, otherwise the variable is removed. Later
    // tests therefore see the original zone.
    ~DeviceZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

  private:
    // TZ as it was before construction; used only when m_had is true.
    QByteArray m_old;
    // Whether TZ was set at all when the guard was built.
    bool m_had;
};

TEST(JSComicGroup, LoadFromDictionary) {
    DeviceZone zone("Asia/Tokyo");
    // Checks the nine-hour offset first, because otherwise the zone checks below would prove
    // nothing.
    ASSERT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 9 * 3600);
    JSComicGroup g;
    g.name = "kept";
    // Taken before loading so the fallback creation time has a lower bound. The one-second margin
    // allows for rounding of the clock.
    const QDateTime before = QDateTime::currentDateTime();
    // The string id "15" becomes 15. The non-numeric "views" leaves views unset, and a null "name"
    // keeps "kept". A null "created" becomes the current time. The "comics" array is not taken.
    // featured_time text is read as UTC, so its schedule day and read-back text match the input
    // despite the device zone.
    g.loadFromDictionary(parse(R"({"id": "15", "views": "x", "fans": 3, "name": null, "created": null,
                                  "comics": [{"id": 1}], "summary": "s", "featured_time": "2026-03-02 00:30:00"})"));
    EXPECT_EQ(g.group_id, 15);
    EXPECT_FALSE(g.views);
    EXPECT_EQ(g.fans, 3);
    EXPECT_EQ(g.name, QStringLiteral("kept"));
    ASSERT_TRUE(g.created);
    EXPECT_GE(*g.created, before.addSecs(-1)); // a null creation date means now
    EXPECT_FALSE(g.comics);
    EXPECT_EQ(g.summary, QStringLiteral("s"));
    ASSERT_TRUE(g.featured_time);
    EXPECT_EQ(g.scheduleTimeWithFormat("MM-dd"), QStringLiteral("03-02"));
    EXPECT_EQ(g.valueForKey("featured_time").toString(), QStringLiteral("2026-03-02 00:30:00"));

    // A device-time date reads back as the text it came from.
    JSComicGroup local;
    local.loadFromDictionary(parse(R"({"created": "2026-02-01 23:30:00"})"));
    // Unlike featured_time, "created" is read as device-zone time: 23:30 stays 23:30 local instead
    // of shifting by nine hours.
    EXPECT_EQ(local.created, QDateTime(QDate(2026, 2, 1), QTime(23, 30), QTimeZone::systemTimeZone()));
    EXPECT_EQ(local.valueForKey("created").toString(), QStringLiteral("2026-02-01 23:30:00"));

    // Text in another layout leaves created unset rather than falling back to the current time.
    JSComicGroup bad;
    bad.loadFromDictionary(parse(R"({"created": "31/12/2026"})"));
    EXPECT_FALSE(bad.created);
}

// The index is mapped as a list of sections. Comics, groups and topics are each read with their
// own key set, so fields outside those sets stay unset. The second section has an empty but
// present comics list, no groups and one topic.
TEST(JSCategory, ComicIndexWithNestedComicsGroupsAndTopics) {
    auto sections =
        JSONMapper::map<JSCategory>(load("comic_index.json"), "data", JSCategory::comicIndexMapping());
    ASSERT_TRUE(sections.isList);
    ASSERT_EQ(sections.list.size(), 2);
    const JSCategory& s = *sections.list.at(0);
    EXPECT_EQ(s.category_id, 3);
    EXPECT_FALSE(s.intro);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.sort, 10);
    // category is kept as text, while count and sort come through as numbers.
    EXPECT_EQ(s.category, QStringLiteral("4"));
    // banner is present but empty, unlike intro, which stays unset.
    EXPECT_EQ(s.banner, QString());
    EXPECT_FALSE(s.feature_image); // not in the 11 keys
    // A section's created is read as UTC, while loadFromDictionary below reads the same layout in
    // the device zone.
    EXPECT_EQ(s.created, QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59), QTimeZone::utc()));

    ASSERT_TRUE(s.comics);
    ASSERT_EQ(s.comics->size(), 2);
    EXPECT_EQ(s.comics->at(0)->comic_id, 11); // "id" renamed; "comic_id" is not read here
    EXPECT_EQ(s.comics->at(0)->likes, 3);
    EXPECT_EQ(s.comics->at(0)->pos_comics_created, QStringLiteral("2026-01-30 08:00:00"));
    EXPECT_FALSE(s.comics->at(0)->bg_color);
    EXPECT_EQ(s.comics->at(1)->comicId(), 12);
    EXPECT_FALSE(s.comics->at(1)->title);

    ASSERT_TRUE(s.groups);
    const JSComicGroup& g = *s.groups->at(0);
    EXPECT_EQ(g.group_id, 21);
    EXPECT_EQ(g.views, 100);
    EXPECT_FALSE(g.featured_time); // not among the 10 keys
    EXPECT_FALSE(g.avatar);

    ASSERT_TRUE(s.topics);
    const JSDrawTopic& t = *s.topics->at(0);
    EXPECT_EQ(t.id, 31);
    EXPECT_EQ(t.recommend, 1);
    EXPECT_EQ(t.starttime, QStringLiteral("2026-01-01 00:00:00"));
    EXPECT_FALSE(t.has_follow); // not a key of topics in a section

    const JSCategory& empty = *sections.list.at(1);
    ASSERT_TRUE(empty.comics);
    EXPECT_TRUE(empty.comics->isEmpty());
    EXPECT_FALSE(empty.groups);
    ASSERT_TRUE(empty.topics);
    EXPECT_EQ(empty.topics->size(), 1);
}

// loadFromDictionary converts the numeric strings in id and count and leaves sort unset for "x".
// It builds comics from entries that carry either "id" or a string "comic_id".
TEST(JSCategory, LoadFromDictionaryAndIdHook) {
    JSCategory c;
    c.loadFromDictionary(parse(R"({"id": "15", "category": "4", "count": "2", "sort": "x",
                                  "created": "2026-02-01 10:00:00", "published": "2026-02-01 10:00:00",
                                  "intro": null, "comics": [{"id": 1, "title": "t"}, {"comic_id": "2"}]})"));
    EXPECT_EQ(c.category_id, 15);
    EXPECT_EQ(c.category, QStringLiteral("4"));
    EXPECT_EQ(c.count, 2);
    EXPECT_FALSE(c.sort);
    EXPECT_EQ(c.created, QDateTime(QDate(2026, 2, 1), QTime(10, 0), QTimeZone::systemTimeZone()));
    ASSERT_TRUE(c.comics);
    ASSERT_EQ(c.comics->size(), 2);
    EXPECT_EQ(c.comics->at(0)->comicId(), 1);
    EXPECT_EQ(c.comics->at(0)->title, QStringLiteral("t"));
    EXPECT_EQ(c.comics->at(1)->comicId(), 2);

    // Each row gives a value passed to setValue under "id" and the category_id it should leave
    // behind. A number or a numeric string sets the id. "abc", "1,5" and an array each clear it to
    // empty instead of keeping the earlier 99.
    const struct {
        QJsonValue value;
        std::optional<qint64> expected;
    } ids[] = {{QJsonValue("15"), 15},
               {QJsonValue("abc"), std::nullopt},
               {QJsonValue("1,5"), std::nullopt},
               {QJsonValue(8), 8},
               {QJsonValue(QJsonArray{}), std::nullopt}};
    for (const auto& id : ids) {
        JSCategory k;
        k.category_id = 99;
        k.setValue(id.value, "id");
        EXPECT_EQ(k.category_id, id.expected);
    }
    // An unknown key stores nothing, and valueForKey reports it as undefined.
    JSCategory u;
    u.setValue(QJsonValue("x"), "no_such_key");
    EXPECT_TRUE(u.toJson().isEmpty());
    EXPECT_TRUE(u.valueForKey("no_such_key").isUndefined());
}

} // namespace
