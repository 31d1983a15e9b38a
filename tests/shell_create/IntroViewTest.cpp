/*
 * Tests the intro pager: each test registers solid-colour pictures, builds a window, then creates
 * a KXIntroView from picture names and shows it in that window. The completion callback records
 * how often it ran, the view's alpha at that moment and whether the view was still in the window.
 * The manual clock drives the fade-in and fade-out, so the tests can check the layout for each
 * window size, the page dots and the order of callback and fade. Edge cases cover a single page, a
 * missing picture and an empty name list.
 */
#include "ShellCreateSupport.h"

#include "shell/KXIntroView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXMaterialPageControl.h"

using namespace ShellCreateTest;

namespace {

const QStringList kPages{QStringLiteral("S_BG_01"), QStringLiteral("S_BG_02"), QStringLiteral("S_BG_03"),
                         QStringLiteral("S_BG_04")};

class IntroViewTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < kPages.size(); ++i)
            pictures.add(kPages[i], solid(colours[i], 90, 160));
        pictures.add(QStringLiteral("S_StartBtn"), solid(Qt::black, 120, 40));
    }
    // Each call replaces the window, which destroys any view shown in the previous one.
    KXIntroView* showIntro(const QSize& size, const QStringList& pages = kPages) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        // The callback reads shown, which is assigned before showInView runs. It is a QPointer, so
        // it reads as null once the view has been deleted.
        KXIntroView* intro = KXIntroView::introViewWithLocalImages(pages, [this]() {
            ++calls;
            alphaAtCall = ViewAnimation::alpha(shown);
            inWindowAtCall = shown && shown->parentWidget() == window.get();
        });
        shown = intro;
        intro->showInView(window.get());
        return intro;
    }
    PictureFolder pictures;
    std::unique_ptr<QWidget> window;
    QPointer<KXIntroView> shown;
    int calls = 0;
    // −1 means the callback has not run yet.
    double alphaAtCall = -1;
    bool inWindowAtCall = false;
};

TEST_F(IntroViewTest, EnterButtonAndDotsSitAtTheirShareOfTheHeight) {
    struct Case {
        QSize window;
        double enterShare;
    };
    // Only the 320×480 window puts the enter button at 90% of the height; the taller windows use
    // 87.5%, for example 667 × 0.875 = 583.625.
    const QList<Case> cases{{{320, 480}, 0.9}, {{320, 568}, 0.875}, {{375, 667}, 0.875}, {{414, 736}, 0.875}};
    for (const Case& c : cases) {
        KXIntroView* intro = showIntro(c.window);
        // Finishing all animations first ends the fade-in, so the frames are measured at rest.
        AnimationClock::finishAll();
        const double W = c.window.width();
        const double H = c.window.height();
        SCOPED_TRACE(W);
        EXPECT_EQ(intro->geometry(), QRect(QPoint(0, 0), c.window));
        ASSERT_EQ(intro->pageViews().size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(intro->pageViews()[i]->geometry(), QRect(int(W) * i, 0, int(W), int(H)));
        EXPECT_EQ(intro->lastImageView(), intro->pageViews().last());
        EXPECT_EQ(intro->imageScrollView()->contentSize(), QSizeF(4 * W, H));

        const QRectF enter = intro->enterButtonFrame();
        // The enter button is centred on the last page: 3 × 375 + 187.5 = 1312.5.
        EXPECT_DOUBLE_EQ(enter.center().x(), 3 * W + W / 2);
        EXPECT_NEAR(enter.center().y(), c.enterShare * H, 1e-9);
        EXPECT_EQ(enter.size(), QSizeF(120, 40));
        EXPECT_EQ(intro->enterButton()->parentWidget(), intro->imagesContainer());
        // The widget's own geometry is integral, so its centre may sit up to a point away from the
        // exact frame.
        EXPECT_NEAR(intro->enterButton()->geometry().center().y(), c.enterShare * H, 1.0);

        const QRectF dots = intro->pageControlFrame();
        EXPECT_DOUBLE_EQ(dots.center().x(), W / 2);
        // The dots sit at 96.5% of the height, for example 667 × 0.965 = 643.655.
        EXPECT_NEAR(dots.center().y(), 0.965 * H, 1e-9);
        EXPECT_EQ(intro->pageControl()->parentWidget(), intro);
        EXPECT_EQ(intro->pageControl()->numberOfPages(), 4);
        EXPECT_EQ(intro->pageControl()->currentPage(), 0);
        // The view is deleted before the next case replaces the window.
        delete intro;
    }
}

TEST_F(IntroViewTest, DotsIgnoreTapsAndFollowTheDraggedPage) {
    KXIntroView* intro = showIntro({375, 667});
    AnimationClock::finishAll();
    KXMaterialPageControl* dots = intro->pageControl();
    EXPECT_FALSE(dots->isUserInteractionEnabled());
    EXPECT_EQ(dots->themeColor(), QColor(QStringLiteral("#fc6970")));
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), QColor(QStringLiteral("#fc6970")));
    // A tap on the right end of the dots would turn an ordinary page control to page 1.
    const QPoint onDots = dots->geometry().topLeft() + QPoint(dots->width() - 2, dots->height() / 2);
    UiDriver::tapAt(window.get(), onDots);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(intro->imageScrollView()->contentOffset(), QPointF(0, 0));

    // Drags that come to rest on the third page show the third dot.
    for (int page = 1; page <= 2; ++page) {
        // Each drag moves 240 points to the left over 100 ms in 5 steps, and the scroll comes to
        // rest exactly one page further on.
        UiDriver::drag(intro->imageScrollView(), QPoint(300, 300), QPoint(60, 300), 100, 5);
        AnimationClock::finishAll();
        EXPECT_EQ(intro->imageScrollView()->contentOffset().x(), 375.0 * page);
        EXPECT_EQ(dots->currentPage(), page);
    }
    // The dot is the ceiling of the target over the width.
    QPointF target(375.0 * 2 - 0.5, 0);
    intro->scrollViewWillEndDragging(intro->imageScrollView(), QPointF(), &target);
    EXPECT_EQ(dots->currentPage(), 2);
    target = QPointF(375.0 * 3, 0);
    intro->scrollViewWillEndDragging(intro->imageScrollView(), QPointF(), &target);
    EXPECT_EQ(dots->currentPage(), 3);
}

TEST_F(IntroViewTest, EnterCallsBackFirstThenFadesOutAndLeavesTheWindow) {
    KXIntroView* intro = showIntro({375, 667});
    // The view starts transparent and is fully shown after kFadeInMs.
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(intro), 0.0);
    AnimationClock::advance(KXIntroView::kFadeInMs);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(intro), 1.0);

    // The view is scrolled to the last page first, because that page holds the enter button.
    intro->imageScrollView()->setContentOffset(QPointF(3 * 375, 0));
    Button* enter = intro->enterButton();
    UiDriver::tapAt(enter, enter->rect().center());
    EXPECT_EQ(calls, 1);
    // The callback runs before the fade-out starts: the view is still fully opaque and still in
    // the window.
    EXPECT_DOUBLE_EQ(alphaAtCall, 1.0);
    EXPECT_TRUE(inWindowAtCall);

    AnimationClock::advance(KXIntroView::kFadeOutMs / 2);
    ASSERT_TRUE(shown);
    EXPECT_LT(ViewAnimation::alpha(intro), 1.0);
    // A second tap while it fades does not run start-up again.
    intro->tapEnterButton();
    EXPECT_EQ(calls, 1);
    AnimationClock::advance(KXIntroView::kFadeOutMs / 2);
    // Once the fade-out ends, the view has either been deleted or taken out of its parent.
    EXPECT_TRUE(!shown || shown->parentWidget() == nullptr);
    EXPECT_TRUE(window->findChildren<KXIntroView*>().isEmpty());
}

TEST_F(IntroViewTest, OnePageCarriesTheButtonAndOneDot) {
    KXIntroView* intro = showIntro({375, 667}, {QStringLiteral("S_BG_02")});
    AnimationClock::finishAll();
    ASSERT_EQ(intro->pageViews().size(), 1);
    EXPECT_EQ(intro->pageControl()->numberOfPages(), 1);
    // With one page, the enter button is centred on it at 375 / 2.
    EXPECT_DOUBLE_EQ(intro->enterButtonFrame().center().x(), 187.5);
    EXPECT_TRUE(UiDriver::tap(window.get(), QStringLiteral("introEnterButton")));
    EXPECT_EQ(calls, 1);
}

TEST_F(IntroViewTest, AMissingPictureGivesAnEmptyPageAndNoNamesGiveNothing) {
    KXIntroView* intro =
        showIntro({375, 667}, {QStringLiteral("S_BG_01"), QStringLiteral("no_such_picture")});
    AnimationClock::finishAll();
    ASSERT_EQ(intro->pageViews().size(), 2);
    EXPECT_FALSE(intro->pageViews()[0]->image().isNull());
    EXPECT_TRUE(intro->pageViews()[1]->image().isNull());
    EXPECT_EQ(intro->lastImageView(), intro->pageViews()[1]);
    // The missing picture still takes a full page slot, so the button centre lands at 375 + 187.5
    // = 562.5.
    EXPECT_DOUBLE_EQ(intro->enterButtonFrame().center().x(), 375 + 187.5);

    // An empty name list builds no child widgets and leaves every accessor null.
    KXIntroView empty({}, []() {});
    EXPECT_EQ(empty.imageScrollView(), nullptr);
    EXPECT_EQ(empty.pageControl(), nullptr);
    EXPECT_EQ(empty.enterButton(), nullptr);
    EXPECT_TRUE(empty.findChildren<QWidget*>().isEmpty());
}

} // namespace
