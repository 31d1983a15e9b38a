// Categories: the chooser's buttons and ways out, the category feed's requests by the feed's own tag,
// paging and its end, a category shown again, a failed page.
#include "DiscoveryServer.h"

#include "discovery/KXCategoryScreens.h"
#include "discovery/KXDiscoveryLogic.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutAudit.h"
#include "ui/RefreshControl.h"
#include "uikit/ProgressHUD.h"

using namespace DiscoveryTest;

namespace {

// Registers a recording screen under the search identifier, so the chooser's search pushes
// something whose identifier can be checked.
class Categories : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                           KXScreenIds::kSearchResultsController,
                                           [] { return new RecordingScreen; });
    }
    // Published comics of user 1002 carrying the tag.
    void seedTagged(const QString& tag, int count) {
        // Each comic also carries "category:manga", so a feed must filter by its own tag. Titles
        // start with the tag, which the star test checks, and likes follow the index.
        for (int i = 0; i < count; ++i)
            server.state().insert("comics",
                                  QJsonObject{{"title", QStringLiteral("%1 %2").arg(tag).arg(i)},
                                              {"author_id", 1002},
                                              {"state", 1},
                                              {"likes", i},
                                              {"tags", tag + QStringLiteral(",category:manga")},
                                              {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
    }
    // The chooser under a root screen, then the category feed opened by the button of `index`.
    KXCategoryBroseViewController* openCategory(int index) {
        // Builds a new root and stack on every call, so a loop can open one category after
        // another.
        root = new BaseViewController;
        show(root);
        chooser = new KXCategoryViewController;
        navigation->pushViewController(chooser, false);
        // Loads the chooser's view so its buttons exist before lookup.
        chooser->view();
        Button* button = chooser->categoryButton(index);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. Callers
        // assert on the null return instead.
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        button->click();
        return qobject_cast<KXCategoryBroseViewController*>(top());
    }
    QString sentTag() const {
        // Empty when no tag_comics request has been made yet.
        const auto request = server.lastRequest("Comic", "tag_comics");
        return request ? request->formValue("tag_name") : QString();
    }

    BaseViewController* root = nullptr;
    KXCategoryViewController* chooser = nullptr;
};

} // namespace

TEST_F(Categories, StarsOpensItsFeedWhichAsksForItsTagAndPagesUntilAShortPage) {
    seedTagged("category:star", 25);
    auto* feeds = openCategory(3);
    ASSERT_NE(feeds, nullptr);
    EXPECT_EQ(chooser->selectedIndex(), 3);
    EXPECT_EQ(feeds->selectedIndex(), 3);
    EXPECT_EQ(feeds->segementedControl()->selectedSegmentIndex(), 3);
    // One feed controller per category, 16 in all.
    ASSERT_EQ(feeds->controllers().size(), 16);
    KXBrowseViewController* stars = feeds->controllers().at(3);
    ASSERT_TRUE(waitFor([&] { return stars->comics().size() == 20; }));
    EXPECT_EQ(sentParameters("Comic", "tag_comics"),
              "category=all&tag_name=category:star&page=1&pagesize=20");
    EXPECT_EQ(requestCount("Comic", "tag_comics"), 1); // only the category on show is fetched
    // 25 comics with a page size of 20 give a full first page, so the counter moves to 2.
    EXPECT_EQ(stars->nextPage(), 2);

    stars->pullNextPage();
    ASSERT_TRUE(waitFor([&] { return stars->comics().size() == 25; }));
    EXPECT_EQ(server.lastRequest("Comic", "tag_comics")->formValue("page"), "2");
    // The second page brings only 5, fewer than 20: the counter stays at 2 and the footer reports
    // that there is no more data.
    EXPECT_EQ(stars->nextPage(), 2); // a short page leaves the counter
    EXPECT_EQ(stars->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);
    for (const auto& comic : stars->comics())
        EXPECT_TRUE(comic->title.value_or("").startsWith("category:star"));
}

TEST_F(Categories, EveryButtonSendsItsOwnTagTheFirstOneHotLikeAnyOther) {
    const QList<std::pair<int, QString>> cases = {{0, "hot"}, {1, "category:original"}, {15, "category:cos"}};
    for (const auto& [index, tag] : cases) {
        // Counted per round, because each openCategory builds a fresh stack.
        const int before = requestCount("Comic", "tag_comics");
        auto* feeds = openCategory(index);
        ASSERT_NE(feeds, nullptr);
        ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "tag_comics") == before + 1; })) << index;
        EXPECT_EQ(sentTag(), tag);
        // Index 0 sends "hot" rather than a "category:" tag, and each feed's title matches the tag
        // it sends.
        EXPECT_EQ(feeds->titles().at(index), tag);
    }
}

TEST_F(Categories, ACategoryShownBeforeIsNotFetchedAgainAndEachFeedAsksForItsOwnTag) {
    seedTagged("category:star", 20);
    seedTagged("category:movie", 3);
    auto* feeds = openCategory(3);
    ASSERT_NE(feeds, nullptr);
    KXBrowseViewController* stars = feeds->controllers().at(3);
    KXBrowseViewController* movies = feeds->controllers().at(5);
    ASSERT_TRUE(waitFor([&] { return stars->comics().size() == 20; }));

    feeds->selectSegment(5);
    ASSERT_TRUE(waitFor([&] { return movies->comics().size() == 3; }));
    EXPECT_EQ(sentTag(), "category:movie");
    EXPECT_EQ(requestCount("Comic", "tag_comics"), 2);

    // Back to Stars: nothing sent, rows and counter kept.
    feeds->selectSegment(3);
    QCoreApplication::processEvents();
    // Stars was already loaded, so selecting it again sends nothing.
    EXPECT_EQ(requestCount("Comic", "tag_comics"), 2);
    EXPECT_EQ(stars->comics().size(), 20);
    EXPECT_EQ(stars->nextPage(), 2);

    // Movies on show, yet the Stars feed's next page is still of Stars.
    feeds->selectSegment(5);
    // Paging a feed that is not on show still uses that feed's own tag and counter.
    stars->pullNextPage();
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "tag_comics") == 3; }));
    EXPECT_EQ(sentParameters("Comic", "tag_comics"),
              "category=all&tag_name=category:star&page=2&pagesize=20");
}

TEST_F(Categories, ASwipeSelectsThePageItSettlesOn) {
    auto* feeds = openCategory(0);
    ASSERT_NE(feeds, nullptr);
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "tag_comics") == 1; }));
    const double width = feeds->view()->width();
    // An offset of 6.5 page widths settles on index 7: the half page rounds up.
    feeds->scrollView()->setContentOffset(QPointF(6.5 * width, 0), false);
    feeds->scrollViewDidEndDecelerating(feeds->scrollView());
    EXPECT_EQ(feeds->selectedIndex(), 7);
    EXPECT_EQ(feeds->segementedControl()->selectedSegmentIndex(), 7);
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "tag_comics") == 2; }));
    EXPECT_EQ(sentTag(), "category:adventure");
}

TEST_F(Categories, AFailedPageShowsTheErrorAndLeavesTheCounter) {
    seedTagged("category:joke", 20);
    auto* feeds = openCategory(6);
    ASSERT_NE(feeds, nullptr);
    KXBrowseViewController* jokes = feeds->controllers().at(6);
    ASSERT_TRUE(waitFor([&] { return jokes->comics().size() == 20; }));
    server.setOverride("Comic", "tag_comics", TestReply::error("error_888", "服务器忙"));
    jokes->pullNextPage();
    // The HUD shows the server's error message.
    ASSERT_TRUE(waitFor([] { return ProgressHUD::shared()->status() == QStringLiteral("服务器忙"); }));
    EXPECT_EQ(jokes->nextPage(), 2);
    EXPECT_EQ(jokes->comics().size(), 20);
    // The footer returns to Idle, not to the no-more-data state, so the page can be pulled again.
    // The counter and rows are unchanged.
    EXPECT_EQ(jokes->refreshFooter()->state(), LoadMoreControl::State::Idle);
}

TEST_F(Categories, TheChooserLaysOutFourToARowAndItsWaysOut) {
    window = std::make_unique<Window>(QSize(320, 568));
    root = new BaseViewController;
    show(root);
    chooser = new KXCategoryViewController;
    navigation->pushViewController(new BaseViewController, false);
    navigation->pushViewController(chooser, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(chooser->view()->width(), 320);
    // A 320-point view is split into four columns 80 points wide, with centres at 40, 120, 200 and
    // 280; rows are 100 apart, starting at 62.5. For example, index 10 is row 2, column 2, giving
    // (200, 262.5).
    const QList<std::pair<int, QPointF>> centres = {
        {0, {40, 62.5}}, {3, {280, 62.5}}, {5, {120, 162.5}}, {10, {200, 262.5}}, {15, {280, 362.5}}};
    for (const auto& [index, centre] : centres) {
        Button* button = chooser->categoryButton(index);
        ASSERT_NE(button, nullptr);
        EXPECT_NEAR(button->x() + button->width() / 2.0, centre.x(), 0.5) << index;
        // Buttons are 75 tall, so a centre of 62.5 means a top of 25.
        EXPECT_EQ(button->y() + 37.5, centre.y()) << index;
        EXPECT_EQ(button->height(), 75);
        // Tags run from 100 upward, one per index; there is no seventeenth button.
        EXPECT_EQ(button->tag(), index + 100);
    }
    EXPECT_EQ(chooser->categoryButton(16), nullptr);

    chooser->clikeSearch();
    EXPECT_EQ(top()->storyboardIdentifier(), KXScreenIds::kSearchResultsController);
    EXPECT_TRUE(analytics.names().contains("UM_SH_CLA_SEARCH"));
    navigation->popViewController(false);
    // Two screens sit between root and chooser, yet onBack leaves only the root, so it goes all
    // the way back rather than one step.
    chooser->onBack();
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(top(), root);
}

// Every category's name shows whole under its picture ("Doujinshi" and "Adventure" run wider than
// the 50-point picture), the pictures keep their 50-point places and no two buttons meet.
TEST_F(Categories, EveryTitleShowsWholeUnderItsPicture) {
    root = new BaseViewController;
    show(root);
    chooser = new KXCategoryViewController;
    navigation->pushViewController(chooser, false);
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(chooser->view());
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
    QRect previous;
    for (int i = 0; i < 16; ++i) {
        Button* button = chooser->categoryButton(i);
        ASSERT_NE(button, nullptr);
        // The picture's rectangle in the chooser's coordinates.
        const QRect picture(button->imageView()->mapTo(chooser->view(), QPoint(0, 0)),
                            button->imageView()->size());
        const QPointF centre = KXDiscoveryLogic::categoryButtonCentre(chooser->view()->width(), i);
        EXPECT_EQ(picture.width(), 50) << i;
        // QRect::center of a 50-wide rectangle is left + 24, an integer; the added 0.5 and the
        // tolerance of 1 absorb that.
        EXPECT_NEAR(picture.center().x() + 0.5, centre.x(), 1) << i;
        // Only neighbours in the same row of four are compared; the first button of a row follows
        // the previous row's last.
        if (i % 4 != 0)
            EXPECT_FALSE(button->geometry().intersects(previous)) << i;
        previous = button->geometry();
    }
}
