// Roads to a comic: from a feed to the reader page showing it.
#include "RoadApp.h"

#include "reader/H5ViewController.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

TEST(ReadingRoad, SquareLatestOpensAComicInTheReader) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Square"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QStringLiteral("Latest"))) << app.lastFailure().toStdString();
    app.settle(1000);
    QWidget* cover = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        for (QWidget* w : app.onScreen<QWidget>())
            if (w->objectName() == QStringLiteral("cover"))
                return (cover = w) != nullptr;
        return false;
    })) << app.screenshot(QStringLiteral("square-latest")).toStdString();
    ASSERT_TRUE(app.tap(cover)) << app.lastFailure().toStdString();
    H5ViewController* reader = app.waitForReader();
    ASSERT_NE(reader, nullptr) << app.lastFailure().toStdString();
    EXPECT_GT(reader->comicID(), 0);
}
