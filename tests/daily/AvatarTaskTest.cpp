// The Daily tab's avatar task from the newcomer tile: the album alone (no camera here), the photo
// editor's square crop, the upload, the server's avatar and its reward, and a crop refused.
#include "DailyScreenSupport.h"

#include "rewards/WZRewardHUD.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoEditViewController.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary album directory, and the picker's library is pointed at it, so
// the picker only ever sees the picture editorFor writes.
class AvatarTask : public DailyScreenTest {
  protected:
    void SetUp() override {
        DailyScreenTest::SetUp();
        signInAs(1001);
        // The upload names the avatar after the profile's user.
        Settings::getUserProfile()->user_id = 1001;
        // QTemporaryDir can fail to create its directory; asserting here stops the test before the
        // picker is handed an unusable path.
        ASSERT_TRUE(album.isValid());
        ImagePickerController::setLibraryFolder(album.path());
    }
    void TearDown() override {
        // Undoes the SetUp override before the base tear-down, so later fixtures don't keep a
        // library path whose directory QTemporaryDir deletes with this fixture.
        ImagePickerController::setLibraryFolder(QString());
        DailyScreenTest::TearDown();
    }
    // Tile 1 → "Select From Album" → the album's only picture: the editor that opens on it.
    PhotoEditViewController* editorFor(KXDailyViewController* tab, const QSize& size) {
        // Every call writes the same file name, so the album keeps a single picture and
        // pickImageAt(0) always gets the size asked for this time, including across the crop-rule
        // loop.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(0x40, 0x80, 0xc0));
        EXPECT_TRUE(picture.save(album.filePath(QStringLiteral("photo.png"))));
        // Each step returns nullptr instead of asserting, because gtest's ASSERT_* only works in
        // functions returning void; callers ASSERT_NE on the result.
        KXNewManTaskView* avatar = tile(tab, 1);
        if (!avatar)
            return nullptr;
        tapThroughWindow(avatar->backgroundImageButton());
        auto* sheet = qobject_cast<AlertController*>(navigation->presentedViewController());
        if (!sheet)
            return nullptr;
        QStringList titles;
        for (const AlertAction& action : sheet->actions())
            titles << action.title;
        // The sheet must list exactly these two actions in this order, so a camera entry or a
        // reordering fails the test.
        EXPECT_EQ(titles, (QStringList{KXLocalizedString("Select From Album"), KXLocalizedString("Cancel")}));
        EXPECT_TRUE(UiDriver::tap(sheet->view(), KXLocalizedString("Select From Album")));
        ImagePickerController* picker = nullptr;
        // Presentation runs on the manual animation clock, so each poll finishes pending
        // animations before checking whether the picker has appeared.
        TestSupport::waitUntil([&] {
            AnimationClock::finishAll();
            return (picker = qobject_cast<ImagePickerController*>(navigation->presentedViewController())) !=
                   nullptr;
        });
        if (!picker)
            return nullptr;
        picker->pickImageAt(0);
        AnimationClock::finishAll();
        // Picking the image is expected to present the editor; qobject_cast yields nullptr if
        // something else is presented.
        return qobject_cast<PhotoEditViewController*>(navigation->presentedViewController());
    }

    QTemporaryDir album;
};

TEST_F(AvatarTask, ASquareCropIsUploadedRegisteredAndRewarded) {
    // Kind 1 with status 0 and a reward of 20, so the newcomer strip has a tile tagged 1 for
    // editorFor to tap.
    server->setOverride("Task", "my_task", taskReply({{1, 0, QStringLiteral("设置头像"), 20}}));
    // The registration reply carries an achievement, which is what the later reward HUD check
    // depends on.
    server->setOverride("User", "user_edit_avatar",
                        TestReply::ok(QJsonObject{{"achievement", QJsonObject{{"id", 77},
                                                                              {"type", "edit_avatar"},
                                                                              {"coins", 20},
                                                                              {"message", "设置头像"},
                                                                              {"state", 1}}}}));
    KXDailyViewController* tab = showTab(375);
    // A 600x600 picture is square under the editor's default crop, so it passes the crop rule.
    PhotoEditViewController* editor = editorFor(tab, QSize(600, 600));
    ASSERT_NE(editor, nullptr);
    // Taken after the first load and the editor's opening, so the later check counts only the
    // reloads caused by uploading and registering.
    const qsizetype loads = requestCount("Task", "my_task");
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
    AnimationClock::finishAll();
    ASSERT_TRUE(waitForAnswers("User", "user_edit_avatar", 1));
    settleAll();
    const auto registered = server->lastRequest("User", "user_edit_avatar");
    const QString key = registered->formValue("avatar");
    // Only the prefix is fixed: it comes from the profile's user_id 1001, and the rest of the key
    // varies.
    EXPECT_TRUE(key.startsWith("app/users/avatars/avatar_1001_")) << key.toStdString();
    EXPECT_EQ(registered->formValue("version"), "1");
    // Looking the stored bytes up by the registered key ties the upload to the registration: the
    // file must sit under the very key that was sent.
    const auto uploaded = server->userFile(key);
    ASSERT_TRUE(uploaded.has_value());
    EXPECT_EQ(QImage::fromData(*uploaded).size(), QSize(600, 600));
    EXPECT_EQ(Settings::getUserProfile()->avatar.value_or(QString()), key);
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    EXPECT_FALSE(window->findChildren<WZRewardHUD*>().isEmpty()) << "the reply's reward";
    EXPECT_GE(requestCount("Task", "my_task"), loads + 2) << "after the upload and after the registration";
    EXPECT_TRUE(analytics.names().contains("UM_D_TASK_U_AVATAR"));
    // After a successful registration the tab holds no leftover image path.
    EXPECT_TRUE(tab->imagePath().isEmpty());
}

TEST_F(AvatarTask, ACropThatIsNotSquareIsRefusedAndTheEditorStays) {
    server->setOverride("Task", "my_task", taskReply({{1, 0, QStringLiteral("设置头像"), 20}}));
    KXDailyViewController* tab = showTab(320);
    // 600x400 gives w/h = 1.5, far outside the square rule.
    PhotoEditViewController* editor = editorFor(tab, QSize(600, 400));
    ASSERT_NE(editor, nullptr);
    // A free crop: the whole picture.
    editor->setCropPresets({});
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
    AnimationClock::finishAll();
    EXPECT_EQ(recorder->toasts().value(0), KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
    EXPECT_EQ(navigation->presentedViewController(), editor);
    settleAll();
    // Neither the upload token nor the registration is requested, so the refusal happens before
    // any network step.
    EXPECT_EQ(requestCount("App", "qiniu_grant_token"), 0);
    EXPECT_EQ(requestCount("User", "user_edit_avatar"), 0);
    // The editor stayed presented after the refusal; only Cancel dismisses it.
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Cancel"));
    AnimationClock::finishAll();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// The tab keeps the profile's rule: w/h within 2 % of 1, not merely rounding to 1.
TEST_F(AvatarTask, TheCropRuleIsTheProfilesTwoPercent) {
    struct Case {
        QSize size;
        bool accepted;
    };
    // Worked ratios: 606/600 = 1.01 and 600/612 ≈ 0.980 are within 2 %; 618/600 = 1.03, 700/600 ≈
    // 1.17 and 600/840 ≈ 0.71 all round to 1 yet must be refused.
    const Case cases[] = {{{606, 600}, true},
                          {{600, 612}, true},
                          {{618, 600}, false},
                          {{700, 600}, false},
                          {{600, 840}, false}};
    server->setOverride("Task", "my_task", taskReply({{1, 0, QStringLiteral("设置头像"), 20}}));
    KXDailyViewController* tab = showTab(375);
    // The server keeps every request across iterations, so this running count is the cumulative
    // number of registration replies to wait for and to compare against.
    qsizetype registered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        // Clearing the recorder lets each case's toast check see only that case's toasts.
        recorder->clear();
        PhotoEditViewController* editor = editorFor(tab, c.size);
        ASSERT_NE(editor, nullptr);
        // With no presets the crop is the whole picture, so the picture's own size is what meets
        // the rule.
        editor->setCropPresets({});
        ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
        AnimationClock::finishAll();
        if (c.accepted) {
            ++registered;
            EXPECT_TRUE(recorder->toasts().isEmpty());
            ASSERT_TRUE(waitForAnswers("User", "user_edit_avatar", registered));
            const QString key = server->lastRequest("User", "user_edit_avatar")->formValue("avatar");
            const auto uploaded = server->userFile(key);
            ASSERT_TRUE(uploaded.has_value());
            // An accepted crop is uploaded at the picture's own size, not squared off.
            EXPECT_EQ(QImage::fromData(*uploaded).size(), c.size);
            settleAll();
            // Reward HUDs from this case are removed so none is left in the window when the next
            // case taps through it.
            for (auto* hud : window->findChildren<WZRewardHUD*>())
                delete hud;
        } else {
            EXPECT_EQ(recorder->toasts().value(0), KXLocalizedString("PLEASE CROP YOUR PHOTO!"));
            EXPECT_EQ(navigation->presentedViewController(), editor);
            ASSERT_TRUE(UiDriver::tap(editor->view(), "Cancel"));
            AnimationClock::finishAll();
            settleAll();
            EXPECT_EQ(requestCount("User", "user_edit_avatar"), registered);
        }
        // Every case must end with nothing presented, so the next editorFor starts from the bare
        // tab.
        ASSERT_EQ(navigation->presentedViewController(), nullptr);
    }
}

// A store that answers 200 without the key the file went under has stored nothing usable: the task
// reports a failed upload and registers no avatar.
TEST_F(AvatarTask, AStoreReplyWithoutAKeyIsAFailedUpload) {
    server->setOverride("Task", "my_task", taskReply({{1, 0, QStringLiteral("设置头像"), 20}}));
    // The store answers with a body that has no key, while the real registration handler is left
    // in place.
    server->setPathOverride(QStringLiteral("/upload"), TestReply::json(QJsonObject{{"hash", "d41d8cd9"}}));
    const QString before = Settings::getUserProfile()->avatar.value_or(QString());
    KXDailyViewController* tab = showTab(375);
    PhotoEditViewController* editor = editorFor(tab, QSize(600, 600));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(UiDriver::tap(editor->view(), "Done"));
    AnimationClock::finishAll();
    // With no registration to wait for, this waits until the upload request has actually been
    // answered (a non-zero reply status).
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        for (const RecordedRequest& request : server->requests())
            if (request.path == QLatin1String("/upload") && request.replyStatus != 0)
                return true;
        return false;
    }));
    settleAll();
    EXPECT_FALSE(recorder->toasts().isEmpty()) << "the failed upload is told";
    EXPECT_EQ(requestCount("User", "user_edit_avatar"), 0);
    // The profile's avatar is compared with its value from before the tab was shown, so a failed
    // upload must leave it untouched.
    EXPECT_EQ(Settings::getUserProfile()->avatar.value_or(QString()), before);
    EXPECT_TRUE(tab->imagePath().isEmpty());
}

} // namespace
