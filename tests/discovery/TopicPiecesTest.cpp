// The pieces of a topic's page (the info view's follow looks and foldable summary, the pager's page
// reports, the package tile's price tag) and adding one's own comics to a topic (the form's tags and
// title, what is sent, the store, the refusals, "Create new").
#include "DiscoveryServer.h"

#include "discovery/KXTopicComicCollectionViewController.h"
#include "discovery/KXTopicViews.h"
#include "feeds/KXFeedCells.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "ui/Button.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QLineEdit>

using namespace DiscoveryTest;

namespace {

// One recorder serves as delegate for both the header info view and the pager, so a single object
// can take either role; each callback appends to its own list, keeping the order of the calls.
class FollowTapRecorder : public QObject,
                          public KXTopicDetailHeaderInfoViewDelegate,
                          public KXTopicDetailBodyViewDelegate {
  public:
    void didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView* view) override { taps.append(view); }
    void didScrolledToPageIndex(int index) override { pages.append(index); }
    QList<KXTopicDetailHeaderInfoView*> taps;
    QList<int> pages;
};

} // namespace

// These are pure layout functions with no widgets. The expected figures fit a label that is the
// measured text height (at least 20) plus 20, a container that is the label plus 20, and a view
// that is 110 plus whatever the container adds beyond its closed 40. With a measure of 57: label
// 77, container 97, view 110 + 57 = 167.
TEST(TopicHeaderLayout, SummaryHeightsPagesAndPriceTags) {
    using namespace KXTopicHeaderLayout;
    // A closed summary leaves the view at its resting 110, whatever the measured text height.
    EXPECT_EQ(summaryHeights(false, 57).view, 110);
    const SummaryHeights open = summaryHeights(true, 57);
    EXPECT_EQ(open.container, 97);
    EXPECT_EQ(open.label, 77);
    EXPECT_EQ(open.view, 167);
    EXPECT_EQ(summaryHeights(true, 12).view, 130); // one short line opens to the minimum of 20
    // A drag target exactly one page width in, 375 of 375, lands on page 1. One point short, at
    // 374, stays on page 0.
    EXPECT_EQ(pageIndexForTarget(375, 375), 1);
    EXPECT_EQ(pageIndexForTarget(374, 375), 0);

    // A price case has an optional bought flag and price, the title the tag should read, and
    // whether the coin is shown.
    struct Case {
        std::optional<qint64> hasBuy, price;
        QString title;
        bool coin;
    };
    // Only an unbought package with a positive price shows its price with the coin. A bought
    // package, a free one, and one with an unknown bought state and a negative price all read
    // "Use" with no coin.
    for (const Case& c : {Case{1, 30, "Use", false}, Case{0, 30, " 30", true}, Case{0, 0, "Use", false},
                          Case{std::nullopt, -5, "Use", false}}) {
        // A fresh package is filled for each case, so no field carries over from the previous one.
        JSCloudPackage package;
        package.has_buy = c.hasBuy;
        package.price = c.price;
        EXPECT_EQ(priceTag(package).title, c.title);
        EXPECT_EQ(priceTag(package).coin, c.coin);
    }
}

// The info view's own heights should match what the layout functions give for the same measure of
// 57.
TEST_F(Fixture, TheInfoViewFoldsItsSummaryAndReportsFollowTaps) {
    KXTopicDetailHeaderInfoView info;
    // 110 is the closed height the layout test gives, so configuring must keep it rather than grow
    // the view.
    info.resize(375, 110);
    // The injected measure returns 57 for any text and width, which makes the heights independent
    // of fonts.
    info.setSummaryMeasure([](const QString&, double) { return 57.0; });
    JSDrawTopic topic;
    topic.topic_name = "猫星人";
    topic.views = 1234567;
    topic.works = 12;
    topic.has_follow = 0;
    topic.intro = "关于猫的一切。";
    // A topic with has_follow 0 shows " Follow" and sets the "invitesToFollow" property. The view
    // count appears unformatted.
    info.configTopicInfo(topic);
    EXPECT_EQ(info.height(), 110);
    EXPECT_EQ(info.watchLabel()->text(), "1234567");
    EXPECT_EQ(info.followButton()->text(), " Follow");
    EXPECT_TRUE(info.followButton()->property("invitesToFollow").toBool());

    // The first toggle opens the summary to the figures from the layout test; the second toggle
    // returns the container and the label to 40 and the view to 110.
    info.didTappedToggleSummary();
    EXPECT_TRUE(info.isSummaryOpen());
    EXPECT_EQ(info.containerHeight(), 97);
    EXPECT_EQ(info.summaryLabelHeight(), 77);
    EXPECT_EQ(info.height(), 167);
    info.didTappedToggleSummary();
    EXPECT_EQ(info.containerHeight(), 40);
    EXPECT_EQ(info.summaryLabelHeight(), 40);
    EXPECT_EQ(info.height(), 110);

    // A later topic without introduction keeps the summary; a followed topic turns the button grey.
    topic.intro = QString();
    // The same view is configured again without an intro and with has_follow 1.
    topic.has_follow = 1;
    info.configTopicInfo(topic);
    // An empty intro does not clear the text shown from the previous configuration.
    EXPECT_EQ(info.summaryLabel()->text(), "关于猫的一切。");
    EXPECT_EQ(info.followButton()->text(), "Followed");
    EXPECT_FALSE(info.followButton()->property("invitesToFollow").toBool());

    // A click with no delegate set must pass without a call and without a crash.
    emit info.followButton()->clicked(); // no delegate: nothing
    FollowTapRecorder delegate;
    info.setDelegate(&delegate);
    // Once a delegate is set, a click reports the view itself exactly once.
    emit info.followButton()->clicked();
    EXPECT_EQ(delegate.taps, QList<KXTopicDetailHeaderInfoView*>({&info}));
}

// Turning the pager in code must not call the delegate; only the end of a drag reports a page.
TEST_F(Fixture, ThePagerTurnsWithoutReportingAndReportsDragEnds) {
    // The two pages are created without a parent and are handed to the pager.
    auto* hots = new QWidget;
    auto* news = new QWidget;
    KXTopicDetailBodyView pager(hots, news);
    pager.resize(375, 500);
    pager.show();
    FollowTapRecorder delegate;
    pager.setBodyDelegate(&delegate);
    // The second page sits one full pager width to the right of the first.
    EXPECT_EQ(news->geometry(), QRect(375, 0, 375, 500));
    // The turn is animated, so the animations are finished before the offset is read.
    pager.scrollToNewsView();
    AnimationClock::finishAll();
    EXPECT_EQ(pager.contentOffset(), QPointF(375, 0));
    // The turn made in code leaves the delegate uncalled.
    EXPECT_TRUE(delegate.pages.isEmpty());
    QPointF target(375, 0);
    // The velocity argument is left empty. A target of 375 reports page 1, then a target of 100
    // reports page 0.
    pager.scrollViewWillEndDragging(&pager, {}, &target);
    target = QPointF(100, 0);
    pager.scrollViewWillEndDragging(&pager, {}, &target);
    EXPECT_EQ(delegate.pages, QList<int>({1, 0}));
}

// A reused tile must drop the coin icon from its previous configuration when the package turns out
// to be bought.
TEST_F(Fixture, APackageTileShowsItsPriceOrUseAndLosesTheCoinWhenReused) {
    KXTopicDetailHeaderPackageViewCell cell;
    JSCloudPackage priced;
    priced.name = "夏日道具";
    priced.price = 30;
    priced.has_buy = 0;
    cell.configJSCloudPackage(priced);
    // The unbought package at 30 reads " 30" with the coin, as in the price-tag cases.
    EXPECT_EQ(cell.purchaseButton()->text(), " 30");
    EXPECT_TRUE(cell.showsCoin());
    JSCloudPackage bought = priced;
    bought.has_buy = 1;
    // The same cell is reconfigured with the bought copy, which is how a reused cell is filled.
    cell.configJSCloudPackage(bought);
    EXPECT_EQ(cell.purchaseButton()->text(), "Use");
    EXPECT_FALSE(cell.showsCoin());
    // Besides the coin flag, the button icon itself must be cleared, or the old coin would stay
    // drawn.
    EXPECT_TRUE(cell.purchaseButton()->icon().isNull());
}

namespace {

// The fixture seeds the server's own comics and drives the topic comic grid through the navigation
// stack.
class AddToTopic : public Fixture {
  protected:
    // Inserts a comic row outside any topic (topic_id 0) for the given author (1001 by default)
    // and state, and returns the row id the server state assigns. Tags are one comma-separated
    // string.
    qint64 seedOwnComic(const QString& tags, qint64 author = 1001, int state = 0) {
        return server.state().insert("comics",
                                     QJsonObject{{"title", "旧标题"},
                                                 {"author_id", author},
                                                 {"state", state},
                                                 {"topic_id", 0},
                                                 {"tags", tags},
                                                 {"font_face", "standard"},
                                                 {"block_count", 2},
                                                 {"data_json", "app/comics/jsons/x.json"},
                                                 {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
    }
    // Builds a grid for the topic, shows a recording screen, and pushes the grid without
    // animation, so it is the top controller at once.
    KXTopicComicCollectionViewController* open(qint64 topic) {
        auto* grid = new KXTopicComicCollectionViewController;
        grid->initWithTopicId(topic);
        show(new RecordingScreen);
        navigation->pushViewController(grid, false);
        return grid;
    }
    // Searches the loaded list linearly and returns -1 when the id is absent. A comic without an
    // id compares as 0. The grid's item index is this index plus one, because item 0 is the
    // "Create new" tile.
    int indexOf(KXTopicComicCollectionViewController* grid, qint64 id) {
        for (int i = 0; i < grid->comics().size(); ++i)
            if (grid->comics().at(i)->comic_id.value_or(0) == id)
                return i;
        return -1;
    }
    // Fills the form's first line edit and presses confirm, the same route a user's tap takes.
    void publish(KXTopicComicCollectionViewController* grid, const QString& title) {
        grid->form()->findChild<QLineEdit*>()->setText(title);
        grid->inputPopViewButtonClick(KXPopupView::kConfirmTag);
    }
};

} // namespace

// The comic carries two category tags. Only "original" becomes a chosen tag, while "manga" is sent
// separately as the category.
TEST_F(AddToTopic, AComicIsSentWithItsCleanedTitleAndTagsAndLeavesTheGrid) {
    const qint64 id = seedOwnComic("category:original,category:manga");
    // The device's own record of the comic, a draft.
    auto local = std::make_shared<JSComic>();
    // A local draft record is stored in the main context so that the grid has a device-side copy
    // to mark as published afterwards.
    local->comic_id = id;
    local->title = "旧标题";
    local->state = 0;
    KXComic::updateWithComics({local}, KXCoreDataController::mainContext());

    auto* grid = open(32);
    ASSERT_TRUE(waitFor([&] { return indexOf(grid, id) >= 0; }));
    // The grid asks for the user's comics that are not in a topic, as the first page of 20.
    EXPECT_EQ(sentParameters("Comic", "my_comic_notopic"), "page=1&pagesize=20");
    // One more item than comics, for the leading "Create new" tile.
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), grid->comics().size() + 1);
    // The +1 skips the "Create new" tile to reach this comic's card.
    grid->collectionView()->tapItem(IndexPath::forItem(indexOf(grid, id) + 1, 0));
    ASSERT_NE(grid->form(), nullptr);
    // Of "category:original,category:manga", only "category:original" is kept as a selected tag,
    // and the tag line shows "#Original".
    EXPECT_EQ(grid->selectedTags(), QStringList({"category:original"}));
    EXPECT_EQ(grid->form()->showTagLabel()->text(), "#Original");

    // The title " My \"best\"\t" is trimmed, and each double quote becomes two single quotes,
    // giving "My ''best''" in the request.
    publish(grid, " My \"best\"\t");
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains("Add to topic successfully!"); }));
    const QString sent = sentParameters("Comic", "comic_edit");
    EXPECT_TRUE(sent.startsWith(QStringLiteral("id=%1&title=My ''best''&font_face=standard&").arg(id)))
        << sent.toStdString();
    // The stored font face and block count are sent back unchanged; the manga tag travels as
    // "category=manga".
    EXPECT_TRUE(sent.contains("&allow_edit=0&auto=1&tags=category:original&category=manga&block_count=2&"))
        << sent.toStdString();
    EXPECT_TRUE(sent.endsWith("&topic_id=32&version=1")) << sent.toStdString();
    // The server row now belongs to topic 32.
    EXPECT_EQ(server.state().row("comics", id)->value("topic_id").toInteger(), 32);
    // After success the grid is popped, leaving only the topic screen on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1); // back to the topic (the grid goes with its list)
    const auto stored = KXComic::fetchComicBy(id, KXCoreDataController::mainContext());
    ASSERT_NE(stored, nullptr);
    // The local record seeded above now reads as published.
    EXPECT_TRUE(stored->isPublished());
}

// Both form refusals happen before any request is sent. A stale comic id is only refused by the
// server.
TEST_F(AddToTopic, TheFormRefusesAMissingTitleOrTagAndTheServerAnotherUsersComic) {
    // With only a "manga" tag, the form opens with no selected tag.
    const qint64 general = seedOwnComic("category:manga");
    auto* grid = open(32);
    ASSERT_TRUE(waitFor([&] { return indexOf(grid, general) >= 0; }));
    grid->collectionView()->tapItem(IndexPath::forItem(indexOf(grid, general) + 1, 0));
    EXPECT_TRUE(grid->selectedTags().isEmpty());
    // A title made only of spaces and a tab counts as missing.
    publish(grid, "  \t ");
    EXPECT_EQ(recorder.toasts().last(), "Type something please.");
    publish(grid, "标题");
    EXPECT_EQ(recorder.toasts().last(), "Please select at least one tag!");
    // Neither refusal reached the server.
    EXPECT_EQ(requestCount("Comic", "comic_edit"), 0);

    // The chooser's changes become the tags and the line.
    grid->showTagspopView(nullptr);
    ASSERT_NE(grid->tagChooser(), nullptr);
    // Toggling "category:cos" in the chooser updates both the selected tags and the tag line at
    // once.
    grid->tagChooser()->toggle("category:cos");
    EXPECT_EQ(grid->selectedTags(), QStringList({"category:cos"}));
    EXPECT_EQ(grid->form()->showTagLabel()->text(), "#Cosplay");

    // Another user's comic handed in by a stale list is refused by the server; the grid keeps it.
    const qsizetype shown = grid->comics().size();
    // The listed comic's id is overwritten in place with a comic that belongs to another user, so
    // the next send names that comic.
    grid->comics().at(indexOf(grid, general))->comic_id = 5004; // user 1002's
    publish(grid, "标题");
    ASSERT_TRUE(
        waitFor([&] { return recorder.toasts().contains("There is an error, please try again later."); }));
    // The other user's comic stays outside any topic.
    EXPECT_EQ(server.state().row("comics", 5004)->value("topic_id").toInteger(), 0);
    // After the error the grid stays on top and keeps the comic, so its list size is unchanged.
    EXPECT_EQ(top(), grid);
    EXPECT_EQ(grid->comics().size(), shown);
}

TEST_F(AddToTopic, CreateNewWaitsForTheImportAndOpensTheEditorForTheTopic) {
    auto* grid = open(32);
    // Waiting for the first list request means the grid is loaded before the tile is tapped.
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "my_comic_notopic") == 1; }));
    // While an import is running, tapping "Create new" only shows a toast asking the user to wait.
    Settings::setImportState(true);
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    EXPECT_EQ(recorder.toasts().last(), "Packages are still being downloaded, please wait ...");
    Settings::setImportState(false);
    // With the import done and the DIY merge status set, the tap opens the editor.
    Settings::setDIYMergeStatus(true);
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    // The editor learns the topic through its "topic_id" property and is flagged to create
    // directly.
    EXPECT_EQ(top()->property("topic_id").toLongLong(), 32);
    EXPECT_TRUE(top()->property("createDirectly").toBool());
}

// A comic counts as a draft when its publication is missing, empty, "0", or the all-zero
// timestamp. A value of "1" or a real timestamp counts as published.
TEST(TopicComicGrid, ADraftIsAComicWhosePublicationReadsAsZero) {
    struct Case {
        std::optional<QString> published;
        bool draft;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{"", true}, Case{"0", true}, Case{"1", false},
                          Case{"2016-05-12 13:45:00", false}, Case{"0000-00-00 00:00:00", true}}) {
        JSComic comic;
        comic.published = c.published;
        // The input is printed on a failure, with "(none)" standing for a missing value.
        EXPECT_EQ(KXTopicComicCollectionViewController::isDraft(comic), c.draft)
            << c.published.value_or("(none)").toStdString();
    }
}

// The grid uses the feeds card. Only a draft shows the "Draft" label, and the like button is inert
// here.
TEST_F(AddToTopic, TheGridShowsEachComicOnTheFeedsCardWithDraftOnlyOnTheUnpublished) {
    const qint64 draft = seedOwnComic("category:original");
    // The published comic carries counts and a like so that the card's labels can be checked.
    const qint64 published =
        server.state().insert("comics", QJsonObject{{"title", "已发表"},
                                                    {"author_id", 1001},
                                                    {"state", 1},
                                                    {"topic_id", 0},
                                                    {"likes", 7},
                                                    {"comments", 4},
                                                    {"has_like", 1},
                                                    {"published", "2026-01-01 10:00:00"}});
    auto* grid = open(32);
    // Both comics must be in the list before any card is read.
    ASSERT_TRUE(waitFor([&] { return indexOf(grid, draft) >= 0 && indexOf(grid, published) >= 0; }));
    // Pending events are processed before the cells are looked up.
    QCoreApplication::processEvents();
    // Maps a comic's list index to its item (index + 1) and casts the cell. The result is null if
    // no comic card is there.
    const auto card = [grid](int index) {
        return qobject_cast<KXComicCollectionCell*>(
            grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(index + 1, 0)));
    };
    KXComicCollectionCell* draftCard = card(indexOf(grid, draft));
    KXComicCollectionCell* publishedCard = card(indexOf(grid, published));
    ASSERT_NE(draftCard, nullptr);
    ASSERT_NE(publishedCard, nullptr);
    EXPECT_FALSE(draftCard->showEditLabel()->isHidden());
    EXPECT_EQ(draftCard->showEditLabel()->text(), "Draft");
    EXPECT_TRUE(publishedCard->showEditLabel()->isHidden());
    // The title is shown inside 《》.
    EXPECT_EQ(publishedCard->titleLabel()->text(), "《已发表》");
    EXPECT_EQ(publishedCard->commentLabel()->text(), "4");
    EXPECT_EQ(publishedCard->likeLabel()->text(), "7");
    // The like button's tag is the item index, so it is the comic's list index plus one.
    EXPECT_EQ(publishedCard->likeButton()->tag(), indexOf(grid, published) + 1);
    // The heart's tap does nothing here: no like goes out and the grid stays.
    publishedCard->likeButton()->click();
    // The click sends no like request and opens nothing.
    EXPECT_EQ(requestCount("Comic", "like"), 0);
    EXPECT_EQ(top(), grid);
}
