// The section comics grid against the test server: pages of 5 by day sections, a page of a new day
// opening a section, the end on an empty page, nothing without a position, the heart and the taps.
#include "FeedsScreensSupport.h"

#include "core/Localization.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXSubfieldController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutAudit.h"
#include "ui/RefreshControl.h"
#include "uikit/KXCollectionReusableView.h"

#include <QLabel>

namespace {

class SubfieldGrid : public FeedsScreenTest {
  protected:
    // Comics of position 31 in the server's order, each dated by pos_comics_created.
    QList<qint64> seedPosition(const QStringList& dates) {
        // The returned ids follow the order of the given dates.
        QList<qint64> ids;
        for (const QString& date : dates)
            ids << seedComic({{"pos_id", 31}, {"pos_comics_created", date}});
        return ids;
    }
    KXSubfieldController* showGrid(const QString& position, bool cloud = false) {
        auto* grid = new KXSubfieldController();
        grid->setCategoryID(position);
        // The cloud flag decides which list the grid asks for and which screen a tapped item
        // opens.
        grid->setIsClound(cloud);
        return show(grid);
    }
    // One size per day section, in section order.
    static QList<int> sectionSizes(KXSubfieldController* grid) {
        QList<int> sizes;
        for (const auto& section : grid->comics())
            sizes << int(section.size());
        return sizes;
    }
};

TEST_F(SubfieldGrid, DaySectionsPageByPageUntilAnEmptyPage) {
    clearComics();
    const QList<qint64> ids =
        seedPosition({"2016-05-02 10:00:00", "2016-05-02 09:00:00", "2016-05-01 20:00:00", "2016",
                      "2016-05-01 08:00:00", "2016-05-01 07:00:00"});
    KXSubfieldController* grid = showGrid(QStringLiteral("31"));
    ASSERT_TRUE(TestSupport::waitUntil([grid] { return grid->comics().size() == 2; }));
    EXPECT_EQ(sectionSizes(grid), (QList<int>{2, 2}));
    EXPECT_EQ(grid->comics()[1][1]->comicId(), ids[4]);
    auto request = server->lastRequest("Comic", "pos_comics_day");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->formValue("id"), QStringLiteral("31"));
    EXPECT_EQ(request->formValue("page"), QStringLiteral("1"));
    // Pages here hold 5 comics, so the sixth seeded comic waits for page 2.
    EXPECT_EQ(request->formValue("pagesize"), QStringLiteral("5"));
    auto* header = qobject_cast<KXCollectionReusableView*>(
        grid->collectionView()->supplementaryView(CollectionView::kSectionHeader, IndexPath::forItem(0, 0)));
    ASSERT_NE(header, nullptr);
    // The header shows only the date part of the first section's times.
    EXPECT_EQ(header->titleLAbel()->text(), QStringLiteral("2016-05-02"));

    // Page 2 starts with the same day as the last section: it still opens a section of its own.
    grid->loadNextPage();
    ASSERT_TRUE(TestSupport::waitUntil([grid] { return grid->comics().size() == 3; }));
    EXPECT_EQ(sectionSizes(grid), (QList<int>{2, 2, 1}));
    // After two pages the counter stands at 3, the next page to ask for.
    EXPECT_EQ(grid->page(), 3);

    grid->loadNextPage();
    // The empty third page sets the all-loaded flag and shows the toast once.
    ASSERT_TRUE(TestSupport::waitUntil([grid] { return grid->isAllLoaded(); }));
    EXPECT_EQ(recorder->toasts(), (QStringList{KXLocalizedString("That's all.")}));
    const qsizetype sent = requestCount("Comic", "pos_comics_day");
    // Once everything is loaded, a further call sends nothing and leaves the page counter at 3.
    grid->loadNextPage();
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "pos_comics_day"), sent);
    EXPECT_EQ(grid->page(), 3);
}

TEST_F(SubfieldGrid, WithoutAPositionNothingIsAsked) {
    // An empty position string asks neither the day list nor the cloud list.
    KXSubfieldController* grid = showGrid(QString());
    grid->loadNextPage();
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "pos_comics_day"), 0);
    EXPECT_EQ(requestCount("Comic", "getCloudComicListByDay"), 0);
    EXPECT_TRUE(grid->comics().isEmpty());
}

TEST_F(SubfieldGrid, CloudPositionsAskTheCloudListAndOpenTheCloudPage) {
    clearComics();
    // The cloud comic has an empty data_json and uses a created date instead of
    // pos_comics_created.
    const qint64 cloud = seedComic({{"pos_id", 44}, {"data_json", ""}, {"created", "2016-05-02 10:00:00"}});
    KXSubfieldController* grid = showGrid(QStringLiteral("44"), true);
    ASSERT_TRUE(TestSupport::waitUntil([grid] { return grid->comics().size() == 1; }));
    // The cloud list sends the position as pos_id, where the day list sends it as id.
    EXPECT_EQ(server->lastRequest("Comic", "getCloudComicListByDay")->formValue("pos_id"),
              QStringLiteral("44"));
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kNetCloudViewController);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), cloud);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_RECOM_TO_COMIC"}));
}

TEST_F(SubfieldGrid, TheHeartLikesOnlyItsOwnComic) {
    signInAs(1001);
    clearComics();
    // Two comics on the same day fill a single section, at items 0 and 1.
    const QList<qint64> ids = seedPosition({"2016-05-02 10:00:00", "2016-05-02 09:00:00"});
    KXSubfieldController* grid = showGrid(QStringLiteral("31"));
    ASSERT_TRUE(TestSupport::waitUntil([grid] { return grid->comics().size() == 1; }));
    auto* second = qobject_cast<KXComicCollectionCell*>(
        grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(second, nullptr);
    UiDriver::tapAt(second->likeButton(), second->likeButton()->rect().center());
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return posted.contains(KXFeedsNotification::ComicBeLiked); }));
    // The like goes out for the second comic only; the first keeps has_like 0 and 3 likes.
    EXPECT_EQ(server->lastRequest("Comic", "like")->formValue("comic_id"), QString::number(ids[1]));
    EXPECT_EQ(second->likeLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(grid->comics()[0][0]->has_like, 0);
    EXPECT_EQ(grid->comics()[0][0]->likes, 3);
    // Exactly two notifications were posted, a daily reload followed by the liked notification.
    EXPECT_EQ(posted, (QStringList{KXAPINotification::ReloadDaily, KXFeedsNotification::ComicBeLiked}));

    // An ordinary comic opens the reader.
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kH5ViewController);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), ids[0]);
}

// The counts of a card show whole however narrow the card (a topic's three-column grid cut "106" to
// a quarter of the card), and stay whole when a like changes them; the name has the room left, its
// end ellipsised when that is too little.
TEST(ComicCard, TheCountsShowWholeInANarrowCard) {
    // Each pair is a comment count and a like count, "106" and "1350" being the wide cases.
    const QList<std::pair<QString, QString>> counts = {{"0", "106"}, {"12", "1350"}, {"2", "9"}};
    // 117 is a narrow card width and 176 a wider one.
    for (int width : {117, 176}) {
        for (const auto& [comments, likes] : counts) {
            SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(width).arg(comments, likes).toStdString());
            KXComicCollectionCell card;
            card.resize(width, 110);
            card.setBottomLine(QStringLiteral("小鹿酱"), comments, likes);
            card.show();
            // The second round runs after setLikeCount has appended a "1", for example "106"
            // becoming "1061", so the checks also hold after a count changes.
            for (int round = 0; round < 2; ++round) {
                // Any layout finding must be elided text beginning with the name's first
                // character, which means only the name may be cut.
                for (const LayoutAudit::Finding& f : LayoutAudit::audit(&card))
                    EXPECT_TRUE(f.kind == LayoutAudit::Finding::Kind::ElidedText && f.text.startsWith(u'小'))
                        << LayoutAudit::describe(f).toStdString();
                EXPECT_EQ(card.commentLabel()->text(), comments);
                // The like icon must lie inside the button, and the name must end at or before the
                // comment count.
                EXPECT_TRUE(card.likeButton()->geometry().contains(card.likeView()->geometry()));
                EXPECT_LE(card.nameLabel()->geometry().right(), card.commentLabel()->x());
                card.setLikeCount(likes + QStringLiteral("1"));
            }
        }
    }
}

} // namespace
