// The personality quiz as a user takes it: opened by the own profile's segue on a real window,
// started, six questions answered by taps at the options' on-screen points with the fades run on the
// manual clock, the answers sent to the test server, which scores them and keeps them on the profile,
// the chart drawn from the reply, and the share of its picture with the result told half a second later.
#include "social_screens/SocialScreensSupport.h"

#include "games/KXAbilityTestController.h"
#include "games/KXAbilityTestLayout.h"
#include "games/KXAbilityTestSteps.h"
#include "store/JSUserProperty.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "uikit/KXAbilityGraph.h"
#include "uikit/KXPopupView.h"
#include "uikit/TransitionInOut.h"

#include <QLabel>
#include <cmath>

namespace {

QJsonArray properties(const QList<qint64>& scores) {
    QJsonArray list;
    for (qsizetype i = 0; i < scores.size(); ++i)
        list.append(QJsonObject{{"p_id", i + 1},
                                {"p_name", QStringLiteral("t%1").arg(i)},
                                {"p_score", scores.at(i)},
                                {"max_score", 10}});
    return list;
}

QList<qint64> scoresOf(const QList<std::shared_ptr<JSUserProperty>>& list) {
    QList<qint64> out;
    for (const auto& p : list)
        out << (p ? p->p_score.value_or(-1) : -1);
    return out;
}

class AbilityTest : public SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        signInAs(1001);
    }

    // The own profile's quiz row performs the segue; the quiz is presented over it. The profile page
    // is a screen of "Main" (a plain one here).
    KXAbilityTestController* open() {
        home->setStoryboardOrigin(KXScreenIds::kMainStoryboard, QStringLiteral("ProfileViewController"));
        EXPECT_TRUE(home->performSegue(KXScreenIds::kSegueAbilityTestSegue, home));
        AnimationClock::finishAll();
        return qobject_cast<KXAbilityTestController*>(navigation->presentedViewController());
    }
    // A tap at the widget's centre, through the window.
    void tapOn(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        UiDriver::tapAt(window.get(), window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    }
    // The clock a frame at a time, as the app's frame timer moves it.
    void step(int ms) {
        for (int done = 0; done < ms; done += 16) {
            AnimationClock::advance(std::min(16, ms - done));
            QCoreApplication::processEvents();
        }
    }
    // Start, then the option of that tag for each question, each tap once the options have faded in.
    void answerAll(KXAbilityTestController* quiz, int tag) {
        tapOn(quiz->startButton());
        step(2 * TransitionInOut::kDurationMs);
        for (int q = 0; q < KXAbilityTestTexts::kQuestionCount; ++q) {
            tapOn(quiz->testItems().at(tag));
            step(2 * TransitionInOut::kDurationMs);
        }
    }
    QString sentForm(const char* action) const {
        const auto request = server->lastRequest(QStringLiteral("User"), QLatin1String(action));
        if (!request)
            return {};
        QStringList parts;
        for (const auto& [key, value] : request->form)
            parts << key + QLatin1Char('=') + value;
        return parts.join(QLatin1Char('&'));
    }
};

} // namespace

TEST_F(AbilityTest, TheProfileSegueOpensTheReadyQuiz) {
    KXAbilityTestController* quiz = open();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->step(), 1);
    EXPECT_EQ(quiz->itemType(), 1);
    EXPECT_TRUE(quiz->startButton()->isVisible());
    EXPECT_TRUE(quiz->readyBackgroundImageView()->isVisible());
    EXPECT_FALSE(quiz->shareButton()->isVisible());
    EXPECT_FALSE(quiz->abilityGraph()->isVisible());
    for (KXAbilityTestItem* item : quiz->testItems())
        EXPECT_FALSE(item->isVisible());
    // Back dismisses it.
    tapOn(quiz->backButton());
    AnimationClock::finishAll();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(AbilityTest, StartingTwiceStartsOnceAndSixBottomRightAnswersAreSentAndKept) {
    KXAbilityTestController* quiz = open();
    ASSERT_NE(quiz, nullptr);
    tapOn(quiz->startButton());
    EXPECT_EQ(quiz->step(), 2);
    tapOn(quiz->startButton());
    step(TransitionInOut::kDurationMs);
    tapOn(quiz->startButton());
    EXPECT_EQ(quiz->step(), 2);
    EXPECT_TRUE(quiz->answers().isEmpty());
    // The options take no tap while they fade in.
    step(TransitionInOut::kDurationMs / 2);
    tapOn(quiz->testItems().at(0));
    EXPECT_TRUE(quiz->answers().isEmpty());
    step(TransitionInOut::kDurationMs / 2);
    EXPECT_FALSE(quiz->startButton()->isVisible());
    EXPECT_EQ(quiz->questionLabel()->text(), KXAbilityTestTexts::question(0));
    for (KXAbilityTestItem* item : quiz->testItems()) {
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->introlLabel()->text(), KXAbilityTestTexts::option(0, item->tag()));
        EXPECT_FALSE(item->imageView()->image().isNull());
    }
    // The four options sit two by two below the centre.
    const QSizeF size = quiz->view()->size();
    for (KXAbilityTestItem* item : quiz->testItems())
        EXPECT_EQ(item->geometry(), KXAbilityTestLayout::optionFrame(item->tag(), size).toRect());
    EXPECT_EQ(KXAbilityTestLayout::optionCenter(3, QSizeF(375, 667)), QPointF(187.5 + 80, 333.5 + 110));

    for (int q = 0; q < KXAbilityTestTexts::kQuestionCount; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(quiz->currentQuestionIndex(), q);
        KXAbilityTestItem* bottomRight = quiz->testItems().at(3);
        tapOn(bottomRight);
        EXPECT_TRUE(bottomRight->isHighlighted());
        EXPECT_EQ(quiz->currentSelectedOptionIndex(), 3);
        // A second tap while the options fade is not an answer.
        tapOn(quiz->testItems().at(0));
        EXPECT_EQ(quiz->answers(), QList<int>(q + 1, 4));
        if (q < 5) {
            step(2 * TransitionInOut::kDurationMs);
            EXPECT_EQ(quiz->questionLabel()->text(), KXAbilityTestTexts::question(q + 1));
            EXPECT_FALSE(bottomRight->isHighlighted());
            EXPECT_EQ(bottomRight->introlLabel()->text(), KXAbilityTestTexts::option(q + 1, 3));
        }
    }
    // The upload goes out after the last fade.
    step(TransitionInOut::kDurationMs - 1);
    EXPECT_EQ(requestCount("User", "commit_test"), 0);
    step(1);
    EXPECT_EQ(quiz->step(), 3);
    ASSERT_TRUE(waitForReplies("User", "commit_test", 1));
    EXPECT_EQ(sentForm("commit_test"), "test_answer=4,4,4,4,4,4&user_id=1001");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return quiz->abilityGraph()->isVisible(); }));

    // The server's table: the six answers 4 give 3, 4, 3, 3, 2, 3; the profile takes them and so does
    // the server's own copy, which user_profile returns.
    const QList<qint64> expected{3, 4, 3, 3, 2, 3};
    EXPECT_EQ(scoresOf(quiz->userProperties()), expected);
    ASSERT_TRUE(profile()->user_property.has_value());
    EXPECT_EQ(scoresOf(*profile()->user_property), expected);
    loadProfile();
    ASSERT_TRUE(profile()->user_property.has_value());
    EXPECT_EQ(scoresOf(*profile()->user_property), expected);

    AnimationClock::finishAll();
    EXPECT_EQ(quiz->questionLabel()->text(), KXAbilityTestTexts::resultHeading());
    EXPECT_TRUE(quiz->questionLabel()->isVisible());
    EXPECT_TRUE(quiz->shareButton()->isVisible());
    EXPECT_TRUE(recorder->toasts().isEmpty()) << recorder->toasts().join('\n').toStdString();
}

TEST_F(AbilityTest, TheChartDrawsTheScoresAt250Points) {
    server->setOverride("User", "commit_test", TestReply::ok(properties({5, 10, 10, 10, 10, 10})));
    KXAbilityTestController* quiz = open();
    ASSERT_NE(quiz, nullptr);
    answerAll(quiz, 0);
    ASSERT_TRUE(waitForReplies("User", "commit_test", 1));
    KXAbilityGraph* graph = quiz->abilityGraph();
    ASSERT_TRUE(graph->isVisible());
    // The view reaches half a label past the 250-point square, so the corner labels show whole.
    EXPECT_EQ(graph->size(), QSize(275, 275));
    EXPECT_NEAR(QRectF(graph->geometry()).center().x(), quiz->view()->width() / 2.0, 0.5);
    EXPECT_NEAR(QRectF(graph->geometry()).center().y(), quiz->view()->height() / 2.0, 0.5);
    EXPECT_DOUBLE_EQ(graph->sizeOfLength(), 250);
    EXPECT_TRUE(graph->showed());
    const QPointF c = graph->centerOfCircle();
    const QPolygonF hexagon = graph->abilityHexagon();
    ASSERT_EQ(hexagon.size(), 6);
    // A 5 at corner 0 lies half-way to the left corner; a 10 on the frame hexagon of radius 112.5.
    EXPECT_NEAR(hexagon.at(0).x(), c.x() - 56.25, 1e-9);
    EXPECT_NEAR(hexagon.at(0).y(), c.y(), 1e-9);
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(std::hypot(hexagon.at(i).x() - c.x(), hexagon.at(i).y() - c.y()), 112.5, 1e-9) << i;
    // The fixed labels, 25 points at this size.
    EXPECT_EQ(graph->abilities(), KXAbilityGraph::defaultAbilities());
    EXPECT_DOUBLE_EQ(KXAbilityGraphGeometry::labelSide(250), 25);
    EXPECT_DOUBLE_EQ(KXAbilityGraphGeometry::labelFontSize(250), 17);
    EXPECT_DOUBLE_EQ(KXAbilityGraphGeometry::labelSide(140), 17);
}

TEST_F(AbilityTest, AReplyThatCannotBeDrawnIsAFailedUpload) {
    const QString failure = QStringLiteral("There seem to be an issue with your internet connection.");
    const struct {
        const char* name;
        TestReply reply;
    } cases[] = {
        {"five scores", TestReply::ok(properties({1, 2, 3, 4, 5}))},
        {"refused", TestReply::error(QStringLiteral("error_900"), QStringLiteral("参数错误"))},
        {"server down", TestReply::raw(500, "oops")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->setOverride("User", "commit_test", c.reply);
        recorder->clear();
        const qsizetype before = requestCount("User", "commit_test");
        KXAbilityTestController* quiz = open();
        ASSERT_NE(quiz, nullptr);
        answerAll(quiz, 1);
        ASSERT_TRUE(waitForReplies("User", "commit_test", before + 1));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return recorder->toasts().contains(failure); }));
        EXPECT_FALSE(quiz->abilityGraph()->isVisible());
        EXPECT_FALSE(quiz->abilityGraph()->isDrawn());
        EXPECT_FALSE(quiz->shareButton()->isVisible());
        EXPECT_FALSE(profile()->user_property.has_value());
        EXPECT_EQ(quiz->step(), 3);
        quiz->onBack();
        AnimationClock::finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AbilityTest, TheSharedPictureIsTheChartAndTheResultIsToldHalfASecondLater) {
    share->installed.insert(SharePlatform::WechatSession);
    KXAbilityTestController* quiz = open();
    ASSERT_NE(quiz, nullptr);
    answerAll(quiz, 2);
    ASSERT_TRUE(waitForReplies("User", "commit_test", 1));
    AnimationClock::finishAll();
    const struct {
        const char* name;
        std::optional<KXError> error;
        QString toast; // empty: none
    } cases[] = {
        {"shared", std::nullopt, "Share success!"},
        {"failed", KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable, QStringLiteral("no client")),
         "Share failed."},
        {"cancelled", KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, QStringLiteral("Cancelled")),
         QString()},
    };
    KXPopupView* first = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        share->shareError = c.error;
        recorder->clear();
        tapOn(quiz->shareButton());
        ASSERT_NE(quiz->popupView(), nullptr);
        if (!first)
            first = quiz->popupView();
        EXPECT_EQ(quiz->popupView(), first) << "the panel is made once";
        AnimationClock::finishAll();
        const qsizetype before = share->shares.size();
        ASSERT_TRUE(UiDriver::tap(quiz->popupView(), QStringLiteral("share_22")));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return share->shares.size() == before + 1; }));
        QCoreApplication::processEvents();
        step(KXAbilityTestController::kShareToastDelayMs - 1);
        EXPECT_TRUE(recorder->toasts().isEmpty());
        step(1);
        if (c.toast.isEmpty()) {
            step(1000);
            EXPECT_TRUE(recorder->toasts().isEmpty()) << recorder->toasts().join('\n').toStdString();
        } else {
            EXPECT_EQ(recorder->toasts(), QStringList{c.toast});
        }
        AnimationClock::finishAll();
    }
    const ShareContent content = share->shares.first().content;
    EXPECT_EQ(content.text, QStringLiteral("Only one of my best friends to see the truth!Click to see!"));
    EXPECT_EQ(content.title,
              QStringLiteral("After evaluation through Tessel, I turned out to be such a person..."));
    const double scale = quiz->view()->devicePixelRatioF();
    EXPECT_EQ(content.image.size(), QSize(qRound(290 * scale), qRound(290 * scale)));
}

// The test server's scoring table (testserver/handlers/WalletHandlers.cpp): an answer gives 2 points
// to its trait and 1 to the trait across the chart; anything but six answers of 1 to 4 is refused and
// the kept scores stay.
TEST_F(AbilityTest, TheServerScoresSixAnswersByItsTableAndRefusesOthers) {
    const struct {
        const char* answers;
        QList<qint64> scores; // empty: refused
    } cases[] = {
        {"1,1,1,1,1,1", {5, 1, 3, 4, 2, 3}},
        {"4,4,4,4,4,4", {3, 4, 3, 3, 2, 3}},
        {"1,3,2,1,4,3", {10, 0, 0, 8, 0, 0}},
        {"4,4,4,4,4", {}},
        {"4,4,4,4,4,4,4", {}},
        {"0,1,1,1,1,1", {}},
        {"5,1,1,1,1,1", {}},
        {"a,1,1,1,1,1", {}},
        {"", {}},
    };
    QList<qint64> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        bool done = false;
        QList<qint64> got;
        std::optional<KXError> failure;
        KXAPI::commitTestWithParameters(
            {{"test_answer", QString::fromLatin1(c.answers)}, {"user_id", 1001}},
            [&](QList<std::shared_ptr<JSUserProperty>> list, std::optional<KXError> e) {
                got = scoresOf(list);
                failure = e;
                done = true;
            });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
        if (c.scores.isEmpty()) {
            EXPECT_TRUE(failure.has_value());
        } else {
            EXPECT_FALSE(failure.has_value());
            EXPECT_EQ(got, c.scores);
            kept = c.scores;
        }
        QList<qint64> stored;
        for (const QJsonValue& p : serverUser(1001).value("user_property").toArray())
            stored << p.toObject().value("p_score").toInteger();
        EXPECT_EQ(stored, kept);
    }
}
