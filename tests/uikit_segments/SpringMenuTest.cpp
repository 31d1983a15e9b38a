/*
 * Tests the spring menu and its buttons on a phone-sized screen whose numbers below assume 375
 * wide and 667 high. Host acts as both delegate and data source. It records clicked indices and
 * bottom-button clicks, and when asked it hands out a new bottom button or background view, held
 * in QPointers that become null if deleted. Menus are built over a shown window and run on the
 * manual clock. Tests advance the clock in steps to check the stagger and the timing of reports,
 * then call finishAll to settle.
 */
#include "SegmentTestSupport.h"

#include "uikit/KXCSpringMenu.h"

#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"

#include <QPushButton>
#include <memory>

using namespace SegmentTest;

namespace {

// giveBottom and giveBackground decide whether the data-source calls return a new widget or
// nullptr.
class Host : public QObject, public KXCSpringMenuDelegate, public KXCSpringMenuDataSource {
  public:
    QList<qint64> clicked;
    QList<QAbstractButton*> bottomClicks;
    QPointer<QPushButton> bottom;
    QPointer<QWidget> background;
    bool giveBottom = false;
    bool giveBackground = false;

    void springMenuDidClickButtonWithIndex(KXCSpringMenu*, qint64 index) override { clicked.append(index); }
    void springMenuDidClickBottomActiveButton(KXCSpringMenu*, QAbstractButton* button) override {
        bottomClicks.append(button);
    }
    QAbstractButton* buttonToChangeActiveForSpringMenu(KXCSpringMenu*) override {
        if (!giveBottom)
            return nullptr;
        // A new button is created on each call, and its QPointer becomes null if it is deleted.
        bottom = new QPushButton(QStringLiteral("Close"));
        bottom->resize(40, 40);
        return bottom;
    }
    QWidget* backgroundViewOfSpringMenu(KXCSpringMenu*) override {
        if (!giveBackground)
            return nullptr;
        background = new QWidget;
        return background;
    }
};

class SpringMenuTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // The screen size is set before any menu is made, because the button diameter comes from
        // the width: 0.2 × 375 = 75.
        Screen::setSize(Screen::kPhoneSize);
        window = std::make_unique<QWidget>();
        window->resize(Screen::kPhoneSize);
        window->show();
    }
    KXCSpringMenu* makeMenu(int count) {
        QList<KXCItemPtr> items;
        for (int i = 0; i < count; ++i)
            items.append(
                KXCItem::itemWithImage(solid(Qt::red), QStringLiteral("Item %1").arg(i), solid(Qt::blue)));
        // The delegate and data source are set before becomeActive; the tests read host.bottom and
        // host.background only after showing.
        KXCSpringMenu* menu = KXCSpringMenu::menuWithItems(items, window.get());
        menu->setDelegate(&host);
        menu->setDataSource(&host);
        return menu;
    }
    std::unique_ptr<QWidget> window;
    Host host;
};

// With a rate of 4 and a 100-point frame, the image gets 100 × 4/5 − 10 = 70 points of height. The
// title starts at 70 + 10 = 80 and takes the remaining 20.
TEST(KXCButtonTest, ImageTakesFourFifthsLessTheMarginAndTheTitleTheRest) {
    KXCButton button;
    button.heightRate = 4;
    button.imageTitleMargin = 10;
    button.setFrame(QRect(0, 0, 75, 100));
    EXPECT_EQ(button.imageRect(), QRectF(0, 0, 75, 70));
    EXPECT_EQ(button.titleRect(), QRectF(0, 80, 75, 20));
}

TEST_F(SpringMenuTest, FourItemsInThreeColumnsMakeTwoRows) {
    KXCSpringMenu* menu = makeMenu(4);
    EXPECT_DOUBLE_EQ(menu->buttonDiameter(), 75); // 0.2 × 375
    EXPECT_FALSE(menu->isVisible());
    // becomeActive returns the centre of the last button. The column x positions step by D plus
    // the gap, 75 + 37.5 = 112.5, so the last button in column 0 has its centre at x = 37.5 + 75/2
    // = 75.
    const QPointF lastCentre = menu->becomeActive();
    AnimationClock::finishAll();
    ASSERT_EQ(menu->buttons().size(), 4);
    // D = 75, button height 103.75, gap 37.5, grid top 667 - 2 × 141.25 - 66.7 = 317.8.
    const QList<QPointF> expected{{37.5, 317.8}, {150, 317.8}, {262.5, 317.8}, {37.5, 449.05}};
    for (int i = 0; i < 4; ++i) {
        const QRect frame = menu->buttons()[i]->frame();
        EXPECT_NEAR(frame.x(), expected[i].x(), 1.0) << i;
        EXPECT_NEAR(frame.y(), expected[i].y(), 1.0) << i;
        EXPECT_NEAR(frame.height(), 103.75, 1.0);
        EXPECT_EQ(menu->buttons()[i]->geometry(), frame); // settled where it belongs
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(menu->buttons()[i]), 1.0);
    }
    EXPECT_NEAR(lastCentre.x(), 75, 1.0);
    EXPECT_NEAR(lastCentre.y(), 449.05 + 103.75 / 2, 1.0);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->backgroundColor(), KXCSpringMenu::dimColor()); // no background view: the menu dims
}

TEST_F(SpringMenuTest, AnEmptyMenuShowsNothingAndLetsTouchesThrough) {
    // The button under the menu covers 100 to 200 by 500 to 540, so the tap at 150, 520 hits it
    // only if the empty menu lets touches pass.
    auto* under = new QPushButton(QStringLiteral("Under"), window.get());
    under->setGeometry(100, 500, 100, 40);
    under->show();
    int taps = 0;
    QObject::connect(under, &QPushButton::clicked, under, [&taps]() { ++taps; });
    KXCSpringMenu* menu = makeMenu(0);
    EXPECT_TRUE(menu->buttons().isEmpty());
    // With no items, becomeActive returns a null point and the menu stays hidden. resignActive on
    // it leaves it hidden.
    EXPECT_TRUE(menu->becomeActive().isNull());
    AnimationClock::finishAll();
    EXPECT_FALSE(menu->isVisible());
    UiDriver::tapAt(window.get(), QPoint(150, 520));
    EXPECT_EQ(taps, 1);
    menu->resignActive();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SpringMenuTest, FirstButtonRisesFirstAndLastFallsFirst) {
    KXCSpringMenu* menu = makeMenu(3);
    menu->becomeActive();
    // After 100 ms, button 0 has started to rise from its 667 offset, while button 2 is still
    // waiting at the full offset.
    AnimationClock::advance(100); // button 2 waits 160 ms
    const QList<KXCButton*> b = menu->buttons();
    EXPECT_LT(ViewAnimation::transform(b[0]).dy(), 667);
    EXPECT_DOUBLE_EQ(ViewAnimation::transform(b[2]).dy(), 667);
    AnimationClock::finishAll();

    // Closing runs in reverse order. The menu stays visible until the last drop ends and leaves
    // buttons below the screen at half scale.
    menu->resignActive();
    AnimationClock::advance(100); // the last button starts after 50 ms, the first after 150 ms
    EXPECT_GT(ViewAnimation::transform(b[2]).dy(), 0);
    EXPECT_DOUBLE_EQ(ViewAnimation::transform(b[0]).dy(), 0);
    EXPECT_TRUE(menu->isVisible());
    AnimationClock::finishAll();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_GT(b[0]->geometry().top(), 667); // dropped below the screen
    EXPECT_DOUBLE_EQ(ViewAnimation::transform(b[0]).m11(), 0.5);
}

TEST_F(SpringMenuTest, ATapIsReportedWhenItsAnimationEnds) {
    KXCSpringMenu* menu = makeMenu(3);
    menu->becomeActive();
    AnimationClock::finishAll();
    KXCButton* button = menu->buttons()[1];
    // A tap is not reported at once. It is reported exactly kTapMs later, when the button has
    // faded to alpha 0.
    UiDriver::tapAt(button, button->rect().center());
    EXPECT_FALSE(menu->isNeedAdjustButtonFrame());
    EXPECT_TRUE(host.clicked.isEmpty());
    AnimationClock::advance(KXCSpringMenu::kTapMs - 1);
    EXPECT_TRUE(host.clicked.isEmpty());
    AnimationClock::advance(1);
    EXPECT_EQ(host.clicked, QList<qint64>{1});
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), 0.0);

    // Showing the menu again restores the tapped button's alpha and puts it back at its frame.
    menu->becomeActive(); // the next show brings the tapped button back
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), 1.0);
    EXPECT_EQ(button->geometry(), button->frame());
}

TEST_F(SpringMenuTest, TheBottomButtonReportsAtOnceAndClosesTheMenu) {
    host.giveBottom = true;
    host.giveBackground = true;
    KXCSpringMenu* menu = makeMenu(2);
    menu->becomeActive();
    AnimationClock::finishAll();
    ASSERT_TRUE(host.bottom);
    ASSERT_TRUE(host.background);
    EXPECT_EQ(menu->bottomActiveButton(), host.bottom.data());
    // The bottom button is centred across the width (375 / 2 = 187.5), at y = 667 − 20 − 79 = 568.
    const QPointF bottomCentre = QRectF(host.bottom->geometry()).center();
    EXPECT_NEAR(bottomCentre.x(), 187.5, 0.6);
    EXPECT_NEAR(bottomCentre.y(), 667 - 20 - 79, 0.6);
    EXPECT_EQ(menu->backgroundView(), host.background.data());
    // The background view is the menu's first direct child, so it is drawn under everything else.
    EXPECT_EQ(menu->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).first(),
              host.background.data());

    // The bottom button reports before any clock step. finishAll then closes the menu and fades
    // that button out.
    UiDriver::tapAt(host.bottom, QPoint(20, 20));
    EXPECT_EQ(host.bottomClicks, QList<QAbstractButton*>{host.bottom.data()});
    AnimationClock::finishAll();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(host.bottom), 0.0);
}

} // namespace
