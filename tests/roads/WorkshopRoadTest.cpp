// Roads of the character workshop as a new user walks them, for a woman and for a man in each
// builder: every tab (or part segment) lists parts of its own kind with pictures that show them, a
// picked part changes the preview inside that part's area only, the name question reads right for
// the character's sex, the saved character is listed as big as a ready-made one, and placed from the
// editor's character panel it stands as tall as a ready-made character placed the same way. The
// woman of the beauty builder also buys clothes in the Cloth Shop and wears them.
#include "WorkshopRoads.h"

#include "document/KXPartData.h"
#include "shop/KXSPDIYShop.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResInfo.h"
#include "store/KXCharacter.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "workshop/KXCharactersViewController.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXLocalResDataSource.h"
#include "workshop/KXPartPanel.h"
#include "workshop/KXSPDIYCharactersViewController.h"
#include "workshop/KXSPDIYResBarView.h"
#include "workshop/KXSPDIYScene.h"
#include "workshop/KXSPDIYViewController.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace EditorRoads;
using namespace WorkshopRoads;

namespace {

struct Person {
    bool man;
    const char* name;     // what the user calls the new character
    const char* question; // the name question in English
};

void PrintTo(const Person& person, std::ostream* out) {
    *out << (person.man ? "a man" : "a woman") << " named " << person.name;
}

std::string personName(const testing::TestParamInfo<Person>& info) {
    return info.param.man ? "Man" : "Woman";
}

// The image an ImageView child of the widget shows, once it has one.
QImage pictureIn(RoadApp& app, QWidget* holder) {
    QImage image;
    app.waitUntil([&] {
        for (auto* view : holder ? holder->findChildren<ImageView*>() : QList<ImageView*>())
            if (!view->image().isNull() && view->image().width() > 60)
                image = view->image();
        return !image.isNull();
    });
    return image;
}

// A pick changed the preview inside `area` (in view points) and nowhere else.
void expectChangeInside(const QImage& before, const QImage& after, const QRectF& area, const char* what) {
    const QRect changed = changedPixels(before, after);
    EXPECT_FALSE(changed.isEmpty()) << what << ": the preview did not change";
    EXPECT_TRUE(area.adjusted(-3, -3, 3, 3).contains(QRectF(changed)))
        << what << ": changed " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
        << changed.height() << " outside the layer's " << area.x() << "," << area.y() << " " << area.width()
        << "x" << area.height();
}

// The part names a part of that name puts on or takes off: what its layer covers.
QStringList layerOf(const QString& partName) {
    QStringList names = KXPartData::getRepelArrayWithPartName(partName);
    if (!names.contains(partName))
        names.append(partName);
    return names;
}

// ---- the beauty builder ----

class BeautyRoad : public testing::TestWithParam<Person> {};

TEST_P(BeautyRoad, EveryTabDressesItsOwnLayerAndTheCharacterStandsAsTallAsAReadyMadeOne) {
    const Person person = GetParam();
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(openWorkshop(app, QStringLiteral("beautyCharacters"))) << app.lastFailure().toStdString();
    auto* list = app.waitForScreen<KXSPDIYCharactersViewController>();
    ASSERT_TRUE(list);
    // The ready-made character of the same sex (小美 a lady, 阿杰 a man), as big as the list shows it.
    int readyIndex = -1;
    ASSERT_TRUE(app.waitUntil([&] {
        for (int i = 0; i < list->characters().size(); ++i)
            if ((list->characters().at(i)->sex.value_or(0) == 1) == person.man)
                readyIndex = i;
        return readyIndex >= 0;
    }));
    const QString readyMade = list->characters().at(readyIndex)->name.value_or(QString());
    const double readyShare = figureShare(pictureIn(
        app, UiDriver::findWidget(app.window(), QStringLiteral("spdiyCharacter%1").arg(readyIndex))));
    ASSERT_GT(readyShare, 0.5);

    ASSERT_TRUE(
        tapNamed(app, person.man ? QStringLiteral("spdiyCreateMan") : QStringLiteral("spdiyCreateLady")))
        << app.lastFailure().toStdString();
    QPointer<KXSPDIYViewController> builder = app.waitForScreen<KXSPDIYViewController>(30000);
    ASSERT_TRUE(builder);
    const auto character = [&builder] {
        return builder && builder->characterScene() ? builder->characterScene()->characterEntity() : nullptr;
    };
    ASSERT_TRUE(app.waitUntil([&] { return character() && !character()->model().entities.isEmpty(); }))
        << app.screenshot(QStringLiteral("beauty-no-character")).toStdString();
    // A new character starts whole: hair, a face with an expression, clothes.
    for (const char* part : {"hairs_front", "faces", "facialsets", "bodies"})
        EXPECT_TRUE(character()->model().entities.contains(QLatin1String(part))) << part;
    auto* preview =
        qobject_cast<SceneView*>(UiDriver::findWidget(app.window(), QStringLiteral("spdiySceneView")));
    ASSERT_TRUE(preview);
    app.settle(600);
    // The figure fills the preview (the scene as it draws) as a ready-made one fills its picture in
    // the list.
    const double previewShare = figureShare(builder->characterScene()->imageFromCurrentCharacter());
    EXPECT_NEAR(previewShare, readyShare, readyShare * 0.1);

    KXSPDIYResBarView* bar = builder->resBarView();
    QSet<QByteArray> thumbsSeen;
    // Picks the first package the character does not wear in the shown tab (or the one of that id)
    // and checks that only its layer changed.
    const auto pickIn = [&](qint64 category, qint64 packageId) {
        int row = -1;
        const auto packages = builder->packagesOf(category);
        for (int i = 0; i < packages.size() && row < 0; ++i)
            if (packageId ? packages.at(i)->package_id.value_or(0) == packageId : !bar->isRowWorn(i))
                row = i;
        ASSERT_GE(row, 0) << "nothing to pick in category " << category;
        const auto records = packages.at(row)->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>());
        ASSERT_FALSE(records.isEmpty());
        QStringList layer;
        for (const auto& record : records)
            if (const auto part = KXPartData::partDataWithSPDIYRes(*record))
                layer += layerOf(part->partName());
        const QImage before = settledGrab(app, preview);
        QRectF area = partsArea(preview, *character(), layer);
        ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyPackage%1").arg(row)))
            << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            return character()->model().getResIdFromEntityDataByResType(category) ==
                   records.first()->res_id.value_or(-1);
        })) << app.screenshot(QStringLiteral("beauty-not-worn")).toStdString();
        const QImage after = settledGrab(app, preview);
        area |= partsArea(preview, *character(), layer);
        expectChangeInside(before, after, area, qPrintable(QStringLiteral("category %1").arg(category)));
        // The worn package shows as chosen, and only it.
        ASSERT_TRUE(app.waitUntil([&] { return bar->isRowWorn(row); }));
        for (int i = 0; i < bar->packageRowCount(); ++i)
            EXPECT_EQ(bar->isRowWorn(i), i == row) << "row " << i;
    };

    // Clothes, hair, expression (facial set), face: each tab lists its own parts, pictured.
    for (int tab = 0; tab < KXSPDIYResBarView::kTabCount; ++tab) {
        const qint64 category = KXSPDIYResBarView::categoryForTab(tab);
        SCOPED_TRACE(QStringLiteral("tab %1, category %2").arg(tab).arg(category).toStdString());
        ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyTab%1").arg(tab))) << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            return !builder->packagesOf(category).isEmpty() &&
                   bar->packageRowCount() == builder->packagesOf(category).size();
        }));
        const auto packages = builder->packagesOf(category);
        EXPECT_GE(packages.size(), 3);
        QSet<QByteArray> thumbs;
        for (int row = 0; row < packages.size(); ++row) {
            for (const auto& record :
                 packages.at(row)->res_list.value_or(QList<std::shared_ptr<JSSPDIYResInfo>>()))
                EXPECT_EQ(record->category.value_or(0), category);
            const QImage thumb = pictureIn(app, bar->packageRows().at(row));
            ASSERT_FALSE(thumb.isNull()) << "row " << row;
            const QByteArray bytes(reinterpret_cast<const char*>(thumb.constBits()), thumb.sizeInBytes());
            thumbs.insert(bytes);
        }
        EXPECT_EQ(thumbs.size(), packages.size()); // every thumbnail its own part
        for (const QByteArray& bytes : std::as_const(thumbs))
            EXPECT_FALSE(thumbsSeen.contains(bytes)); // and none repeats another tab's
        thumbsSeen += thumbs;
        pickIn(category, 0);
        if (testing::Test::HasFatalFailure())
            return;
    }

    if (!person.man) {
        // The Cloth Shop: the summer dress bought, and the title bar whole again on return.
        ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyShop"))) << app.lastFailure().toStdString();
        auto* shop = app.waitForScreen<KXSPDIYShopViewController>();
        ASSERT_TRUE(shop);
        app.settle(800);
        ASSERT_TRUE(tapNamed(app, QStringLiteral("beautyTab4")))
            << app.lastFailure().toStdString(); // clothes
        int dress = -1;
        ASSERT_TRUE(app.waitUntil([&] {
            const auto packages = shop->grid()->dataArray();
            for (int i = 0; i < packages.size(); ++i)
                if (packages.at(i)->package_id.value_or(0) == 67)
                    dress = i;
            return dress >= 0;
        }));
        ASSERT_TRUE(tapNamed(app, QStringLiteral("beautyCell%1").arg(dress)))
            << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] { return shop->topView()->packageID() == 67; }));
        ASSERT_TRUE(tapNamed(app, QStringLiteral("beautyBuy"))) << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitForReplies(QStringLiteral("Spdiy"), QStringLiteral("package_buy")));
        ASSERT_TRUE(tapNamed(app, QStringLiteral("beautyBack"))) << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() == builder.data(); }));
        app.settle(800);
        QWidget* title = app.findText(KXLocalizedString("Characters Created"));
        ASSERT_TRUE(title) << app.screenshot(QStringLiteral("beauty-after-shop")).toStdString();
        EXPECT_TRUE(app.isOnScreen(title));
        EXPECT_LE(builder->navigationController()->view()->mapTo(app.window(), QPoint()).y() +
                      builder->navigationController()->contentRect().top(),
                  builder->view()->mapTo(app.window(), QPoint()).y());
        // The bought dress is under Clothes and can be worn.
        ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyTab0"))) << app.lastFailure().toStdString();
        ASSERT_TRUE(app.waitUntil([&] {
            for (const auto& package : builder->packagesOf(4))
                if (package->package_id.value_or(0) == 67)
                    return bar->packageRowCount() == builder->packagesOf(4).size();
            return false;
        })) << app.screenshot(QStringLiteral("beauty-no-dress")).toStdString();
        pickIn(4, 67);
        if (testing::Test::HasFatalFailure())
            return;
    }

    // The name, through the bubble: the question asks after her or him.
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyName"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(QLatin1String(person.question)) != nullptr; }))
        << app.screenshot(QStringLiteral("beauty-question")).toStdString();
    EXPECT_EQ(app.findText(QStringLiteral("Give he a name")), nullptr);
    ASSERT_TRUE(nameIt(app, QLatin1String(person.name))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return builder->characterName() == QLatin1String(person.name); }));
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyDone"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Spdiy"), QStringLiteral("character_edit")));
    ASSERT_TRUE(app.waitUntil([&] { return !builder; })) << "the builder stayed";

    // Listed, as big as the ready-made one.
    list = app.waitForScreen<KXSPDIYCharactersViewController>();
    ASSERT_TRUE(list);
    int mine = -1;
    ASSERT_TRUE(app.waitUntil([&] {
        for (int i = 0; i < list->characters().size(); ++i)
            if (list->characters().at(i)->name.value_or(QString()) == QLatin1String(person.name))
                mine = i;
        return mine >= 0;
    })) << app.screenshot(QStringLiteral("beauty-list")).toStdString();
    ASSERT_TRUE(app.waitUntil([&] {
        return UiDriver::findWidget(app.window(), QStringLiteral("spdiyCharacter%1").arg(mine)) != nullptr;
    }));
    const double mineShare = figureShare(
        pictureIn(app, UiDriver::findWidget(app.window(), QStringLiteral("spdiyCharacter%1").arg(mine))));
    EXPECT_NEAR(mineShare, readyShare, readyShare * 0.1);
    ASSERT_TRUE(tapNamed(app, QStringLiteral("spdiyListBack"))) << app.lastFailure().toStdString();
    app.settle(800);

    // On a page: as tall as the ready-made one placed the same way.
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("beauty-no-editor")).toStdString();
    QString why;
    const auto ready = placeFromPanel(app, editor, 1, readyMade, &why);
    ASSERT_TRUE(ready) << why.toStdString();
    const auto made = placeFromPanel(app, editor, 1, QLatin1String(person.name), &why);
    ASSERT_TRUE(made) << why.toStdString()
                      << app.screenshot(QStringLiteral("beauty-not-placed")).toStdString();
    EXPECT_TRUE(made->isSPDIY());
    for (const char* part : {"hairs_front", "faces", "facialsets", "bodies"})
        EXPECT_TRUE(made->model().entities.contains(QLatin1String(part))) << part;
    EXPECT_NEAR(figureHeight(*made), figureHeight(*ready), figureHeight(*ready) * 0.1);
}

INSTANTIATE_TEST_SUITE_P(WorkshopRoad, BeautyRoad,
                         testing::Values(Person{false, "Luna", "Give her a name"},
                                         Person{true, "Leo", "Give him a name"}),
                         personName);

// ---- the classic builder ----

class ClassicRoad : public testing::TestWithParam<Person> {};

TEST_P(ClassicRoad, EveryPartKindOffersItsOwnPartsAndTheCharacterStandsAsTallAsAReadyMadeOne) {
    const Person person = GetParam();
    const QString sex = person.man ? QStringLiteral("m") : QStringLiteral("f");
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(openWorkshop(app, QStringLiteral("classicCharacters"))) << app.lastFailure().toStdString();
    auto* list = app.waitForScreen<KXCharactersViewController>(60000);
    ASSERT_TRUE(list);
    // A ready-made character of the same sex (classic rows: 1 a woman, 0 a man).
    int readyIndex = -1;
    ASSERT_TRUE(app.waitUntil([&] {
        for (int i = 0; i < list->dataArray().size(); ++i)
            if ((list->dataArray().at(i)->sexValue() == 0) == person.man)
                readyIndex = i;
        return readyIndex >= 0;
    }));
    const QString readyMade = list->dataArray().at(readyIndex)->name();
    const double readyShare = figureShare(pictureIn(
        app, UiDriver::findWidget(app.window(), QStringLiteral("characterCell%1").arg(readyIndex))));
    ASSERT_GT(readyShare, 0.4);

    ASSERT_TRUE(tapNamed(app, person.man ? QStringLiteral("createMan") : QStringLiteral("createWoman")))
        << app.lastFailure().toStdString();
    QPointer<KXDIYViewController> builder = app.waitForScreen<KXDIYViewController>(60000);
    ASSERT_TRUE(builder);
    ASSERT_TRUE(app.waitUntil([&] { return builder->scene() && builder->viewModel()->bodyData(); }));
    KXDIYResViewModel* model = builder->viewModel();
    const auto character = builder->scene()->characterEntity();
    SceneView* preview = builder->skView();
    KXPartPanel* panel = builder->panel();
    app.settle(600);

    // Brings a segment button into view as a user would, by swiping the segment row towards it.
    const auto showSegment = [&](int index) {
        QWidget* button = UiDriver::findWidget(panel, QStringLiteral("segment%1").arg(index));
        for (int i = 0; i < 4 && button && !app.isOnScreen(button); ++i) {
            const int y = app.centreOf(panel).y() - panel->height() / 2 + KXPartPanel::kSegmentBarHeight / 2;
            const bool rightOfView = app.centreOf(button).x() > app.window()->width();
            app.dragPoints(QPoint(rightOfView ? 300 : 80, y), QPoint(rightOfView ? 80 : 300, y));
            app.settle(400);
        }
        return tapNamed(app, QStringLiteral("segment%1").arg(index));
    };
    // Opens the package of the segment that holds parts for this character (the user's "Girls" or
    // "Boys"), unless the grid shows parts already.
    const auto openParts = [&](KXLocalResDataSource* source) {
        for (int p = 0;
             p < source->packagesData.size() && !(source->resourcesData && !source->resourcesData->isEmpty());
             ++p) {
            if (source->resourcesData)
                ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell0"))); // back to the packages
            if (model->filterEntry(source->packagesData.at(p), source->partData).isEmpty())
                continue;
            ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell%1").arg(source->functionsData.size() + p)))
                << app.lastFailure().toStdString();
        }
    };
    // The parts a user picks and checks on the preview: hair, an expression, a top, a bottom, shoes.
    const QStringList picked{"hairs", "facialsets", "tops", person.man ? "pants" : "skirts", "shoes"};

    for (int tab = 0; tab < model->tabInfo().size(); ++tab) {
        ASSERT_TRUE(tapNamed(app, QStringLiteral("tab%1").arg(tab))) << app.lastFailure().toStdString();
        app.settle(300);
        const QStringList segments = model->segmentInfo();
        for (int s = 0; s < segments.size(); ++s) {
            const QString key = segments.at(s);
            SCOPED_TRACE(key.toStdString());
            ASSERT_TRUE(showSegment(s)) << app.lastFailure().toStdString();
            KXLocalResDataSource* source = model->dataSourceAtIndex(s);
            openParts(source);
            if (testing::Test::HasFatalFailure())
                return;
            // The segment offers parts of its own kind, each with a picture.
            ASSERT_TRUE(source->resourcesData && !source->resourcesData->isEmpty())
                << app.screenshot(QStringLiteral("classic-empty-%1").arg(key)).toStdString();
            const QList<qint64> categories = KXPartData::withPartKey(key).categoriesForThisPart();
            for (const auto& res : *source->resourcesData)
                EXPECT_TRUE(categories.contains(res->category_idValue())) << res->code().toStdString();
            const int first = int(source->functionsData.size());
            for (int i = 0; i < source->resourcesData->size(); ++i)
                EXPECT_FALSE(
                    pictureIn(app, UiDriver::findWidget(panel, QStringLiteral("partCell%1").arg(first + i)))
                        .isNull())
                    << "part " << i;
            if (!picked.contains(key))
                continue;
            // A pick changes its own layer only.
            const auto res = source->resourcesData->last();
            const QString partName = KXPartData(res->category_idValue()).partName();
            const QStringList layer =
                layerOf(partName) +
                (key == QLatin1String("hairs") ? layerOf(QStringLiteral("hairs_back")) : QStringList());
            const QImage before = settledGrab(app, preview);
            QRectF area = partsArea(preview, *character, layer);
            const int cell = first + int(source->resourcesData->size()) - 1;
            ASSERT_TRUE(tapNamed(app, QStringLiteral("partCell%1").arg(cell)))
                << app.lastFailure().toStdString();
            ASSERT_TRUE(app.waitUntil([&] { return character->model().entities.contains(partName); }))
                << app.screenshot(QStringLiteral("classic-not-worn-%1").arg(key)).toStdString();
            const QImage after = settledGrab(app, preview);
            area |= partsArea(preview, *character, layer);
            expectChangeInside(before, after, area, qPrintable(key));
        }
    }
    for (const char* part : {"faces", "facialsets", "hairs_front", "tops", "shoes"})
        EXPECT_TRUE(character->model().entities.contains(QLatin1String(part))) << part;

    // Save asks for the name after her or him.
    ASSERT_TRUE(tapNamed(app, QStringLiteral("diySave"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.findText(QLatin1String(person.question)) != nullptr; }))
        << app.screenshot(QStringLiteral("classic-question")).toStdString();
    ASSERT_TRUE(nameIt(app, QLatin1String(person.name))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("character_add")));
    ASSERT_TRUE(app.waitUntil([&] { return !builder; })) << "the builder stayed";

    // Listed, as big as the ready-made one.
    list = app.waitForScreen<KXCharactersViewController>();
    ASSERT_TRUE(list);
    int mine = -1;
    ASSERT_TRUE(app.waitUntil([&] {
        for (int i = 0; i < list->dataArray().size(); ++i)
            if (list->dataArray().at(i)->name() == QLatin1String(person.name))
                mine = i;
        return mine >= 0 && UiDriver::findWidget(app.window(), QStringLiteral("characterCell%1").arg(mine));
    })) << app.screenshot(QStringLiteral("classic-list")).toStdString();
    const double mineShare = figureShare(
        pictureIn(app, UiDriver::findWidget(app.window(), QStringLiteral("characterCell%1").arg(mine))));
    EXPECT_NEAR(mineShare, readyShare, readyShare * 0.1);
    ASSERT_TRUE(tapNamed(app, QStringLiteral("charactersBack"))) << app.lastFailure().toStdString();
    app.settle(800);

    // On a page: as tall as the ready-made one placed the same way.
    QPointer<DrawViewController> editor = createComic(app);
    ASSERT_TRUE(editor) << app.screenshot(QStringLiteral("classic-no-editor")).toStdString();
    QString why;
    const auto ready = placeFromPanel(app, editor, 2, readyMade, &why);
    ASSERT_TRUE(ready) << why.toStdString();
    const auto made = placeFromPanel(app, editor, 2, QLatin1String(person.name), &why);
    ASSERT_TRUE(made) << why.toStdString()
                      << app.screenshot(QStringLiteral("classic-not-placed")).toStdString();
    EXPECT_FALSE(made->isSPDIY());
    EXPECT_NEAR(figureHeight(*made), figureHeight(*ready), figureHeight(*ready) * 0.1);
}

INSTANTIATE_TEST_SUITE_P(WorkshopRoad, ClassicRoad,
                         testing::Values(Person{false, "Mia", "Give her a name"},
                                         Person{true, "Max", "Give him a name"}),
                         personName);

} // namespace
