// The older Me page, reached by no screen, tested directly: its header from the profile, and the QR
// scan of a picture that opens a user's page, or refuses a text that names no user.
#include "ProfileEditSupport.h"
#include "api/NSURLKXServer.h"
#include "services/QRCode.h"
#include "social/SomeoneViewController.h"
#include "store/JSUserProfile.h"
#include "ui/CollectionView.h"
#include "ui/ImagePickerController.h"
#include "ui/ProgressView.h"
#include "ui/QRCodeReaderViewController.h"
#include "works/MyViewController.h"

#include <QLabel>

namespace {

class OlderMeTest : public ProfileScreenTest {
  protected:
    void SetUp() override {
        ProfileScreenTest::SetUp();
        ASSERT_TRUE(library.isValid());
        ImagePickerController::setLibraryFolder(library.path());
    }
    void TearDown() override {
        ImagePickerController::setLibraryFolder({});
        ProfileScreenTest::TearDown();
    }
    MyViewController* open() {
        auto* page = qobject_cast<MyViewController*>(make(KXScreenIds::kMyViewController));
        EXPECT_NE(page, nullptr);
        push(page);
        // Waits until user_profile has been answered twice, so the header shows the server's
        // profile; the return value is not checked.
        waitForReplies("User", "user_profile", 2);
        return page;
    }
    MyAssetsCell* header(MyViewController* page) {
        // The header is the first row of section 0; qobject_cast gives null when that cell is of
        // another type.
        return qobject_cast<MyAssetsCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    }
    // Writes the code of the text as the only picture of the library and scans it.
    void scan(const QString& text) {
        // The library is emptied first so the new code is the only picture and is grid item 0.
        for (const QString& name : QDir(library.path()).entryList(QDir::Files))
            QFile::remove(library.filePath(name));
        ASSERT_TRUE(
            QRCode::image(text, QRCode::Level::H, 6, 4).save(library.filePath(QStringLiteral("code.png"))));
        // The scan button opens the photo picker; tapping the first picture hands it to the QR
        // reader.
        tapButton(QStringLiteral("scanQRCode"));
        auto* grid = front()->view()->findChild<CollectionView*>(QStringLiteral("picker.grid"));
        ASSERT_NE(grid, nullptr);
        CollectionViewCell* cell = grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
        ASSERT_NE(cell, nullptr);
        tapWidget(cell);
    }
    QTemporaryDir library;
};

TEST_F(OlderMeTest, TheHeaderShowsTheLevelAndItsProgress) {
    MyViewController* page = open();
    MyAssetsCell* cell = header(page);
    ASSERT_NE(cell, nullptr);
    // user_profile gives 1001 level 4 from 450 to 600 experience, at its bottom.
    EXPECT_EQ(cell->expCurrentLevelLabel()->text(), QStringLiteral("Lv4"));
    EXPECT_EQ(cell->expNextLevelLabel()->text(), QStringLiteral("Lv5"));
    EXPECT_EQ(cell->expPresentLabel()->text(), QStringLiteral("EXP 450/600"));
    // Experience 450 in a 450–600 range sits at the bottom, so the bar is at 0.
    EXPECT_DOUBLE_EQ(cell->expProgressView()->progress(), 0);

    // Level 7 with min, max and current all 300 gives a range of zero width.
    profile()->level = QStringLiteral("7");
    profile()->cur_exp = 300;
    profile()->min_exp = 300;
    profile()->max_exp = 300;
    // Posting the change notification makes the page rebuild its header, so the cell is fetched
    // again below.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    cell = header(page);
    EXPECT_EQ(cell->levelButton()->currentTitle(), QStringLiteral("Lv7"));
    EXPECT_EQ(cell->expNextLevelLabel()->text(), QStringLiteral("Lv8"));
    EXPECT_DOUBLE_EQ(cell->expProgressView()->progress(), 0) << "an empty range is an empty bar";
    EXPECT_TRUE(page->needToSave());
}

TEST_F(OlderMeTest, AScannedShareLinkOpensThatUsersPage) {
    if (!QRCodeReaderViewController::supportsQRCode())
        GTEST_SKIP() << "built without a QR reader";
    open();
    // The share link for 1002 opens that user's page.
    scan(NSURLKXServer::urlOfQiniuShareAppWithUserID(1002).toString());
    auto* user = qobject_cast<SomeoneViewController*>(top());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userId(), 1002);
}

TEST_F(OlderMeTest, TextsThatNameNoUserAreRefused) {
    if (!QRCodeReaderViewController::supportsQRCode())
        GTEST_SKIP() << "built without a QR reader";
    MyViewController* page = open();
    // The text form user::12 is accepted and opens user 12.
    scan(QStringLiteral("user::12"));
    auto* user = qobject_cast<SomeoneViewController*>(top());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userId(), 12);
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Refused: id 0, an id that is not a number, a wrong prefix, an extra field, and a share link
    // on another host.
    for (const QString& text : {QStringLiteral("user::0"), QStringLiteral("user::x"),
                                QStringLiteral("usr::12"), QStringLiteral("user::12::1"),
                                QStringLiteral("http://elsewhere.example/shareApp.html?user_id=3")}) {
        // The recorder is cleared so each text must give exactly one "can't recognize" toast.
        recorder->clear();
        scan(text);
        EXPECT_EQ(top(), page) << text.toStdString();
        EXPECT_EQ(recorder->toasts(), QStringList{KXLocalizedString("Sorry, can't recognize this QRCode.")})
            << text.toStdString();
    }
}

} // namespace
