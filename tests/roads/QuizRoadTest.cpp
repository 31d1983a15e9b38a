// The personality quiz through the whole app: from the Me tab (the own profile's quiz row performs
// the segue the road performs here), started and answered by taps at the options' on-screen points,
// scored by the demo server, which keeps the six traits on the user, and the chart's picture shared.
#include "RoadApp.h"

#include "core/Localization.h"
#include "games/KXAbilityTestController.h"
#include "games/KXAbilityTestSteps.h"
#include "support/FakeShareClient.h"
#include "testserver/TestServer.h"
#include "ui/Button.h"
#include "uikit/KXAbilityGraph.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenIds.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <gtest/gtest.h>

TEST(QuizRoad, TheQuizIsAnsweredScoredKeptAndShared) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    app.settle();
    ViewController* me = app.visibleScreen();
    ASSERT_NE(me, nullptr);
    // The road opens the quiz by its segue id from the Me screen itself, as the profile's quiz row
    // would, rather than by tapping that row.
    ASSERT_TRUE(me->performSegue(KXScreenIds::kSegueAbilityTestSegue, me));
    auto* quiz = app.waitForScreen<KXAbilityTestController>();
    ASSERT_NE(quiz, nullptr) << app.screenshot(QStringLiteral("quiz-open")).toStdString();
    app.settle();

    ASSERT_TRUE(app.tap(quiz->startButton())) << app.lastFailure().toStdString();
    // Each 2100 ms settle waits before the next tap, so that every tap lands on the question then
    // showing.
    app.settle(2100);
    // The six taps use option indices 0 to 3, and the check below expects each index plus one; for
    // example pick 0 is kept as answer 1 and pick 3 as answer 4.
    const int picks[] = {0, 1, 2, 3, 0, 1};
    for (int pick : picks) {
        ASSERT_TRUE(app.tap(quiz->testItems().at(pick)))
            << app.lastFailure().toStdString()
            << app.screenshot(QStringLiteral("quiz-question")).toStdString();
        app.settle(2100);
    }
    // The graph is only looked for once the server has answered commit_test, since scoring happens
    // on the demo server.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("commit_test")));
    ASSERT_TRUE(app.waitUntil([&] { return quiz->abilityGraph()->isVisible(); }))
        << app.toast().toStdString() << app.screenshot(QStringLiteral("quiz-result")).toStdString();
    app.settle(1500);
    EXPECT_EQ(quiz->answers(), (QList<int>{1, 2, 3, 4, 1, 2}));
    // A missing users row yields an empty object and so an empty array, which the size check of
    // six then fails.
    const QJsonArray kept = RoadApp::server()
                                .state()
                                .row(QStringLiteral("users"), RoadApp::kDemoUser)
                                .value_or(QJsonObject())
                                .value(QStringLiteral("user_property"))
                                .toArray();
    ASSERT_EQ(kept.size(), 6);
    // Each trait's p_score on the server must equal the value the chart was drawn with, in the
    // same order.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kept.at(i).toObject().value(QStringLiteral("p_score")).toInteger(),
                  quiz->graphOfAbilityValues().at(i))
            << i;

    ASSERT_TRUE(app.tap(quiz->shareButton())) << app.lastFailure().toStdString();
    app.settle();
    ASSERT_NE(quiz->popupView(), nullptr);
    // Counting the shares before the tap lets the wait below require exactly one new share from
    // the fake share client.
    const qsizetype before = app.shareClient().shares.size();
    QAbstractButton* platform = nullptr;
    // The first on-screen popup button whose name starts with share_ is taken, so the order of the
    // popup's children decides which platform is used.
    for (QAbstractButton* b : quiz->popupView()->findChildren<QAbstractButton*>())
        if (!platform && b->objectName().startsWith(QStringLiteral("share_")) && app.isOnScreen(b))
            platform = b;
    ASSERT_NE(platform, nullptr) << app.screenshot(QStringLiteral("quiz-share")).toStdString();
    ASSERT_TRUE(app.tap(platform)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.shareClient().shares.size() == before + 1; }));
    // The shared content must carry an image, the chart's picture.
    EXPECT_FALSE(app.shareClient().shares.last().content.image.isNull());
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == KXLocalizedString("Share success!"); }))
        << app.toast().toStdString();
}
