// Rows of the action table: topics, characters and search.
#include "ActionTable.h"

namespace {

// Drives a table of action cases through run, one after another. Each case calls one KXAPI
// function, and its completion hands the error and a text-building lambda to record. After the
// lambda, each case gives the controller, action and HTTP method, the parameters expected on the
// request, and optionally the exact query and post. Where a case gives a JSON reply, it replaces
// the server's answer so that odd data (two topics, an error status with data, null fields, mixed
// JSON types) can be tested. Cases without one use the test server's stored rows, and a trailing 0
// comes with an expected text while 900 comes with none.
TEST_F(ActionTableTest, TopicsCharactersAndSearch) {
    // Case order matters only for reading: each row is independent and is handed to run as it
    // stands.
    const QList<ActionCase> cases{
        {"a topic's comics go out in ascending key order and are signed in the caller's order",
         [](Outcome& o) {
             // The map is given in one order and the key list in another. The expected parameters
             // are sorted by key (page, pagesize, topic_id, type), while the query keeps the key
             // list's order topic_id, page, pagesize, type.
             KXAPI::getDrawTopicComicList({{"topic_id", 31}, {"page", 1}, {"pagesize", 20}, {"type", "hot"}},
                                          {"topic_id", "page", "pagesize", "type"},
                                          [&o](auto comics, auto topic, auto e) {
                                              // describeTopic renders the topic as its id here,
                                              // giving "31"; the next case shows it renders
                                              // "empty" for a topic with no content.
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
             // The reply's topic is an array of two objects rather than one object, and the
             // expected "topic=empty" shows the client then passes an empty topic instead of
             // picking an entry or passing null.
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
             // Only topic_id is supplied, yet the expected post also carries version "1". The
             // replaced reply has no data, so the message text is the whole outcome.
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
             // Unlike following, the expected post holds topic_id alone, with no version added.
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
             // This call takes the id as a number and no key list, and version "1" still joins the
             // parameters. The reply says "error" but holds a one-item list, and the expected
             // result is success with packages=1, so the list decides and not the status.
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
             // This is the mirror of the previous case: an ok status with an empty array must end
             // in 900 with no text. The completion ignores the packages, since nothing is expected
             // to be rendered.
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
             // The envelope is ok but its data is null, and the list call must fail with 900
             // instead of passing an empty list.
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
             // The same null data as the topic list gives the opposite result here: success with a
             // null horoscope, rendered "none".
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
             // The reply has summary 4 and a null narrate, and omits love and constellation. The
             // expected text shows the client fills love with 0 and both strings with "", so no
             // "absent" appears.
             KXAPI::getHoroscopeInfoWithParameter({{"user_id", "1001"}}, {"user_id"}, [&o](auto h, auto e) {
                 record(o, e, [&] {
                     if (!h)
                         return QStringLiteral("none");
                     // The quote marks make an empty string visible as '' and keep it distinct
                     // from an absent one.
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
             // The "ignored" key is passed, but the expected parameters are empty and the query
             // carries only m, c and a. The completion gets both the raw reply r and the parsed
             // reward.
             KXAPI::getCardGameDrawWithParameter({{"ignored", 1}}, [&o](auto r, auto reward, auto e) {
                 record(o, e, [&] {
                     // The reward text comes from the achievement's message, while number is read
                     // straight from the raw data object. If data were missing, value_or yields an
                     // undefined value whose object lookup gives 0.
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
         // The reply as the fixture keeps it (the server's own draw needs a signed-in user).
         ActionsTestBase::okEnvelope(
             QJsonObject{{"number", 3},
                         {"achievement", QJsonObject{{"id", 9901},
                                                     {"type", "card_game"},
                                                     {"user_id", 1001},
                                                     {"num", 20},
                                                     {"unit", "coins"},
                                                     {"message", "抽中 20 金币"},
                                                     {"state", 1},
                                                     {"created", "2026-12-13 09:00:00"}}},
                         {"assets", QJsonObject{{"coins", 540}, {"gems", 12}}}}),
         0,
         "抽中 20 金币 number=3"},
        {"search names its category key \"catecory\" and sends the caller's order",
         [](Outcome& o) {
             // The key is kept as "catecory", and the key list fixes the send order catecory,
             // page, size, list, keyword, which the expected parameters follow rather than the
             // map's order. Users arrive as a JSON value, counted here as an array: one entry from
             // user_list.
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
             // No key list is passed, yet the expected order is hot, page, pagesize whatever the
             // map's order. With no replaced reply, the stored keywords give a count of 3.
             KXAPI::getKeywordListWithParameter(
                 {{"pagesize", "10"}, {"page", "1"}, {"hot", "0"}}, [&o](auto k, auto e) {
                     record(o, e, [&] {
                         // The first keyword's id arrives under key_id, and the stored data makes
                         // it 11.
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
             // An empty QString means no featured or version parameter, so the query holds only m,
             // c and a.
             KXAPI::getFeatureNewsWith(QString(), [&o](auto entries, auto e) {
                 record(o, e, [&] {
                     QStringList kinds;
                     // Each entry is a variant whose index 0, 1 or 2 is mapped to comic, news or
                     // section. The stored feed yields two comics, then a news item, then a
                     // section.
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
             // A value of "2" sends featured=2 plus version=1, and the replaced empty-object reply
             // yields zero entries.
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
             // The local character has id 801, but the expected character_id is "0" because adding
             // goes through character_edit with id 0.
             auto c = std::make_shared<JSCharacter>();
             c->character_id = 801;
             c->name = QStringLiteral("小美");
             c->sex = 0;
             c->json_data = QStringLiteral("app/characters/jsons/x.json");
             c->title_thumb = QStringLiteral("app/characters/titles/x.png");
             // The saved character takes the server's id 803 from the reply. The text is -1 if the
             // saved character has no id and -2 if it is null.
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
             // The completion receives only the error, and the numeric id goes out as the string
             // "801".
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
             // Sex 0 selects the stored base character. The text gives the part count, the
             // direction number, and the first part's bound_x, or -1 when there are no parts, no
             // data or no bound_x.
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
         "parts=5 direction=1 atom=68"}, // a lady: front and back hair, face, expression, clothes
        {"clothes actions ask for page 0 with page size 998",
         [](Outcome& o) {
             // The client adds page 0 and pagesize 998 itself next to res_id. The stored list
             // returns three parts, the first with res_id 3003.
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
         "3 3003"}, // the clothes standing, then their two poses
        {"new-part markers become numbers by category; other keys are dropped",
         [](Outcome& o) {
             // describeNewTagMarkers lists categories 1 to 5 with their numbers. The stored
             // markers for sex 1 set categories 1, 4 and 5.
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
         "1=1 2=0 3=0 4=1 5=1"}, // a man's new hair (so his head) and new shirt
        {"new-part markers are the integer values of whatever the server sends",
         [](Outcome& o) {
             // Mixed JSON types reduce to integers: "3d" gives 3, 2.7 gives 2, true gives 1, the
             // array [1] gives 0, and " 7" gives 7. The output order also shows hair, face, phiz,
             // cloth and head map to categories 1 to 5.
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
    // Every case runs in list order inside this single test.
    for (const ActionCase& c : cases)
        run(c);
}

} // namespace
