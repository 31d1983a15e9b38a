// Roads of the own profile: from the Me tab's header a signed-in user edits every row of the profile
// page, the avatar from a picture file included, and the server keeps each change; from the settings
// the user shows the QR code of their share link and copies it.
#include "RoadPlaces.h"

#include "profile/KXConstellationViewController.h"
#include "profile/KXMyLabelViewController.h"
#include "profile/ModifyInfoViewController.h"
#include "profile/MyInfoViewController.h"
#include "services/QRCode.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/DatePickerView.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/PickerView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString profileFailure(RoadApp& app, const char* shot) {
    app.screenshot(QString::fromLatin1(shot));
    return app.lastFailure();
}

// Scrolls the profile table by dragging until the row's cell is on screen, and taps it.
bool tapProfileRow(RoadApp& app, MyInfoViewController* page, int section, int row) {
    TableView* table = page->infoTableView();
    for (int attempt = 0; attempt < 6; ++attempt) {
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, section));
        if (cell && app.isOnScreen(cell))
            return app.tap(cell);
        const QPoint centre = app.centreOf(table);
        const int step = section == 0 ? 150 : -150;
        app.dragPoints(centre, centre + QPoint(0, step), 400, 8);
        app.settle(800);
    }
    return false;
}

// Replaces the text of the page's line with `text`, as a user selecting it all and typing.
bool profileRetype(RoadApp& app, QLineEdit* field, const QString& text) {
    return app.tap(field) && app.pressKey(Qt::Key_A, Qt::ControlModifier) && app.type(text);
}

QWidget* profileNamed(RoadApp& app, const char* name) {
    return RoadPlaces::waitForNamed(app, QString::fromLatin1(name));
}

TEST(ProfileRoad, TheUserEditsEveryRowAndTheServerKeepsThem) {
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    QImage photo(600, 600, QImage::Format_RGB32);
    photo.fill(QColor(250, 180, 60));
    ASSERT_TRUE(photo.save(pictures.filePath(QStringLiteral("me.jpg"))));
    ImagePickerController::setLibraryFolder(pictures.path());

    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << profileFailure(app, "profile-me").toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(QStringLiteral("Detail")) != nullptr; }));
    ASSERT_TRUE(app.tapText(QStringLiteral("Detail"))) << profileFailure(app, "profile-detail").toStdString();
    auto* page = app.waitForScreen<MyInfoViewController>();
    ASSERT_NE(page, nullptr) << profileFailure(app, "profile-page").toStdString();

    // Nickname and introduction.
    ASSERT_TRUE(tapProfileRow(app, page, 0, 0)) << profileFailure(app, "profile-nickname").toStdString();
    auto* modify = app.waitForScreen<ModifyInfoViewController>();
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(profileRetype(app, modify->textField(), QStringLiteral("Road Deer")));
    ASSERT_TRUE(app.tap(profileNamed(app, "okBtn")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), 1));
    ASSERT_EQ(app.waitForScreen<MyInfoViewController>(), page);
    ASSERT_TRUE(tapProfileRow(app, page, 0, 1));
    modify = app.waitForScreen<ModifyInfoViewController>();
    ASSERT_NE(modify, nullptr);
    ASSERT_TRUE(
        profileRetype(app, modify->textField(), QStringLiteral("I draw on \"Sundays\" and read all week")));
    ASSERT_TRUE(app.tap(profileNamed(app, "okBtn")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), 2));
    ASSERT_EQ(app.waitForScreen<MyInfoViewController>(), page);
    app.settle(); // the page shows the long introduction in its row (the layout audit looks at it)

    // Sex and blood type from their sheets.
    ASSERT_TRUE(tapProfileRow(app, page, 1, 5)) << profileFailure(app, "profile-sex").toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Male")))
        << profileFailure(app, "profile-sex-sheet").toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), 3));
    ASSERT_TRUE(tapProfileRow(app, page, 1, 4));
    ASSERT_TRUE(app.tapText(QStringLiteral("B") + KXLocalizedString("Type")))
        << profileFailure(app, "profile-blood").toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), 4));

    // Birthday: one turn of the day wheel, then Finish.
    ASSERT_TRUE(tapProfileRow(app, page, 1, 2));
    auto* birthday = app.waitForScreen<KXConstellationViewController>();
    ASSERT_NE(birthday, nullptr);
    app.settle();
    // The wheel takes the tab bar's place and shows whole (the create button lay over its rows, and the
    // wheel, placed by the page's size before it had one, went on below the window's edge).
    EXPECT_TRUE(app.isWhollyOnScreen(birthday->pickerView()) &&
                !RoadPlaces::createButtonLiesOver(app, birthday->pickerView()))
        << app.screenshot(QStringLiteral("profile-birthday")).toStdString();
    QListWidget* days = birthday->pickerView()->pickerView()->findChildren<QListWidget*>().value(2);
    ASSERT_NE(days, nullptr);
    const int selected = days->currentRow();
    QListWidgetItem* other = days->item(selected > 0 ? selected - 1 : selected + 1);
    ASSERT_NE(other, nullptr);
    app.tapPoint(days->viewport()->mapTo(app.window(), days->visualItemRect(other).center()));
    const QString picked = birthday->getDatePickerString();
    ASSERT_TRUE(app.tap(profileNamed(app, "finishClick")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit"), 5));
    ASSERT_EQ(app.waitForScreen<MyInfoViewController>(), page);

    // Tags: one system tag, then Finish.
    ASSERT_TRUE(tapProfileRow(app, page, 1, 1));
    auto* tags = app.waitForScreen<KXMyLabelViewController>();
    ASSERT_NE(tags, nullptr);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("tag_list"), 1));
    app.settle(9500); // the tags drop in one after another
    ASSERT_TRUE(app.tap(profileNamed(app, "tag_4"))) << profileFailure(app, "profile-tags").toStdString();
    // Custom tags typed into the input float to a place of their own, clear of the suggested tags (one
    // used to land under a suggested tag).
    for (const QString& custom : {QStringLiteral("moons"), QStringLiteral("tea"), QStringLiteral("rain")}) {
        ASSERT_TRUE(app.tap(tags->inputField())) << profileFailure(app, "profile-tag-input").toStdString();
        ASSERT_TRUE(app.type(custom));
        ASSERT_TRUE(app.pressReturn());
    }
    app.settle(2500); // they float to their places
    for (QLineEdit* custom : tags->tagFields()) {
        if (custom == tags->inputField())
            continue;
        const QRect place = custom->geometry();
        for (QWidget* other : tags->view()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool tag =
                other->objectName().startsWith(QStringLiteral("tag_")) ||
                (qobject_cast<QLineEdit*>(other) && other != custom && other != tags->inputField());
            if (tag && other->isVisible())
                EXPECT_FALSE(place.intersects(other->geometry()))
                    << custom->text().toStdString() << " lies over the tag "
                    << (other->objectName().isEmpty() ? qobject_cast<QLineEdit*>(other)->text()
                                                      : other->objectName())
                           .toStdString();
        }
    }
    ASSERT_TRUE(app.tap(profileNamed(app, "finishClick")));
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("save_tag"), 1));
    ASSERT_EQ(app.waitForScreen<MyInfoViewController>(), page);

    // The avatar from a picture file.
    ASSERT_TRUE(app.tap(page->avatarButton())) << profileFailure(app, "profile-avatar").toStdString();
    ASSERT_TRUE(app.tapText(KXLocalizedString("Select From Album")));
    QWidget* grid = profileNamed(app, "picker.grid");
    ASSERT_NE(grid, nullptr);
    CollectionViewCell* cell =
        static_cast<CollectionView*>(grid)->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    ASSERT_TRUE(cell && app.tap(cell)) << profileFailure(app, "profile-picker").toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Done"))) << profileFailure(app, "profile-crop").toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("user_edit_avatar"), 1));

    const QJsonObject user = RoadPlaces::stateRow(QStringLiteral("users"), RoadApp::kDemoUser);
    EXPECT_EQ(user.value("nickname").toString(), QStringLiteral("Road Deer"));
    EXPECT_EQ(user.value("intro").toString(), QStringLiteral("I draw on ''Sundays'' and read all week"));
    EXPECT_EQ(user.value("sex").toVariant().toInt(), 1);
    EXPECT_EQ(user.value("blood_type").toString(), QStringLiteral("B"));
    EXPECT_EQ(user.value("birthday").toString(), picked);
    ASSERT_EQ(user.value("sys_tags").toArray().size(), 1);
    EXPECT_EQ(user.value("sys_tags").toArray().first().toObject().value("t_id").toInteger(), 4);
    EXPECT_TRUE(user.value("avatar").toString().startsWith(QStringLiteral("app/users/avatars/avatar_1001_")));
    EXPECT_EQ(page->userNameLabel()->text(), QStringLiteral("Road Deer"));
    ImagePickerController::setLibraryFolder({});
}

TEST(ProfileRoad, TheUserShowsAndCopiesTheirQRLink) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me")));
    // On the way: the messages, whose white back arrow stands out on the app's bar (the Me tab left its
    // bar unstyled, near-white).
    ASSERT_TRUE(app.tap(profileNamed(app, "meMailButton"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(KXLocalizedString("Comments")) != nullptr; }))
        << app.screenshot(QStringLiteral("qr-messages")).toStdString();
    QWidget* back = nullptr;
    for (QWidget* bar : app.onScreen<QWidget>())
        if (bar->objectName() == QStringLiteral("navigationBar"))
            for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
                if (app.isOnScreen(button) && (!back || button->x() < back->x()))
                    back = button;
    ASSERT_NE(back, nullptr);
    EXPECT_GE(app.inkContrast(back), 120) << app.screenshot(QStringLiteral("qr-messages")).toStdString();
    ASSERT_TRUE(app.tap(back)) << app.lastFailure().toStdString();
    app.settle();
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(KXLocalizedString("Settings")) != nullptr; }))
        << profileFailure(app, "qr-me").toStdString();
    ASSERT_TRUE(app.tapText(KXLocalizedString("Settings")))
        << profileFailure(app, "qr-settings").toStdString();
    ASSERT_TRUE(
        app.waitUntil([&] { return app.findText(KXLocalizedString("Recommend friends to Tessel")); }));
    ASSERT_TRUE(app.tapText(KXLocalizedString("Recommend friends to Tessel")))
        << profileFailure(app, "qr-row").toStdString();
    auto* page = app.waitForScreen<ModifyInfoViewController>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->atype(), ModifyInfoViewController::QRCode);
    ASSERT_TRUE(app.isOnScreen(page->qrcodeImagView()));
    if (QRCode::canRead())
        EXPECT_EQ(QRCode::read(page->qrcodeImagView()->grab().toImage()),
                  ModifyInfoViewController::shareAppLink());
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(app.tap(profileNamed(app, "share_0"))) << profileFailure(app, "qr-copy").toStdString();
    EXPECT_TRUE(
        ModifyInfoViewController::shareAppLink().endsWith(QStringLiteral("shareApp.html?user_id=1001")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ModifyInfoViewController::shareAppLink());
    EXPECT_EQ(app.toast(), KXLocalizedString("Already Copied"));
}

} // namespace
