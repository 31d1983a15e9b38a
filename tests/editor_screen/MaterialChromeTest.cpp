// The editor's material chrome end to end against the test server: tabs and segments, the select
// panel's grid over server packages, picks onto the page and into the recent lists, failed section
// loads with their reload, clearing layers and adding pages from the chrome.
#include "EditorSessionFixture.h"

#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawEntity.h"
#include "editor_panels/KXMaterialDataSource.h"
#include "editor_panels/KXMaterialSections.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "support/AnalyticsRecorder.h"
#include "ui/CollectionView.h"
#include "ui/UiDriver.h"
#include "uikit/KXMaterialPageControl.h"
#include "uikit/KXScrollableSegmentBar.h"

#include <QJsonArray>
#include <QLabel>

using namespace EditorSessionTest;

namespace {

// A server package of `count` resources, each with one atom "app/packages/atoms/a<id>.png".
QJsonObject chromePackage(int id, int category, int count) {
    // Each resource id is the package id times 100 plus its index, so package 330 yields 33000 to
    // 33005, and index 1 gives 33001, the atom path the pick test serves.
    QJsonArray resources;
    for (int i = 0; i < count; ++i) {
        const int resId = id * 100 + i;
        const QJsonObject atom{{"resatom_id", resId},
                               {"name", QString("atom%1").arg(resId)},
                               {"code", QString("c%1").arg(resId)},
                               {"filename", QString("app/packages/atoms/a%1.png").arg(resId)},
                               {"data", ""},
                               {"is_animated", 0},
                               {"frames", 1},
                               {"fps", 0},
                               {"bound_x", 100},
                               {"bound_y", 60},
                               {"default_x", 50},
                               {"default_y", 30},
                               {"resman_res_id", resId},
                               {"resman_category_id", category}};
        // Each resource carries exactly one atom. Its thumbnail path uses the same id, which is
        // why a recorded pick's thumb can be predicted as the public files base plus
        // "app/packages/thumbs/t<id>.png".
        resources.append(QJsonObject{{"resatom_id", resId},
                                     {"name", QString("res%1").arg(resId)},
                                     {"code", QString("r%1").arg(resId)},
                                     {"title", "r"},
                                     {"tag", ""},
                                     {"thumbnail", QString("app/packages/thumbs/t%1.png").arg(resId)},
                                     {"res_id", resId},
                                     {"resatom_list", QJsonArray{atom}}});
    }
    // The package's count field mirrors `count` even when no resources are attached, so a listing
    // copy built with zero has a count of 0.
    QJsonObject package{{"package_id", id},
                        {"name", QString("Pack %1").arg(id)},
                        {"cloud_columns_id", 7},
                        {"sp_type", 0},
                        {"item_id", 1},
                        {"title_image", QString("app/packages/titles/p%1.png").arg(id)},
                        {"price", 0},
                        {"count", count},
                        {"category_id", category},
                        {"has_buy", 1}};
    // With a count of 0 there is no res_list key at all. serveOnePackage relies on this so the
    // listing reply carries no items and they arrive only with the package's first load.
    if (count > 0)
        package.insert("res_list", resources);
    return package;
}

// A solid 100 by 60 picture, the same size as the atoms' bound_x and bound_y, served as the bytes
// of a fetched atom.
QByteArray chromePng(QColor colour) {
    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(colour);
    return EditorTest::pngOf(image);
}

} // namespace

// Editor sessions against the test server, with leftovers from earlier runs removed before each
// test.
class MaterialChrome : public EditorSession {
  protected:
    // Every test starts from empty recent lists and an empty resource cache, so checks such as one
    // recent entry or a cached atom file reflect only that test's picks.
    void SetUp() override {
        EditorSession::SetUp();
        // The public-files base resolves to the test server, so relative atom and thumbnail paths
        // are fetched from it and stored thumbs begin with server.publicFilesBase().
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        // Recent picks are kept per kind under "Recent_<kind>", so each kind's key is removed.
        for (const char* kind : {"CHAR", "BG", "FG", "EFFECT", "PROP", "FREETEXT", "DIALOG"})
            Preferences::standard().remove(QStringLiteral("Recent_%1").arg(QLatin1String(kind)));
        QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
    }

    // The user's package list of every kind holds one package (items come with its first load).
    void serveOnePackage(int id, int category, int count) {
        // The listing entry has no res_list, so the package's items come only from the
        // package_info_static reply below.
        QJsonObject listed = chromePackage(id, category, 0);
        server.setOverride("CloudPackage", "my_package_category", TestReply::ok(QJsonArray{listed}));
        server.setOverride("CloudPackage", "package_info_static",
                           TestReply::ok(chromePackage(id, category, count)));
    }
};

// Only the shown chrome is checked here; no package is served.
TEST_F(MaterialChrome, TheChromeShowsTheTabsAndTheFirstPageNumber) {
    DrawViewController* editor = open();
    KXCreateLayoutHelper* helper = editor->layoutHelper();
    ASSERT_NE(helper, nullptr);
    // runUntil keeps driving the editor until the predicate holds, so the segment bar is read only
    // once it is visible.
    ASSERT_TRUE(runUntil(editor, [&] { return helper->scrollableSegmentBar()->isVisible(); }));
    // Six items, one per tab in KXLocalResViewModel's order (BG, CHAR, PROP, FG, TEXT, CLEAR);
    // index 5 is the last, CLEAR, and it carries the separator line.
    EXPECT_EQ(helper->scrollableSegmentBar()->items().size(), 6);
    EXPECT_TRUE(helper->scrollableSegmentBar()->items().at(5)->showSeparatorLine);
    // The page label is two digits, zero-padded.
    EXPECT_EQ(helper->pageLabel()->text(), "01");
    // BG's segments wait in the second menu.
    QStringList kinds;
    // BG is the tab selected on open, so the menu's buttons carry BG's segment kinds in their info
    // field.
    for (const KXCreateMenuItem& item : helper->menuView()->buttonDataArray())
        kinds.append(item.info);
    EXPECT_EQ(kinds, QStringList({"BG", "PHOTO", "COLOR"}));
    helper->setBlockIndex(12);
    EXPECT_EQ(helper->pageLabel()->text(), "12");
}

// The package uses category 2, which lands it among CHAR's sections as the fourth, cloud section.
TEST_F(MaterialChrome, TabsWithoutSegmentsOpenTheirPanelAndEmptyTheMenu) {
    serveOnePackage(310, 2, 3);
    AnalyticsRecorder analytics;
    DrawViewController* editor = open();
    // Tab index 1 is CHAR in the model's tab order.
    tapTab(editor, 1); // CHAR
    KXMaterialSelectPanel* panel = panelOf(editor);
    EXPECT_TRUE(panel->isShown());
    // CHAR has no segments (segmentTitles is empty for tab 1 in the model test), so the panel
    // opens directly and the menu is hidden with no buttons.
    EXPECT_FALSE(editor->layoutHelper()->menuView()->isShown());
    EXPECT_TRUE(editor->layoutHelper()->menuView()->buttonDataArray().isEmpty());
    EXPECT_TRUE(analytics.names().contains("UM_C_TAB_CHAR"));
    const auto source = sourceOf(editor, "CHAR");
    // Sections are read only after the data source reports its preparation complete.
    ASSERT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
    // Recent, beauty characters, cute characters, then the user's package.
    const auto& sections = source->resourceArr();
    ASSERT_EQ(sections.size(), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXRecentData>(sections.at(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<KXSPCharacterData>(sections.at(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<KXCharacterData>(sections.at(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<KXCloudResData>(sections.at(3)));
    // The strip holds one cell per section.
    EXPECT_EQ(panel->stripCells().size(), 4);
    // Reaching the character sections is counted: the cute characters and CHAR's recent picks.
    const struct {
        int section;
        const char* event;
    } reached[] = {{2, "UM_C_RES_CHARACTER"}, {1, nullptr}, {3, nullptr}, {0, "UM_C_RES_RECENTCHAR"}};
    for (const auto& step : reached) {
        SCOPED_TRACE(step.section);
        // Clearing before each tap confines the check to that tap's events.
        analytics.clear();
        tapStrip(panel, step.section);
        // Only UM_C_RES_ names are compared, so other events a tap may send do not affect the
        // result.
        const QStringList counted = analytics.names().filter("UM_C_RES_");
        EXPECT_EQ(counted, step.event ? QStringList{QString::fromLatin1(step.event)} : QStringList());
    }
}

TEST_F(MaterialChrome, TheGridReadsEachPageLineByLine) {
    // Eleven items fill one page of ten (five columns by two lines) and leave one for a second
    // page, so the page control shows 2.
    serveOnePackage(320, 2, 11);
    DrawViewController* editor = open();
    tapTab(editor, 1);
    KXMaterialSelectPanel* panel = panelOf(editor);
    const auto source = sourceOf(editor, "CHAR");
    ASSERT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
    tapStrip(panel, 3);
    // The package section loads its items on first reach, so the test waits for the reply's 11
    // items to land.
    ASSERT_TRUE(runUntil(editor, [&] { return source->resourceArr().at(3)->resourcesCount() == 11; }));
    EXPECT_EQ(panel->currentSection(), 3);
    EXPECT_EQ(panel->headerTitle(), "Pack 320");
    // Cells run down each column; the top line shows items 0-4, the bottom line 5-9.
    EXPECT_EQ(panel->visibleItems(), QList<qint64>({0, 5, 1, 6, 2, 7, 3, 8, 4, 9}));
    EXPECT_TRUE(panel->pageControl()->isVisibleTo(panel));
    EXPECT_EQ(panel->pageControl()->numberOfPages(), 2);
    // A swipe to the next page shows item 10 alone, top left.
    UiDriver::drag(panel->gridView(), QPoint(300, 40), QPoint(100, 40));
    // Empty cells report -1. Page two holds only item 10, so the first slot is 10 and the other
    // nine are -1.
    EXPECT_EQ(panel->visibleItems(), QList<qint64>({10, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(panel->pageControl()->currentPage(), 1);
}

TEST_F(MaterialChrome, PickingACloudCharacterFetchesPlacesAtHalfScaleAndRecordsIt) {
    serveOnePackage(330, 2, 6);
    // Only the atom of resource 33001 is served; other atom paths have no override.
    server.setPathOverride("/resources/app/packages/atoms/a33001.png",
                           TestReply::raw(200, chromePng(Qt::red), "image/png"));
    DrawViewController* editor = open();
    tapTab(editor, 1);
    KXMaterialSelectPanel* panel = panelOf(editor);
    const auto source = sourceOf(editor, "CHAR");
    ASSERT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
    tapStrip(panel, 3);
    ASSERT_TRUE(runUntil(editor, [&] { return source->resourceArr().at(3)->resourcesCount() == 6; }));
    const auto canvas = wizard(editor)->getBlockCanvas();
    // The entity count before the pick lets the test detect exactly one new entity.
    const qsizetype before = canvas->allDrawEntities().size();
    // Cell index 2 in the column-by-column order (0, 5, 1, ...) is item 1, resource 33001.
    tapCell(panel, 2); // top line, second column: item 1
    ASSERT_TRUE(runUntil(editor, [&] { return canvas->allDrawEntities().size() == before + 1; }));
    const auto placed = canvas->allDrawEntities().last();
    // The placed character has an actual scale of 0.5.
    EXPECT_NEAR(placed->getActualScale(), 0.5, 1e-6);
    // The fetched atom is written to the resource cache at its relative server path. SetUp removed
    // the cache, so the file comes from this pick.
    EXPECT_TRUE(QFileInfo::exists(
        QDir(Settings::getResourcesCacheDirectory()).filePath("app/packages/atoms/a33001.png")));
    const QVariantList recent = KXRecentData::getRecentDataForInfo("CHAR");
    ASSERT_EQ(recent.size(), 1);
    const QVariantMap entry = recent.first().toMap();
    EXPECT_EQ(entry.value("info"), "CHAR");
    // The recent entry stores the thumbnail as a full link: the public files base followed by the
    // resource's relative thumbnail path.
    EXPECT_EQ(entry.value("thumb"), server.publicFilesBase() + "app/packages/thumbs/t33001.png");
    EXPECT_EQ(KXRecentData::getRecentDataEntity(entry).value("res_id").toInt(), 33001);
    // A picture that cannot be fetched places and records nothing.
    AnalyticsRecorder analytics;
    // Cell 4 is item 2, resource 33002, whose atom has no override on the server.
    tapCell(panel, 4); // item 2: no such file on the server
    ASSERT_TRUE(runUntil(editor, [&] { return analytics.names().contains("UM_C_RES_LOAD_FAIL"); }));
    // The failed fetch leaves the entity count and the recent list as they were after the first
    // pick.
    EXPECT_EQ(canvas->allDrawEntities().size(), before + 1);
    EXPECT_EQ(KXRecentData::getRecentDataForInfo("CHAR").size(), 1);
}

TEST_F(MaterialChrome, AFailedSectionLoadOffersAReload) {
    // The listing entry has no items, so reaching the section needs a package_info_static request,
    // which is set to fail.
    QJsonObject listed = chromePackage(340, 4, 0);
    server.setOverride("CloudPackage", "my_package_category", TestReply::ok(QJsonArray{listed}));
    server.setOverride("CloudPackage", "package_info_static", TestReply::raw(500, "down"), 1);
    DrawViewController* editor = open();
    // Tab index 2 is PROP.
    tapTab(editor, 2); // PROP
    KXMaterialSelectPanel* panel = panelOf(editor);
    const auto source = sourceOf(editor, "PROP");
    ASSERT_TRUE(runUntil(editor, [&] { return source->prepareDataComplete(); }));
    // Reaching strip section 1 triggers that section's load; the test waits until its status is
    // Failed.
    tapStrip(panel, 1);
    ASSERT_TRUE(
        runUntil(editor, [&] { return source->resourceArr().at(1)->status() == KXResourceData::Failed; }));
    // The failed section is shown through the panel's empty cell, with its reload button visible.
    auto* empty = panel->emptyCell();
    ASSERT_TRUE(empty->isVisibleTo(panel));
    EXPECT_EQ(empty->status(), 2);
    EXPECT_TRUE(empty->button()->isVisibleTo(panel));
    // The override is replaced before the tap, so the reload request receives the three-item
    // package.
    server.setOverride("CloudPackage", "package_info_static", TestReply::ok(chromePackage(340, 4, 3)));
    AnalyticsRecorder analytics;
    UiDriver::tapAt(empty->button(), empty->button()->rect().center());
    // The tap records exactly one event, the reload, and nothing else.
    EXPECT_EQ(analytics.names(), QStringList({"UM_C_PACKAGE_RELOAD"}));
    // The loading look shows at once, then the items.
    EXPECT_EQ(empty->status(), 1);
    ASSERT_TRUE(runUntil(editor, [&] { return source->resourceArr().at(1)->resourcesCount() == 3; }));
    // Once the items land, the empty cell hides and the grid's first slot shows item 0.
    EXPECT_FALSE(empty->isVisibleTo(panel));
    EXPECT_EQ(panel->visibleItems().first(), 0);
}

TEST_F(MaterialChrome, EffectsNeedNoServerAndLandOnThePage) {
    DrawViewController* editor = open();
    // Tab index 3 is FG. EFFECT has no tab of its own (indexOfTabInfo returns -1), so it is
    // reached through FG's menu button.
    tapTab(editor, 3); // FG
    ASSERT_TRUE(UiDriver::tap(editor->view(), "createMenu_EFFECT"));
    // Animations are completed at once so the panel is settled before it is read.
    AnimationClock::finishAll();
    const auto source = sourceOf(editor, "EFFECT");
    // Effects are ready without waiting, so no runUntil is needed here.
    EXPECT_TRUE(source->prepareDataComplete());
    EXPECT_EQ(source->resourceArr().size(), 2);
    KXMaterialSelectPanel* panel = panelOf(editor);
    tapStrip(panel, 1);
    tapCell(panel, 0);
    const auto canvas = wizard(editor)->getBlockCanvas();
    // The first cell of section 1 sets the canvas particle type to "rain".
    EXPECT_EQ(canvas->particleType(), "rain");
    EXPECT_EQ(KXRecentData::getRecentDataForInfo("EFFECT").size(), 1);
    // A pick from the recent section places it again without a second entry.
    tapStrip(panel, 0);
    AnimationClock::finishAll();
    ASSERT_EQ(panel->visibleItems().first(), 0);
    // The particle type is cleared, so the next check shows that the recent pick itself applies
    // "rain" again.
    canvas->setParticleType(QString());
    tapCell(panel, 0);
    EXPECT_EQ(canvas->particleType(), "rain");
    // Picking from the recent section leaves the recent list at one entry.
    EXPECT_EQ(KXRecentData::getRecentDataForInfo("EFFECT").size(), 1);
    // No package listing was requested during the whole effects flow.
    EXPECT_TRUE(server.requestsFor("CloudPackage", "my_package_category").isEmpty());
}

TEST_F(MaterialChrome, ClearingTheForegroundKeepsTheMenuOpen) {
    AnalyticsRecorder analytics;
    UiRecorder ui;
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    // A foreground is set first so the clear has something to remove.
    canvas->setFgImage(QDir(Settings::getResourcesDirectory()).filePath("props/cup.png"));
    // Tab index 5 is CLEAR, whose segments clear the background, the foreground and the effect.
    tapTab(editor, 5); // CLEAR
    ASSERT_TRUE(editor->layoutHelper()->menuView()->isShown());
    ASSERT_TRUE(UiDriver::tap(editor->view(), "createMenu_CLEAR_FG"));
    EXPECT_TRUE(canvas->fgImage().isEmpty());
    // Clearing shows a toast, and the menu remains shown afterwards.
    EXPECT_TRUE(ui.toasts().contains(QString::fromUtf8("前景已擦除")));
    EXPECT_TRUE(editor->layoutHelper()->menuView()->isShown());
    EXPECT_TRUE(analytics.names().contains("UM_C_RM_FG"));
    // No event beginning with UM_C_MENU_ is recorded while clearing.
    for (const QString& name : analytics.names())
        EXPECT_FALSE(name.startsWith("UM_C_MENU_")) << name.toStdString();
}

TEST_F(MaterialChrome, TheAddPageButtonAddsAPageAfterTheCurrentOne) {
    DrawViewController* editor = open();
    KXCreateLayoutHelper* helper = editor->layoutHelper();
    ASSERT_TRUE(UiDriver::tap(editor->view(), "addPageButton"));
    // The add-page button opens a popup; its newBlockButton adds the page.
    ASSERT_TRUE(helper->popupView() && helper->popupView()->isVisible());
    ASSERT_TRUE(UiDriver::tap(helper->popupView(), "newBlockButton"));
    // The new page becomes current at block index 1, shown as "02".
    ASSERT_TRUE(runUntil(editor, [&] { return wizard(editor)->currentBlockIndex() == 1; }));
    EXPECT_EQ(helper->pageLabel()->text(), "02");
}

TEST_F(MaterialChrome, PicksAreRoutedByKind) {
    DrawViewController* editor = open();
    const auto model = editor->viewModel();
    const auto canvas = wizard(editor)->getBlockCanvas();
    AnalyticsRecorder analytics;
    // A background without a file name changes nothing but is still counted.
    const QString bgBefore = canvas->bgImage();
    // A BG record without a filename leaves the background unchanged but is still counted.
    model->didSelectedDrawEntity(QVariantMap{{"data", ""}}, "BG");
    EXPECT_EQ(canvas->bgImage(), bgBefore);
    EXPECT_TRUE(analytics.names().contains("UM_C_UES_RES_BG"));
    // A BG filename is resolved against the resources directory.
    model->didSelectedDrawEntity(QVariantMap{{"filename", "props/star.png"}}, "BG");
    EXPECT_EQ(canvas->bgImage(), QDir(Settings::getResourcesDirectory()).filePath("props/star.png"));
    struct Case {
        const char* name;
        QVariantMap record;
        QString info;
        int added;
    };
    // Each case lists the number of entities its record should add. The bubble needs its data
    // fields and the prop needs a full record, while PHOTO and TEXT picks add nothing here.
    const QList<Case> cases{
        {"bubble without fields", {{"data", "transparent"}}, "DIALOG", 0},
        {"bubble", {{"data", "transparent|bounds[0,0,10,10]"}, {"filename", ""}}, "DIALOG", 1},
        {"photo", {{"filename", "props/cup.png"}}, "PHOTO", 0},
        {"unknown kind", {{"filename", "props/cup.png"}}, "TEXT", 0},
        {"prop", EditorSessionTest::editorPropRecord("props/cup.png", 100, 60, 77).toVariantMap(), "PROP", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = canvas->allDrawEntities().size();
        model->didSelectedDrawEntity(c.record, c.info);
        EXPECT_EQ(canvas->allDrawEntities().size(), before + c.added);
    }
    // COLOR takes a QColor value rather than a map, and it sets the canvas background colour.
    model->didSelectedDrawEntity(QVariant::fromValue(QColor(Qt::blue)), "COLOR");
    EXPECT_EQ(canvas->bgColor(), QColor(Qt::blue));
}

// The view model is checked directly, without an editor session or server.
TEST(MaterialTabs, TabsSegmentsAndDataSources) {
    auto model = std::make_shared<KXLocalResViewModel>();
    EXPECT_EQ(model->tabInfo(), QStringList({"BG", "CHAR", "PROP", "FG", "TEXT", "CLEAR"}));
    EXPECT_EQ(model->tabKey(), "BG");
    EXPECT_EQ(model->tabSelectedIcons().first(), "C_BG_Tab_s");
    struct Case {
        QString info;
        qint64 index;
    };
    // FREETEXT and DIALOG map to the TEXT tab (4) and FG to its own tab (3); EFFECT and PHOTO map
    // to none (-1).
    for (const Case& c :
         QList<Case>{{"FREETEXT", 4}, {"DIALOG", 4}, {"FG", 3}, {"EFFECT", -1}, {"PHOTO", -1}})
        EXPECT_EQ(model->indexOfTabInfo(c.info), c.index) << c.info.toStdString();
    model->selectTab(1);
    EXPECT_TRUE(model->segmentTitles().isEmpty());
    // Index 9 is beyond the six tabs, so the selection stays on CHAR.
    model->selectTab(9); // out of range: ignored
    EXPECT_EQ(model->tabKey(), "CHAR");
    model->selectTab(5);
    EXPECT_EQ(model->segmentTitles(),
              QStringList({KXLocalizedString("Draw Clear BG"), KXLocalizedString("Draw Clear FG"),
                           KXLocalizedString("Draw Clear Effect")}));
    EXPECT_EQ(model->segmentSelectedIcons().first(), "C_BGBtn_s");
    // Repeated lookups of one kind return the same data source, different kinds return different
    // ones, and an empty kind returns null.
    EXPECT_EQ(model->dataSourceForInfo("FG"), model->dataSourceForInfo("FG"));
    EXPECT_NE(model->dataSourceForInfo("FG"), model->dataSourceForInfo("EFFECT"));
    EXPECT_EQ(model->dataSourceForInfo(""), nullptr);
}
