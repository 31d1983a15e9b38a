// The character-part selector on the editor screen: a classic character placed on the page, its
// "Henshin" slides the resource browser up, the part tabs and segments lead to a package of tops, a
// tapped top is worn by the character on the canvas, and the hide button slides the selector away.
#include "EditorSessionFixture.h"

#include "editor/KXCharacterEntity.h"
#include "editor_panels/KXResBrowseGeometry.h"
#include "editor_panels/KXResContainerController.h"
#include "support/BuiltInParts.h"
#include "ui/Button.h"
#include "ui/UiDriver.h"
#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXScrollableSegmentBarCell.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXSPDIYResViewModel.h"

#include <QJsonDocument>

using namespace EditorSessionTest;

namespace {

class ResSelector : public EditorSession {
  protected:
    // The shipped part packages, merged as the create flow does.
    void mergeBuiltInParts() {
        const auto failure = TestSupport::mergeBuiltInParts(context);
        ASSERT_FALSE(failure) << failure->toStdString();
    }
    // A girl in the default body, face and hands, placed on the page.
    KXCharacterEntityPtr placeClassicCharacter(DrawViewController* editor) {
        KXDIYResViewModel defaults{QStringLiteral("f")};
        auto model = KXCharacterEntity::initWithData(QJsonObject(), QSizeF(234, 234));
        model->setGender(defaults.sex());
        const QList<QJsonObject> records{
            QJsonObject::fromVariantMap(defaults.bodyData().value_or(QVariantMap())),
            QJsonObject::fromVariantMap(defaults.faceData().value_or(QVariantMap())),
            QJsonObject::fromVariantMap(defaults.handData().value_or(QVariantMap()))};
        const QList<KXPartData> parts{KXPartData::partDataWithKey(QStringLiteral("bodies")),
                                      KXPartData::partDataWithKey(QStringLiteral("faces")),
                                      KXPartData::partDataWithKey(QStringLiteral("hands"))};
        model->changeModel([&](KXCharacterModel& m) { m.addEntities(records, parts); });
        return wizard(editor)->getBlockCanvas()->addCharacterEntityFromData(model->entityDataToJson());
    }
    static void tapBarItem(KXScrollableSegmentBar* bar, int index) {
        KXScrollableSegmentBarCell* cell = bar->cellAt(index);
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
    }
    static void tapTile(CollectionView* grid, int item) {
        CollectionViewCell* tile = grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        ASSERT_NE(tile, nullptr) << item;
        UiDriver::tapAt(tile, tile->rect().center());
    }
};

TEST_F(ResSelector, HenshinSlidesTheSelectorUpAPickedPartChangesTheCharacterAndHideSlidesItAway) {
    mergeBuiltInParts();
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    const KXCharacterEntityPtr character = placeClassicCharacter(editor);
    ASSERT_NE(character, nullptr);
    ASSERT_FALSE(character->isSPDIY());
    EXPECT_FALSE(editor->resSelectorHasBeenPopuped());

    // Selecting the character offers its functions; "Henshin" asks for its parts.
    canvas->selectEntity(character);
    canvas->onDrawEntitySelected(character);
    EXPECT_FALSE(editor->resSelectorHasBeenPopuped()); // a classic character waits for Henshin
    ASSERT_TRUE(UiDriver::tap(editor->view(), QStringLiteral("function:character-henshin")));
    ASSERT_TRUE(editor->resSelectorHasBeenPopuped());
    AnimationClock::finishAll();
    const int w = editor->view()->width();
    const int h = editor->view()->height();
    const int s = KXResBrowseGeometry::selectorHeight(375);
    EXPECT_EQ(editor->resContainerView()->geometry(), KXResBrowseGeometry::selectorShownFrame(w, h, s));
    EXPECT_EQ(editor->hidePopupViewButton()->geometry(), KXResBrowseGeometry::hideButtonShownFrame(w, h, s));
    auto* model = qobject_cast<KXDIYResViewModel*>(editor->diyViewModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->type(), 1);
    EXPECT_EQ(model->characterEntity(), character);
    KXScrollableSegmentBar* tabs = editor->resBottomBar();
    ASSERT_EQ(tabs->items().size(), 4); // bodies, clothes, head, hands

    // The clothes tab, then the tops segment of the strip.
    tapBarItem(tabs, 1);
    KXResContainerController* container = editor->resContainerController();
    auto* strip = static_cast<KXScrollableSegmentController*>(container->segmentController());
    const int topsIndex = int(model->segmentInfo().indexOf(QStringLiteral("tops")));
    ASSERT_GT(topsIndex, 0);
    ASSERT_EQ(strip->segmentBar()->items().size(), model->segmentInfo().size());
    tapBarItem(strip->segmentBar(), topsIndex);
    AnimationClock::finishAll();
    auto* browser = static_cast<KXScrollBrowseController*>(container->browseController());
    ASSERT_EQ(browser->currentIndex(), topsIndex);

    // Open the package with tops she may wear, then tap the first top.
    KXLocalResDataSource* tops = model->dataSourceAtIndex(topsIndex);
    const int packages = int(tops->packagesData.size());
    ASSERT_GT(packages, 0);
    for (int p = 0; p < packages && !(tops->resourcesData && !tops->resourcesData->isEmpty()); ++p) {
        if (tops->resourcesData)
            tapTile(browser->currentVC()->collectionView(), 0); // Back to the packages
        tapTile(browser->currentVC()->collectionView(), int(tops->functionsData.size()) + p);
    }
    ASSERT_TRUE(tops->resourcesData && !tops->resourcesData->isEmpty());
    CollectionView* grid = browser->currentVC()->collectionView();
    EXPECT_EQ(grid->numberOfItemsInSection(0), tops->numberOfItems()); // the grid followed the opened package
    EXPECT_FALSE(character->model().entities.contains(QStringLiteral("tops")));
    tapTile(grid, int(tops->functionsData.size()));
    EXPECT_TRUE(character->model().entities.contains(QStringLiteral("tops")));
    EXPECT_EQ(canvas->allDrawEntities().size(), 1); // the same character, changed in place

    // The hide button unselects and slides the selector away.
    ASSERT_TRUE(UiDriver::tap(editor->view(), QStringLiteral("hidePopupViewButton")));
    EXPECT_TRUE(editor->resSelectorHasBeenPopuped()); // until it has slid away
    AnimationClock::finishAll();
    EXPECT_FALSE(editor->resSelectorHasBeenPopuped());
    EXPECT_TRUE(editor->resContainerView()->isHidden());
    EXPECT_EQ(editor->resContainerView()->geometry(), KXResBrowseGeometry::selectorHiddenFrame(w, h));
    EXPECT_EQ(canvas->currentDrawEntity(), nullptr);

    // Henshin again: the selector comes back with a fresh model, on the first tab's first page.
    canvas->selectEntity(character);
    canvas->onDrawEntitySelected(character);
    ASSERT_TRUE(UiDriver::tap(editor->view(), QStringLiteral("function:character-henshin")));
    AnimationClock::finishAll();
    EXPECT_TRUE(editor->resSelectorHasBeenPopuped());
    EXPECT_FALSE(editor->resContainerView()->isHidden());
    EXPECT_NE(editor->diyViewModel(), model);
    EXPECT_EQ(browser->currentIndex(), 0);
}

TEST_F(ResSelector, ABeautyCharacterOpensTheSelectorAtOnceWithItsMarksAndServerPages) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    const auto bytes = server.userFile(QStringLiteral("app/characters/jsons/ch802_51aa.json"));
    ASSERT_TRUE(bytes.has_value());
    const KXCharacterEntityPtr character =
        canvas->addCharacterEntityFromData(QJsonDocument::fromJson(*bytes).object());
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->isSPDIY());

    canvas->selectEntity(character);
    canvas->onDrawEntitySelected(character);
    ASSERT_TRUE(editor->resSelectorHasBeenPopuped());
    auto* model = qobject_cast<KXSPDIYResViewModel*>(editor->diyViewModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->characterEntity(), character);
    KXScrollableSegmentBar* tabs = editor->resBottomBar();
    ASSERT_EQ(tabs->items().size(), 3); // poses, clothes, head
    // The server's flags mark the clothes tab once they arrive; poses never carry a mark.
    ASSERT_TRUE(runUntil(editor, [tabs] { return tabs->items().at(1)->showNewImageView; }));
    EXPECT_FALSE(tabs->items().at(0)->showNewImageView);

    // The clothes tab lists the server's packages after the shop's cell.
    tapBarItem(tabs, 1);
    ASSERT_EQ(model->segmentInfo(), QStringList{QStringLiteral("bodies")});
    auto* browser =
        static_cast<KXScrollBrowseController*>(editor->resContainerController()->browseController());
    EXPECT_EQ(browser->total(), 1);
    KXSPDIYPackagesDataSource* clothes = model->packageSourceForKey(QStringLiteral("bodies"));
    ASSERT_NE(clothes, nullptr);
    ASSERT_TRUE(runUntil(editor, [clothes] { return clothes->status() == KXSPDIYLoadStatus::Idle; }));
    ASSERT_GT(clothes->numberOfItems(), 1);
    CollectionView* grid = browser->currentVC()->collectionView();
    EXPECT_EQ(grid->numberOfItemsInSection(0), clothes->numberOfItems());
    EXPECT_EQ(browser->currentVC()->dataSource(), model->pageDataAtIndex(0));

    // Unselecting the character slides the selector away.
    canvas->unselectAllDrawEntities();
    wizard(editor)->onDrawEntityUnselected();
    AnimationClock::finishAll();
    EXPECT_FALSE(editor->resSelectorHasBeenPopuped());
}

} // namespace
