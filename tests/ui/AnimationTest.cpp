#include "UiTestSupport.h"
#include "core/NotificationCenter.h"
#include "support/PainterWarnings.h"
#include "ui/Fonts.h"
#include "ui/Keyboard.h"
#include "ui/ViewAnimation.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

using namespace ViewAnimation;

TEST_F(UiFixture, AnimationsMoveWithTheClockAndFinishAtOnce) {
    auto* view = new QWidget(window.get());
    view->setGeometry(0, 0, 100, 100);
    QList<bool> done;
    animate(
        1000, {frameTo(view, QRect(200, 0, 100, 100)), alphaTo(view, 0.0)},
        [&done](bool finished) { done << finished; }, 0, Curve::Linear);
    AnimationClock::advance(500);
    EXPECT_EQ(view->x(), 100);
    EXPECT_NEAR(ViewAnimation::alpha(view), 0.5, 1e-9);
    EXPECT_TRUE(done.isEmpty());
    AnimationClock::finishAll();
    EXPECT_EQ(view->geometry(), QRect(200, 0, 100, 100));
    EXPECT_EQ(ViewAnimation::alpha(view), 0.0);
    EXPECT_EQ(done, QList<bool>({true}));

    // Delay: nothing moves before it; a removed animation tells its completion false.
    animate(
        200, {transformTo(view, QTransform::fromScale(2, 2))}, [&done](bool finished) { done << finished; },
        300);
    AnimationClock::advance(250);
    EXPECT_EQ(ViewAnimation::transform(view), QTransform());
    removeAllAnimations(view);
    EXPECT_EQ(done, QList<bool>({true, false}));

    // No duration: applied at once, completion at once.
    animate(0, {alphaTo(view, 1.0)}, [&done](bool finished) { done << finished; });
    EXPECT_EQ(ViewAnimation::alpha(view), 1.0);
    EXPECT_EQ(done.size(), 3);
}

// Faded views nest (a veil inside a menu that fades in, a tick inside a tile): whatever alphas they
// pass through and come back to, the window paints every one of them without a painter warning.
TEST_F(UiFixture, NestedFadesPaintWithoutPainterWarnings) {
    struct Box : QWidget {
        QColor colour;
        Box(QColor c, QWidget* parent) : QWidget(parent), colour(c) {}
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
    };
    auto* outer = new Box(Qt::red, window.get());
    outer->setGeometry(0, 0, 200, 200);
    auto* inner = new Box(Qt::blue, outer);
    inner->setGeometry(50, 50, 100, 100);
    window->makeKeyAndVisible();
    struct Case {
        double outerAlpha;
        double innerAlpha;
        QColor innerPixel; // on a white window
    };
    const Case cases[] = {
        {1.0, 0.5, QColor(128, 0, 127)}, // the outer view faded in and back to opaque
        {0.5, 0.5, QColor(191, 128, 191)},
        {0.5, 1.0, QColor(128, 128, 255)},
        {1.0, 1.0, Qt::blue},
        {0.0, 0.5, Qt::white},
    };
    PainterWarnings::Recorder painter;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("outer %1, inner %2").arg(c.outerAlpha).arg(c.innerAlpha).toStdString());
        animate(100, {alphaTo(outer, 0.3), alphaTo(inner, 0.3)});
        AnimationClock::finishAll();
        animate(100, {alphaTo(outer, c.outerAlpha), alphaTo(inner, c.innerAlpha)});
        AnimationClock::finishAll();
        const QImage shot = window->grab().toImage();
        const QColor pixel = shot.pixelColor(100, 100);
        EXPECT_NEAR(pixel.red(), c.innerPixel.red(), 3);
        EXPECT_NEAR(pixel.green(), c.innerPixel.green(), 3);
        EXPECT_NEAR(pixel.blue(), c.innerPixel.blue(), 3);
    }
    EXPECT_TRUE(painter.messages().isEmpty()) << painter.summary();
}

TEST(ViewAnimationMath, CurvesAndSprings) {
    for (Curve c : {Curve::Linear, Curve::EaseIn, Curve::EaseOut, Curve::EaseInOut}) {
        EXPECT_DOUBLE_EQ(curveValue(c, 0), 0);
        EXPECT_DOUBLE_EQ(curveValue(c, 1), 1);
    }
    EXPECT_LT(curveValue(Curve::EaseIn, 0.5), 0.5);
    EXPECT_GT(curveValue(Curve::EaseOut, 0.5), 0.5);
    // A bouncy spring overshoots; a critically damped one never does; both settle at the end.
    double peak = 0;
    double criticalPeak = 0;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, springValue(0.3, 0, i / 100.0));
        criticalPeak = std::max(criticalPeak, springValue(1.0, 0, i / 100.0));
    }
    EXPECT_GT(peak, 1.05);
    EXPECT_LE(criticalPeak, 1.0 + 1e-9);
    EXPECT_DOUBLE_EQ(springValue(0.3, 0, 1.0), 1.0);
    EXPECT_NEAR(springValue(0.7, 0, 0.999), 1.0, 0.01);
}

TEST_F(UiFixture, SpringAnimationEndsOnTarget) {
    auto* view = new QWidget(window.get());
    view->setGeometry(0, 0, 50, 50);
    bool finished = false;
    animateWithSpring(500, 0, 0.5, 0, {frameTo(view, QRect(100, 100, 50, 50))},
                      [&finished](bool f) { finished = f; });
    AnimationClock::advance(200);
    EXPECT_GT(view->x(), 50); // well on its way
    AnimationClock::finishAll();
    EXPECT_EQ(view->geometry(), QRect(100, 100, 50, 50));
    EXPECT_TRUE(finished);
}

TEST_F(UiFixture, KeyboardFollowsTextFocus) {
    Keyboard* keyboard = Keyboard::instance();
    QStringList names;
    QRect shownFrame;
    QObject owner;
    for (const QString& name :
         {Keyboard::kWillShow, Keyboard::kDidShow, Keyboard::kWillHide, Keyboard::kDidHide}) {
        NotificationCenter::defaultCenter().addObserver(
            &owner, name, [&names, &shownFrame](const Notification& n) {
                names << n.name;
                if (n.name == Keyboard::kWillShow)
                    shownFrame = n.userInfo.value(Keyboard::kFrameEndKey).toRect();
            });
    }
    auto* field = new QLineEdit(window.get());
    auto* button = new QPushButton(QStringLiteral("Go"), window.get());
    window->makeKeyAndVisible();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(shownFrame, QRect(0, 667 - 216, 375, 216));
    button->setFocus();
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(names, QStringList(
                         {Keyboard::kWillShow, Keyboard::kDidShow, Keyboard::kWillHide, Keyboard::kDidHide}));
    EXPECT_TRUE(keyboard->frame().isEmpty());
}

// A screen that lays its input bar out again when the keyboard hides (the comment list does) must not
// be called while that bar is being destroyed with the focus in it: quitting the app with the comment
// list open reordered the children of a view in the middle of deleting them.
TEST_F(UiFixture, AnInputDestroyedWithTheFocusHidesTheKeyboardAfterwards) {
    Keyboard* keyboard = Keyboard::instance();
    window->makeKeyAndVisible();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    auto* host = new QWidget(window.get());
    host->setGeometry(0, 0, 375, 667);
    new QPushButton(QStringLiteral("Before"), host);
    auto* bar = new QWidget(host);
    auto* edit = new QTextEdit(bar);
    new QPushButton(QStringLiteral("After"), host);
    host->show();
    QPointer<QWidget> watched = bar;
    int hides = 0;
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, Keyboard::kWillHide, [&](const Notification&) {
        ++hides;
        if (watched) {
            watched->raise();
            watched->setGeometry(0, 600, 375, 50);
        }
    });
    edit->setFocus();
    ASSERT_TRUE(keyboard->isVisible());
    delete host;
    EXPECT_EQ(hides, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(keyboard->isVisible());
}

TEST(Fonts, HouseNamesMapToInstalledFonts) {
    struct Case {
        const char* name;
        const char* family;
        QFont::Weight weight;
    };
    const Case cases[] = {
        {"HelveticaNeue-Light", "Liberation Sans", QFont::Light},
        {"HelveticaNeue-Medium", "Liberation Sans", QFont::Medium},
        {"HelveticaNeue-Bold", "Liberation Sans", QFont::Bold},
        {"HelveticaNeue", "Liberation Sans", QFont::Normal},
        {"Arial", "Liberation Sans", QFont::Normal},
        {"PingFangSC-Regular", "Noto Sans CJK SC", QFont::Normal},
        {"NotoSansCJKsc-Bold", "Noto Sans CJK SC", QFont::Bold},
        {"NoSuchFont-Whatever", "Liberation Sans", QFont::Normal},
    };
    for (const Case& c : cases) {
        const QFont f = Fonts::font(QString::fromLatin1(c.name), 12);
        EXPECT_EQ(f.family(), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(f.weight(), c.weight) << c.name;
        EXPECT_EQ(f.pixelSize(), 12);
    }
    EXPECT_TRUE(Fonts::isInstalled("Liberation Sans"));
    EXPECT_TRUE(Fonts::isInstalled("Noto Sans CJK SC"));
    EXPECT_EQ(Fonts::familyFor("DejaVu Sans Mono"), "DejaVu Sans Mono"); // an installed family as it is
}

// The screens give a text the room Helvetica needs for it (a share button's 48 points for
// "Facebook" under its picture): the Latin house family runs as wide as Helvetica, not wider.
TEST(Fonts, HouseTextsTakeHelveticasWidths) {
    struct Case {
        const char* font;
        int size;
        const char* text;
        double helvetica; // the sum of Helvetica's advance widths at that size
    };
    const Case cases[] = {
        {"HelveticaNeue-Light", 11, "Facebook", 48.3},
        {"HelveticaNeue-Light", 13, "Followed", 52.0},
        {"HelveticaNeue", 13, "Doujinshi", 53.5},
    };
    for (const Case& c : cases) {
        const QFontMetricsF metrics(Fonts::font(QString::fromLatin1(c.font), c.size));
        EXPECT_NEAR(metrics.horizontalAdvance(QString::fromLatin1(c.text)), c.helvetica, 0.5) << c.text;
    }
}
