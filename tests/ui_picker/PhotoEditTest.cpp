/*
 * Tests the crop editor on a 686 × 1000 picture of red, green and blue bands, so the frame's
 * starting rectangle, drags, pinches, presets, theme and tools can each be traced to known rows of
 * colour. Each test presents the editor over the root screen and drives the crop view and toolbar
 * through UiDriver. It then reads cropRect, croppedImage or image, or the images EditorRecorder
 * was handed on Done. The recorder never dismisses, so an editor with a delegate stays presented
 * after Done or Cancel.
 */
#include "PickerTestSupport.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"

#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace {

// Fill colours of the three bands, reused to read back which band a pixel came from.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// 686 × 1000 fits the crop area of the phone screen at exactly half size (343 points across),
// so a drag of n points moves the frame by 2n pixels.
class PhotoEditTest : public PickerFixture {
  protected:
    void SetUp() override {
        PickerFixture::SetUp();
        // Red rows 0 to 299, green 300 to 699, blue 700 to 999.
        image = bands(686, 1000, {{0, kRed}, {300, kGreen}, {700, kBlue}});
    }
    // With the single 8:5 preset the frame starts 686 wide and 686 / 1.6 = 428.75 high, with its
    // top at (1000 − 428.75) / 2 = 285.625. Several tests build on these numbers.
    PhotoEditViewController* presentEditor() {
        auto* editor = new PhotoEditViewController(image, &recorder);
        editor->setCropPresets({{QSizeF(8, 5), "Horizontal"}});
        root->presentViewController(editor, true);
        return editor;
    }
    // Null when no widget has the name, which callers assert against.
    static QWidget* cropView(PhotoEditViewController* editor) {
        return UiDriver::findWidget(editor->view(), "photoEditor.crop");
    }
    static double ratio(const QRectF& r) { return r.width() / r.height(); }

    QImage image;
    EditorRecorder recorder;
};

} // namespace

// Traced cases: 800 × 800 at 8:5 is bound by its width, giving 800 × 500 with top 150. 1000 × 400
// is bound by its height, giving 400 × 1.6 = 640 wide with left (1000 − 640) / 2 = 180. 400 × 1000
// at 4:5 gives 400 × 500 with top 250. Without a preset the frame is the whole picture.
TEST_F(PhotoEditTest, TheFrameStartsAsTheLargestCentredOneOfItsRatio) {
    struct Case {
        QSize image;
        QSizeF ratio;
        QRectF expected;
    };
    const QList<Case> cases = {
        {{800, 800}, {8, 5}, QRectF(0, 150, 800, 500)},
        {{1000, 400}, {8, 5}, QRectF(180, 0, 640, 400)},
        {{400, 1000}, {4, 5}, QRectF(0, 250, 400, 500)},
        {{300, 200}, {}, QRectF(0, 0, 300, 200)}, // no preset: the picture's own ratio
    };
    for (const Case& c : cases) {
        QImage picture(c.image, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Built on the stack without a delegate and never presented, yet its frame is already set.
        PhotoEditViewController editor(picture);
        // A default QSizeF is empty, which marks the case with no preset.
        if (!c.ratio.isEmpty())
            editor.setCropPresets({{c.ratio, "r"}});
        EXPECT_EQ(editor.cropRect(), c.expected) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(editor.croppedImage().size(), c.expected.size().toSize());
    }
}

TEST_F(PhotoEditTest, DoneHandsOverThePixelsUnderTheFrame) {
    PhotoEditViewController* editor = presentEditor();
    EXPECT_TRUE(editor->view()->isVisible());
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
    ASSERT_EQ(recorder.images.size(), 1);
    // Frame 686 × 428.75 centred at row 500: rows 286 to 714 of the picture.
    const QImage out = recorder.images.first();
    // The 428.75-row frame gives 429 rows of output.
    ASSERT_EQ(out.size(), QSize(686, 429));
    EXPECT_EQ(out.pixelColor(0, 13), kRed);   // row 299
    EXPECT_EQ(out.pixelColor(0, 14), kGreen); // row 300
    EXPECT_EQ(out.pixelColor(685, 413), kGreen);
    EXPECT_EQ(out.pixelColor(685, 414), kBlue); // row 700
    EXPECT_EQ(out.pixelColor(0, 428), kBlue);
    // The editor waits for its delegate to dismiss it.
    EXPECT_EQ(root->presentedViewController(), editor);
    EXPECT_EQ(recorder.cancels, 0);
}

TEST_F(PhotoEditTest, DraggingMovesTheFrameAndKeepsItOnThePicture) {
    PhotoEditViewController* editor = presentEditor();
    QWidget* crop = cropView(editor);
    ASSERT_NE(crop, nullptr);
    const QPoint centre = crop->rect().center();
    // 50 points down is 100 pixels, so the top moves from 285.625 to 385.625 and output row r is
    // picture row 386 + r.
    UiDriver::drag(crop, centre, centre + QPoint(0, 50));
    EXPECT_DOUBLE_EQ(editor->cropRect().top(), 285.625 + 100);
    EXPECT_DOUBLE_EQ(editor->cropRect().left(), 0);
    QImage out = editor->croppedImage();
    EXPECT_EQ(out.pixelColor(0, 313), kGreen); // row 699
    EXPECT_EQ(out.pixelColor(0, 314), kBlue);

    // Far past the bottom edge: the frame stops there.
    UiDriver::drag(crop, centre, centre + QPoint(0, 400));
    EXPECT_DOUBLE_EQ(editor->cropRect().bottom(), 1000);
    out = editor->croppedImage();
    EXPECT_EQ(out.height(), 429);
    EXPECT_EQ(out.pixelColor(0, 428), kBlue);
    EXPECT_EQ(out.pixelColor(0, 0), kGreen); // row 571
    // Starts from the frame clamped at the bottom. 900 points up clamps the top to 0, and 100
    // points left cannot go below 0 because the frame is already as wide as the picture.
    UiDriver::drag(crop, centre, centre - QPoint(100, 900));
    EXPECT_EQ(editor->cropRect().topLeft(), QPointF(0, 0));
    EXPECT_EQ(editor->croppedImage().pixelColor(0, 0), kRed);
    // Clamping moves the frame without changing its 8:5 ratio.
    EXPECT_DOUBLE_EQ(ratio(editor->cropRect()), 1.6);
}

TEST_F(PhotoEditTest, PinchingScalesTheFrameAboutItsCentreKeepingTheRatio) {
    PhotoEditViewController* editor = presentEditor();
    QWidget* crop = cropView(editor);
    ASSERT_NE(crop, nullptr);
    const QPointF before = editor->cropRect().center();
    // Two wheel steps with Control act as a pinch. Each step divides the width by 1.1, giving 686
    // / 1.21 ≈ 566.94 wide and ≈ 354.34 high about the old centre.
    UiDriver::wheel(crop, crop->rect().center(), 2, Qt::ControlModifier);
    AnimationClock::advance(1000); // the pinch ends
    const QRectF zoomed = editor->cropRect();
    EXPECT_NEAR(zoomed.width(), 686 / (1.1 * 1.1), 1e-6);
    EXPECT_NEAR(ratio(zoomed), 1.6, 1e-9);
    EXPECT_NEAR(zoomed.center().x(), before.x(), 1e-9);
    EXPECT_NEAR(zoomed.center().y(), before.y(), 1e-9);
    const QImage out = editor->croppedImage();
    // The centre stays at row 500, so the top is about 500 − 177.17 ≈ 322.8, inside the green
    // band; hence green at (0, 0).
    EXPECT_EQ(out.size(), QSize(567, 354));
    EXPECT_EQ(out.pixelColor(0, 0), kGreen);

    // Spreading out again cannot pass the largest frame; pinching in stops at the minimum side.
    UiDriver::wheel(crop, crop->rect().center(), -20, Qt::ControlModifier);
    AnimationClock::advance(1000);
    EXPECT_NEAR(editor->cropRect().width(), 686, 1e-9);
    // Eighty steps inward would shrink far below the minimum. The height, the shorter side at 8:5,
    // stops at kMinimumCropSide while the ratio holds.
    UiDriver::wheel(crop, crop->rect().center(), 80, Qt::ControlModifier);
    AnimationClock::advance(1000);
    EXPECT_NEAR(editor->cropRect().height(), PhotoEditViewController::kMinimumCropSide, 1e-9);
    EXPECT_NEAR(ratio(editor->cropRect()), 1.6, 1e-9);
}

TEST_F(PhotoEditTest, CancelTellsTheDelegateOrDismissesWithoutOne) {
    PhotoEditViewController* editor = presentEditor();
    // With a delegate, Cancel only reports. The test dismisses the editor by hand before the next
    // presentation.
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Cancel"));
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_TRUE(recorder.images.isEmpty());
    EXPECT_EQ(root->presentedViewController(), editor);
    editor->dismissViewController(false);

    // No delegate here, so Cancel dismisses the editor itself.
    auto* alone = new PhotoEditViewController(image);
    root->presentViewController(alone, false);
    ASSERT_TRUE(UiDriver::tap(alone->view(), "Cancel"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PhotoEditTest, InANavigationControllerTheButtonsAreOnItsBar) {
    auto* editor = new PhotoEditViewController(image, &recorder);
    auto* navigation = new NavigationController(editor);
    root->presentViewController(navigation, false);
    // Inside a navigation controller the editor uses that controller's bar, so only one bar
    // exists.
    EXPECT_EQ(editor->navigationBar(), navigation->navigationBar());
    EXPECT_EQ(navigation->view()->findChildren<NavigationBar*>().size(), 1);
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), "Done"));
    ASSERT_EQ(recorder.images.size(), 1);
    // No presets were set, so the frame and the handed image are the whole 686 × 1000 picture.
    EXPECT_EQ(recorder.images.first().size(), QSize(686, 1000));
}

TEST_F(PhotoEditTest, ThemeAndPresetsShowOnTheToolbar) {
    // The shared theme is static. TearDown restores a default Theme so these colours do not reach
    // other tests.
    PhotoEditViewController::sharedTheme().backgroundColor = Qt::black;
    PhotoEditViewController::sharedTheme().toolbarColor = QColor(10, 10, 10);
    PhotoEditViewController::sharedTheme().toolbarTextColor = Qt::white;
    auto* editor = new PhotoEditViewController(image, &recorder);
    // The 0:3 preset has an empty side and is dropped.
    editor->setCropPresets({{QSizeF(8, 5), "Horizontal"}, {QSizeF(1, 1), "Square"}, {QSizeF(0, 3), "Bad"}});
    root->presentViewController(editor, false);
    EXPECT_EQ(editor->view()->palette().color(QPalette::Window), QColor(Qt::black));
    QWidget* toolbar = UiDriver::findWidget(editor->view(), "photoEditor.toolbar");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->palette().color(QPalette::Window), QColor(10, 10, 10));
    EXPECT_EQ(editor->cropPresets().size(), 2); // a ratio with an empty side is dropped
    EXPECT_FALSE(UiDriver::showsText(editor->view(), "Bad"));
    ASSERT_TRUE(UiDriver::tap(toolbar, "Square"));
    // Square on 686 × 1000 gives 686 × 686 with top (1000 − 686) / 2 = 157.
    EXPECT_EQ(editor->cropRect(), QRectF(0, 157, 686, 686));
    // Only the chosen preset button is checked.
    EXPECT_TRUE(UiDriver::findButton(toolbar, "Square")->isChecked());
    EXPECT_FALSE(UiDriver::findButton(toolbar, "Horizontal")->isChecked());
}

TEST_F(PhotoEditTest, TheToolsAfterTheCropChangeThePictureUnderTheFrame) {
    auto* editor = new PhotoEditViewController(image, &recorder);
    editor->setCropPresets({{QSizeF(8, 5), "Horizontal"}});
    using Tool = PhotoEditViewController::Tool;
    // Crop is among the tools, but the expected order below has no crop button; the preset button
    // comes first.
    editor->setTools({Tool::Crop, Tool::Filter, Tool::Blur, Tool::Effect, Tool::Text});
    root->presentViewController(editor, true);
    const QRectF frame = editor->cropRect();
    // The tools sit after the preset, in the order given.
    QStringList order;
    // Collects the visible buttons named with the photoEditor. prefix, then sorts them by x
    // position to get their order from left to right.
    for (QToolButton* button : editor->view()->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->objectName().startsWith("photoEditor."))
            order.append(button->objectName());
    }
    std::sort(order.begin(), order.end(), [editor](const QString& a, const QString& b) {
        const auto x = [editor](const QString& name) {
            return editor->view()->findChild<QToolButton*>(name)->geometry().x();
        };
        return x(a) < x(b);
    });
    EXPECT_EQ(order, QStringList({"photoEditor.preset", "photoEditor.tool.filter", "photoEditor.tool.blur",
                                  "photoEditor.tool.effect", "photoEditor.tool.text"}));

    // The grey filter: every pixel's channels agree; the frame stays.
    ASSERT_TRUE(UiDriver::tap(editor->view(), "photoEditor.tool.filter"));
    // image() is the whole edited picture, and (10, 10) lies in the red band.
    const QColor grey = editor->image().pixelColor(10, 10);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    EXPECT_EQ(editor->cropRect(), frame);
    // The effect inverts.
    ASSERT_TRUE(UiDriver::tap(editor->view(), "photoEditor.tool.effect"));
    // Inverting the grey gives 255 minus its value in each channel.
    EXPECT_EQ(editor->image().pixelColor(10, 10).red(), 255 - grey.red());
    // The blur softens the edge between two bands (rows 299 and 300 differ sharply before).
    const int before =
        std::abs(editor->image().pixelColor(300, 299).red() - editor->image().pixelColor(300, 300).red());
    ASSERT_TRUE(UiDriver::tap(editor->view(), "photoEditor.tool.blur"));
    const int after =
        std::abs(editor->image().pixelColor(300, 299).red() - editor->image().pixelColor(300, 300).red());
    EXPECT_LT(after, before);
    // The text tool writes along the bottom and leaves the top alone.
    const QImage beforeText = editor->image();
    ASSERT_TRUE(UiDriver::tap(editor->view(), "photoEditor.tool.text"));
    // The text is typed into the field and committed by emitting returnPressed, as pressing Return
    // would.
    ASSERT_TRUE(UiDriver::typeText(editor->view(), "photoEditor.textField", "Hello"));
    auto* field = editor->view()->findChild<QLineEdit*>("photoEditor.textField");
    ASSERT_NE(field, nullptr);
    emit field->returnPressed();
    const QImage withText = editor->image();
    // Rows 0 to 499 must match, while rows 800 to 999 must differ.
    EXPECT_EQ(withText.copy(0, 0, 686, 500), beforeText.copy(0, 0, 686, 500));
    EXPECT_NE(withText.copy(0, 800, 686, 200), beforeText.copy(0, 800, 686, 200));
    // An empty text changes nothing.
    editor->addText("  ");
    EXPECT_EQ(editor->image(), withText);
    // Done hands over the edited pixels under the frame.
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
    ASSERT_EQ(recorder.images.size(), 1);
    // The frame never moved, so Done's image is the edited picture cut at frame.toRect(): 686 ×
    // 429 starting at row 286.
    EXPECT_EQ(recorder.images.first(), withText.copy(frame.toRect()));
}
