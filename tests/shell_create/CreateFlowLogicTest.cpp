// The create flow's decisions without widgets: a host that records what the flow asks it to show
// and holds the merge's callbacks, so a test drives the merge's progress and failure by hand.
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "shell/KXCreateFlow.h"
#include "support/AnalyticsRecorder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kSpdiyOut = QStringLiteral("new_spdiy_out");
const QString kSpdiyIn = QStringLiteral("new_spdiy_in");
const QString kPlayMethod = QStringLiteral("newMehhodWhenTouchCenterItem");

// A host that records each request from the flow as a short string in calls. It keeps the merge's
// progress and failure callbacks and the list-shown callback, so a test can run them later, in any
// order, or after the flow is gone.
class RecordingCreateHost : public KXCreateFlowHost {
  public:
    QStringList calls;
    // Counts mergePackages calls, so a test can prove that a second attempt during a merge starts
    // nothing.
    int merges = 0;
    std::function<void(int)> progress;
    std::function<void(const KXError&)> failed;
    std::function<void()> listShown;

    void presentLogin() override { calls << "login"; }
    void showImportBusy() override { calls << "import busy"; }
    void mergePackages(std::function<void(int)> onProgress,
                       std::function<void(const KXError&)> onFailed) override {
        ++merges;
        calls << "merge";
        progress = std::move(onProgress);
        failed = std::move(onFailed);
    }
    void showMergeCover() override { calls << "cover"; }
    // Records the fraction the flow passes on. A progress value of 40 from the merge shows up as
    // "progress 0.4".
    void setMergeProgress(double fraction) override { calls << QStringLiteral("progress %1").arg(fraction); }
    void hideMergeCover() override { calls << "uncover"; }
    void showError(const QString& message) override { calls << "error " + message; }
    void openEditor() override { calls << "editor"; }
    void openCharacterChooser() override { calls << "chooser"; }
    void dismissCharacterChooser() override { calls << "dismiss chooser"; }
    void openCharacterList(CharacterList list, std::function<void()> shown) override {
        calls << (list == CharacterList::Classic ? "classic list" : "beauty list");
        listShown = std::move(shown);
    }
    void openClothesShop() override { calls << "shop"; }
    void countCentreUse() override { calls << "count use"; }
};

class CreateFlowLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::setLogin(true);
        Settings::setImportState(false);
        Settings::setDIYMergeStatus(true);
        for (const QString& key : {kSpdiyOut, kSpdiyIn, kPlayMethod})
            Preferences::standard().remove(key);
        // Assigning a fresh host clears calls, merges and the stored callbacks before a new flow
        // is built on it.
        host = RecordingCreateHost();
        flow = std::make_unique<KXCreateFlow>(host);
    }
    void TearDown() override {
        flow.reset();
        Settings::setLogin(false);
        Settings::setDIYMergeStatus(false);
        for (const QString& key : {kSpdiyOut, kSpdiyIn, kPlayMethod})
            Preferences::standard().remove(key);
    }

    RecordingCreateHost host;
    std::unique_ptr<KXCreateFlow> flow;
    AnalyticsRecorder analytics;
};

TEST_F(CreateFlowLogicTest, EachChoiceOpensItsScreenBehindTheSignInGate) {
    struct Case {
        qint64 choice;
        bool signedIn;
        QStringList calls;
        QStringList events;
    };
    const QList<Case> cases{
        {KXCreateFlow::Comic, true, {"editor"}, {"UM_H_COMIC_CREATE", "UM_CREATE_START"}},
        {KXCreateFlow::Character, true, {"chooser"}, {"UM_H_CHARATER_CREATE"}},
        {KXCreateFlow::ClothesShop, true, {"count use", "shop"}, {"UM_C_TAB_OPEN_SHOP"}},
        {7, true, {"count use", "shop"}, {"UM_C_TAB_OPEN_SHOP"}}, // any other value is the shop
        {KXCreateFlow::Comic, false, {"login"}, {}},
        {KXCreateFlow::Character, false, {"login"}, {}},
        {KXCreateFlow::ClothesShop, false, {"login"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.choice).arg(c.signedIn).toStdString());
        // Each case runs on a fresh host, flow and settings, because a choice changes state such
        // as shopVisited.
        TearDown();
        SetUp();
        Settings::setLogin(c.signedIn);
        analytics.clear();
        // Any value other than Comic or Character takes the shop branch, which is why 7 behaves
        // like ClothesShop.
        flow->choose(c.choice);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(analytics.names(), c.events);
        // shopVisited becomes true only when the shop was actually opened, never when the sign-in
        // gate stopped it.
        EXPECT_EQ(flow->shopVisited(), c.calls.contains(QStringLiteral("shop")));
    }
}

TEST_F(CreateFlowLogicTest, AnImportInProgressOnlyShowsTheWait) {
    Settings::setImportState(true);
    Settings::setDIYMergeStatus(false);
    // With an import running, createStarting and openClassicCharacters each end at the wait
    // message. No merge starts even though the status is false.
    flow->createStarting();
    flow->openClassicCharacters();
    EXPECT_EQ(host.calls, (QStringList{"import busy", "import busy"})); // no merge, no screen
    // Beauty characters need no packages.
    flow->openBeautyCharacters();
    // The beauty list passes the import gate, so it is recorded last.
    EXPECT_EQ(host.calls.last(), QStringLiteral("beauty list"));
}

TEST_F(CreateFlowLogicTest, OneMergeAtATimeAndTheWaitingActionRunsOnceAtItsEnd) {
    Settings::setDIYMergeStatus(false);
    flow->createStarting();
    // While a merge runs, further starts or list requests only leave the first action waiting. No
    // cover or merge is requested again.
    flow->createStarting(); // a second try while the merge runs starts nothing
    flow->openClassicCharacters();
    EXPECT_EQ(host.merges, 1);
    EXPECT_EQ(host.calls, (QStringList{"cover", "merge"}));
    EXPECT_TRUE(flow->isMerging());

    // Progress arrives as a percentage and reaches the host divided by 100. The merge status stays
    // false until the value is exactly 100.
    host.progress(40);
    host.progress(99);
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    // At 100 the flow records the status as merged, removes the cover and replays only the first
    // waiting action, here the editor.
    host.progress(100);
    EXPECT_EQ(host.calls, (QStringList{"cover", "merge", "progress 0.4", "progress 0.99", "progress 1",
                                       "uncover", "editor"}));
    EXPECT_TRUE(Settings::getDIYMergeStatus());
    EXPECT_FALSE(flow->isMerging());
    // The first action ran again after the merge (its event counted twice); the others were dropped.
    EXPECT_EQ(analytics.names().count(QStringLiteral("UM_CREATE_START")), 3);

    // Late values of the finished merge change nothing.
    host.progress(100);
    EXPECT_EQ(host.calls.count(QStringLiteral("editor")), 1);
}

TEST_F(CreateFlowLogicTest, AFailedMergeUncoversShowsTheErrorAndTheNextTryMergesAgain) {
    Settings::setDIYMergeStatus(false);
    flow->openClassicCharacters();
    host.progress(20);
    // On failure the cover goes, the error's message is shown, the status stays false and the
    // waiting action is dropped.
    host.failed(KXError(QStringLiteral("KXResManager"), 3, QStringLiteral("damaged package")));
    EXPECT_EQ(host.calls,
              (QStringList{"cover", "merge", "progress 0.2", "uncover", "error damaged package"}));
    EXPECT_FALSE(flow->isMerging());
    EXPECT_FALSE(Settings::getDIYMergeStatus());
    host.progress(100); // nothing after the failure
    EXPECT_FALSE(host.calls.contains(QStringLiteral("classic list")));

    host.calls.clear();
    flow->openClassicCharacters();
    // Because the failure cleared the merging state, the next request merges again. This is the
    // second merge.
    EXPECT_EQ(host.merges, 2);
    host.progress(100);
    EXPECT_EQ(host.calls, (QStringList{"cover", "merge", "progress 1", "uncover", "classic list"}));
    // Once the list is on screen, the chooser goes and the visit counts.
    analytics.clear();
    // The list-shown callback dismisses the chooser and counts the visit, only once the list is on
    // screen.
    host.listShown();
    EXPECT_EQ(host.calls.last(), QStringLiteral("dismiss chooser"));
    EXPECT_EQ(analytics.names(), QStringList{"UM_C_TAB_QUTE"});
}

TEST_F(CreateFlowLogicTest, AMergeThatOutlivesTheFlowOpensNothing) {
    Settings::setDIYMergeStatus(false);
    flow->createStarting();
    // The host still holds the callbacks after the flow is destroyed. Calling them opens nothing
    // and leaves the status unset.
    flow.reset();
    host.progress(100);
    host.failed(KXError(QStringLiteral("KXResManager"), 3, QStringLiteral("late")));
    EXPECT_EQ(host.calls, (QStringList{"cover", "merge"}));
    EXPECT_FALSE(Settings::getDIYMergeStatus());
}

TEST_F(CreateFlowLogicTest, SignedOutTheCharacterListsAskToSignIn) {
    Settings::setLogin(false);
    // Signed out, the classic list asks for sign-in and also dismisses the chooser, while the
    // beauty list leaves the chooser in place.
    flow->openClassicCharacters(); // the chooser goes with it
    EXPECT_EQ(host.calls, (QStringList{"login", "dismiss chooser"}));
    host.calls.clear();
    flow->openBeautyCharacters(); // the chooser stays under the sign-in screen
    EXPECT_EQ(host.calls, QStringList{"login"});
    host.calls.clear();
    flow->createStarting();
    EXPECT_EQ(host.calls, QStringList{"login"});
    // The start event is recorded before the sign-in gate is checked.
    EXPECT_EQ(analytics.names(), QStringList{"UM_CREATE_START"}); // counted even signed out
}

TEST_F(CreateFlowLogicTest, TheCharacterChoiceRetiresTheNewPlayMethodHint) {
    using Hint = KXCreateFlow::Hint;
    EXPECT_EQ(flow->menuHints().playMethod, Hint::Show);
    // Managing characters stores "open" under the play key, and the hint changes from Show to
    // Leave.
    flow->charactersManaging();
    EXPECT_EQ(Preferences::standard().value(kPlayMethod).toString(), QStringLiteral("open"));
    EXPECT_EQ(flow->menuHints().playMethod, Hint::Leave);
}

TEST_F(CreateFlowLogicTest, TheHintsFollowThePreferencesUntilTheShopIsVisited) {
    using Hint = KXCreateFlow::Hint;
    struct Case {
        QVariant in;
        QVariant play;
        bool shopVisited;
        Hint playMethod;
        Hint shopTitle;
    };
    // The play hint is Leave when the play key holds "open" and Show otherwise. The shop title is
    // Show only when the in key reads as 1, with spaces trimmed, so a value of 2 or an absent key
    // gives Remove. After a shop visit both hints are Remove.
    const QList<Case> cases{
        {1, QVariant(), false, Hint::Show, Hint::Show},
        {QStringLiteral("1"), QStringLiteral("open"), false, Hint::Leave, Hint::Show},
        {QStringLiteral(" 1 "), QStringLiteral("later"), false, Hint::Show, Hint::Show},
        {2, QStringLiteral("open"), false, Hint::Leave, Hint::Remove},
        {QVariant(), QVariant(), false, Hint::Show, Hint::Remove},
        {1, QVariant(), true, Hint::Remove, Hint::Remove},
        {1, QStringLiteral("open"), true, Hint::Remove, Hint::Remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString() + "/" + c.play.toString().toStdString() + "/" +
                     (c.shopVisited ? "visited" : "not visited"));
        TearDown();
        SetUp();
        if (c.in.isValid())
            Preferences::standard().setValue(kSpdiyIn, c.in);
        if (c.play.isValid())
            Preferences::standard().setValue(kPlayMethod, c.play);
        // The shop visit is made through choose(), because that is what sets shopVisited.
        if (c.shopVisited)
            flow->choose(KXCreateFlow::ClothesShop);
        const KXCreateFlow::MenuHints hints = flow->menuHints();
        EXPECT_EQ(hints.playMethod, c.playMethod);
        EXPECT_EQ(hints.shopTitle, c.shopTitle);
    }
}

TEST_F(CreateFlowLogicTest, TheRedDotShowsForANonZeroInteger) {
    struct Case {
        QVariant value;
        bool shown;
    };
    // The dot shows when the value reads as a non-zero integer. A double such as 0.9 gives 0 and
    // hides it. Strings "2.7" and "1x" show it, and "new" and "0" do not.
    const QList<Case> cases{{QVariant(), false},
                            {0, false},
                            {1, true},
                            {-1, true},
                            {QStringLiteral("2"), true},
                            {QStringLiteral(" 3 "), true},
                            {QStringLiteral("0"), false},
                            {QStringLiteral("new"), false},
                            // The integer value of whatever the sync reply left there.
                            {QStringLiteral("2.7"), true},
                            {QStringLiteral("1x"), true},
                            {0.9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        if (c.value.isValid())
            Preferences::standard().setValue(kSpdiyOut, c.value);
        else
            Preferences::standard().remove(kSpdiyOut);
        EXPECT_EQ(KXCreateFlow::showsRedDot(), c.shown);
    }
}

} // namespace
