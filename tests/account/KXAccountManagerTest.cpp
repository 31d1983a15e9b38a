#include "account/KXAccountManager.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>

namespace {

class KXAccountManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KXAccountManager::sharedManager().logout();
        KXAccountManager::sharedManager().reset();
    }
    static KXAccountManager& manager() { return KXAccountManager::sharedManager(); }
};

TEST_F(KXAccountManagerTest, RecordSurvivesAReloadWithTheTokenOutOfThePreferenceFile) {
    auto info = manager().currentUserInfo();
    info->detailProfile()->setValue(QJsonValue(qint64(4242)), QStringLiteral("user_id"));
    info->detailProfile()->setValue(QJsonValue(QStringLiteral("Mika")), QStringLiteral("nickname"));
    auto account = std::make_shared<JSUserAccount>();
    account->name = QStringLiteral("wechat");
    account->username = QStringLiteral("mika-w");
    account->token = QStringLiteral("secret-token-123");
    info->loginInfo()->accounts = QList<std::shared_ptr<JSUserAccount>>{account};
    manager().saveCurrentUserInfo();

    // What the preference file holds: the account without its token.
    Preferences::standard().reload();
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

    manager().reset();
    auto reloaded = manager().currentUserInfo();
    EXPECT_EQ(reloaded->detailProfile()->valueForKey(QStringLiteral("user_id")).toInteger(), 4242);
    EXPECT_EQ(reloaded->detailProfile()->valueForKey(QStringLiteral("nickname")).toString(),
              QStringLiteral("Mika"));
    ASSERT_TRUE(reloaded->loginInfo()->accounts && reloaded->loginInfo()->accounts->size() == 1);
    EXPECT_EQ(reloaded->loginInfo()->accounts->first()->token, QStringLiteral("secret-token-123"));

    manager().logout();
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey));
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
}

TEST_F(KXAccountManagerTest, ProfileUpdateCopiesAbsentValuesTooAndKeepsTheSignedInState) {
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

TEST_F(KXAccountManagerTest, WithoutARecordAnEmptyOneIsMadeAndKept) {
    auto first = manager().currentUserInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->detailProfile(), nullptr);
    EXPECT_EQ(manager().currentUserInfo(), first);
}

} // namespace
