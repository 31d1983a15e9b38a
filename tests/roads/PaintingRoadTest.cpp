// Roads through the app's animated moments (a gift in the reader, the create menu, the editor's
// start), watched for Qt's painter warnings: each one is a widget whose drawing was lost.
#include "RoadApp.h"

#include "editor_screen/DrawViewController.h"
#include "reader/H5ViewController.h"
#include "support/PainterWarnings.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

namespace {

// Kiki has coins to give and no comics of her own, so every comic of the feed takes a gift.
constexpr qint64 kKiki = 1006;

QWidget* shownNamed(RoadApp& app, const char* name) {
    return UiDriver::findWidget(app.window(), QLatin1String(name));
}

} // namespace

TEST(PaintingRoad, AGiftTheCreateMenuAndTheEditorPaintWithoutPainterWarnings) {
    PainterWarnings::Recorder painter;
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn(kKiki)) << app.lastFailure().toStdString();

    // A gift: the panel fades in, its items fade out behind the thank-you, then it fades away.
    ASSERT_TRUE(app.tapText(QStringLiteral("Square"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Latest"))) << app.lastFailure().toStdString();
    QWidget* cover = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        for (QWidget* w : app.onScreen<QWidget>())
            if (w->objectName() == QStringLiteral("cover"))
                return (cover = w) != nullptr;
        return false;
    })) << app.screenshot(QStringLiteral("painting-square")).toStdString();
    ASSERT_TRUE(app.tap(cover)) << app.lastFailure().toStdString();
    QPointer<H5ViewController> reader = app.waitForReader();
    ASSERT_TRUE(reader) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(shownNamed(app, "toolBarGift"))) << app.lastFailure().toStdString();
    app.settle(1000);
    ASSERT_TRUE(app.tap(shownNamed(app, "giftCoin1"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(shownNamed(app, "giftSend"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("gift_points")));
    ASSERT_TRUE(app.waitUntil([&] { return shownNamed(app, "giftThanksImage") != nullptr; }))
        << app.screenshot(QStringLiteral("painting-gift")).toStdString();
    app.settle(4500);
    EXPECT_EQ(shownNamed(app, "giftView"), nullptr) << "the gift panel did not close";

    // Back on the tabs: the create menu springs open over its veil, and its comic button opens
    // the editor.
    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString()
                               << app.screenshot(QStringLiteral("painting-reader")).toStdString();
    app.settle(1000);
    ASSERT_TRUE(app.tap(shownNamed(app, "centerMaskBtn"))) << app.lastFailure().toStdString();
    app.settle(1500);
    ASSERT_TRUE(app.tap(shownNamed(app, "springMenuButton0"))) << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<DrawViewController>(60000), nullptr)
        << app.screenshot(QStringLiteral("painting-editor")).toStdString();
    app.settle(2000);

    EXPECT_TRUE(painter.messages().isEmpty()) << painter.summary();
}
