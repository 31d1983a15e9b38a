// The translation tables the build compiles: every text the app shows has its Simplified Chinese
// form, under the context the code looks it up in, and the keys that are not themselves texts
// (split sentences, long category names) read as English with the English table.
#include "SourceTexts.h"
#include "core/Bundle.h"
#include "core/Localization.h"
#include "foundation/KXUtil.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

struct Text {
    const char* context;
    const char* english;
};

// The texts the code shows, by the context it translates them in.
const Text kTexts[] = {
    {"Tessel", "CANCEL"},
    {"Tessel", "Cancel"},
    {"Tessel", "OK"},
    {"Tessel", "Back"},
    {"Tessel", "Close"},
    {"Tessel", "Skip"},
    {"Tessel", "Enter"},
    {"Tessel", "Reload"},
    {"Tessel", "Publish"},
    {"Tessel", "Tag"},
    {"Tessel", "Choose Tags"},
    {"Tessel", "Title"},
    {"Tessel", "Welcome"},
    {"Tessel", "Sign in"},
    {"Tessel", "Signing in arrives in a later version."},
    {"Tessel", "Please wait ..."},
    {"Tessel", "Bad network traffic, please try again"},
    {"Tessel", "Packages are still being downloaded, please wait ..."},
    {"Tessel", "Secret"},
    {"Tessel", "Outerspace"},
    {"Tessel", "This comic is about ..."},
    {"Tessel", "This comic cannot be opened: its document is damaged."},
    {"Tessel", "The comic could not be saved."},
    {"Tessel", "File removed successfully from qiniu."},
    {"Tessel", "The reply could not be read."},
    {"Tessel", "The server could not complete the request."},
    {"Tessel", "The server answered with an unexpected status."},
    {"Tessel", "The server address is not allowed."},
    {"Tessel", "The request is missing a required value."},
    {"Tessel", "Classic characters"},
    {"Tessel", "Beauty characters"},
    {"Tessel", "Mysterious chest"},
    {"Tessel", "Just take it!!"},
    {"Tessel", "Already X days in Tessel Part1"},
    {"Tessel", "Already X days in Tessel Part2"},
    {"Tessel", "Consecutive sign X day Part1"},
    {"Tessel", "Consecutive sign X day Part2"},
    {"Tessel", "Manga"},
    {"Tessel", "Serial"},
    {"Tessel", "Already the first one."},
    {"Tessel", "Already the last one."},
    {"Tessel", "Warning"},
    {"Tessel", "You are about to open an external link in Safari, please confirm that that is ok."},
    {"Tessel", "Authentication Challenge"},
    {"Tessel", "%1 requires user name and password"},
    {"Tessel", "User"},
    {"Tessel", "Password"},
    {"Tessel", "Comics cannot be shown right now. Please restart the app."},
    {"Tessel", "Base Pack"},
    {"Tessel", "Purchasing"},
    {"Tessel", "Downloading resources"},
    {"Tessel", "START_CREATE"},
    {"Tessel", "This package cannot be downloaded."},
    {"Tessel", "The download was cancelled."},
    {"Tessel", "Comic not found."},
    {"Tessel", "Character not found."},
    {"Tessel", "bg not found."},
    {"Tessel", "The file's path is not allowed."},
    {"HomeTabController", "Home"},
    {"HomeTabController", "Square"},
    {"HomeTabController", "Daily"},
    {"HomeTabController", "Me"},
    {"NavigationBar", "Back"},
    {"RefreshControl", "Pull down to refresh"},
    {"RefreshControl", "Release to refresh"},
    {"RefreshControl", "Loading..."},
    {"LoadMoreControl", "Load more"},
    {"LoadMoreControl", "Loading..."},
    {"LoadMoreControl", "No more data"},
    {"ViewController", "Photos"},
    {"ViewController", "Cancel"},
    {"ImagePickerController", "Square"},
    {"ImagePickerController", "Move and Scale"},
    {"PhotoEditViewController", "Edit"},
    {"PhotoEditViewController", "Cancel"},
    {"PhotoEditViewController", "Done"},
};

// Every category tag with an English name, and the tag list that names it first.
const char* const kCategoryTags[] = {
    "category:original", "category:doujinshi", "category:mood",    "category:joke",
    "category:school",   "category:movie",     "category:vintage", "category:love",
    "category:cos",      "category:adventure", "category:game",    "category:star",
    "category:otaku",    "category:serial",    "category:daily",   "hot"};

bool hasHan(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    return false;
}

class TranslationTables : public ::testing::Test {
  protected:
    void TearDown() override { Localization::unload(); }
};

TEST_F(TranslationTables, EveryShownTextHasItsChineseForm) {
    ASSERT_TRUE(Localization::load("zh-Hans"));
    for (const Text& t : kTexts) {
        SCOPED_TRACE(std::string(t.context) + ": " + t.english);
        EXPECT_TRUE(hasHan(QCoreApplication::translate(t.context, t.english)));
    }
    EXPECT_EQ(KXLocalizedString("OK"), QString::fromUtf8("确定"));
    EXPECT_EQ(QCoreApplication::translate("HomeTabController", "Me"), QString::fromUtf8("我的"));
    // The same English word may read differently where it is used.
    EXPECT_NE(QCoreApplication::translate("HomeTabController", "Daily"), KXLocalizedString("Daily"));
}

// A text the sources look up (a literal, a constant set to one, a marked table's text) is in the
// compiled Chinese table under the context KXLocalizedString looks it up in, so a new text or a table
// entry filed under another context cannot go unnoticed.
TEST_F(TranslationTables, EveryTextOfTheSourcesIsInTheCompiledChineseTable) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(Bundle::resourcesPath() + QStringLiteral("/translations/tessel_zh-Hans.qm")));
    const SourceTexts::Scan scan =
        SourceTexts::scanFolders(QStringLiteral(TESSEL_SOURCE_DIR), {"Classes", "platform", "app"});
    EXPECT_GT(scan.keys.size(), 500);
    for (const SourceTexts::Key& key : scan.keys) {
        EXPECT_FALSE(chinese.translate(Localization::kContext, key.text.toUtf8().constData()).isEmpty())
            << key.place.where().toStdString() << ": " << key.text.toStdString();
    }
}

TEST_F(TranslationTables, CategoryNamesShortAndLong) {
    ASSERT_TRUE(Localization::load("zh-Hans"));
    for (const char* tag : kCategoryTags) {
        SCOPED_TRACE(tag);
        const QString shortName = KXUtil::getStringByCategoryTag(QString::fromLatin1(tag));
        const QString longName = KXUtil::getCategoryNameBy(QStringLiteral("category:manga,") + tag);
        EXPECT_FALSE(longName.endsWith(QLatin1String(" Long")));
        EXPECT_NE(shortName, longName);
    }
    EXPECT_EQ(KXUtil::getCategoryNameBy("category:manga,category:love"), QString::fromUtf8("恋爱漫画"));
    EXPECT_EQ(KXUtil::getCategoryNameBy("category:manga"), QString::fromUtf8("漫画"));
}

TEST_F(TranslationTables, KeysThatAreNotTextsReadAsEnglish) {
    ASSERT_TRUE(Localization::load("en"));
    for (const char* tag : kCategoryTags) {
        SCOPED_TRACE(tag);
        const QString longName = KXUtil::getCategoryNameBy(QString::fromLatin1(tag));
        EXPECT_FALSE(longName.endsWith(QLatin1String(" Long")));
        EXPECT_FALSE(longName.isEmpty());
    }
    const QString sentence = KXLocalizedString("Consecutive sign X day Part1") + QStringLiteral(" 3") +
                             KXLocalizedString("Consecutive sign X day Part2");
    EXPECT_EQ(sentence, "Signed in 3 days in a row");
    EXPECT_EQ(KXLocalizedString("START_CREATE"), "Start creating");
    // Texts that are their own English stay as they are.
    EXPECT_EQ(KXLocalizedString("Cancel"), "Cancel");
}

} // namespace
