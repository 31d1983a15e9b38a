// The ranking among followed users on screen: the back button, a follow change seen on the next
// appearance, the page views, the section title, the header's places and the scroll-to-top button.
#include "DiscoveryServer.h"

#include "core/KXLog.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXFollowingRankLayout.h"
#include "social/KXSocialNotifications.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

#include <QLabel>

using namespace DiscoveryTest;

namespace {

// A log sink collects every line, so the tests can count how often the screen logs its refresh.
class FollowingRankScreen : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        sink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override {
        // The sink's callback captures this, so it is removed before the base teardown, while
        // logLines still exists.
        KXLogging::removeSink(sink);
        Fixture::TearDown();
    }
    // The signed-in user follows `count` users (ids from 3001), each with a few points.
    void followUsers(int count) {
        // Each followed user gets a users row and a follows row linking them to user 1001. Likes
        // and rating differ from user to user.
        server.state().mutate([count](TestServerState& state) {
            for (qint64 id = 3001; id < 3001 + count; ++id) {
                state.insert("users", QJsonObject{{"id", id},
                                                  {"nickname", QStringLiteral("friend%1").arg(id)},
                                                  {"likes", id},
                                                  {"rating", 9000 - id},
                                                  {"comments", 1}});
                state.insert("follows", QJsonObject{{"user_id", 1001}, {"following_id", id}});
            }
        });
    }
    // The author ranking by likes, opened from a list so that it can go back.
    KXFollowingRankController* openOverList() {
        auto me = std::make_shared<JSUserInfo>();
        me->user_id = 1001;
        me->nickname = QStringLiteral("me");
        me->likes = 12;
        // A plain list is shown first, so the ranking screen, pushed without animation, has a
        // screen to go back to.
        list = new BaseViewController;
        show(list);
        // The third argument, 57, is the universe place shown in the header. Type 2 is the like
        // ranking, which gives the "My Like Ranking" title.
        auto* screen = KXFollowingRankController::forUser(QStringLiteral("likes"), me, 57, 94, 2);
        navigation->pushViewController(screen, false);
        return screen;
    }
    // Counts only the lines that match exactly.
    int logCount(const QString& line) const { return int(logLines.count(line)); }

    BaseViewController* list = nullptr;
    int sink = 0;
    QStringList logLines;
};

} // namespace

TEST_F(FollowingRankScreen, BackReturnsToTheListAndThePageViewsCarryTheTitle) {
    auto* screen = openOverList();
    ASSERT_TRUE(waitFor([&] { return screen->rowCount() > 0; }));
    EXPECT_EQ(screen->title(), "My Like Ranking");
    // The page view begins when the screen appears and ends only when it is left by the back
    // button.
    EXPECT_EQ(analytics.names("pageBegin"), QStringList{"My Like Ranking"});
    EXPECT_TRUE(analytics.names("pageEnd").isEmpty());
    ASSERT_EQ(screen->navigationItem()->leftBarButtonItems().size(), 1);
    ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("rankBack")));
    ASSERT_TRUE(waitFor([&] { return top() == list; }));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(analytics.names("pageEnd"), QStringList{"My Like Ranking"});
}

TEST_F(FollowingRankScreen, AFollowChangeElsewhereIsNotedOnceOnTheNextAppearanceWithoutReloading) {
    followUsers(3);
    auto* screen = openOverList();
    // The screen waits for more rows than the three followed users before it reads the row count.
    ASSERT_TRUE(waitFor([&] { return screen->rowCount() > 3; }));
    const int rows = screen->rowCount();
    const int requests = requestCount("User", "follow_list_ranked");
    // There is one ranking request at this point, which is the baseline for checking that the
    // return does not reload.
    ASSERT_EQ(requests, 1);

    // A user page opened from a row reports the unfollow as it closes.
    screen->tableView()->tapRow(IndexPath{0, 1});
    ViewController* userPage = top();
    ASSERT_NE(userPage, screen);
    auto unfollowed = std::make_shared<JSUserInfo>();
    // The user page is a RecordingScreen, so the id the row handed it can be read back and
    // reported as unfollowed.
    unfollowed->user_id = userPage->property("userId").toLongLong();
    unfollowed->has_follow = false;
    NotificationCenter::defaultCenter().post(KXSocialNotification::FollowStatusChanged,
                                             QVariant::fromValue(unfollowed));
    // The change is marked at once, but it is not acted on until the ranking screen appears again.
    EXPECT_TRUE(screen->needToRefresh());
    EXPECT_EQ(logCount("following ranking refresh"), 0); // not while the user page is up

    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return top() == screen; }));
    // On return the refresh is logged once and the mark is cleared. The rows and the request count
    // stay as they were.
    EXPECT_EQ(logCount("following ranking refresh"), 1);
    EXPECT_FALSE(screen->needToRefresh());
    EXPECT_EQ(screen->rowCount(), rows);
    EXPECT_EQ(requestCount("User", "follow_list_ranked"), requests);

    // Without a change the next return writes nothing.
    screen->tableView()->tapRow(IndexPath{0, 0});
    ASSERT_NE(top(), screen);
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return top() == screen; }));
    EXPECT_EQ(logCount("following ranking refresh"), 1);
}

TEST_F(FollowingRankScreen, TheRowsHaveTheirTitleAndTheHeaderItsPlacesAlongTheBottomEdge) {
    followUsers(2);
    auto* screen = openOverList();
    ASSERT_TRUE(waitFor([&] { return screen->rowCount() > 2; }));

    QWidget* section = screen->tableView()->headerViewForSection(0);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->height(), 20);
    EXPECT_EQ(section->width(), screen->tableView()->width());
    EXPECT_EQ(section->palette().color(QPalette::Window), QColor(Qt::white));
    auto* title = section->findChild<QLabel*>(QStringLiteral("sectionTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "My ranking of following:");
    EXPECT_EQ(title->x(), 10);
    // The vertical centring is checked as 2y + height = 20, with 1 point of slack for integer
    // geometry.
    EXPECT_LE(std::abs(title->y() * 2 + title->height() - 20), 1); // centred vertically
    // The first row starts under the section's title.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(IndexPath{0, 0}).top(), 20);

    QWidget* header = screen->headerView();
    ASSERT_TRUE(header->isVisible());
    const auto label = [header](const char* name) { return header->findChild<QLabel*>(QLatin1String(name)); };
    for (const char* name : {"universeRank", "universeLabel", "followingRank", "followingLabel"})
        ASSERT_NE(label(name), nullptr) << name;
    // 57 is the universe place passed to forUser in openOverList.
    EXPECT_EQ(label("universeRank")->text(), "57");
    EXPECT_EQ(label("followingRank")->text(), QString::number(screen->followingRank()));
    EXPECT_EQ(label("universeLabel")->text(), "Ranking In Universe");
    EXPECT_EQ(label("followingLabel")->text(), "Ranking Of Following");
    struct Case {
        const char* name;
        double centreX;
    };
    const double w = header->width();
    for (const Case& c : {Case{"universeRank", w / 4}, Case{"universeLabel", w / 4},
                          Case{"followingRank", w * 3 / 4}, Case{"followingLabel", w * 3 / 4}}) {
        SCOPED_TRACE(c.name);
        const QRect frame = label(c.name)->geometry();
        // Each label is sized to its sizeHint and then centred on its quarter, within 1 point
        // after rounding.
        EXPECT_EQ(frame.size(), label(c.name)->sizeHint()); // fitted to its text
        EXPECT_LE(std::abs(frame.x() + frame.width() / 2.0 - c.centreX), 1.0);
    }
    // Captions 15 points above the bottom edge, places 5 above the captions.
    EXPECT_LE(std::abs(label("universeLabel")->geometry().bottom() + 1 - (header->height() - 15)), 1);
    EXPECT_LE(std::abs(label("universeRank")->geometry().bottom() + 1 - (label("universeLabel")->y() - 5)),
              1);
    EXPECT_EQ(label("followingRank")->y(), label("universeRank")->y());
    EXPECT_EQ(label("followingLabel")->y(), label("universeLabel")->y());

    // A wider page moves the places along with the header.
    screen->view()->resize(768, 900);
    ASSERT_EQ(header->width(), 768);
    EXPECT_LE(std::abs(label("followingRank")->geometry().center().x() - 576), 1);
}

TEST_F(FollowingRankScreen, TheScrollToTopButtonIsBuiltOnceInTheCornerAndBringsTheRowsBack) {
    followUsers(25);
    auto* screen = openOverList();
    // With 25 users followed, the rows stop at 20.
    ASSERT_TRUE(waitFor([&] { return screen->rowCount() == 20; }));
    EXPECT_EQ(screen->scroll2TopBtn(), nullptr); // the screen does not build it by itself

    screen->setupScroll2TopButton();
    Button* button = screen->scroll2TopBtn();
    ASSERT_NE(button, nullptr);
    // A second call keeps the first button, and only one child with that name exists in the view.
    screen->setupScroll2TopButton();
    EXPECT_EQ(screen->scroll2TopBtn(), button);
    EXPECT_EQ(screen->view()->findChildren<Button*>(QStringLiteral("scroll2TopBtn")).size(), 1);
    EXPECT_EQ(button->buttonType(), Button::Type::System);
    EXPECT_FALSE(button->currentImage().isNull());
    const QRect frame = button->geometry();
    EXPECT_EQ(frame.size(), button->sizeThatFits().toSize());
    // The same +1 applies to right(), which puts the button 10 points from the right and bottom
    // edges.
    EXPECT_EQ(frame.right() + 1, screen->view()->width() - 10);
    EXPECT_EQ(frame.bottom() + 1, screen->view()->height() - 10);

    screen->tableView()->setContentOffset(QPointF(0, 600));
    ASSERT_EQ(screen->tableView()->contentOffset().y(), 600);
    ASSERT_TRUE(UiDriver::tap(screen->view(), QStringLiteral("scroll2TopBtn")));
    // The scroll back is animated on the manual clock, so each poll advances it a frame until the
    // offset reaches 0.
    ASSERT_TRUE(waitFor([&] {
        step();
        return screen->tableView()->contentOffset().y() == 0;
    }));
    EXPECT_EQ(screen->rowCount(), 20); // scrolling up asks for nothing
    EXPECT_EQ(requestCount("User", "follow_list_ranked"), 1);
}
