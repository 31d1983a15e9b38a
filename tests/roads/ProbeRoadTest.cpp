// scratch
#include "RoadPlaces.h"
#include "ui/UiDriver.h"
#include "ui/ImageView.h"
#include <gtest/gtest.h>
// Opens the create menu from the centre button and logs, for each of the four spring menu buttons,
// whether it exists and shows. It taps the third one, picks beautyCell2 when it is there, and taps
// beautyBuy. Screenshots are taken along the way for a person to look at, and only the launch and
// the three button taps are asserted.
TEST(ProbeRoad, Clothes) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), "centerMaskBtn"))) << app.lastFailure().toStdString();
    app.settle(1500);
    app.screenshot("probe-clothes-1");
    for (int i = 0; i < 4; ++i) { QWidget* b = UiDriver::findWidget(app.window(), QString("springMenuButton%1").arg(i)); qDebug() << "BTN" << i << b << (b ? app.isOnScreen(b) : false); }
    QWidget* shop = UiDriver::findWidget(app.window(), "springMenuButton2");
    ASSERT_TRUE(app.tap(shop)) << app.lastFailure().toStdString();
    app.settle(2500);
    app.screenshot("probe-clothes-2");
    qDebug() << "SCREEN" << app.visibleScreen();
    QWidget* cell = UiDriver::findWidget(app.window(), "beautyCell2");
    qDebug() << "CELL" << cell;
    // The cell tap is not asserted, so a missing cell still lets the road go on to the buy button.
    if (cell) { app.tap(cell); app.settle(500); }
    app.screenshot("probe-clothes-3");
    QWidget* buy = UiDriver::findWidget(app.window(), "beautyBuy");
    ASSERT_TRUE(app.tap(buy)) << app.lastFailure().toStdString();
    app.screenshot("probe-clothes-3b");
    app.settle(100);
    app.screenshot("probe-clothes-3c");
    // Six rounds of 300 ms log the toast's text after the buy tap, over about 1.8 seconds.
    for (int i = 0; i < 6; ++i) { app.settle(300); qDebug() << "TOAST" << app.toast(); }
    app.screenshot("probe-clothes-4");
}
