// The store of classic characters against the test server and a real object store: the list reload,
// the builder's add and edit, deletion, and the row transforms.
#include "characters/KXCharacterManager.h"

#include "api/JSResponse.h"
#include "api/KXAPI.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSCharacter.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/KXStoreLinks.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new SQLite store in a temporary directory, installed as the app's main context.
// It also gets a running test server signed in as user 1001, and the log lines sent to the sink
// collect in log. TearDown undoes all of this, so the shared manager starts every test against an
// empty store.
class CharacterStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath("KXModel.sqlite"), {}, &error));
        context = coordinator->mainContext();
        // KXCharacterManager is a singleton and has no store of its own. It works on the main
        // context set here, so this line must come before the test's first call to store().
        KXCoreDataController::setMainContext(context);

        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        // Requests in these tests reach the test server through this api/overseas_base override,
        // set together with a US country code. server.lastRequest checks which request arrived.
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        Settings::setInstallToken(server.signIn(1001));
        // The sink copies each log line into log. Tests then look for whole lines such as
        // "saveCharacter succeed"; the sink is removed again in TearDown.
        sink = KXLogging::addSink([this](const QString& line) { log.append(line); });
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        KXLogging::removeSink(sink);
        // KXLinks::reset undoes the links that KXStoreLinks::install adds in the sign-out test, so
        // a logout in a later test does not empty the store through them.
        KXLinks::reset();
        AppConfig::clearOverrides();
        Settings::removeInstallToken();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
        // The main context is cleared last, after the server has stopped, so no request that
        // finishes late can reach a store that is about to be removed.
        KXCoreDataController::setMainContext(nullptr);
    }

    KXCharacterManager& store() { return KXCharacterManager::shareManager(); }

    // Inserts a row into the main context without saving it; a later saveCharacter writes it. The
    // returned pointer lets a test use the row as a carrier of new values and then delete it
    // before the save.
    std::shared_ptr<KXCharacter> addRow(quint64 id, const QString& name) {
        auto row = store().getNewManagedObject();
        row->setDb_idValue(id);
        row->setName(name);
        row->setUser_idValue(1001);
        return row;
    }

    // value_or turns a failed fetch into an empty list, so a fetch error shows up as a wrong id
    // list. Duplicates are kept and the ids are sorted, so two rows with id 7 and one with 8
    // compare as {7, 7, 8} whatever the fetch order.
    QList<quint64> storedIds() {
        QList<quint64> ids;
        for (const auto& row : store().fecthCharacter().value_or(KXCharacterManager::Rows()))
            ids.append(row->db_idValue());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The rows as another connection reads them from the file.
    qsizetype rowsOnDisk() {
        auto reader = coordinator->newContext(ContextKind::Main);
        return reader->fetch(FetchRequest(KXCharacter::entityName())).size();
    }

    // Starts the character list reload and waits for its completion. It returns the list the
    // completion received, which is nullopt on failure, and passes the error out through error
    // when the caller asks for it.
    std::optional<QList<QJsonObject>> reload(std::optional<KXError>* error = nullptr) {
        int calls = 0;
        std::optional<QList<QJsonObject>> result;
        store().charactersListWith([&](std::optional<QList<QJsonObject>> list, std::optional<KXError> e) {
            ++calls;
            result = list;
            if (error)
                *error = e;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
        // Events are processed once more after the first callback, so a second completion would
        // arrive before calls is checked and make it 2.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        return result;
    }

    // Runs one KXAPI action against the test server with no context object. Any error fails the
    // test, and the reply envelope is returned; it is null if the action never completed before
    // waitUntil gave up.
    std::shared_ptr<JSResponse>
    call(void (*action)(const QVariantMap&, KXResultCompletion<std::shared_ptr<JSResponse>>, const QObject*),
         const QVariantMap& parameters) {
        int calls = 0;
        std::shared_ptr<JSResponse> reply;
        action(
            parameters,
            [&](std::shared_ptr<JSResponse> envelope, std::optional<KXError> e) {
                ++calls;
                EXPECT_FALSE(e.has_value()) << (e ? e->localizedDescription.toStdString() : "");
                reply = envelope;
            },
            nullptr);
        EXPECT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
        return reply;
    }

    QTemporaryDir dir;
    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
    TestServer server;
    int sink = 0;
    QStringList log;
};

// Of the five saved rows, only 701 exists on the server. The reload must delete 5, 6, 7 and 999,
// rewrite 701 and add 702, leaving exactly the server's two characters, both in memory and in the
// file.
TEST_F(CharacterStore, AReloadLeavesExactlyTheServersCharacters) {
    for (quint64 id : {5, 6, 7, 701, 999})
        addRow(id, "stale");
    ASSERT_TRUE(store().saveCharacter());
    ASSERT_EQ(rowsOnDisk(), 5);

    const auto list = reload();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).value("character_id").toInt(), 701);
    EXPECT_EQ(list->at(0).value("db_id").toInt(), 701);
    EXPECT_EQ(list->at(0).value("name").toString(), QStringLiteral("Ming"));
    EXPECT_EQ(list->at(1).value("json_data").toString(),
              QStringLiteral("app/characters/jsons/ch702_51aa.json"));
    EXPECT_EQ(storedIds(), QList<quint64>({701, 702}));
    EXPECT_EQ(rowsOnDisk(), 2);
    const auto rows = store().fecthCharacter();
    for (const auto& row : *rows) {
        EXPECT_EQ(row->user_idValue(), 1001);
        EXPECT_EQ(row->created(), QDateTime::fromString("2026-11-20 08:00:00", "yyyy-MM-dd HH:mm:ss"));
        if (row->db_idValue() == 701)
            EXPECT_EQ(row->sexValue(), 1);
    }
    // The reload asks for page 1 with a page size of 100, and its request carries a signature the
    // server accepts.
    const auto request = server.lastRequest("Comic", "character_list_new");
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->signatureValid);
    EXPECT_EQ(request->queryValue("page"), QStringLiteral("1"));
    EXPECT_EQ(request->queryValue("pagesize"), QStringLiteral("100"));
}

TEST_F(CharacterStore, AFailedReloadKeepsTheRows) {
    addRow(5, "kept");
    ASSERT_TRUE(store().saveCharacter());
    // A 500 reply makes the reload fail: the completion gets no list and an error, and the saved
    // row 5 stays untouched.
    server.setOverride("Comic", "character_list_new", TestReply::raw(500, "down"));
    std::optional<KXError> error;
    EXPECT_FALSE(reload(&error).has_value());
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(storedIds(), QList<quint64>({5}));
}

// The builder's road: the server accepts a character, the store follows; the list screen's reload
// then agrees with the server.
TEST_F(CharacterStore, AddUpdateAndDeleteFollowTheServer) {
    // Reloading first puts 701 and 702 in the store, so the later id lists can be compared with
    // the server's.
    ASSERT_TRUE(reload().has_value());

    const auto added =
        call(&KXAPI::addCharacterWith, {{"name", "新角色"},
                                        {"json_data", "app/characters/jsons/character_1001_a.json"},
                                        {"title_thumb", "app/characters/titles/character_1001_b.png"},
                                        {"sex", 0}});
    ASSERT_TRUE(added && added->data);
    const qint64 id = added->data->toObject().value("id").toInteger();
    // The new character's id comes from the reply's data. It must be larger than the two ids the
    // server already has.
    ASSERT_GT(id, 702);
    auto row = store().getNewManagedObject();
    row->setDb_idValue(static_cast<quint64>(id));
    row->setName("新角色");
    row->setJson_data("app/characters/jsons/character_1001_a.json");
    ASSERT_TRUE(store().saveCharacter());
    EXPECT_EQ(storedIds(), QList<quint64>({701, 702, static_cast<quint64>(id)}));

    // An edit: new files, a new name; every row with the id takes them.
    call(&KXAPI::updateCharacterWith, {{"id", id},
                                       {"name", "改名"},
                                       {"json_data", "app/characters/jsons/character_1001_c.json"},
                                       {"title_thumb", "app/characters/titles/character_1001_d.png"},
                                       {"sex", 0}});
    // This edit row is only a carrier: updateCharacter copies its values onto the stored rows with
    // the same id. It is then deleted before the save, so it is never stored itself.
    auto edited = addRow(static_cast<quint64>(id), "改名");
    edited->setJson_data("app/characters/jsons/character_1001_c.json");
    store().updateCharacter(edited);
    context->deleteObject(edited);
    ASSERT_TRUE(store().saveCharacter());
    const auto rowsAfterEdit = store().fecthCharacter();
    for (const auto& r : *rowsAfterEdit)
        if (r->db_idValue() == static_cast<quint64>(id)) {
            EXPECT_EQ(r->name(), QStringLiteral("改名"));
            EXPECT_EQ(r->json_data(), QStringLiteral("app/characters/jsons/character_1001_c.json"));
        }
    const auto afterEdit = reload();
    ASSERT_TRUE(afterEdit.has_value());
    ASSERT_EQ(afterEdit->size(), 3);
    // After the reload, the edited character is third in the server's order and carries the new
    // name.
    EXPECT_EQ(afterEdit->at(2).value("name").toString(), QStringLiteral("改名"));

    call(&KXAPI::deleteCharacterWith, {{"id", id}});
    store().deleteCharacter(static_cast<quint64>(id));
    ASSERT_TRUE(store().saveCharacter());
    EXPECT_EQ(storedIds(), QList<quint64>({701, 702}));
    const auto afterDelete = reload();
    ASSERT_TRUE(afterDelete.has_value());
    EXPECT_EQ(afterDelete->size(), 2);
}

// Signed in as user 1002, the list comes back empty. Deleting 1001's character 701 fails with an
// error, and the server's row 701 is still there afterwards.
TEST_F(CharacterStore, AnotherUsersCharactersAreNeitherListedNorChanged) {
    Settings::setInstallToken(server.signIn(1002));
    const auto list = reload();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->isEmpty());
    int calls = 0;
    std::optional<KXError> error;
    KXAPI::deleteCharacterWith({{"id", 701}}, [&](auto, std::optional<KXError> e) {
        ++calls;
        error = e;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&calls] { return calls > 0; }));
    EXPECT_TRUE(error.has_value());
    EXPECT_TRUE(server.state().row("characters", 701).has_value());
}

TEST_F(CharacterStore, UpdateAndDeleteMatchEveryRowWithTheId) {
    // Two rows share id 7, so update and delete must act on both of them rather than on the first
    // match.
    addRow(7, "first");
    addRow(7, "second");
    addRow(8, "other");
    ASSERT_TRUE(store().saveCharacter());

    auto changed = addRow(7, "changed");
    store().updateCharacter(changed);
    context->deleteObject(changed);
    ASSERT_TRUE(store().saveCharacter());
    QStringList names;
    const auto rows = store().fecthCharacter();
    for (const auto& r : *rows)
        names.append(r->name());
    names.sort();
    EXPECT_EQ(names, QStringList({"changed", "changed", "other"}));

    // No row with the id: nothing is inserted, the save still happens.
    log.clear();
    // The row with id 42 is itself an inserted object, so the save inside updateCharacter stores
    // it. What the test checks is that updateCharacter adds no row of its own when no stored row
    // has the id.
    store().updateCharacter(addRow(42, "lonely"));
    EXPECT_TRUE(log.contains("saveCharacter succeed"));
    EXPECT_EQ(storedIds(), QList<quint64>({7, 7, 8, 42}));

    // Deleting id 1234, which no row has, is not an error. Deleting 7 removes both rows with that
    // id.
    store().deleteCharacter(1234);
    store().deleteCharacter(7);
    ASSERT_TRUE(store().saveCharacter());
    EXPECT_EQ(storedIds(), QList<quint64>({8, 42}));
    // QStringList::contains matches whole entries, so some log line must read exactly "2", the
    // number of rows that carried id 7.
    EXPECT_TRUE(log.contains("2"));
}

// A model turned into a row and back must give the same JSON. A created string that cannot be
// parsed leaves the row's created invalid, and a negative character_id leaves db_id unset.
TEST_F(CharacterStore, RowsAndModelsConvertBothWays) {
    JSCharacter model;
    model.character_id = 9;
    model.user_id = 1001;
    model.name = QStringLiteral("小红");
    model.json_data = QStringLiteral("app/characters/jsons/x.json");
    model.title_thumb = QStringLiteral("app/characters/titles/x.png");
    model.created = QStringLiteral("2026-11-20 08:00:00");
    model.sex = 1;
    const auto row = store().jsCharacterTransformKXCharacter(model);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->db_idValue(), 9u);
    const auto back = KXCharacterManager::managedObjectTransformCharacter(*row);
    EXPECT_EQ(back->toJson(), model.toJson());

    model.created = QStringLiteral("20 November 2026");
    model.character_id = -3;
    const auto undated = store().jsCharacterTransformKXCharacter(model);
    EXPECT_FALSE(undated->created().isValid());
    EXPECT_FALSE(undated->db_id().isValid());
}

TEST_F(CharacterStore, SigningOutLeavesNoCharacter) {
    // KXStoreLinks::install ties the store to sign-out, so Settings::logout empties it. A reload
    // as user 1002, who has no characters, then keeps it empty.
    KXStoreLinks::install();
    ASSERT_TRUE(reload().has_value());
    ASSERT_EQ(storedIds().size(), 2);
    Settings::logout();
    EXPECT_TRUE(storedIds().isEmpty());
    Settings::setInstallToken(server.signIn(1002));
    ASSERT_TRUE(reload().has_value());
    EXPECT_TRUE(storedIds().isEmpty());
}

} // namespace
