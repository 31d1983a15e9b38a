// Other users, recommendations, hot authors, accounts, tags, scores, horoscope and decorations.
#include "ModelFixtures.h"
#include "net/FieldTable.h"
#include "net/JSONMapper.h"
#include "store/JS3rdPartyAccount.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSHoroscope.h"
#include "store/JSHotAuthorModel.h"
#include "store/JSInstall.h"
#include "store/JSLabel.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSRecommendUserModel.h"
#include "store/JSSystemTag.h"
#include "store/JSUserAccount.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProperty.h"
#include "store/KXAsset.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Checks one key list against a model's descriptor: its length must equal count, no key may appear
// twice (a set built from the list is smaller than the list if one repeats), and each key must
// name a descriptor field; what labels every failure so the caller's lists can be told apart.
void expectListNamesFields(const ModelDescriptor& d, const QStringList& keys, int count, const char* what) {
    EXPECT_EQ(keys.size(), count) << what;
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << what << ": duplicates";
    for (const QString& k : keys)
        EXPECT_NE(d.field(k), nullptr) << what << ": " << k.toStdString();
}

// Pins the key lists each model hands to the mapper by exact size and, where whole lists are
// compared, by exact order, so adding, dropping or moving a key in any list fails this test and
// needs a matching change here.
TEST(AccountModels, KeyListsHaveTheirKeysInOrder) {
    const auto& ui = JSUserInfo::staticDescriptor();
    expectListNamesFields(ui, JSUserInfo::getProperties(), 37, "JSUserInfo getProperties");
    expectListNamesFields(ui, JSUserInfo::getFollowersProperties(), 11, "followers");
    expectListNamesFields(ui, JSUserInfo::getFollowingProperties(), 18, "following");
    expectListNamesFields(ui, JSUserInfo::getPropertiesWithoutID(), 31, "without id");
    expectListNamesFields(ui, JSUserInfo::getStringProperties(), 15, "texts");
    // allPropertyNames holds 49 keys against 37 in getProperties, so the descriptor has fields
    // that the default user key list leaves out.
    expectListNamesFields(ui, JSUserInfo::allPropertyNames(), 49, "all");
    EXPECT_EQ(JSUserInfo::allPropertyNames().indexOf("ranking"), 34);
    // mid(9, 2) takes the tenth and eleventh keys of the following list, so these two keys must
    // keep exactly those positions.
    EXPECT_EQ(JSUserInfo::getFollowingProperties().mid(9, 2),
              (QStringList{"allow_favorite", "following_id"}));
    // The list without id leaves user_id out so a mapping can fill it by renaming the reply's "id"
    // instead, as ListsMappedWithTheirOwnKeys does.
    EXPECT_FALSE(JSUserInfo::getPropertiesWithoutID().contains("user_id"));
    // Each key of the text list must be declared as a Text field in the descriptor, not merely
    // exist.
    for (const QString& k : JSUserInfo::getStringProperties())
        EXPECT_EQ(ui.field(k)->kind, FieldKind::Text) << k.toStdString();

    expectListNamesFields(JSHotAuthorModel::staticDescriptor(), JSHotAuthorModel::getProperties(), 13, "hot");
    // Here and below whole lists are compared, so key order is tested as well as membership.
    EXPECT_EQ(JSHoroscope::getProperties(),
              (QStringList{"summary", "love", "health", "treasure", "cause", "narrate", "suitable",
                           "unsuitable", "has_unlock", "destine_id", "destine_avatar", "destine_nickname",
                           "has_follow", "constellation"}));
    expectListNamesFields(JSHoroscope::staticDescriptor(), JSHoroscope::getProperties(), 14, "horoscope");
    EXPECT_EQ(JSAvatarDecorate::getProperties(),
              (QStringList{"p_id", "p_name", "pay_type", "pay_price", "p_url", "have_flag"}));
    EXPECT_EQ(JSLabel::getProperties(), (QStringList{"t_id", "t_name", "t_flag"}));
    // JSSystemTag reports the same three names as JSLabel's list, but in a different order.
    EXPECT_EQ(JSSystemTag::allPropertyNames(), (QStringList{"t_flag", "t_id", "t_name"}));
    EXPECT_EQ(JSUserProperty::allPropertyNames(), (QStringList{"p_id", "p_score", "max_score", "p_name"}));
    // For JSUserProperty the mapped key list and the full field list are identical.
    EXPECT_EQ(JSUserProperty::getProperties(), JSUserProperty::allPropertyNames());
    EXPECT_EQ(JSUserAccount::getProperties(),
              (QStringList{"name", "username", "token", "avatarUrl", "nickname", "gender"}));
    EXPECT_EQ(JS3rdPartyAccount::getProperties(), (QStringList{"username", "name"}));
    EXPECT_EQ(KXAsset::getProperties(), (QStringList{"my_coin", "total_coin", "surplus_coin"}));
    EXPECT_EQ(KXAsset::getShopProperties(), (QStringList{"coins", "gems"}));
    // JSInstall is checked only for its field count.
    EXPECT_EQ(JSInstall::staticDescriptor().propertyNames().size(), 5);

    // The recommendation list keeps every key but another user's secrets.
    const QStringList rec = JSRecommendUserModel::getProperties();
    expectListNamesFields(JSRecommendUserModel::staticDescriptor(), rec, 45, "recommend");
    EXPECT_EQ(rec.first(), QStringLiteral("id"));
    EXPECT_EQ(rec.last(), QStringLiteral("f_fans"));
    for (const char* secret : {"password", "user_token", "installation_id"})
        EXPECT_FALSE(rec.contains(secret)) << secret;
}

// Maps the profile object with the user key list plus two relationships, so user_property and
// sys_tags become lists of nested models rather than raw JSON.
TEST(AccountModels, UserInfoReplyWithNestedListsAndNullRules) {
    const QJsonObject reply = load("users_lists.json");
    const JSONMapping mapping = JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getProperties())
                                    .addRelationship("user_property", "user_property")
                                    .addRelationship("sys_tags", "sys_tags");
    // first() takes the single model mapped from the object at data.profile.
    auto info = JSONMapper::map<JSUserInfo>(reply, "data.profile", mapping).first();
    ASSERT_TRUE(info);
    // what the client sets beside the mapping
    const QJsonObject data = reply.value("data").toObject();
    // comics and follows_count are not in the mapping; they are set by key from the data object
    // afterwards.
    info->setValue(data.value("comics"), "comics");
    info->setValue(data.value("follows_count"), "follows_count");
    // After checkValueNull the test expects empty text in birthday, an array in user_tags and zero
    // in coins and ranking, while has_follow, which the mapping never touches, stays unset.
    info->checkValueNull();

    EXPECT_EQ(info->user_id, 88);
    EXPECT_EQ(info->level, QStringLiteral("3"));
    EXPECT_EQ(info->birthday, QString("")); // a text, never a number
    ASSERT_TRUE(info->user_tags);
    EXPECT_TRUE(info->user_tags->isArray());
    EXPECT_EQ(info->coins, 0);
    EXPECT_EQ(info->follows_count, 12);
    ASSERT_TRUE(info->comics);
    EXPECT_EQ(info->comics->toArray().size(), 2);
    ASSERT_TRUE(info->user_property && info->sys_tags);
    EXPECT_EQ(info->user_property->at(0)->p_name, QStringLiteral("Humour"));
    EXPECT_EQ(info->sys_tags->at(0)->t_flag, 1);
    EXPECT_EQ(info->ranking, 0);
    EXPECT_FALSE(info->has_follow.has_value()); // not a key of getProperties
}

// Setting values by key reads "id" into user_id and stores nothing for the unknown key "foo".
TEST(AccountModels, UserInfoSetByKeyTakesIdAsUserId) {
    JSUserInfo u;
    u.setValuesForKeysWithDictionary(parse(R"({"id": 12, "nickname": "A", "foo": 1})"));
    EXPECT_EQ(u.user_id, 12);
    EXPECT_EQ(u.nickname, QStringLiteral("A"));
    EXPECT_TRUE(u.valueForKey("foo").isUndefined());
    // QJsonObject sorts its keys, and toJson includes ranking although the input never had it, so
    // the model gives ranking a value of its own.
    EXPECT_EQ(u.toJson().keys(), (QStringList{"nickname", "ranking", "user_id"}));
}

// Each reply list is mapped with its own key list, so a field outside that list stays unset.
TEST(AccountModels, ListsMappedWithTheirOwnKeys) {
    const QJsonObject reply = load("users_lists.json");
    auto fans = JSONMapper::map<JSUserInfo>(
        reply, "data.fans", JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getFollowersProperties()));
    ASSERT_EQ(fans.list.size(), 2);
    EXPECT_EQ(fans.list[0]->user_id, 1);
    EXPECT_FALSE(fans.list[0]->email.has_value());        // not a followers key
    EXPECT_FALSE(fans.list[0]->following_id.has_value()); // not a followers key
    EXPECT_EQ(fans.list[1]->allow_favorite, 0);

    auto following = JSONMapper::map<JSUserInfo>(
        reply, "data.follow_list", JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getFollowingProperties()));
    ASSERT_EQ(following.list.size(), 1);
    EXPECT_EQ(following.list[0]->likes, 140);
    // listedUserId is read from a following entry and from a fan entry, which were mapped with
    // different key lists.
    EXPECT_EQ(following.list[0]->listedUserId(), 31);
    EXPECT_EQ(fans.list[1]->listedUserId(), 2);

    // The list without id plus a rename from "id" to "user_id" makes the reply's "id" the source
    // of user_id.
    auto ranked = JSONMapper::map<JSUserInfo>(
        reply, "data.users",
        JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getPropertiesWithoutID()).addRename("id", "user_id"));
    ASSERT_EQ(ranked.list.size(), 1);
    EXPECT_EQ(ranked.list[0]->user_id, 9); // from "id"; the reply's "user_id" is not listed
    EXPECT_EQ(ranked.list[0]->rank_rating, 1);
}

// Maps the recommended users with their key list and checks that none of the secret keys or values
// below appear in the model's JSON, neither with that list nor with the default mapping.
TEST(AccountModels, RecommendedUserKeepsNoSecrets) {
    auto users = JSONMapper::map<JSRecommendUserModel>(
        load("users_lists.json"), "data.hot_users",
        JSONMapping::withKeys<JSRecommendUserModel>(JSRecommendUserModel::getProperties()));
    ASSERT_EQ(users.list.size(), 1);
    const auto& u = users.list[0];
    EXPECT_EQ(u->id, 61);
    EXPECT_EQ(u->f_fans, 320);
    EXPECT_EQ(u->comic_count, 14);
    EXPECT_DOUBLE_EQ(u->money.value_or(0), 12.5);
    EXPECT_EQ(u->experience, 1200);
    EXPECT_EQ(u->level, 7);
    EXPECT_EQ(u->created, QStringLiteral("2015-02-01 08:00:00"));
    // A number, as every key but the texts.
    EXPECT_EQ(u->valueForKey("notify_sound"), QJsonValue(2));
    const QJsonObject all = u->toJson();
    // The serialized text as a whole is searched, so a secret value would be caught under any key.
    const QByteArray text = QJsonDocument(all).toJson();
    for (const char* secret :
         {"password", "user_token", "installation_id", "tok-61-secret", "inst-61", "5f4dcc3b"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    // password is not a field of the model, so reading it gives an undefined value.
    EXPECT_TRUE(u->valueForKey("password").isUndefined());
    // The default mapping drops them as well.
    auto byDefault =
        JSONMapper::map<JSRecommendUserModel>(load("users_lists.json"), "data.hot_users").first();
    EXPECT_FALSE(QJsonDocument(byDefault->toJson()).toJson().contains("secret"));
}

// checkValueNull turns null text fields into empty strings and null number fields into zero, while
// mapped values such as group_id and destine_id stay.
TEST(AccountModels, HotAuthorAndHoroscopeNullsBecomeEmptyText) {
    const QJsonObject reply = load("users_lists.json");
    auto author = JSONMapper::map<JSHotAuthorModel>(reply, "data.hot_authors").first();
    ASSERT_TRUE(author);
    author->checkValueNull();
    EXPECT_EQ(author->avatar, QString(""));
    EXPECT_EQ(author->following, 0); // reads as not followed
    EXPECT_EQ(author->group_id, 12);
    EXPECT_EQ(author->magnum_opus, QString(""));
    EXPECT_EQ(author->created, QString(""));

    auto luck = JSONMapper::map<JSHoroscope>(reply, "data.luck").first();
    ASSERT_TRUE(luck);
    // summary is unset right after mapping and reads as zero only once checkValueNull has run.
    EXPECT_FALSE(luck->summary.has_value());
    luck->checkValueNull();
    EXPECT_EQ(luck->summary, 0); // no stars
    EXPECT_EQ(luck->health, 3);
    EXPECT_EQ(luck->unsuitable, QString(""));
    EXPECT_EQ(luck->constellation, QStringLiteral("Aries"));
    EXPECT_EQ(luck->destine_id, 702);
}

// The luck fields keep fractions: 3.5 and 0.5 are kept as they are and the text "4.5" is read as
// 4.5; value_or(-1) makes an unset field fail visibly.
TEST(AccountModels, HoroscopeLuckKeepsItsHalves) {
    const QJsonObject data{{"summary", 3.5}, {"love", 2}, {"health", "4.5"}, {"treasure", 0.5}, {"cause", 5}};
    const auto luck = JSONMapper::map<JSHoroscope>(QJsonObject{{"data", data}}, "data").first();
    ASSERT_TRUE(luck);
    EXPECT_DOUBLE_EQ(luck->summary.value_or(-1), 3.5);
    EXPECT_DOUBLE_EQ(luck->love.value_or(-1), 2);
    EXPECT_DOUBLE_EQ(luck->health.value_or(-1), 4.5);
    EXPECT_DOUBLE_EQ(luck->treasure.value_or(-1), 0.5);
    EXPECT_DOUBLE_EQ(luck->cause.value_or(-1), 5);
}

// The same "data.tags" array is mapped twice: JSLabel keeps t_flag as text ("1", "0"), JSSystemTag
// as a number (1).
TEST(AccountModels, TagsKeepTheirOwnFlagKinds) {
    const QJsonObject reply = load("users_lists.json");
    auto labels = JSONMapper::map<JSLabel>(reply, "data.tags").list;
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->t_flag, QStringLiteral("1"));
    EXPECT_EQ(labels[1]->t_flag, QStringLiteral("0"));
    auto tags = JSONMapper::map<JSSystemTag>(reply, "data.tags").list;
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0]->t_flag, 1);
    EXPECT_EQ(tags[1]->t_name, QStringLiteral("Painter"));

    auto pendant = JSONMapper::map<JSAvatarDecorate>(reply, "data.pendants").first();
    ASSERT_TRUE(pendant);
    EXPECT_EQ(pendant->pay_price, 30);
    EXPECT_EQ(pendant->have_flag, 1);

    auto accounts = JSONMapper::map<JS3rdPartyAccount>(reply, "data.accounts").list;
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[1]->name, QStringLiteral("weibo"));
}

// Encoding then decoding a property gives back the same JSON and score.
TEST(AccountModels, ArchivesReadBackTheirValues) {
    JSUserProperty p;
    p.p_id = 1;
    p.p_score = 7;
    p.max_score = 10;
    p.p_name = QStringLiteral("Humour");
    auto back = JSUserProperty::decode(p.encode());
    EXPECT_EQ(back->toJson(), p.toJson());
    EXPECT_EQ(back->p_score, 7);

    // Decoding a partial dictionary leaves missing keys such as t_flag unset; a text flag "x"
    // survives decode, encode and decode again, and t_name stays unset throughout.
    auto tag = JSSystemTag::decode(parse(R"({"t_id": 4, "t_name": "Writer"})"));
    EXPECT_EQ(tag->t_id, 4);
    EXPECT_FALSE(tag->t_flag.has_value());
    auto label = JSLabel::decode(JSLabel::decode(parse(R"({"t_id": 4, "t_flag": "x"})"))->encode());
    EXPECT_EQ(label->t_flag, QStringLiteral("x"));
    EXPECT_FALSE(label->t_name.has_value());
}

// One model is mapped from two objects with two key lists: asset_info fills the three coin
// figures, asset fills coins and gems, and my_coin stays unset in the second because it is not a
// shop key.
TEST(AccountModels, AssetFiguresAtTheirKeyPaths) {
    const QJsonObject reply = load("users_lists.json");
    auto figures = JSONMapper::map<KXAsset>(reply, "data.asset_info",
                                            JSONMapping::withKeys<KXAsset>(KXAsset::getProperties()))
                       .first();
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->my_coin, 80);
    EXPECT_EQ(figures->total_coin, 200);
    EXPECT_EQ(figures->surplus_coin, 120);
    auto balances = JSONMapper::map<KXAsset>(reply, "data.asset",
                                             JSONMapping::withKeys<KXAsset>(KXAsset::getShopProperties()))
                        .first();
    ASSERT_TRUE(balances);
    EXPECT_EQ(balances->coins, 70);
    EXPECT_EQ(balances->gems, 3);
    EXPECT_FALSE(balances->my_coin.has_value());
}

// A fresh record has neither profile nor accounts; toJson nests the profile as an object under
// "profile" and the accounts as an array of objects under "accounts".
TEST(AccountModels, LoginRecordHoldsProfileAndAccounts) {
    JSLoginUserInfo record;
    EXPECT_FALSE(record.profile);
    EXPECT_FALSE(record.accounts.has_value());
    auto account = std::make_shared<JSUserAccount>();
    account->setValuesForKeysWithDictionary(parse(R"({"name": "email", "token": "t", "username": "a@b.c"})"));
    record.accounts = QList<std::shared_ptr<JSUserAccount>>{account};
    record.profile = std::make_shared<JSUserProfile>();
    record.profile->user_id = 5;
    const QJsonObject json = record.toJson();
    EXPECT_EQ(json.value("profile").toObject().value("user_id"), 5);
    EXPECT_EQ(json.value("accounts").toArray().at(0).toObject().value("username"), QStringLiteral("a@b.c"));
}

// Each reply is wrong somewhere: a list or text where the profile object goes, wrongly typed
// fields inside it, null data, or no data; the mapper may return no model, but any it returns must
// hold an array in user_tags and zero coins (even from "12abc") after checkValueNull.
TEST(AccountModels, MalformedRepliesNeverCrash) {
    const char* replies[] = {
        R"({"data": {"profile": [1, 2, 3]}})",
        R"({"data": {"profile": "text"}})",
        R"({"data": {"profile": {"user_id": {"nested": 1}, "user_tags": "a", "sys_tags": {"t_id": "x"},
                                 "user_property": "no", "coins": "12abc", "nickname": [1]}}})",
        R"({"data": null})",
        R"({})",
    };
    for (const char* r : replies) {
        auto mapped = JSONMapper::map<JSUserInfo>(parse(r), "data.profile");
        for (const auto& u : mapped.list) {
            u->checkValueNull();
            EXPECT_TRUE(u->user_tags && u->user_tags->isArray());
            EXPECT_EQ(u->coins, 0);
        }
    }
}

} // namespace
