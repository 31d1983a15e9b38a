// The rank list page and its comic grid: paging stops at 100 comics, the medals and badges, the
// item sizes, the user's place line taken from the first report only, the segment hooks.
#include "DiscoveryServer.h"

#include "discovery/KXRankListController.h"
#include "discovery/KXRankings.h"
#include "ui/Screen.h"

#include <QLabel>

using namespace DiscoveryTest;

namespace {

// Builds one comic_list reply with count comics, ids 6000 upward; item 1 has an empty nickname, so
// the grid must fall back to "Anonymous", and "rating" carries the user's own place for the page's
// label.
QJsonObject rankPage(qint64 place, int count = 20) {
    QJsonArray comics;
    for (int i = 0; i < count; ++i)
        comics.append(QJsonObject{{"comic_id", 6000 + i},
                                  {"title", QStringLiteral("c%1").arg(i)},
                                  {"nickname", i == 1 ? "" : "Momo"},
                                  {"data_json", "app/comics/jsons/c5001_9f2e41.json"}});
    return QJsonObject{{"comics", comics}, {"rating", place}};
}

class RankList : public Fixture {};

} // namespace

TEST_F(RankList, TheGridPagesToAHundredAndTheFirstPlaceReportStays) {
    // The first reply reports place 12 and the later pages report 9, so a label still reading 12
    // at the end shows that only the first report is used.
    server.setOverride("Comic", "comic_list", TestReply::ok(rankPage(12)));
    auto* page = new KXRankListController;
    show(page);
    ASSERT_NE(page->comicPage(), nullptr);
    KXComicRankController* grid = page->comicPage();
    ASSERT_TRUE(waitFor([&] { return grid->rankComics().size() == 20; }));
    EXPECT_EQ(sentParameters("Comic", "comic_list"), "category=all&page=1&pagesize=20&sort=rating");
    ASSERT_TRUE(waitFor([&] { return page->comicRankLabel() != nullptr; }));
    EXPECT_EQ(page->comicRankLabel()->text(), "Your comic are RANKED 12!");

    server.setOverride("Comic", "comic_list", TestReply::ok(rankPage(9)));
    // Pages 2 to 5 each add 20 comics. After the fifth load the grid holds 100 and must call
    // itself complete, even though that page came back full.
    for (int pages = 2; pages <= 5; ++pages) {
        grid->loadComicRankingList();
        ASSERT_TRUE(waitFor([&] { return grid->rankComics().size() == 20 * pages; }));
        EXPECT_EQ(server.lastRequest("Comic", "comic_list")->queryValue("page"), QString::number(pages));
    }
    EXPECT_TRUE(grid->isAll()); // a hundred, although the fifth page was full
    EXPECT_EQ(page->comicRankLabel()->text(), "Your comic are RANKED 12!");

    struct Place {
        int item;
        QString image;
        bool number;
    };
    // Items 0 to 2 show the three medals and no number. Item 3 shows the plain rank image with its
    // one-based place, "4".
    for (const Place& p : {Place{0, "Medal1", false}, Place{1, "Medal2", false}, Place{2, "Medal3", false},
                           Place{3, "Rank", true}}) {
        // The item is scrolled to first, without animation, so the collection view has a cell to
        // hand back for it.
        grid->collectionView()->scrollToItemAtIndexPath(IndexPath::forItem(p.item, 0),
                                                        CollectionView::ScrollPosition::Start, false);
        auto* cell = dynamic_cast<KXComicRankCollectionCell*>(
            grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(p.item, 0)));
        ASSERT_NE(cell, nullptr) << p.item;
        EXPECT_EQ(cell->rankView()->property("imageName").toString(), p.image);
        EXPECT_EQ(cell->rankNum()->isVisibleTo(cell), p.number);
        if (p.number)
            EXPECT_EQ(cell->rankNum()->text(), "4");
        if (p.item == 1)
            EXPECT_EQ(cell->nameLabel()->text(), "Anonymous");
    }

    // The segments hand the pages their hooks; the author page loads when first shown.
    page->selectSegment(1);
    EXPECT_EQ(page->selectedSegment(), 1);
    // The author page fills its list only after segment 1 is selected, and it carries the "rating"
    // sort the segment handed it.
    ASSERT_TRUE(waitFor([&] { return !page->userPage()->userRank().isEmpty(); }));
    EXPECT_EQ(page->userPage()->sort(), "rating");
}

TEST_F(RankList, NoComicOfOneselfSaysSoAndAShortPageEnds) {
    // Place 0 means the user has no comic, and the label says so instead of giving a place. The 7
    // comics are fewer than the page size of 20, so paging ends after page 1 and the page counter
    // stands at 2.
    server.setOverride("Comic", "comic_list", TestReply::ok(rankPage(0, 7)));
    auto* page = new KXRankListController;
    show(page);
    ASSERT_TRUE(waitFor([&] { return page->comicRankLabel() != nullptr; }));
    EXPECT_EQ(page->comicRankLabel()->text(), "You don't have any comic, just start!");
    EXPECT_TRUE(page->comicPage()->isAll());
    EXPECT_EQ(page->comicPage()->loadedPage(), 2);
}

TEST(ComicRankGridSizes, AtThreeHundredTwentyPoints) {
    // The screen size is shared by all tests, so it is saved here and put back at the end.
    const QSize before = Screen::size();
    Screen::setSize(QSize(320, 568));
    KXComicRankController grid;
    // Item 0, the first place, takes almost the whole 320-point width. Any later item, such as
    // item 5, is 149 wide, so two fit on a line.
    EXPECT_EQ(grid.sizeForItemAtIndexPath(nullptr, IndexPath::forItem(0, 0)), QSizeF(306, 193.75));
    const QSizeF other = grid.sizeForItemAtIndexPath(nullptr, IndexPath::forItem(5, 0));
    EXPECT_DOUBLE_EQ(other.width(), 149);
    EXPECT_NEAR(other.height(), 128.68, 0.005);
    Screen::setSize(before);
}

// Places 2 and 3 share the line under the first place, whatever the width, and the grid scrolls its
// last line clear of the place strip along the bottom.
TEST_F(RankList, SmallItemsGoTwoToALineAboveThePlaceStrip) {
    server.setOverride("Comic", "comic_list", TestReply::ok(rankPage(88, 7)));
    auto* page = new KXRankListController;
    show(page);
    KXComicRankController* grid = page->comicPage();
    ASSERT_TRUE(waitFor([&] { return grid->rankComics().size() == 7; }));
    ASSERT_TRUE(waitFor([&] { return page->comicRankLabel() != nullptr; }));
    const FlowLayout& layout = grid->collectionView()->layout();
    // Steps over items 1, 3 and 5 and checks each against the item after it. Each pair shares a
    // top edge and does not overlap, and the right item ends inside the view.
    for (int item = 1; item + 1 < 7; item += 2) {
        const QRectF left = layout.frameForItem(IndexPath::forItem(item, 0));
        const QRectF right = layout.frameForItem(IndexPath::forItem(item + 1, 0));
        EXPECT_EQ(left.top(), right.top()) << "places " << item + 1 << " and " << item + 2;
        EXPECT_LT(left.right(), right.left());
        EXPECT_LE(right.right(), grid->collectionView()->width());
    }
    // Scrolled to the end, the last line's titles end above the strip's text.
    CollectionView* view = grid->collectionView();
    // Scrolls to the greatest offset: the content height plus the bottom inset, minus the view
    // height. The offset is clamped at zero when the content is shorter than the view.
    view->setContentOffset(QPointF(
        0, std::max(0.0, view->contentSize().height() + view->contentInset().bottom() - view->height())));
    const QRectF last =
        layout.frameForItem(IndexPath::forItem(6, 0)).translated(0, -view->contentOffset().y());
    const QRect strip = page->comicRankLabel()->geometry();
    EXPECT_LE(last.bottom(), strip.top() - 15) << "the strip covers the last comic";
}
