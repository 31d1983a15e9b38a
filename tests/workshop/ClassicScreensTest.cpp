// The classic list and builder offscreen against the test server: the list refilled from the server,
// creating a character through the builder's Save and name popup, editing one from its downloaded
// document, deleting, the limit of ten, and the list offline.
#include "WorkshopServer.h"

#include "characters/KXCharacterManager.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "scene/SceneView.h"
#include "support/BuiltInParts.h"
#include "ui/AlertController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXEmptyView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXCharactersViewController.h"
#include "workshop/KXDIYResViewModel.h"
#include "workshop/KXDIYSaveRoad.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXLocalResDataSource.h"
#include "workshop/KXPartPanel.h"
#include "workshop/KXWorkshopScreens.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

// Runs on the workshop server fixture and registers the workshop screens so the storyboard can
// build the classic list and builder.
class ClassicScreensTest : public WorkshopTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        KXWorkshopScreens::registerScreens();
    }
    // Builds the classic list from the main storyboard, shows it and finishes its animations so
    // taps and top() see it settled.
    KXCharactersViewController* openList() {
        auto* list = dynamic_cast<KXCharactersViewController*>(KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXScreenIds::kCharactersViewController));
        show(list);
        AnimationClock::finishAll();
        return list;
    }
    // Names of the characters stored locally, sorted; no rows gives an empty list.
    QStringList storedNames() {
        QStringList names;
        for (const auto& row :
             KXCharacterManager::shareManager().fecthCharacter().value_or(KXCharacterManager::Rows()))
            names.append(row->name());
        names.sort();
        return names;
    }
    // Taps a button of the window (a tab, a segment, a part cell) at its place on the screen.
    bool tapOnScreen(const QString& name) {
        QAbstractButton* found = button(name);
        // A missing or disabled button returns false so the caller's assertion fails instead of
        // tapping nothing.
        if (!found || !found->isEnabled())
            return false;
        // Taps the window at the button's centre, so whatever widget lies on top at that point
        // receives the tap.
        UiDriver::tapAt(window.get(), found->mapTo(window.get(), found->rect().center()));
        AnimationClock::finishAll();
        return true;
    }
    // The builder for a new woman, opened from the list's button, over the shipped part packages.
    KXDIYViewController* openBuilder() {
        // The shipped parts are merged into the context first; on failure the message is printed.
        const auto failure = TestSupport::mergeBuiltInParts(context);
        EXPECT_FALSE(failure) << failure->toStdString();
        KXCharactersViewController* list = openList();
        // openBuilder checks with EXPECT and may return null, so callers assert on the result.
        EXPECT_TRUE(waitFor([list] { return list->dataArray().size() == 2; }));
        EXPECT_TRUE(tapOnScreen(QStringLiteral("createWoman")));
        auto* builder = topAs<KXDIYViewController>();
        EXPECT_NE(builder, nullptr);
        return builder;
    }
    // In a segment of a tab of the part menu, the first part she may wear of the first package
    // that has one.
    void chooseFirstPart(KXDIYViewController* builder, int tab, const QString& segment) {
        ASSERT_TRUE(tapOnScreen(QStringLiteral("tab%1").arg(tab)));
        // The segment's index in the view model; -1 when the segment is absent.
        const int index = int(builder->viewModel()->segmentInfo().indexOf(segment));
        ASSERT_GE(index, 0) << segment.toStdString();
        ASSERT_TRUE(tapOnScreen(QStringLiteral("segment%1").arg(index)));
        KXLocalResDataSource* source = builder->viewModel()->dataSourceAtIndex(index);
        ASSERT_NE(source, nullptr);
        const int packages = int(source->packagesData.size());
        // Opens the packages in order until one shows parts: part cells come after the function
        // cells, hence the offset; a package that opened with no parts is left through partCell0
        // first.
        for (int p = 0; p < packages && !(source->resourcesData && !source->resourcesData->isEmpty()); ++p) {
            if (source->resourcesData)
                ASSERT_TRUE(tapOnScreen(QStringLiteral("partCell0"))); // back to the packages
            ASSERT_TRUE(tapOnScreen(QStringLiteral("partCell%1").arg(source->functionsData.size() + p)));
        }
        ASSERT_TRUE(source->resourcesData && !source->resourcesData->isEmpty());
        // Taps the first part cell after the function cells.
        ASSERT_TRUE(tapOnScreen(QStringLiteral("partCell%1").arg(source->functionsData.size())));
    }
    // Null when no alert has been recorded.
    AlertController* lastAlert() const {
        const auto alerts = recorder.alerts();
        return alerts.isEmpty() ? nullptr : alerts.last().controller.data();
    }
};

TEST_F(ClassicScreensTest, TheListShowsTheServersCharactersAndCreatesOneThroughTheBuilder) {
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 2; }));
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("2/10"));
    EXPECT_FALSE(list->emptyView()->isVisible());
    // The role name label shows the first listed character.
    EXPECT_EQ(list->roleNameLabel()->text(), list->dataArray().first()->name());

    ASSERT_TRUE(tap(QStringLiteral("createWoman")));
    AnimationClock::finishAll();
    auto* builder = topAs<KXDIYViewController>();
    ASSERT_NE(builder, nullptr);
    // Type 1 for a new character; an edit opens with type 0.
    EXPECT_EQ(builder->type(), 1);
    EXPECT_EQ(builder->characterSex(), QStringLiteral("f"));
    ASSERT_NE(builder->scene(), nullptr);
    // The canvas is 375 wide at a 640 by 400 aspect: 375 × 400 / 640 = 234.375 high.
    EXPECT_EQ(builder->scene()->getCanvasSize(), QSizeF(375, 375 * 400.0 / 640.0));

    // Save asks for a name; an empty one is refused with a toast and asked again.
    ASSERT_TRUE(tap(QStringLiteral("diySave")));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->alertTitle(), QStringLiteral("Denominate With Her"));
    // A name of spaces is refused with a toast and sends no request.
    builder->denominate(QStringLiteral("   "));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Type something please.")));
    EXPECT_EQ(requestCount("Comic", "character_add"), 0);
    // " Lily " is trimmed to "Lily", as the request shows.
    builder->denominate(QStringLiteral(" Lily "));
    // Save is disabled right after a valid name, before the request ends.
    EXPECT_FALSE(builder->saveItem()->isEnabled());
    ASSERT_TRUE(waitFor([this] { return requestCount("Comic", "character_add") == 1; }));
    ASSERT_TRUE(waitFor([this, list] { return top() == list; }));
    AnimationClock::finishAll();
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Your changes have been saved!")));
    EXPECT_EQ(server.lastRequest("Comic", "character_add")->formValue("name"), QStringLiteral("Lily"));
    EXPECT_EQ(list->dataArray().size(), 3);
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("3/10"));
    // The new character is also stored locally.
    EXPECT_TRUE(storedNames().contains(QStringLiteral("Lily")));
}

TEST_F(ClassicScreensTest, EditOpensTheBuilderOnTheDownloadedDocumentAndSavesWithoutAName) {
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 2; }));
    // Selects the last character; mainCharater() then returns it.
    list->selectCharacterAt(int(list->dataArray().size() - 1));
    const auto selected = list->mainCharater();
    ASSERT_TRUE(tap(QStringLiteral("characterEdit")));
    ASSERT_TRUE(waitFor([this] { return topAs<KXDIYViewController>() != nullptr; }));
    AnimationClock::finishAll();
    auto* builder = topAs<KXDIYViewController>();
    EXPECT_EQ(builder->type(), 0);
    EXPECT_EQ(builder->character(), selected);
    // The downloaded document is present, and the builder's sex is what checkGender reads from it.
    ASSERT_TRUE(builder->characterDict());
    EXPECT_EQ(builder->characterSex(), KXCharactersViewController::checkGender(builder->characterDict()));
    // The stored parts replace the defaults on the builder's character.
    EXPECT_FALSE(builder->scene()->characterEntity()->model().entities.isEmpty());

    const QString oldThumb = selected->title_thumb();
    ASSERT_TRUE(tap(QStringLiteral("diySave")));
    // An edit saves at once, with no name popup.
    EXPECT_TRUE(recorder.alerts().isEmpty());
    ASSERT_TRUE(waitFor([this] { return requestCount("Comic", "character_edit") == 1; }));
    ASSERT_TRUE(waitFor([this, list] { return top() == list; }));
    const auto edit = server.lastRequest("Comic", "character_edit");
    // The edit sends the character's db id and its unchanged name.
    EXPECT_EQ(edit->formValue("id"), QString::number(selected->db_idValue()));
    EXPECT_EQ(edit->formValue("name"), selected->name());
    // The edit deletes two old files from the server, the old thumbnail among them.
    EXPECT_TRUE(waitFor([this] { return requestCount("App", "qiniu_delete_file") == 2; }));
    // The two old files go in parallel: the server may see them in either order.
    QStringList deleted;
    for (const auto& request : server.requestsFor("App", "qiniu_delete_file"))
        deleted.append(request.formValue("key"));
    EXPECT_TRUE(deleted.contains(oldThumb)) << deleted.join(", ").toStdString();
}

TEST_F(ClassicScreensTest, GenderOfADocument) {
    // "female" or "f" gives "f"; "male" or no gender gives "m"; no document gives an empty string.
    const QList<QPair<std::optional<QJsonObject>, QString>> cases{
        {QJsonObject{{"gender", "female"}}, "f"},
        {QJsonObject{{"gender", "male"}}, "m"},
        {QJsonObject{}, "m"},
        {QJsonObject{{"gender", "f"}}, "f"},
        {std::nullopt, QString()},
    };
    for (const auto& [document, sex] : cases)
        EXPECT_EQ(KXCharactersViewController::checkGender(document), sex);
}

TEST_F(ClassicScreensTest, DeletingTheSelectedCharacterSelectsTheNextAndTheCounterFollows) {
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 2; }));
    const quint64 first = list->mainCharater()->db_idValue();
    // The delete here needs no confirmation tap: the list shrinks straight after it.
    ASSERT_TRUE(tap(QStringLiteral("characterDelete")));
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 1; }));
    // The server row of the deleted character is gone.
    EXPECT_FALSE(server.state().row("characters", qint64(first)));
    EXPECT_NE(list->mainCharater()->db_idValue(), first);
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("1/10"));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("delete Character succeed!")));
}

TEST_F(ClassicScreensTest, TheTenthCharacterFitsAndTheEleventhIsRefused) {
    // Eight more rows beside the two seeded make ten, the limit.
    for (int i = 0; i < 8; ++i)
        server.state().insert("characters", QJsonObject{{"user_id", 1001},
                                                        {"name", QStringLiteral("c%1").arg(i)},
                                                        {"json_data", "app/characters/jsons/x.json"},
                                                        {"sex", 0}});
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 10; }));
    ASSERT_TRUE(tap(QStringLiteral("createMan")));
    ASSERT_FALSE(recorder.alerts().isEmpty());
    EXPECT_EQ(recorder.alerts().last().title, QStringLiteral("Tips"));
    EXPECT_EQ(recorder.alerts().last().message,
              QStringLiteral("Sorry, the count of characters can not more than 10"));
    // The refusal leaves the list on top.
    EXPECT_EQ(top(), list);
}

TEST_F(ClassicScreensTest, OfflineTheListOpensEmptyAndEditAndDeleteSayThereIsNoCharacter) {
    // A 500 reply to the list request stands for the server being down.
    server.setOverride("Comic", "character_list_new", TestReply::raw(500, "down"));
    KXCharactersViewController* list = openList();
    // The failure shows a toast; waiting for it means the list request has ended.
    ASSERT_TRUE(waitFor([this] { return !recorder.toasts().isEmpty(); }));
    EXPECT_TRUE(list->dataArray().isEmpty());
    EXPECT_TRUE(list->emptyView()->isVisible());
    EXPECT_EQ(list->emptyView()->title(), QStringLiteral("You have not character,go create"));
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("0/10"));
    // Clearing the recorder lets the next check see only the delete's toast.
    recorder.clear();
    ASSERT_TRUE(tap(QStringLiteral("characterDelete")));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("You have not character,go create")));
    // With no character, delete only shows a toast and sends no request.
    EXPECT_EQ(requestCount("Comic", "character_del"), 0);
}

// The preview shows her as a person: a top or a hair chosen in the grid shows on her, over a good
// part of her picture (not a rim around a face drawn over it).
TEST_F(ClassicScreensTest, AChosenTopOrHairShowsOnTheCharacterInThePreview) {
    KXDIYViewController* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    const auto character = builder->scene()->characterEntity();
    // Before any choice she has three parts.
    ASSERT_EQ(character->model().entities.size(), 3); // body, face, hands
    // The canvas shows all of her, in the middle.
    const QRectF canvas(
        QPointF(0, builder->scene()->size().height() - builder->scene()->getCanvasSize().height()),
        builder->scene()->getCanvasSize());
    QRectF drawn; // her parts, in the scene
    // The union of every part's accumulated frame in root coordinates; normalized because the
    // conversion may flip the corners.
    for (const auto& part : character->parts()) {
        const QRectF frame = part->calculateAccumulatedFrame();
        drawn |= QRectF(part->parent()->convertPointToRoot(frame.topLeft()),
                        part->parent()->convertPointToRoot(frame.bottomRight()))
                     .normalized();
    }
    EXPECT_TRUE(canvas.contains(drawn));
    // Her centre must be within an eighth of the canvas width of its centre.
    EXPECT_NEAR(drawn.center().x(), canvas.center().x(), canvas.width() / 8);
    // Not under the part grid, which overlaps the canvas's lower edge.
    const QPointF feet = builder->skView()->convertPointFromScene(drawn.topLeft()); // y up: the lowest point
    // Her lowest point, mapped into the builder's view, must lie above the top of the part panel.
    EXPECT_LT(builder->skView()->mapTo(builder->view(), feet.toPoint()).y(),
              builder->panel()->geometry().top());
    struct Case {
        const char* name;
        int tab;
        const char* segment;
        const char* part;
    };
    const QList<Case> cases{{"a top", 1, "tops", "tops"}, {"a hair", 0, "hairs", "hairs_front"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Renders before and after the choice and counts the pixels that differ.
        const QImage before = builder->scene()->renderToImage();
        chooseFirstPart(builder, c.tab, QLatin1String(c.segment));
        ASSERT_TRUE(character->model().entities.contains(QLatin1String(c.part)));
        const QImage after = builder->scene()->renderToImage();
        ASSERT_EQ(before.size(), after.size());
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        // Most of what the part's own picture covers, at the size she is drawn.
        const QImage picture(QDir(Settings::getResourcesDirectory())
                                 .filePath(character->model()
                                               .entities.value(QLatin1String(c.part))
                                               .record.value("filename")
                                               .toString()));
        // The part's picture is read from the resources directory by its record's file name and
        // must load.
        ASSERT_FALSE(picture.isNull());
        // Counts the picture's pixels that are not fully transparent.
        int covered = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                covered += qAlpha(picture.pixel(x, y)) > 0;
        // Side scale from the picture to the screen: xScale times 128 over the picture's width;
        // for a 256-wide picture and xScale 1 that is 0.5, a quarter of the area.
        const double scale = character->contentHolder()->xScale() * 128 / picture.width();
        // At least 60% of the part's scaled covered area must change on screen.
        EXPECT_GT(changed, 0.6 * covered * scale * scale) << "pixels changed: " << changed;
    }
}

// The name popup takes the typing at once: what the user types is the character's name.
TEST_F(ClassicScreensTest, TheNamePopupTakesWhatIsTypedAtOnce) {
    KXDIYViewController* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(tapOnScreen(QStringLiteral("diySave")));
    ASSERT_NE(lastAlert(), nullptr);
    auto* field =
        qobject_cast<QLineEdit*>(UiDriver::findWidget(window.get(), QStringLiteral("diyNameField")));
    ASSERT_NE(field, nullptr);
    // The name field has the focus as soon as the popup shows, so typed keys go to it.
    EXPECT_EQ(QApplication::focusWidget(), field);
    ASSERT_TRUE(UiDriver::typeKeys(QStringLiteral("Mia")));
    EXPECT_EQ(field->text(), QStringLiteral("Mia"));
    // The OK button is found by its localized title.
    ASSERT_TRUE(tapOnScreen(KXLocalizedString("OK")));
    ASSERT_TRUE(waitFor([this] { return requestCount("Comic", "character_add") == 1; }));
    EXPECT_EQ(server.lastRequest("Comic", "character_add")->formValue("name"), QStringLiteral("Mia"));
    // The typed name was taken, so no empty-name toast appeared.
    EXPECT_FALSE(recorder.toasts().contains(QStringLiteral("Type something please.")));
}

} // namespace
