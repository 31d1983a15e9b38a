// Sign-out and the clean-up at sign-in on a real store and the real preference store.
#include "StoreFixture.h"

#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/KXCharacter.h"
#include "store/KXComic.h"
#include "store/KXGroup.h"
#include "store/KXPackage.h"
#include "store/KXSignOut.h"
#include "store/KXStoreLinks.h"

#include <QDir>
#include <QFile>

namespace {

// Before each test the fixture signs in user 42 through fake account and push links that count
// logouts and unbound aliases. It fills Settings and the real preference store, creates two empty
// files in the user directory, and saves comics, groups, a character and a downloaded package.
class SignOut : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        KXLinks::reset();
        KXStoreLinks::install(); // Settings' sign-out reaches the store through the links
        // The account reports user 42 until a test replaces this function.
        KXLinks::account().currentUserId = [] { return qint64(42); };
        KXLinks::account().logout = [this] { ++accountLogouts; };
        KXLinks::push().unbindAlias = [this](const QString& alias) { unboundAliases << alias; };
        Settings::setUserId(42);
        Settings::setInstallToken(QStringLiteral("token-42"));
        Settings::setLogin(true);
        Settings::setSettingsSFX(false);
        Settings::saveRecentBGColors({QStringLiteral("#123456")});
        Settings::setUnreadNumberWith(5, QStringLiteral("KeyUnreadNumber"));
        Settings::setUnreadNumberWith(2, QStringLiteral("KeyUnreadLike"));
        Settings::setUnreadNumberWith(3, QStringLiteral("KeyUnreadSYSTEM"));
        Settings::saveTaskSignDays(4);
        Settings::saveMyTaskDirectly({{QStringLiteral("time"), QStringLiteral("2020-01-01 00:00:00")}});
        Settings::savePackageSearchHistory({QStringLiteral("hat")});
        Preferences::standard().setValue(QStringLiteral("KeyDaySign"),
                                         QVariantMap{{QStringLiteral("type"), QStringLiteral("day_sign")}});
        Preferences::standard().setValue(QStringLiteral("KeyDaySignRewardData"),
                                         QVariantMap{{QStringLiteral("coins"), 5}});
        // The directory must exist before the two files below can be created. Each file is closed
        // when f leaves scope, leaving it empty.
        QDir().mkpath(Settings::getUserDirectory());
        for (const char* name : {"purchasedList", "DIYDownloadedList"}) {
            QFile f(QDir(Settings::getUserDirectory()).filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }

        // Two authors: 42 signs out; 43 keeps everything. Comic 3 of 42 exists only here.
        comic(1, 42, QVariant(), QStringLiteral("Published"));
        comic(2, 42, 0, QStringLiteral("Server draft"));
        comic(0, 42, 1, QStringLiteral("Local draft"));
        comic(4, 43, QVariant(), QStringLiteral("Someone else's"));
        for (qint64 user : {42, 43}) {
            auto g = KXGroup::insertInManagedObjectContext(context);
            g->setUser_idValue(user);
            // The groups get ids 420 and 430.
            g->setGroup_idValue(user * 10);
        }
        KXCharacter::insertInManagedObjectContext(context)->setDb_idValue(1);
        auto package = KXPackage::insertInManagedObjectContext(context);
        package->setDownloadedValue(1);
        package->setHideValue(0);
        // The seed is saved so the rowsOnDisk checks start from it.
        ASSERT_TRUE(context->save());
    }
    // Every key a test may write is removed from the real preference store, and the token and
    // defaults are reset, so nothing carries into the next test.
    void TearDown() override {
        KXLinks::reset();
        for (const char* key : {"KeyDaySign", "KeyDaySignRewardData", "KeySevenDayRewardData",
                                "KeyUnreadLike", "KeyUnreadSYSTEM", "KeyUnreadNumber", "KeyUserId",
                                "keyIsLogin", "taskSignDays", "KeyPackageSearchHistory"})
            Preferences::standard().remove(QLatin1String(key));
        Settings::removeInstallToken();
        Settings::resetDefaults();
        StoreFixture::TearDown();
    }
    // The comic is only inserted. The caller must save before rowsOnDisk can see it.
    void comic(qint64 comicId, qint64 author, const QVariant& mode, const QString& title) {
        auto c = KXComic::insertInManagedObjectContext(context);
        c->setComic_idValue(comicId);
        c->setAuthor_idValue(author);
        c->setMode(mode);
        c->setTitle(title);
    }
    // Titles come back sorted ascending, so expected lists are written in that order.
    QStringList titlesOnDisk() {
        QStringList titles;
        for (const auto& r :
             rowsOnDisk(FetchRequest(KXComic::entityName(), {}, {{QStringLiteral("title"), true}})))
            titles.append(r->stringValue(QStringLiteral("title")));
        return titles;
    }
    int accountLogouts = 0;
    QStringList unboundAliases;
};

// Settings::logout clears identity, token and unread counts, restores SFX, unbinds the alias once
// and calls the account logout once. It removes the task and day-sign keys but keeps an empty
// search history under its key, and deletes both user files. In the store it removes 42's comics
// with server ids, every group of 42, every character, and hides the downloaded package, then
// saves.
TEST_F(SignOut, LogoutClearsTheSignedOutUserOnly) {
    Settings::logout();
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), 0);
    EXPECT_EQ(Settings::getInstallToken(), QString());
    EXPECT_TRUE(Settings::getSettingsSFX());
    // Three colours come back although only one was saved.
    EXPECT_EQ(Settings::getRecentBGColors().size(), 3);
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNumber")), 0);
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadLike")), 0);
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadSYSTEM")), 0);
    EXPECT_EQ(unboundAliases, QStringList{QStringLiteral("user42")}); // 42 receives no more pushes here
    EXPECT_FALSE(Preferences::standard().contains(QStringLiteral("taskSignDays")));
    EXPECT_FALSE(Preferences::standard().contains(QStringLiteral("todayTaskDict")));
    EXPECT_FALSE(Preferences::standard().contains(QStringLiteral("KeyDaySign")));
    EXPECT_EQ(Settings::getPackageSearchHistory(), QVariantList());
    EXPECT_TRUE(Preferences::standard().contains(QStringLiteral("KeyPackageSearchHistory")));
    EXPECT_EQ(accountLogouts, 1);
    EXPECT_FALSE(QFile::exists(QDir(Settings::getUserDirectory()).filePath(QStringLiteral("purchasedList"))));
    EXPECT_FALSE(
        QFile::exists(QDir(Settings::getUserDirectory()).filePath(QStringLiteral("DIYDownloadedList"))));

    // The other author's comic and the device-only draft stay; the server's copies go.
    EXPECT_EQ(titlesOnDisk(), (QStringList{QStringLiteral("Local draft"), QStringLiteral("Someone else's")}));
    const auto groups = rowsOnDisk(FetchRequest(KXGroup::entityName()));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first()->int64Value(QStringLiteral("user_id")), 43);
    EXPECT_TRUE(rowsOnDisk(FetchRequest(KXCharacter::entityName())).isEmpty());
    const auto packages = rowsOnDisk(FetchRequest(KXPackage::entityName()));
    ASSERT_EQ(packages.size(), 1);
    EXPECT_EQ(packages.first()->int16Value(QStringLiteral("hide")), 1);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(SignOut, TheLocalDraftShowsAgainForItsAuthor) {
    // The user function is set again after logout, before the draft queries run.
    KXSignOut::logout();
    KXLinks::account().currentUserId = [] { return qint64(42); };
    EXPECT_TRUE(KXSignOut::comicsExist());
    // Each local-only title is wrapped in 《》.
    EXPECT_EQ(KXSignOut::checkComicOnlyInLocal(), QStringLiteral("《Local draft》"));
    KXLinks::account().currentUserId = [] { return qint64(44); };
    EXPECT_FALSE(KXSignOut::comicsExist());
}

// cleanWhenLogin keeps identity, search history, comics and groups, but removes characters. It
// stores empty maps for both reward keys instead of removing them, and zeroes the unread counts,
// without any logout or unbinding.
TEST_F(SignOut, CleanWhenLoginKeepsIdentityAndComics) {
    Settings::cleanWhenLogin();
    EXPECT_EQ(Settings::getUserId(), 42);
    EXPECT_EQ(Settings::getInstallToken(), QStringLiteral("token-42"));
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getPackageSearchHistory(), QVariantList{QStringLiteral("hat")});
    EXPECT_EQ(titlesOnDisk().size(), 4);
    EXPECT_EQ(rowsOnDisk(FetchRequest(KXGroup::entityName())).size(), 2);
    EXPECT_TRUE(rowsOnDisk(FetchRequest(KXCharacter::entityName())).isEmpty());
    EXPECT_EQ(Preferences::standard().value(QStringLiteral("KeyDaySignRewardData")).toMap(), QVariantMap());
    EXPECT_EQ(Preferences::standard().value(QStringLiteral("KeySevenDayRewardData")).toMap(), QVariantMap());
    EXPECT_TRUE(Preferences::standard().contains(QStringLiteral("KeySevenDayRewardData")));
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNumber")), 0);
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadSYSTEM")), 0); // not the next user's
    EXPECT_EQ(accountLogouts, 0);
    EXPECT_TRUE(unboundAliases.isEmpty());
}

// Clearing a user with no comics or groups triggers no save. Clearing user 43 saves once and
// removes that user's one comic.
TEST_F(SignOut, ClearingAUserWithoutComicsDoesNotSave) {
    countSaves();
    KXSignOut::clearUserComics(77);
    KXSignOut::clearUserGroups(77);
    EXPECT_EQ(saves, 0);
    KXSignOut::clearUserComics(43);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(titlesOnDisk().size(), 3);
}

// The local-only check lists drafts of every author, joined by ", ", and changes nothing: the
// character is still on disk. Once every comic is gone it returns an empty string.
TEST_F(SignOut, CheckingForLocalOnlyComicsOnlyReads) {
    EXPECT_EQ(KXSignOut::checkComicOnlyInLocal(), QStringLiteral("《Local draft》"));
    comic(0, 43, 1, QStringLiteral("B"));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(KXSignOut::checkComicOnlyInLocal(), QStringLiteral("《Local draft》, 《B》"));
    EXPECT_EQ(rowsOnDisk(FetchRequest(KXCharacter::entityName())).size(), 1);
    KXSignOut::clearUserComics(42);
    KXSignOut::clearUserComics(43);
    for (const auto& r : rowsOnDisk(FetchRequest(KXComic::entityName())))
        context->deleteObject(context->existingObject(r->objectID()));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(KXSignOut::checkComicOnlyInLocal(), QString());
}

} // namespace
