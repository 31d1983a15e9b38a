// The second publish form as a screen, offscreen: its tags and bar by readyToPublish, its title
// check, what it hands its delegate, how it closes itself, its back button, its share buttons and a
// tap on its background.
#include "publish_form/KXComicInfoEditController.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXPopupView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The screen that opened the form, keeping what it was told.
class InfoEditOpener : public ViewController, public KXComicInfoEditDelegate {
  public:
    // Each title and tag string the form hands back is kept in order, so tests can count the
    // endings and compare them.
    void comicInfoEditEndingWithTitle(const QString& title, const QString& tags) override {
        endings.append({title, tags});
    }
    // Share requests are kept by their type number.
    void comicInfoEditNeedShareWithType(int shareType) override { shares.append(shareType); }
    QList<QPair<QString, QString>> endings;
    QList<int> shares;
};

class InfoEditForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // On the manual clock, finishAll runs every pending transition at once, so pushes and pops
        // are done before the next line.
        AnimationClock::setManual(true);
        window = std::make_unique<Window>(QSize(375, 667));
        opener = new InfoEditOpener;
        navigation = new NavigationController(opener);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AnimationClock::finishAll();
    }
    void TearDown() override {
        // The window goes first, so any animation left after it is run out while the clock is
        // still manual. Then real timing returns for the next test.
        window.reset();
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
    }
    KXComicInfoEditController* push(const QString& title, const QString& tags, bool readyToPublish = false) {
        // The kept tags are one comma-separated string, matched against the popup's default list.
        // readyToPublish is set before the push, so the screen is shown already in that mode.
        auto* form = new KXComicInfoEditController(title, KXTagsPopupView::defaultTags(), tags);
        form->setDelegate(opener);
        form->setReadyToPublish(readyToPublish);
        navigation->pushViewController(form, false);
        AnimationClock::finishAll();
        return form;
    }
    bool tapPublish() {
        // The tap finds the button by object name and reports false when it is missing, so callers
        // can assert on it.
        const bool tapped = UiDriver::tap(window.get(), QStringLiteral("comicInfoEditPublish"));
        AnimationClock::finishAll();
        return tapped;
    }

    std::unique_ptr<Window> window;
    InfoEditOpener* opener = nullptr;
    NavigationController* navigation = nullptr;
    UiRecorder recorder;
};

} // namespace

TEST_F(InfoEditForm, ItShowsTheKeptTagsAndItsWordingAndShareAreaFollowReadyToPublish) {
    struct Case {
        bool ready;
        const char* title;
        const char* button;
        bool shareArea;
    };
    // Editing mode shows EDIT TITLE and Finish with no share area. Ready mode shows Publish Comic
    // and PUBLISH with the share panel and its prompt.
    for (const Case c :
         {Case{false, "EDIT TITLE", "Finish", false}, Case{true, "Publish Comic", "PUBLISH", true}}) {
        SCOPED_TRACE(c.title);
        KXComicInfoEditController* form = push("Cats", "category:game,my own", c.ready);
        // Of the kept tags, only category:game shows, as #Games; my own does not appear.
        EXPECT_EQ(form->tagsLabel()->text(), "#Games");
        EXPECT_EQ(form->textField()->text(), "Cats");
        EXPECT_EQ(form->titleBand()->geometry().top(), 40);
        EXPECT_EQ(form->navigationItem()->title(), KXLocalizedString(c.title));
        auto* publish = qobject_cast<Button*>(UiDriver::findButton(window.get(), "comicInfoEditPublish"));
        ASSERT_TRUE(publish);
        EXPECT_EQ(publish->currentTitle(), KXLocalizedString(c.button));
        EXPECT_EQ(form->sharePanel() != nullptr, c.shareArea);
        EXPECT_EQ(
            UiDriver::showsText(window.get(), KXLocalizedString("What a good comic share to friends now:")),
            c.shareArea);
        // Back pops to the opener without telling the delegate anything.
        form->onBack();
        AnimationClock::finishAll();
        ASSERT_EQ(navigation->topViewController(), opener);
        EXPECT_TRUE(opener->endings.isEmpty()); // back hands nothing on
    }
}

TEST_F(InfoEditForm, ABlankTitleIsRefusedAndAValidOneGoesWithTheChosenTagsBackToTheOpener) {
    // A screen between the opener and the form shows how many screens a confirmation removes.
    auto* preview = new ViewController; // the draft's preview between the list and the form
    navigation->pushViewController(preview, false);
    KXComicInfoEditController* form = push("Old", "my own");
    // With only my own kept, the tags label stays empty.
    EXPECT_EQ(form->tagsLabel()->text(), "");

    // A title of only spaces and a tab is refused: a toast, no ending, and the form stays on top.
    form->textField()->setText(" \t ");
    ASSERT_TRUE(tapPublish());
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Please enter a valid title!")));
    EXPECT_TRUE(opener->endings.isEmpty());
    EXPECT_EQ(navigation->topViewController(), form);

    // Nothing chosen: no tags are handed on.
    form->textField()->setText(" New \"one\" ");
    ASSERT_TRUE(tapPublish());
    ASSERT_EQ(opener->endings.size(), 1);
    EXPECT_EQ(opener->endings.first(), qMakePair(QStringLiteral("New ''one''"), QString()));
    // It closed itself and the preview with it.
    EXPECT_EQ(navigation->topViewController(), opener);
    // Only the opener remains, so the form removed the screen under it as well as itself.
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    // Tags chosen in the chooser go in the chooser's order.
    navigation->pushViewController(new ViewController, false);
    // category:love is kept, and the tap adds category:game after it. The label and the handed
    // string follow that order.
    form = push("Two", "category:love");
    form->onChooseTags();
    form->tagsPopupView()->tapTag(int(KXTagsPopupView::defaultTags().indexOf("category:game")));
    EXPECT_EQ(form->tagsLabel()->text(), "#Love #Games");
    ASSERT_TRUE(tapPublish());
    ASSERT_EQ(opener->endings.size(), 2);
    EXPECT_EQ(opener->endings.last(),
              qMakePair(QStringLiteral("Two"), QStringLiteral("category:love,category:game")));
}

TEST_F(InfoEditForm, AConfirmationFromAStackOfTwoDismissesItsNavigation) {
    // The form sits second on a presented navigation. Confirming dismisses that whole navigation
    // instead of popping to its root.
    auto* presented = new NavigationController(new ViewController);
    opener->presentViewController(presented, false);
    AnimationClock::finishAll();
    auto* form = new KXComicInfoEditController("Alone", KXTagsPopupView::defaultTags(), QString());
    form->setDelegate(opener);
    presented->pushViewController(form, false);
    AnimationClock::finishAll();
    // With no kept tags, the chosen tags start as category:original.
    EXPECT_EQ(form->selectedTags(), QStringList{"category:original"});
    ASSERT_TRUE(UiDriver::tap(presented->view(), QStringLiteral("comicInfoEditPublish")));
    AnimationClock::finishAll();
    ASSERT_EQ(opener->endings.size(), 1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

TEST_F(InfoEditForm, ItsShareButtonsAskTheOpenerAndATapOnTheBackgroundPutsTheKeyboardAway) {
    // The country preference is set only for this test and removed at its end, so later tests do
    // not see it.
    Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
    KXComicInfoEditController* form = push("Share me", "category:game", true);
    ASSERT_TRUE(form->sharePanel());
    // The share panel starts at half the view's height.
    EXPECT_EQ(form->sharePanel()->geometry().top(), form->view()->height() / 2);
    // The button named share_11 hands type 11 to the opener and ends nothing.
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("share_11")));
    EXPECT_EQ(opener->shares, QList<int>{11});
    EXPECT_TRUE(opener->endings.isEmpty());

    // An active window is needed for focus. If the tap alone does not focus the field offscreen,
    // focus is set directly, so the background check starts from a focused field.
    QApplication::setActiveWindow(window.get());
    UiDriver::tapAt(form->textField(), QPoint(20, form->textField()->height() / 2));
    if (!form->textField()->hasFocus())
        form->textField()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(form->textField()->hasFocus());
    // A tap near the view's bottom-left corner, away from the field, must take focus from it.
    UiDriver::tapAt(form->view(), QPoint(5, form->view()->height() - 5));
    EXPECT_FALSE(form->textField()->hasFocus());
    Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
}
