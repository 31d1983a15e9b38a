// The demo content: every comic and character document the test server's fixtures name is served,
// reads into the model without losing an element, and writes back byte for byte; its pictures are
// the drawn material packages' and the beauty parts' of the fixtures, and its photo backgrounds are
// served under the user file base.
#include "core/Bundle.h"
#include "core/ZipArchive.h"
#include "document/KXComicDocument.h"
#include "net/HttpClient.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every test starts the test server first; a failed start reports the server's error string.
class DemoDocuments : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.errorString().toStdString(); }

    // Every document key any fixture names, e.g. "app/comics/jsons/c5001_9f2e41.json".
    static QStringList namedKeys() {
        // Scans every .json file under the server's data directory, at any depth, and collects
        // each substring that looks like a document key. Unreadable files are skipped. The set
        // drops repeats, and sorting gives a stable order for the traces.
        static const QRegularExpression pattern("app/(comics|characters)/jsons/[A-Za-z0-9_.-]+\\.json");
        QSet<QString> keys;
        QDirIterator it(TestServer::defaultDataDir(), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = pattern.globalMatch(text); match.hasNext();)
                keys.insert(match.next().captured(0));
        }
        QStringList sorted(keys.begin(), keys.end());
        sorted.sort();
        return sorted;
    }

    // Starts an asynchronous request and polls for its callback for up to 10000 ms. The error
    // argument is ignored, so callers judge by the status code. A timeout fails the expectation
    // and returns an empty response.
    HttpResponse download(const QString& url) {
        HttpResponse result;
        bool done = false;
        HttpRequestInfo info;
        info.url = QUrl(url);
        HttpRequest::start(info, [&](const HttpResponse& response, std::optional<KXError>) {
            result = response;
            done = true;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }, 10000));
        return result;
    }

    // The pictures of the drawn packages, as "fullpath" names them ("diy/<package>/<part>_<n>.png").
    static QSet<QString> packagePictures() {
        // The 14 characters cut from each entry are the "app/resources/" prefix, so
        // "app/resources/diy/p/a_1.png" is counted as "diy/p/a_1.png".
        QSet<QString> pictures;
        const QDir resources(Bundle::resourcesPath());
        for (const QString& archive : resources.entryList({"diy_*.zip"}))
            for (const ZipEntry& entry : ZipArchive::entries(resources.filePath(archive)))
                if (entry.name.startsWith("app/resources/"))
                    pictures.insert(entry.name.mid(14));
        return pictures;
    }

    // The beauty part images the server's catalogue of beauty packages names.
    static QSet<QString> beautyPictures() {
        // Loads a separate copy of the fixture state and gathers four image keys from every part
        // and pose record of each beauty package.
        QSet<QString> pictures;
        TestServerState catalogue;
        catalogue.load(TestServer::defaultDataDir() + "/_state");
        for (const QJsonObject& package : catalogue.rows("spdiy_packages"))
            for (const char* list : {"parts", "poses"})
                for (const QJsonValue& record : package.value(list).toArray())
                    for (const char* key : {"turn", "turn_front", "turn_right_front", "turn_right_back"})
                        pictures.insert(record.toObject().value(key).toString());
        // An empty set would mean the catalogue failed to load, which would make the picture check
        // in the main test meaningless.
        EXPECT_FALSE(pictures.isEmpty());
        return pictures;
    }

    // Element objects in a page's JSON, members of groups included.
    static int elementsIn(const QJsonObject& page) {
        // Counts each top-level entity plus its direct children. For example, three entities, one
        // of them a group of two, give 5.
        int n = 0;
        for (const QJsonValue& e : page.value("entities").toArray())
            n += 1 + static_cast<int>(e.toObject().value("children").toArray().size());
        return n;
    }

    TestServer server;
};

// Each named document is fetched, checked against the known pictures, parsed, and written back.
// Its bytes must equal the served bytes exactly.
TEST_F(DemoDocuments, EveryNamedDocumentIsServedReadAndWrittenBackUnchanged) {
    const QStringList keys = namedKeys();
    int comics = 0;
    int characters = 0;
    // Pictures from both sources are merged. More than 50 guards against one source quietly
    // contributing nothing.
    const QSet<QString> pictures = packagePictures() + beautyPictures();
    ASSERT_GT(pictures.size(), 50);
    for (const QString& key : keys) {
        // Each failure is tagged with the document key it came from.
        SCOPED_TRACE(key.toStdString());
        const HttpResponse response = download(server.userFilesBase() + key);
        ASSERT_EQ(response.statusCode, 200);
        const QJsonObject raw = QJsonDocument::fromJson(response.body).object();
        ASSERT_FALSE(raw.isEmpty());
        // Every picture a document names must come from a drawn package or from the beauty
        // catalogue.
        for (const QString& path : KXCharacterModel::fullpathsInDocument(raw))
            EXPECT_TRUE(pictures.contains(path)) << path.toStdString();

        if (key.startsWith("app/comics/")) {
            ++comics;
            const auto document = KXComicDocument::fromJson(response.body);
            ASSERT_TRUE(document.has_value());
            // Writing a comic back must reproduce the served bytes exactly, not just an equivalent
            // JSON.
            EXPECT_EQ(document->serialize(), response.body);
            const QJsonArray pages = raw.value("blocks").toArray();
            ASSERT_EQ(document->blocks.size(), pages.size());
            const qint64 comicId = raw.value("id").toInteger();
            const auto row = server.state().row("comics", comicId);
            ASSERT_TRUE(row.has_value());
            // The page count must agree with both the parsed model and the server's comic row.
            EXPECT_EQ(pages.size(), row->value("block_count").toInt());
            EXPECT_EQ(raw.value("title").toString(), row->value("title").toString());
            for (qsizetype i = 0; i < pages.size(); ++i) {
                const KXComicPage& page = document->blocks.at(i);
                int read = 0;
                // The parsed elements are counted the same way elementsIn counts the JSON, with
                // group members included one level deep.
                for (const KXElementObject& e : page.entities) {
                    ++read;
                    if (const auto* group = std::get_if<KXGroupObject>(&e))
                        read += static_cast<int>(group->children.size());
                }
                EXPECT_EQ(read, elementsIn(pages.at(i).toObject())) << "page " << i;
                // Photo backgrounds must be served under the user file base and must decode as
                // images.
                if (page.background.kind == KXPageBackground::Kind::Photo) {
                    const HttpResponse photo = download(page.background.photoURL(server.userFilesBase()));
                    EXPECT_EQ(photo.statusCode, 200);
                    EXPECT_FALSE(QImage::fromData(photo.body).isNull());
                }
            }
        } else {
            ++characters;
            KXCharacterModel character = KXCharacterModel::withData(raw);
            // false keeps the mirroring stored in the document.
            character.spdiy_configDirectionFromSPDIYJSON(raw, false);
            int partKeys = 0;
            // Each part key in the raw document must become exactly one entity.
            for (const QString& name : raw.keys())
                partKeys += KXPartData::isPartKey(name) ? 1 : 0;
            EXPECT_EQ(character.entities.size(), partKeys);
            const QJsonObject written =
                character.isSPDIY ? character.spdiy_entityDataToJson() : character.entityDataToJson();
            // The writer is chosen by the character's kind. Indented JSON must equal the served
            // file byte for byte.
            EXPECT_EQ(QJsonDocument(written).toJson(QJsonDocument::Indented), response.body);
        }
    }
    // These counts fix the size of the demo set, so a fixture that silently stops naming a
    // document fails here.
    EXPECT_EQ(comics, 11);
    EXPECT_EQ(characters, 4);
}

// A removed file answers 404. A second removal reports false. A fresh upload under the same key is
// served again.
TEST_F(DemoDocuments, ADeletedDemoFileIsNoLongerServed) {
    const QString key = "app/characters/jsons/ch701_51aa.json";
    ASSERT_TRUE(server.userFile(key).has_value());
    EXPECT_TRUE(server.removeUserFile(key));
    EXPECT_FALSE(server.userFile(key).has_value());
    EXPECT_EQ(download(server.userFilesBase() + key).statusCode, 404);
    EXPECT_FALSE(server.removeUserFile(key));
    // An upload under the same key serves the new bytes.
    ASSERT_TRUE(server.putUserFile(key, "{}"));
    EXPECT_EQ(download(server.userFilesBase() + key).body, QByteArray("{}"));
}

} // namespace
