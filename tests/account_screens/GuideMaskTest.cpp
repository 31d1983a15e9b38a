// The first-use guide's overlays on a real window: the rounded cut-out over a control, the exit
// button that marks every guide step as seen, the guide pictures and the closing picture.
#include "account/KXDrawUserMaskView.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Every guide key is cleared first, so each step reads as not yet seen, on a 375 by 667 key window
// with a full-size page.
class GuideMask : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const QString& key : KXDrawUserMaskView::guideKeys())
            Preferences::standard().remove(key);
        window = std::make_unique<Window>(QSize(375, 667));
        window->makeKeyAndVisible();
        page = new QWidget(window.get());
        page->setGeometry(window->rect());
        page->show();
    }
    // Freeing the window also frees the page and any mask parented to it.
    void TearDown() override { window.reset(); }

    std::unique_ptr<Window> window;
    QWidget* page = nullptr;
};

TEST_F(GuideMask, TheCutOutFollowsTheControlAndTakesEveryTouch) {
    auto* row = new QWidget(page);
    row->setGeometry(20, 300, 300, 80);
    auto* thumbnail = new QWidget(row);
    thumbnail->setGeometry(76, 8, 60, 60);
    int taps = 0;
    auto* below = new Button(Button::Type::Custom, page);
    below->setObjectName("belowButton");
    below->setGeometry(10, 10, 80, 30);
    QObject::connect(below, &Button::clicked, [&taps] { ++taps; });
    page->show();
    row->show();
    thumbnail->show();
    below->show();
    // The thumbnail at (76, 8) inside the row at (20, 300) maps to (96, 308) in the window, and
    // the mask is parented to the window rather than the page.
    KXDrawUserMaskView* mask = KXDrawUserMaskView::overWidget(QRectF(window->rect()), thumbnail, page);
    EXPECT_EQ(mask->parentWidget(), window.get());
    EXPECT_EQ(mask->maskRect(), QRectF(96, 308, 60, 60));
    EXPECT_TRUE(mask->isClearAt(QPointF(126, 338)));
    // Half a point inside the cut-out's corner is still dim, because the corners are rounded.
    EXPECT_FALSE(mask->isClearAt(QPointF(96.5, 308.5))); // the rounded corner stays dim
    EXPECT_FALSE(mask->isClearAt(QPointF(50, 50)));
    // A button row's cut-out sits 4 points lower.
    KXDrawUserMaskView* listMask = KXDrawUserMaskView::overWidget(QRectF(window->rect()), thumbnail, page, 4);
    EXPECT_EQ(listMask->maskRect(), QRectF(96, 312, 60, 60));
    listMask->deleteLater();
    // The mask takes the touches meant for what lies below it.
    UiDriver::tapAt(window.get(), QPoint(50, 25));
    EXPECT_EQ(taps, 0);
    // 275 = 375 - 80 - 20.
    EXPECT_EQ(mask->exitButton()->geometry(), QRect(275, 70, 80, 30));
    QWidget* guide = mask->setguideViewWithImageName("guideSelectBackground", 200, 100, -20, -10);
    // With the 200 by 100 guide, 165 = 375 - 200 - 10 and 547 = 667 - 100 - 20.
    EXPECT_EQ(guide->geometry(), QRect(165, 547, 200, 100));
}

TEST_F(GuideMask, LeavingMarksEveryStepSeen) {
    QPointer<KXDrawUserMaskView> mask =
        new KXDrawUserMaskView(QRectF(window->rect()), QRectF(10, 10, 50, 50), page);
    for (const QString& key : KXDrawUserMaskView::guideKeys())
        EXPECT_FALSE(Settings::getfirstEnterWith(key)) << key.toStdString();
    ASSERT_TRUE(UiDriver::tap(window.get(), "exitGuideButton"));
    // Deferred deletes are run here, so a deleteLater from the exit button takes effect and the
    // QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mask.isNull());
    for (const QString& key : KXDrawUserMaskView::guideKeys())
        EXPECT_TRUE(Settings::getfirstEnterWith(key)) << key.toStdString();
}

TEST_F(GuideMask, TheClosingPictureIsHalfTheWindowHighAndCentred) {
    KXFinishCourse course(QRectF(window->rect()), window.get());
    // 333.5 is half of 667, and (375 - 333.5) / 2 = 20.75 and (667 - 333.5) / 2 = 166.75, rounded
    // by toRect.
    EXPECT_EQ(course.pictureView()->geometry(), QRectF(20.75, 166.75, 333.5, 333.5).toRect());
}

} // namespace
