/*
 * Tests the spring menu view that the tab bar opens. open sets the Screen size, builds a window of
 * that size and places a KXMenuSpringView over it, 50 points shorter, with owner as its layout
 * controller. Owner records every protocol call, so the tests can check which tags, close flags
 * and background taps reached it. The manual clock settles the slide, fade and drop animations.
 * The tests cover sizes per screen, the badges' rest and shown positions, the veil, button tags,
 * an owner with no protocol, and badge removal.
 */
#include "ShellCreateSupport.h"

#include "shell/KXMenuSpringView.h"

#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"

#include <QCoreApplication>
#include <QEvent>

using namespace ShellCreateTest;

namespace {

// Each protocol call is appended in arrival order; backgrounds counts taps on the veil.
class Owner : public QObject, public KXMenuSpringViewProtocol {
  public:
    QList<qint64> tags;
    QList<bool> closes;
    int backgrounds = 0;
    void menuSpringViewProtocolTapBtnWithTag(qint64 tag) override { tags.append(tag); }
    void menuSpringViewProtocolTapCloseBtnFormCloseBtn(bool flag) override { closes.append(flag); }
    void menuSpringViewProtocolTapBackground() override { ++backgrounds; }
};

class MenuSpringViewTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        pictures.add(QStringLiteral("creation_xscsx"), solid(Qt::red, 60, 40));
        pictures.add(QStringLiteral("KXSPDIY_main_new"), solid(Qt::green, 50, 40));
    }
    // A menu as the tab bar makes it: as wide as the screen, 50 points less high.
    KXMenuSpringView* open(const QSize& screen) {
        // The screen size is set before the view is built, and the expected sizes below scale with
        // it.
        Screen::setSize(screen);
        window = std::make_unique<QWidget>();
        window->resize(screen);
        window->show();
        auto* view = new KXMenuSpringView(window.get());
        view->setLayoutVC(&owner);
        view->setGeometry(0, 0, screen.width(), screen.height() - 50);
        view->show();
        return view;
    }
    PictureFolder pictures;
    std::unique_ptr<QWidget> window;
    Owner owner;
};

TEST_F(MenuSpringViewTest, ButtonsAndBadgesFollowTheScreen) {
    struct Case {
        QSize screen;
        double D;
        double S;
        double overlap; // badge share sunk into the buttons; negative: fixed size, 20 points higher
    };
    // D scales with the width (80 at 375, so 414 × 80/375 = 88.32) and S with the height (160 at
    // 667, so 736 × 160/667 ≈ 176.55).
    const QList<Case> cases{
        {{320, 480}, 68.2666667, 115.1424288, 0.5},
        {{320, 568}, 68.2666667, 136.2518741, 0.5},
        {{375, 667}, 80, 160, 0.4},
        {{414, 736}, 88.32, 176.5517241, 0.3},
        {{768, 1024}, 163.84, 245.6371814, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        KXMenuSpringView* view = open(c.screen);
        const double W = c.screen.width();
        const double H = c.screen.height();
        const double V = H - 50; // the view's height
        EXPECT_NEAR(view->buttonDiameter(), c.D, 1e-6);
        EXPECT_NEAR(view->spaceToBottom(), c.S, 1e-6);
        KXCSpringMenu* menu = view->menu();
        EXPECT_EQ(menu->columns(), 3);
        EXPECT_NEAR(menu->buttonDiameter(), c.D, 1e-6);
        EXPECT_NEAR(menu->spaceToBottom(), c.S, 1e-6);
        EXPECT_TRUE(menu->isEnableTouchResignActive());
        EXPECT_EQ(menu->buttonTitleColor(), QColor(QStringLiteral("#222222")));

        // Badges at rest, before they slide in.
        const double h = 40;
        // At 375 the gap g is (375 − 240)/4 = 33.75, giving shopX = 187.5 + 80 + 33.75 = 301.25.
        // At rest the badge sits 200 points further right, at 501.25.
        const double shopX = W / 2 + c.D + (W - 3 * c.D) / 4;
        // At 375: V = 617, and 617 − 160 − 80 + 0.4 × 40 = 393, so the badges end 224 points above
        // the view's bottom.
        const double bottom = c.overlap >= 0 ? V - c.S - c.D + c.overlap * h : V - c.S - c.D - 20;
        const QRectF shop = view->newShopFrame();
        const QRectF play = view->playMethodFrame();
        EXPECT_NEAR(shop.center().x(), shopX + 200, 1e-6);
        EXPECT_NEAR(play.center().x(), W / 2 + W / 4, 1e-6);
        EXPECT_NEAR(shop.bottom(), bottom, 1e-6);
        EXPECT_NEAR(play.bottom(), bottom, 1e-6);
        if (c.overlap >= 0) {
            EXPECT_EQ(shop.size(), QSizeF(60, 40));
            EXPECT_EQ(play.size(), QSizeF(50, 40));
        } else {
            // On the 768 screen the shop badge takes the button's diameter as its width and is 72
            // high; only the shop badge's size is checked here.
            EXPECT_NEAR(shop.width(), c.D, 1e-6);
            EXPECT_NEAR(shop.height(), 72, 1e-6);
        }

        view->showSpringView();
        view->showNewShopTitle();
        view->showNewPlayMethod();
        AnimationClock::finishAll();
        // The shop badge comes to rest over the third button, the play badge over the second.
        const QList<KXCButton*> buttons = menu->buttons();
        ASSERT_EQ(buttons.size(), 3);
        const double g = (W - 3 * c.D) / 4;
        // The three button centres at 375 are 73.75, 187.5 and 301.25.
        const QList<double> centres{g + c.D / 2, W / 2, W / 2 + c.D + g};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(QRectF(buttons[i]->frame()).center().x(), centres[i], 1.0) << i;
            EXPECT_EQ(buttons[i]->titleColor(), QColor(QStringLiteral("#222222")));
        }
        // Both badges lie above the menu, the shop badge on top.
        const QObjectList order = view->children();
        // Later children paint on top, so the child order is the stacking order.
        EXPECT_GT(order.indexOf(view->PlayMethod()), order.indexOf(menu));
        EXPECT_GT(order.indexOf(view->newShopView()), order.indexOf(view->PlayMethod()));
        EXPECT_TRUE(
            sameColor(view->grab().toImage().pixelColor(view->newShopView()->geometry().center()), Qt::red));
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("漫画"));
        EXPECT_EQ(buttons[1]->text(), QStringLiteral("角色"));
        EXPECT_EQ(buttons[2]->text(), QStringLiteral("服装店"));
        EXPECT_NEAR(view->newShopFrame().center().x(), shopX, 1e-6);
        EXPECT_NEAR(view->newShopFrame().center().x(), centres[2], 1.0);
        EXPECT_NEAR(view->playMethodFrame().center().x(), W / 2, 1e-6);
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(view->PlayMethod()), 1.0);
        EXPECT_NEAR(QRectF(view->newShopView()->geometry()).center().x(), shopX, 1.0);
        window.reset();
    }
}

TEST_F(MenuSpringViewTest, OnAPhoneThe375PointNumbersHold) {
    KXMenuSpringView* view = open({375, 667});
    EXPECT_DOUBLE_EQ(view->newShopFrame().center().x() - 187.5, 313.75);
    EXPECT_DOUBLE_EQ(view->playMethodFrame().center().x() - 187.5, 93.75);
    EXPECT_DOUBLE_EQ(617 - view->newShopFrame().bottom(), 224.0);
    view->showNewShopTitle();
    AnimationClock::finishAll();
    // Once shown, the shop badge is centred at 301.25, which is 113.75 right of the middle.
    EXPECT_DOUBLE_EQ(view->newShopFrame().center().x() - 187.5, 113.75);
}

TEST_F(MenuSpringViewTest, TheVeilTakesOneTouchAndTheMenuDrops) {
    KXMenuSpringView* view = open({375, 667});
    view->showSpringView();
    KXCSpringMenu* menu = view->menu();
    QWidget* veil = menu->backgroundView();
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->geometry(), view->rect());
    // The veil lies behind the buttons.
    EXPECT_EQ(menu->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).first(), veil);
    // Right after the menu is shown the veil is already at 0.97 alpha, before any animation runs.
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(veil), 0.97);
    AnimationClock::finishAll();
    EXPECT_TRUE(sameColor(veil->grab().toImage().pixelColor(5, 5), Qt::white));

    // The point (20, 60) lies above every button, so it lands on the veil.
    UiDriver::tapAt(window.get(), QPoint(20, 60)); // above the buttons, on the veil
    EXPECT_EQ(owner.backgrounds, 1);
    EXPECT_TRUE(owner.tags.isEmpty());
    // After the first background tap the view stops taking input, which is why the second tap
    // reaches no one.
    EXPECT_FALSE(view->isUserInteractionEnabled());
    UiDriver::tapAt(window.get(), QPoint(20, 60));
    EXPECT_EQ(owner.backgrounds, 1);
    AnimationClock::finishAll();
    EXPECT_FALSE(menu->isVisible()); // resigned
    // The dropped buttons end below the view's bottom edge at 617.
    EXPECT_GT(menu->buttons()[0]->geometry().top(), 617);
}

TEST_F(MenuSpringViewTest, AButtonTapReachesTheOwnerWithItsTag) {
    KXMenuSpringView* view = open({375, 667});
    view->showSpringView();
    AnimationClock::finishAll();
    // Each tag is the tapped button's index. Animations are finished between the taps so that each
    // tap meets a settled menu.
    for (int tag : {2, 0}) {
        KXCButton* button = view->menu()->buttons()[tag];
        UiDriver::tapAt(button, button->rect().center());
        AnimationClock::finishAll();
    }
    EXPECT_EQ(owner.tags, (QList<qint64>{2, 0}));
    EXPECT_EQ(owner.backgrounds, 0);
    // The bottom-button message passes YES on.
    view->springMenuDidClickBottomActiveButton(view->menu(), nullptr);
    EXPECT_EQ(owner.closes, QList<bool>{true});
    EXPECT_EQ(view->menu()->bottomActiveButton(), nullptr);
}

TEST_F(MenuSpringViewTest, AnOwnerThatAnswersNothingStillSeesTheMenuMove) {
    KXMenuSpringView* view = open({375, 667});
    // A plain QObject implements none of the protocol, yet the taps below still animate the menu.
    QObject silent;
    view->setLayoutVC(&silent);
    view->showSpringView();
    AnimationClock::finishAll();
    KXCButton* button = view->menu()->buttons()[1];
    UiDriver::tapAt(button, button->rect().center());
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), 0.0); // the tapped button grew and faded
    UiDriver::tapAt(window.get(), QPoint(20, 60));
    AnimationClock::finishAll();
    EXPECT_FALSE(view->menu()->isVisible());
    EXPECT_TRUE(owner.tags.isEmpty());
    EXPECT_EQ(owner.backgrounds, 0);
}

TEST_F(MenuSpringViewTest, RemovedBadgesSlideBackAndGo) {
    KXMenuSpringView* view = open({375, 667});
    const QRectF rest = view->newShopFrame();
    // Never shown: it slides by nothing and goes.
    view->removeNewShoptitle();
    AnimationClock::advance(KXMenuSpringView::kBadgeMs / 2);
    EXPECT_EQ(view->newShopFrame(), rest);
    AnimationClock::advance(KXMenuSpringView::kBadgeMs);
    EXPECT_EQ(view->newShopView(), nullptr);
    EXPECT_TRUE(view->newShopFrame().isNull());
    // Removal is final: asking to show the badge again creates nothing.
    view->showNewShopTitle(); // a removed badge does not come back
    EXPECT_EQ(view->newShopView(), nullptr);

    view->showNewPlayMethod();
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(view->PlayMethod()), 1.0);
    QPointer<QWidget> play = view->PlayMethod();
    view->removeNewPlayMethod();
    AnimationClock::advance(KXMenuSpringView::kBadgeMs / 2);
    // Half way through removal the play badge is still right of the middle, on its way back
    // towards its 281.25 rest position, and partly faded.
    EXPECT_GT(view->playMethodFrame().center().x(), 187.5);
    EXPECT_LT(ViewAnimation::alpha(play), 1.0);
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->PlayMethod(), nullptr);
    EXPECT_TRUE(play.isNull());
}

} // namespace
