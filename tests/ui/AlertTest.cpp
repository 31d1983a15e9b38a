/*
 * Checks alerts shown over a root screen in the test window: what the recorder notes when an alert
 * is shown, that action handlers run only after the alert is gone, text input, the index-reporting
 * shortcut, chained alerts, and what happens with no window. UiRecorder collects alerts and toasts
 * while it lives, and UiDriver finds buttons and fields by their visible text. A screenshot test
 * closes the file.
 */
#include "UiTestSupport.h"
#include "ui/AlertController.h"
#include "ui/UiDriver.h"
#include "ui/UiEvents.h"
#include "ui/UiRecorder.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class AlertTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = make("Root");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Clearing here leaves in the log only what the tests themselves cause, so later checks
        // can expect it to be empty.
        log.clear();
    }
    LoggingController* root = nullptr;
};

} // namespace

TEST_F(AlertTest, ActionHandlerRunsAfterTheAlertIsDismissed) {
    UiRecorder recorder;
    QStringList handled;
    auto* alert = new AlertController("Delete comic", "This cannot be undone.");
    alert->addAction(
        {"Cancel", AlertAction::Style::Cancel, [&handled](const AlertAction& a) { handled << a.title; }});
    alert->addAction({"Delete", AlertAction::Style::Destructive, [&handled, this](const AlertAction& a) {
                          // Dismissed already: the handler may show the next screen.
                          handled << a.title + (root->presentedViewController() ? " (still shown)" : "");
                      }});
    ASSERT_TRUE(AlertController::show(alert));
    // The screen under the alert stays on screen.
    EXPECT_TRUE(log.isEmpty());
    ASSERT_EQ(recorder.alerts().size(), 1);
    EXPECT_EQ(recorder.alerts().first().title, "Delete comic");
    EXPECT_EQ(recorder.alerts().first().message, "This cannot be undone.");
    EXPECT_EQ(recorder.alerts().first().actions, QStringList({"Cancel", "Delete"}));
    // The alert is recorded as an alert, not as a presented screen.
    EXPECT_TRUE(recorder.presents().isEmpty());
    EXPECT_TRUE(UiDriver::showsText(window.get(), "This cannot be undone."));

    EXPECT_TRUE(handled.isEmpty()); // nothing ran before the tap
    ASSERT_TRUE(UiDriver::tap(window.get(), "Delete"));
    EXPECT_EQ(handled, QStringList({"Delete"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // A second tap on a dismissed alert does nothing.
    EXPECT_FALSE(UiDriver::tap(window.get(), "Delete"));
    EXPECT_EQ(handled.size(), 1);
}

TEST_F(AlertTest, TextInputAlertHandsTheTypedText) {
    QString typed;
    auto* alert = new AlertController("Rename", QString());
    alert->addTextField([](QLineEdit* field) { field->setPlaceholderText(QStringLiteral("Name")); });
    // The handler runs after dismissal; the guard turns a deleted alert into "(gone)" instead of a
    // dangling read, so the expected typed text also shows the alert is still alive then.
    QPointer<AlertController> guard(alert);
    alert->addAction({"OK", AlertAction::Style::Default, [&typed, guard](const AlertAction&) {
                          typed = guard ? guard->textFields().first()->text() : QStringLiteral("(gone)");
                      }});
    ASSERT_TRUE(AlertController::show(alert));
    // The field is found by its placeholder text "Name".
    ASSERT_TRUE(UiDriver::typeText(window.get(), "Name", QStringLiteral("我的漫画")));
    ASSERT_TRUE(UiDriver::tap(window.get(), "OK"));
    EXPECT_EQ(typed, QStringLiteral("我的漫画"));
}

TEST_F(AlertTest, ConvenienceAlertReportsTheButtonIndex) {
    int tapped = -1;
    // Cancel reports 0 and the other buttons count on from 1, so tapping "Second" gives 2.
    ASSERT_NE(AlertController::show("Title", "Message", "Cancel", {"First", "Second"},
                                    [&tapped](int i) { tapped = i; }),
              nullptr);
    ASSERT_TRUE(UiDriver::tap(window.get(), "Second"));
    EXPECT_EQ(tapped, 2);
    ASSERT_NE(
        AlertController::show("Title", "Message", "Cancel", {"First"}, [&tapped](int i) { tapped = i; }),
        nullptr);
    ASSERT_TRUE(UiDriver::tap(window.get(), "Cancel"));
    EXPECT_EQ(tapped, 0);
}

TEST_F(AlertTest, HandlerMayShowTheNextAlert) {
    UiRecorder recorder;
    // The second alert is shown from inside the first one's handler.
    AlertController::show("One", "", "OK", {}, [](int) { AlertController::show("Two", "", "OK", {}); });
    ASSERT_TRUE(UiDriver::tap(window.get(), "OK"));
    ASSERT_EQ(recorder.alerts().size(), 2);
    EXPECT_EQ(recorder.alerts().at(1).title, "Two");
    EXPECT_NE(root->presentedViewController(), nullptr);
}

TEST_F(AlertTest, NoWindowNoAlert) {
    window.reset();
    EXPECT_EQ(Window::keyWindow(), nullptr);
    bool ran = false;
    // With no key window, show returns nullptr and the handler never runs.
    EXPECT_EQ(AlertController::show("Lost", "", "OK", {}, [&ran](int) { ran = true; }), nullptr);
    EXPECT_FALSE(ran);
}

TEST(UiRecorder, RecordsToastsAndForgetsOnClear) {
    UiRecorder recorder;
    UiEvents::postToast(QStringLiteral("Saved"));
    UiEvents::postToast(QStringLiteral("Network error"));
    EXPECT_EQ(recorder.toasts(), QStringList({"Saved", "Network error"}));
    recorder.clear();
    EXPECT_TRUE(recorder.toasts().isEmpty());
}

TEST_F(AlertTest, ScreenshotIsAPngOfTheScreen) {
    AlertController::show("Shot", "A picture", "OK", {});
    QTemporaryDir dir;
    const QString path = dir.filePath("shots/alert.png");
    // The fresh temporary directory has no "shots" folder, so this succeeding means the save makes
    // it.
    ASSERT_TRUE(UiDriver::saveScreenshot(window.get(), path));
    QImage image(path, "PNG");
    ASSERT_FALSE(image.isNull());
    // Dividing by the pixel ratio compares logical points, whatever the screen's scale.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(375, 667));
    EXPECT_FALSE(UiDriver::saveScreenshot(nullptr, path));
}
