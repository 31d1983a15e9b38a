// The card-stack layout: sizes from the screen and the view, the snapping table, the laidOut laid
// out around the middle (leading laidOut repeat the last items) and centring an item.
#include "ViewsTestSupport.h"

#include "ui/CollectionView.h"
#include "ui/UiDriver.h"
#include "uikit/KXGalleryLayout.h"

namespace {

// Reports count items in every section and makes plain cells. Tests may change count later; one
// sets it to zero.
class Items : public QObject, public CollectionViewDataSource {
  public:
    int count = 20;
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView*, const IndexPath&) override {
        return new CollectionViewCell;
    }
};

class GalleryLayoutTest : public ViewsTest::ResourcesFixture {
  protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        Screen::setSize(QSize(320, 568));
        view.resize(320, 400);
        view.setDataSource(&items);
        layout.setCollectionView(&view);
        // The content size is read from the layout only after the view is attached to it.
        view.setContentSize(layout.collectionViewContentSize());
    }
    Items items;
    CollectionView view;
    KXGalleryLayout layout;
};

} // namespace

TEST_F(GalleryLayoutTest, SizesOnA320PointScreen) {
    EXPECT_DOUBLE_EQ(layout.itemSize().width(), 250);
    // The expected height is two thirds of the 250-point width.
    EXPECT_NEAR(layout.itemSize().height(), 166.67, 0.01);
    // This equals (400 − 166.67) / 6 for the 400-point-high view.
    EXPECT_NEAR(layout.offset(), 38.89, 0.01);
    EXPECT_DOUBLE_EQ(layout.contentOffsetY(), 6 * layout.offset());
    // (320 − 250) / 2 = 35 centres the card on the screen.
    EXPECT_DOUBLE_EQ(layout.originX(), 35);
    EXPECT_DOUBLE_EQ(layout.collectionViewContentSize().height(),
                     layout.itemSize().height() + layout.offset() * 29);
    // Kept once computed, even when the view changes size later.
    view.resize(320, 600);
    EXPECT_NEAR(layout.offset(), 38.89, 0.01);
}

TEST_F(GalleryLayoutTest, SnapsToTheNearestWholeStep) {
    const double d = layout.offset();
    const struct {
        double steps;
        double snapped;
    } cases[] = {{2.4, 2}, {2.5, 3}, {19.1, 19}, {0, 0}, {0.49, 0}, {6, 6}};
    for (const auto& c : cases)
        EXPECT_NEAR(layout.targetContentOffsetForProposedContentOffset(QPointF(12, c.steps * d)).y(),
                    c.snapped * d, 1e-9)
            << c.steps;
    // The proposed x of 12 is dropped; x is always 0 in the result.
    EXPECT_EQ(layout.targetContentOffsetForProposedContentOffset(QPointF(12, 2.4 * d)).x(), 0);
}

TEST_F(GalleryLayoutTest, FirstDisplayCentresItemZeroWithTheLastItemsAbove) {
    view.setContentOffset(QPointF(0, layout.contentOffsetY()));
    // Even an empty rectangle yields the slots, so the result follows the content offset.
    const QList<KXGalleryLayoutAttributes> laidOut = layout.layoutAttributesForElementsInRect(QRectF());
    ASSERT_FALSE(laidOut.isEmpty());
    EXPECT_EQ(laidOut.first().slot, -5);
    EXPECT_EQ(laidOut.last().slot, 8);
    // Slots −5 through 8 make 14 entries.
    EXPECT_EQ(laidOut.size(), 14);
    for (const KXGalleryLayoutAttributes& a : laidOut) {
        // Negative slots wrap to the end of the list: slot −5 is row 15, and slot −1 is row 19.
        EXPECT_EQ(a.indexPath.row, a.slot < 0 ? a.slot + items.count : a.slot);
        // Slot −5 sits 4 steps down, slot 0 at 9 steps.
        EXPECT_DOUBLE_EQ(a.frame.top(), layout.offset() * (a.slot + 9));
        EXPECT_DOUBLE_EQ(a.frame.left(), 35);
    }
    EXPECT_EQ(layout.getCurrentSelectedIndex(), 0);
    // The middle card is the largest; the others shrink with their distance.
    const KXGalleryLayoutAttributes middle = layout.layoutAttributesForItemAtIndexPath(0);
    EXPECT_NEAR(middle.distance, 0, 1e-9);
    EXPECT_DOUBLE_EQ(middle.scale(), 1.0);
    const KXGalleryLayoutAttributes above = layout.layoutAttributesForItemAtIndexPath(-2);
    EXPECT_NEAR(above.distance, 2, 1e-9);
    // Two steps away gives a scale of 1/1.2 ≈ 0.833, and row 18 is 20 − 2.
    EXPECT_NEAR(above.scale(), 1 / 1.2, 1e-9);
    EXPECT_EQ(above.indexPath.row, 18);
    // The transform pushes back by 50 points per step under the perspective.
    const QVector4D projected = above.transform3D.map(QVector4D(0, 0, 0, 1));
    // Two steps of 50 points give the −100 depth.
    EXPECT_NEAR(projected.z(), -100, 1e-4);
}

TEST_F(GalleryLayoutTest, CentringAnItem) {
    const double d = layout.offset();
    const struct {
        int index;
        double offsetSteps;
    } cases[] = {{0, 6}, {5, 11}, {16, 22}, {17, 3}, {19, 5}};
    for (const auto& c : cases) {
        layout.selectedIndex(c.index);
        // Runs the scroll animation to its end so the offset can be read at once.
        AnimationClock::finishAll();
        EXPECT_NEAR(view.contentOffset().y(), c.offsetSteps * d, 1e-6) << c.index;
        // A layout pass updates the current selected index from the new offset.
        layout.layoutAttributesForElementsInRect(QRectF());
        EXPECT_EQ(layout.getCurrentSelectedIndex(), c.index) << c.index;
    }
    // Out of range, or nothing to show: nothing moves.
    const QPointF before = view.contentOffset();
    // −1, 20 (one past the last of 20 items) and 1000 are all ignored.
    for (int index : {-1, 20, 1000}) {
        layout.selectedIndex(index);
        AnimationClock::finishAll();
        EXPECT_EQ(view.contentOffset(), before) << index;
    }
    items.count = 0;
    layout.selectedIndex(0);
    AnimationClock::finishAll();
    EXPECT_EQ(view.contentOffset(), before);
    // With no items, the layout gives nothing, or only leading slots.
    EXPECT_TRUE(layout.layoutAttributesForElementsInRect(QRectF()).isEmpty() ||
                layout.layoutAttributesForElementsInRect(QRectF()).last().slot < 0);
}

TEST_F(GalleryLayoutTest, CollectionViewShowsTheCardsAndSnapsADrag) {
    class Cards : public Items {
      public:
        CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& ip) override {
            // Cells are reused through the registered "card" identifier and named after their row.
            CollectionViewCell* cell = view->dequeueReusableCell("card", ip);
            cell->setObjectName(QStringLiteral("card %1").arg(ip.row));
            return cell;
        }
    } cards;
    QWidget host;
    host.resize(320, 400);
    CollectionView grid(&host);
    grid.resize(320, 400);
    grid.registerCell("card", []() { return new CollectionViewCell; });
    grid.setDataSource(&cards);
    auto gallery = std::make_shared<KXGalleryLayout>();
    grid.setCollectionViewLayout(gallery);
    grid.reloadData();
    host.show();
    // Starts at the first-display offset, with item 0 in the middle.
    grid.setContentOffset(QPointF(0, gallery->contentOffsetY()));

    const double d = gallery->offset();
    EXPECT_DOUBLE_EQ(grid.contentSize().height(), gallery->itemSize().height() + d * 29);
    const QList<IndexPath> visible = grid.indexPathsForVisibleItems();
    EXPECT_EQ(visible.size(), 14); // items 15…19 in the leading slots, 0…8 below
    EXPECT_TRUE(visible.contains(IndexPath::forItem(15, 0)));
    // The leading slots begin at item 15, so item 14 is not shown.
    EXPECT_FALSE(visible.contains(IndexPath::forItem(14, 0)));
    // The middle card is full size and on top; the next one is smaller.
    CollectionViewCell* middle = grid.cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    CollectionViewCell* next = grid.cellForItemAtIndexPath(IndexPath::forItem(1, 0));
    ASSERT_TRUE(middle && next);
    EXPECT_EQ(middle->width(), 250);
    EXPECT_LT(next->width(), 250);
    // x 160 is the screen's centre. childAt can return a widget nested inside a cell, so the walk
    // climbs to the content view's direct child.
    QWidget* hit = grid.contentView()->childAt(160, int(middle->geometry().center().y()));
    while (hit && hit->parentWidget() != grid.contentView())
        hit = hit->parentWidget();
    // Where cards overlap, the middle one receives the hit.
    EXPECT_EQ(hit, middle);
    EXPECT_EQ(grid.indexPathForItemAtPoint(QPointF(middle->geometry().center())), IndexPath::forItem(0, 0));

    // A drag comes to rest on a whole step.
    UiDriver::drag(&grid, QPoint(160, 300), QPoint(160, 237), 100, 6);
    AnimationClock::finishAll();
    const double steps = grid.contentOffset().y() / d;
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
    // The resting offset is a whole number of steps and lies past the starting 6 steps.
    EXPECT_GT(grid.contentOffset().y(), 6 * d);
}
