/*
 * Checks that Localization loads a compiled translation table from the bundle's translations
 * folder and that KXLocalizedString returns either the translation or the English key. The fixture
 * points Bundle at the test resources. On tear-down it unloads the table and clears the path,
 * since both are process-wide.
 */
#include "core/Localization.h"
#include "Printers.h"
#include "core/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fails early if the built test table is absent, so a missing file is not mistaken for a
        // lookup failure.
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(CORE_TEST_RESOURCES "/translations/tessel_zh-Hans.qm")));
        Bundle::setResourcesPath(QStringLiteral(CORE_TEST_RESOURCES));
    }
    void TearDown() override {
        Localization::unload();
        Bundle::setResourcesPath({});
    }
};

} // namespace

TEST_F(LocalizationTest, EnglishWithoutATable) {
    EXPECT_EQ(KXLocalizedString("Cancel"), "Cancel");
    EXPECT_EQ(KXLocalizedString(QStringLiteral("Cancel")), "Cancel");
    // With nothing loaded, the current language is an empty string.
    EXPECT_EQ(Localization::currentLanguage(), "");
}

TEST_F(LocalizationTest, TranslationFoundAndMissingOnesFallBackToEnglish) {
    ASSERT_TRUE(Localization::load("zh-Hans"));
    EXPECT_EQ(Localization::currentLanguage(), "zh-Hans");
    EXPECT_EQ(KXLocalizedString("Cancel"), "取消");
    EXPECT_EQ(KXLocalizedString(QStringLiteral("Network is not available")), "网络不可用");
    EXPECT_EQ(KXLocalizedString("Not translated yet"), "Not translated yet"); // unfinished entry
    EXPECT_EQ(KXLocalizedString("Never in the table"), "Never in the table");
    EXPECT_EQ(KXLocalizedString("Share"), "Share"); // only another context has it

    Localization::unload();
    EXPECT_EQ(KXLocalizedString("Cancel"), "Cancel");
}

TEST_F(LocalizationTest, RegionFallsBackToTheLanguageTable) {
    // A tag with a region falls back to the table for its language and script, and currentLanguage
    // reports the tag that was actually loaded.
    ASSERT_TRUE(Localization::load("zh-Hans-CN"));
    EXPECT_EQ(Localization::currentLanguage(), "zh-Hans");
    EXPECT_EQ(KXLocalizedString("Cancel"), "取消");
}

TEST_F(LocalizationTest, MissingOrUnsafeLanguageShowsEnglish) {
    ASSERT_TRUE(Localization::load("zh-Hans"));
    // The refused tags have no table, are empty, carry a path separator or "..", or contain a
    // space.
    const QStringList refused = {"fr", "", "../translations/tessel_zh-Hans", "zh-Hans/../x", "en US"};
    for (const QString& language : refused) {
        EXPECT_FALSE(Localization::load(language)) << language.toStdString();
        EXPECT_EQ(KXLocalizedString("Cancel"), "Cancel")
            << language.toStdString(); // the old table is gone too
    }
}
