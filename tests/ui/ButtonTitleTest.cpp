// A button's title draws in the colour set for the button's state, not in the text colour buttons
// have by default.
#include "ui/Button.h"
#include "ui/Fonts.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// How many pixels of the picture are close to the colour.
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40 && c.alpha() > 200)
                ++count;
        }
    return count;
}

TEST(ButtonTitleTest, TheTitleDrawsInTheColourOfTheState) {
    QWidget host;
    host.resize(200, 60);
    Button button(Button::Type::Custom, &host);
    button.setGeometry(0, 0, 200, 60);
    button.setTitle(QStringLiteral("WWWWWW"));
    button.setTitleColor(QColor(0, 160, 0));
    host.show();
    const QImage drawn = button.titleLabel()->grab().toImage();
    EXPECT_GT(pixelsNear(drawn, QColor(0, 160, 0)), 20);
    EXPECT_EQ(pixelsNear(drawn, QColor(Qt::black)), 0);
}

// A button without an image fits its title exactly: sized to fit, the whole title is laid out inside
// the content insets (an absent image takes no width).
TEST(ButtonTitleTest, ATextButtonSizedToFitHoldsItsWholeTitle) {
    Button button(Button::Type::Custom);
    button.setTitle(QStringLiteral("Messages"));
    button.setContentEdgeInsets(QMarginsF(0, 0, 20, 0));
    button.sizeToFit();
    button.setNeedsLayout();
    EXPECT_EQ(button.width(), int(button.titleSize().width()) + 20);
    const QRect title = button.titleLabel()->geometry();
    EXPECT_EQ(title.x(), 0);
    EXPECT_EQ(title.width(), int(button.titleSize().width()));
}

// The title's insets change the room it gets: an image-over-title button (a share panel's) widens it with
// a negative left inset so its whole name shows under the image, and a positive inset narrows it.
TEST(ButtonTitleTest, TitleInsetsWidenOrNarrowTheTitlesRoom) {
    struct Case {
        const char* name;
        double left;
        double right;
        int room; // 50 wide less the 44-point image, less the insets
    };
    const Case cases[] = {
        {"widened under the image", -48, 0, 54}, {"no insets", 0, 0, 6}, {"narrowed", 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button button(Button::Type::Custom);
        QImage image(44, 44, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        button.setImage(image);
        button.setTitle(QStringLiteral("Share"));
        button.setGeometry(0, 0, 50, 70);
        button.setTitleEdgeInsets(QMarginsF(c.left, 0, c.right, 0));
        button.setNeedsLayout();
        const int whole = int(button.titleSize().width());
        ASSERT_GT(whole, 6);
        ASSERT_LT(whole, 54);
        EXPECT_EQ(button.titleLabel()->width(), std::min(whole, c.room));
    }
}

// The phone draws a title past its button's edges; here the button clips it. A share button's title
// laid out for a 48-point image under a 42-point one would lose its first letter ("acebook"): a title
// that fits the button stays inside it, wherever the insets put it.
TEST(ButtonTitleTest, ATitleThatFitsTheButtonIsLaidInsideIt) {
    const double images[] = {42, 48, 30};
    for (double side : images) {
        SCOPED_TRACE(side);
        Button button(Button::Type::Custom);
        QImage image(int(side), int(side), QImage::Format_ARGB32);
        image.fill(Qt::blue);
        button.setImage(image);
        button.titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
        button.setTitle(QStringLiteral("Facebook"));
        button.setGeometry(0, 0, 50, 75);
        button.setTitleEdgeInsets(QMarginsF(-48, 63, 0, 0)); // left, top, right, bottom
        button.setNeedsLayout();
        ASSERT_LE(button.titleSize().width(), 50);
        const QRect title = button.titleLabel()->geometry();
        EXPECT_GE(title.left(), 0);
        EXPECT_LE(title.right(), 49);
        EXPECT_EQ(title.width(), int(button.titleSize().width()));
    }
}

} // namespace
