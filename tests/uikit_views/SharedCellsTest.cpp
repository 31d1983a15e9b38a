// The shared list cells: the empty-state messages and height, the selection mark, the menu
// item's look, and the rows inside a real table.
#include "ViewsTestSupport.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXCollectionReusableView.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXMenuItemCell.h"

#include <QLabel>

namespace {

// Adds nothing to the base fixture; its addResource supplies the selection-mark pictures.
class SharedCellsTest : public ViewsTest::ResourcesFixture {};

// A one-row table source that is also its own delegate. The row's height comes from cellHeight and
// its message from tag 6.
class EmptySource : public QObject, public TableViewDataSource, public TableViewDelegate {
  public:
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override {
        auto* cell = static_cast<KXEmptyTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        cell->setWhichTestTag(6);
        return cell;
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        return KXEmptyTableViewCell::cellHeight();
    }
};

} // namespace

// Each supported tag sets its own message. Tag 4 has none and is checked below.
TEST_F(SharedCellsTest, EmptyStateMessagesByTag) {
    const struct {
        int tag;
        const char* text;
    } cases[] = {
        {0, "关注点什么吧"},
        {1, "Ta还没有收到评论,给点建议吧"},
        {2, "作者还在构思Ta的第一篇大作"},
        {3, "没有搜索到相关素材，试试其他关键词"},
        {5, "你需要创建一个角色"},
        {6, "空虚的收藏夹"},
        {7, "连载集急迫的需要开始新的篇章"},
        {8, "没有更多消息"},
        {9, "暂时没有可换的商品"},
        {10, "还没有兑换过商品哦，快去挣金币！"},
        {11, "你还没关注任何用户"},
        {12, "你还没有粉丝！快去创作，提升魅力值"},
    };
    KXEmptyTableViewCell cell;
    for (const auto& c : cases) {
        cell.setWhichTestTag(c.tag);
        EXPECT_EQ(cell.titleLabel()->text(), QString::fromUtf8(c.text)) << c.tag;
        EXPECT_EQ(cell.whichTestTag(), c.tag);
    }
    // Tags without a message store the tag and keep the text.
    cell.setWhichTestTag(8);
    for (int tag : {4, -1, 13, 100}) {
        cell.setWhichTestTag(tag);
        EXPECT_EQ(cell.whichTestTag(), tag);
        EXPECT_EQ(cell.titleLabel()->text(), QString::fromUtf8("没有更多消息")) << tag;
    }
}

TEST_F(SharedCellsTest, EmptyStateHeightFollowsTheScreenNotTheTable) {
    for (const auto& [width, height] :
         {std::pair{320, 420.0}, std::pair{375, 492.1875}, std::pair{768, 1008.0}}) {
        Screen::setSize(QSize(width, 667));
        EXPECT_DOUBLE_EQ(KXEmptyTableViewCell::cellHeight(), height) << width;
    }
    Screen::setSize(QSize(320, 568));
    TableView table;
    // At a 320-wide screen the row is 420 high, even though the table is only 200 wide.
    table.resize(200, 600); // narrower than the screen: the row keeps the screen's height
    table.registerCell(KXEmptyTableViewCell::kReuseIdentifier, []() { return new KXEmptyTableViewCell; });
    EmptySource source;
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.reloadData();
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 420);
    auto* cell = static_cast<KXEmptyTableViewCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), QString::fromUtf8("空虚的收藏夹"));
    // The cell refuses editing: after asking for it, isEditing is still false.
    cell->setEditing(true, true);
    EXPECT_FALSE(cell->isEditing());
}

TEST_F(SharedCellsTest, SelectionMarkShowsSelectedOrUnselect) {
    // Both mark pictures are registered before the cell is built, in colours the pixel check can
    // tell apart.
    addResource(FixedImageCell::kSelectedImage, ViewsTest::picture(Qt::green, 22, 22));
    addResource(FixedImageCell::kUnselectImage, ViewsTest::picture(Qt::gray, 22, 22));
    FixedImageCell cell;
    // The true, false, true order checks that the mark switches both ways, not only from its first
    // state.
    for (bool selected : {true, false, true}) {
        cell.setIsSelected(selected);
        EXPECT_EQ(cell.isSelected(), selected);
        EXPECT_EQ(cell.selectedMark()->image().pixelColor(5, 5),
                  selected ? QColor(Qt::green) : QColor(Qt::gray));
    }
}

TEST_F(SharedCellsTest, MenuItemLabelIsStyled) {
    KXMenuItemCell cell;
    cell.resize(80, 30);
    cell.setText("Props");
    EXPECT_EQ(cell.textLabel()->text(), "Props");
    EXPECT_EQ(cell.textLabel()->palette().color(QPalette::WindowText), QColor("#767676"));
    EXPECT_EQ(cell.textLabel()->font(), Fonts::font("HelveticaNeue-Light", 13));
    // The one-point border is drawn in "#ececec".
    const QImage shot = cell.grab().toImage();
    // (40, 0) is the middle of the top edge and (0, 15) the middle of the left edge, so both lie
    // on the one-point border.
    EXPECT_EQ(shot.pixelColor(40, 0), QColor("#ececec"));
    EXPECT_EQ(shot.pixelColor(0, 15), QColor("#ececec"));
}

TEST_F(SharedCellsTest, HeaderViewRegistersUnderEitherIdentifier) {
    KXCollectionReusableView header;
    EXPECT_EQ(header.reuseIdentifier(), "KXCollectionReusableView");
    KXCollectionReusableView other(KXCollectionReusableView::kHeaderCellIdentifier);
    EXPECT_EQ(other.reuseIdentifier(), "HeaderCell");
    other.resize(300, 30);
    other.show();
    // Once shown, the title label begins to the right of the icon's right edge.
    EXPECT_GT(other.titleLAbel()->geometry().left(), other.iconView()->geometry().right());
}
