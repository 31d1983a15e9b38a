// The own profile page against the test server: its rows from the shared profile, the sex and blood
// type sheets and what they send, the rows that open other pages, and the avatar road from a picture
// in the photo library to user_edit_avatar.
#include "ProfileEditSupport.h"
#include "profile/KXConstellationViewController.h"
#include "profile/KXMyLabelViewController.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/ModifyInfoViewController.h"
#include "profile/MyInfoViewController.h"
#include "social/KXUserPageCells.h"
#include "store/JSUserProfile.h"
#include "ui/CollectionView.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/PhotoEditViewController.h"
#include "ui/TableViewCell.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

class MyInfoScreenTest : public ProfileScreenTest {
  protected:
    MyInfoViewController* open() {
        auto* page = qobject_cast<MyInfoViewController*>(make(KXProfileEditScreens::kMyInfoViewController));
        EXPECT_NE(page, nullptr);
        push(page);
        return page;
    }
    static QString detail(MyInfoViewController* page, int section, int row) {
        TableViewCell* cell = page->infoTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section));
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QStringLiteral("<none>");
    }
};

TEST_F(MyInfoScreenTest, RowsShowTheSharedProfile) {
    profile()->nickname = QString();
    profile()->birthday = QString();
    // The tags hold "cats" and an empty string; the page keeps only "cats".
    profile()->user_tags = QJsonValue(QJsonArray{QStringLiteral("cats"), QString()});
    MyInfoViewController* page = open();
    // The page works on the shared profile object, so writes made elsewhere reach it.
    EXPECT_EQ(page->userProfile(), profile()) << "the very object, not a copy";
    // An empty nickname shows "Anonymous" in the header, while the nickname row's value is two
    // spaces.
    EXPECT_EQ(page->userNameLabel()->text(), QStringLiteral("Anonymous"));
    EXPECT_EQ(page->values().at(0).at(0), QStringLiteral("  "));
    EXPECT_EQ(detail(page, 0, 0), QStringLiteral("  ")) << "the row shows it";
    // Section 1 row 2 is the birthday and row 3 the star sign; with no birthday both are empty.
    EXPECT_EQ(page->values().at(1).at(2), QString());
    EXPECT_EQ(page->values().at(1).at(3), QString()) << "no birthday, no star sign";
    EXPECT_EQ(page->someoneTags(), QStringList{QStringLiteral("cats")});
    // Sex 0 shows as Female; the sex test below sends sex=1 and then sees Male.
    EXPECT_EQ(page->values().at(1).at(5), QStringLiteral("Female"));
    TableView* table = page->infoTableView();
    // The star-sign row has no disclosure arrow, matching that tapping it opens nothing.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(3, 1))->accessoryType(),
              TableViewCell::Accessory::None);
    // Row 6 is scrolled into view first so the table has a cell to ask for it.
    table->scrollToRowAtIndexPath(IndexPath::forRow(6, 1), TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(6, 1))->accessoryType(),
              TableViewCell::Accessory::DisclosureIndicator);
    EXPECT_FALSE(page->levelButton()->isVisible());
    EXPECT_FALSE(page->pendantChooseButton()->isVisible());

    // Another screen's write shows on the next appearance.
    profile()->nickname = QStringLiteral("Deer");
    // Pushing a screen and popping back makes the page appear again, and it picks up the nickname
    // written above.
    push(new ViewController());
    navigation->popViewController(false);
    AnimationClock::finishAll();
    EXPECT_EQ(page->userNameLabel()->text(), QStringLiteral("Deer"));
}

TEST_F(MyInfoScreenTest, SexSendsOnlyAChangeAndAFailureChangesNothing) {
    MyInfoViewController* page = open();
    ASSERT_EQ(profile()->sex.value_or(-1), 0);
    // tapRow takes the table, the section and the row; section 1 row 5 is sex.
    tapRow(page->infoTableView(), 1, 5);
    tapButton(QStringLiteral("Female"));
    // Choosing the sex already set sends no request.
    EXPECT_EQ(requestCount("User", "user_edit"), 0) << "the current sex sends nothing";

    // With user_edit answering 500, the profile keeps sex 0 and no notification is posted.
    server->setOverride("User", "user_edit", TestReply::raw(500, "oops"));
    tapRow(page->infoTableView(), 1, 5);
    tapButton(QStringLiteral("Male"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(profile()->sex.value_or(-1), 0);
    EXPECT_TRUE(posted.isEmpty());

    server->clearOverrides();
    tapRow(page->infoTableView(), 1, 5);
    tapButton(QStringLiteral("Male"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 2));
    EXPECT_EQ(lastBody("User", "user_edit"), QStringLiteral("sex=1&version=1"));
    EXPECT_EQ(profile()->sex.value_or(-1), 1);
    EXPECT_EQ(posted, QStringList{KXFoundationNotification::UserProfileChanged});
    EXPECT_EQ(page->values().at(1).at(5), QStringLiteral("Male"));
    // After the successful save the server's user row holds sex 1 too.
    EXPECT_EQ(userRow(1001).value("sex").toVariant().toInt(), 1);
}

TEST_F(MyInfoScreenTest, BloodTypeComesFromTheButtonsPlace) {
    MyInfoViewController* page = open();
    tapRow(page->infoTableView(), 1, 4);
    // The button's title is "AB" followed by the localized "Type", but only "AB" is sent and
    // stored.
    const QString ab = QStringLiteral("AB") + KXLocalizedString("Type");
    tapButton(ab);
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(lastBody("User", "user_edit"), QStringLiteral("blood_type=AB&version=1"));
    EXPECT_EQ(profile()->blood_type.value_or(QString()), QStringLiteral("AB"));
    EXPECT_EQ(page->values().at(1).at(4), QStringLiteral("AB"));
}

TEST_F(MyInfoScreenTest, RowsOpenTheirPages) {
    MyInfoViewController* page = open();
    // The nickname row pushes the edit page in Nickname mode; each check pops back before the next
    // row.
    tapRow(page->infoTableView(), 0, 0);
    auto* modify = qobject_cast<ModifyInfoViewController*>(top());
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->atype(), ModifyInfoViewController::Nickname);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    // Section 1 row 2, the birthday, pushes the birthday page, and row 1 pushes the tags page.
    tapRow(page->infoTableView(), 1, 2);
    EXPECT_NE(qobject_cast<KXConstellationViewController*>(top()), nullptr);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    tapRow(page->infoTableView(), 1, 1);
    EXPECT_NE(qobject_cast<KXMyLabelViewController*>(top()), nullptr);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    // Row 0 presents the quiz over the navigation controller instead of pushing it, so front()
    // changes and the quiz is dismissed afterwards.
    tapRow(page->infoTableView(), 1, 0);
    ASSERT_NE(front(), navigation) << "the quiz is presented";
    EXPECT_EQ(front()->storyboardIdentifier(), KXProfileEditScreens::kAbilityTestController);
    navigation->dismissViewController(false);
    AnimationClock::finishAll();

    // The push count taken before the tap shows that the star-sign row pushes nothing and presents
    // nothing.
    const int pushes = int(recorder->pushes().size());
    tapRow(page->infoTableView(), 1, 3);
    EXPECT_EQ(int(recorder->pushes().size()), pushes) << "the star sign row does nothing";
    EXPECT_EQ(front(), navigation);
}

class AvatarTest : public MyInfoScreenTest {
  protected:
    void SetUp() override {
        MyInfoScreenTest::SetUp();
        ASSERT_TRUE(library.isValid());
        ImagePickerController::setLibraryFolder(library.path());
        // The only picture in the photo library is 505×500, not square, so the square crop in the
        // editor does the squaring.
        QImage photo(505, 500, QImage::Format_RGB32);
        photo.fill(QColor(40, 120, 200));
        ASSERT_TRUE(photo.save(library.filePath(QStringLiteral("a-photo.png"))));
    }
    void TearDown() override {
        ImagePickerController::setLibraryFolder({});
        // The editor's theme is shared state that the avatar path can change; resetting it keeps
        // later tests on the default.
        PhotoEditViewController::sharedTheme() = PhotoEditViewController::Theme();
        MyInfoScreenTest::TearDown();
    }
    // Avatar → "Select From Album" → the first picture: the square crop editor.
    PhotoEditViewController* pickPhoto(MyInfoViewController* page) {
        tapWidget(page->avatarButton());
        // The test has no camera, so the sheet has no "Take Photo" button.
        EXPECT_EQ(UiDriver::findButton(window.get(), KXLocalizedString("Take Photo")), nullptr)
            << "no camera";
        tapButton(KXLocalizedString("Select From Album"));
        // Returns null when the picker grid or its first cell cannot be found, and the tests
        // assert on that.
        auto* grid = front()->view()->findChild<CollectionView*>(QStringLiteral("picker.grid"));
        if (!grid)
            return nullptr;
        CollectionViewCell* cell = grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
        if (!cell)
            return nullptr;
        tapWidget(cell);
        return qobject_cast<PhotoEditViewController*>(front());
    }
    QTemporaryDir library;
};

TEST_F(AvatarTest, ASquareCropIsUploadedAndBecomesTheAvatar) {
    MyInfoViewController* page = open();
    const QString before = profile()->avatar.value_or(QString());
    PhotoEditViewController* editor = pickPhoto(page);
    ASSERT_NE(editor, nullptr);
    // The editor offers one crop preset with a 5:5 ratio, which keeps the crop square, and five
    // tools.
    ASSERT_EQ(editor->cropPresets().size(), 1);
    EXPECT_EQ(editor->cropPresets().first().ratio, QSizeF(5, 5));
    EXPECT_EQ(editor->tools().size(), 5);
    // Notifications posted while the page was set up are cleared, so only those from the upload
    // are compared.
    posted.clear();
    tapButton(QStringLiteral("Done"));
    ASSERT_TRUE(waitForReplies("User", "user_edit_avatar", 1));
    const QString key = profile()->avatar.value_or(QString());
    EXPECT_NE(key, before);
    // The stored key is app/users/avatars/avatar_1001_ followed by fourteen digits and .jpg.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^app/users/avatars/avatar_1001_\\d{14}\\.jpg$"))
                    .match(key)
                    .hasMatch())
        << key.toStdString();
    EXPECT_EQ(lastBody("User", "user_edit_avatar"), QStringLiteral("avatar=%1&version=1").arg(key));
    EXPECT_EQ(userRow(1001).value("avatar").toString(), key);
    EXPECT_EQ(posted,
              (QStringList{KXAPINotification::ReloadDaily, KXFoundationNotification::UserProfileChanged}));
    // The local image path is cleared once the upload finishes.
    EXPECT_TRUE(page->imagePath().isEmpty());
    EXPECT_EQ(front(), navigation) << "the picker and the editor are gone";
    // The server keeps the uploaded file under that same key.
    EXPECT_TRUE(server->userFile(key).has_value()) << "the picture is in the cloud store";
}

TEST_F(AvatarTest, ACropThatIsNotSquareIsRefusedAndTheEditorStays) {
    MyInfoViewController* page = open();
    PhotoEditViewController* editor = pickPhoto(page);
    ASSERT_NE(editor, nullptr);
    // Crops narrower than, wider than and half the width of their height are each refused with a
    // toast while the editor stays open.
    for (const QSize size : {QSize(400, 500), QSize(700, 500), QSize(250, 500)}) {
        QImage crop(size, QImage::Format_RGB32);
        crop.fill(Qt::gray);
        // The delegate is called directly with each crop, which skips the editor's own cropping.
        editor->delegate()->photoEditorDidFinish(editor, crop);
        AnimationClock::finishAll();
        EXPECT_EQ(front(), editor) << size.width();
    }
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("PLEASE CROP YOUR PHOTO!")), 3);
    tapButton(QStringLiteral("Cancel"));
    EXPECT_EQ(front(), navigation);
    EXPECT_EQ(requestCount("User", "user_edit_avatar"), 0);
}

TEST_F(AvatarTest, AnUploadThatEndsAfterThePageWentStillBecomesTheAvatar) {
    // Holding the grant-token answer stops the upload at its first step while the page is popped.
    TestSupport::HeldAnswers held(*server);
    ASSERT_TRUE(held.hold(QStringLiteral("App"), QStringLiteral("qiniu_grant_token")));
    // The QPointer becomes null once the page is deleted, which waitUntilDeleted waits for.
    QPointer<MyInfoViewController> page = open();
    ASSERT_NE(pickPhoto(page), nullptr);
    tapButton(QStringLiteral("Done"));
    ASSERT_TRUE(held.arrived(QStringLiteral("App"), QStringLiteral("qiniu_grant_token")));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntilDeleted(page));
    // The grant token is still held, so the page was gone before the upload could finish.
    ASSERT_TRUE(held.stillHeld()) << "the page must go before the upload ends";
    posted.clear();
    // Once released, the upload still completes: the profile, the server row and the stored file
    // all get the new key, and both notifications are posted.
    held.release();

    ASSERT_TRUE(waitForReplies("User", "user_edit_avatar", 1));
    const QString key = profile()->avatar.value_or(QString());
    EXPECT_TRUE(key.startsWith(QStringLiteral("app/users/avatars/avatar_1001_"))) << key.toStdString();
    EXPECT_EQ(userRow(1001).value("avatar").toString(), key);
    EXPECT_TRUE(server->userFile(key).has_value());
    EXPECT_EQ(posted,
              (QStringList{KXAPINotification::ReloadDaily, KXFoundationNotification::UserProfileChanged}));
}

} // namespace
