// One row per kind of behaviour of the actions, written by hand from what each action sends and how
// it judges its reply: the request the server received (verb, parameters in wire order, the signed
// text it verified) and what the completion got, exactly once.
#include "ActionsTestBase.h"

#include "store/JSAchievement.h"
#include "store/JSCharacter.h"
#include "store/JSCloudPackage.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"
#include "store/JSHoroscope.h"
#include "store/JSKeyWord.h"
#include "store/JSMItem.h"
#include "store/JSMessage.h"
#include "store/JSPackage.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "store/JSShopClassify.h"
#include "store/JSShopItem.h"

#include <QJsonArray>

namespace {

using Items = QList<QPair<QString, QString>>;

struct Outcome {
    // run() waits until this rises above zero, then expects exactly 1 after pending events are
    // processed, so a second, late completion is caught.
    int calls = 0;
    // Overwritten on every call, so after a duplicate completion it holds the last call's error.
    std::optional<KXError> error;
    QString summary;
};

// Called from inside each completion. It counts the call and stores the error, and it runs
// `describe` only when there is no error. The success lambdas dereference the objects the action
// delivered, so they never run on the failure path, and `summary` stays empty for failed rows.
template <class F> void record(Outcome& o, const std::optional<KXError>& error, F describe) {
    ++o.calls;
    o.error = error;
    if (!error)
        o.summary = describe();
}

// One table row. Rows are brace-initialised by position, so the field order is name, call,
// controller, action, method, wire, signedData, reply, errorCode, summary, after, afterExpected.
// Trailing fields a row leaves out take their defaults; `after` and `afterExpected` default to
// empty, and `after` is then not checked.
struct ActionCase {
    // Given to SCOPED_TRACE, so every failed expectation names the row it came from.
    const char* name;
    // Starts the action under test with a completion that reports through record() into the
    // Outcome run() passes in.
    std::function<void(Outcome&)> call;
    QString controller; // empty: no request may reach the server
    // Compared with the recorded request's action. It is ignored, together with method, wire and
    // signedData, when controller is empty, because run() returns before reading them.
    QString action;
    // Compared as raw bytes with the recorded verb. It also decides whether run() compares the
    // query or the form body.
    QByteArray method;
    Items wire;                          // GET: the URL query after m, c and a; POST: the form body; in order
    QString signedData;                  // the signed text the server verified; empty: not checked
    std::optional<QJsonObject> reply;    // the server's answer in place of its fixture or handler
    int errorCode = 0;                   // 0: success
    // Only compared when errorCode is 0. On failure rows record() leaves the outcome's summary
    // empty, so this field is left empty there.
    QString summary;                     // what the completion received on success
    // Evaluated after the completion and before the request checks, for failure rows as well. This
    // lets rows check what an error reply still stored in the profile.
    std::function<QString()> after = {}; // state left behind, compared with `afterExpected`
    QString afterExpected = {};
};

// Three distinct answers separate a missing topic ("null") from a topic object without an id
// ("empty"). The two-topic reply row depends on this distinction, since it expects "empty".
QString describeTopic(const std::shared_ptr<JSDrawTopic>& t) {
    return t ? (t->id ? QString::number(*t->id) : QStringLiteral("empty")) : QStringLiteral("null");
}

// New-part markers as "category=number …", in category order.
QString describeNewTagMarkers(const QMap<int, QVariant>& markers) {
    // QMap iterates in ascending key order, so the output is stable whatever order the markers
    // were inserted in. For example, {4: 1, 1: 2} gives "1=2 4=1". Each value goes through
    // toLongLong, and an empty map yields an empty string.
    QStringList parts;
    for (auto it = markers.begin(); it != markers.end(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value().toLongLong());
    return parts.join(' ');
}

// A minimal comic JSON object with the given id, used as override reply data for the comic save
// row, which expects that id back (5001).
QJsonObject comicRecord(int id) {
    return QJsonObject{{"comic_id", id}, {"title", "猫咪上班记"}, {"data_json", "app/comics/jsons/c.json"}};
}

// Table-driven fixture. It uses the base's server, profile, signIn and envelope helpers, and run()
// checks every row the same way.
class ActionTableTest : public ActionsTestBase {
  protected:
    // Order matters here. Stale overrides and requests are cleared first, then this row's reply is
    // installed, the action is started, and the first completion is awaited. Pending events are
    // then drained before the outcome, the after-state and the one recorded request are checked.
    void run(const ActionCase& c) {
        SCOPED_TRACE(c.name);
        // Without this, an override installed by an earlier row for the same controller and action
        // would answer this row instead of the fixture.
        server.clearOverrides();
        // Makes the later size() == 1 count only the request this row caused.
        server.clearRequests();
        // Rows without a reply are answered by the server's own fixture or handler.
        if (c.reply)
            server.setOverride(c.controller, c.action, TestReply::json(*c.reply));
        Outcome o;
        c.call(o);
        // An ASSERT inside this void helper returns from run() only. A timeout therefore fails
        // this row, and the test's loop still goes on to the next row.
        ASSERT_TRUE(TestSupport::waitUntil([&o] { return o.calls > 0; }));
        // A completion queued after the first one gets to run here, so the following check of
        // exactly one call can catch a double completion.
        QCoreApplication::processEvents();
        EXPECT_EQ(o.calls, 1);
        if (c.errorCode == 0) {
            // On an unexpected error, the error's localized description is streamed into the
            // failure message to show why it failed.
            EXPECT_FALSE(o.error.has_value()) << (o.error ? o.error->localizedDescription.toStdString() : "");
            EXPECT_EQ(o.summary, c.summary);
        } else {
            // ASSERT rather than EXPECT, so the next line never dereferences an empty optional.
            ASSERT_TRUE(o.error.has_value());
            EXPECT_EQ(o.error->code, c.errorCode);
        }
        // Runs on success and on failure alike. Several error rows use it to prove that an error
        // reply's assets or counts were still applied.
        if (c.after) {
            EXPECT_EQ(c.after(), c.afterExpected);
        }

        const QList<RecordedRequest> requests = server.requests();
        // Rows with no controller assert that no request reached the server at all, and skip every
        // request check.
        if (c.controller.isEmpty()) {
            EXPECT_TRUE(requests.isEmpty());
            return;
        }
        ASSERT_EQ(requests.size(), 1);
        const RecordedRequest& r = requests.first();
        // The server's refusal text is streamed in, so a bad signature reports why it was refused.
        EXPECT_TRUE(r.signatureValid) << r.refusal.toStdString();
        EXPECT_EQ(r.controller, c.controller);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.method, c.method);
        // For GET, the first three query pairs are the m, c and a routing keys, so mid(3) keeps
        // only the parameters. For POST, the whole form body is compared. The comparison is
        // ordered, pair by pair, and keeps duplicates, such as package_id sent twice.
        const Items sent = r.method == "GET" ? r.query.mid(3) : r.form;
        EXPECT_EQ(sent, c.wire);
        // Rows with an empty signedData skip this comparison entirely.
        if (!c.signedData.isEmpty()) {
            EXPECT_EQ(r.signedData, c.signedData);
        }
    }
};

// Topic, horoscope, card, search, keyword, feature-feed and character rows, run in order against
// the same server and profile.
TEST_F(ActionTableTest, TopicsCharactersAndSearch) {
    const QList<ActionCase> cases{
        {"a topic's comics go out in ascending key order and are signed in the caller's order",
         [](Outcome& o) {
             // The caller gives the keys as topic_id, page, pagesize, type. The row expects the
             // query in ascending key order (page, pagesize, topic_id, type) while the signed text
             // keeps the caller's order. The fixture yields three comics and topic 31.
             KXAPI::getDrawTopicComicList({{"topic_id", 31}, {"page", 1}, {"pagesize", 20}, {"type", "hot"}},
                                          {"topic_id", "page", "pagesize", "type"},
                                          [&o](auto comics, auto topic, auto e) {
                                              record(o, e, [&] {
                                                  return QStringLiteral("comics=%1 topic=%2")
                                                      .arg(comics.size())
                                                      .arg(describeTopic(topic));
                                              });
                                          });
         },
         "Comic",
         "topic_comic",
         "GET",
         {{"page", "1"}, {"pagesize", "20"}, {"topic_id", "31"}, {"type", "hot"}},
         R"({"query":"m=Api&c=Comic&a=topic_comic&topic_id=31&page=1&pagesize=20&type=hot"})",
         {},
         0,
         "comics=3 topic=31"},
        {"a topic reply with two topics hands on an empty topic, never none",
         [](Outcome& o) {
             // The override sends "topic" as an array of two objects. The row expects a topic
             // object without an id ("empty"), not a null topic.
             KXAPI::getDrawTopicComicList({{"topic_id", 31}}, {"topic_id"},
                                          [&o](auto comics, auto topic, auto e) {
                                              record(o, e, [&] {
                                                  return QStringLiteral("comics=%1 topic=%2")
                                                      .arg(comics.size())
                                                      .arg(describeTopic(topic));
                                              });
                                          });
         },
         "Comic",
         "topic_comic",
         "GET",
         {{"topic_id", "31"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"comics", QJsonArray{QJsonObject{{"id", 5001}}}},
                         {"topic", QJsonArray{QJsonObject{{"id", 31}}, QJsonObject{{"id", 32}}}}}),
         0,
         "comics=1 topic=empty"},
        {"following appends version to the caller's key",
         [](Outcome& o) {
             // The row expects version=1 after topic_id, both in the form body and in the signed
             // post text.
             KXAPI::followDrawTopic({{"topic_id", 31}}, {"topic_id"},
                                    [&o](auto r, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "topic_follow",
         "POST",
         {{"topic_id", "31"}, {"version", "1"}},
         R"({"query":"m=Api&c=Comic&a=topic_follow","post":{"topic_id":"31","version":"1"}})",
         QJsonObject{{"status", "ok"}, {"message", "关注成功"}},
         0,
         "关注成功"},
        {"unfollowing sends the topic alone",
         [](Outcome& o) {
             // Unlike the follow row just above, the form body is expected to carry topic_id only,
             // with no version.
             KXAPI::unFollowDrawTopic({{"topic_id", 31}}, {"topic_id"}, [&o](auto r, auto e) {
                 record(o, e, [&] { return r->messageText(); });
             });
         },
         "Comic",
         "topic_follow_remove",
         "POST",
         {{"topic_id", "31"}},
         {},
         QJsonObject{{"status", "ok"}, {"message", "取消关注成功"}},
         0,
         "取消关注成功"},
        {"a topic's packages succeed on a non-empty list whatever the status",
         [](Outcome& o) {
             // The status is "error", but the data list holds one package. The row expects success
             // with one package, so the list, not the status, decides the outcome here.
             KXAPI::getTopicItemsByTopicId(31, [&o](auto packages, auto e) {
                 record(o, e, [&] { return QStringLiteral("packages=%1").arg(packages.size()); });
             });
         },
         "Comic",
         "topic_item",
         "GET",
         {{"topic_id", "31"}, {"version", "1"}},
         {},
         QJsonObject{{"status", "error"},
                     {"message", "busy"},
                     {"data", QJsonArray{QJsonObject{{"package_id", 202}}}}},
         0,
         "packages=1"},
        {"a topic's packages fail on an empty list although the status is ok",
         [](Outcome& o) {
             // The status is ok but the data is an empty array. The row expects error code 900
             // instead of success with no packages.
             KXAPI::getTopicItemsByTopicId(31,
                                           [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "topic_item",
         "GET",
         {{"topic_id", "31"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonArray()),
         900},
        {"the topic list requires its data",
         [](Outcome& o) {
             // Null data under an ok status is expected to fail with code 900.
             KXAPI::getAllDrawTopics({{"page", 1}, {"pagesize", 20}}, {"page", "pagesize"},
                                     [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "topic_list",
         "GET",
         {{"page", "1"}, {"pagesize", "20"}},
         {},
         ActionsTestBase::okEnvelope(QJsonValue()),
         900},
        {"the horoscope succeeds without data, with no horoscope",
         [](Outcome& o) {
             // Unlike the topic list, null data here is expected to succeed, with a null horoscope
             // ("none").
             KXAPI::getHoroscopeInfoWithParameter({{"user_id", "1001"}}, {"user_id"}, [&o](auto h, auto e) {
                 record(o, e, [&] { return h ? QStringLiteral("horoscope") : QStringLiteral("none"); });
             });
         },
         "User",
         "user_luck",
         "GET",
         {{"user_id", "1001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonValue()),
         0,
         "none"},
        {"the horoscope's absent values are cleaned up",
         [](Outcome& o) {
             // The reply carries summary 4 and a null narrate, and no love or constellation. The
             // expected "summary=4 love=0 narrate='' constellation=''" shows missing numbers
             // becoming 0 and missing strings becoming empty instead of staying unset.
             KXAPI::getHoroscopeInfoWithParameter({{"user_id", "1001"}}, {"user_id"}, [&o](auto h, auto e) {
                 record(o, e, [&] {
                     if (!h)
                         return QStringLiteral("none");
                     return QStringLiteral("summary=%1 love=%2 narrate=%3 constellation=%4")
                         .arg(h->summary ? QString::number(*h->summary) : QStringLiteral("absent"),
                              h->love ? QString::number(*h->love) : QStringLiteral("absent"),
                              h->narrate ? "'" + *h->narrate + "'" : QStringLiteral("absent"),
                              h->constellation ? "'" + *h->constellation + "'" : QStringLiteral("absent"));
                 });
             });
         },
         "User",
         "user_luck",
         "GET",
         {{"user_id", "1001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"summary", 4}, {"narrate", QJsonValue()}}),
         0,
         "summary=4 love=0 narrate='' constellation=''"},
        {"the card draw sends no parameters and hands on the reward",
         [](Outcome& o) {
             // The {"ignored", 1} parameter is expected nowhere on the wire, and the signed text
             // holds only m, c and a. The fixture's reward message and its data.number of 3 make
             // up the summary.
             KXAPI::getCardGameDrawWithParameter({{"ignored", 1}}, [&o](auto r, auto reward, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 number=%2")
                         .arg(reward ? reward->message.value_or("") : QStringLiteral("no reward"))
                         .arg(r->data.value_or(QJsonValue()).toObject().value("number").toInt());
                 });
             });
         },
         "User",
         "card_game_draw",
         "GET",
         {},
         R"({"query":"m=Api&c=User&a=card_game_draw"})",
         {},
         0,
         "抽中 20 金币 number=3"},
        {"search names its category key \"catecory\" and sends the caller's order",
         [](Outcome& o) {
             // The wire is expected in exactly the caller's key order (catecory, page, size, list,
             // keyword), not sorted. users arrives as a JSON value, and its array size is counted.
             KXAPI::searchWithParameter(
                 {{"keyword", "猫"}, {"list", "comic"}, {"size", "20"}, {"page", "1"}, {"catecory", "all"}},
                 {"catecory", "page", "size", "list", "keyword"}, [&o](auto comics, auto users, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("comics=%1 users=%2")
                             .arg(comics.size())
                             .arg(users.toArray().size());
                     });
                 });
         },
         "Comic",
         "comic_search_new",
         "POST",
         {{"catecory", "all"}, {"page", "1"}, {"size", "20"}, {"list", "comic"}, {"keyword", "猫"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"comic_list", QJsonArray{QJsonObject{{"comic_id", 5001}, {"title", "猫咪上班记"}},
                                                   QJsonObject{{"comic_id", 5004}, {"title", "猫的一天"}}}},
                         {"user_list", QJsonArray{QJsonObject{{"id", 1002}, {"nickname", "猫画师"}}}}}),
         0,
         "comics=2 users=1"},
        {"hot keywords fix their own key order and rename the id",
         [](Outcome& o) {
             // No key list is passed, yet the row expects hot, page, pagesize in that order.
             // k.first() assumes a non-empty list; the fixture gives three keywords, the first
             // with key_id 11.
             KXAPI::getKeywordListWithParameter(
                 {{"pagesize", "10"}, {"page", "1"}, {"hot", "0"}}, [&o](auto k, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2").arg(k.size()).arg(k.first()->key_id.value_or(0));
                     });
                 });
         },
         "App",
         "keyword_list",
         "POST",
         {{"hot", "0"}, {"page", "1"}, {"pagesize", "10"}},
         {},
         {},
         0,
         "3 11"},
        {"the featured feed without a value sends nothing and signs nothing",
         [](Outcome& o) {
             // With an empty value, neither the wire nor the signed query carries any parameter.
             // Each entry's alternative index picks a label (0 comic, 1 news, 2 section), so
             // "comic,comic,news,section" checks both the kinds and their order.
             KXAPI::getFeatureNewsWith(QString(), [&o](auto entries, auto e) {
                 record(o, e, [&] {
                     QStringList kinds;
                     for (const auto& entry : entries)
                         kinds << QStringList{"comic", "news", "section"}.at(int(entry.index()));
                     return kinds.join(',');
                 });
             });
         },
         "App",
         "featured_news",
         "GET",
         {},
         R"({"query":"m=Api&c=App&a=featured_news"})",
         {},
         0,
         "comic,comic,news,section"},
        {"the featured feed with a value appends version",
         [](Outcome& o) {
             // A non-empty value is expected as featured=2 followed by version=1. The empty data
             // object in the override yields zero entries.
             KXAPI::getFeatureNewsWith("2", [&o](auto entries, auto e) {
                 record(o, e, [&] { return QString::number(entries.size()); });
             });
         },
         "App",
         "featured_news",
         "GET",
         {{"featured", "2"}, {"version", "1"}},
         R"({"query":"m=Api&c=App&a=featured_news&featured=2&version=1"})",
         ActionsTestBase::okEnvelope(QJsonObject()),
         0,
         "0"},
        {"adding a beauty character sends id 0 to the action that also updates",
         [](Outcome& o) {
             // The character already has id 801, but the row expects character_id 0 on the wire
             // and the reply's id 803 in the completion. The summary is -1 for a saved character
             // without an id and -2 for none.
             auto c = std::make_shared<JSCharacter>();
             c->character_id = 801;
             c->name = QStringLiteral("小美");
             c->sex = 0;
             c->json_data = QStringLiteral("app/characters/jsons/x.json");
             c->title_thumb = QStringLiteral("app/characters/titles/x.png");
             KXAPI::addBeautyCharacter(c, [&o](auto saved, auto e) {
                 record(o, e, [&] { return QString::number(saved ? saved->character_id.value_or(-1) : -2); });
             });
         },
         "Spdiy",
         "character_edit",
         "POST",
         {{"character_id", "0"},
          {"name", "小美"},
          {"sex", "0"},
          {"json_data", "app/characters/jsons/x.json"},
          {"title_thumb", "app/characters/titles/x.png"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"character", QJsonObject{{"id", 803}, {"name", "小美"}}}}),
         0,
         "803"},
        {"deleting a beauty character completes with the error alone",
         [](Outcome& o) {
             // This completion takes only the error. Success is judged by its absence, and the
             // summary is a fixed "done".
             KXAPI::deleteBeautyCharacter(
                 801, [&o](auto e) { record(o, e, [] { return QStringLiteral("done"); }); });
         },
         "Spdiy",
         "character_del",
         "POST",
         {{"character_id", "801"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject()),
         0,
         "done"},
        {"the base character hands on its direction number",
         [](Outcome& o) {
             // The direction arrives as a plain int next to the parts. atom reads the first part's
             // data bound_x, giving -1 when there are no parts, no data or no bound_x. The fixture
             // gives 3 parts, direction 1 and 126.
             KXAPI::getSPDIYBaseCharacterByGender(0, [&o](auto parts, int direction, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("parts=%1 direction=%2 atom=%3")
                         .arg(parts.size())
                         .arg(direction)
                         .arg(parts.isEmpty() || !parts.first()->data
                                  ? -1
                                  : parts.first()->data->bound_x.value_or(-1));
                 });
             });
         },
         "Spdiy",
         "get_base_character",
         "GET",
         {{"sex", "0"}},
         {},
         {},
         0,
         "parts=3 direction=1 atom=126"},
        {"clothes actions ask for page 0 with page size 998",
         [](Outcome& o) {
             // Only the resource id is passed. The row expects page 0 and pagesize 998 to be
             // added, sorted with res_id.
             KXAPI::getSPDIYActionResListByResID(3101, [&o](auto parts, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2").arg(parts.size()).arg(parts.first()->res_id.value_or(0));
                 });
             });
         },
         "Spdiy",
         "cloth_action_list",
         "GET",
         {{"page", "0"}, {"pagesize", "998"}, {"res_id", "3101"}},
         {},
         {},
         0,
         "2 3101"},
        {"new-part markers become numbers by category; other keys are dropped",
         [](Outcome& o) {
             // The fixture reply for gender 1 is expected to reduce to exactly the keys 1 to 5.
             // Any other keys it carries do not show up in the map.
             KXAPI::getSPDIYNewTagWithGender(1, [&o](auto markers, auto e) {
                 record(o, e, [&] { return describeNewTagMarkers(markers); });
             });
         },
         "Spdiy",
         "spdiy_new_tag",
         "GET",
         {{"sex", "1"}},
         {},
         {},
         0,
         "1=2 2=0 3=0 4=1 5=1"},
        {"new-part markers are the integer values of whatever the server sends",
         [](Outcome& o) {
             // Every value has a different JSON type. Read against the listed values in order, the
             // expected 3, 2, 1, 0, 7 come from: a string's leading digits ("3d"), a truncated
             // double (2.7), true as 1, an array as 0, and a space-padded numeric string (" 7").
             KXAPI::getSPDIYNewTagWithGender(0, [&o](auto markers, auto e) {
                 record(o, e, [&] { return describeNewTagMarkers(markers); });
             });
         },
         "Spdiy",
         "spdiy_new_tag",
         "GET",
         {{"sex", "0"}},
         {},
         QJsonObject{
             {"status", "ok"},
             {"message", "ok"},
             {"data",
              QJsonObject{
                  {"hair", "3d"}, {"face", 2.7}, {"phiz", true}, {"cloth", QJsonArray{1}}, {"head", " 7"}}}},
         0,
         "1=3 2=2 3=1 4=0 5=7"},
    };
    // Rows share the server and the profile. A fatal check inside run() ends only the current row.
    for (const ActionCase& c : cases)
        run(c);
}

// Comic save, series, like/favourite/delete, feedback, comment and comic info rows, checking the
// profile's counts where the case needs it.
TEST_F(ActionTableTest, ComicEditSeriesAndComicInformation) {
    // The unset profile counts read as -1, so an "after" value of -1 means the field was never
    // stored.
    const auto counts = [this] {
        return QStringLiteral("%1 %2")
            .arg(profile->mycomic_count.value_or(-1))
            .arg(profile->group_count.value_or(-1));
    };
    const QList<ActionCase> cases{
        {"the counts that came are stored although the status is not ok; a null count is not",
         [](Outcome& o) {
             // The error reply still carries mycomic_count 7 and a null mygroup_count. The row
             // expects code 900, yet the after-state "7 -1" shows 7 stored while the null count
             // leaves group_count unset.
             KXAPI::updateComicGroupCountWithCompletion(
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "myComicGroupCount",
         "GET",
         {},
         R"({"query":"m=Api&c=Comic&a=myComicGroupCount"})",
         ActionsTestBase::errorEnvelope("error_900", "稍后再试",
                                        QJsonObject{{"mycomic_count", 7}, {"mygroup_count", QJsonValue()}}),
         900,
         {},
         counts,
         "7 -1"},
        {"a comic save without parameters sends version alone",
         [](Outcome& o) {
             // Empty parameters and keys leave version=1 as the only form field. The reply has no
             // achievement, so the reward is expected to be null ("none").
             KXAPI::updateComic(
                 [&o](auto comic, auto reward, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(comic->comic_id.value_or(0))
                             .arg(reward ? "reward" : "none");
                     });
                 },
                 {}, {});
         },
         "Comic",
         "comic_edit",
         "POST",
         {{"version", "1"}},
         R"({"query":"m=Api&c=Comic&a=comic_edit","post":{"version":"1"}})",
         ActionsTestBase::okEnvelope(QJsonObject{{"data", comicRecord(5001)}}),
         0,
         "5001 none"},
        {"a comic save answered ok without the comic fails",
         [](Outcome& o) {
             // The reply is ok but has only a null achievement and no comic. The row expects
             // failure with code 900 instead of a null comic.
             KXAPI::updateComic([&o](auto, auto, auto e) { record(o, e, [] { return QString(); }); },
                                {{"id", 0}}, {"id"});
         },
         "Comic",
         "comic_edit",
         "POST",
         {{"id", "0"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"achievement", QJsonValue()}}),
         900},
        {"deleting a series sends its id alone of the five keys",
         [](Outcome& o) {
             // The action is chosen by the path string passed in. Only the id is expected in the
             // form body.
             KXAPI::groupOperation("?m=Api&c=Comic&a=group_del", {{"id", 9001}}, [&o](auto r, auto, auto e) {
                 record(o, e, [&] { return r->messageText(); });
             });
         },
         "Comic",
         "group_del",
         "POST",
         {{"id", "9001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "删除成功"),
         0,
         "删除成功"},
        {"removing comics from their series sends group 0 with the ids",
         [](Outcome& o) {
             // The parameters are given as ids first, but the wire follows the key list: group_id
             // then ids. Group "0" is sent as a string value, unchanged.
             KXAPI::addToGroup({"group_id", "ids"}, {{"ids", "5001,5002"}, {"group_id", "0"}},
                               [&o](auto r, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "comic_to_group",
         "POST",
         {{"group_id", "0"}, {"ids", "5001,5002"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "操作成功"),
         0,
         "操作成功"},
        {"a series' comics in ascending order",
         [](Outcome& o) {
             // The arguments 9002, 1, 20, true are expected as id, order=asc, page and pagesize in
             // ascending key order. The fixture's comics come back as 5004 then 5005.
             KXAPI::getComicsFromGroup(9002, 1, 20, true, [&o](auto comics, auto e) {
                 record(o, e, [&] {
                     QStringList ids;
                     for (const auto& c : comics)
                         ids << QString::number(c->comic_id.value_or(0));
                     return ids.join(',');
                 });
             });
         },
         "Comic",
         "group_comics",
         "GET",
         {{"id", "9002"}, {"order", "asc"}, {"page", "1"}, {"pagesize", "20"}},
         {},
         {},
         0,
         "5004,5005"},
        {"series info with an empty alert succeeds",
         [](Outcome& o) {
             // An alert counts only when it has a title. The fixture's alert is expected to read
             // as "no alert" while the series name still arrives.
             KXAPI::getComicGroupInfoWithGroupID(9002, [&o](auto series, auto alert, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2")
                         .arg(series->name.value_or(""))
                         .arg(alert && alert->title ? "alert" : "no alert");
                 });
             });
         },
         "Comic",
         "group_info",
         "GET",
         {{"id", "9002"}, {"version", "1"}},
         {},
         {},
         0,
         "Momo的吸血鬼同桌 no alert"},
        {"a like adds version and hands on the reward",
         [](Outcome& o) {
             // The like path gets version=1 appended. The reward is built from the reply's
             // achievement, and its message becomes the summary.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=like", {{"comic_id", 5001}}, [&o](auto, auto reward, auto e) {
                     record(o, e,
                            [&] { return reward ? reward->message.value_or("") : QStringLiteral("none"); });
                 });
         },
         "Comic",
         "like",
         "POST",
         {{"comic_id", "5001"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"achievement", QJsonObject{{"id", 1}, {"type", "like"}, {"message", "点赞 +1"}}}}),
         0,
         "点赞 +1"},
        {"a favourite carries no version",
         [](Outcome& o) {
             // The same call as the like row, but the favourite path is expected to send comic_id
             // alone, with no version.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=favorite", {{"comic_id", 5001}},
                 [&o](auto r, auto, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "favorite",
         "POST",
         {{"comic_id", "5001"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "收藏成功"),
         0,
         "收藏成功"},
        {"deleting three drafts sends their ids in one parameter",
         [](Outcome& o) {
             // The comma-joined ids travel as one unchanged value under a single id key.
             KXAPI::updateComicStauts(
                 "?m=Api&c=Comic&a=comic_del", {{"id", "5001,5002,5003"}},
                 [&o](auto r, auto, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "Comic",
         "comic_del",
         "POST",
         {{"id", "5001,5002,5003"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "删除成功"),
         0,
         "删除成功"},
        {"feedback sends the message alone, newline and all",
         [](Outcome& o) {
             // The contact parameter is not expected on the wire, and the newline survives in the
             // form value. The signed text holds the message JSON-escaped, so it is compared as
             // the exact escaped string.
             KXAPI::feedbackWithMessage("笔刷太细\nplease", {{"contact", "qq"}}, [&o](auto r, auto e) {
                 record(o, e, [&] { return r->messageText(); });
             });
         },
         "User",
         "feedback",
         "POST",
         {{"message", "笔刷太细\nplease"}},
         R"({"query":"m=Api&c=User&a=feedback","post":{"message":"\u7b14\u5237\u592a\u7ec6\nplease"}})",
         {},
         0,
         "感谢您的反馈"},
        {"a reply comment sends the replied comment's id, not its own reply_to",
         [](Outcome& o) {
             // reply_to 999 on the new comment is expected to be replaced by the replied comment's
             // comment_id (7001) on the wire.
             auto comment = std::make_shared<JSComicComment>();
             comment->comic_id = 5001;
             comment->message = QStringLiteral("同感");
             comment->reply_to = 999;
             auto replied = std::make_shared<JSComicComment>();
             replied->comment_id = 7001;
             // The new comment's id arrives as a qint64 and is expected to be the reply's
             // comment_id, 7100.
             KXAPI::addComicsComment(comment, replied, [&o](qint64 id, auto, auto e) {
                 record(o, e, [&] { return QString::number(id); });
             });
         },
         "Comic",
         "comment_add",
         "POST",
         {{"comic_id", "5001"}, {"message", "同感"}, {"reply_to", "7001"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"comment_id", 7100}}),
         0,
         "7100"},
        {"a comment answered ok without its id fails",
         [](Outcome& o) {
             auto comment = std::make_shared<JSComicComment>();
             comment->comic_id = 5001;
             comment->message = QStringLiteral("hi");
             // A null replied comment gives reply_to "0". An ok reply without comment_id is
             // expected to fail with code 900.
             KXAPI::addComicsComment(comment, nullptr,
                                     [&o](qint64, auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Comic",
         "comment_add",
         "POST",
         {{"comic_id", "5001"}, {"message", "hi"}, {"reply_to", "0"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject()),
         900},
        {"a comment list without comments succeeds with the count",
         [](Outcome& o) {
             // The reply has a count of 5 but no list. The row expects success with zero comments
             // and the count still handed on.
             KXAPI::getComicsComment(
                 [&o](auto comments, auto count, auto e) {
                     record(o, e,
                            [&] { return QStringLiteral("%1 %2").arg(comments.size()).arg(count.toInt()); });
                 },
                 {{"comic_id", 5001}, {"page", 1}, {"pagesize", 20}}, {"comic_id", "page", "pagesize"});
         },
         "Comic",
         "comment_list",
         "GET",
         {{"comic_id", "5001"}, {"page", "1"}, {"pagesize", "20"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject{{"count", 5}}),
         0,
         "0 5"},
        {"a comic without an id is never asked for",
         [](Outcome& o) {
             // An empty id must fail with code 900 before any request. The empty controller makes
             // run() assert that the server saw nothing.
             KXAPI::getComicInfoWithID(QString(),
                                       [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         {},
         {},
         {},
         {},
         {},
         {},
         900},
    };
    // Rows run in order against the shared profile, so each counts check sees the state left by
    // earlier rows.
    for (const ActionCase& c : cases)
        run(c);
}

// Cloud package, beauty shop, item, mall and address rows. The coins check reads the shared
// profile, so each after-value also depends on what earlier rows stored.
TEST_F(ActionTableTest, ShopsMallAndPackages) {
    signIn(1001); // the beauty purchase below is answered by the server's state (320 coins)
    // Unset balances read as -1. The first rows therefore show gems=-1 until a reply that carries
    // gems is applied.
    const auto coins = [this] {
        return QStringLiteral("coins=%1 gems=%2")
            .arg(profile->coins.value_or(-1))
            .arg(profile->gems.value_or(-1));
    };
    const QList<ActionCase> cases{
        {"a package bought names package_id twice, first empty, and sets the coins",
         [](Outcome& o) {
             // The row expects package_id twice, first empty, both on the wire and in the signed
             // query. The reply's coins of 77 are stored, but gems stay -1 although the reply
             // holds 9.
             KXAPI::purchaseShopPackage("202",
                                        [&o](auto text, auto e) { record(o, e, [&] { return text; }); });
         },
         "CloudPackage",
         "buy_cloud_package",
         "GET",
         {{"package_id", ""}, {"package_id", "202"}},
         R"({"query":"m=Api&c=CloudPackage&a=buy_cloud_package&package_id=&package_id=202"})",
         ActionsTestBase::okEnvelope(QJsonObject{{"asset", QJsonObject{{"coins", 77}, {"gems", 9}}}},
                                     QJsonObject{{"message", "已购买"}, {"key", ""}}),
         0,
         "已购买",
         coins,
         "coins=77 gems=-1"},
        {"a package purchase is judged by its status, never by the message text",
         [](Outcome& o) {
             // The error status alone is expected to decide the outcome (code 340), whatever the
             // message text says. The reply's coins of 5 are still stored.
             KXAPI::purchaseShopPackage("202",
                                        [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "CloudPackage",
         "buy_cloud_package",
         "GET",
         {{"package_id", ""}, {"package_id", "202"}},
         {},
         ActionsTestBase::errorEnvelope("error_340", "购买成功",
                                        QJsonObject{{"asset", QJsonObject{{"coins", 5}}}}),
         340,
         {},
         coins,
         "coins=5 gems=-1"},
        {"a package detail is asked for by the integer value of its id",
         [](Outcome& o) {
             // "202b" is expected to go out as cloud_package_id 202, plus a fixed system value,
             // and the fixture's package 202 comes back.
             KXAPI::getCloudPackageInfoWithID("202b", [&o](auto package, auto e) {
                 record(o, e,
                        [&] { return QString::number(package ? package->package_id.value_or(0) : -1); });
             });
         },
         "CloudPackage",
         "package_info_static",
         "GET",
         {{"cloud_package_id", "202"}, {"system", "ios"}},
         {},
         {},
         0,
         "202"},
        {"a package detail with id 0 is never asked for",
         [](Outcome& o) {
             // Id "0" must fail with code 900 without any request reaching the server.
             KXAPI::getCloudPackageInfoWithID("0",
                                              [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         {},
         {},
         {},
         {},
         {},
         {},
         900},
        {"the front page needs its banners",
         [](Outcome& o) {
             // The override has a featured list but no banners. The row expects failure with code
             // 900 instead of an empty banner list.
             KXAPI::getCloundPackageDataWithCompletion(
                 [&o](auto, auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "CloudPackage",
         "featured_page",
         "GET",
         {{"system", "ios"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"featured_list", QJsonArray{QJsonObject{{"package_id", 1}}}}}),
         900},
        {"the front page maps packages with their materials and archive detail",
         [](Outcome& o) {
             // The summary dereferences the last package's res_list and resatom_list without
             // checks, relying on the fixture's 2 banners and 4 packages. The last package has one
             // atom and a diy package without a diy_id.
             KXAPI::getCloundPackageDataWithCompletion([&o](auto banners, auto packages, auto e) {
                 record(o, e, [&] {
                     const auto last = packages.last();
                     return QStringLiteral("%1 %2 atoms=%3 diy=%4")
                         .arg(banners.size())
                         .arg(packages.size())
                         .arg(last->res_list->first()->resatom_list->size())
                         .arg(last->diy_package && !last->diy_package->diy_id ? "plain" : "renamed");
                 });
             });
         },
         "CloudPackage",
         "featured_page",
         "GET",
         {{"system", "ios"}, {"version", "1"}},
         {},
         {},
         0,
         "2 4 atoms=1 diy=plain"},
        {"the beauty list of a category keeps its key order and refreshes the balance",
         [](Outcome& o) {
             // The arguments 4, 0, 2, 12 are expected as category, sex, page and pagesize in
             // ascending key order. The balance afterwards is the server's state for the signed-in
             // user.
             KXAPI::getBeautyShopMessageWithCategoryID(4, 0, 2, 12, [&o](auto p, auto e) {
                 record(o, e, [&] { return QString::number(p.size()); });
             });
         },
         "Spdiy",
         "package_category_list_shop",
         "GET",
         {{"category", "4"}, {"page", "2"}, {"pagesize", "12"}, {"sex", "0"}},
         {},
         {},
         0,
         "2",
         coins,
         "coins=320 gems=12"}, // the signed-in user's balance as the server keeps it
        {"a failed beauty list still refreshes the balance",
         [](Outcome& o) {
             // For the arguments 0, 1, 12, the row expects page 0, pagesize 0 and sex 1. The error
             // reply's coins 55 and gems 3 are still stored before code 900 is delivered.
             KXAPI::getBeautyShopRecommendMessageWithPage(
                 0, 1, 12, [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Spdiy",
         "package_featured_list",
         "GET",
         {{"page", "0"}, {"pagesize", "0"}, {"sex", "1"}},
         {},
         ActionsTestBase::errorEnvelope("error_900", "稍后再试",
                                        QJsonObject{{"asset", QJsonObject{{"coins", 55}, {"gems", 3}}}}),
         900,
         {},
         coins,
         "coins=55 gems=3"},
        {"a beauty package bought on status ok hands on the message and the status text",
         [](Outcome& o) {
             // The completion gets the message and the status text as two strings. Coins and gems
             // afterwards come from the purchase reply applied to the profile that the previous
             // rows left.
             KXAPI::getBeautyShopBuyPackageWithPackage_id(66, [&o](auto text, auto status, auto e) {
                 record(o, e, [&] { return text + ' ' + status; });
             });
         },
         "Spdiy",
         "package_buy",
         "GET",
         {{"package_id", "66"}},
         {},
         {},
         0,
         "操作成功 购买成功",
         coins,
         "coins=260 gems=3"},
        {"an item bought applies the assets of a failure reply before reporting it",
         [](Outcome& o) {
             // This error reply carries its balance under "assets" rather than "asset". Coins 12
             // and gems 1 are expected to be stored before code 340 is reported.
             KXAPI::buyShopItemWithParameter(
                 {{"item_id", "302"}, {"price_type", "coins"}, {"receipt_number", "1"}},
                 {"item_id", "price_type", "receipt_number"},
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Item",
         "item_buy",
         "GET",
         {{"item_id", "302"}, {"price_type", "coins"}, {"receipt_number", "1"}},
         {},
         ActionsTestBase::errorEnvelope("error_340", "金币不足",
                                        QJsonObject{{"assets", QJsonObject{{"coins", 12}, {"gems", 1}}}}),
         340,
         {},
         coins,
         "coins=12 gems=1"},
        {"featured items send no parameters even when given some",
         [](Outcome& o) {
             // The page parameter and key are given but expected nowhere. The signed query is just
             // m, c and a, and the fixture gives two items, the first with id 301.
             KXAPI::getShopRecommendFeature({{"page", 1}}, {"page"}, [&o](auto items, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2").arg(items.size()).arg(items.first()->itemId.value_or(0));
                 });
             });
         },
         "Item",
         "featured_item",
         "GET",
         {},
         R"({"query":"m=Api&c=Item&a=featured_item"})",
         {},
         0,
         "2 301"},
        {"the search flag chooses the user's own items and their key path",
         [](Outcome& o) {
             // The flag set to true is expected to select the search_my_item action. The summary
             // dereferences the first item's packageId unchecked, relying on the fixture's package
             // 201.
             KXAPI::searchShopItemWithParameter(
                 {{"keyword", "夏日"}}, {"keyword"}, true, [&o](auto items, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(items.size())
                             .arg(items.first()->package ? *items.first()->package->packageId : 0);
                     });
                 });
         },
         "Item",
         "search_my_item",
         "GET",
         {{"keyword", "夏日"}},
         {},
         {},
         0,
         "1 201"},
        {"purchases take the id from item_id and the package from package",
         [](Outcome& o) {
             // The fixture's first purchase is expected to yield item id 301 and a package holding
             // its name.
             KXAPI::getPurchaseListWithParameter(
                 {{"page", "1"}, {"pagesize", "10000"}, {"type", "1"}}, {"page", "pagesize", "type"},
                 [&o](auto items, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(items.first()->itemId.value_or(0))
                             .arg(items.first()->package ? items.first()->package->name.value_or("")
                                                         : "none");
                     });
                 });
         },
         "Item",
         "purchase_list",
         "GET",
         {{"page", "1"}, {"pagesize", "10000"}, {"type", "1"}},
         {},
         {},
         0,
         "301 夏日贴纸"},
        {"an item detail with two items gives no item but the package",
         [](Outcome& o) {
             // An iteminfo array of two entries is expected to give a null item, while the package
             // is still read from packageInfo (id 202).
             KXAPI::getItemPackageInfo({{"item_id", "302"}}, {"item_id"},
                                       [&o](auto item, auto package, auto e) {
                                           record(o, e, [&] {
                                               return QStringLiteral("%1 %2")
                                                   .arg(item ? "item" : "none")
                                                   .arg(package->packageId.value_or(0));
                                           });
                                       });
         },
         "Item",
         "item_info_new",
         "GET",
         {{"item_id", "302"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"iteminfo", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}},
                         {"packageInfo", QJsonObject{{"id", 202}}}}),
         0,
         "none 202"},
        {"the category index reads its entries under the data's first key",
         [](Outcome& o) {
             // Empty parameters and keys send no query parameters. The summary reads the first
             // category and the first item of the first list, relying on the fixture's two of
             // each.
             KXAPI::getShopClassifyList({}, {}, [&o](auto categories, auto lists, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2 %3 %4")
                         .arg(categories.size())
                         .arg(categories.first()->classifyId.value_or(0))
                         .arg(lists.size())
                         .arg(lists.first().first()->itemId.value_or(0));
                 });
             });
         },
         "Item",
         "category_index",
         "GET",
         {},
         {},
         {},
         0,
         "2 1 2 301"},
        {"the mall home stands an empty list where the reply has none",
         [](Outcome& o) {
             // Lists are looked up by their "data." paths. A missing entry yields an empty list
             // through value(), so this reply gives 1 0 0, and limit_left_time 60 is read from the
             // data.
             KXAPI::getMallHomeListWithParameter({{"user_id", "1001"}}, {"user_id"},
                                                 [&o](auto lists, auto data, auto e) {
                                                     record(o, e, [&] {
                                                         return QStringLiteral("%1 %2 %3 %4")
                                                             .arg(lists.value("data.limit_list").size())
                                                             .arg(lists.value("data.recom_list").size())
                                                             .arg(lists.value("data.latest_list").size())
                                                             .arg(data.value("limit_left_time").toInt());
                                                     });
                                                 });
         },
         "ShopItem",
         "main_page",
         "GET",
         {{"user_id", "1001"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"limit_list", QJsonArray{QJsonObject{{"item_id", 401}}}}, {"limit_left_time", 60}}),
         0,
         "1 0 0 60"},
        {"an item shown without data succeeds with no item",
         [](Outcome& o) {
             // Null data is expected to succeed with a null item. The wire is expected as user_id
             // then item_id even though the map lists item_id first.
             KXAPI::getMallDetailItemWithParameter(
                 {{"item_id", "402"}, {"user_id", "1001"}}, [&o](auto item, auto e) {
                     record(o, e, [&] { return item ? QStringLiteral("item") : QStringLiteral("none"); });
                 });
         },
         "ShopItem",
         "show_item",
         "POST",
         {{"user_id", "1001"}, {"item_id", "402"}},
         {},
         ActionsTestBase::okEnvelope(QJsonValue()),
         0,
         "none"},
        {"an address edit sends add_id second and nothing the key list does not name",
         [](Outcome& o) {
             // "note" is in the parameters but not in the key list, and pos_num and the later keys
             // are in the list but absent from the parameters. The wire is expected to carry only
             // keys in both, in key-list order.
             KXAPI::editAddressWithParameter(
                 {{"user_id", "1001"},
                  {"add_id", "51"},
                  {"rev_name", "小鹿酱"},
                  {"rev_add", "漕溪北路 1 号"},
                  {"note", "x"}},
                 {"user_id", "add_id", "rev_name", "rev_add", "pos_num", "prov_id", "city_id", "area_id"},
                 [&o](auto r, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "ShopItem",
         "edit_addr",
         "POST",
         {{"user_id", "1001"}, {"add_id", "51"}, {"rev_name", "小鹿酱"}, {"rev_add", "漕溪北路 1 号"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "修改成功"),
         0,
         "修改成功"},
        {"the address list requires its list",
         [](Outcome& o) {
             // An ok reply with an empty data object is expected to fail with code 900, because
             // the list is missing.
             KXAPI::getAddressListWithParameter(
                 {{"user_id", "1001"}, {"page_id", "1"}}, {"user_id", "page_id"},
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "ShopItem",
         "exg_info",
         "POST",
         {{"user_id", "1001"}, {"page_id", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject()),
         900},
    };
    // Each row runs through the same checks. Rows with an after-state compare the shared profile's
    // balance as the rows before them left it.
    for (const ActionCase& c : cases)
        run(c);
}

} // namespace
