// The fixture folder that ships with the server: every file must be usable, since a broken one only
// shows up as an error envelope in somebody else's test.
#include "TestServerHarness.h"

#include <QDirIterator>
#include <QJsonArray>

namespace {

// Each folder of the default data folder not starting with '_' is a controller, whose name and
// every *.json base name must be made of letters, digits and underscores; each fixture must parse
// to an object with a reply object whose status is a string, and keys, when present, must be an
// array of non-empty strings.
TEST(TestServerFixtures, EveryShippedFixtureAndStateTableIsWellFormed) {
    const QDir root(TestServer::defaultDataDir());
    ASSERT_TRUE(root.exists());
    const QRegularExpression name("^[A-Za-z0-9_]+$");
    int checked = 0;
    for (const QString& controller : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Folders starting with '_', such as _state, hold other data and are checked separately or
        // not at all.
        if (controller.startsWith('_'))
            continue;
        SCOPED_TRACE(controller.toStdString());
        EXPECT_TRUE(name.match(controller).hasMatch());
        const QDir folder(root.filePath(controller));
        for (const QFileInfo& file : folder.entryInfoList({"*.json"}, QDir::Files)) {
            SCOPED_TRACE(file.fileName().toStdString());
            EXPECT_TRUE(name.match(file.completeBaseName()).hasMatch());
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(f.readAll(), &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
            ASSERT_TRUE(document.isObject());
            const QJsonObject fixture = document.object();
            ASSERT_TRUE(fixture.value("reply").isObject());
            EXPECT_TRUE(fixture.value("reply").toObject().value("status").isString());
            if (fixture.contains("keys")) {
                ASSERT_TRUE(fixture.value("keys").isArray());
                for (const QJsonValue& key : fixture.value("keys").toArray())
                    EXPECT_TRUE(key.isString() && !key.toString().isEmpty());
            }
            ++checked;
        }
    }
    // Without this count, an empty or misplaced fixture folder would pass without checking
    // anything.
    EXPECT_GT(checked, 0);

    TestServerState state;
    // Loading the shipped _state tables must return an empty list, and no users row may have a
    // password field.
    EXPECT_EQ(state.load(root.filePath("_state")), QStringList());
    for (const QJsonObject& user : state.rows("users")) {
        EXPECT_FALSE(user.contains("password")) << user.value("id").toInteger();
    }
}

} // namespace
