// What an English user reads on the screens without user content: the app's own words in English,
// never Chinese and never a raw key such as "·LONG_PRESS_TO_SORT"; and the demo data the server
// sends, in English too.
#include "RoadApp.h"

#include "editor_screen/DrawViewController.h"
#include "feeds/KXFeaturedRows.h"
#include "rewards/KXDailyTodayCell.h"
#include "rewards/KXDailyViewController.h"
#include "ui/UiDriver.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool isChinese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3000 && u <= 0x303f) || (u >= 0xff01 && u <= 0xff5e);
}

void expectEnglish(const RoadApp& app, const char* where) {
    static const QRegularExpression rawKey(QStringLiteral("^[^A-Za-z]*[A-Z0-9]+(?:_[A-Z0-9]+)+$"));
    const QStringList texts = app.textsOnScreen();
    EXPECT_FALSE(texts.isEmpty()) << where;
    for (const QString& text : texts) {
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), isChinese)) << where << ": " << text.toStdString();
        EXPECT_FALSE(rawKey.match(text).hasMatch()) << where << ": " << text.toStdString();
    }
}

} // namespace

TEST(TextsRoad, TheCreateMenuTheEditorAndItsPageOverviewReadInEnglish) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("centerMaskBtn"))))
        << app.lastFailure().toStdString();
    app.settle(1500);
    expectEnglish(app, "the create menu");
    EXPECT_NE(app.findText(QStringLiteral("Comic")), nullptr);

    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("springMenuButton0"))))
        << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<DrawViewController>(60000), nullptr);
    app.settle(2000);
    expectEnglish(app, "the editor");

    // The overview opens once the page in edit is saved, under a spinner.
    ASSERT_TRUE(app.tapText(QStringLiteral("1/1"))) << app.lastFailure().toStdString();
    EXPECT_TRUE(app.waitUntil(
        [&] { return app.findText(QStringLiteral("· Hold and drag to sort")) != nullptr; }, 30000))
        << app.screenshot(QStringLiteral("texts-overview")).toStdString();
    expectEnglish(app, "the page overview");
}

// The device is English, so the content locale is too: the demo's comics, sections, authors and
// tasks come in English, and the task names the app tells apart read through its own tables.
TEST(TextsRoad, TheFeaturedPageAndTheDailyTabOfAnEnglishUserReadInEnglish) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !app.onScreen<KXRecommendComicCell>().isEmpty(); }))
        << app.screenshot(QStringLiteral("texts-featured-empty")).toStdString();
    app.settle(1500);
    EXPECT_NE(app.findText(QStringLiteral("Editors' Picks")), nullptr)
        << app.screenshot(QStringLiteral("texts-featured")).toStdString();
    // Down the page as a user scrolls it, section by section.
    for (int step = 0; step < 5; ++step) {
        expectEnglish(app, "the Featured page");
        app.dragPoints(QPoint(187, 560), QPoint(187, 260));
        app.settle(800);
    }
    app.screenshot(QStringLiteral("texts-featured-end"));

    ASSERT_TRUE(app.tapText(QStringLiteral("Daily"))) << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<KXDailyViewController>(), nullptr);
    const auto shows = [&](const QString& name) {
        for (auto* line : app.window()->findChildren<KXTodayCollectionViewCell*>())
            if (line->isVisible() && line->nameLabel()->text() == name)
                return true;
        return false;
    };
    ASSERT_TRUE(app.waitUntil([&] { return shows(QStringLiteral("Daily sign-in")); }))
        << app.screenshot(QStringLiteral("texts-daily")).toStdString();
    EXPECT_TRUE(shows(QStringLiteral("Publish a comic")));
    // Each line's name shows whole, whatever its length in this language.
    for (auto* line : app.window()->findChildren<KXTodayCollectionViewCell*>())
        if (line->isVisible())
            EXPECT_GE(line->nameLabel()->width(), line->nameLabel()->sizeHint().width())
                << line->nameLabel()->text().toStdString();
    for (int step = 0; step < 3; ++step) {
        expectEnglish(app, "the Daily tab");
        app.dragPoints(QPoint(300, 520), QPoint(300, 300));
        app.settle(800);
    }
    app.screenshot(QStringLiteral("texts-daily-end"));
}
