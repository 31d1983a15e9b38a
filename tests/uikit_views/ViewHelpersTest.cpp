// Frame accessors, enlarged button hit areas and the circular avatar mask.
#include "uikit/KXView.h"

#include "ui/UiDriver.h"
#include <QBitmap>

#include <QPushButton>
#include <gtest/gtest.h>

// Each setter changes one coordinate or size and keeps the rest of the frame.
TEST(KXView, FrameSettersKeepTheRestOfTheFrame) {
    QWidget view;
    view.setGeometry(10, 20, 100, 50);
    KXView::setX(&view, 30);
    EXPECT_EQ(view.geometry(), QRect(30, 20, 100, 50));
    // setTop moves the frame: y becomes 5 while the height stays 50, so it does not stretch.
    KXView::setTop(&view, 5);
    EXPECT_EQ(view.geometry(), QRect(30, 5, 100, 50));
    KXView::setWidth(&view, 60);
    EXPECT_EQ(view.geometry(), QRect(30, 5, 60, 50));
    KXView::setHeight(&view, 40);
    EXPECT_EQ(view.geometry(), QRect(30, 5, 60, 40));
    KXView::setCenterX(&view, 100);
    EXPECT_EQ(KXView::centerX(&view), 100);
    EXPECT_EQ(KXView::width(&view), 60);
    KXView::setCenterY(&view, 100);
    EXPECT_EQ(KXView::centerY(&view), 100);
    EXPECT_EQ(KXView::height(&view), 40);
    EXPECT_EQ(KXView::left(&view), 70);
}

TEST(KXView, HitTestInsetsGrowTheTouchAreaOfEnabledShownButtons) {
    QWidget parent;
    auto* button = new QPushButton(&parent);
    button->setGeometry(0, 0, 44, 44);
    parent.show();
    // The default insets are zero margins, so the touch area starts out as the button's own
    // bounds.
    EXPECT_EQ(KXView::hitTestEdgeInsets(button), QMarginsF());
    // Margins of −10 grow the 44×44 button's touch area to −10..54 on both axes.
    KXView::setHitTestEdgeInsets(button, QMarginsF(-10, -10, -10, -10));
    EXPECT_EQ(KXView::hitTestEdgeInsets(button), QMarginsF(-10, -10, -10, -10));

    // (−5, 50) lies in the grown area and (−11, 0) is one point past it. When the button is
    // disabled or hidden, only its own 0..44 bounds count, so (−5, 50) fails there while (20, 20)
    // still passes.
    struct Case {
        const char* what;
        bool enabled;
        bool hidden;
        QPointF point;
        bool inside;
    } cases[] = {
        {"within the grown area", true, false, {-5, 50}, true},
        {"past the grown area", true, false, {-11, 0}, false},
        {"disabled: own bounds", false, false, {-5, 50}, false},
        {"hidden: own bounds", true, true, {-5, 50}, false},
        {"disabled, inside the bounds", false, false, {20, 20}, true},
    };
    for (const Case& c : cases) {
        // Both flags are set on every pass because all cases share one button, and a previous case
        // would otherwise leave its state behind.
        button->setEnabled(c.enabled);
        button->setHidden(c.hidden);
        EXPECT_EQ(KXView::pointInside(button, c.point), c.inside) << c.what;
    }
    // Positive insets shrink it.
    button->setEnabled(true);
    button->setHidden(false);
    // Margins of +10 leave only 10..34: (5, 5) falls outside, (22, 22) inside.
    KXView::setHitTestEdgeInsets(button, QMarginsF(10, 10, 10, 10));
    EXPECT_FALSE(KXView::pointInside(button, {5, 5}));
    EXPECT_TRUE(KXView::pointInside(button, {22, 22}));
}

TEST(KXView, CircleMaskIsMadeOnceAtTheFirstSize) {
    QWidget view;
    view.resize(40, 40);
    // The mask is the circle inscribed in 40×40: the corner points (1, 1) and (39, 39) are
    // outside, while the centre and the top-edge midpoint (20, 1) are inside.
    KXView::circleMask(&view);
    const QRegion mask = view.mask();
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_TRUE(mask.contains(QPoint(20, 20)));
    EXPECT_TRUE(mask.contains(QPoint(20, 1)));
    EXPECT_FALSE(mask.contains(QPoint(39, 39)));
    // Grown to 60: the 40-point circle stays.
    view.resize(60, 60);
    // After growing to 60, a second call keeps the first mask. (50, 30) would lie inside a
    // 60-point circle but not the 40-point one, and the bounding rect is unchanged.
    KXView::circleMask(&view);
    EXPECT_FALSE(view.mask().contains(QPoint(50, 30)));
    EXPECT_EQ(view.mask().boundingRect(), mask.boundingRect());
}

TEST(KXView, TouchesFollowTheHitTestInsets) {
    QWidget parent;
    parent.resize(200, 200);
    auto* button = new QPushButton(&parent);
    button->setGeometry(50, 50, 44, 44);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks]() { ++clicks; });
    parent.show();

    // The button sits at (50, 50) in the parent, so its grown area spans 40..104 in parent
    // coordinates.
    KXView::setHitTestEdgeInsets(button, QMarginsF(-10, -10, -10, -10));
    // The points are just inside the grown left edge, one past it, inside the grown bottom, past
    // it, and inside the button's own bounds.
    const struct {
        QPoint at; // in the parent
        int clicks;
    } grown[] = {{{45, 60}, 1}, {{39, 60}, 0}, {{70, 100}, 1}, {{70, 105}, 0}, {{70, 70}, 1}};
    for (const auto& c : grown) {
        // The counter is reset for each tap so a click from one case can't leak into the next.
        clicks = 0;
        UiDriver::tapAt(&parent, c.at);
        EXPECT_EQ(clicks, c.clicks) << c.at.x() << "," << c.at.y();
    }
    // Disabled: only the platform's own test, so nothing outside and nothing inside either.
    button->setEnabled(false);
    clicks = 0;
    UiDriver::tapAt(&parent, QPoint(45, 60));
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);

    // Shrunk: the button's own edge no longer counts.
    KXView::setHitTestEdgeInsets(button, QMarginsF(10, 10, 10, 10));
    clicks = 0;
    // Shrunk, the area is 60..84 in the parent: (52, 52) lies on the button but outside that area.
    UiDriver::tapAt(&parent, QPoint(52, 52));
    EXPECT_EQ(clicks, 0);
    // clicks isn't reset here, so a count of 1 means only this second tap clicked.
    UiDriver::tapAt(&parent, QPoint(72, 72));
    EXPECT_EQ(clicks, 1);
}
