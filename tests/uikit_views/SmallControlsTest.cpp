// The unread badge, the centred-image button, the badge bar button item and the two
// navigation-bar looks, through what is shown.
#include "ViewsTestSupport.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "uikit/KXBadgeBarButtonItem.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUnreadBadge.h"

#include <QLabel>

namespace {
// Adds nothing to the base fixture; its addResource supplies the navigation-bar pictures.
class SmallControlsTest : public ViewsTest::ResourcesFixture {};
} // namespace

TEST_F(SmallControlsTest, UnreadBadgeCounts) {
    QWidget host;
    auto* badge = new KXUnreadBadge(&host);
    host.show();
    // Before any setBadge, the badge is hidden and its text is empty.
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(badge->badgeLabel()->text().isEmpty());
    const struct {
        int count;
        bool shown;
        const char* text;
    } cases[] = {{0, false, ""},     {1, true, "1"},     {99, true, "99"},
                 {100, true, "99+"}, {250, true, "99+"}, {-3, false, "99+"}};
    for (const auto& c : cases) {
        badge->setBadge(c.count);
        EXPECT_EQ(badge->isVisible(), c.shown) << c.count;
        EXPECT_EQ(badge->badgeLabel()->text(), QString::fromLatin1(c.text))
            << c.count; // hidden keeps the old text
    }
}

TEST_F(SmallControlsTest, UnreadBadgeIsAPillInTheAccentColour) {
    QWidget host;
    auto* badge = new KXUnreadBadge(&host);
    host.show();
    badge->setBadge(100);
    const QSize size = badge->size();
    // The pill is the label's size hint widened by 10 and heightened by 2. A corner radius of half
    // the height makes its ends fully round.
    EXPECT_EQ(size.width(), badge->badgeLabel()->sizeHint().width() + 10);
    EXPECT_EQ(size.height(), badge->badgeLabel()->sizeHint().height() + 2);
    EXPECT_DOUBLE_EQ(badge->cornerRadius(), size.height() / 2.0);
    QImage shot(size, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    // The badge is drawn into an image cleared to transparent, so pixel (0, 0) keeps alpha 0 only
    // if the rounded fill leaves that corner unpainted.
    badge->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);                        // rounded away
    // Pixel (width / 2, 1) lies just inside the top edge, within the fill.
    EXPECT_EQ(shot.pixelColor(size.width() / 2, 1), QColor("#fc6970")); // the fill
    EXPECT_EQ(badge->badgeLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(SmallControlsTest, CenterButtonGapAndLayout) {
    KXCenterButton button;
    button.setImage(ViewsTest::picture(Qt::red, 40, 40));
    button.setTitle("Share");
    button.resize(60, 80);
    for (const auto& [spacing, gap] :
         {std::pair{0.0, 2}, std::pair{-3.0, 2}, std::pair{2.0, 2}, std::pair{2.2, 3}, std::pair{5.0, 5}}) {
        button.setSpacing(spacing);
        const QRect image = button.imageView()->geometry();
        const QRect title = button.titleLabel()->geometry();
        EXPECT_EQ(title.top() - (image.top() + image.height()), gap) << spacing;
        EXPECT_EQ(title.top() + title.height(), 80) << spacing; // along the bottom edge
        EXPECT_EQ(title.width(), 60);
        EXPECT_EQ(image.width(), 60);
    }
    // The picture keeps its aspect inside the image frame.
    const QRectF drawn = button.imageView()->imageRect();
    // The 40x40 picture is drawn square inside the 60-wide frame.
    EXPECT_DOUBLE_EQ(drawn.width(), drawn.height());
}

TEST_F(SmallControlsTest, BadgeBarButtonItemHidesItsBadgeWhenThereIsNothingToCount) {
    QWidget host;
    auto* button = new QWidget(&host);
    button->resize(30, 30);
    KXBadgeBarButtonItem item(button);
    host.show();
    EXPECT_FALSE(item.badge()->isVisible()); // no value yet
    const struct {
        const char* value;
        bool shown;
    } cases[] = {{"3", true}, {"0", false}, {"99+", true}, {"", false}, {"10", true}};
    for (const auto& c : cases) {
        item.setBadgeValue(QString::fromLatin1(c.value));
        EXPECT_EQ(item.badge()->isVisible(), c.shown) << c.value;
    }
}

TEST_F(SmallControlsTest, BadgeBarButtonItemBouncesOnlyOnAChangeAndIsACircleWhenNarrow) {
    QWidget host;
    auto* button = new QWidget(&host);
    button->resize(30, 30);
    KXBadgeBarButtonItem item(button);
    item.setBadgePadding(4);
    item.setBadgeMinSize(10);
    host.show();
    // m11 of the badge's transform is its horizontal scale, read while the bounce runs.
    const auto scale = [&item]() { return ViewAnimation::transform(item.badge()).m11(); };

    item.setBadgeValue("3");
    // A new value starts the bounce at 1.5; finishAll brings it back to 1.0.
    EXPECT_DOUBLE_EQ(scale(), 1.5); // the bounce starts from 1.5
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    item.setBadgeValue("3"); // same text: no bounce
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    item.setBadgeValue("4", false); // not animated
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    item.setShouldAnimateBadge(false);
    item.setBadgeValue("5");
    EXPECT_DOUBLE_EQ(scale(), 1.0);

    // One digit is narrower than high: a circle of diameter h + padding.
    const QRect frame = item.badge()->geometry();
    EXPECT_EQ(frame.width(), frame.height());
    EXPECT_DOUBLE_EQ(item.badge()->cornerRadius(), frame.height() / 2.0);
    // Wider text makes a pill.
    item.setBadgeValue("1234");
    EXPECT_GT(item.badge()->width(), item.badge()->height());
    EXPECT_EQ(item.badge()->text(), "1234");
}

TEST_F(SmallControlsTest, NavigationBarStyles) {
    Window window;
    auto* screen = new ViewController;
    screen->setTitle("Shop");
    auto* navigation = new NavigationController(screen);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    NavigationBar* bar = navigation->navigationBar();
    const QColor tintBefore = bar->tintColor();

    // Outside a navigation controller: nothing changes.
    ViewController loose;
    // The style starts at Default, so any change made for the loose controller would show.
    Screen::setStatusBarStyle(Screen::StatusBarStyle::Default);
    KXNavigationBarStyle::configNavigationBar(&loose);
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::Default);
    EXPECT_EQ(bar->tintColor(), tintBefore);

    // Finds the bar's title by its text among the bar's QLabel children, or returns null if none
    // matches.
    const auto titleLabel = [bar]() -> QLabel* {
        for (QLabel* label : bar->findChildren<QLabel*>())
            if (label->text() == "Shop")
                return label;
        return nullptr;
    };
    const QFont titleFont = Fonts::font("HelveticaNeue-Light", 18);
    // For each style: the function that applies it and the background, title colour, tint and
    // status-bar style it should produce.
    const struct {
        void (*apply)(ViewController*);
        QColor background;
        QColor title;
        QColor tint;
        Screen::StatusBarStyle statusBar;
    } styles[] = {
        {KXNavigationBarStyle::configNavigationBar, QColor(20, 30, 90), QColor("#ffffff"), QColor(Qt::white),
         Screen::StatusBarStyle::LightContent},
        {KXNavigationBarStyle::configLightNavigationBar, QColor(240, 240, 240), QColor("#222222"),
         QColor("#222222"), Screen::StatusBarStyle::Default},
    };
    // Each style's bar picture is filled with that style's expected background colour, so the
    // pixel check at (3, 3) ties each style to its own picture.
    addResource("NavBar", ViewsTest::picture(styles[0].background, 10, 10));
    addResource("shop_search_background", ViewsTest::picture(styles[1].background, 10, 10));
    for (const auto& style : styles) {
        style.apply(screen);
        EXPECT_EQ(bar->tintColor(), style.tint);
        EXPECT_EQ(Screen::statusBarStyle(), style.statusBar);
        QLabel* title = titleLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->palette().color(QPalette::WindowText), style.title);
        EXPECT_EQ(title->font(), titleFont);
        // The bar shows the app picture as its background.
        EXPECT_EQ(bar->grab().toImage().pixelColor(3, 3), style.background);
    }
}
