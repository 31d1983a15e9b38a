// The tags editor against the test server: system tags chosen by taps and custom tags typed, sent with
// save_tag in the order chosen; nothing is sent after a failed load or without a change; Back asks.
#include "ProfileEditSupport.h"
#include "profile/KXMyLabelViewController.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"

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

} // namespace
