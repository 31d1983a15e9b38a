// The state kept between runs: what a second start finds, when the file is written, a write cut
// short by a kill, and damaged files.
#include "TestServerHarness.h"

#include "support/TestHome.h"
#include "testserver/RequestSignature.h"
#include "testserver/TestServerStateFile.h"

#include <QJsonArray>
#include <QProcess>
#include <csignal>

using namespace Harness;

namespace {

QStringList stateFileMessages;

void collectStateFileMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
    stateFileMessages << message;
}

// A GET of an API action without parameters, signed as the client signs it.
QByteArray signedGet(const QString& controller, const QString& action, const QByteArray& token) {
    const QString query = QStringLiteral("m=Api&c=%1&a=%2").arg(controller, action);
    const QString signature = RequestSignature::sign(RequestSignature::getData(query, {}),
                                                     KXConstants::kDevAppKey, KXConstants::kDevSigningKey);
    return get("/secure/?" + query.toLatin1(), auth(signature.toLatin1(), token));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data.write("_state/users.json",
                   R"([{"id": 7, "username": "ana", "nickname": "Ana", "password": "s3cret-pass"}])");
        data.write("_state/likes.json",
                   R"({"next_id": 40, "rows": [{"id": 3, "user_id": 7, "comic_id": 1}]})");
        demo.write("user/app/comics/jsons/demo.json", R"({"demo": true})");
        stateFile = kept.filePath(QStringLiteral("state/testserver-state.json"));
    }

    std::unique_ptr<TestServer> makeServer() {
        TestServer::Options options;
        options.dataDir = data.path();
        options.filesDir = kept.filePath(QStringLiteral("files"));
        options.demoDir = demo.path();
        options.stateFile = stateFile;
        auto server = std::make_unique<TestServer>(options);
        // A probe: who the session is, and a change made through a request.
        server->addHandler("Probe", "whoami", [](const ApiRequest&, TestServerState&, qint64 userId) {
            return TestReply::ok(QJsonObject{{"user", userId}});
        });
        server->addHandler("Probe", "like", [](const ApiRequest&, TestServerState& state, qint64 userId) {
            return TestReply::ok(
                QJsonObject{{"id", state.insert("likes", {{"user_id", userId}, {"comic_id", 2}})}});
        });
        return server;
    }

    DataDir data;
    DataDir demo;
    QTemporaryDir keptDir;
    QDir kept{keptDir.path()};
    QString stateFile;
};

TEST_F(StateFileTest, ASecondStartFindsTheSessionsTablesValuesAndFiles) {
    QString token;
    {
        auto first = makeServer();
        ASSERT_TRUE(first->start());
        EXPECT_FALSE(QFile::exists(stateFile)); // nothing changed yet
        token = first->signIn(7, QJsonObject{{"device_model", "Desk"}});
        const QString guest = first->state().createInstall(QJsonObject{{"device_model", "Other"}});
        first->state().setValue("check_code:555", "123456");
        ASSERT_TRUE(first->putUserFile("app/comics/jsons/mine.json", "{\"mine\": 1}"));
        ASSERT_TRUE(first->removeUserFile("app/comics/jsons/demo.json"));
        const RawReply liked = exchange(first->port(), signedGet("Probe", "like", token.toLatin1()));
        ASSERT_EQ(liked.json().value("data").toObject().value("id").toInteger(), 40)
            << liked.body.toStdString();
        first->stop();
        EXPECT_TRUE(guest != token);
    }
    ASSERT_TRUE(QFile::exists(stateFile));

    auto second = makeServer();
    ASSERT_TRUE(second->start());
    // The session is still the user's: a signed request is answered for user 7.
    const RawReply who = exchange(second->port(), signedGet("Probe", "whoami", token.toLatin1()));
    EXPECT_EQ(who.json().value("data").toObject().value("user").toInteger(), 7) << who.body.toStdString();
    EXPECT_EQ(second->state().device(token).value("device_model").toString(), "Desk");
    EXPECT_EQ(second->state().installTokens().size(), 2);
    // Rows, next ids, hashed passwords and loose values are as they were.
    EXPECT_EQ(second->state().rows("likes").size(), 2);
    EXPECT_EQ(second->state().nextId("likes"), 41);
    EXPECT_TRUE(TestServerState::checkPassword(
        "s3cret-pass", second->state().row("users", 7)->value("password_hash").toString()));
    EXPECT_EQ(second->state().value("check_code:555").toString(), "123456");
    // The uploaded file is there, the deleted demo file stays deleted.
    EXPECT_EQ(second->userFile("app/comics/jsons/mine.json"), QByteArray("{\"mine\": 1}"));
    EXPECT_FALSE(second->userFile("app/comics/jsons/demo.json").has_value());
    // Without a state file the same folders start from the seeds.
    TestServer fresh(TestServer::Options{data.path(), {}, 0, demo.path()});
    EXPECT_EQ(fresh.state().rows("likes").size(), 1);
    EXPECT_TRUE(fresh.userFile("app/comics/jsons/demo.json").has_value());
}

TEST_F(StateFileTest, ATableAddedToTheSeedsAfterTheStateWasKeptStartsFromItsSeeds) {
    {
        auto first = makeServer();
        ASSERT_TRUE(first->start());
        const QString token = first->signIn(7);
        ASSERT_TRUE(exchange(first->port(), signedGet("Probe", "like", token.toLatin1())).answered);
        first->state().removeWhere("users", [](const QJsonObject&) { return true; });
        first->stop();
    }
    ASSERT_TRUE(QFile::exists(stateFile));
    // A later version of the demo data brings a table the kept state never had.
    data.write("_state/badges.json", R"([{"id": 1, "name": "first"}, {"id": 2, "name": "second"}])");

    auto second = makeServer();
    ASSERT_TRUE(second->start());
    EXPECT_EQ(second->state().rows("badges").size(), 2);
    // What the state kept stays as kept: the request's like, and the users table it emptied.
    EXPECT_EQ(second->state().rows("likes").size(), 2);
    EXPECT_TRUE(second->state().rows("users").isEmpty());
    second->stop();
    // The added table is kept from now on.
    const QJsonObject tables = TestServerStateFile::read(stateFile).contents.value("tables").toObject();
    EXPECT_EQ(tables.value("badges").toObject().value("rows").toArray().size(), 2);
}

TEST_F(StateFileTest, AChangeByARequestIsWrittenWhileTheServerRuns) {
    auto server = makeServer();
    ASSERT_TRUE(server->start());
    const QString token = server->signIn(7);
    ASSERT_TRUE(exchange(server->port(), signedGet("Probe", "like", token.toLatin1())).answered);
    // Written a moment later, without a stop (a killed server keeps it).
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto read = TestServerStateFile::read(stateFile);
        const QJsonArray rows =
            read.contents.value("tables").toObject().value("likes").toObject().value("rows").toArray();
        return rows.size() == 2;
    }));
    // A request that changes nothing leaves the file alone.
    ASSERT_TRUE(QFile::remove(stateFile));
    ASSERT_TRUE(exchange(server->port(), signedGet("Probe", "whoami", token.toLatin1())).answered);
    TestSupport::settle(600);
    EXPECT_FALSE(QFile::exists(stateFile));
}

// The writing half of the test below, run by it in a process of its own: writes the contents of the
// second file as the state file of the first ("<state>|<contents>") and dies before the rename.
TEST(StateFileKilledWrite, WritesAndIsKilledBeforeTheRename) {
    const QStringList files = qEnvironmentVariable("TESSEL_KILLED_WRITE").split(QLatin1Char('|'));
    if (files.size() != 2)
        GTEST_SKIP() << "run by StateFileTest.AKillBetweenWriteAndRenameLeavesTheOldStateWhole";
    const QJsonObject contents = QJsonDocument::fromJson(readAll(files.at(1))).object();
    ASSERT_FALSE(contents.isEmpty());
    TestServerStateFile::write(files.at(0), contents, [] { std::raise(SIGKILL); });
    ADD_FAILURE() << "the write went on past the kill";
}

TEST_F(StateFileTest, AKillBetweenWriteAndRenameLeavesTheOldStateWhole) {
    {
        auto server = makeServer();
        server->state().setValue("generation", 1);
        ASSERT_TRUE(server->saveState());
    }
    const QByteArray old = readAll(stateFile);
    ASSERT_FALSE(old.isEmpty());

    QJsonObject newer = TestServerStateFile::read(stateFile).contents;
    newer.insert("values", QJsonObject{{"generation", 2}});
    newer.insert("padding", QString(200000, QLatin1Char('x'))); // more than one buffer's worth
    // The write runs in a process of its own, started afresh (not a fork of this one, whose other
    // threads could hold a lock the fork's copy then waits on for ever), and is killed before it renames.
    const QString newerFile = kept.filePath(QStringLiteral("newer.json"));
    TestSupport::writeFile(newerFile, QJsonDocument(newer).toJson(QJsonDocument::Compact));
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSEL_KILLED_WRITE"), stateFile + QLatin1Char('|') + newerFile);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StateFileKilledWrite.WritesAndIsKilledBeforeTheRename")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    ASSERT_TRUE(writer.waitForFinished(60000 * TestSupport::waitScale()));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.readAll().toStdString();

    EXPECT_TRUE(readAll(stateFile) == old) << "the old state file changed";
    auto server = makeServer();
    EXPECT_EQ(server->state().value("generation").toInt(), 1);
    EXPECT_EQ(server->state().rows("users").size(), 1);
    // Whatever the killed write left beside it is no state file and does not disturb the next one.
    newer.remove("padding");
    ASSERT_TRUE(TestServerStateFile::write(stateFile, newer));
    EXPECT_EQ(
        TestServerStateFile::read(stateFile).contents.value("values").toObject().value("generation").toInt(),
        2);
}

TEST_F(StateFileTest, ADamagedFileIsSetAsideAndTheServerStartsFromTheSeeds) {
    QByteArray whole;
    {
        auto server = makeServer();
        server->state().setValue("generation", 1);
        ASSERT_TRUE(server->saveState());
        whole = readAll(stateFile);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "\x89PNG\r\n\x1a\n garbage"},
        {"cut short", whole.left(whole.size() / 2)},
        {"a list", "[1, 2, 3]"},
        {"another version", R"({"version": 2, "tables": {}, "installs": [], "values": {}})"},
        {"no version", R"({"tables": {}, "installs": [], "values": {}})"},
        {"tables as a list", R"({"version": 1, "tables": [], "installs": [], "values": {}})"},
        {"a row without an id",
         R"({"version": 1, "tables": {"users": {"next_id": 1, "rows": [{"nickname": "x"}]}}, "installs": [], "values": {}})"},
        {"two rows with one id",
         R"({"version": 1, "tables": {"t": {"next_id": 9, "rows": [{"id": 1}, {"id": 1}]}}, "installs": [], "values": {}})"},
        {"an install without a token",
         R"({"version": 1, "tables": {}, "installs": [{"device": {}, "user_id": 7}], "values": {}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(QFileInfo(stateFile).path()).entryList(QDir::Files))
            QFile::remove(QFileInfo(stateFile).dir().filePath(name));
        TestSupport::writeFile(stateFile, c.bytes);

        stateFileMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectStateFileMessages);
        auto server = makeServer();
        qInstallMessageHandler(previous);

        ASSERT_TRUE(server->start());
        EXPECT_EQ(server->state().rows("likes").size(), 1); // the seeds
        EXPECT_TRUE(server->state().value("generation").isUndefined());
        const QStringList aside = QFileInfo(stateFile).dir().entryList({"*.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(QFileInfo(stateFile).dir().filePath(aside.first())), c.bytes);
        ASSERT_EQ(stateFileMessages.size(), 1) << stateFileMessages.join("\n").toStdString();
        EXPECT_TRUE(stateFileMessages.first().contains(stateFile + " is damaged"));
        EXPECT_TRUE(stateFileMessages.first().contains(aside.first()));
        EXPECT_TRUE(stateFileMessages.first().contains("starting from the seeds"));
        // At the stop the seeds become the state file.
        server->stop();
        EXPECT_EQ(TestServerStateFile::read(stateFile).outcome,
                  TestServerStateFile::ReadResult::Outcome::Read);
    }
}

TEST(TestServerStandaloneState, KeepsItsStateInTheStateFileAcrossASigterm) {
    DataDir data;
    QTemporaryDir kept;
    const QString stateFile = QDir(kept.path()).filePath("state.json");
    const auto run = [&](const std::function<void(quint16 port)>& whileRunning) {
        QProcess process;
        process.start(QStringLiteral(TESSEL_TESTSERVER_EXE),
                      {"--port", "0", "--data", data.path(), "--state", stateFile});
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(10000))
            return QByteArray("did not start");
        const QUrl base(QString::fromLatin1(process.readLine().trimmed()));
        whileRunning(static_cast<quint16>(base.port()));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        process.waitForFinished(10000);
        return process.readAllStandardError();
    };
    QByteArray token;
    run([&](quint16 port) {
        const RawReply installed =
            exchange(port, post("/secure/?m=Api&c=App&a=install", kInstallBody, auth(kInstallSignature)));
        token = installed.json().value("data").toObject().value("install_token").toString().toLatin1();
    });
    ASSERT_FALSE(token.isEmpty());
    const auto read = TestServerStateFile::read(stateFile);
    ASSERT_EQ(read.outcome, TestServerStateFile::ReadResult::Outcome::Read) << read.error.toStdString();
    EXPECT_EQ(read.contents.value("installs").toArray().first().toObject().value("token").toString(), token);
    const QByteArray log = run([](quint16) {});
    EXPECT_TRUE(log.contains("Test server: state from " + stateFile.toUtf8())) << log.toStdString();
}

} // namespace
