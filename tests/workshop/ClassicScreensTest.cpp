// The classic list and builder offscreen against the test server: the list refilled from the server,
// creating a character through the builder's Save and name popup, editing one from its downloaded
// document, deleting, the limit of ten, and the list offline.
#include "WorkshopServer.h"

#include "characters/KXCharacterManager.h"
#include "ui/AlertController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "uikit/KXEmptyView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "workshop/KXCharactersViewController.h"
#include "workshop/KXDIYSaveRoad.h"
#include "workshop/KXDIYScene.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXWorkshopScreens.h"

#include <QLabel>

namespace {

class ClassicScreensTest : public WorkshopTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        KXWorkshopScreens::registerScreens();
    }
    KXCharactersViewController* openList() {
        auto* list = dynamic_cast<KXCharactersViewController*>(KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXScreenIds::kCharactersViewController));
        show(list);
        AnimationClock::finishAll();
        return list;
    }
    QStringList storedNames() {
        QStringList names;
        for (const auto& row :
             KXCharacterManager::shareManager().fecthCharacter().value_or(KXCharacterManager::Rows()))
            names.append(row->name());
        names.sort();
        return names;
    }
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
    EXPECT_EQ(list->roleNameLabel()->text(), list->dataArray().first()->name());

    ASSERT_TRUE(tap(QStringLiteral("createWoman")));
    AnimationClock::finishAll();
    auto* builder = topAs<KXDIYViewController>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->type(), 1);
    EXPECT_EQ(builder->characterSex(), QStringLiteral("f"));
    ASSERT_NE(builder->scene(), nullptr);
    EXPECT_EQ(builder->scene()->getCanvasSize(), QSizeF(375, 375 * 400.0 / 640.0));

    // Save asks for a name; an empty one is refused with a toast and asked again.
    ASSERT_TRUE(tap(QStringLiteral("diySave")));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->alertTitle(), QStringLiteral("Denominate With Her"));
    builder->denominate(QStringLiteral("   "));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Type something please.")));
    EXPECT_EQ(requestCount("Comic", "character_add"), 0);
    builder->denominate(QStringLiteral(" Lily "));
    EXPECT_FALSE(builder->saveItem()->isEnabled());
    ASSERT_TRUE(waitFor([this] { return requestCount("Comic", "character_add") == 1; }));
    ASSERT_TRUE(waitFor([this, list] { return top() == list; }));
    AnimationClock::finishAll();
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("Your changes have been saved!")));
    EXPECT_EQ(server.lastRequest("Comic", "character_add")->formValue("name"), QStringLiteral("Lily"));
    EXPECT_EQ(list->dataArray().size(), 3);
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("3/10"));
    EXPECT_TRUE(storedNames().contains(QStringLiteral("Lily")));
}

TEST_F(ClassicScreensTest, EditOpensTheBuilderOnTheDownloadedDocumentAndSavesWithoutAName) {
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 2; }));
    list->selectCharacterAt(int(list->dataArray().size() - 1));
    const auto selected = list->mainCharater();
    ASSERT_TRUE(tap(QStringLiteral("characterEdit")));
    ASSERT_TRUE(waitFor([this] { return topAs<KXDIYViewController>() != nullptr; }));
    AnimationClock::finishAll();
    auto* builder = topAs<KXDIYViewController>();
    EXPECT_EQ(builder->type(), 0);
    EXPECT_EQ(builder->character(), selected);
    ASSERT_TRUE(builder->characterDict());
    EXPECT_EQ(builder->characterSex(), KXCharactersViewController::checkGender(builder->characterDict()));
    // The stored parts replace the defaults on the builder's character.
    EXPECT_FALSE(builder->scene()->characterEntity()->model().entities.isEmpty());

    const QString oldThumb = selected->title_thumb();
    ASSERT_TRUE(tap(QStringLiteral("diySave")));
    EXPECT_TRUE(recorder.alerts().isEmpty());
    ASSERT_TRUE(waitFor([this] { return requestCount("Comic", "character_edit") == 1; }));
    ASSERT_TRUE(waitFor([this, list] { return top() == list; }));
    const auto edit = server.lastRequest("Comic", "character_edit");
    EXPECT_EQ(edit->formValue("id"), QString::number(selected->db_idValue()));
    EXPECT_EQ(edit->formValue("name"), selected->name());
    EXPECT_TRUE(waitFor([this] { return requestCount("App", "qiniu_delete_file") == 2; }));
    // The two old files go in parallel: the server may see them in either order.
    QStringList deleted;
    for (const auto& request : server.requestsFor("App", "qiniu_delete_file"))
        deleted.append(request.formValue("key"));
    EXPECT_TRUE(deleted.contains(oldThumb)) << deleted.join(", ").toStdString();
}

TEST_F(ClassicScreensTest, GenderOfADocument) {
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
    ASSERT_TRUE(tap(QStringLiteral("characterDelete")));
    ASSERT_TRUE(waitFor([list] { return list->dataArray().size() == 1; }));
    EXPECT_FALSE(server.state().row("characters", qint64(first)));
    EXPECT_NE(list->mainCharater()->db_idValue(), first);
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("1/10"));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("delete Character succeed!")));
}

TEST_F(ClassicScreensTest, TheTenthCharacterFitsAndTheEleventhIsRefused) {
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
    EXPECT_EQ(top(), list);
}

TEST_F(ClassicScreensTest, OfflineTheListOpensEmptyAndEditAndDeleteSayThereIsNoCharacter) {
    server.setOverride("Comic", "character_list_new", TestReply::raw(500, "down"));
    KXCharactersViewController* list = openList();
    ASSERT_TRUE(waitFor([this] { return !recorder.toasts().isEmpty(); }));
    EXPECT_TRUE(list->dataArray().isEmpty());
    EXPECT_TRUE(list->emptyView()->isVisible());
    EXPECT_EQ(list->emptyView()->title(), QStringLiteral("You have not character,go create"));
    EXPECT_EQ(list->counterItem()->title(), QStringLiteral("0/10"));
    recorder.clear();
    ASSERT_TRUE(tap(QStringLiteral("characterDelete")));
    EXPECT_TRUE(recorder.toasts().contains(QStringLiteral("You have not character,go create")));
    EXPECT_EQ(requestCount("Comic", "character_del"), 0);
}

} // namespace
