/*
 * Tests the shared account manager singleton against the preference store, the secret store and a
 * fake share client installed through AppServices. Because every test uses the one singleton, the
 * fixture logs out and resets it before and after each test, so each test starts with no stored
 * record, no tokens and no recorded cancellations. The tests cover how the record is saved and
 * loaded, including tokens kept in SecretStore and the account list rebuilt by platform. They also
 * cover the platform name, identifier and share type mappings, what logout clears, and balance
 * updates that stay in memory but post a notification.
 */
#include "account/KXAccountManager.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "support/FakeShareClient.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class KXAccountManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fake is installed before logout so any authorizations logout cancels land in it; the
        // list is cleared afterwards so each test counts only its own cancellations.
        share = std::make_shared<FakeShareClient>();
        AppServices::setShareClient(share);
        // Logout removes the stored record and the tokens, and reset then drops the in-memory
        // record, so the next currentUserInfo starts from an empty store.
        KXAccountManager::sharedManager().logout();
        KXAccountManager::sharedManager().reset();
        share->cancelledAuthorizations.clear();
    }
    void TearDown() override {
        manager().logout();
        manager().reset();
        // Unset here so no later test reaches this fixture's fake through AppServices.
        AppServices::setShareClient(nullptr);
    }
    static KXAccountManager& manager() { return KXAccountManager::sharedManager(); }
    // The identifier goes into name, which the manager maps to a platform. The token defaults to
    // absent, so accounts built without one show what happens to a missing token.
    static std::shared_ptr<JSUserAccount> account(const QString& identifier, const QString& username,
                                                  std::optional<QString> token = std::nullopt) {
        auto a = std::make_shared<JSUserAccount>();
        a->name = identifier;
        a->username = username;
        a->token = token;
        return a;
    }
    // The stored record as the preference store holds it.
    static QJsonObject storedRecord() {
        // A missing key gives an empty map and so an empty object, letting assertions on absent
        // fields fail cleanly instead of crashing.
        return QJsonObject::fromVariantMap(
            Preferences::standard().value(KXAccountManager::kRecordKey).toMap());
    }
    static void storeRecord(const QJsonObject& record) {
        Preferences::standard().setValue(KXAccountManager::kRecordKey, record.toVariantMap());
    }
    std::shared_ptr<FakeShareClient> share;
};

// The record is split between two stores: the profile and account list go to the preferences
// without tokens, and each token goes to SecretStore under "KeyAccountManager/token/" plus the
// account's identifier.
TEST_F(KXAccountManagerTest, RecordSurvivesAReloadWithTheTokenOutOfThePreferenceFile) {
    auto info = manager().currentUserInfo();
    info->detailProfile()->setValue(QJsonValue(qint64(4242)), QStringLiteral("user_id"));
    info->detailProfile()->setValue(QJsonValue(QStringLiteral("Mika")), QStringLiteral("nickname"));
    auto account = std::make_shared<JSUserAccount>();
    account->name = QStringLiteral("wechat");
    account->username = QStringLiteral("mika-w");
    account->token = QStringLiteral("secret-token-123");
    // addSnsAccount fills the manager's platform map, which is the list saveCurrentUserInfo
    // writes.
    manager().addSnsAccount(account); // the record's accounts are the map's
    manager().saveCurrentUserInfo();

    // What the preference file holds: the account without its token.
    Preferences::standard().reload();
    // Read straight from the store rather than through the manager, so the check sees what was
    // written and not the in-memory copy.
    const QVariantList accounts = Preferences::standard()
                                      .value(KXAccountManager::kRecordKey)
                                      .toMap()
                                      .value(QStringLiteral("accounts"))
                                      .toList();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.first().toMap().value(QStringLiteral("username")).toString(),
              QStringLiteral("mika-w"));
    EXPECT_FALSE(accounts.first().toMap().contains(QStringLiteral("token")));
    EXPECT_EQ(SecretStore::value(QStringLiteral("KeyAccountManager/token/wechat")),
              QStringLiteral("secret-token-123"));

    // After reset, currentUserInfo has to rebuild the record from the preferences and fetch the
    // token back from SecretStore.
    manager().reset();
    auto reloaded = manager().currentUserInfo();
    EXPECT_EQ(reloaded->detailProfile()->valueForKey(QStringLiteral("user_id")).toInteger(), 4242);
    EXPECT_EQ(reloaded->detailProfile()->valueForKey(QStringLiteral("nickname")).toString(),
              QStringLiteral("Mika"));
    ASSERT_TRUE(reloaded->loginInfo()->accounts && reloaded->loginInfo()->accounts->size() == 1);
    EXPECT_EQ(reloaded->loginInfo()->accounts->first()->token, QStringLiteral("secret-token-123"));

    // Logout deletes both halves: the record key and the token entry.
    manager().logout();
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey));
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
}

// updateUserDetailedProfile replaces the profile field by field, absent ones included. "intro" is
// missing from the fresh profile, so it disappears. The record is stored but the login flag is
// left unchanged.
TEST_F(KXAccountManagerTest, ProfileUpdateCopiesAbsentValuesTooAndKeepsTheSignedInState) {
    // The flag is cleared first so the test can show the update does not set it.
    Settings::setLogin(false);
    auto info = manager().currentUserInfo();
    info->detailProfile()->setValue(QJsonValue(QStringLiteral("old intro")), QStringLiteral("intro"));
    auto fresh = std::make_shared<JSUserProfile>();
    fresh->setValue(QJsonValue(qint64(7)), QStringLiteral("user_id"));
    manager().updateUserDetailedProfile(fresh);
    EXPECT_EQ(info->detailProfile()->valueForKey(QStringLiteral("user_id")).toInteger(), 7);
    EXPECT_FALSE(info->detailProfile()->hasValueForKey(QStringLiteral("intro")));
    EXPECT_FALSE(manager().isLogin());
    EXPECT_TRUE(Preferences::standard().contains(KXAccountManager::kRecordKey));
}

// The empty record made on first access is cached: a second call returns the same pointer.
TEST_F(KXAccountManagerTest, WithoutARecordAnEmptyOneIsMadeAndKept) {
    auto first = manager().currentUserInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->detailProfile(), nullptr);
    EXPECT_EQ(manager().currentUserInfo(), first);
}

// Each row is checked in every direction it supports. Share type 99 is shared by three names, so
// it cannot map back and its reverse lookup is skipped.
TEST_F(KXAccountManagerTest, PlatformNamesIdentifiersAndShareTypesLinkBothWays) {
    struct Row {
        QString name;
        QString identifier;
        int shareType;
    };
    const QList<Row> table = {
        {KXSNSPlatformName::QQ, "qq", 6},
        {KXSNSPlatformName::Wechat, "wechat", 22},
        {KXSNSPlatformName::Weibo, "weibo", 1},
        {KXSNSPlatformName::Facebook, "facebook", 10},
        {KXSNSPlatformName::Twitter, "twitter", 11},
        {KXSNSPlatformName::Google, "google", 14},
        {KXSNSPlatformName::Email, "kSNSPlatformName_Email", 99},
        {KXSNSPlatformName::Phone, "kSNSPlatformName_Phone", 99},
        {KXSNSPlatformName::UnverifiedPhone, "Unverified Phone", 99},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(KXAccountManager::identifierWithPlatformName(row.name), row.identifier);
        EXPECT_EQ(KXAccountManager::platformNameWithIdentifier(row.identifier), row.name);
        EXPECT_EQ(KXAccountManager::shareTypeFromPlatformName(row.name), row.shareType);
        if (row.shareType != 99)
            EXPECT_EQ(KXAccountManager::platformNameFromShareType(row.shareType), row.name);
    }
    // The mapping is many-to-one: both 22 and 23 give WeChat, but WeChat gives 22.
    EXPECT_EQ(KXAccountManager::platformNameFromShareType(23),
              KXSNSPlatformName::Wechat); // moments sign in as WeChat
    // Unmapped share types give an empty name rather than a default platform.
    for (int other : {0, 24, 99, 5})
        EXPECT_TRUE(KXAccountManager::platformNameFromShareType(other).isEmpty()) << other;
    EXPECT_TRUE(KXAccountManager::identifierWithPlatformName("kSNSPlatformName_Line").isEmpty());
    EXPECT_TRUE(KXAccountManager::platformNameWithIdentifier("line").isEmpty());
    EXPECT_EQ(KXAccountManager::shareTypeFromPlatformName(KXSNSPlatformName::FirstLogin), 99);
    // Compared as a QStringList, so the order of the supported names is part of the expected
    // result.
    EXPECT_EQ(KXAccountManager::supportedSnsAccountPlatformNames(),
              (QStringList{KXSNSPlatformName::Facebook, KXSNSPlatformName::Google, KXSNSPlatformName::QQ,
                           KXSNSPlatformName::Twitter, KXSNSPlatformName::Weibo, KXSNSPlatformName::Wechat}));
}

// A fresh record keeps "no list" apart from "empty list": the account list and the bound
// dictionary are unset, not empty. Nothing is written until a save.
TEST_F(KXAccountManagerTest, AFreshInstallHasAnEmptyRecordThatIsNotStored) {
    const auto info = manager().currentUserInfo();
    EXPECT_TRUE(info->detailProfile()->toJson().isEmpty());
    EXPECT_FALSE(info->loginInfo()->accounts.has_value());
    EXPECT_FALSE(manager().boundSnsAccountDictionary().has_value());
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey));
    // With no user_id the identifier renders as the literal text "(null)".
    EXPECT_EQ(info->userId(), QStringLiteral("(null)"));
    // With the IsLogin setting removed, isLogin reports false.
    Preferences::standard().remove(QString::fromLatin1(SettingsKey::IsLogin));
    EXPECT_FALSE(manager().isLogin());
}

// Only fields that hold a value are written: the unset nickname is absent from the stored profile
// rather than null, and it is absent again after reload.
TEST_F(KXAccountManagerTest, TheRecordKeepsExactlyThePresentValues) {
    auto profile = manager().currentUserInfo()->detailProfile();
    profile->coins = 12;
    // 4294967297 is 2^32 + 1, so the round trip shows user_id keeps bits above 32.
    profile->user_id = Q_INT64_C(4294967297);
    auto property = std::make_shared<JSUserProperty>();
    property->p_id = 1;
    property->p_name = QStringLiteral("想象力");
    profile->user_property = QList<std::shared_ptr<JSUserProperty>>{property};
    // No token is given here; after reload the account's token is still absent rather than an
    // empty string.
    manager().addSnsAccount(account("qq", "q-1")); // no token
    manager().save();

    const QJsonObject stored = storedRecord();
    EXPECT_FALSE(stored.value("profile").toObject().contains("nickname"));
    EXPECT_EQ(stored.value("profile").toObject().value("coins").toInteger(), 12);

    manager().reset();
    const auto restored = manager().currentUserInfo();
    EXPECT_FALSE(restored->detailProfile()->nickname.has_value());
    EXPECT_EQ(restored->detailProfile()->coins, 12);
    EXPECT_EQ(restored->userId(), QStringLiteral("4294967297"));
    ASSERT_TRUE(restored->detailProfile()->user_property.has_value());
    ASSERT_EQ(restored->detailProfile()->user_property->size(), 1);
    EXPECT_EQ(restored->detailProfile()->user_property->first()->p_name, QStringLiteral("想象力"));
    const auto qq = manager().getSnsAccountWithPlatformName(KXSNSPlatformName::QQ);
    ASSERT_NE(qq, nullptr);
    EXPECT_FALSE(qq->token.has_value());
}

// Loading rebuilds the account map keyed by platform. A duplicate identifier overwrites the
// earlier one, so the map holds one account whose username is "second".
TEST_F(KXAccountManagerTest, LoadingPutsTheAccountsIntoTheMapByPlatform) {
    // Two "qq" accounts end as one, the later; an identifier outside the table is left out.
    storeRecord(QJsonObject{{"profile", QJsonObject{{"user_id", 5}}},
                            {"accounts", QJsonArray{QJsonObject{{"name", "qq"}, {"username", "first"}},
                                                    QJsonObject{{"name", "line"}, {"username", "x"}},
                                                    QJsonObject{{"name", "qq"}, {"username", "second"}}}}});
    // Returns true even though one account was skipped: an unknown identifier does not make the
    // load fail.
    EXPECT_TRUE(manager().loadUserInfoFromFile());
    EXPECT_EQ(manager().getSnsAccountCount(), 1u);
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::QQ)->username,
              QStringLiteral("second"));

    // After the next store the unknown account is gone from the record too.
    manager().save();
    // The record is rewritten from the map, so the skipped "line" account is dropped from the
    // store as well.
    EXPECT_EQ(storedRecord().value("accounts").toArray().size(), 1);

    // Storing with an empty map writes an empty list, whatever the record held.
    manager().removeSnsAccountWithPlatformName(KXSNSPlatformName::QQ);
    manager().save();
    EXPECT_TRUE(storedRecord().value("accounts").isArray());
    EXPECT_TRUE(storedRecord().value("accounts").toArray().isEmpty());
    // After a load the bound dictionary exists, so emptying it leaves a value of size zero, unlike
    // the unset one on a fresh install.
    EXPECT_EQ(manager().boundSnsAccountDictionary()->size(), 0);
}

// A stored value that is not a map makes loading fail. The manager falls back to an empty record
// and leaves the stored value in place.
TEST_F(KXAccountManagerTest, AnUnreadableRecordFallsBackToAnEmptyOneAndStays) {
    Preferences::standard().setValue(KXAccountManager::kRecordKey, QStringLiteral("not a record"));
    EXPECT_FALSE(manager().loadUserInfoFromFile());
    EXPECT_FALSE(manager().currentUserInfo()->detailProfile()->user_id.has_value());
    EXPECT_EQ(Preferences::standard().value(KXAccountManager::kRecordKey).toString(),
              QStringLiteral("not a record"));
}

// An "Unverified Phone" account is kept out of the saved list but stays in the map. Here 2
// accounts are in memory and 1 is stored.
TEST_F(KXAccountManagerTest, APhoneNumberWaitingForItsCodeIsNeverStored) {
    manager().addSnsAccount(account("Unverified Phone", "13900000001"));
    manager().addSnsAccount(account("kSNSPlatformName_Phone", "13800000001"));
    manager().save();
    const QJsonArray stored = storedRecord().value("accounts").toArray();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toObject().value("username").toString(), QStringLiteral("13800000001"));
    EXPECT_EQ(manager().getSnsAccountCount(), 2u); // it stays in memory
}

// Logout cancels the share client authorization for each platform account: qq gives QZone and
// wechat gives WechatSession. The phone account adds no cancellation, which is why there are 2.
TEST_F(KXAccountManagerTest, LogoutForgetsTheUserAtOnceAndCancelsThePlatforms) {
    auto profile = manager().currentUserInfo()->detailProfile();
    profile->user_id = 1001;
    profile->nickname = QStringLiteral("小鹿酱");
    manager().addSnsAccount(account("qq", "q-1", QStringLiteral("qq-secret")));
    manager().addSnsAccount(account("wechat", "w-1", QStringLiteral("wx-secret")));
    manager().addSnsAccount(account("kSNSPlatformName_Phone", "13800000001"));
    manager().save();
    // Checked first so that the token's absence after logout shows a deletion.
    ASSERT_TRUE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/qq")));

    manager().logout();
    EXPECT_EQ(manager().getSnsAccountCount(), 0u);
    EXPECT_EQ(share->cancelledAuthorizations.size(), 2);
    EXPECT_TRUE(share->cancelledAuthorizations.contains(SharePlatform::QZone));
    EXPECT_TRUE(share->cancelledAuthorizations.contains(SharePlatform::WechatSession));
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey));
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/qq")));
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
    // Nothing of the user who left shows to the next one.
    EXPECT_FALSE(manager().currentUserInfo()->detailProfile()->nickname.has_value());
    EXPECT_FALSE(manager().currentUserInfo()->detailProfile()->user_id.has_value());
}

// Binding is answered from the share client's authorized set, not from the manager's account map.
// QQ is found through QZone, while Email and unknown names always give false.
TEST_F(KXAccountManagerTest, BoundPlatformsAreTheShareClientsAuthorizations) {
    share->authorized.insert(SharePlatform::QZone);
    EXPECT_TRUE(manager().hasBoundSnsAccountWithPlatformName(KXSNSPlatformName::QQ));
    EXPECT_FALSE(manager().hasBoundSnsAccountWithPlatformName(KXSNSPlatformName::Weibo));
    EXPECT_FALSE(manager().hasBoundSnsAccountWithPlatformName(KXSNSPlatformName::Email));
    EXPECT_FALSE(manager().hasBoundSnsAccountWithPlatformName(QStringLiteral("nothing")));
}

// updateAssets skips keys whose value is null, so coins stays 40 while gems becomes 7. Each call
// posts UserProfileChanged once. updateAssetsforCoins accepts a string and stores 120.
TEST_F(KXAccountManagerTest, BalancesChangeInMemoryAndAreAnnouncedOnce) {
    int posts = 0;
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, KXFoundationNotification::UserProfileChanged,
                                                    [&posts](const Notification&) { ++posts; });
    auto profile = manager().currentUserInfo()->detailProfile();
    profile->coins = 40;
    manager().updateAssets(QJsonObject{{"coins", QJsonValue::Null}, {"gems", 7}});
    EXPECT_EQ(profile->coins, 40);
    EXPECT_EQ(profile->gems, 7);
    EXPECT_EQ(posts, 1);
    manager().updateAssetsforCoins(QJsonValue(QStringLiteral("120")));
    EXPECT_EQ(profile->coins, 120);
    EXPECT_EQ(posts, 2);
    // Balance updates change only the in-memory profile; a separate save is needed to store them.
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey)); // not stored by itself
}

} // namespace
