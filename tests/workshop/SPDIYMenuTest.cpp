// The beauty menu of a placed character against the test server: tabs and their events, the "new"
// flags (clothes tab and dresses segment share one), the package source (loading, failure and retry,
// the new mark dropped once, package parts asked once), the pose source following the clothes, the
// shop's reports, and the panel's grids, which scroll from a drag on a cell and open where they were left.
#include "WorkshopServer.h"

#include "core/FileUtil.h"
#include "materials/KXDownloadManager.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "support/AnalyticsRecorder.h"
#include "workshop/KXSPDIYMenuPanel.h"
#include "workshop/KXSPDIYResViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

class SPDIYMenuTest : public WorkshopTest::ServerFixture {
  protected:
    // A saved beauty character as the editor places it (ch802 is a man).
    KXCharacterEntityPtr
    placedCharacter(const QString& key = QStringLiteral("app/characters/jsons/ch802_51aa.json")) {
        QString path;
        KXDownloadManager::sharedInstance().downloadCharacterJsonWithJsonPath(
            key, QString(), {},
            [&path](const QString& p, std::optional<KXError> e) { path = e ? QStringLiteral("-") : p; });
        EXPECT_TRUE(waitFor([&path] { return !path.isEmpty(); }));
        const QJsonObject document = QJsonDocument::fromJson(FileUtil::readAll(path)).object();
        auto character = KXCharacterEntity::initWithData(document, QSizeF(640, 400));
        character->configDirectionFromJSON(document, true);
        return character;
    }
    bool settled(KXSPDIYSourceBase* source) {
        return waitFor([source] { return source->status() != KXSPDIYLoadStatus::Loading; });
    }
    AnalyticsRecorder analytics;
};

TEST_F(SPDIYMenuTest, TabsSegmentsAndTheirEvents) {
    KXSPDIYResViewModel model(placedCharacter());
    EXPECT_EQ(model.tabInfo(), (QStringList{"action", "clothes", "head"}));
    EXPECT_EQ(model.tabSelectedIcons().at(1), QStringLiteral("sp_clothes_s"));
    for (int bad : {-1, 3})
        model.selectTab(bad);
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_TRUE(analytics.names().isEmpty());
    model.selectTab(2);
    EXPECT_EQ(model.segmentInfo(), (QStringList{"hairs", "facialsets", "faces"}));
    model.selectTab(1);
    EXPECT_EQ(model.segmentInfo(), QStringList{"bodies"});
    EXPECT_EQ(analytics.names(), (QStringList{"UM_C_SPDIY_TAB_HEAD", "UM_C_SPDIY_TAB_CLOTH"}));
    EXPECT_EQ(model.genderOfCharacter(), 1);
    const QList<QPair<QString, qint64>> categories{
        {"hairs", 1}, {"faces", 2}, {"facialsets", 3}, {"bodies", 4}, {"x", 4}};
    for (const auto& [key, category] : categories)
        EXPECT_EQ(KXSPDIYResViewModel::categoryOfKey(key), category) << key.toStdString();
    EXPECT_EQ(KXSPDIYResViewModel::keyForCategory(5), QString());
}

TEST_F(SPDIYMenuTest, NewFlagsComeFromTheServerAndClearInMemory) {
    KXSPDIYResViewModel model(placedCharacter());
    // A man has a new hair (so a new head) and new clothes; no new face or expression.
    ASSERT_TRUE(waitFor([&model] { return model.tabNewStatusAtIndex(1); }));
    EXPECT_FALSE(model.tabNewStatusAtIndex(0)); // poses never show a mark
    EXPECT_TRUE(model.tabNewStatusAtIndex(2));
    model.selectTab(2);
    EXPECT_FALSE(model.segmentNewStatusAtIndex(1)); // facial sets
    EXPECT_FALSE(model.segmentNewStatusAtIndex(2)); // faces
    // Selecting the dresses segment clears the clothes tab as well: they share category 4.
    model.selectTab(0);
    ASSERT_TRUE(model.tabNewStatusAtIndex(1));
    model.selectTab(1);
    EXPECT_FALSE(model.tabNewStatusAtIndex(1));
    EXPECT_FALSE(model.segmentNewStatusAtIndex(0));
    // The next refresh brings back what the server says.
    model.updateCategoriesStatus();
    EXPECT_TRUE(waitFor([&model] { return model.tabNewStatusAtIndex(1); }));
}

TEST_F(SPDIYMenuTest, APackageSourceLoadsFailsRetriesAndDropsTheNewMarkOnce) {
    KXSPDIYResViewModel model(placedCharacter());
    model.selectTab(2);
    server.setOverride("Spdiy", "package_category_list_comic", TestReply::raw(500, "down"), 1);
    KXSPDIYSourceBase* source = model.dataSourceAtIndex(0);
    auto* hairs = model.packageSourceForKey(QStringLiteral("hairs"));
    ASSERT_EQ(source, hairs);
    EXPECT_EQ(hairs->status(), KXSPDIYLoadStatus::Loading);
    EXPECT_EQ(hairs->numberOfItems(), 0);
    EXPECT_EQ(hairs->emptyState().title, QStringLiteral("LOADING_MATERIAL"));
    ASSERT_TRUE(settled(hairs));
    EXPECT_EQ(hairs->status(), KXSPDIYLoadStatus::Failed);
    EXPECT_EQ(hairs->emptyState().buttonImage, QStringLiteral("C_reloadSection"));
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_C_ERROR_NET")));
    EXPECT_EQ(server.lastRequest("Spdiy", "package_category_list_comic")->queryValue("category"),
              QStringLiteral("1"));
    EXPECT_EQ(server.lastRequest("Spdiy", "package_category_list_comic")->queryValue("sex"),
              QStringLiteral("1"));

    hairs->retry();
    ASSERT_TRUE(settled(hairs));
    ASSERT_EQ(hairs->status(), KXSPDIYLoadStatus::Idle);
    EXPECT_FALSE(hairs->needToUpdate);
    EXPECT_EQ(hairs->numberOfItems(), 4); // the shop cell and a man's three hair styles
    EXPECT_FALSE(hairs->emptyState().shown);
    EXPECT_TRUE(hairs->cells().at(1).isNew);
    EXPECT_FALSE(hairs->cells().at(2).isNew);

    // A package marked new: the mark goes at once and the server hears it once; its parts are asked once.
    hairs->didSelectItemAtIndex(1);
    EXPECT_FALSE(hairs->cells().at(1).isNew);
    ASSERT_TRUE(waitFor([this] { return requestCount("Spdiy", "package_part_info") == 1; }));
    EXPECT_TRUE(waitFor([&hairs] { return hairs->packagesData().at(0)->res_list.has_value(); }));
    EXPECT_TRUE(waitFor([this] { return requestCount("Spdiy", "spdiy_remove_tag") == 1; }));
    hairs->didSelectItemAtIndex(1);
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Spdiy", "package_part_info"), 1);
    EXPECT_EQ(requestCount("Spdiy", "spdiy_remove_tag"), 1);
    // The exchange put the package's hair on the character (its last hair record names it).
    qint64 hair = 0;
    for (const auto& record : hairs->packagesData().at(0)->res_list.value_or(KXSPDIYRecords()))
        if (record && record->category.value_or(0) == 1)
            hair = record->res_id.value_or(0);
    ASSERT_NE(hair, 0);
    EXPECT_TRUE(waitFor([&model, hair] { return model.characterEntity()->model().resHairId() == hair; }));

    // A prepared source fetches again only when marked.
    const int lists = requestCount("Spdiy", "package_category_list_comic");
    model.dataSourceAtIndex(0);
    EXPECT_EQ(requestCount("Spdiy", "package_category_list_comic"), lists);
    model.rebackDelegateForKXSPDIYShopViewControllerWithCategoryIDAndPackageID(1, 65);
    EXPECT_TRUE(hairs->needToUpdate);
    model.spdiyShopViewWillDisappear(); // the hairs segment is selected: it fetches at once
    EXPECT_TRUE(
        waitFor([this, lists] { return requestCount("Spdiy", "package_category_list_comic") == lists + 1; }));
}

TEST_F(SPDIYMenuTest, ThePoseSourceFollowsTheClothes) {
    KXSPDIYResViewModel model(placedCharacter());
    const qint64 clothes = model.characterEntity()->model().resClothId();
    KXSPDIYSourceBase* poses = model.dataSourceAtIndex(0);
    ASSERT_EQ(poses, model.resDataSource());
    ASSERT_TRUE(settled(poses));
    EXPECT_EQ(server.lastRequest("Spdiy", "cloth_action_list")->queryValue("res_id"),
              QString::number(clothes));
    ASSERT_GT(poses->numberOfItems(), 0);
    model.dataSourceAtIndex(0);
    EXPECT_EQ(requestCount("Spdiy", "cloth_action_list"), 1);

    // A pose (the shirt waving, after the shirt standing): its records once, then from the source's memory.
    poses->didSelectItemAtIndex(1);
    ASSERT_TRUE(waitFor([this] { return requestCount("Spdiy", "cloth_action_info") == 1; }));
    ASSERT_TRUE(waitFor([&model] { return model.resDataSource()->hasLoadedPose(3101); }));
    poses->didSelectItemAtIndex(1);
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Spdiy", "cloth_action_info"), 1);

    // New clothes set the pose source's clothes at once; the next showing asks for their poses.
    auto clothesRecord = std::make_shared<JSSPDIYResInfo>();
    clothesRecord->res_id = 4444;
    clothesRecord->category = 4;
    model.dataSourceDidSelectResData(nullptr, {clothesRecord}, 4);
    EXPECT_EQ(model.resDataSource()->clothResID, 4444);
    model.dataSourceAtIndex(0);
    EXPECT_TRUE(waitFor([this] { return requestCount("Spdiy", "cloth_action_list") == 2; }));
    EXPECT_EQ(server.lastRequest("Spdiy", "cloth_action_list")->queryValue("res_id"), QStringLiteral("4444"));
}

} // namespace

namespace {

// The menu on screen, as the editor lays it over its lower part: tabs, segments, the grid's cells and
// a retry from the failure state.
TEST_F(SPDIYMenuTest, ThePanelShowsTheSelectedSegmentsGridAndRetries) {
    show(new ViewController);
    auto* panel = new KXSPDIYMenuPanel(placedCharacter(), top(), window->rootViewController()->view());
    panel->setGeometry(0, 400, 375, KXSPDIYMenuPanel::kHeight);
    panel->show();
    server.setOverride("Spdiy", "package_category_list_comic", TestReply::raw(500, "down"), 1);
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("tab2")));
    EXPECT_EQ(panel->viewModel()->selectedIndex(), 2);
    ASSERT_TRUE(waitFor([panel] {
        return UiDriver::findButton(panel, QStringLiteral("gridEmpty")) != nullptr &&
               UiDriver::showsText(panel, QStringLiteral("LOAD_MATERIAL_ERROR"));
    }));
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("gridEmpty")));
    ASSERT_TRUE(waitFor([panel] { return panel->grid()->cellCount() == 4; })); // the shop and three hairs
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("partCell2")));
    EXPECT_TRUE(waitFor([this] { return requestCount("Spdiy", "package_part_info") == 1; }));
}

TEST_F(SPDIYMenuTest, ThePanelsGridsScrollFromACellAndOpenWhereTheyWereLeft) {
    // Twenty packages in every category: each grid is taller than the panel.
    QJsonArray packages;
    for (int i = 0; i < 20; ++i)
        packages.append(
            QJsonObject{{"id", 700 + i},
                        {"title", QStringLiteral("package %1").arg(i)},
                        {"category", 1},
                        {"title_thumb", QStringLiteral("app/spdiy/packages/p%1.png").arg(700 + i)},
                        {"price", 0},
                        {"is_new", 0},
                        {"has_buy", 1}});
    server.setOverride("Spdiy", "package_category_list_comic",
                       TestReply::json(QJsonObject{{"status", "ok"},
                                                   {"message", "ok"},
                                                   {"data", QJsonObject{{"package_base_list", packages}}}}));
    show(new ViewController);
    auto* panel = new KXSPDIYMenuPanel(placedCharacter(), top(), window->rootViewController()->view());
    panel->setGeometry(0, 400, 375, KXSPDIYMenuPanel::kHeight);
    panel->show();
    KXPartGridView* grid = panel->grid();
    const auto showsAll = [grid] { return grid->cellCount() == 21; };
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("tab2"))); // hairs, facial sets, faces
    ASSERT_TRUE(waitFor(showsAll));
    AnimationClock::finishAll();
    ASSERT_GT(grid->contentSize().height(), grid->height() + 100);

    // A drag that starts on a cell scrolls the grid and picks nothing; a tap on it still picks.
    // The cell by its name each time: a reload of the source (its flags) rebuilds the grid.
    const auto centreOfCell = [this, grid] {
        QWidget* cell = UiDriver::findWidget(grid, QStringLiteral("partCell6")); // second row
        EXPECT_NE(cell, nullptr);
        return cell ? cell->mapTo(window.get(), cell->rect().center()) : QPoint();
    };
    const QPoint from = centreOfCell();
    UiDriver::drag(window.get(), from, from - QPoint(0, 60), 100, 5, 300);
    AnimationClock::finishAll();
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 60));
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Spdiy", "package_part_info"), 0);
    UiDriver::tapAt(window.get(), centreOfCell());
    EXPECT_TRUE(waitFor([this] { return requestCount("Spdiy", "package_part_info") == 1; }));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 60));

    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("segment1"))); // facial sets, never scrolled
    ASSERT_TRUE(waitFor(showsAll));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 0));
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("segment0")));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 60));
    // Another tab and back: the head tab opens on the hairs where they were.
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("tab1")));
    ASSERT_TRUE(waitFor(showsAll));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 0));
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("tab2")));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 60));
}

} // namespace
