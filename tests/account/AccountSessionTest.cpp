// Who is signed in across a sign-out, another user's sign-in and a restart of the process, and
// what the log and the files on disk keep of it: never a password, code or token.
#include "AccountServerFixture.h"

#include "core/AppPaths.h"
#include "core/SecretStore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace {

// Name of the environment variable that carries the home folder from the parent test to the child
// process; the child test skips itself when it is empty or unset, so it does nothing in an
// ordinary run.
const char* kChildHome = "TESSEL_ACCOUNT_RESTART_HOME";

// Fixture for the sign-out and restart tests: it adds helpers that write and read comics in the
// fixture's context, and one that searches the log and the home folder for secrets.
class AccountSession : public AccountServerTest {
  protected:
    // Inserts one comic and saves at once, so later fetches and the clean-up on a change of user
    // see it; a failed save ends only this helper, because a fatal assertion in a void helper
    // returns from the helper, not from the test.
    void addComic(qint64 author, int mode, const QString& title) {
        auto comic = KXComic::insertInManagedObjectContext(context);
        comic->setAuthor_idValue(author);
        comic->setMode(mode);
        comic->setTitle(title);
        ASSERT_TRUE(context->save());
    }
    // Lists the title of every stored comic, fetched with a sort on title, so comparing with an
    // expected list does not depend on insertion order.
    QStringList comicTitles() {
        QStringList titles;
        for (const auto& row :
             context->fetch(FetchRequest(KXComic::entityName(), {}, {{QStringLiteral("title"), true}})))
            titles << row->stringValue(QStringLiteral("title"));
        return titles;
    }
    // Every secret this server handed out or was given: install tokens, platform tokens, codes.
    QStringList serverSecrets() {
        // Starts from the server's install tokens and adds the token of every platform_tokens and
        // accounts row; a row without a token adds an empty string, which the search below skips.
        QStringList secrets = server->state().installTokens();
        for (const QJsonObject& row : server->state().rows(QStringLiteral("platform_tokens")))
            secrets << row.value("token").toString();
        for (const QJsonObject& row : server->state().rows(QStringLiteral("accounts")))
            secrets << row.value("token").toString();
        return secrets;
    }
    // No log line and no file under the home folder (but the secret store's) holds any of them.
    void expectNowhereButTheSecretStore(const QStringList& secrets) {
        // Searches once per secret, each time walking the whole home folder again, hidden files
        // and subfolders included.
        for (const QString& secret : secrets) {
            // Shorter strings are skipped because they could match by chance, and an empty one is
            // contained in every line; a six-digit code such as the registration code is still
            // searched.
            if (secret.size() < 6)
                continue;
            for (const QString& line : logLines)
                EXPECT_FALSE(line.contains(secret)) << "log: " << line.toStdString();
            QDirIterator files(AppPaths::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                // The secret store's file is the one place the secrets may lie; it is recognised
                // by its name at any depth of the tree.
                if (path.endsWith(QLatin1String("/secrets.json")))
                    continue;
                QFile file(path);
                // Files over 8 << 20 bytes, that is 8,388,608, and files that cannot be opened are
                // passed over rather than failed.
                if (file.size() > (8 << 20) || !file.open(QIODevice::ReadOnly))
                    continue;
                EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << path.toStdString();
            }
        }
    }
};

// Signs 1001 in and leaves traces of that user (two comics, four unread counters at 3), signs out
// as the settings page does, then signs 1002 in and checks which traces are gone and which stay.
TEST_F(AccountSession, AfterASignOutTheNextUserFindsNothingOfThePreviousOne) {
    manager().loginWithUserName("13800000001", "deer-2026");
    ASSERT_TRUE(waitForReports(1));
    markSignedIn();
    ASSERT_TRUE(boundAliases.contains(QStringLiteral("user1001")));
    addComic(1001, 1, "Only on this device");
    addComic(1001, 2, "Also on the server");
    // Each counter is set to 3, so the zero expected after 1002's sign-in shows a reset and not a
    // default.
    for (const char* key : {"KeyUnreadNumber", "KeyUnreadSYSTEM", "KeyUnreadComment", "KeyUnreadMall"})
        Settings::setUnreadNumberWith(3, QLatin1String(key));

    // Sign-out must unbind 1001's alias, clear the sign-in flag, the stored record and the WeChat
    // token, and empty the in-memory profile and account map.
    signOutLikeTheSettingsPage();
    EXPECT_TRUE(unboundAliases.contains(QStringLiteral("user1001"))); // no more pushes for 1001 here
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_FALSE(Preferences::standard().contains(KXAccountManager::kRecordKey));
    EXPECT_FALSE(SecretStore::contains(QStringLiteral("KeyAccountManager/token/wechat")));
    EXPECT_FALSE(profile()->nickname.has_value()); // gone from memory at once
    EXPECT_EQ(manager().getSnsAccountCount(), 0u);
    // After sign-out the user id belongs to the install user; it is kept to check that this user's
    // alias is unbound when 1002 signs in.
    const qint64 installUser = Settings::getUserId();
    EXPECT_NE(installUser, 1001);

    manager().loginWithUserName("13800000002", "momo-cafe");
    // Two reports in all, since the first sign-in's report was never cleared.
    ASSERT_TRUE(waitForReports(2));
    ASSERT_TRUE(reports.reports.last().succeeded);
    markSignedIn();
    EXPECT_EQ(Settings::getUserProfile()->nickname, QStringLiteral("Momo Draws"));
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr); // 1001's
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
              QStringLiteral("13800000002"));
    for (const char* key : {"KeyUnreadNumber", "KeyUnreadSYSTEM", "KeyUnreadComment", "KeyUnreadMall"})
        EXPECT_EQ(Settings::getUnreadNumberWith(QLatin1String(key)), 0) << key;
    EXPECT_TRUE(unboundAliases.contains(QStringLiteral("user%1").arg(installUser)));
    EXPECT_EQ(boundAliases.last(), QStringLiteral("user1002"));
    // Only the mode 1 comic is left; the mode 2 one, "Also on the server", is removed with the
    // change of user.
    EXPECT_EQ(comicTitles(), QStringList{"Only on this device"}); // still 1001's, for when 1001 returns
}

// Registers a user by phone and code and binds Weibo, checks that no password, code or token lies
// in the log or in any file but the secret store, then starts this binary again as a child that
// must find the same user on disk.
TEST_F(AccountSession, TheSignedInUserIsStillThereAfterARestartAndNoSecretLiesInTheOpen) {
    // Registration by phone and code, then a bound platform: every kind of secret is in play.
    installDevice();
    // The code is read from the server only after the request's callback has run, so the test
    // waits on this flag first.
    bool sent = false;
    KXAPI::RegisterByPhoneGetCheckCode({{"phone_num", "13900000777"}}, [&sent](auto, auto) { sent = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&sent] { return sent; }));
    const QString code = server->state().value("check_code:13900000777").toString();
    manager().registerWithPhone("13900000777", "kite-flyer-9", code, installInformation());
    ASSERT_TRUE(TestSupport::waitUntil([] { return manager().hasPendingRegistrationSignIn(); }));
    // Moving the clock by the whole delay fires the sign-in that registration scheduled.
    AnimationClock::advance(KXAccountManager::kRegistrationSignInDelayMs);
    ASSERT_TRUE(waitForReports(1));
    ASSERT_TRUE(reports.reports.last().succeeded);
    markSignedIn();
    // The registered user's id, passed to the child through the environment.
    const qint64 me = currentUserId();
    const ShareUser weibo = platformUser("weibo", "wb-777", "Kite");
    share->authUser = weibo;
    manager().bindSnsAccountWithPlatformName(KXSNSPlatformName::Weibo);
    // Four reports: the sign-in's one plus the three a bind gives (willAuth, auth and bind).
    ASSERT_TRUE(waitForReports(4));
    ASSERT_TRUE(reports.reports.last().succeeded);
    EXPECT_EQ(SecretStore::value(QStringLiteral("KeyAccountManager/token/weibo")), weibo.accessToken);

    // The password, the code and the Weibo token join everything the server issued, so the search
    // covers each secret that passed through.
    expectNowhereButTheSecretStore(QStringList{"kite-flyer-9", code, weibo.accessToken} + serverSecrets());
    EXPECT_FALSE(linesWith(QStringLiteral("registerWithPhone")).isEmpty()); // the values were logged, masked
    EXPECT_FALSE(linesWith(QString::fromLatin1(KXLogging::kRedacted)).isEmpty());

    // A new process on the same home folder.
    QProcess child;
    // The child gets the home folder, the expected user id and the expected Weibo token; every
    // value it checks against comes from these variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildHome), AppPaths::home());
    env.insert(QStringLiteral("TESSEL_ACCOUNT_RESTART_USER"), QString::number(me));
    env.insert(QStringLiteral("TESSEL_ACCOUNT_RESTART_TOKEN"), weibo.accessToken);
    child.setProcessEnvironment(env);
    // Merged channels put the child's error output into the text attached to each failure below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The same test binary, filtered to the child test alone.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=AccountRestartChild.*")});
    // Waits at most 60000 ms, one minute.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child also exits with 0, so the passed line with its count of one shows that the
    // child test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Runs only as the child of the test above: a fresh process reads who is signed in.
TEST(AccountRestartChild, ReadsTheSignedInUserFromDisk) {
    // Empty when this binary runs as usual, so the test reports itself as skipped.
    const QString home = qEnvironmentVariable(kChildHome);
    if (home.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    // The home is set before the manager is taken, so the manager works on the parent's folder.
    AppPaths::setHome(home);
    KXAccountManager& manager = KXAccountManager::sharedManager();
    EXPECT_TRUE(manager.isLogin());
    const auto info = manager.currentUserInfo();
    // The id is compared as text here and as a number against Settings below.
    EXPECT_EQ(info->userId(), qEnvironmentVariable("TESSEL_ACCOUNT_RESTART_USER"));
    EXPECT_EQ(info->detailProfile()->mobile, QStringLiteral("13900000777"));
    const auto weibo = manager.getSnsAccountWithPlatformName(KXSNSPlatformName::Weibo);
    ASSERT_NE(weibo, nullptr);
    EXPECT_EQ(weibo->username, QStringLiteral("wb-777"));
    EXPECT_EQ(weibo->token, qEnvironmentVariable("TESSEL_ACCOUNT_RESTART_TOKEN")); // from the secret store
    EXPECT_EQ(manager.getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
              QStringLiteral("13900000777"));
    EXPECT_EQ(Settings::getUserId(), qEnvironmentVariable("TESSEL_ACCOUNT_RESTART_USER").toLongLong());
}

} // namespace
