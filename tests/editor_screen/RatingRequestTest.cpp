// The rating request after the reward of a first publish, against the test server: the publish
// reward's HUD, its close button, the popup with its three long buttons, what each button does, a
// republish that asks nothing, and the popup leaving with the screen.
#include "EditorSessionFixture.h"

#include "core/KXLog.h"
#include "publish_form/KXComicInfoEditTableController.h"
#include "rewards/WZRewardHUD.h"
#include "support/UrlRecorder.h"
#include "ui/UiDriver.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

using namespace EditorSessionTest;

namespace {
// The rate button is expected to open exactly this address; SetUp installs it as the app's store
// page, and the second test compares the recorded URLs against it.
const QString kStorePage = QStringLiteral("https://store.test/apps/tessel");
}

class RatingRequest : public EditorSession {
  protected:
    // Before each test, the feedback screen is swapped for a probe, the store page is pinned, and
    // the comic_edit handler is wrapped. A log sink is also added so tests can check the log
    // lines.
    void SetUp() override {
        EditorSession::SetUp();
        // A HandoffProbe takes the feedback screen's id as its title. The feedback case finds it
        // that way on the window's topmost controller.
        Storyboard::registerViewController(
            KXScreenIds::kMainStoryboard, KXScreenIds::kFeedbackViewController,
            [] { return new HandoffProbe(KXScreenIds::kFeedbackViewController); });
        AppConfig::setOverride(QStringLiteral("app/store_page"), kStorePage);
        // Every publish comes back with the big publish reward the app knows ("comic_publish", 15
        // coins), so only the server's first-publish flag decides whether a rating is asked.
        const ApiHandler edit = server.handler("Comic", "comic_edit");
        ASSERT_TRUE(edit);
        // The wrapper replaces the server's own handler for this action, so every later comic_edit
        // in the test goes through it.
        server.addHandler("Comic", "comic_edit",
                          [edit](const ApiRequest& request, TestServerState& state, qint64 userId) {
                              // The server's own handler answers first. Its reply, including the
                              // first-publish flag, is kept and only extended below.
                              TestReply reply = edit(request, state, userId);
                              QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
                              // Replies to non-automatic edits, and replies whose status is not
                              // "ok", pass through untouched, so failures and plain saves get no
                              // reward.
                              if (request.value("auto") != QLatin1String("1") ||
                                  envelope.value("status").toString() != QLatin1String("ok"))
                                  return reply;
                              QJsonObject data = envelope.value("data").toObject();
                              // insert overwrites any achievement the server's reply already
                              // carried, so the reward is the same on every publish.
                              data.insert("achievement", QJsonObject{{"id", 9500},
                                                                     {"type", "comic_publish"},
                                                                     {"user_id", userId},
                                                                     {"coins", 15},
                                                                     {"message", "发布漫画 +15 金币"}});
                              envelope.insert("data", data);
                              // The body is written back compact. The rest of the envelope,
                              // including the server's flag under data, keeps its values.
                              reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
                              return reply;
                          });
        // Every log line is kept so tests can check whether the "it is not first comic" line was
        // written.
        logSink = KXLogging::addSink([this](const QString& line) { logLines << line; });
    }
    // The sink is removed before the base TearDown. Its lambda captures this fixture and must not
    // be called after the fixture is gone.
    void TearDown() override {
        KXLogging::removeSink(logSink);
        EditorSession::TearDown();
    }

    // The reward HUD on the window, or null.
    WZRewardHUD* hud() const { return window->findChild<WZRewardHUD*>(); }
    // Publishes through the top bar's "Finish" and the publish form, and waits for the reward.
    void publishThroughTheForm(DrawViewController* editor) {
        // The tick button pushes the publish form. The wait below ends once that form is the top
        // of the navigation stack.
        tapNode(editor, editor->scene()->drawTopBar()->tickButton());
        ASSERT_TRUE(runUntil(editor, [&] {
            return qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController()) != nullptr;
        }));
        auto* form = qobject_cast<KXComicInfoEditTableController*>(navigation->topViewController());
        form->textField()->setText("Sunday");
        form->onPublish();
        // The HUD appears only after the server answers and the reward is read. finishAll then
        // completes its entrance animation.
        ASSERT_TRUE(runUntil(editor, [&] { return hud() != nullptr; }));
        AnimationClock::finishAll();
    }
    // Publishes the saved comic again by the editor's sync, as the wizard asks it, and waits for the
    // reward.
    void publishBySync(DrawViewController* editor) {
        // done stays empty until syncModel calls back, so the wait can tell "not answered yet"
        // apart from a false result.
        std::optional<bool> done;
        editor->syncModel(true, [&done](bool ok) { done = ok; });
        ASSERT_TRUE(runUntil(editor, [&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
        ASSERT_TRUE(runUntil(editor, [&] { return hud() != nullptr; }));
        AnimationClock::finishAll();
    }
    // Closing the reward is what triggers the rating request, so tests call this before looking
    // for the popup.
    void closeReward() {
        WZRewardHUD* shown = hud();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(UiDriver::tap(shown, QStringLiteral("rewardCloseButton")));
        AnimationClock::finishAll();
        // Flushes deleteLater requests so a HUD removed on close is actually gone before the next
        // check runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A popup that is hidden but still kept fails this check, so "off screen" also covers a kept,
    // invisible popup.
    static bool onScreen(KXPopupView* popup) { return popup && popup->parentWidget() && popup->isVisible(); }
    static KXPlainButton* button(KXPopupView* popup, const char* name) {
        return popup->findChild<KXPlainButton*>(QString::fromLatin1(name));
    }

    QStringList logLines;
    int logSink = 0;
};

TEST_F(RatingRequest, ClosingTheRewardOfAFirstPublishAsksForARatingWithThreeLongButtons) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    publishThroughTheForm(editor);
    EXPECT_EQ(server.lastRequest("Comic", "comic_edit")->formValue("auto"), "1");
    // While the HUD is up the editor has made no popup at all. Only closeReward below produces
    // one.
    EXPECT_EQ(editor->ratingPopup(), nullptr); // nothing is asked while the reward shows

    closeReward();
    KXPopupView* popup = editor->ratingPopup();
    ASSERT_TRUE(onScreen(popup));
    // The popup sits on the window itself, not inside the editor's view.
    EXPECT_EQ(popup->parentWidget(), window.get());
    EXPECT_EQ(popup->title(), "给个好评吧");
    EXPECT_EQ(popup->message(), "Tessel娘需要您的好评哦");
    QStringList labels;
    // The title and message are looked for among the labels under the buttons view, not only
    // through the popup's accessors.
    for (const QLabel* label : popup->buttonsView()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("给个好评吧"));
    EXPECT_TRUE(labels.contains("Tessel娘需要您的好评哦"));

    struct Expected {
        const char* name;
        const char* title;
        int tag;
    };
    // The order of this array is the expected top-to-bottom order of popup->buttons(). The tags
    // run 1000, 1001, 1002.
    const Expected expected[] = {{"ratingRateButton", "给个好评", 1000},
                                 {"ratingFeedbackButton", "我要吐槽", 1001},
                                 {"ratingDeclineButton", "残忍拒绝", 1002}};
    const QList<QAbstractButton*> column = popup->buttons();
    ASSERT_EQ(column.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        KXPlainButton* b = button(popup, expected[i].name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(column[i], b); // in this order, top to bottom
        EXPECT_EQ(b->text(), expected[i].title);
        EXPECT_EQ(b->tag(), expected[i].tag);
        // Each button is 375 - 160 = 215 wide and 36 high.
        EXPECT_EQ(KXModalHost::frame(b).size(), QSizeF(375 - 160, 36));
        EXPECT_DOUBLE_EQ(b->cornerRadius(), 5);
        EXPECT_DOUBLE_EQ(b->borderWidth(), 1);
        // Only the second and third buttons have their title and border colours checked. The first
        // button's colours are not asserted.
        if (i > 0) {
            EXPECT_EQ(b->titleColor(), QColor(Qt::black));
            EXPECT_EQ(b->borderColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
        }
    }
    // Each button's top must lie below the previous one's bottom, so the three form a column
    // without overlap.
    EXPECT_GT(KXModalHost::frame(column[1]).top(), KXModalHost::frame(column[0]).bottom());
    EXPECT_GT(KXModalHost::frame(column[2]).top(), KXModalHost::frame(column[1]).bottom());
    // A first publish must not take the "not first comic" path, so that log line must be absent.
    EXPECT_FALSE(logLines.contains(QStringLiteral("it is not first comic")));
}

TEST_F(RatingRequest, EachButtonHidesThePopupAndDoesItsOwnThing) {
    DrawViewController* editor = open();
    struct Case {
        const char* button;
        bool opensStorePage;
        bool presentsFeedback;
    };
    const Case cases[] = {{"ratingDeclineButton", false, false},
                          {"ratingRateButton", true, false},
                          {"ratingFeedbackButton", false, true}};
    KXPopupView* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh recorder for each case records the http and https URLs that case opens. An empty
        // list means nothing was opened.
        UrlRecorder browser({"http", "https"});
        // The popup is asked for directly, without a publish. This lets each button be tried on
        // its own.
        editor->setUpAPPStoreOrFeedBackPopView();
        AnimationClock::finishAll();
        KXPopupView* popup = editor->ratingPopup();
        ASSERT_TRUE(onScreen(popup));
        if (!first)
            first = popup;
        // Calling the setup again reuses the first popup object instead of making a new one.
        EXPECT_EQ(popup, first); // made once, shown again

        ASSERT_TRUE(UiDriver::tap(popup, QString::fromLatin1(c.button)));
        AnimationClock::finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After a tap the editor still holds the same popup; onScreen on the next line shows it is
        // no longer visible.
        ASSERT_EQ(editor->ratingPopup(), popup); // hidden, kept
        EXPECT_FALSE(onScreen(popup));
        EXPECT_EQ(browser.urls, c.opensStorePage ? QList<QUrl>{QUrl(kStorePage)} : QList<QUrl>{});
        auto* presented = dynamic_cast<HandoffProbe*>(window->topmostViewController());
        EXPECT_EQ(presented && presented->title() == KXScreenIds::kFeedbackViewController,
                  c.presentsFeedback);
        // Neither button pushes anything onto the navigation stack. The feedback screen is
        // presented, not pushed.
        EXPECT_EQ(navigation->topViewController(), editor);
    }
    // The feedback probe presented in the last case is still up when the loop ends.
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_NE(navigation->presentedViewController(), editor);
}

TEST_F(RatingRequest, ARepublishedComicsRewardAsksNothing) {
    DrawViewController* editor = open();
    addProp(editor, "props/cup.png", 11);
    publishThroughTheForm(editor);
    closeReward();
    KXPopupView* popup = editor->ratingPopup();
    ASSERT_TRUE(onScreen(popup));
    ASSERT_TRUE(UiDriver::tap(popup, QStringLiteral("ratingDeclineButton")));
    AnimationClock::finishAll();
    ASSERT_FALSE(onScreen(popup));

    // The same comic published again: the server's flag is 0, the reward still shows.
    ASSERT_TRUE(runUntil(editor, [&] { return navigation->topViewController() != editor; }));
    // A first publish moves the navigation to a success screen. Popping back to the editor,
    // without animation, makes the second publish start from the editor.
    navigation->popToViewController(editor, false); // from the success screen
    AnimationClock::finishAll();
    // The request count is taken here so the next assertion can show that the sync sent exactly
    // one more comic_edit.
    const qsizetype edits = server.requestsFor("Comic", "comic_edit").size();
    publishBySync(editor);
    EXPECT_EQ(server.requestsFor("Comic", "comic_edit").size(), edits + 1);
    const QJsonObject reply =
        QJsonDocument::fromJson(server.lastRequest("Comic", "comic_edit")->replyBody).object();
    // The server's flag sits two levels down, under data and then data again. A value of 0 marks a
    // republish.
    EXPECT_EQ(reply.value("data").toObject().value("data").toObject().value("firsttime").toInt(), 0);
    closeReward();
    // The reward still shows, but closing it leaves the popup unshown and writes the "not first
    // comic" log line instead.
    EXPECT_FALSE(onScreen(editor->ratingPopup()));
    EXPECT_TRUE(logLines.contains(QStringLiteral("it is not first comic")));
}

TEST_F(RatingRequest, ThePopupLeavesTheWindowWithTheScreen) {
    DrawViewController* editor = open();
    editor->setUpAPPStoreOrFeedBackPopView();
    AnimationClock::finishAll();
    // QPointers become null when their objects are destroyed. That is how this test sees both the
    // popup and the editor go away.
    const QPointer<KXPopupView> popup = editor->ratingPopup();
    ASSERT_TRUE(onScreen(popup));
    const QPointer<DrawViewController> alive(editor);
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Each poll flushes deferred deletions, because the popped editor is removed through
    // deleteLater rather than at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive.isNull();
    }));
    // The popup goes with the editor, and no other KXPopupView is left anywhere under the window.
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(window->findChild<KXPopupView*>(), nullptr);
}
