// The editor button and the colour and function sheets: press feedback, border and indicator, the
// palette's hexagon, the function row, the text input, the keyboard lift and the two-step close.
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "editor_panels/KXSheetLayout.h"
#include "editor_panels/KXUIButton.h"
#include "editor_panels/KXUIColorPickerSheet.h"
#include "editor_panels/KXUIFunctionSheet.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Records every delegate call from both sheets. Closes from either sheet are counted in one
// counter.
class SheetRecorder : public KXUIColorPickerDelegate, public KXUIFunctionSheetDelegate {
  public:
    void onColorSelected(const QString& hex) override { colours << hex; }
    void onColorPickerClosed() override { ++closed; }
    void onFunctionSelected(const QString& function) override { functions << function; }
    void onFunctionClosed() override { ++closed; }
    void onFunctionTextChange(const QString& text) override { texts << text; }

    QStringList colours;
    QStringList functions;
    QStringList texts;
    int closed = 0;
};

class SheetsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A manual clock keeps press fades, lifts and dismissals still until a test advances or
        // finishes them.
        AnimationClock::setManual(true);
        host = std::make_unique<QWidget>();
        host->resize(375, 667);
        host->show();
    }
    void TearDown() override {
        host.reset();
        // Widgets removed through deleteLater are destroyed here, before the pending animations
        // are finished. This way no animation finishes on a widget the test has already dropped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    std::unique_ptr<QWidget> host;
    // The sheets take their delegate as a shared pointer, so a single recorder can be handed to
    // each sheet a test builds.
    std::shared_ptr<SheetRecorder> recorder = std::make_shared<SheetRecorder>();
};

// The default caption is a null QString, so no "function_name" key is added. A caption that is
// empty but not null would still be inserted.
QVariantMap sheetFunction(const QString& id, const QString& image, const QString& caption = {}) {
    QVariantMap function{{"function", id}, {"image", image}};
    if (!caption.isNull())
        function.insert("function_name", caption);
    return function;
}

} // namespace

// ---- the editor button

TEST_F(SheetsFixture, AColouredButtonDimsWhilePressedAndAPlainOneDoesNot) {
    // The coloured case expects the button's pressed alpha; the plain case expects full opacity
    // while held.
    struct Case {
        const char* name;
        bool coloured;
        double pressedAlpha;
    } cases[] = {{"coloured", true, KXUIButton::kPressedAlpha}, {"plain", false, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = new KXUIButton(host.get());
        button->setGeometry(10, 10, 60, 60);
        button->show();
        if (c.coloured)
            button->setButtonColor(Qt::red);
        // Press feedback is only wired up by setupEvents.
        button->setupEvents();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), c.pressedAlpha);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), 1.0);
        // Without its events the button no longer dims.
        button->removeEvents();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(button), 1.0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 30));
    }
}

TEST_F(SheetsFixture, TheColourIsTheBackgroundAndResetKeepsIt) {
    KXUIButton button(host.get());
    button.setButtonColor(QColor(0x33, 0x66, 0xcc));
    button.setData({{"data", "3366cc"}});
    // A button's colour is drawn as its background.
    EXPECT_EQ(button.backgroundColor(), QColor(0x33, 0x66, 0xcc));
    button.setupEvents();
    // Reset clears the data and makes the background transparent, but the button colour is kept
    // for later use.
    button.reset();
    EXPECT_TRUE(button.data().isEmpty());
    EXPECT_EQ(button.backgroundColor().alpha(), 0);
    EXPECT_EQ(button.buttonColor(), QColor(0x33, 0x66, 0xcc));
}

TEST_F(SheetsFixture, BorderWidthIsTheNumbersWholeValueAndNoneForNothing) {
    // The first case gives no width and draws no border. The other two draw whole-point widths, so
    // 2.7 draws as 2.
    struct Case {
        std::optional<double> width;
        double drawn;
    } cases[] = {{std::nullopt, 0}, {1.0, 1}, {2.7, 2}};
    for (const Case& c : cases) {
        KXUIButton button(host.get());
        button.showBorder(5, c.width);
        EXPECT_EQ(button.cornerRadius(), 5);
        EXPECT_EQ(button.borderWidth(), c.drawn);
        // Whatever the width, the border colour has about 0.2 alpha.
        EXPECT_NEAR(button.borderColor().alphaF(), 0.2, 0.01);
    }
}

TEST_F(SheetsFixture, TheIndicatorSitsTopRightAndASecondCallOnlyChangesItsPicture) {
    KXUIButton button(host.get());
    button.setGeometry(0, 0, 60, 60);
    button.showTopRightIndicator(QStringLiteral("heng"));
    ImageView* first = button.layoutIndicator();
    ASSERT_NE(first, nullptr);
    const QImage heng = KXAppImage::named(QStringLiteral("heng"));
    ASSERT_FALSE(heng.isNull());
    // The indicator keeps its picture's size and sits 4 points in from the top and the right
    // edges.
    EXPECT_EQ(first->geometry(), QRect(60 - heng.width() - 4, 4, heng.width(), heng.height()));
    button.showTopRightIndicator(QStringLiteral("shu"));
    // A second call reuses the same image view and only changes its picture, so just one child
    // named layoutIndicator exists.
    EXPECT_EQ(button.layoutIndicator(), first);
    EXPECT_EQ(button.findChildren<ImageView*>(QStringLiteral("layoutIndicator")).size(), 1);
    EXPECT_EQ(button.indicatorImageName(), QStringLiteral("shu"));
    EXPECT_EQ(first->image(), KXAppImage::named(QStringLiteral("shu")));
    // Hiding removes the image view instead of only hiding it.
    button.hideTopRightIndicator();
    EXPECT_EQ(button.layoutIndicator(), nullptr);
    EXPECT_TRUE(button.findChildren<ImageView*>(QStringLiteral("layoutIndicator")).isEmpty());
}

// ---- layout arithmetic

TEST(SheetLayout, FunctionRowsAreCentredWithTheirGaps) {
    // Each case holds the count, the sheet width and the expected x of each 90-point button. Two
    // buttons get a 24-point gap: (320 - 204) / 2 = 58, then 58 + 114 = 172. Three get an 8-point
    // gap: (320 - 286) / 2 = 17. One button is simply centred at 115.
    struct Case {
        int count;
        double width;
        QList<double> xs;
    } cases[] = {
        {1, 320, {115}},
        {2, 320, {58, 172}},
        {3, 320, {17, 115, 213}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(KXSheetLayout::functionButtonFrame(c.width, 400, c.count, i, false).x(),
                             c.xs.at(i));
    }
    // Three at 8-point gaps span 286 points.
    EXPECT_DOUBLE_EQ(KXSheetLayout::functionButtonFrame(320, 400, 3, 2, false).right() -
                         KXSheetLayout::functionButtonFrame(320, 400, 3, 0, false).x(),
                     286);
    // The row sits a gap above the middle, or 136 above the bottom under a text input.
    EXPECT_DOUBLE_EQ(KXSheetLayout::functionRowY(400, 2, false), 155 - 24);
    // 155 is half of 400 less half a 90-point button. The row then moves up by the gap for its
    // count: 24 for two buttons, 8 for three.
    EXPECT_DOUBLE_EQ(KXSheetLayout::functionRowY(400, 3, false), 155 - 8);
    // Under a text input, the row sits at 400 - 136.
    EXPECT_DOUBLE_EQ(KXSheetLayout::functionRowY(400, 2, true), 264);
}

TEST(SheetLayout, ColourRowsOfA423PointSheet) {
    // Thirteen buttons of 32.5 points span 422.5 points, and the rows step 25 points.
    EXPECT_DOUBLE_EQ(KXSheetLayout::colorRowHeight(423), 25);
    EXPECT_NEAR(KXSheetLayout::colorButtonWidth(423), 32.5, 1e-5);
    // The arguments give row 7, which holds thirteen colours, drawn first at index 0 and last at
    // index 12 on a 500-point sheet.
    const QRectF first = KXSheetLayout::colorButtonFrame(500, 423, 7, 13, 0);
    const QRectF last = KXSheetLayout::colorButtonFrame(500, 423, 7, 13, 12);
    EXPECT_NEAR(last.right() - first.x(), 422.5, 1e-4);
    EXPECT_NEAR(first.x(), 500 - last.right(), 1e-9); // centred
    // Row 7 sits 24 points down, plus seven 25-point rows: 199.
    EXPECT_DOUBLE_EQ(first.y(), 24 + 25 * 7);
}

// ---- colour sheet

TEST(ColorPickerPalette, Has139ColoursInAHexagonWithTheLastRowUpperCase) {
    const QList<QStringList>& rows = KXUIColorPickerSheet::colors();
    // The rows widen by one from 6 to 13 and narrow back to 6, giving 139 colours in all.
    ASSERT_EQ(rows.size(), 15);
    QList<qsizetype> widths;
    qsizetype total = 0;
    for (const QStringList& row : rows) {
        widths << row.size();
        total += row.size();
    }
    EXPECT_EQ(widths, (QList<qsizetype>{6, 7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7, 6}));
    EXPECT_EQ(total, 139);
    // The last row is stored in upper case. The colour sheet test shows it is reported in lower
    // case.
    EXPECT_EQ(rows.at(14).at(1), QStringLiteral("BBBBBB"));
    EXPECT_EQ(rows.at(7).at(6), QStringLiteral("ffffff"));
}

TEST_F(SheetsFixture, TappedColoursAreReportedAsLowerCaseHexAndTheSheetStaysOpen) {
    auto* sheet = new KXUIColorPickerSheet(QRect(0, 100, 375, 423), host.get());
    sheet->setDelegate(recorder);
    sheet->setupColorPicker();
    sheet->setupEvents();
    sheet->show();
    ASSERT_EQ(sheet->buttons().size(), 139);
    // bbbbbb comes from the upper-case last row. Its button name and its report both use lower
    // case.
    const QStringList tapped = {"ffffff", "3366cc", "a58800", "d60094", "bbbbbb", "000000"};
    for (const QString& hex : tapped) {
        QWidget* button = UiDriver::findWidget(sheet, QStringLiteral("colorButton_") + hex);
        ASSERT_NE(button, nullptr) << hex.toStdString();
        UiDriver::tapAt(button, button->rect().center());
    }
    EXPECT_EQ(recorder->colours, tapped);
    // Picking a colour leaves the sheet parented and visible; only the close button dismisses it.
    EXPECT_EQ(sheet->parentWidget(), host.get());
    EXPECT_TRUE(sheet->isVisible());
    // White is the seventh colour of the eighth row, where the hexagon is widest.
    QWidget* white = UiDriver::findWidget(sheet, QStringLiteral("colorButton_ffffff"));
    // White's button frame matches the layout helper for row 7, thirteen wide, index 6.
    EXPECT_EQ(white->geometry(), KXSheetLayout::colorButtonFrame(375, 423, 7, 13, 6).toRect());
}

TEST_F(SheetsFixture, ClosingTheColourSheetHidesItThenTellsTheDelegate) {
    // A guarded pointer watches the sheet while the unique_ptr owns it. Once closing detaches the
    // sheet from the host, nothing else deletes it.
    QPointer<KXUIColorPickerSheet> sheet = new KXUIColorPickerSheet(QRect(0, 100, 375, 423), host.get());
    std::unique_ptr<KXUIColorPickerSheet> owner(sheet.data());
    sheet->setDelegate(recorder);
    sheet->setupColorPicker();
    sheet->setupEvents();
    sheet->show();
    // Closing detaches the sheet from its parent, hides it and drops its buttons, then reports to
    // the delegate once.
    ASSERT_TRUE(UiDriver::tap(sheet, "sheetCloseButton"));
    EXPECT_EQ(recorder->closed, 1);
    EXPECT_EQ(sheet->parentWidget(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(sheet->buttons().isEmpty());
    // Set up again, it works as before.
    sheet->setParent(host.get());
    sheet->setupColorPicker();
    sheet->setupEvents();
    sheet->show();
    EXPECT_EQ(sheet->buttons().size(), 139);
    QWidget* black = UiDriver::findWidget(sheet, QStringLiteral("colorButton_000000"));
    ASSERT_NE(black, nullptr);
    UiDriver::tapAt(black, black->rect().center());
    EXPECT_EQ(recorder->colours, QStringList{"000000"});
}

// ---- function sheet

TEST_F(SheetsFixture, MoreThanThreeFunctionsAreRefusedAndNothingChanges) {
    KXUIFunctionSheet sheet(QRect(0, 200, 320, 300), host.get());
    // One function is set up first, so the test can show that a refused call leaves it in place.
    ASSERT_TRUE(sheet.setupFunctions({sheetFunction("a", "dakatong-fuzhi")}));
    ASSERT_EQ(sheet.buttons().size(), 1);
    QString error;
    const QList<QVariantMap> four = {sheetFunction("a", ""), sheetFunction("b", ""), sheetFunction("c", ""),
                                     sheetFunction("d", "")};
    // Four functions exceed the limit of three. The call fails with an error message and the
    // current button stays untouched.
    EXPECT_FALSE(sheet.setupFunctions(four, &error));
    EXPECT_EQ(error, QStringLiteral("Functions argument can not have more than 3 function items."));
    ASSERT_EQ(sheet.buttons().size(), 1);
    EXPECT_EQ(sheet.buttons().at(0)->data().value("function").toString(), QStringLiteral("a"));
}

TEST_F(SheetsFixture, FunctionButtonsReportTheirIdAndShowTheirCaptionsUnchanged) {
    auto* sheet = new KXUIFunctionSheet(QRect(0, 200, 320, 300), host.get());
    sheet->setDelegate(recorder);
    ASSERT_TRUE(sheet->setupFunctions({sheetFunction("char-flip", "dakatong-fanzhuan", "Flip"),
                                       sheetFunction("char-remove", "no-such-image")}));
    sheet->setupEvents();
    sheet->show();
    ASSERT_EQ(sheet->buttons().size(), 2);
    // Two 90-point buttons sit 24 points above the centred row: 300 / 2 - 45 - 24 = 81.
    EXPECT_EQ(sheet->buttons().at(0)->geometry(), QRect(58, 300 / 2 - 45 - 24, 90, 90));
    EXPECT_EQ(sheet->buttons().at(1)->geometry().x(), 172);
    // A missing picture gives a plain button; a missing caption gives none.
    EXPECT_TRUE(sheet->buttons().at(1)->backgroundImage().isNull());
    // Only the function with a caption gets a label.
    ASSERT_EQ(sheet->labels().size(), 1);
    QLabel* caption = sheet->labels().at(0);
    EXPECT_EQ(caption->text(), QStringLiteral("Flip"));
    // The caption sits 98 points below its button's top and is centred under it to within 1.5
    // points.
    EXPECT_EQ(caption->y(), sheet->buttons().at(0)->y() + 98);
    EXPECT_NEAR(caption->geometry().center().x(), sheet->buttons().at(0)->geometry().center().x(), 1.5);
    ASSERT_TRUE(UiDriver::tap(sheet, "functionButton_char-remove"));
    ASSERT_TRUE(UiDriver::tap(sheet, "functionButton_char-flip"));
    // Taps are reported in the order they happen, using each button's function id.
    EXPECT_EQ(recorder->functions, (QStringList{"char-remove", "char-flip"}));
    // A second setup replaces the row.
    ASSERT_TRUE(sheet->setupFunctions({sheetFunction("dg-color", "dakatong-yanse", "Text Color")}));
    // Old buttons still exist until deferred deletion runs, so posted deletions are flushed before
    // the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet->findChildren<KXUIButton*>(QRegularExpression("^functionButton_")).size(), 1);
    // A lone button is centred: (320 - 90) / 2 = 115.
    EXPECT_EQ(sheet->buttons().at(0)->x(), 115);
}

class FunctionSheetTyping : public SheetsFixture {
  protected:
    void SetUp() override {
        SheetsFixture::SetUp();
        // The shared keyboard is created before the sheet, so the sheet can follow its showing and
        // hiding.
        Keyboard::instance();
        sheet = new KXUIFunctionSheet(QRect(0, 300, 375, 367), host.get());
        sheet->setDelegate(recorder);
        // The text input is turned on before the functions are set up, so the row is laid out
        // under it.
        sheet->enableTextInput();
        ASSERT_TRUE(sheet->setupFunctions({sheetFunction("dg-flip", "dakatong-fanzhuan", "Flip")}));
        sheet->setupEvents();
        sheet->show();
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        // Focus events reach a text view only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override {
        if (Keyboard::instance()->isVisible())
            Keyboard::instance()->hide();
        SheetsFixture::TearDown();
    }
    QPointer<KXUIFunctionSheet> sheet;
};

TEST_F(FunctionSheetTyping, TheRowSitsUnderTheTextInput) {
    ASSERT_NE(sheet->textField(), nullptr);
    // The input is inset 8 points at the sides and starts 36 points down. Its height is 187, which
    // leaves 180 of the 367 for the rest.
    EXPECT_EQ(sheet->textField()->geometry(), QRect(8, 36, 375 - 16, 367 - 180));
    EXPECT_EQ(sheet->bottomHeight(), 136);
    // The row starts 136 points above the bottom, at y 231.
    EXPECT_EQ(sheet->buttons().at(0)->y(), 367 - 136);
}

TEST_F(FunctionSheetTyping, TextChangesGoOutAndAnEmptyEditEndsWithThePlaceholder) {
    const QString placeholder = KXLocalizedString("KAMEHAMEHA!");
    // The active window gave the text view the focus: start from a view that is not being edited.
    sheet->textField()->clearFocus();
    ASSERT_FALSE(sheet->textField()->hasFocus());
    sheet->textField()->setPlainText(placeholder);
    recorder->texts.clear();
    // Beginning to edit clears the placeholder; every change goes to the delegate.
    sheet->textField()->setFocus();
    ASSERT_TRUE(sheet->textField()->hasFocus());
    EXPECT_TRUE(sheet->textField()->toPlainText().isEmpty());
    QTest::keyClicks(sheet->textField(), QStringLiteral("Hi"));
    // The empty first report comes from the placeholder being cleared when editing begins; each
    // key after that reports the whole text.
    EXPECT_EQ(recorder->texts, (QStringList{"", "H", "Hi"}));
    sheet->textField()->clear();
    recorder->texts.clear();
    sheet->textField()->clearFocus();
    // Ending an edit with empty text reports the placeholder to the delegate, but the field itself
    // stays empty.
    EXPECT_EQ(recorder->texts, QStringList{placeholder});
    EXPECT_TRUE(sheet->textField()->toPlainText().isEmpty());
}

TEST_F(FunctionSheetTyping, TheKeyboardLiftsTheSheetAndTheFirstCloseOnlyDismissesIt) {
    const int startY = sheet->y();
    EXPECT_EQ(sheet->originalY(), 300);
    sheet->textField()->setFocus();
    ASSERT_TRUE(Keyboard::instance()->isVisible());
    AnimationClock::finishAll();
    EXPECT_TRUE(sheet->isKeyboardShown());
    // The sheet rises by the keyboard's height less the 136-point bottom area.
    EXPECT_EQ(sheet->y(), startY - (Keyboard::instance()->frame().height() - 136));
    // While the keyboard is up, the first close only dismisses it and lowers the sheet back; the
    // delegate is not told.
    ASSERT_TRUE(UiDriver::tap(sheet, "sheetCloseButton"));
    AnimationClock::finishAll();
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    EXPECT_FALSE(sheet->isKeyboardShown());
    EXPECT_EQ(sheet->y(), startY);
    EXPECT_EQ(recorder->closed, 0);
    EXPECT_EQ(sheet->parentWidget(), host.get());
    // The second close reports to the delegate, removes the text field and detaches the sheet from
    // the host.
    ASSERT_TRUE(UiDriver::tap(sheet, "sheetCloseButton"));
    EXPECT_EQ(recorder->closed, 1);
    EXPECT_EQ(sheet->textField(), nullptr);
    EXPECT_EQ(sheet->parentWidget(), nullptr);
    // The detached sheet has no parent left, so the test deletes it itself.
    delete sheet.data();
}
