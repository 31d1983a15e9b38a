// The beauty list and builder offscreen against the test server: a new lady built from the base
// character, dressed from a package, named and saved; the same character edited and saved again; the
// limit the count text gives; the package strip scrolled by a drag on a package; and a saved character
// placed on a page and turned through its directions as the editor does it.
#include "WorkshopServer.h"

#include "materials/KXDownloadManager.h"
#include "store/JSCharacter.h"
#include "store/JSSPDIYPackage.h"
#include "ui/AlertController.h"
#include "ui/LayoutAudit.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "uikit/KXEmptyView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXSPDIYCharactersViewController.h"
#include "workshop/KXSPDIYSaveRoad.h"
#include "workshop/KXSPDIYScene.h"
#include "workshop/KXSPDIYViewController.h"
#include "workshop/KXWorkshopScreens.h"

#include "core/FileUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Runs on the workshop server fixture and registers the workshop screens, so the storyboard
// lookups below can build the beauty screens.
class BeautyScreensTest : public WorkshopTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        KXWorkshopScreens::registerScreens();
    }
    // Builds the character list from the main storyboard, shows it and runs its animations to the
    // end, so later taps and top() see it settled.
    KXSPDIYCharactersViewController* openList() {
        auto* list = dynamic_cast<KXSPDIYCharactersViewController*>(KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYCharactersViewController));
        show(list);
        // Animations are finished at once rather than waited on, so the shown screen is in its
        // final place before the test acts.
        AnimationClock::finishAll();
        return list;
    }
    // Counts the server's own beauty rows for user_id 1001, apart from what the list shows.
    QList<QJsonObject> beautyRows() const {
        return server.state().find(
            "beauty_characters", [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    }
};

TEST_F(BeautyScreensTest, ANewLadyIsBuiltDressedNamedAndSavedThenEdited) {
    KXSPDIYCharactersViewController* list = openList();
    // The total comes from the server's count text, so waiting on it means the list reply has
    // arrived; the title then reads current/total, "2/10" with the two seeded characters.
    ASSERT_TRUE(waitFor([list] { return list->counts().total == 10; }));
    EXPECT_EQ(list->title(), QStringLiteral("2/10"));
    EXPECT_EQ(list->counts().current, 2);

    // Finishing the push animation is needed before topAs can find the builder on top.
    ASSERT_TRUE(tap(QStringLiteral("spdiyCreateLady")));
    AnimationClock::finishAll();
    auto* builder = topAs<KXSPDIYViewController>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->gender(), 0);
    // The base character loads asynchronously; the test waits until its entity exists and has
    // parts before checking the request and its facing.
    ASSERT_TRUE(waitFor([builder] {
        const auto entity = builder->characterScene()->characterEntity();
        return entity && !entity->model().entities.isEmpty();
    }));
    EXPECT_EQ(server.lastRequest("Spdiy", "get_base_character")->queryValue("sex"), QStringLiteral("0"));
    // A new character is drawn mirrored once, as the builder's own facing asks.
    EXPECT_EQ(builder->characterScene()->characterEntity()->flipState(), -1);

    // The clothes tab is first; its packages come from the server with the lady's sex.
    ASSERT_TRUE(waitFor([builder] { return !builder->packagesOf(4).isEmpty(); }));
    // The shop button and the tabs show their whole titles ("Cloth Shop" was cut to "Clo…hop").
    QWidget* bar = builder->view()->findChild<QWidget*>(QStringLiteral("spdiyBar"));
    // The bar must exist before its layout is audited; an empty audit result means no widget in it
    // is cut or overlapping, and on failure describe() lists the findings.
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(LayoutAudit::audit(bar).isEmpty())
        << LayoutAudit::describe(LayoutAudit::audit(bar)).toStdString();
    EXPECT_EQ(server.lastRequest("Spdiy", "package_category_list_character")->queryValue("sex"),
              QStringLiteral("0"));
    // The second package holds another hair than the base character's.
    ASSERT_GE(builder->packagesOf(4).size(), 2);
    // The cell names count from zero, so spdiyPackage1 is the package at index 1 of the clothes
    // tab (category 4).
    ASSERT_TRUE(tap(QStringLiteral("spdiyPackage1")));
    const auto package = builder->packagesOf(4).at(1);
    ASSERT_TRUE(package->res_list && !package->res_list->isEmpty());
    const auto record = package->res_list->first();
    // Both values fall back to 0 when the record lacks them; the check below proves the base
    // character wears another part in that category before the tap.
    const qint64 category = record->category.value_or(0);
    const qint64 part = record->res_id.value_or(0);
    ASSERT_NE(builder->characterScene()->characterEntity()->model().getResIdFromEntityDataByResType(category),
              part);
    // Dressing from a package is asynchronous, so the test waits until the entity's part in that
    // category is the package's one.
    ASSERT_TRUE(waitFor([builder, category, part] {
        return builder->characterScene()->characterEntity()->model().getResIdFromEntityDataByResType(
                   category) == part;
    }));
    // Loading the base character and dressing it together ask for spdiy_init once.
    EXPECT_EQ(requestCount("Spdiy", "spdiy_init"), 1);

    // Done without a name asks for one; a valid name saves at once.
    ASSERT_TRUE(tap(QStringLiteral("spdiyDone")));
    // Done without a name raises an alert and sends no save request.
    ASSERT_FALSE(recorder.alerts().isEmpty());
    EXPECT_EQ(recorder.alerts().last().title, QStringLiteral("Give her a name")); // a lady's, not "he"
    EXPECT_EQ(requestCount("Spdiy", "character_edit"), 0);
    // The name is trimmed and cut to ten characters: twelve characters after trimming become the
    // first five pairs.
    builder->acceptName(QStringLiteral("  小美小美小美小美小美小美 "), false);
    EXPECT_EQ(builder->characterName(), QStringLiteral("小美小美小美小美小美"));
    ASSERT_TRUE(waitFor([this] { return requestCount("Spdiy", "character_edit") == 1; }));
    // After the save the builder pops back to the list.
    ASSERT_TRUE(waitFor([this, list] { return top() == list; }));
    AnimationClock::finishAll();
    const auto add = server.lastRequest("Spdiy", "character_edit");
    // A character_id of 0 marks a new character; the edit later sends a nonzero id.
    EXPECT_EQ(add->formValue("character_id"), QStringLiteral("0"));
    EXPECT_EQ(add->formValue("sex"), QStringLiteral("0"));
    // json_data names a file the upload stored on the server; its document marks the character as
    // female and as spdiy.
    const auto saved = server.userFile(add->formValue("json_data"));
    ASSERT_TRUE(saved);
    const QJsonObject document = QJsonDocument::fromJson(*saved).object();
    EXPECT_EQ(document.value("gender").toString(), QStringLiteral("female"));
    EXPECT_TRUE(document.value("spdiy").toBool());
    // The list reloads to three characters and the server holds three rows.
    ASSERT_TRUE(waitFor([list] { return list->characters().size() == 3; }));
    EXPECT_EQ(beautyRows().size(), 3);

    // Edit the new character: its document loads, Done saves it as an update.
    const int index = int(list->characters().size() - 1);
    list->selectCharacterAt(index);
    // The old thumbnail path is kept so the test can check that the update removes that file from
    // the server.
    const QString firstThumb = list->characters().at(index)->title_thumb.value_or(QString());
    ASSERT_TRUE(tap(QStringLiteral("spdiyEdit")));
    AnimationClock::finishAll();
    builder = topAs<KXSPDIYViewController>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(waitFor([builder] { return builder->characterScene()->characterEntity() != nullptr; }));
    EXPECT_EQ(builder->characterName(), QStringLiteral("小美小美小美小美小美"));
    ASSERT_TRUE(tap(QStringLiteral("spdiyDone")));
    ASSERT_TRUE(waitFor([this] { return requestCount("Spdiy", "character_edit") == 2; }));
    // A nonzero id means the save is an update of the existing character.
    EXPECT_NE(server.lastRequest("Spdiy", "character_edit")->formValue("character_id"), QStringLiteral("0"));
    EXPECT_TRUE(waitFor([this, firstThumb] { return !server.userFile(firstThumb); }));
    // Still three rows: an update adds none.
    EXPECT_EQ(beautyRows().size(), 3);
}

TEST_F(BeautyScreensTest, ADragThatStartsOnAPackageScrollsTheStripAndATapStillDresses) {
    // Twelve packages, so the strip is taller than the bar; all hold the shop's pigtails (3011).
    QJsonArray pigtails;
    // Copies the parts of package row 65 and renames each id to res_id, the field a res_list
    // record carries.
    for (const QJsonValue& v : server.state().row("spdiy_packages", 65)->value("parts").toArray()) {
        QJsonObject part = v.toObject();
        part.insert("res_id", part.take("id"));
        pigtails.append(part);
    }
    QJsonArray packages;
    // Twelve bought packages with ids 800 to 811 in category 4, each holding the same pigtails.
    for (int i = 0; i < 12; ++i)
        packages.append(QJsonObject{{"id", 800 + i},
                                    {"category", 4},
                                    {"title_thumb", "app/spdiy/packages/p65.png"},
                                    {"has_buy", 1},
                                    {"res_list", pigtails}});
    const QJsonObject envelope{
        {"status", "ok"}, {"message", "ok"}, {"data", QJsonObject{{"package_base_list", packages}}}};
    // The builder's clothes tab then receives these twelve packages instead of the server's own.
    server.setOverride("Spdiy", "package_category_list_character", TestReply::json(envelope));
    KXSPDIYCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->counts().total == 10; }));
    ASSERT_TRUE(tap(QStringLiteral("spdiyCreateLady")));
    AnimationClock::finishAll();
    auto* builder = topAs<KXSPDIYViewController>();
    ASSERT_NE(builder, nullptr);
    // Reads the part in category 1 of the character, or -1 while there is no entity yet.
    const auto hair = [builder] {
        const auto entity = builder->characterScene()->characterEntity();
        return entity ? entity->model().getResIdFromEntityDataByResType(1) : -1;
    };
    ASSERT_TRUE(waitFor([builder] {
        const auto entity = builder->characterScene()->characterEntity();
        return entity && !entity->model().entities.isEmpty() && builder->packagesOf(4).size() == 12;
    }));
    AnimationClock::finishAll();
    const qint64 before = hair();
    // The character must not already wear 3011, so only the tap below can bring it.
    ASSERT_NE(before, 3011);
    // The centre is worked out afresh on each call, because the cell moves when the strip scrolls.
    const auto centreOfPackage = [this] {
        QWidget* cell = UiDriver::findWidget(window.get(), QStringLiteral("spdiyPackage1"));
        EXPECT_NE(cell, nullptr);
        return cell ? cell->mapTo(window.get(), cell->rect().center()) : QPoint();
    };
    // The strip is the scroll view that encloses the package cell.
    ScrollView* strip =
        ScrollView::enclosingScrollView(UiDriver::findWidget(window.get(), QStringLiteral("spdiyPackage1")));
    ASSERT_NE(strip, nullptr);
    const QPoint from = centreOfPackage();
    // Drags up 100 pixels starting on the package, so the press lands on a cell rather than on the
    // strip's background.
    UiDriver::drag(window.get(), from, from - QPoint(0, 100), 100, 5, 300);
    AnimationClock::finishAll();
    // An offset of 100 shows the drag scrolled the strip by its full length instead of being taken
    // as a tap.
    EXPECT_EQ(strip->contentOffset(), QPointF(0, 100));
    TestSupport::settle(50);
    // After the settle the hair is unchanged: the drag did not dress her.
    EXPECT_EQ(hair(), before);

    // A plain tap on the cell at its new place still dresses her, asynchronously.
    UiDriver::tapAt(window.get(), centreOfPackage());
    EXPECT_TRUE(waitFor([&hair] { return hair() == 3011; }));
}

TEST_F(BeautyScreensTest, CreatingStopsAtTheServersLimit) {
    // No characters listed but a count text of "10/10".
    server.setOverride("Spdiy", "character_list",
                       TestReply::ok(QJsonObject{{"characters", QJsonArray()}, {"count", "10/10"}}));
    KXSPDIYCharactersViewController* list = openList();
    // The total 10 is read from the count text, and with no rows the empty view shows.
    ASSERT_TRUE(waitFor([list] { return list->counts().total == 10; }));
    EXPECT_TRUE(list->emptyView()->isVisible());
    ASSERT_TRUE(tap(QStringLiteral("spdiyCreateMan")));
    // The list has none, so "10/10" falls back to the listed count and creating is allowed.
    AnimationClock::finishAll();
    EXPECT_NE(topAs<KXSPDIYViewController>(), nullptr);

    // A count text with no slash gives no total, so the total stays 0.
    server.setOverride("Spdiy", "character_list",
                       TestReply::ok(QJsonObject{{"characters", QJsonArray()}, {"count", "7"}}));
    KXSPDIYCharactersViewController* second = openList();
    // There is no state to wait for, so the test lets the reply arrive for a fixed time.
    TestSupport::settle(200);
    EXPECT_EQ(second->counts().total, 0);
    ASSERT_TRUE(tap(QStringLiteral("spdiyCreateMan")));
    // With a total of 0 creating is refused and the list stays on top.
    EXPECT_EQ(top(), second);
}

TEST_F(BeautyScreensTest, DeleteRemovesTheCharacterSelectedWhenAskedEvenIfTheListReloadsMeanwhile) {
    KXSPDIYCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->characters().size() == 2; }));
    // The second character is chosen before asking, and its id is the one the delete must send.
    list->selectCharacterAt(1);
    const qint64 chosen = list->characters().at(1)->character_id.value_or(0);
    const qint64 other = list->characters().at(0)->character_id.value_or(0);
    ASSERT_TRUE(tap(QStringLiteral("spdiyDelete")));
    AnimationClock::finishAll();
    // An OK button shows that the confirmation alert is up.
    ASSERT_TRUE(UiDriver::findButton(window.get(), QStringLiteral("OK")));
    // The list is read again under the alert, which selects its first character.
    const int lists = requestCount("Spdiy", "character_list");
    list->refreshCharactersData();
    // Waiting for one more list request, then for the selection to fall back to 0, makes the
    // reload finish before OK is tapped.
    ASSERT_TRUE(waitFor([this, lists] { return requestCount("Spdiy", "character_list") == lists + 1; }));
    ASSERT_TRUE(waitFor([list] { return list->selectedCharacterIndex() == 0; }));
    ASSERT_TRUE(tap(QStringLiteral("OK")));
    ASSERT_TRUE(waitFor([this] { return requestCount("Spdiy", "character_del") == 1; }));
    // The delete sends the id chosen when the alert was raised, not that of the character selected
    // after the reload.
    EXPECT_EQ(server.lastRequest("Spdiy", "character_del")->formValue("character_id"),
              QString::number(chosen));
    ASSERT_TRUE(waitFor([list] { return list->characters().size() == 1; }));
    // The character left is the one that was not chosen.
    EXPECT_EQ(list->characters().first()->character_id.value_or(0), other);
}

TEST_F(BeautyScreensTest, ASavedCharacterPlacedOnAPageTurnsThroughItsDirections) {
    // The character document as the editor's character panel fetches it.
    QString path;
    // A path of "-" marks a failed download, so the wait below ends in either case.
    KXDownloadManager::sharedInstance().downloadCharacterJsonWithJsonPath(
        QStringLiteral("app/characters/jsons/ch801_51aa.json"), QString(), {},
        [&path](const QString& p, std::optional<KXError> e) { path = e ? QStringLiteral("-") : p; });
    ASSERT_TRUE(waitFor([&path] { return !path.isEmpty(); }));
    ASSERT_NE(path, QStringLiteral("-"));
    QJsonObject document = QJsonDocument::fromJson(FileUtil::readAll(path)).object();
    // Without a direction in the document the character starts at direction 0, drawn unmirrored.
    document.remove(QStringLiteral("direction"));
    // The error starts set, so the check below passes only if the callback ran and cleared it;
    // fetched tells the wait that the callback ran.
    std::optional<KXError> imagesError{KXError()};
    bool fetched = false;
    KXCharacterEntity::spdiy_downloadImagesInCharacterJSONDict(document, [&](std::optional<KXError> e) {
        imagesError = e;
        fetched = true;
    });
    ASSERT_TRUE(waitFor([&fetched] { return fetched; }));
    ASSERT_FALSE(imagesError);

    // Built for a 640 by 400 canvas, then given its direction from the document as the editor
    // does.
    auto character = KXCharacterEntity::initWithData(document, QSizeF(640, 400));
    character->configDirectionFromJSON(document, true);
    ASSERT_TRUE(character->isSPDIY());
    EXPECT_EQ(character->model().direction, 0);
    EXPECT_EQ(character->flipState(), 1);

    // The first turn asks for the records once, moves the direction to 2 and turns on to 3.
    const struct {
        qint64 direction;
        int flip;
    } expected[] = {{3, -1}, {5, 1}, {4, 1}, {1, 1}, {2, -1}, {3, -1}};
    for (const auto& step : expected) {
        // The call count and error are fresh for each turn, so each wait and check sees only that
        // turn's completion.
        int calls = 0;
        std::optional<KXError> error;
        character->spdiy_nextDirectionWithResDownloadCompletion(
            [&](KXCharacterEntityPtr, std::optional<KXError> e) {
                ++calls;
                error = e;
            });
        ASSERT_TRUE(waitFor([&calls] { return calls > 0; }));
        // The description is read only when the assertion fails, which is when an error is set.
        ASSERT_FALSE(error) << error->description().toStdString();
        EXPECT_EQ(character->model().direction, step.direction);
        EXPECT_EQ(character->flipState(), step.flip) << step.direction;
        // The element's record carries the direction, so a page saves it.
        EXPECT_EQ(std::get<KXCharacterModel>(character->elementObject())
                      .spdiy_toJSONData()
                      .value("direction")
                      .toInt(),
                  step.direction);
    }
    // All six turns together ask for spdiy_init only once.
    EXPECT_EQ(requestCount("Spdiy", "spdiy_init"), 1);

    // A turn whose pictures cannot be fetched leaves the character as it was.
    const qint64 before = character->model().direction;
    // The next turn faces right back: the clothes' picture from there is gone.
    const QString back =
        document.value("bodies").toObject().value("fullpath").toString().replace("_rf", "_rb");
    // Checks that the replace found the right-facing picture name, so the override below hits a
    // real path.
    ASSERT_TRUE(back.endsWith("_rb.png"));
    server.setPathOverride(QStringLiteral("/resources/") + back, TestReply::raw(404, "gone"));
    // The cache is cleared so the turn must fetch the picture and meet the 404 rather than read a
    // cached copy.
    QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
    int calls = 0;
    std::optional<KXError> error;
    character->spdiy_nextDirectionWithResDownloadCompletion(
        [&](KXCharacterEntityPtr, std::optional<KXError> e) {
            ++calls;
            error = e;
        });
    ASSERT_TRUE(waitFor([&calls] { return calls > 0; }));
    // The turn reports an error and keeps the direction it had.
    EXPECT_TRUE(error);
    EXPECT_EQ(character->model().direction, before);
}

} // namespace
