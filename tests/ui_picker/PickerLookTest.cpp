/*
 * Tests KXPickerLook::install. Without it, a presented picker keeps the default status bar style
 * and a bar that is not black. After it, each image picker and photo editor takes the look when
 * its view loads, on the navigation bar it actually shows: the picker with white buttons, the
 * editor with red. SetUp puts the status bar in its default style and hides it, so each test can
 * see the look change both.
 */
#include "PickerTestSupport.h"
#include "ui/Fonts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"
#include "uikit/KXPickerLook.h"

#include <QLabel>
#include <QToolButton>

namespace {

class PickerLookTest : public PickerFixture {
  protected:
    void SetUp() override {
        PickerFixture::SetUp();
        Screen::setStatusBarStyle(Screen::StatusBarStyle::Default);
        window->setStatusBarHidden(true);
    }
    static QLabel* titleLabel(NavigationBar* bar) {
        return bar->findChild<QLabel*>(QStringLiteral("navigation.title"));
    }
    // Returns the colour of the first visible button on the bar with this text. When there is no
    // such button it returns an invalid QColor, so the comparison fails.
    static QColor buttonColour(NavigationBar* bar, const QString& text) {
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisible() && b->text() == text)
                return b->palette().color(QPalette::ButtonText);
        return {};
    }
};

} // namespace

TEST_F(PickerLookTest, WithoutTheLookAPickerKeepsThePlainBar) {
    auto* picker = new ImagePickerController;
    root->presentViewController(picker, false);
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::Default);
    EXPECT_NE(picker->navigationBar()->barTintColor(), QColor(Qt::black));
}

TEST_F(PickerLookTest, EveryPickerTakesTheLookWhenItsViewLoads) {
    KXPickerLook::install();
    auto* picker = new ImagePickerController;
    // Constructing the picker does not load its view, so the style is unchanged until it is
    // presented.
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::Default); // not before the view loads
    root->presentViewController(picker, false);
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::LightContent);
    EXPECT_FALSE(window->isStatusBarHidden());
    EXPECT_TRUE(UiDriver::findWidget(window.get(), "statusBar") != nullptr);
    NavigationBar* bar = picker->navigationBar();
    EXPECT_EQ(bar->barTintColor(), QColor(Qt::black));
    EXPECT_EQ(bar->tintColor(), QColor(Qt::white));
    EXPECT_EQ(buttonColour(bar, "Cancel"), QColor(Qt::white));
    EXPECT_FALSE(picker->prefersStatusBarHidden());
}

TEST_F(PickerLookTest, EveryEditorTakesTheLookOnTheBarItShows) {
    KXPickerLook::install();
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    EditorRecorder recorder;

    // Wrapped in a navigation controller: that controller's bar.
    auto* editor = new PhotoEditViewController(picture, &recorder);
    editor->setTitle("Crop");
    auto* navigation = new NavigationController(editor);
    root->presentViewController(navigation, false);
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::LightContent);
    EXPECT_FALSE(window->isStatusBarHidden());
    NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->barTintColor(), QColor(Qt::black));
    // The editor's tint is red, where the picker's is white.
    EXPECT_EQ(bar->tintColor(), QColor(Qt::red));
    EXPECT_EQ(buttonColour(bar, "Done"), QColor(Qt::red));
    QLabel* title = titleLabel(bar);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Crop");
    EXPECT_EQ(title->font(), Fonts::font("HelveticaNeue-Medium", 16));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(editor->prefersStatusBarHidden());
    // Dismissed so the standalone editor can be presented from root next.
    navigation->dismissViewController(false);

    // Presented on its own: its own bar.
    Screen::setStatusBarStyle(Screen::StatusBarStyle::Default);
    auto* alone = new PhotoEditViewController(picture, &recorder);
    root->presentViewController(alone, false);
    EXPECT_EQ(Screen::statusBarStyle(), Screen::StatusBarStyle::LightContent);
    ASSERT_NE(alone->navigationBar(), nullptr);
    EXPECT_EQ(alone->navigationBar()->tintColor(), QColor(Qt::red));
    EXPECT_EQ(alone->navigationBar()->barTintColor(), QColor(Qt::black));
}

TEST_F(PickerLookTest, ThePickersOwnCropStepKeepsThePickerLook) {
    KXPickerLook::install();
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(library.filePath("p.png")));
    PickerRecorder recorder;
    auto* picker = new ImagePickerController;
    picker->setDelegate(&recorder);
    picker->setAllowsEditing(true);
    root->presentViewController(picker, false);
    // p.png is the only file in the library, so it is item 0. With editing on, picking it pushes
    // the crop step.
    picker->pickImageAt(0);
    ASSERT_NE(qobject_cast<PhotoEditViewController*>(picker->topViewController()), nullptr);
    // The bar is still the picker's, with its white tint rather than the editor's red.
    EXPECT_EQ(picker->navigationBar()->tintColor(), QColor(Qt::white));
}
