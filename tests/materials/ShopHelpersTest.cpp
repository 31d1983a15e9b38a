// The shop's helpers: the split of a column list into the two tables' arrays, keeping the category
// table and the content table in step (real tables, no window needed), and the coin badge over a
// window.
#include "materials/KXShopCoins.h"
#include "materials/KXShoplHelper.h"

#include "foundation/KXLinks.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSUserProfile.h"
#include "support/TestHome.h"
#include "ui/Button.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

TEST(ShopHelper, AColumnListSplitsIntoParallelArrays) {
    // Two columns with three and no packages; the packages with 2, 0 and 1 resources of 1 or 2 atoms.
    const QJsonArray columns = QJsonDocument::fromJson(R"([
        {"id": "71", "name": "stickers", "package_list": [
            {"package_id": 1, "res_list": [{"res_id": 11, "resatom_list": [{"resatom_id": 111}]},
                                           {"res_id": 12, "resatom_list": [{"resatom_id": 121}, {"resatom_id": 122}]}]},
            {"package_id": 2},
            {"package_id": 3, "res_list": [{"res_id": 31}]}]},
        {"id": "72", "name": "empty", "package_list": []}
    ])")
                                   .array();
    const auto list = JSCloudFullModel::listFromJson(columns);
    ASSERT_EQ(list.size(), 2);
    int calls = 0;
    KXShoplHelper::pauseDataWith(
        list, [&](const auto& categories, const auto& packages, const auto& reslists, const auto& resatoms) {
            ++calls;
            EXPECT_EQ(categories, list);
            ASSERT_EQ(packages.size(), 2);
            EXPECT_EQ(packages.at(0).size(), 3);
            EXPECT_TRUE(packages.at(1).isEmpty());
            ASSERT_EQ(reslists.size(), 2);
            ASSERT_EQ(reslists.at(0).size(), 3);
            EXPECT_EQ(reslists.at(0).at(0).size(), 2);
            EXPECT_TRUE(reslists.at(0).at(1).isEmpty());
            EXPECT_EQ(reslists.at(0).at(2).size(), 1);
            EXPECT_TRUE(reslists.at(1).isEmpty());
            ASSERT_EQ(resatoms.size(), 2);
            EXPECT_EQ(resatoms.at(0).at(0).at(1).size(), 2); // package 1, resource 12
            EXPECT_EQ(resatoms.at(0).at(0).at(1).at(1)->resatom_id.value_or(0), 122);
            EXPECT_TRUE(resatoms.at(0).at(2).at(0).isEmpty()); // a resource without atoms
            EXPECT_TRUE(resatoms.at(1).isEmpty());
        });
    EXPECT_EQ(calls, 1); // at once

    KXShoplHelper::pauseDataWith(KXShoplHelper::Columns(),
                                 [&](const auto& a, const auto& b, const auto& c, const auto& d) {
                                     ++calls;
                                     EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty());
                                 });
    EXPECT_EQ(calls, 2);
    KXShoplHelper::pauseDataWith(std::nullopt,
                                 [&](const auto&, const auto&, const auto&, const auto&) { ++calls; });
    EXPECT_EQ(calls, 2); // no list: no call
}

TEST(ShopHelper, ATappedCategoryScrollsToItsSectionUnlessItIsInTheLastScreenful) {
    struct Case {
        double top;     // the section's top
        double content; // content height
        double frame;   // table height
        std::optional<double> offset;
    };
    const QList<Case> cases{
        {132, 528, 200, 132},          // far from the end: its top at the table's top
        {396, 528, 200, 392},          // in the last screenful, lower half: the end, plus 64
        {350, 528, 200, 392},          // H − y = 178 ≤ F
        {90, 280, 200, std::nullopt},  // in the last screenful, upper half: stays
        {100, 300, 200, std::nullopt}, // exactly half
        {150, 180, 200, 44},           // all fits, lower half
        {0, 100, 400, std::nullopt},   // all fits, first section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(KXShoplHelper::contentOffsetForSection(c.top, c.content, c.frame), c.offset);
    }
}

// Four sections of three 44-point rows, or one row per section for the category table.
class SectionsSource : public QObject, public TableViewDataSource {
  public:
    explicit SectionsSource(int rows) : m_rows(rows) {}
    int numberOfSectionsInTableView(TableView*) override { return m_rows == 1 ? 1 : 4; }
    int numberOfRowsInSection(TableView*, int) override { return m_rows == 1 ? 4 : m_rows; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier("row");
        return cell ? cell : new TableViewCell(TableViewCell::Style::Default, "row");
    }

  private:
    int m_rows;
};

TEST(ShopHelper, TheTwoTablesKeepInStep) {
    SectionsSource contentSource(3);
    SectionsSource categorySource(1);
    TableView content;
    TableView categories;
    content.setSectionHeaderHeight(0);
    content.setSectionFooterHeight(0);
    content.setDataSource(&contentSource);
    categories.setDataSource(&categorySource);
    content.resize(300, 200);
    categories.resize(80, 200);
    content.reloadData();
    categories.reloadData();
    ASSERT_DOUBLE_EQ(content.contentSize().height(), 528);

    content.setContentOffset(QPointF(0, 140));
    KXShoplHelper::scrollTableView(&content, &categories);
    ASSERT_TRUE(categories.indexPathForSelectedRow().has_value());
    EXPECT_EQ(*categories.indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    EXPECT_DOUBLE_EQ(categories.contentOffset().y(), 0); // selected without scrolling

    KXShoplHelper::tableViewSetcontentOffsetWithIndexPath(&content, IndexPath::forRow(3, 0));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return qFuzzyCompare(content.contentOffset().y(), 392.0); }, 3000))
        << content.contentOffset().y();
    // An index outside the sections does nothing.
    KXShoplHelper::tableViewSetcontentOffsetWithIndexPath(&content, IndexPath::forRow(9, 0));
    TestSupport::settle(100);
    EXPECT_DOUBLE_EQ(content.contentOffset().y(), 392);
}

TEST(ShopCoins, TheBadgeShowsTheBalanceInTheWindowsCornerUntilHidden) {
    Window window(QSize(375, 667));
    window.makeKeyAndVisible();
    auto profile = std::make_shared<JSUserProfile>();
    profile->coins = 320;
    {
        KXShopCoins nobody; // no signed-in profile: 0
        ASSERT_TRUE(nobody.coinsBtn());
        EXPECT_EQ(nobody.coinsBtn()->currentTitle(), "0");
    }
    KXLinks::account().currentProfile = [profile]() { return profile; };
    KXShopCoins badge;
    Button* button = badge.coinsBtn();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parentWidget(), &window);
    EXPECT_EQ(button->geometry(), QRect(306, 598, 54, 54));
    EXPECT_EQ(button->currentTitle(), "320");
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));

    profile->coins = 290;
    badge.updateConisConunt();
    EXPECT_EQ(button->currentTitle(), "290");
    // It stays on top of what the window gains later.
    auto* later = new QWidget(&window);
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->geometry(), QRect(306, 598, 54, 54));
    EXPECT_GT(window.children().indexOf(button), window.children().indexOf(later));

    badge.hideCoins();
    EXPECT_FALSE(badge.coinsBtn());
    badge.updateConisConunt(); // nothing to update
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<Button*>("shopCoins").isEmpty());
    KXLinks::reset();
}

} // namespace
