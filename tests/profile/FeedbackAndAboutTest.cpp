// The feedback chat and the about page in a window against the test server.
#include "SettingsScreenSupport.h"

#include "core/Device.h"
#include "profile/KXSettingScreens.h"
#include "services/ServiceKeys.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"

#include <QLineEdit>

namespace {

// Each test signs in and pushes a fresh chat, so no bubbles or typed text carry over between
// tests.
class FeedbackChat : public SettingsScreenTest {
  protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        signInDemoUser();
        chat = new FeedBackViewController();
        navigation->pushViewController(chat, false);
        AnimationClock::finishAll();
    }
    void send(const QString& text) {
        // Focus and clear come first, so text left in the field does not join the next message.
        // That includes blanks that were not sent.
        chat->inputField()->setFocus();
        chat->inputField()->clear();
        ASSERT_TRUE(UiDriver::typeText(chat->view(), QStringLiteral("chatInput"), text));
        tapWidget(chat->sendButton());
    }
    FeedBackViewController* chat = nullptr;
};

TEST_F(FeedbackChat, AMessageIsSentCleanedAndShownOnlyOnceTheServerTookIt) {
    EXPECT_EQ(chat->title(), QStringLiteral("Feedback"));
    // Trailing blanks are trimmed and each double quote becomes two single quotes. So say "hi"
    // followed by two spaces is sent and shown as say ''hi''.
    send(QStringLiteral("say \"hi\"  "));
    ASSERT_TRUE(waitForRequests("User", "feedback", 1));
    // The bubble appears only after the reply, hence the wait on bubbles rather than on the
    // request alone.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return chat->bubbles().size() == 1; }));
    EXPECT_EQ(server->lastRequest(QStringLiteral("User"), QStringLiteral("feedback"))->form,
              (QList<QPair<QString, QString>>{{"message", "say ''hi''"}}));
    EXPECT_EQ(chat->bubbles().first()->text(), QStringLiteral("say ''hi''"));
    EXPECT_TRUE(chat->inputField()->text().isEmpty());
    // No cached picture of the user's avatar: the bubble shows the placeholder.
    EXPECT_EQ(chat->avatars().first()->image(), KXAppImage::named(QStringLiteral("LoadingAvatar")));

    send(QStringLiteral("second"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return chat->bubbles().size() == 2; }));
    EXPECT_EQ(chat->messageArray(), (QStringList{"say ''hi''", "second"}));
    // Bubbles stack in send order, the second below the first.
    EXPECT_LE(chat->bubbles().at(0)->geometry().bottom(), chat->bubbles().at(1)->geometry().top());
}

TEST_F(FeedbackChat, BlanksSendNothingAndARefusalKeepsTheText) {
    // Only spaces and a newline, so nothing is sent.
    send(QStringLiteral("  \n  "));
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("User", "feedback"), 0);
    server->setOverride(QStringLiteral("User"), QStringLiteral("feedback"), TestReply::raw(500, "down"));
    send(QStringLiteral("still here"));
    ASSERT_TRUE(waitForRequests("User", "feedback", 1));
    TestSupport::settle(100);
    EXPECT_EQ(recorder->toasts().size(), 1);
    EXPECT_TRUE(chat->bubbles().isEmpty());
    // A refused message keeps its text in the field and gets no bubble; one toast reports the
    // error.
    EXPECT_EQ(chat->inputField()->text(), QStringLiteral("still here"));
}

class AboutPage : public SettingsScreenTest {};

TEST_F(AboutPage, ShowsTheNameWithTheShortVersionAndOpensTheTermsPage) {
    auto* about = new KXAboutViewController();
    navigation->pushViewController(about, false);
    AnimationClock::finishAll();
    EXPECT_EQ(about->title(), QStringLiteral("About"));
    // The title joins the app name, a "v" and the version reported by Device.
    EXPECT_EQ(about->titleLabel()->text(), QStringLiteral("Tessel v") + Device::appVersion());
    tapWidget(about->privacyBtn());
    auto* web = qobject_cast<RecordingPage*>(top());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), QStringLiteral("Terms & Privacy"));
    // The terms page address is the web site URL with the English terms page name appended.
    EXPECT_EQ(web->url, ServiceKeys::websiteUrl() + QStringLiteral("mterms_en_us.html"));
}

} // namespace
