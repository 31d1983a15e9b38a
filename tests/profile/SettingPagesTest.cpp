// The settings pages in a window against the test server: the page registry and its Push road, the
// profile switches (sent, taken, refused), the local switches, the General page's locale and its
// notifications on leaving, and the Creation Mode page's selection rows.
#include "SettingsScreenSupport.h"

#include "profile/SettingPages.h"
#include "services/ServiceKeys.h"
#include "store/JSUserProfile.h"

namespace {

class SettingPages : public SettingsScreenTest {};

TEST_F(SettingPages, AStemOpensTheClassNamedWithoutBlanksAndAnUnknownOneAnEmptyPage) {
    SettingViewController* main = pushPage(QStringLiteral("SettingController"));
    ASSERT_NE(main->controller(), nullptr);
    // pushPage takes a row title; Creation Mode opens CreationModeController, the title with its
    // blanks removed. A title with no such class still pushes a page, one with no controller and
    // no rows.
    SettingViewController* mode = main->controller()->pushPage(QStringLiteral("Creation Mode"));
    AnimationClock::finishAll();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(top(), mode);
    EXPECT_NE(qobject_cast<CreationModeController*>(mode->controller()), nullptr);
    EXPECT_EQ(mode->title(), QStringLiteral("Creation Mode"));
    // The Creation Mode page has two selection rows.
    EXPECT_EQ(mode->tableView()->visibleCells().size(), 2);

    SettingViewController* unknown = main->controller()->pushPage(QStringLiteral("No Such"));
    AnimationClock::finishAll();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(top(), unknown);
    EXPECT_EQ(unknown->controller(), nullptr);
    EXPECT_TRUE(unknown->tableView()->visibleCells().isEmpty());
}

TEST_F(SettingPages, ACreationModeRowIsMarkedOnTheTapAndUnmarkedByItsDeselection) {
    // Pushed directly by class name instead of by row title.
    SettingViewController* mode = pushPage(QStringLiteral("CreationModeController"));
    auto* multi = qobject_cast<SelectedCell*>(row(mode, QStringLiteral("Multilayer Mode")));
    ASSERT_NE(multi, nullptr);
    EXPECT_FALSE(multi->isSelected());
    tapRow(mode, QStringLiteral("Multilayer Mode"));
    // Selected and deselected at once: the mark flips twice and nothing is kept.
    EXPECT_FALSE(multi->isSelected());
    EXPECT_FALSE(multi->selectedMark()->isVisible());
    // Nothing is posted and no request is made, so the selection is not stored anywhere.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(server->requestCount(), 0);
}

TEST_F(SettingPages, ANotificationSwitchIsSentAndOnlyATakenChangeReachesTheProfile) {
    // The server value is set before sign-in, so the profile starts with comment notifications off
    // and the switch off.
    server->state().update(QStringLiteral("users"), 1001, {{"comment_notify", 0}});
    signInDemoUser();
    SettingViewController* page = pushPage(QStringLiteral("NotificationController"));
    // A Privacy page open below must not hear this page's switch.
    SettingViewController* below = pushPage(QStringLiteral("PrivacyController"));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    ASSERT_NE(below, nullptr);
    const QString title = QStringLiteral("Notify New Comment");
    ASSERT_FALSE(switchOn(page, title));
    flipSwitch(page, title);
    ASSERT_TRUE(waitForRequests("User", "user_edit", 1));
    const auto sent = server->lastRequest(QStringLiteral("User"), QStringLiteral("user_edit"));
    ASSERT_TRUE(sent.has_value());
    // The flip sends the new value and version 1, in that order. After the reply one
    // UserProfileChanged is posted, and the profile and switch show 1.
    EXPECT_EQ(sent->form, (QList<QPair<QString, QString>>{{"comment_notify", "1"}, {"version", "1"}}));
    EXPECT_EQ(posted, QStringList{KXFoundationNotification::UserProfileChanged});
    EXPECT_EQ(profile()->comment_notify.value_or(0), 1);
    EXPECT_TRUE(switchOn(page, title));

    // Refused: the switch goes back, the error shows, the profile keeps its value.
    server->setOverride(QStringLiteral("User"), QStringLiteral("user_edit"), TestReply::raw(500, "down"));
    flipSwitch(page, title);
    ASSERT_TRUE(waitForRequests("User", "user_edit", 2));
    TestSupport::settle(100);
    EXPECT_EQ(profile()->comment_notify.value_or(0), 1);
    EXPECT_TRUE(switchOn(page, title));
    // One toast, no second notification, and exactly two user_edit requests in all, so the refused
    // change is not retried.
    EXPECT_EQ(recorder->toasts().size(), 1);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(requestCount("User", "user_edit"), 2);
}

TEST_F(SettingPages, WithoutASignedInProfileTheSwitchesShowOffAndAFlipIsStillSent) {
    // No sign-in, so there is no profile to read the switch from.
    SettingViewController* page = pushPage(QStringLiteral("PrivacyController"));
    EXPECT_FALSE(switchOn(page, QStringLiteral("Allow Be Followed")));
    flipSwitch(page, QStringLiteral("Allow Be Followed"));
    ASSERT_TRUE(waitForRequests("User", "user_edit", 1));
    EXPECT_EQ(
        server->lastRequest(QStringLiteral("User"), QStringLiteral("user_edit"))->formValue("allow_favorite"),
        QStringLiteral("1"));
}

TEST_F(SettingPages, TheSoundSwitchMirrorsTheTakenValueIntoThePreference) {
    signInDemoUser();
    // Both the local preference and the profile value start off, so the flip asks for on.
    Settings::setSettingsSFX(false);
    profile()->sfx = 0;
    SettingViewController* page = pushPage(QStringLiteral("GeneralController"));
    flipSwitch(page, QStringLiteral("Sound Effect"));
    ASSERT_TRUE(waitForRequests("User", "user_edit", 1));
    // The preference follows the value the server took.
    EXPECT_TRUE(Settings::getSettingsSFX());
    // Unreachable server: the preference stays as it was.
    server->setOverride(QStringLiteral("User"), QStringLiteral("user_edit"), TestReply::raw(500, "down"));
    flipSwitch(page, QStringLiteral("Sound Effect"));
    ASSERT_TRUE(waitForRequests("User", "user_edit", 2));
    TestSupport::settle(100);
    EXPECT_TRUE(Settings::getSettingsSFX());
    // After the refusal the switch goes back to on, matching the kept preference.
    EXPECT_TRUE(switchOn(page, QStringLiteral("Sound Effect")));
}

TEST_F(SettingPages, TheBulletCommentSwitchStoresWhatItShowsAndLeavingWithItOffSaysSo) {
    Settings::saveDanMaKuStatus(true);
    SettingViewController* page = pushPage(QStringLiteral("GeneralController"));
    ASSERT_TRUE(switchOn(page, QStringLiteral("Show DanMaKu")));
    // This switch is local only: the flag is stored at once and no request is made.
    flipSwitch(page, QStringLiteral("Show DanMaKu"));
    EXPECT_FALSE(Settings::getDanMaKuStatus());
    EXPECT_EQ(server->requestCount(), 0);
    // Leaving through the back button posts DanMaKuSwitchOffNotification once.
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("settingBack")));
    AnimationClock::finishAll();
    EXPECT_EQ(top(), root);
    EXPECT_EQ(posted, QStringList{QStringLiteral("DanMaKuSwitchOffNotification")});
    // Every visit that leaves them off says so again, changed or not.
    pushPage(QStringLiteral("GeneralController"));
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("settingBack")));
    // A second visit that leaves it off posts again, for two in all.
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(SettingPages, TheLocaleSheetSavesAChangeAndLeavingTellsOnlyARealOne) {
    Settings::saveContentLocale(QStringLiteral("en-us"));
    // Bullet comments start on, so leaving posts no DanMaKu notification and only the locale one
    // can appear.
    Settings::saveDanMaKuStatus(true);
    SettingViewController* page = pushPage(QStringLiteral("GeneralController"));
    auto* general = qobject_cast<GeneralController*>(page->controller());
    ASSERT_NE(general, nullptr);
    // en-us shows as USA, and tapping the row opens an action sheet.
    EXPECT_EQ(row(page, QStringLiteral("Content Locale"))->detailTextLabel()->text(), QStringLiteral("USA"));
    tapRow(page, QStringLiteral("Content Locale"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->preferredStyle(), AlertController::Style::ActionSheet);
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("China")));
    AnimationClock::finishAll();
    // Choosing China stores zh-cn and updates the row at once.
    EXPECT_EQ(Settings::getContentLocale(), QStringLiteral("zh-cn"));
    EXPECT_EQ(row(page, QStringLiteral("Content Locale"))->detailTextLabel()->text(),
              QStringLiteral("China"));
    // The same locale again changes nothing; back to the first one leaves nothing to tell.
    general->actionSheetClickedButtonAtIndex(1);
    EXPECT_TRUE(general->localeChanged());
    general->actionSheetClickedButtonAtIndex(0);
    EXPECT_FALSE(general->localeChanged());
    // Index 2 leaves localeChanged false, so leaving posts nothing.
    general->actionSheetClickedButtonAtIndex(2);
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("settingBack")));
    EXPECT_TRUE(posted.isEmpty());

    page = pushPage(QStringLiteral("GeneralController"));
    // The new visit opens with en-us, so index 1 is a real change. Leaving then posts
    // ContentLocaleChangedNotification once.
    qobject_cast<GeneralController*>(page->controller())->actionSheetClickedButtonAtIndex(1);
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("settingBack")));
    EXPECT_EQ(posted, QStringList{QStringLiteral("ContentLocaleChangedNotification")});
}

TEST_F(SettingPages, TheFaqRowOpensTheEnglishFaqPageOfTheWebSite) {
    SettingViewController* page = pushPage(QStringLiteral("GeneralController"));
    tapRow(page, QStringLiteral("FAQs"));
    ASSERT_NE(top(), page);
    // The FAQ page takes the row title as its own title and the English FAQ page of the web site
    // as its address.
    EXPECT_EQ(top()->title(), QStringLiteral("FAQs"));
    auto* web = qobject_cast<RecordingPage*>(top());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->url, ServiceKeys::websiteUrl() + QStringLiteral("mfaqs_en_us.html"));
}

} // namespace
