// The tags editor against the test server: system tags chosen by taps and custom tags typed, sent with
// save_tag in the order chosen; nothing is sent after a failed load or without a change; Back asks;
// every custom tag's × takes it away; tags typed before the list came are saved with it.
#include "ProfileEditSupport.h"
#include "profile/KXMyLabelViewController.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "uikit/ProgressHUD.h"

#include <QLineEdit>
#include <QTest>

namespace {

class TagsTest : public ProfileScreenTest {
  protected:
    KXMyLabelViewController* open() {
        auto* page = new KXMyLabelViewController();
        push(new ViewController());
        push(page);
        waitForReplies("User", "tag_list", 1);
        AnimationClock::finishAll();
        return page;
    }
    Button* tagButton(KXMyLabelViewController* page, int id) {
        return page->view()->findChild<Button*>(QStringLiteral("tag_%1").arg(id));
    }
    // The demo member with custom tags of their own ("画画", "猫") and one system tag.
    void signInAsMemberWithTags() {
        Settings::setInstallToken(server->signIn(1002));
        loadProfile();
        markSignedIn();
    }
    // Types a custom tag into the input field and ends it with Return.
    void typeTag(KXMyLabelViewController* page, const QString& text) {
        tapWidget(page->inputField());
        ASSERT_TRUE(UiDriver::typeKeys(text));
        QTest::keyClick(page->inputField(), Qt::Key_Return);
        AnimationClock::finishAll();
    }
    QLineEdit* tagField(KXMyLabelViewController* page, const QString& text) {
        for (QLineEdit* field : page->tagFields())
            if (field->text() == text)
                return field;
        return nullptr;
    }
};

TEST_F(TagsTest, ChosenTagsGoInTheOrderChosenWithTheCustomOnes) {
    KXMyLabelViewController* page = open();
    ASSERT_TRUE(page->isLoaded());
    EXPECT_EQ(page->labelArray().size(), 8);
    tapWidget(tagButton(page, 7));
    tapWidget(tagButton(page, 3));
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{7, 3}));
    tapWidget(page->inputField());
    ASSERT_TRUE(UiDriver::typeKeys(QStringLiteral("f,oo")));
    QLineEdit* typed = page->inputField();
    EXPECT_EQ(typed->text(), QStringLiteral("foo")) << "a custom tag takes no comma";
    QTest::keyClick(typed, Qt::Key_Return);
    AnimationClock::finishAll();
    EXPECT_NE(page->inputField(), typed) << "a finished tag brings a new input";
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "save_tag", 1));
    EXPECT_EQ(lastBody("User", "save_tag"), QStringLiteral("user_id=1001&sys_tag=7,3&custom_tag=foo"));
    QStringList names;
    for (const auto& tag : profile()->sys_tags.value_or(QList<std::shared_ptr<JSSystemTag>>()))
        names << tag->t_name.value_or(QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Travel"), QStringLiteral("Food")}));
    EXPECT_EQ(profile()->user_tags.value_or(QJsonValue()).toArray(), QJsonArray{QStringLiteral("foo")});
    // The server lists them as the user's.
    loadProfile();
    EXPECT_EQ(profile()->sys_tags.value_or(QList<std::shared_ptr<JSSystemTag>>()).size(), 2);
}

TEST_F(TagsTest, UnchoosingAndChoosingAgainPutsTheTagLast) {
    KXMyLabelViewController* page = open();
    tapWidget(tagButton(page, 7));
    tapWidget(tagButton(page, 3));
    tapWidget(tagButton(page, 7));
    tapWidget(tagButton(page, 7));
    EXPECT_EQ(page->chosenIds(), (QList<qint64>{3, 7}));
}

TEST_F(TagsTest, AfterAFailedLoadNothingIsSaved) {
    server->setOverride("User", "tag_list", TestReply::raw(500, "oops"));
    KXMyLabelViewController* page = open();
    EXPECT_FALSE(page->isLoaded());
    EXPECT_EQ(tagButton(page, 7), nullptr);
    ASSERT_NE(page->inputField(), nullptr) << "only the input shows";
    tapWidget(page->inputField());
    ASSERT_TRUE(UiDriver::typeKeys(QStringLiteral("foo")));
    tapButton(QStringLiteral("finishClick"));
    TestSupport::settle(200);
    EXPECT_EQ(requestCount("User", "save_tag"), 0);
}

TEST_F(TagsTest, BackAsksBeforeSavingAChange) {
    KXMyLabelViewController* page = open();
    tapButton(QStringLiteral("turnBack"));
    EXPECT_NE(top(), page) << "nothing changed: Back leaves at once";
    EXPECT_TRUE(recorder->alerts().isEmpty());

    page = open();
    tapWidget(tagButton(page, 2));
    tapButton(QStringLiteral("turnBack"));
    ASSERT_EQ(recorder->alerts().size(), 1);
    EXPECT_EQ(recorder->alerts().last().title, KXLocalizedString("Labels have changed"));
    tapButton(KXLocalizedString("Cancel"));
    EXPECT_EQ(top(), page);
    EXPECT_EQ(requestCount("User", "save_tag"), 0);
    tapButton(QStringLiteral("turnBack"));
    tapButton(KXLocalizedString("OK"));
    ASSERT_TRUE(waitForReplies("User", "save_tag", 1));
    EXPECT_EQ(lastBody("User", "save_tag"), QStringLiteral("user_id=1001&sys_tag=2&custom_tag="));
    EXPECT_NE(top(), page);
}

TEST_F(TagsTest, EveryCustomTagHasItsClearButtonAtItsRightEnd) {
    signInAsMemberWithTags(); // the member's tags "画画" and "猫" read in English on this device
    KXMyLabelViewController* page = open();
    ASSERT_TRUE(page->isLoaded());
    typeTag(page, QStringLiteral("foo"));
    for (const QString& text : {QStringLiteral("Drawing"), QStringLiteral("Cats"), QStringLiteral("foo")}) {
        SCOPED_TRACE(text.toStdString());
        QLineEdit* field = tagField(page, text);
        ASSERT_NE(field, nullptr);
        auto* clear = field->findChild<Button*>(QStringLiteral("clearTag"));
        ASSERT_NE(clear, nullptr);
        ASSERT_TRUE(clear->isVisible());
        // Inside the field at its right end, centred on its height, and the text stops before it.
        const QRect frame = clear->geometry();
        EXPECT_TRUE(field->rect().contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_GE(frame.left(), field->width() - frame.width() - 8);
        EXPECT_NEAR(frame.center().y(), field->rect().center().y(), 1);
        EXPECT_GE(field->textMargins().right(), frame.width());
    }
    // Loaded and typed tags alike go with their ×.
    // (Dragged apart first, below the input, as a user would: the tags float to random places and
    // may overlap.)
    int row = 0;
    for (const QString& text : {QStringLiteral("Cats"), QStringLiteral("foo")})
        tagField(page, text)->move(20, page->inputField()->geometry().bottom() + 20 + 40 * row++);
    tapWidget(tagField(page, QStringLiteral("Cats"))->findChild<Button*>(QStringLiteral("clearTag")));
    tapWidget(tagField(page, QStringLiteral("foo"))->findChild<Button*>(QStringLiteral("clearTag")));
    EXPECT_EQ(page->customTags(), QStringList{QStringLiteral("Drawing")});
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "save_tag", 1));
    EXPECT_EQ(lastBody("User", "save_tag"), QStringLiteral("user_id=1002&sys_tag=1&custom_tag=Drawing"));
    EXPECT_EQ(userRow(1002).value("user_tags").toArray(), QJsonArray{QStringLiteral("Drawing")});
}

TEST_F(TagsTest, TagsTypedBeforeTheListCameAreSavedWithIt) {
    signInAsMemberWithTags();
    TestSupport::HeldAnswers held(*server);
    ASSERT_TRUE(held.hold(QStringLiteral("User"), QStringLiteral("tag_list")));
    auto* page = push(new KXMyLabelViewController());
    ASSERT_TRUE(held.arrived(QStringLiteral("User"), QStringLiteral("tag_list")));
    typeTag(page, QStringLiteral("foo"));
    tapButton(QStringLiteral("finishClick"));
    EXPECT_EQ(top(), page) << "Finish waits for the list";
    EXPECT_EQ(requestCount("User", "save_tag"), 0) << "a save now would drop the member's own tags";
    held.release();
    ASSERT_TRUE(waitForReplies("User", "save_tag", 1));
    // The member's tags stay, the typed one joins them.
    const QStringList sent = QUrlQuery(lastBody("User", "save_tag")).queryItemValue("custom_tag").split(',');
    EXPECT_EQ(QSet<QString>(sent.begin(), sent.end()),
              (QSet<QString>{QStringLiteral("Drawing"), QStringLiteral("Cats"), QStringLiteral("foo")}));
    EXPECT_TRUE(lastBody("User", "save_tag").contains(QStringLiteral("sys_tag=1&")));
    EXPECT_NE(top(), page);
}

TEST_F(TagsTest, AFinishThatWaitedForAFailedListStaysWithTheTypedTags) {
    server->setOverride("User", "tag_list", TestReply::raw(500, "oops"));
    KXMyLabelViewController* page = open();
    ASSERT_FALSE(page->isLoaded());
    typeTag(page, QStringLiteral("foo"));
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "tag_list", 2)) << "Finish asks for the list again";
    EXPECT_EQ(top(), page);
    EXPECT_NE(ProgressHUD::shared()->form(), ProgressHUD::Form::Spinner) << "the spinner went";
    EXPECT_EQ(ProgressHUD::shared()->activityCount(), 0);
    EXPECT_FALSE(recorder->toasts().isEmpty());
    EXPECT_EQ(page->customTags(), QStringList{QStringLiteral("foo")});
    EXPECT_EQ(requestCount("User", "save_tag"), 0);
    // The list comes on the next try: the typed tag is saved.
    server->clearOverrides();
    tapButton(QStringLiteral("finishClick"));
    ASSERT_TRUE(waitForReplies("User", "save_tag", 1));
    EXPECT_EQ(lastBody("User", "save_tag"), QStringLiteral("user_id=1001&sys_tag=&custom_tag=foo"));
    EXPECT_NE(top(), page);
}

} // namespace
