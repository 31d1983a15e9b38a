/*
 * Tests the KXPickerView sheet, the KXUILoadingView spinner with its caption, and the
 * TransitionInOut slide-and-fade helpers. Provinces is both data source and delegate for a
 * two-component picker, and it records each didSelectRow in picks, so a test can tell a user's
 * pick from a selection made in code. SheetTest only opens a window. TransitionTest also places a
 * child view at a fixed home frame that the transitions move away from and back to.
 */
#include "PopupTestSupport.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/PickerView.h"
#include "ui/UiDriver.h"
#include "uikit/KXPickerView.h"
#include "uikit/KXUILoadingView.h"
#include "uikit/TransitionInOut.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>

namespace {

// Component 0 has three province names and component 1 has two rows titled "City n". titleForRow
// reads names on each call, so a test can change a name and see whether the picker asks again.
class Provinces : public QObject, public PickerViewDataSource, public PickerViewDelegate {
  public:
    QStringList names{QStringLiteral("Anhui"), QStringLiteral("Beijing"), QStringLiteral("Fujian")};
    int numberOfComponentsInPickerView(PickerView*) override { return 2; }
    int numberOfRowsInComponent(PickerView*, int component) override { return component == 0 ? 3 : 2; }
    QString titleForRow(PickerView*, int row, int component) override {
        return component == 0 ? names.value(row) : QStringLiteral("City %1").arg(row);
    }
    void didSelectRow(PickerView*, int row, int component) override { picks.append({row, component}); }
    QList<QPair<int, int>> picks;
};

class SheetTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow();
    }
};

TEST_F(SheetTest, PickerHeightScalesWithTheSheetWidth) {
    struct Case {
        double width;
        double height;
    };
    // The picker height is width / 320 * 250. For example, 768 / 320 = 2.4 and 2.4 * 250 = 600.
    // The 375 case works out to about 292.97.
    for (const Case c : {Case{320, 250}, Case{375, 375 / 320.0 * 250}, Case{768, 600}}) {
        KXPickerView sheet(QRectF(0, 0, c.width, 500));
        const QRectF picker = frameOf(sheet.picker());
        EXPECT_DOUBLE_EQ(picker.height(), c.height) << c.width;
        // The sheet is 500 high, so a top of 500 plus the height puts the picker fully below the
        // sheet before it slides in.
        EXPECT_DOUBLE_EQ(picker.top(), 500 + c.height) << "starts one picker height below the bottom";
    }
    EXPECT_NEAR(375 / 320.0 * 250, 292.97, 0.01);
}

TEST_F(SheetTest, PickerSlidesInAndATapOutsideItRemovesTheSheet) {
    Provinces provinces;
    // QPointer becomes null when the sheet is deleted, which is how the end of the test sees the
    // sheet removed.
    QPointer<KXPickerView> sheet = new KXPickerView(QRectF(0, 0, 375, 667), window.get());
    sheet->setDataSource(&provinces);
    sheet->setDelegate(&provinces);
    sheet->show();
    sheet->showPicker();
    advance(300);
    const QRectF shown = frameOf(sheet->picker());
    // After 300 ms the slide-in has finished and the picker's bottom rests on the sheet's 667
    // bottom edge.
    EXPECT_DOUBLE_EQ(shown.bottom(), 667);
    EXPECT_EQ(sheet->picker()->titleForRow(1, 0), QStringLiteral("Beijing"));
    EXPECT_EQ(sheet->picker()->numberOfRowsInComponent(1), 2);

    // Choosing in code does not tell the delegate; out-of-range rows are ignored.
    sheet->selectRow(2, 0, false);
    sheet->selectRow(9, 0, false);
    sheet->selectRow(0, 5, false);
    EXPECT_EQ(sheet->picker()->selectedRowInComponent(0), 2);
    EXPECT_TRUE(provinces.picks.isEmpty());
    // pickRow acts as a user's choice, so this one reaches the delegate as row 1, component 1.
    sheet->picker()->pickRow(1, 1);
    EXPECT_EQ(provinces.picks, (QList<QPair<int, int>>{{1, 1}}));

    // A tap inside the picker leaves the sheet; one above it slides the picker out.
    UiDriver::tapAt(sheet, shown.center().toPoint());
    AnimationClock::finishAll();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->parentWidget(), window.get());
    UiDriver::tapAt(sheet, QPoint(100, 100));
    // Halfway through the 300 ms slide-out, the picker lies between its shown top and the bottom
    // edge. After the second 150 ms and flushDeletes, the sheet is gone.
    advance(150);
    EXPECT_GT(frameOf(sheet->picker()).top(), shown.top());
    EXPECT_LT(frameOf(sheet->picker()).top(), 667);
    advance(150);
    flushDeletes();
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(SheetTest, ReloadAsksTheDataSourceAgain) {
    Provinces provinces;
    KXPickerView sheet(QRectF(0, 0, 320, 480));
    sheet.setDataSource(&provinces);
    sheet.setDelegate(&provinces);
    provinces.names[0] = QStringLiteral("Hebei");
    // The picker still shows the old title until reloadData asks the data source again.
    EXPECT_EQ(sheet.picker()->titleForRow(0, 0), QStringLiteral("Anhui"));
    sheet.reloadData();
    EXPECT_EQ(sheet.picker()->titleForRow(0, 0), QStringLiteral("Hebei"));
}

TEST_F(SheetTest, LoadingViewCaptionAndSpinner) {
    KXUILoadingView view(QRectF(0, 0, 200, 200), QColor(), window.get());
    // An invalid colour gives white at 0.9 alpha. 255 * 0.9 = 229.5, which rounds to 230.
    EXPECT_EQ(view.bgColor(), QColor(255, 255, 255, qRound(255 * 0.9)));
    // The caption's top of 128 below is the spinner's top of 100, plus its height of 20, plus an
    // 8-point gap.
    EXPECT_EQ(frameOf(view.indicator()).topLeft(), QPointF(90, 100))
        << "the spinner's top edge on the middle";
    EXPECT_EQ(view.label(), nullptr);
    view.show();
    view.start();
    EXPECT_TRUE(view.indicator()->isAnimating());
    view.setText(QStringLiteral("Loading"));
    QLabel* caption = view.label();
    // A second setText reuses the first label instead of adding another one.
    view.setText(QStringLiteral("Almost there"));
    EXPECT_EQ(view.findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(view.label(), caption);
    EXPECT_EQ(caption->text(), QStringLiteral("Almost there"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(frameOf(caption), QRectF(0, 100 + 20 + 8, 200, 50));
    // Stopping also hides the caption and clears the text.
    view.stop();
    EXPECT_FALSE(view.indicator()->isAnimating());
    EXPECT_FALSE(caption->isVisible());
    EXPECT_TRUE(view.text().isEmpty());

    // A caption too long for the width shrinks, but not under 5/6 of 13 points (whole pixels).
    view.setText(QString(200, QLatin1Char('W')));
    // 5/6 of 13 is about 10.83, so the smallest whole pixel size allowed is 11.
    EXPECT_EQ(caption->font().pixelSize(), 11);
    view.setText(QStringLiteral("ok"));
    EXPECT_EQ(caption->font().pixelSize(), 13);
}

class TransitionTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        openWindow();
        view = new QWidget(window.get());
        KXModalHost::setFrame(view, home);
        view->show();
    }
    // Every transition starts from this frame and is expected to leave the view back at it.
    const QRectF home{100, 200, 80, 60};
    QWidget* view = nullptr;
};

TEST_F(TransitionTest, OutMovesTowardsTheDirectionAndEndsHiddenAtHome) {
    struct Case {
        int direction;
        QPointF offset;
    };
    // Direction 0 moves up, 1 left, 2 down and 3 right, each by 50 points. Any other value, such
    // as 7, gives no offset.
    for (const Case c :
         {Case{0, {0, -50}}, Case{1, {-50, 0}}, Case{2, {0, 50}}, Case{3, {50, 0}}, Case{7, {0, 0}}}) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(TransitionInOut::offsetForDirection(c.direction), c.offset);
        int blocks = 0;
        TransitionInOut::transitionOut(view, c.direction, [&blocks] { ++blocks; });
        // At 500 ms, halfway through the 1000 ms animation, the view has moved about half the
        // offset and is partly faded. The block has not run yet.
        advance(500);
        const QPointF moved = frameOf(view).topLeft() - home.topLeft();
        EXPECT_NEAR(moved.x(), c.offset.x() / 2, 5);
        EXPECT_NEAR(moved.y(), c.offset.y() / 2, 5);
        EXPECT_GT(alphaOf(view), 0.0);
        EXPECT_LT(alphaOf(view), 1.0);
        EXPECT_EQ(blocks, 0);
        advance(500);
        // When the animation ends, the block runs once. The view is hidden, put back at its home
        // frame and left at alpha 0.
        EXPECT_EQ(blocks, 1);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(frameOf(view), home);
        EXPECT_DOUBLE_EQ(alphaOf(view), 0.0);
    }
}

TEST_F(TransitionTest, InComesFromTheOppositeSideAndRunsItsBlockAtTheStart) {
    view->hide();
    int blocks = 0;
    TransitionInOut::transitionIn(view, 3, [&blocks] { ++blocks; });
    // Unlike transitionOut, the block runs before any time passes.
    EXPECT_EQ(blocks, 1) << "the block runs as the animation starts";
    EXPECT_TRUE(view->isVisible());
    // The view comes in from the side opposite the direction. Direction 3's offset is (50, 0), so
    // it starts at x 100 - 50 = 50.
    EXPECT_EQ(frameOf(view).topLeft(), home.topLeft() - QPointF(50, 0));
    EXPECT_DOUBLE_EQ(alphaOf(view), 0.0);
    advance(1000);
    EXPECT_EQ(frameOf(view), home);
    EXPECT_DOUBLE_EQ(alphaOf(view), 1.0);
    EXPECT_EQ(blocks, 1);
}

} // namespace
