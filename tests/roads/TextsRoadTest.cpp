// What an English user reads on the screens without user content: the app's own words in English,
// never Chinese and never a raw key such as "·LONG_PRESS_TO_SORT".
#include "RoadApp.h"

#include "editor_screen/DrawViewController.h"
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
