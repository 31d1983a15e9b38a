// Roads of the material shop from the editor: a user buys the cat bubbles with coins, the bubble
// bought lands on the page, and the package stays in the editor's bubble panel for more.
#include "EditorRoads.h"

#include "editor/KXDrawDialog.h"

#include <gtest/gtest.h>

using namespace EditorRoads;

namespace {

int bubblesOn(const KXDrawBlockCanvasPtr& canvas) {
    int count = 0;
    for (const auto& entity : canvas->allDrawEntities())
        count += std::dynamic_pointer_cast<KXDrawDialog>(entity) != nullptr;
    return count;
}

TEST(ShopRoad, ABubblePackageBoughtWithCoinsIsUsedInTheEditor) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const auto coins = [] {
        return RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("coins").toInteger();
    };
    const qint64 before = coins();
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("shop-no-editor")).toStdString();
    const auto canvas = canvasOf(editor);
    QString why;

    // 对话 → Cat Faces (30 coins) → a bubble → "Start creating": bought, and the bubble on the page.
    ASSERT_TRUE(takeFromShop(app, QString::fromUtf8("对话"), QStringLiteral("Cat Faces"), &why))
        << why.toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return bubblesOn(canvas) == 1; }))
        << app.screenshot(QStringLiteral("shop-no-bubble")).toStdString();
    EXPECT_EQ(coins(), before - 30);
    EXPECT_EQ(RoadApp::server()
                  .requestsFor(QStringLiteral("CloudPackage"), QStringLiteral("buy_cloud_package"))
                  .size(),
              1);

    // The bubble panel lists the package; its second bubble goes on the page as well.
    ASSERT_TRUE(tapToolTab(app, editor, 4)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(editor->view(), QStringLiteral("createMenu_DIALOG"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(pickFromPanel(app, editor, QStringLiteral("DIALOG"), 202, 0, 2, &why)) << why.toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return bubblesOn(canvas) == 2; }))
        << app.screenshot(QStringLiteral("shop-no-second-bubble")).toStdString();
    EXPECT_EQ(coins(), before - 30); // bought once
}

} // namespace
