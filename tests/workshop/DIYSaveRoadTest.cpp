// The classic builder's save road against the test server: what it uploads under which keys, the
// add request and the stored row, an edit that removes the replaced files only once the server took
// the update, and the refusals (a save that runs, the server's limit of ten).
#include "WorkshopServer.h"

#include "characters/KXCharacterManager.h"
#include "store/KXCharacter.h"
#include "workshop/KXDIYSaveRoad.h"

#include <QImage>
#include <QJsonDocument>

namespace {

using WorkshopTest::ServerFixture;

// Fixture over the test server that gives each test a fixed character document, a plain
// screenshot, a helper that runs one save to its callback, and a reader of the rows kept locally.
class DIYSaveRoadTest : public ServerFixture {
  protected:
    // Every save uploads this document, and the first test compares the uploaded JSON with it
    // field by field, so any change here changes what that test expects.
    QJsonObject document() const {
        return QJsonObject{{"gender", "female"}, {"type", "character"}, {"spdiy", false}};
    }
    // This is a single-colour 512 by 512 image, and the stored thumbnail is decoded and checked
    // for the same size.
    QImage shot() const {
        QImage image(512, 512, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 80));
        return image;
    }
    // Holds what one save reported: how often the callback ran, plus its last outcome and error.
    // Outcome starts at Failed, so a callback that never comes reads as a failure.
    struct Result {
        int calls = 0;
        KXDIYSaveRoad::Outcome outcome = KXDIYSaveRoad::Outcome::Failed;
        std::optional<KXError> error;
    };
    // Starts the save and waits until the callback has run at least once. If waitFor gives up, the
    // expectation fails and the returned Result still shows calls 0 and outcome Failed.
    Result save(KXDIYSaveRoad& road) {
        Result result;
        road.saveCharacter(document(), shot(), [&result](KXDIYSaveRoad::Outcome o, std::optional<KXError> e) {
            ++result.calls;
            result.outcome = o;
            result.error = e;
        });
        EXPECT_TRUE(waitFor([&result] { return result.calls > 0; }));
        return result;
    }
    // A failed fetch, which is an empty optional, reads as no rows, so the size checks compare
    // against zero.
    KXCharacterManager::Rows rows() {
        return KXCharacterManager::shareManager().fecthCharacter().value_or(KXCharacterManager::Rows());
    }
};

// A new character (type 1) gives two uploads, one add request and one local row that matches the
// server's row.
TEST_F(DIYSaveRoadTest, NewCharacterUploadsBothFilesAddsItAndStoresTheRow) {
    KXDIYSaveRoad road;
    road.setType(1);
    road.setCharacterSex(QStringLiteral("f"));
    // The spaces and tab are trimmed and each double quote becomes two single quotes, so the name
    // sent is 小''红''.
    road.setCharacterName(KXDIYSaveRoad::cleanedName(QStringLiteral("  小\"红\"\t")));
    const Result result = save(road);
    ASSERT_EQ(result.outcome, KXDIYSaveRoad::Outcome::Saved)
        << (result.error ? result.error->description().toStdString() : "");

    // The key has the form folder/character_<user>_<id>, where 1001 is the test user, as the
    // stored row's user id confirms below.
    const QRegularExpression jsonKey(
        QStringLiteral("^app/characters/jsons/character_1001_[0-9a-fA-F-]+\\.json$"));
    const QRegularExpression thumbKey(
        QStringLiteral("^app/characters/titles/character_1001_[0-9a-fA-F-]+\\.png$"));
    // The JSON is uploaded first and the thumbnail second; the index checks below depend on this
    // order.
    const QStringList keys = uploadKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(jsonKey.match(keys.at(0)).hasMatch()) << keys.at(0).toStdString();
    EXPECT_TRUE(thumbKey.match(keys.at(1)).hasMatch()) << keys.at(1).toStdString();
    // The two files of one save carry different unique ids.
    EXPECT_NE(QFileInfo(keys.at(0)).baseName(), QFileInfo(keys.at(1)).baseName());

    const auto uploadedDocument = server.userFile(keys.at(0));
    ASSERT_TRUE(uploadedDocument);
    EXPECT_EQ(QJsonDocument::fromJson(*uploadedDocument).object(), document());
    const auto thumb = server.userFile(keys.at(1));
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(thumb->startsWith("\xFF\xD8")) << "the thumbnail is JPEG under its .png name";
    const QImage decoded = QImage::fromData(*thumb);
    EXPECT_EQ(decoded.size(), QSize(512, 512));

    // The add carries exactly these four fields in this order, and the letter "f" becomes sex "1".
    EXPECT_EQ(bodyKeys("Comic", "character_add"), (QStringList{"name", "json_data", "title_thumb", "sex"}));
    const auto add = server.lastRequest("Comic", "character_add");
    EXPECT_EQ(add->formValue("name"), QStringLiteral("小''红''"));
    EXPECT_EQ(add->formValue("sex"), QStringLiteral("1"));

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1);
    const auto serverRow = server.state().findFirst("characters", [](const QJsonObject& r) {
        return r.value("name").toString() == QStringLiteral("小''红''");
    });
    ASSERT_TRUE(serverRow);
    // The local row takes the id the server gave its row and keeps the full uploaded keys, not
    // bare file names.
    EXPECT_EQ(stored.first()->db_idValue(), quint64(serverRow->value("id").toInteger()));
    EXPECT_EQ(stored.first()->json_data(), keys.at(0));
    EXPECT_EQ(stored.first()->title_thumb(), keys.at(1));
    EXPECT_EQ(stored.first()->sexValue(), 1);
    EXPECT_EQ(stored.first()->user_idValue(), 1001);
    // The document stays in the local folder under its file name.
    EXPECT_TRUE(
        QFileInfo::exists(QDir(Settings::getCharacterJsonsDirectory()).filePath(road.jsonFileName())));
}

// Edits a stored row (type 0). The first attempt is refused and must remove nothing; the retry
// succeeds, and only then are both old cloud files and the local old JSON deleted.
TEST_F(DIYSaveRoadTest, EditRemovesTheReplacedFilesOnlyAfterTheServerTookIt) {
    const QString oldJson = QStringLiteral("app/characters/jsons/ch701_51aa.json");
    const QString oldThumb = QStringLiteral("app/characters/titles/ch701_51aa.png");
    auto row = KXCharacterManager::shareManager().getNewManagedObject();
    row->setDb_idValue(701);
    row->setName(QStringLiteral("小明"));
    row->setSexValue(1);
    row->setJson_data(oldJson);
    row->setTitle_thumb(oldThumb);
    KXCharacterManager::shareManager().saveCharacter();
    QDir().mkpath(Settings::getCharacterJsonsDirectory());
    const QString localOld =
        QDir(Settings::getCharacterJsonsDirectory()).filePath(QStringLiteral("ch701_51aa.json"));
    // The local copy is named by the last component of the old key, which is the file the
    // successful edit must delete.
    TestSupport::writeFile(localOld, "{}");

    KXDIYSaveRoad road;
    road.setType(0);
    road.setCharacter(row);
    road.setCharacterSex(QStringLiteral("f"));

    // The final argument limits the override to one reply, so the retry below reaches the normal
    // handler.
    server.setOverride("Comic", "character_edit", TestReply::error("error_900", "refused"), 1);
    const Result refused = save(road);
    EXPECT_EQ(refused.outcome, KXDIYSaveRoad::Outcome::Failed);
    ASSERT_TRUE(refused.error);
    // After the refusal there is no delete request, the local file is still there and the row
    // still names the old key.
    EXPECT_EQ(requestCount("App", "qiniu_delete_file"), 0);
    EXPECT_TRUE(QFileInfo::exists(localOld));
    EXPECT_EQ(row->json_data(), oldJson);
    const QString firstJson = road.jsonFileName();

    const Result saved = save(road);
    ASSERT_EQ(saved.outcome, KXDIYSaveRoad::Outcome::Saved);
    // The retry keeps its file names; the edit keeps the stored name and sex.
    EXPECT_EQ(road.jsonFileName(), firstJson);
    const auto edit = server.lastRequest("Comic", "character_edit");
    EXPECT_EQ(bodyKeys("Comic", "character_edit"),
              (QStringList{"id", "name", "json_data", "title_thumb", "sex"}));
    EXPECT_EQ(edit->formValue("id"), QStringLiteral("701"));
    EXPECT_EQ(edit->formValue("name"), QStringLiteral("小明"));
    EXPECT_EQ(edit->formValue("sex"), QStringLiteral("1"));
    // The row now holds the folder prefix joined with the new file name.
    EXPECT_EQ(row->json_data(), QStringLiteral("app/characters/jsons/") + firstJson);
    // The deletes follow the edit's reply, so the test waits for them instead of counting at once:
    // one per old file.
    EXPECT_TRUE(waitFor([this] { return requestCount("App", "qiniu_delete_file") == 2; }));
    QStringList removed;
    for (const auto& r : server.requestsFor("App", "qiniu_delete_file"))
        removed.append(r.formValue("key").isEmpty() ? r.queryValue("key") : r.formValue("key"));
    // The thumbnail is removed before the JSON.
    EXPECT_EQ(removed, (QStringList{oldThumb, oldJson}));
    EXPECT_FALSE(QFileInfo::exists(localOld));
}

TEST_F(DIYSaveRoadTest, AStoredKeyNeverRemovesAFileOutsideTheCharacterFolder) {
    // Joined as it stands, the key would name Documents/keep.json; only its last component counts.
    QDir().mkpath(Settings::getCharacterJsonsDirectory());
    const QString outside = QDir(Settings::getDocumentDirectory()).filePath(QStringLiteral("keep.json"));
    TestSupport::writeFile(outside, "{}");
    auto row = KXCharacterManager::shareManager().getNewManagedObject();
    row->setDb_idValue(701);
    row->setName(QStringLiteral("小明"));
    row->setSexValue(0);
    // With an empty thumbnail key, only the JSON key is resolved to a local file.
    row->setJson_data(QStringLiteral("../../../keep.json"));
    row->setTitle_thumb(QString());
    KXDIYSaveRoad road;
    road.setType(0);
    road.setCharacter(row);
    ASSERT_EQ(save(road).outcome, KXDIYSaveRoad::Outcome::Saved);
    // Only keep.json, joined to the character folder, could have been deleted, so the file in
    // Documents must survive.
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// The add reply is delayed by 300 ms, which keeps the first save running while the second one
// starts.
TEST_F(DIYSaveRoadTest, ASecondSaveWhileOneRunsIsRefused) {
    server.setOverride("Comic", "character_add",
                       TestReply::ok(QJsonObject{{"character_id", 77}}).delayed(300));
    KXDIYSaveRoad road;
    road.setType(1);
    road.setCharacterName(QStringLiteral("A"));
    Result first;
    road.saveCharacter(document(), shot(), [&first](KXDIYSaveRoad::Outcome o, std::optional<KXError>) {
        ++first.calls;
        first.outcome = o;
    });
    EXPECT_TRUE(road.isSaving());
    // The second callback arrives with Refused while the first save is still in flight.
    const Result second = save(road);
    EXPECT_EQ(second.outcome, KXDIYSaveRoad::Outcome::Refused);
    ASSERT_TRUE(waitFor([&first] { return first.calls > 0; }));
    EXPECT_EQ(first.outcome, KXDIYSaveRoad::Outcome::Saved);
    // Only one add reaches the server and only one row is stored, so the refused save sent
    // nothing.
    EXPECT_EQ(requestCount("Comic", "character_add"), 1);
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(DIYSaveRoadTest, TheServerKeepsAtMostTenClassicCharacters) {
    // User 1001 has two; eight more fit, the eleventh is refused and stores nothing.
    for (int i = 0; i < 8; ++i) {
        KXDIYSaveRoad road;
        road.setType(1);
        road.setCharacterName(QStringLiteral("c%1").arg(i));
        ASSERT_EQ(save(road).outcome, KXDIYSaveRoad::Outcome::Saved) << i;
    }
    KXDIYSaveRoad road;
    road.setType(1);
    road.setCharacterName(QStringLiteral("eleventh"));
    const Result refused = save(road);
    // The eleventh save fails. The local rows are only the eight this test added, because the two
    // the server already held are not in the local store.
    EXPECT_EQ(refused.outcome, KXDIYSaveRoad::Outcome::Failed);
    EXPECT_EQ(rows().size(), 8);
}

// Whitespace is trimmed at both ends, a string of only whitespace becomes empty, and other
// characters pass through unchanged.
TEST(DIYNameTest, TypedNamesAreTrimmedAndQuotesDoubled) {
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("  Ann  "), QStringLiteral("Ann")},
        {QStringLiteral("\tA \"B\"\t"), QStringLiteral("A ''B''")},
        {QStringLiteral(" \t "), QString()},
        {QStringLiteral("名字"), QStringLiteral("名字")},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(KXDIYSaveRoad::cleanedName(typed), expected) << typed.toStdString();
}

} // namespace
