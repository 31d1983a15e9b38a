/*
 * Tests how URLs are built from the manager's current configuration: file URLs for stored paths,
 * and share page URLs whose query changes with the environment. useEnvironment replaces the
 * configuration in memory through setConfigData, so a case can switch environment without a fetch
 * or stored file. reset() clears the singleton, overrides, stored file, links and share builder
 * before and after each test.
 */
#include "api/NSURLKXServer.h"
#include "api/KXServerManager.h"

#include "core/AppConfig.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Salt appended to the id before hashing, used to check what KXUtil::jsonId returns.
const QString kSalt = QStringLiteral("tesselDevSalt016");

class NSURLKXServerTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        KXServerManager::sharedInstance().resetForTesting();
        AppConfig::clearOverrides();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.6.0"));
        QFile::remove(Settings::getAppConfigPath());
        KXLinks::reset();
        KXUtil::setShareComicURLBuilder({});
    }
    // A full entry with https hosts; between cases only the environment changes.
    static void useEnvironment(const QString& environment) {
        KXServerManager::sharedInstance().setConfigData(
            QVariantMap{{"version", "2.6.0"},
                        {"environment", environment},
                        {"api", "https://api.example.com/secure/"},
                        {"qiniu_public", "https://config.example.com/resources/"},
                        {"qiniu_server", "https://files.example.com/"},
                        {"share_external", "https://share.example.com/"}});
    }
};

TEST_F(NSURLKXServerTest, FileURLs) {
    useEnvironment("production");
    struct Case {
        bool isPublic;
        QString path;
        QString expected; // empty: no URL
    };
    // Relative paths are joined to the files host, or for public ones to the resources path.
    // Absolute http or https URLs pass through unchanged, and empty or null paths give an empty
    // URL.
    const Case cases[] = {
        {false, "app/comics/titles/a.jpg", "https://files.example.com/app/comics/titles/a.jpg"},
        {true, "packages/p1.zip", "https://config.example.com/resources/packages/p1.zip"},
        {false, "http://cdn.example.com/x.png", "http://cdn.example.com/x.png"},
        {false, "https://cdn.example.com/x.png", "https://cdn.example.com/x.png"},
        {true, "https://cdn.example.com/y.png", "https://cdn.example.com/y.png"},
        {false, "", ""},
        {true, QString(), ""},
    };
    for (const Case& c : cases) {
        const QUrl url = c.isPublic ? NSURLKXServer::urlWithQiniuPublicImagePath(c.path)
                                    : NSURLKXServer::urlWithQiniuImagePath(c.path);
        if (c.expected.isEmpty())
            EXPECT_TRUE(url.isEmpty()) << c.path.toStdString();
        else
            EXPECT_EQ(url.toString(), c.expected) << c.path.toStdString();
    }
}

TEST_F(NSURLKXServerTest, SharePagesByEnvironment) {
    const QString jsonId = KXUtil::jsonId("1234");
    // jsonId is the hex MD5 of the id followed by the salt, so the expected share URLs can be
    // built here.
    ASSERT_EQ(
        jsonId,
        QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("1234") + kSalt.toUtf8(), QCryptographicHash::Md5).toHex()));
    struct Case {
        QString environment;
        std::function<QUrl()> build;
        QString expected;
    };
    // How the environment shows differs by page. Groups add mode=staging only on staging, and news
    // uses official on production. Topics carry the environment name. Comics add mode=staging
    // before locale only when their flag is true.
    const Case cases[] = {
        {"production", [] { return NSURLKXServer::urlOfQiniuShareAppWithUserID(42); },
         "https://share.example.com/shareApp.html?user_id=42"},
        {"production", [] { return NSURLKXServer::urlOfQiniuShareComicWithComicID(1234, "zh-cn", false); },
         "https://share.example.com/?json_id=" + jsonId + "&locale=zh-cn"},
        {"production", [] { return NSURLKXServer::urlOfQiniuShareComicWithComicID(1234, "en-us", true); },
         "https://share.example.com/?json_id=" + jsonId + "&mode=staging&locale=en-us"},
        {"production", [] { return NSURLKXServer::urlOfQiniuShareGroupWithGroupID(7); },
         "https://share.example.com/?group_id=7"},
        {"staging", [] { return NSURLKXServer::urlOfQiniuShareGroupWithGroupID(7); },
         "https://share.example.com/?group_id=7&mode=staging"},
        {"uat", [] { return NSURLKXServer::urlOfQiniuShareGroupWithGroupID(7); },
         "https://share.example.com/?group_id=7"},
        {"production", [] { return NSURLKXServer::urlOfQiniuShareNewsWithNewsID(9); },
         "https://share.example.com/?news_id=9&mode=official"},
        {"staging", [] { return NSURLKXServer::urlOfQiniuShareNewsWithNewsID(9); },
         "https://share.example.com/?news_id=9&mode=staging"},
        {"production", [] { return NSURLKXServer::urlOfQiniuShareTopicWithTopicID(5); },
         "https://share.example.com/shareTopic.html?topic_id=5&mode=production"},
        {"uat", [] { return NSURLKXServer::urlOfQiniuShareTopicWithTopicID(5); },
         "https://share.example.com/shareTopic.html?topic_id=5&mode=uat"},
    };
    for (const Case& c : cases) {
        useEnvironment(c.environment);
        // FullyEncoded compares the exact query text, including the order of parameters.
        EXPECT_EQ(c.build().toString(QUrl::FullyEncoded), c.expected) << c.expected.toStdString();
    }
}

TEST_F(NSURLKXServerTest, FoundationComicLinkUsesTheInstalledBuilder) {
    useEnvironment("production");
    // reset() cleared the share builder, so KXUtil returns an empty URL until installLinks
    // installs one that matches NSURLKXServer's comic link.
    EXPECT_TRUE(KXUtil::makeMangaURL("1234", "zh-cn", false).isEmpty());
    KXServerManager::installLinks();
    EXPECT_EQ(KXUtil::makeMangaURL("1234", "zh-cn", true).toString(QUrl::FullyEncoded),
              "https://share.example.com/?json_id=" + KXUtil::jsonId("1234") + "&mode=staging&locale=zh-cn");
}

} // namespace
