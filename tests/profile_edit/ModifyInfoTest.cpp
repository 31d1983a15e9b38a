// The nickname, introduction and QR-code page against the test server: what OK sends and writes, the
// QR code of the share-app link, Copy link, the share buttons and the share reward once a day.
#include "ProfileEditSupport.h"
#include "api/NSURLKXServer.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/ModifyInfoViewController.h"
#include "services/QRCode.h"
#include "store/JSUserProfile.h"
#include "support/FakeShareClient.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

class ModifyInfoTest : public ProfileScreenTest {
  protected:
    // The type is set from the localized name before the push, since the title and the mode the
    // page works in follow it, as the later checks of title() and atype() show.
    ModifyInfoViewController* open(const char* type) {
        auto* page =
            qobject_cast<ModifyInfoViewController*>(make(KXProfileEditScreens::kModifyInfoViewController));
        EXPECT_NE(page, nullptr);
        page->setType(KXLocalizedString(type));
        push(new ViewController()); // the page pops back to here
        push(page);
        return page;
    }
    // Tapping gives the field focus, and select-all makes the typed keys replace the old text
    // instead of adding to it; typeKeys returns false when typing fails.
    void typeInto(ModifyInfoViewController* page, const QString& text) {
        tapWidget(page->textField());
        page->textField()->selectAll();
        ASSERT_TRUE(UiDriver::typeKeys(text));
    }
};

TEST_F(ModifyInfoTest, ANicknameIsCutTo15AndWrittenOnceAccepted) {
    ModifyInfoViewController* page = open("Nickname");
    EXPECT_EQ(page->title(), KXLocalizedString("Modify Nickname"));
    EXPECT_EQ(page->textField()->text(), profile()->nickname.value_or(QString()));
    // Twenty letters are typed; only the first 15, "abcdefghijklmno", are sent and kept.
    typeInto(page, QStringLiteral("abcdefghijklmnopqrst"));
    tapButton(QStringLiteral("okBtn"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(lastBody("User", "user_edit"), QStringLiteral("nickname=abcdefghijklmno&version=1"));
    EXPECT_EQ(profile()->nickname.value_or(QString()), QStringLiteral("abcdefghijklmno"));
    // On success ReloadDaily is posted before UserProfileChanged, and no other notification.
    EXPECT_EQ(posted,
              (QStringList{KXAPINotification::ReloadDaily, KXFoundationNotification::UserProfileChanged}));
    EXPECT_NE(top(), page) << "the page pops";
}

TEST_F(ModifyInfoTest, BlanksAskForTextAndAnUnchangedNicknameSendsNothing) {
    ModifyInfoViewController* page = open("Nickname");
    // Four spaces count as blank: a toast asks for text and the page stays.
    typeInto(page, QStringLiteral("    "));
    tapButton(QStringLiteral("okBtn"));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_EQ(top(), page);
    // Typing the current nickname again pops the page with no request, so the count stays 0.
    typeInto(page, profile()->nickname.value_or(QString()));
    tapButton(QStringLiteral("okBtn"));
    EXPECT_NE(top(), page);
    EXPECT_EQ(requestCount("User", "user_edit"), 0);
}

TEST_F(ModifyInfoTest, QuotesInTheIntroductionBecomeTwoSingleQuotesAndAFailureKeepsThePage) {
    ModifyInfoViewController* page = open("Introduction");
    EXPECT_EQ(page->atype(), ModifyInfoViewController::Introduction);
    // The server answers with error code error_888 and the message "busy", which the page shows as
    // a toast.
    server->setOverride("User", "user_edit",
                        TestReply::error(QStringLiteral("error_888"), QStringLiteral("busy")));
    // Trailing spaces are trimmed and each double quote becomes two single quotes, so `say "hi"  `
    // is sent as say ''hi''.
    typeInto(page, QStringLiteral("say \"hi\"  "));
    tapButton(QStringLiteral("okBtn"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("busy")));
    EXPECT_NE(profile()->intro.value_or(QString()), QStringLiteral("say ''hi''"));
    // With the override gone, a second OK resends the same text; the reply count is now 2 and the
    // profile takes the intro.
    server->clearOverrides();
    tapButton(QStringLiteral("okBtn"));
    ASSERT_TRUE(waitForReplies("User", "user_edit", 2));
    EXPECT_EQ(lastBody("User", "user_edit"), QStringLiteral("intro=say ''hi''&version=1"));
    EXPECT_EQ(profile()->intro.value_or(QString()), QStringLiteral("say ''hi''"));
}

TEST_F(ModifyInfoTest, TheQRCodeReadsAsTheShareLinkAndCopyLinkCopiesIt) {
    ModifyInfoViewController* page = open("QRCode");
    const QString link = NSURLKXServer::urlOfQiniuShareAppWithUserID(1001).toString();
    ASSERT_TRUE(link.endsWith(QStringLiteral("shareApp.html?user_id=1001")));
    // In QR mode the text field is hidden and OK is disabled, leaving only the code and the share
    // buttons.
    EXPECT_FALSE(page->textField()->isVisible());
    EXPECT_FALSE(page->okBtn()->isEnabled());
    ImageView* code = page->qrcodeImagView();
    ASSERT_TRUE(code->isVisible());
    EXPECT_EQ(code->size(), QSize(200, 200));
    // The decode runs only where a reader is built in; it reads the grabbed widget, so the link
    // must still decode with the icon drawn over the middle.
    if (QRCode::canRead()) {
        // What the page shows, the app's icon over the middle included.
        const QImage shown = code->grab().toImage();
        EXPECT_EQ(QRCode::read(shown), link);
    }
    // Outside China with no app installed: Facebook, Twitter and Copy link.
    QStringList names;
    for (Button* button : page->shareButtons())
        names << button->objectName();
    // Buttons are named share_<n>; share_0 is Copy link, tapped below.
    EXPECT_EQ(names, (QStringList{"share_10", "share_11", "share_0"}));
    // Clearing the clipboard first means any link found afterwards can only have come from the
    // tap.
    QGuiApplication::clipboard()->clear();
    tapButton(QStringLiteral("share_0"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Already Copied")));
}

TEST_F(ModifyInfoTest, ACompletedShareAsksForTheRewardWhichComesOnceADay) {
    ModifyInfoViewController* page = open("QRCode");
    // The coin balance is read from the server's row for 1001 before sharing, as the base for the
    // reward checks.
    const qint64 coins = userRow(1001).value("coins").toInteger();
    tapButton(QStringLiteral("share_10"));
    ASSERT_TRUE(waitForReplies("App", "shareApp", 1));
    ASSERT_EQ(share->shares.size(), 1);
    EXPECT_EQ(share->shares.first().content.url.toString(), ModifyInfoViewController::shareAppLink());
    // The first completed share asks App/shareApp for the reward, and the server adds 10 coins.
    EXPECT_EQ(userRow(1001).value("coins").toInteger(), coins + 10);
    EXPECT_TRUE(posted.contains(KXAPINotification::ReloadDaily));
    tapButton(QStringLiteral("share_11"));
    ASSERT_TRUE(waitForReplies("App", "shareApp", 2));
    // A second share the same day still sends shareApp, but the balance stays at coins + 10.
    EXPECT_EQ(userRow(1001).value("coins").toInteger(), coins + 10)
        << "the second share of the day earns nothing";

    // A failed share asks for nothing.
    share->shareError = KXError(QStringLiteral("ShareClient"), 1, QStringLiteral("not available"));
    tapButton(QStringLiteral("share_10"));
    // Letting 200 ms pass gives a request the chance to arrive before counting, so the unchanged
    // count of 2 means none was sent.
    TestSupport::settle(200);
    AnimationClock::finishAll();
    EXPECT_EQ(requestCount("App", "shareApp"), 2);
    EXPECT_EQ(top(), page);
}

} // namespace
