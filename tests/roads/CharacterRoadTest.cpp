// Roads of the character workshop: a user makes a classic character (a girl in a chosen top) and a
// beauty character (a lady with a bob), names each at the keyboard, and places both on a page
// of a new comic from the editor's character tab.
#include "WorkshopRoads.h"

#include "core/Localization.h"
#include "document/KXMaterialRecord.h"
#include "editor/KXCharacterEntity.h"
#include "store/JSCharacter.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "store/KXCharacter.h"
#include "workshop/KXCharactersViewController.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXLocalResDataSource.h"
#include "workshop/KXSPDIYCharactersViewController.h"
#include "workshop/KXSPDIYScene.h"
#include "workshop/KXSPDIYViewController.h"

#include <gtest/gtest.h>

using namespace EditorRoads;
using namespace WorkshopRoads;

namespace {

// Both characters must be saved through their builders, appear in their lists, and then be placed
// on one page with the top and hair chosen here.
TEST(CharacterRoad, AClassicAndABeautyCharacterAreMadeNamedAndPlacedOnAPage) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QString why;

    // A classic girl in a top of the built-in packages.
    ASSERT_TRUE(openWorkshop(app, QStringLiteral("classicCharacters"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("createWoman"))) << app.lastFailure().toStdString();
    // A QPointer, so it turns null once the builder closes after saving, which the wait after
    // naming relies on; up to 60 seconds to open.
    QPointer<KXDIYViewController> builder = app.waitForScreen<KXDIYViewController>(60000);
    ASSERT_TRUE(builder) << app.screenshot(QStringLiteral("character-no-builder")).toStdString();
    // The tabs are only used once the scene and the body data have loaded.
    ASSERT_TRUE(app.waitUntil([&] { return builder->scene() && builder->viewModel()->bodyData(); }));
    ASSERT_TRUE(tapNamed(app, QStringLiteral("tab1"))) << app.lastFailure().toStdString();
    // indexOf gives -1 when no "tops" segment exists, which the next assert stops on.
    const int tops = int(builder->viewModel()->segmentInfo().indexOf(QStringLiteral("tops")));
    ASSERT_GE(tops, 0);
    ASSERT_TRUE(tapNamed(app, QStringLiteral("segment%1").arg(tops))) << app.lastFailure().toStdString();
    KXLocalResDataSource* source = builder->viewModel()->dataSourceAtIndex(tops);
    // Part cells list the function cells first and then the packages, so package p is cell
    // functionsData.size() + p; with two function cells package 0 is partCell2. Packages are
    // opened in turn until one shows resources.
    for (int p = 0;
         p < source->packagesData.size() && !(source->resourcesData && !source->resourcesData->isEmpty());
         ++p) {
        // A package already opened with no resources is left through cell 0 before the next
        // package is tapped.
        if (source->resourcesData)
            ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell0"))); // back to the packages
        ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell%1").arg(source->functionsData.size() + p)));
    }
    ASSERT_TRUE(source->resourcesData && !source->resourcesData->isEmpty());
    // With resources listed, the cell just past the function cells is tapped, putting a top on the
    // girl.
    ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell%1").arg(source->functionsData.size())));
    const auto girl = builder->scene()->characterEntity();
    ASSERT_TRUE(girl->model().entities.contains(QStringLiteral("tops")));
    // Kept to check that the placed character wears the same top.
    const QString top =
        KXMaterialRecord::filename(girl->model().entities.value(QStringLiteral("tops")).record);
    ASSERT_TRUE(tapNamed(app, QStringLiteral("diySave"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(nameIt(app, QStringLiteral("Mia"))) << app.lastFailure().toStdString();
    // The classic character is saved through the "Comic" "character_add" reply.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("character_add")));
    ASSERT_TRUE(app.waitUntil([&] { return !builder; })) << "the builder stayed";
    auto* classics = app.waitForScreen<KXCharactersViewController>();
    ASSERT_TRUE(classics);
    ASSERT_TRUE(app.waitUntil([&] {
        for (const auto& character : classics->dataArray())
            if (character->name() == QLatin1String("Mia"))
                return true;
        return false;
    })) << app.screenshot(QStringLiteral("character-classic-list")).toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("charactersBack"))) << app.lastFailure().toStdString();
    app.settle(800);

    // A beauty lady with the hair of the hair tab's second package.
    ASSERT_TRUE(openWorkshop(app, QStringLiteral("beautyCharacters"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyCreateLady"))) << app.lastFailure().toStdString();
    // Up to 30 seconds for the beauty builder to open.
    QPointer<KXSPDIYViewController> beautyBuilder = app.waitForScreen<KXSPDIYViewController>(30000);
    ASSERT_TRUE(beautyBuilder);
    // The hair tab is only used once the lady's scene has parts.
    ASSERT_TRUE(app.waitUntil([&] {
        const auto lady =
            beautyBuilder->characterScene() ? beautyBuilder->characterScene()->characterEntity() : nullptr;
        return lady && !lady->model().entities.isEmpty();
    })) << app.screenshot(QStringLiteral("character-no-lady")).toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyTab1"))) << app.lastFailure().toStdString(); // hair
    // The second package (index 1) is used, so at least two must be listed.
    ASSERT_TRUE(app.waitUntil([&] { return beautyBuilder->packagesOf(1).size() > 1; }));
    const auto hairs =
        beautyBuilder->packagesOf(1).at(1)->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>());
    ASSERT_FALSE(hairs.isEmpty());
    // Hair files are matched by an "r" prefix and the res_id; a missing res_id gives "r0".
    const QString hair = QStringLiteral("r%1").arg(hairs.first()->res_id.value_or(0));
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyPackage1"))) << app.lastFailure().toStdString();
    const auto lady = beautyBuilder->characterScene()->characterEntity();
    // The lady wears the package's hair once her hairs_front file starts with that prefix.
    ASSERT_TRUE(app.waitUntil([&] {
        return KXMaterialRecord::filename(lady->model().entities.value(QStringLiteral("hairs_front")).record)
            .startsWith(hair);
    })) << app.screenshot(QStringLiteral("character-no-tails")).toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyDone"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(nameIt(app, QStringLiteral("Lily"))) << app.lastFailure().toStdString();
    // The beauty character is saved through the "Spdiy" "character_edit" reply.
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Spdiy"), QStringLiteral("character_edit")));
    ASSERT_TRUE(app.waitUntil([&] { return !beautyBuilder; })) << "the beauty builder stayed";
    auto* beauties = app.waitForScreen<KXSPDIYCharactersViewController>();
    ASSERT_TRUE(beauties);
    ASSERT_TRUE(app.waitUntil([&] {
        for (const auto& character : beauties->characters())
            if (character->name.value_or(QString()) == QLatin1String("Lily"))
                return true;
        return false;
    })) << app.screenshot(QStringLiteral("character-beauty-list")).toStdString();
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyListBack"))) << app.lastFailure().toStdString();
    app.settle(800);

    // Both on the first page of a new comic, from the sections of the character tab.
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("character-no-editor")).toStdString();
    const auto canvas = canvasOf(editor);
    ASSERT_TRUE(tapToolTab(app, editor, 1)) << app.lastFailure().toStdString();
    // The editor's character data source, whose sections are the strip cells tapped below.
    const auto characters = editor->viewModel()->dataSourceForInfo(QStringLiteral("CHAR"));
    struct Pick {
        int section;
        QString name;
    };
    // Mia from section 2 before Lily from section 1; the checks after the loop expect the classic
    // character first.
    for (const Pick& pick : {Pick{2, QStringLiteral("Mia")}, Pick{1, QStringLiteral("Lily")}}) {
        SCOPED_TRACE(pick.name.toStdString());
        // Waited for on every pick, before the section's list is read.
        ASSERT_TRUE(app.waitUntil([&] { return characters->prepareDataComplete(); }));
        ASSERT_TRUE(app.tap(editor->layoutHelper()->selectPanel()->stripCells().at(pick.section)));
        int item = -1;
        // The section's type decides the list searched: classic entries by their "name" value,
        // beauty entries by their optional name; the last match wins.
        ASSERT_TRUE(app.waitUntil([&] {
            const auto section = characters->resourceArr().at(pick.section);
            if (const auto classic = std::dynamic_pointer_cast<KXCharacterData>(section)) {
                for (int i = 0; i < classic->characters().size(); ++i)
                    if (classic->characters().at(i).value("name").toString() == pick.name)
                        item = i;
            } else if (const auto beauty = std::dynamic_pointer_cast<KXSPCharacterData>(section)) {
                for (int i = 0; i < beauty->characters().size(); ++i)
                    if (beauty->characters().at(i)->name.value_or(QString()) == pick.name)
                        item = i;
            }
            return item >= 0;
        })) << "not listed";
        // The tap below finds the cell through cellOfItem, and only items below 10 are accepted.
        ASSERT_LT(item, 10);
        const qsizetype before = canvas->allDrawEntities().size();
        app.settle(200);
        QWidget* grid = editor->layoutHelper()->selectPanel()->gridView();
        // The cell's rect is in the grid's coordinates, so its center is mapped to the window
        // before the tap.
        app.tapPoint(grid->mapTo(app.window(),
                                 editor->layoutHelper()->selectPanel()->cellRect(cellOfItem(item)).center()));
        // Each pick must add exactly one entity to the page within 15 seconds.
        ASSERT_TRUE(app.waitUntil([&] { return canvas->allDrawEntities().size() == before + 1; }, 15000))
            << app.screenshot(QStringLiteral("character-not-placed")).toStdString();
    }
    // Characters are gathered in the page's entity order, which the checks below take as Mia, then
    // Lily.
    QList<std::shared_ptr<KXCharacterEntity>> placed;
    for (const auto& entity : canvas->allDrawEntities())
        if (auto character = std::dynamic_pointer_cast<KXCharacterEntity>(entity))
            placed.append(character);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_FALSE(placed.at(0)->isSPDIY());
    EXPECT_EQ(KXMaterialRecord::filename(placed.at(0)->model().entities.value(QStringLiteral("tops")).record),
              top);
    EXPECT_TRUE(placed.at(1)->isSPDIY());
    EXPECT_TRUE(
        KXMaterialRecord::filename(placed.at(1)->model().entities.value(QStringLiteral("hairs_front")).record)
            .startsWith(hair));
    // Both placed characters must end with their pictures loaded.
    ASSERT_TRUE(app.waitUntil([&] {
        return !placed.at(0)->isPictureMissing() && !placed.at(1)->isPictureMissing();
    })) << app.screenshot(QStringLiteral("character-pictures")).toStdString();
}

} // namespace
