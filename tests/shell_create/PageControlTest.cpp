/*
 * Tests the material page control: the fixture builds a four-page control with white dots and a
 * #fc6970 current dot, sized exactly for four dots. The tests check each dot's border and fill
 * with and without a theme colour, how out-of-range pages are clamped, what is drawn and where,
 * and how taps turn pages. A signal spy confirms that valueChanged fires once for each page turned
 * by a tap and not for a tap made while touches are off.
 */
#include "ShellCreateSupport.h"

#include "uikit/KXMaterialPageControl.h"

#include "ui/UiDriver.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace ShellCreateTest;

namespace {

class PageControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 100);
        control = new KXMaterialPageControl(&window);
        control->setNumberOfPages(4);
        control->setPageIndicatorTintColor(Qt::white);
        control->setCurrentPageIndicatorTintColor(QColor(QStringLiteral("#fc6970")));
        control->setGeometry(QRect(QPoint(0, 0), KXMaterialPageControl::sizeForNumberOfPages(4).toSize()));
        window.show();
    }
    QWidget window;
    KXMaterialPageControl* control = nullptr;
};

TEST_F(PageControlTest, OnlyTheOtherDotsAreOutlinedInTheThemeColourOrGrey) {
    struct Case {
        QColor theme;
        QColor expectedBorder;
    };
    // An invalid QColor as theme falls back to the default grey border.
    const QList<Case> cases{{QColor(), KXMaterialPageControl::defaultBorderColor()},
                            {QColor(QStringLiteral("#fc6970")), QColor(QStringLiteral("#fc6970"))}};
    for (const Case& c : cases) {
        control->setThemeColor(c.theme);
        control->setCurrentPage(2);
        for (int i = 0; i < 4; ++i) {
            const auto style = control->dotStyle(i);
            if (i == 2) {
                // The current dot has no border, only the current colour as its fill.
                EXPECT_FALSE(style.border.isValid()) << i;
                EXPECT_EQ(style.fill, QColor(QStringLiteral("#fc6970")));
            } else {
                EXPECT_EQ(style.border, c.expectedBorder) << i;
                EXPECT_DOUBLE_EQ(style.borderWidth, 1.0);
                EXPECT_EQ(style.fill, QColor(Qt::white));
            }
        }
    }
    EXPECT_NEAR(KXMaterialPageControl::defaultBorderColor().redF(), 0.682, 0.002);
}

TEST_F(PageControlTest, TheCurrentDotIsDrawnInItsColourAndPagesStayInRange) {
    // Pages are clamped to the valid range: 7 becomes 3, the last page, and −2 becomes 0.
    control->setCurrentPage(7);
    EXPECT_EQ(control->currentPage(), 3);
    control->setCurrentPage(-2);
    EXPECT_EQ(control->currentPage(), 0);
    control->setCurrentPage(1);
    const QImage shot = control->grab().toImage();
    const QPoint current = control->dotRect(1).center().toPoint();
    const QPoint other = control->dotRect(3).center().toPoint();
    EXPECT_TRUE(sameColor(shot.pixelColor(current), QColor(QStringLiteral("#fc6970"))));
    EXPECT_TRUE(sameColor(shot.pixelColor(other), Qt::white));
    // Dots are 16 points apart, centred in the control.
    EXPECT_DOUBLE_EQ(control->dotRect(1).left() - control->dotRect(0).left(), 16.0);
    // The first dot starts at the left edge, so a control sized for four dots is filled edge to
    // edge by them.
    EXPECT_DOUBLE_EQ(control->dotRect(0).left(), 0.0);
}

TEST_F(PageControlTest, TapsTurnPagesOnlyWhileTouchesAreOn) {
    QSignalSpy changed(control, &KXMaterialPageControl::valueChanged);
    // A tap at the right end turns one page forward and a tap at the left end one page back; each
    // turn emits valueChanged once.
    const QPoint right(control->width() - 2, control->height() / 2);
    UiDriver::tapAt(control, right);
    EXPECT_EQ(control->currentPage(), 1);
    ASSERT_EQ(changed.size(), 1);
    UiDriver::tapAt(control, QPoint(2, control->height() / 2));
    EXPECT_EQ(control->currentPage(), 0);

    // Touches off: a tap reaches what lies below and the page stays.
    auto* under = new QPushButton(&window);
    under->setGeometry(control->geometry());
    under->show();
    control->raise();
    int below = 0;
    QObject::connect(under, &QPushButton::clicked, under, [&below]() { ++below; });
    control->setUserInteractionEnabled(false);
    UiDriver::tapAt(&window, control->geometry().topLeft() + right);
    EXPECT_EQ(control->currentPage(), 0);
    EXPECT_EQ(below, 1);
    // The count stays at 2, so the tap made while touches were off emitted nothing.
    EXPECT_EQ(changed.size(), 2);
}

} // namespace
