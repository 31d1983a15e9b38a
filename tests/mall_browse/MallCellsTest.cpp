// The mall's cells in a window on a manual clock: a goods cell with and without the exchanged share,
// the market price struck through, the type strip's names and taps through the window, and the
// recommended grid's taps.
#include "core/AnimationClock.h"
#include "mall/KXMallItemCells.h"
#include "mall/KXMallStripCells.h"
#include "store/JSMItem.h"
#include "support/AnalyticsRecorder.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressView.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The fixture runs the animation clock by hand, so nothing animates unless a test advances it, and
// shows cells in a key 375×667 window.
class MallCells : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        window = std::make_unique<Window>(QSize(375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window is destroyed before the clock is set back, so the cells it holds are gone
        // before animations run on their own again.
        window.reset();
        AnimationClock::setManual(false);
    }
    // A cell shown in the window at the size its screens give it.
    template <class Cell> Cell* show(const QSizeF& size) {
        // The cell is a child of the window, so the window frees it in TearDown. processEvents
        // lets its layout run before the test reads its labels.
        auto* cell = new Cell(window.get());
        cell->setGeometry(0, 0, int(size.width()), int(size.height()));
        cell->show();
        QCoreApplication::processEvents();
        return cell;
    }
    void tapOn(QWidget* widget) {
        // The widget's centre is mapped into window coordinates and tapped there, so the window's
        // hit-testing decides what gets the tap.
        UiDriver::tapAt(window.get(), widget->mapTo(window.get(), widget->rect().center()));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Window> window;
    // analytics records the analytics event names sent during the test.
    AnalyticsRecorder analytics;
};

// good builds a goods record with the given exchanged count, total and market price. The price is
// a QJsonValue, so tests can pass it as a string or a number.
std::shared_ptr<JSMItem> good(qint64 exchanged, qint64 total, const QJsonValue& price) {
    return JSMItem::fromJson({{"item_id", 402},
                              {"item_name", "猫咪贴纸套装"},
                              {"item_gold", 120},
                              {"item_price", price},
                              {"item_exnum", exchanged},
                              {"item_totalnum", total},
                              {"item_url", ""},
                              {"recom_url", "app/mall/402_r.jpg"}});
}

} // namespace

// 7 exchanged of 20 is 0.35, shown as "Exchanged 35.0%". The price "39.00" is shown as 39 with a
// strike-out font, and with the bar shown the bottom constraint is 12.
TEST_F(MallCells, AGoodsCellShowsTheExchangedShareOnlyWhenAskedAndStrikesTheMarketPrice) {
    auto* cell = show<KXMItemCollectionCell>(KXMItemCollectionCell::cellSize());
    cell->configureCellWithEntity(good(7, 20, "39.00"), true);
    EXPECT_EQ(cell->itemName()->text(), "猫咪贴纸套装");
    EXPECT_EQ(cell->itemPrice()->text(), "120goldCoin");
    EXPECT_EQ(cell->itemDetailLabelFirst()->text(), "price: 39Yuan");
    EXPECT_TRUE(cell->itemDetailLabelFirst()->font().strikeOut());
    EXPECT_EQ(cell->itemDetailLabelSecond()->text(), "7exchangeNum");
    EXPECT_EQ(cell->itemDetailLabelThird()->text(), "Exchanged 35.0%");
    EXPECT_DOUBLE_EQ(cell->progress()->progress(), 0.35);
    EXPECT_TRUE(cell->progress()->isVisible());
    EXPECT_EQ(cell->itemProgressBottomLayoutConstraint(), 12);

    // Reused for a latest good: no share, the bar hidden with its value left, no market price.
    cell->prepareForReuse();
    // Configured with false after prepareForReuse, the cell shows no share text, hides the bar
    // while keeping its old 0.35 value and sets the constraint to 0. A price of 0 leaves the
    // market price line empty.
    cell->configureCellWithEntity(good(0, 0, 0), false);
    EXPECT_EQ(cell->itemDetailLabelThird()->text(), "");
    EXPECT_FALSE(cell->progress()->isVisible());
    EXPECT_DOUBLE_EQ(cell->progress()->progress(), 0.35);
    EXPECT_EQ(cell->itemProgressBottomLayoutConstraint(), 0);
    EXPECT_EQ(cell->itemDetailLabelFirst()->text(), "");
    // The share's row sits inside the cell in both forms.
    EXPECT_LE(cell->itemDetailLabelThird()->geometry().bottom(), cell->height());
}

// The good has an empty item_url and only a recom_url. The full cell starts no load and keeps a
// null image, and the price "0" gives no market price line.
TEST_F(MallCells, ARecommendationWithoutItsOwnPictureLoadsNone) {
    auto* cell = show<KXMItemFullCollectionCell>(KXMItemFullCollectionCell::cellSize());
    cell->configureCellWithEntity(good(1, 2, "0"), true);
    EXPECT_FALSE(cell->itemImageView()->hasPendingLoad());
    EXPECT_TRUE(cell->itemImageView()->image().isNull());
    EXPECT_EQ(cell->itemDetailLabelFirst()->text(), "");
}

TEST_F(MallCells, TheTypeStripNamesTheTypesLeftAndATapGivesItsIdAndEvent) {
    auto* strip = show<KXMItemTypeCollectionCell>(KXMItemTypeCollectionCell::cellSize());
    QVariantList types;
    const char* names[] = {"限时兑换", "大师定制", "百货", "礼券", "抽奖", "隐藏"};
    // Only the types flagged 1 are shown, in their original order: the 1st, 4th, 5th and 6th.
    const int flags[] = {1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i)
        types.append(QVariantMap{{"type_id", QString::number(i + 1)},
                                 {"type_name", QString::fromUtf8(names[i])},
                                 {"show_flag", flags[i]}});
    QStringList tapped;
    strip->configureCellWithParameters(types, [&tapped](const QString& typeId) { tapped << typeId; });
    QStringList shown;
    for (int p = 0; p < KXMItemTypeCollectionCell::kSlots; ++p) {
        shown << strip->labelAt(p)->text();
        EXPECT_FALSE(strip->imageViewAt(p)->image().isNull()) << p; // the fixed pictures are drawn
    }
    EXPECT_EQ(shown, QStringList({"限时兑换", "礼券", "抽奖", "隐藏"}));

    // Slot 1 holds the 4th type and slot 0 the 1st, so the two taps hand back "4" and then "1".
    tapOn(strip->buttonAt(1));
    tapOn(strip->buttonAt(0));
    EXPECT_EQ(tapped, QStringList({"4", "1"}));
    // Across both taps only one analytics event is recorded.
    EXPECT_EQ(analytics.names(), QStringList({"UM_MALL_DISCOUNT"}));
}

TEST_F(MallCells, TheRecommendedGridGivesTheTappedPositionAsText) {
    const QList<std::shared_ptr<JSMItem>> goods{good(1, 5, 10), good(2, 5, 10), good(3, 5, 10)};
    // The cell's height comes from calculateCellHeightWith for the same three goods, so the check
    // below shows that height fits the grid.
    auto* cell = show<KXMRecommentCell>(QSizeF(375, KXMRecommentCell::calculateCellHeightWith(goods)));
    cell->setRelativeArray(goods);
    QStringList tapped;
    cell->setSelectedBlock([&tapped](const QString& position) { tapped << position; });
    // processEvents lets the grid lay out its items before its cells are fetched.
    QCoreApplication::processEvents();
    CollectionView* grid = cell->collectionView();
    ASSERT_EQ(grid->numberOfItemsInSection(0), 3);
    CollectionViewCell* third = grid->cellForItemAtIndexPath(IndexPath::forItem(2, 0));
    ASSERT_TRUE(third);
    // The last row ends where the row does: nothing is cut.
    EXPECT_LE(third->mapTo(cell, third->rect().bottomLeft()).y(), cell->height());
    tapOn(third);
    // The tapped item's zero-based index, 2, is handed back as text.
    EXPECT_EQ(tapped, QStringList({"2"}));
}
