// The resource browser: its arithmetic, the container over a paged model in a window (segment taps,
// swipes, springing back, new models and page counts, "new" marks), the empty page's retry and the
// recycled tiles.
#include "PanelsFixture.h"

#include "core/AnimationClock.h"
#include "editor_panels/KXResBrowseGeometry.h"
#include "editor_panels/KXResBrowserCells.h"
#include "editor_panels/KXResContainerController.h"
#include "support/TestHome.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXScrollableSegmentBarCell.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

namespace {

// Every row below checks where a page sits among the three recycled slots. The first page takes
// slot 0 and the last page takes slot 2. A page between them takes slot 1. A set of two pages puts
// its second page in slot 2. A lone page needs no scrolling, so its content is one page wide; from
// two pages up it is three pages wide.
TEST(KXResBrowseGeometry, SlotsOfTheRecycledPages) {
    struct Case {
        qint64 index, total;
        int slot;
        double contentWidth, nextX;
    };
    // Each row holds the page index, the page count, the expected slot, the content width for
    // 100-point pages and the expected nextPageX for that slot. That x is 200 from slot 1 and 100
    // from slots 0 and 2.
    const QList<Case> cases{
        {0, 1, 0, 100, 100}, // one page: no scrolling
        {0, 2, 0, 300, 100}, {1, 2, 2, 300, 100}, {0, 6, 0, 300, 100},
        {3, 6, 1, 300, 200}, {5, 6, 2, 300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.index).arg(c.total).toStdString());
        const int slot = KXResBrowseGeometry::slotOfPage(c.index, c.total);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(KXResBrowseGeometry::contentWidth(c.total, 100), c.contentWidth);
        EXPECT_EQ(KXResBrowseGeometry::nextPageX(slot, 100), c.nextX);
    }
    // The browser rests on the middle slot at offset 100. Settling at 100 keeps page 3, settling
    // at 0 steps back to page 2, and settling at 200 steps on to page 4.
    EXPECT_EQ(KXResBrowseGeometry::indexAfterScroll(3, 100, 100), 3);
    EXPECT_EQ(KXResBrowseGeometry::indexAfterScroll(3, 100, 0), 2);
    EXPECT_EQ(KXResBrowseGeometry::indexAfterScroll(3, 100, 200), 4);
}

TEST(KXResBrowseGeometry, ContainerSelectorAndCells) {
    // A negative strip height does not shrink the strip. The strip keeps 40 points and the host
    // takes the remaining 260 of the 300.
    const auto frames = KXResBrowseGeometry::containerFrames(375, 300, -5);
    EXPECT_EQ(frames.strip, QRectF(0, 0, 375, 40));
    EXPECT_EQ(frames.host, QRectF(0, 40, 375, 260));
    // A zero strip height gives no strip at all, so the host fills the whole frame.
    EXPECT_EQ(KXResBrowseGeometry::containerFrames(375, 300, 0).host, QRectF(0, 0, 375, 300));
    // The width 376.5 yields 75-point square tiles in whole points.
    EXPECT_EQ(KXResBrowseGeometry::collectionItemSize(376.5), QSizeF(75, 75));
    EXPECT_EQ(KXResBrowseGeometry::selectorHeight(375), 273); // 75 × 2 + 123
    // The shown selector is anchored to the bottom edge: 600 - 273 = 327.
    EXPECT_EQ(KXResBrowseGeometry::selectorShownFrame(375, 600, 273), QRect(0, 327, 375, 273));
    EXPECT_EQ(KXResBrowseGeometry::selectorHiddenFrame(375, 600), QRect(0, 600, 375, 278));
    // The hide button sits 45 points in from the right (375 - 45 = 330) and 35 points above the
    // selector's top (327 - 35 = 292).
    EXPECT_EQ(KXResBrowseGeometry::hideButtonShownFrame(375, 600, 273), QRect(330, 292, 30, 30));
    // The hidden hide button drops to the bottom edge and keeps the same x.
    EXPECT_EQ(KXResBrowseGeometry::hideButtonHiddenFrame(375, 600), QRect(330, 600, 30, 30));
}

TEST(KXBlockListGeometry, CaptionsButtonsAndAddresses) {
    // Captions count from one, so index 0 reads "STRIP NO. 1".
    EXPECT_EQ(KXBlockListGeometry::caption(0), QStringLiteral("STRIP NO. 1"));
    EXPECT_EQ(KXBlockListGeometry::caption(9), QStringLiteral("STRIP NO. 10"));
    // Three 104-point buttons with 4-point gaps fill exactly 320 points (3 × 104 + 2 × 4). They
    // sit at x 0, 108 and 216, each 52 tall within the 60-point row.
    const QList<QRectF> row = KXBlockListGeometry::buttonFrames(320, 60, 3);
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row.at(0), QRectF(0, 0, 104, 52));
    EXPECT_EQ(row.at(1).x(), 108);
    EXPECT_EQ(row.at(2).x(), 216);
    // A count of zero yields no frames.
    EXPECT_TRUE(KXBlockListGeometry::buttonFrames(320, 60, 0).isEmpty());
    // The label and the url are inset 8 points and stacked 50 points each. The 1-point line runs
    // the full width along the url's top edge.
    const auto link = KXBlockListGeometry::linkFrames(300, 166);
    EXPECT_EQ(link.label, QRectF(8, 8, 284, 50));
    EXPECT_EQ(link.url, QRectF(8, 58, 284, 50));
    EXPECT_EQ(link.line, QRectF(0, 58, 300, 1));

    struct Case {
        const char* text;
        bool valid;
    };
    // Bare hosts and http or https hosts with paths pass. A word with no dot fails, as do a port,
    // a query, a space, an empty string and text in front of the scheme.
    const QList<Case> cases{
        {"example.com", true},
        {"http://example.com", true},
        {"https://a-b_c.example/x/y", true},
        {"word", false},
        {"http://example.com:8080", false},
        {"example.com/?q=1", false},
        {"exa mple.com", false},
        {"", false},
        {"xhttp://a.com", false},
        {"a|b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXBlockListGeometry::validateURL(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(KXBlockListGeometry::withScheme("example.com"), QStringLiteral("http://example.com"));
    EXPECT_EQ(KXBlockListGeometry::withScheme("https://x.y"), QStringLiteral("https://x.y"));
    // Long hostile input is answered at once (no backtracking).
    EXPECT_FALSE(KXBlockListGeometry::validateURL(QString(200000, QLatin1Char('a')) + QLatin1Char('!')));
}

// A model of `pages` segments; each page lists twelve tiles and records the taps; page `emptyPage`
// has no tiles and shows a retry.
class PagedResModel : public KXResViewModel {
  public:
    // The page count can change later through setPages, and each list and lookup below reads it
    // afresh.
    explicit PagedResModel(int pages, QObject* parent = nullptr) : KXResViewModel(parent), m_pages(pages) {}
    QStringList segmentTitles() override {
        QStringList out;
        for (int i = 0; i < m_pages; ++i)
            out << QStringLiteral("Seg %1").arg(i);
        return out;
    }
    // Odd pages get the background icon and even pages the character icon. The container test
    // checks the selected variant of page 1's icon.
    QStringList segmentIcons() override {
        QStringList out;
        for (int i = 0; i < m_pages; ++i)
            out << (i % 2 ? QStringLiteral("C_BG_Tab") : QStringLiteral("C_Char_Tab"));
        return out;
    }
    QStringList segmentInfo() override {
        QStringList out;
        for (int i = 0; i < m_pages; ++i)
            out << QStringLiteral("seg%1").arg(i);
        return out;
    }
    // The new mark comes from the public newSegments list, so a test sets that list and then asks
    // the container to refresh its marks.
    bool segmentNewStatusAtIndex(int index) override { return newSegments.contains(index); }
    // The selection is recorded before the base class handles it, so tests can count every report,
    // repeats included.
    void didSelectedSegment(int index) override {
        selected.append(index);
        KXResViewModel::didSelectedSegment(index);
    }
    int numberOfData() override { return m_pages; }
    // Page data is built lazily and cached per index. An index outside the pages gives null.
    KXResBrowsePageData* pageDataAtIndex(int index) override {
        if (index < 0 || index >= m_pages)
            return nullptr;
        // The cache holds QPointers, so a page object that has been destroyed reads as null and is
        // built again.
        if (!m_data.value(index)) {
            auto* page = new KXResCellListPageData(this);
            // The count checks emptyPage each time it is asked, so the empty page can be chosen
            // after the model exists, as long as that happens before the page is shown.
            page->count = [this, index] { return index == emptyPage ? 0 : 12; };
            // Tile 0 of each page is a category and tile 1 is the tile marked new. Titles follow
            // the pattern page-tile.
            page->cellAt = [index](int k) {
                KXResCellData cell;
                cell.kind = k == 0 ? KXResCellData::Kind::Category : KXResCellData::Kind::Resource;
                cell.title = QStringLiteral("p%1-%2").arg(index).arg(k);
                cell.imageName = QStringLiteral("C_Char_Tab");
                cell.isNew = k == 1;
                return cell;
            };
            // Each tap is recorded as a pair of page index and tile index.
            page->select = [this, index](int k) { taps.append({index, k}); };
            page->emptyPage = [] { return KXResEmptyPage{QStringLiteral("Nothing here"), true}; };
            page->retry = [this] { ++retries; };
            m_data.insert(index, page);
        }
        return m_data.value(index);
    }
    // Changing the count sends a browse update, which the browser treats like a reload of the same
    // model.
    void setPages(int pages) {
        m_pages = pages;
        sendBrowseUpdate();
    }

    QList<int> selected;
    QList<QPair<int, int>> taps;
    QList<int> newSegments;
    int emptyPage = -1;
    int retries = 0;

  private:
    int m_pages;
    QHash<int, QPointer<KXResCellListPageData>> m_data;
};

class ResBrowser : public PanelsTest::PanelsFixture {
  protected:
    // The animation clock is set to manual first, so slides and springs only move through
    // AnimationClock::advance or finishAll.
    void SetUp() override {
        PanelsFixture::SetUp();
        AnimationClock::setManual(true);
        Screen::setSize(QSize(375, 667));
        // The browser screens are registered ahead of the storyboard lookup below.
        KXResBrowserScreens::registerScreens();
        window = std::make_unique<Window>(QSize(375, 667));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        container = qobject_cast<KXResContainerController*>(KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXScreenIds::kResContainerController));
        ASSERT_NE(container, nullptr);
        root->addChildViewController(container);
        // The container gets a scrollable segment strip and a scroll browser. The browser() and
        // bar() helpers static_cast back to exactly these types.
        container->setSegmentController(new KXScrollableSegmentController);
        container->setBrowseController(new KXScrollBrowseController);
        container->view()->setParent(root->view());
        // A 375 × 300 frame with the 40-point strip leaves a 260-point host for the pages.
        container->setViewFrame(QRect(0, 100, 375, 300));
        container->view()->show();
    }
    void TearDown() override {
        // The window goes first, while the clock is still manual, so the views it owns are gone
        // before animations run on their own again.
        window.reset();
        AnimationClock::setManual(false);
        PanelsFixture::TearDown();
    }
    KXScrollBrowseController* browser() const {
        return static_cast<KXScrollBrowseController*>(container->browseController());
    }
    KXScrollableSegmentBar* bar() const {
        return static_cast<KXScrollableSegmentController*>(container->segmentController())->segmentBar();
    }
    // The scroll offset shows which recycled slot is on screen: 0, one page width or two.
    double offsetX() const { return browser()->scrollView()->contentOffset().x(); }
    double pageWidth() const { return browser()->scrollView()->width(); }
    // The tap goes to the centre of the strip's cell for that segment. A missing cell fails the
    // test but only ends this helper.
    void tapSegment(int index) {
        KXScrollableSegmentBarCell* cell = bar()->cellAt(index);
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
    }
    PagedResModel* install(int pages) {
        auto* model = new PagedResModel(pages);
        container->setViewModel(model);
        return model;
    }

    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    KXResContainerController* container = nullptr;
};

TEST_F(ResBrowser, TheContainerLaysOutTheStripAndOnePagePerSegment) {
    // The strip defaults to 40 points high.
    EXPECT_EQ(container->segmentHeight(), 40);
    EXPECT_EQ(container->containerView()->geometry(), QRect(0, 40, 375, 260));
    EXPECT_EQ(browser()->scrollView()->geometry(), QRect(0, 0, 375, 260));
    EXPECT_EQ(container->childViewControllers().size(), 2); // the two recycled pages
    container->setSegmentHeight(-3);                        // ignored
    EXPECT_EQ(container->segmentHeight(), 40);
    container->setSegmentHeight(50);
    EXPECT_EQ(container->containerView()->geometry(), QRect(0, 50, 375, 250));
    container->setSegmentHeight(40);

    PagedResModel* model = install(6);
    model->newSegments = {2};
    // The new marks are set after the model is installed, so the strip is asked to read them
    // again.
    container->updateMenuSatatus();
    EXPECT_EQ(browser()->total(), 6);
    EXPECT_EQ(browser()->currentIndex(), 0);
    // Six pages still make content only three page widths wide, because only three slots exist.
    EXPECT_EQ(browser()->scrollView()->contentSize().width(), 3 * pageWidth());
    ASSERT_EQ(bar()->items().size(), 6);
    EXPECT_EQ(bar()->items().at(1)->selectedButtonImage, KXAppImage::named("C_BG_Tab_s"));
    EXPECT_FALSE(bar()->items().at(1)->selectedButtonImage.isNull());
    EXPECT_TRUE(bar()->items().at(2)->showNewImageView);
    EXPECT_FALSE(bar()->items().at(1)->showNewImageView);
    EXPECT_EQ(browser()->currentVC()->dataSource(), model->pageDataAtIndex(0));
    EXPECT_EQ(browser()->currentVC()->view()->x(), 0);
    // At rest, only the current page shows; the second recycled page stays hidden.
    EXPECT_TRUE(browser()->nextVC()->view()->isHidden());
    // The grid lists the page's tiles five a row; the badge shows on the tile that is new.
    CollectionView* grid = browser()->currentVC()->collectionView();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 12);
    auto* fresh =
        qobject_cast<KXResCollectionViewCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(1, 0)));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->freshImageView()->isHidden());
    // Tile 0 uses the category cell type, not the resource cell.
    EXPECT_TRUE(qobject_cast<KXResCategoryCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0))));

    install(1); // one page: the content is one page wide
    EXPECT_EQ(browser()->scrollView()->contentSize().width(), pageWidth());
}

// The strip jumps from segment 0 to segment 5.
TEST_F(ResBrowser, TappingASegmentSlidesOnePageWidthAndLandsOnItsPage) {
    PagedResModel* model = install(6);
    tapSegment(5);
    // Halfway through the slide, the offset lies inside the first page width. The jump animates
    // across one page and does not scroll through every page in between.
    AnimationClock::advance(150);
    EXPECT_GT(offsetX(), 0);
    EXPECT_LT(offsetX(), pageWidth()); // one page width, not five
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 5);
    EXPECT_EQ(model->selected, QList<int>{5});
    EXPECT_EQ(bar()->selectedIndex(), 5);
    EXPECT_EQ(browser()->currentVC()->dataSource(), model->pageDataAtIndex(5));
    // Landing on the last page moves it into slot 2.
    EXPECT_EQ(offsetX(), 2 * pageWidth()); // the last page stands in slot 2
    // A tap on the segment shown now changes nothing.
    tapSegment(5);
    AnimationClock::finishAll();
    // The model hears the repeated selection, but the browser stays on page 5.
    EXPECT_EQ(model->selected, (QList<int>{5, 5}));
    EXPECT_EQ(browser()->currentIndex(), 5);
}

TEST_F(ResBrowser, ASwipeTurnsThePageAndASpringBackTellsNobody) {
    PagedResModel* model = install(3);
    QWidget* grid = browser()->currentVC()->collectionView();
    // A 290-point drag to the left within 100 ms turns to the next page.
    UiDriver::drag(grid, QPoint(330, 100), QPoint(40, 105), 100, 6);
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 1);
    EXPECT_EQ(model->selected, QList<int>{1});
    EXPECT_EQ(bar()->selectedIndex(), 1);
    EXPECT_EQ(offsetX(), pageWidth()); // a middle page stands in slot 1
    EXPECT_EQ(browser()->currentVC()->dataSource(), model->pageDataAtIndex(1));

    // A short drag springs back: same page, nobody told.
    grid = browser()->currentVC()->collectionView();
    // A 30-point drag spread over 400 ms is too short to turn the page, so it springs back.
    UiDriver::drag(grid, QPoint(200, 100), QPoint(170, 100), 400, 4, 200);
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 1);
    EXPECT_EQ(model->selected, QList<int>{1});
    // After springing back, the neighbouring page is hidden again.
    EXPECT_TRUE(browser()->nextVC()->view()->isHidden());

    // Swiping to the last page places it in slot 2; back from it lands in slot 1.
    UiDriver::drag(browser()->currentVC()->collectionView(), QPoint(330, 100), QPoint(40, 100), 100, 6);
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 2);
    EXPECT_EQ(offsetX(), 2 * pageWidth());
    UiDriver::drag(browser()->currentVC()->collectionView(), QPoint(40, 100), QPoint(330, 100), 100, 6);
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 1);
    EXPECT_EQ(offsetX(), pageWidth());
    EXPECT_EQ(model->selected, (QList<int>{1, 2, 1}));

    // A tap on a tile reaches the page's data, not the browser.
    CollectionView* shown = browser()->currentVC()->collectionView();
    CollectionViewCell* tile = shown->cellForItemAtIndexPath(IndexPath::forItem(3, 0));
    ASSERT_NE(tile, nullptr);
    UiDriver::tapAt(tile, tile->rect().center());
    // The tile's tap reaches that page's select callback and does not turn or reselect the page.
    EXPECT_EQ(model->taps, (QList<QPair<int, int>>{{1, 3}}));
    EXPECT_EQ(browser()->currentIndex(), 1);
}

TEST_F(ResBrowser, NewModelsAndPageCountsReturnToTheFirstPageOnlyWhenTheCountChanges) {
    PagedResModel* model = install(6);
    browser()->setCurrentIndex(2);
    AnimationClock::finishAll();
    ASSERT_EQ(browser()->currentIndex(), 2);
    // A browse update with an unchanged count keeps page 2.
    model->setPages(6); // the same count keeps the page
    EXPECT_EQ(browser()->currentIndex(), 2);
    // A different count sends the browser back to page 0.
    model->setPages(4);
    EXPECT_EQ(browser()->currentIndex(), 0);
    EXPECT_EQ(browser()->total(), 4);
    browser()->setCurrentIndex(3);
    AnimationClock::finishAll();
    ASSERT_EQ(browser()->currentIndex(), 3);
    PagedResModel* next = install(4); // a new model starts on its first page, even with the same count
    EXPECT_EQ(browser()->currentIndex(), 0);
    EXPECT_EQ(browser()->currentVC()->dataSource(), next->pageDataAtIndex(0));
    // Indices outside the pages are ignored.
    for (qint64 bad : {-1, 4})
        browser()->setCurrentIndex(bad);
    AnimationClock::finishAll();
    EXPECT_EQ(browser()->currentIndex(), 0);
    // A model that drops to no pages leaves the last grid on screen.
    KXResBrowsePageData* first = next->pageDataAtIndex(0);
    next->setPages(0);
    EXPECT_EQ(browser()->total(), 0);
    EXPECT_EQ(browser()->currentVC()->dataSource(), first);
    // With zero pages, the current page keeps its old data and its twelve tiles.
    EXPECT_EQ(browser()->currentVC()->collectionView()->numberOfItemsInSection(0), 12);
}

TEST_F(ResBrowser, AnEmptyPageShowsItsTextAndRetries) {
    auto* model = new PagedResModel(2);
    // The empty page is chosen before the model is installed, so page 0 is first shown already
    // empty.
    model->emptyPage = 0;
    container->setViewModel(model);
    CollectionView* grid = browser()->currentVC()->collectionView();
    // An empty page shows one cell, which holds the message and the retry button.
    ASSERT_EQ(grid->numberOfItemsInSection(0), 1);
    auto* empty = qobject_cast<KXResEmptyCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->infoLabel()->text(), QStringLiteral("Nothing here"));
    // The retry button inside the empty cell calls the page's retry callback once.
    ASSERT_TRUE(UiDriver::tap(empty, QStringLiteral("resEmptyRetry")));
    EXPECT_EQ(model->retries, 1);
    EXPECT_TRUE(model->taps.isEmpty()); // the empty tile is no item
}

TEST_F(ResBrowser, ARecycledResourceTileShowsNoStaleBadgeOrLatePicture) {
    // A 20 × 20 PNG is served so that both tiles start a real download of the same file.
    ASSERT_TRUE(server.putPublicFile("tiles/a.png", pngBytes(QSize(20, 20), Qt::red)));
    const QString url = server.publicFilesBase() + QStringLiteral("tiles/a.png");
    KXResCollectionViewCell recycled, kept;
    // Both tiles start the same picture load and show their new badge, so the two differ only in
    // the reuse.
    for (KXResCollectionViewCell* cell : {&recycled, &kept}) {
        cell->resize(75, 75);
        KXResCellFill::showPicture(cell->thumbnailView(), QString(), url);
        cell->freshImageView()->show();
    }
    // Reuse hides the badge at once and drops the pending picture for this tile.
    recycled.prepareForReuse();
    EXPECT_TRUE(recycled.freshImageView()->isHidden());
    // The other tile's download arrives; the recycled one's never lands.
    ASSERT_TRUE(TestSupport::waitUntil([&kept] { return !kept.thumbnailView()->image().isNull(); }));
    TestSupport::settle(100);
    EXPECT_TRUE(recycled.thumbnailView()->image().isNull());
    // After reuse, the thumbnail uses aspect-fit.
    EXPECT_EQ(recycled.thumbnailView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);
}

} // namespace
