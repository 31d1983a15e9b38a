// The signed-in user's profile: mapping, null rules, balances and the per-user files.
#include "ModelFixtures.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/FieldTable.h"
#include "net/JSONMapper.h"
#include "store/JSPackage.h"
#include "store/JSShopItem.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"

#include <QDir>
#include <QFile>

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Adds the two nested lists, which getProperties leaves out, as relationships, and checks that the
// mapping names only real properties. first() can be empty, so callers assert on the result.
std::shared_ptr<JSUserProfile> mapProfile(const QString& fixture) {
    // The profile reply's mapping: the key list plus the two nested lists.
    const JSONMapping mapping = JSONMapping::withKeys<JSUserProfile>(JSUserProfile::getProperties())
                                    .addRelationship("user_property", "user_property")
                                    .addRelationship("sys_tags", "sys_tags");
    EXPECT_TRUE(mapping.unknownProperties().isEmpty());
    return JSONMapper::map<JSUserProfile>(load(fixture), "data", mapping).first();
}

TEST(JSUserProfile, KeyListsFollowTheDeclarationAndNameFields) {
    // getProperties follows the field declaration order but omits the two nested lists: 47 keys
    // against 49 names.
    const QStringList keys = JSUserProfile::getProperties();
    EXPECT_EQ(keys.size(), 47);
    EXPECT_EQ(keys.mid(22, 4), (QStringList{"vibration", "gems", "level", "level_name"}));
    EXPECT_EQ(keys.mid(34, 4), (QStringList{"blood_type", "user_tags", "min_exp", "allow_favorite"}));
    EXPECT_EQ(keys.last(), QStringLiteral("mycomic_count"));
    EXPECT_FALSE(keys.contains("user_property"));
    EXPECT_FALSE(keys.contains("sys_tags"));

    // allPropertyNames holds every field, with user_property and sys_tags at 38 and 39, so these
    // index checks fail if a field is added or moved.
    const QStringList names = JSUserProfile::allPropertyNames();
    EXPECT_EQ(names.size(), 49);
    EXPECT_EQ(names.first(), QStringLiteral("avatar"));
    EXPECT_EQ(names.indexOf("user_property"), 38);
    EXPECT_EQ(names.indexOf("sys_tags"), 39);
    EXPECT_EQ(names.last(), QStringLiteral("mycomic_count"));
    for (const QString& k : keys)
        EXPECT_TRUE(names.contains(k)) << k.toStdString();

    const QStringList texts = JSUserProfile::getStringProperties();
    EXPECT_EQ(texts.size(), 18);
    EXPECT_EQ(texts.last(), QStringLiteral("lty_tips"));
    for (const QString& k : texts) {
        // ASSERT stops the test before field() is dereferenced for a missing key.
        ASSERT_NE(JSUserProfile::staticDescriptor().field(k), nullptr) << k.toStdString();
        EXPECT_EQ(JSUserProfile::staticDescriptor().field(k)->kind, FieldKind::Text) << k.toStdString();
    }
}

TEST(JSUserProfile, ReplyMappedFieldByField) {
    auto p = mapProfile("profile_user_profile.json");
    ASSERT_TRUE(p);
    // text → number and number → text
    EXPECT_EQ(p->user_id, 1024);
    EXPECT_EQ(p->coins, 350);
    EXPECT_EQ(p->fans_count, 41);
    EXPECT_EQ(p->user_level, 5);
    EXPECT_EQ(p->level, QStringLiteral("5"));
    EXPECT_EQ(p->experience, QStringLiteral("420"));
    EXPECT_EQ(p->nickname, QStringLiteral("Mochi"));
    EXPECT_EQ(p->birthday, QStringLiteral("1995-04-12"));
    EXPECT_EQ(p->min_exp, 300);
    EXPECT_EQ(p->lty_tips, QStringLiteral("One free play today"));
    // null stays absent until checkValueNull
    EXPECT_FALSE(p->email.has_value());
    // user_tags is a list of texts
    ASSERT_TRUE(p->user_tags && p->user_tags->isArray());
    // user_tags is a raw JSON value and keeps the reply's two-entry array.
    EXPECT_EQ(p->user_tags->toArray().size(), 2);
    // nested lists; a non-dictionary entry is skipped
    ASSERT_TRUE(p->user_property);
    ASSERT_EQ(p->user_property->size(), 2);
    EXPECT_EQ(p->user_property->at(0)->p_score, 7);
    EXPECT_EQ(p->user_property->at(1)->p_name, QStringLiteral("Patience"));
    ASSERT_TRUE(p->sys_tags);
    ASSERT_EQ(p->sys_tags->size(), 2);
    EXPECT_EQ(p->sys_tags->at(0)->t_flag, 1);
    EXPECT_EQ(p->sys_tags->at(1)->t_name, QStringLiteral("Reader"));
    // unknown keys are dropped
    EXPECT_TRUE(p->valueForKey("password").isUndefined());
    EXPECT_FALSE(p->toJson().contains("password"));
    EXPECT_FALSE(p->toJson().contains("last_opened"));
}

TEST(JSUserProfile, CheckValueNullFollowsTheKindOfEachKey) {
    auto p = mapProfile("profile_user_profile_nulls.json");
    ASSERT_TRUE(p);
    // Each absent mapped key is filled by its kind: empty text for text keys, 0 for numbers and an
    // empty array for user_tags. The reply's user_id 77 is kept.
    p->checkValueNull();
    EXPECT_EQ(p->user_id, 77);
    EXPECT_EQ(p->nickname, QString(""));
    EXPECT_EQ(p->level, QString(""));
    EXPECT_EQ(p->birthday, QString(""));
    EXPECT_EQ(p->coins, 0);
    EXPECT_EQ(p->mycomic_count, 0);
    ASSERT_TRUE(p->user_tags);
    EXPECT_EQ(p->user_tags->toArray().size(), 0);
    EXPECT_TRUE(p->user_tags->isArray());
    // not among the mapped keys: stays absent
    EXPECT_FALSE(p->sys_tags.has_value());
    EXPECT_FALSE(p->user_property.has_value());

    // values already present are kept
    auto full = mapProfile("profile_user_profile.json");
    const QJsonObject before = full->toJson();
    // email is set before the call so that it is present; checkValueNull must leave it and every
    // other present value unchanged.
    full->email = QStringLiteral("a@example.com");
    full->checkValueNull();
    EXPECT_EQ(full->coins, 350);
    EXPECT_EQ(full->toJson().value("nickname"), before.value("nickname"));
}

// ensureNickname() sets an absent nickname to empty text and returns it; a set nickname is
// returned unchanged.
TEST(JSUserProfile, NicknameNeverReadsAbsent) {
    JSUserProfile p;
    EXPECT_EQ(p.ensureNickname(), QString(""));
    EXPECT_TRUE(p.nickname.has_value());
    p.nickname = QStringLiteral("Bo");
    EXPECT_EQ(p.ensureNickname(), QStringLiteral("Bo"));
}

// updateAssets replaces coins and gems with each value given as a number or numeric text. A null,
// missing or non-scalar value keeps the old balance, so {"coins": "35"} gives 35 coins and keeps
// 10 gems.
TEST(JSUserProfile, AssetTotalsReplaceTheBalances) {
    const struct {
        const char* assets;
        qint64 coins;
        qint64 gems;
    } cases[] = {
        {R"({"coins": null, "gems": 3})", 100, 3},        {R"({"coins": "35"})", 35, 10},
        {R"({"coins": 120, "gems": "0"})", 120, 0},       {R"({})", 100, 10},
        {R"({"coins": [1], "gems": {"a": 1}})", 100, 10}, // malformed: ignored
    };
    for (const auto& c : cases) {
        JSUserProfile p;
        p.coins = 100;
        p.gems = 10;
        p.updateAssets(parse(c.assets));
        EXPECT_EQ(p.coins, c.coins) << c.assets;
        EXPECT_EQ(p.gems, c.gems) << c.assets;
    }
    JSUserProfile p;
    p.coins = 1;
    // The single-value form converts "42" to 42, and a later null leaves 42 in place.
    p.updateAssetsforCoins(QJsonValue(QStringLiteral("42")));
    EXPECT_EQ(p.coins, 42);
    p.updateAssetsforCoins(QJsonValue(QJsonValue::Null));
    EXPECT_EQ(p.coins, 42);
}

// Links is static shared state. TearDown resets it so that a handler capturing one test's locals
// is never called in the next test.
class ProfileLinks : public ::testing::Test {
  protected:
    void TearDown() override { JSUserProfile::links() = JSUserProfile::Links(); }
};

// checkForAchievement returns true only when achievement is an object. It then adds that object's
// coins and gems, as numbers or numeric text, to the balances and passes its message to showToast.
// With no achievement or a non-object one, nothing changes and nothing is shown.
TEST_F(ProfileLinks, AchievementOfAProfileEditAddsCoinsAndShowsItsMessage) {
    QStringList toasts;
    JSUserProfile::links().showToast = [&toasts](const QString& m) { toasts.append(m); };
    JSUserProfile p;
    p.coins = 10;
    p.gems = 2;
    EXPECT_FALSE(p.checkForAchievement(parse(R"({"nickname": "x"})")));
    EXPECT_FALSE(p.checkForAchievement(parse(R"({"achievement": "oops"})")));
    EXPECT_EQ(p.coins, 10);
    EXPECT_TRUE(toasts.isEmpty());

    EXPECT_TRUE(p.checkForAchievement(parse(R"({"achievement": {"coins": 5, "message": "Nice name"}})")));
    EXPECT_EQ(p.coins, 15);
    EXPECT_EQ(p.gems, 2);
    EXPECT_EQ(toasts, QStringList{"Nice name"});

    JSUserProfile empty; // absent balances count as 0
    EXPECT_TRUE(empty.checkForAchievement(parse(R"({"achievement": {"coins": "3", "gems": 1}})")));
    EXPECT_EQ(empty.coins, 3);
    EXPECT_EQ(empty.gems, 1);
}

// updateComicGroupCountFromNet only calls the installed handler: with none it does nothing, and
// with one it makes a single call per call.
TEST_F(ProfileLinks, CountsAreAskedThroughTheInstalledClient) {
    JSUserProfile::updateComicGroupCountFromNet(); // nothing installed: nothing happens
    int calls = 0;
    JSUserProfile::links().updateComicGroupCount = [&calls]() { ++calls; };
    JSUserProfile::updateComicGroupCountFromNet();
    EXPECT_EQ(calls, 1);
}

// mycomic_count and mygroup_count (stored in group_count) are read as numbers or numeric text; a
// null or missing value keeps the old count.
TEST(JSUserProfile, ComicAndSeriesCountsOnlyWhenPresent) {
    JSUserProfile p;
    p.mycomic_count = 4;
    p.group_count = 1;
    p.updateComicGroupCount(parse(R"({"mycomic_count": 6, "mygroup_count": null})"));
    EXPECT_EQ(p.mycomic_count, 6);
    EXPECT_EQ(p.group_count, 1);
    p.updateComicGroupCount(parse(R"({"mygroup_count": "3"})"));
    EXPECT_EQ(p.mycomic_count, 6);
    EXPECT_EQ(p.group_count, 3);
}

// transitionToUserInfo builds a new JSUserInfo from the values both models share, nested sys_tags
// included. Values absent on the profile stay absent, and has_follow is not set.
TEST(JSUserProfile, TransitionToUserInfoCopiesSharedValues) {
    auto p = mapProfile("profile_user_profile.json");
    auto info = p->transitionToUserInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->user_id, 1024);
    EXPECT_EQ(info->nickname, QStringLiteral("Mochi"));
    EXPECT_EQ(info->level, QStringLiteral("5"));
    ASSERT_TRUE(info->sys_tags);
    EXPECT_EQ(info->sys_tags->size(), 2);
    EXPECT_FALSE(info->email.has_value()); // absent on the profile
    EXPECT_FALSE(info->has_follow.has_value());
}

// ---- per-user files --------------------------------------------------------------------------

class ProfileFiles : public ::testing::Test {
  protected:
    // These files live on disk across tests, so each test starts and ends without a purchase list,
    // download list or bookmarks.
    void SetUp() override { clear(); }
    void TearDown() override {
        clear();
        // The links and KXLinks are reset too, so a handler or signed-in profile does not carry
        // into the next test.
        JSUserProfile::links() = JSUserProfile::Links();
        KXLinks::reset();
    }
    static void clear() {
        JSUserProfile::removePurchaseList();
        JSUserProfile::removePackagesDownloadedList();
        JSUserProfile::removeAllBookmark();
    }
    // Writes raw bytes, creating the parent folder first, to put damaged or wrongly shaped files
    // where the model reads its own.
    static void writeRaw(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// The list is absent with no file and equals the saved object after savePurchasedList. It is
// absent again after removal or when the file holds invalid JSON.
TEST_F(ProfileFiles, PurchasedListIsWrittenReadAndRemoved) {
    EXPECT_FALSE(JSUserProfile::getPurchasedList().has_value());
    const QJsonObject list{{"7", "http://files.example.com/pkg/12.zip"}};
    ASSERT_TRUE(JSUserProfile::savePurchasedList(list));
    EXPECT_TRUE(JSUserProfile::purchasedListPath().startsWith(Settings::getUserDirectory()));
    EXPECT_EQ(JSUserProfile::getPurchasedList(), list);
    JSUserProfile::removePurchaseList();
    EXPECT_FALSE(JSUserProfile::getPurchasedList().has_value());

    writeRaw(JSUserProfile::purchasedListPath(), "{not json");
    EXPECT_FALSE(JSUserProfile::getPurchasedList().has_value());
}

// With no stored list, the call asks the getPurchaseList handler for one large page and builds an
// object from the items that have an archive. It then stores that object and calls the completion
// once, returning nothing itself. The next call returns the stored object with no request and no
// completion.
TEST_F(ProfileFiles, PurchasedListIsRequestedOnceAndBuiltFromItemsWithArchives) {
    int requests = 0;
    QVariantMap sentParameters;
    QStringList sentKeys;
    JSUserProfile::links().getPurchaseList =
        [&](const QVariantMap& parameters, const QStringList& keys,
            std::function<void(QList<std::shared_ptr<JSShopItem>>, std::optional<KXError>)> done) {
            ++requests;
            sentParameters = parameters;
            sentKeys = keys;
            done(JSONMapper::map<JSShopItem>(load("shop_items.json"), "data.purchase_list",
                                             JSShopItem::purchaseListMapping())
                     .list,
                 std::nullopt);
        };
    int completions = 0;
    std::optional<QJsonObject> received;
    auto completion = [&](std::optional<QJsonObject> list, std::optional<KXError> error) {
        ++completions;
        received = list;
        EXPECT_FALSE(error.has_value());
    };
    EXPECT_FALSE(JSUserProfile::getPurchasedListIfNotExistRequestWith(completion).has_value());
    EXPECT_EQ(requests, 1);
    // The parameter keys are passed separately from their values, in this order.
    EXPECT_EQ(sentKeys, (QStringList{"page", "pagesize", "type"}));
    EXPECT_EQ(sentParameters.value("pagesize"), QStringLiteral("10000"));
    EXPECT_EQ(completions, 1);
    const QJsonObject expected{
        {"7", "http://files.example.com/pkg/12.zip"}}; // items 9 and 10 have no archive
    EXPECT_EQ(received, expected);

    // Now stored: returned at once, no request, no completion.
    EXPECT_EQ(JSUserProfile::getPurchasedListIfNotExistRequestWith(completion), expected);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(completions, 1);
}

// A failed request passes its error with no list and writes no file. A successful empty reply is
// stored as an empty object, which then counts as existing.
TEST_F(ProfileFiles, EmptyPurchaseReplyIsStoredAndFailureStoresNothing) {
    bool fail = true;
    JSUserProfile::links().getPurchaseList =
        [&fail](const QVariantMap&, const QStringList&,
                std::function<void(QList<std::shared_ptr<JSShopItem>>, std::optional<KXError>)> done) {
            if (fail)
                done({}, KXError("KXAPI", 500, "Server error"));
            else
                done({}, std::nullopt);
        };
    std::optional<KXError> error;
    JSUserProfile::getPurchasedListIfNotExistRequestWith(
        [&error](std::optional<QJsonObject> list, std::optional<KXError> e) {
            EXPECT_FALSE(list.has_value());
            error = e;
        });
    // The handler's error code reaches the completion unchanged.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 500);
    EXPECT_FALSE(QFileInfo::exists(JSUserProfile::purchasedListPath()));

    fail = false;
    // No completion is passed here, yet the empty reply is still stored.
    JSUserProfile::getPurchasedListIfNotExistRequestWith({});
    EXPECT_EQ(JSUserProfile::getPurchasedList(), QJsonObject());
    int completions = 0;
    EXPECT_EQ(JSUserProfile::getPurchasedListIfNotExistRequestWith(
                  [&completions](std::optional<QJsonObject>, std::optional<KXError>) { ++completions; }),
              QJsonObject());
    EXPECT_EQ(completions, 0);
}

// The downloaded list is a set of ids: order is not kept, removing an unknown id changes nothing,
// and a file that holds no JSON list reads as empty.
TEST_F(ProfileFiles, DownloadedPackagesAreASet) {
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().isEmpty());
    ASSERT_TRUE(JSUserProfile::savePackagesDownloadedList({"12", "7", "30"}));
    EXPECT_EQ(JSUserProfile::getPackagesDownloadedList(), (QSet<QString>{"7", "12", "30"}));
    JSUserProfile::removeFromDownloadedListBy("12");
    JSUserProfile::removeFromDownloadedListBy("404");
    EXPECT_EQ(JSUserProfile::getPackagesDownloadedList(), (QSet<QString>{"7", "30"}));
    JSUserProfile::removePackagesDownloadedList();
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().isEmpty());

    writeRaw(JSUserProfile::downloadedListPath(), "{\"a\": 1}"); // not a list
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().isEmpty());
}

// addBookmark(comic, group, user) puts the comic at the front of that group's list and removes its
// earlier entry, so repeating the front comic leaves the list as it is.
TEST_F(ProfileFiles, BookmarkMovesTheComicToTheFront) {
    const struct {
        const char* comic;
        QStringList expected;
    } steps[] = {
        {"501", {"501"}},
        {"502", {"502", "501"}},
        {"503", {"503", "502", "501"}},
        {"501", {"501", "503", "502"}}, // read again: moved, never twice
        {"501", {"501", "503", "502"}},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(JSUserProfile::addBookmark(s.comic, "12", "77"));
        EXPECT_EQ(JSUserProfile::getGroupBookmarkByGroupId("12", "77"), s.expected) << s.comic;
    }
    EXPECT_TRUE(JSUserProfile::existBookmarkByGroupId("12", "77"));
    EXPECT_FALSE(JSUserProfile::existBookmarkByGroupId("13", "77"));
    EXPECT_TRUE(JSUserProfile::dictionary(JSUserProfile::getUserBookmarkByUserId("77"), "12"));
}

// Bookmarks are kept per user; another user's group, or a user with no file, reads as empty.
TEST_F(ProfileFiles, BookmarksArePerUserAndOutliveSignOut) {
    ASSERT_TRUE(JSUserProfile::addBookmark("501", "12", "77"));
    ASSERT_TRUE(JSUserProfile::addBookmark("601", "14", "78"));
    EXPECT_FALSE(JSUserProfile::existBookmarkByGroupId("12", "78"));
    EXPECT_FALSE(JSUserProfile::existBookmarkByGroupId("12", "79")); // no file at all
    EXPECT_TRUE(JSUserProfile::getGroupBookmarkByGroupId("12", "78").isEmpty());
    EXPECT_TRUE(JSUserProfile::getUserBookmarkByUserId("79").isEmpty());

    // Sign-out removes the purchase and download lists, not the bookmarks.
    JSUserProfile::removePurchaseList();
    JSUserProfile::removePackagesDownloadedList();
    EXPECT_EQ(JSUserProfile::getGroupBookmarkByGroupId("12", "77"), QStringList{"501"});

    // removeBookmarkByUserId removes only that user's bookmarks. removeAllBookmark deletes the
    // whole folder, which the next addBookmark creates again.
    JSUserProfile::removeBookmarkByUserId("77");
    EXPECT_FALSE(JSUserProfile::existBookmarkByGroupId("12", "77"));
    EXPECT_TRUE(JSUserProfile::existBookmarkByGroupId("14", "78"));
    JSUserProfile::removeAllBookmark();
    EXPECT_FALSE(QFileInfo::exists(Settings::getBookmarkDirectory()));
    EXPECT_FALSE(JSUserProfile::existBookmarkByGroupId("14", "78"));
    ASSERT_TRUE(JSUserProfile::addBookmark("601", "14", "78")); // the folder comes back
}

// A user id that is empty, starts with a dot, or contains .. or a slash gives no bookmark path and
// makes addBookmark fail. Empty comic or group ids fail as well.
TEST_F(ProfileFiles, BookmarkFilesStayInsideTheirFolder) {
    for (const char* bad : {"", "..", "../77", ".hidden", "a/b"}) {
        EXPECT_FALSE(JSUserProfile::addBookmark("1", "2", bad)) << bad;
        EXPECT_TRUE(JSUserProfile::bookmarkPath(bad).isEmpty()) << bad;
    }
    EXPECT_FALSE(JSUserProfile::addBookmark("", "2", "77"));
    EXPECT_FALSE(JSUserProfile::addBookmark("1", "", "77"));
    // No file may appear one level above the folder from the "../77" attempt.
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getBookmarkDirectory()).filePath("../77")));

    // A damaged file reads as empty and is replaced by the next bookmark.
    writeRaw(JSUserProfile::bookmarkPath("77"), "[1,2");
    // Invalid JSON in the file reads as an empty bookmark set rather than a failure.
    EXPECT_TRUE(JSUserProfile::getUserBookmarkByUserId("77").isEmpty());
    ASSERT_TRUE(JSUserProfile::addBookmark("9", "2", "77"));
    EXPECT_EQ(JSUserProfile::getGroupBookmarkByGroupId("2", "77"), QStringList{"9"});
}

// The two-argument addBookmark uses the user_id of the profile from KXLinks. It fails when no
// profile is set, and with user 4242 the bookmark goes to that user's file.
TEST_F(ProfileFiles, SignedInUserBookmarksUnderItsOwnId) {
    EXPECT_FALSE(JSUserProfile::addBookmark("501", "12")); // nobody signed in
    auto profile = std::make_shared<JSUserProfile>();
    profile->user_id = 4242;
    KXLinks::account().currentProfile = [profile]() { return profile; };
    ASSERT_TRUE(JSUserProfile::addBookmark("501", "12"));
    EXPECT_EQ(JSUserProfile::getGroupBookmarkByGroupId("12", "4242"), QStringList{"501"});
}

} // namespace
