// Files as a real file host serves them: byte ranges (206 with Content-Range, 416 past the end, other
// forms ignored), a transfer cut short, and the drawn public folder holding every picture and package
// archive the fixtures name.
#include "TestServerHarness.h"

#include "core/ZipArchive.h"
#include "net/ImageCache.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

using namespace Harness;

namespace {

// Like get but with a Range header instead of MAuthorization; a null range leaves the header out.
QByteArray rangedGet(const QByteArray& target, const QByteArray& range) {
    QByteArray out = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!range.isNull())
        out += "Range: " + range + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

// Returns the first header whose name matches case-insensitively, trimmed of the trailing "\r"; it
// is empty when the header is absent.
QByteArray headerOf(const RawReply& reply, const QByteArray& name) {
    for (const QByteArray& line : reply.head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

class RangeTest : public ::testing::Test {
  protected:
    // Both files are 10 bytes long, so every Content-Range below ends in "/10".
    void SetUp() override {
        data.write("_public/packages/p.zip", "0123456789");
        server = std::make_unique<TestServer>(TestServer::Options{data.path(), {}, 0});
        ASSERT_TRUE(server->start());
        ASSERT_TRUE(server->putUserFile("app/comics/jsons/c.json", "abcdefghij"));
    }
    RawReply send(const QByteArray& bytes) { return exchange(server->port(), bytes); }

    DataDir data;
    std::unique_ptr<TestServer> server;
};

TEST_F(RangeTest, OneByteRangeIsAnsweredWith206AndOthersWithTheWholeFileOr416) {
    struct Case {
        const char* range; // null: no header
        int status;
        QByteArray body;
        QByteArray contentRange;
    };
    const QList<Case> cases{
        {nullptr, 200, "0123456789", {}},
        {"bytes=3-", 206, "3456789", "bytes 3-9/10"},
        {"bytes=2-4", 206, "234", "bytes 2-4/10"},
        {"bytes=8-20", 206, "89", "bytes 8-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},
        {"bytes=-30", 206, "0123456789", "bytes 0-9/10"},
        {"bytes=0-", 206, "0123456789", "bytes 0-9/10"},
        {"bytes=10-", 416, "range not satisfiable", "bytes */10"},
        {"bytes=99-120", 416, "range not satisfiable", "bytes */10"},
        {"bytes=-0", 416, "range not satisfiable", "bytes */10"},
        // Forms a file host may ignore: the whole file.
        {"bytes=5-2", 200, "0123456789", {}},
        {"bytes=1-2,4-5", 200, "0123456789", {}},
        {"items=1-2", 200, "0123456789", {}},
        {"bytes=abc", 200, "0123456789", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range ? c.range : "no range");
        const RawReply reply =
            send(rangedGet("/resources/packages/p.zip", c.range ? QByteArray(c.range) : QByteArray()));
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(headerOf(reply, "Content-Range"), c.contentRange);
        // Accept-Ranges is not checked on 416 replies.
        if (c.status != 416)
            EXPECT_EQ(headerOf(reply, "Accept-Ranges"), "bytes");
    }
    // Users' files are ranged the same way.
    const RawReply user = send(rangedGet("/files/app/comics/jsons/c.json", "bytes=6-"));
    EXPECT_EQ(user.status, 206);
    EXPECT_EQ(user.body, "ghij");
    EXPECT_EQ(headerOf(user, "Content-Range"), "bytes 6-9/10");
}

// cut(4) sends a head promising all 10 bytes, then only 4 body bytes before closing; exchange
// keeps what arrived when the peer closes. The trailing 1 limits the override to one request.
TEST_F(RangeTest, ACutReplyPromisesTheWholeBodyAndClosesEarly) {
    server->setPathOverride("/resources/packages/p.zip", TestReply::raw(200, "0123456789").cut(4), 1);
    const RawReply cut = send(rangedGet("/resources/packages/p.zip", {}));
    ASSERT_TRUE(cut.answered);
    EXPECT_EQ(headerOf(cut, "Content-Length"), "10");
    EXPECT_EQ(cut.body, "0123");
    // The override was for one request: the next one gets the file.
    EXPECT_EQ(send(rangedGet("/resources/packages/p.zip", {})).body, "0123456789");
}

// Every picture path the fixtures name, relative to a file base.
QSet<QString> fixturePicturePaths(const QJsonValue& value) {
    static const QRegularExpression picture(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_./-]*\\.(png|jpg|jpeg)$"));
    QSet<QString> out;
    if (value.isString() && picture.match(value.toString()).hasMatch() && !value.toString().contains(".."))
        out.insert(value.toString());
    for (const QJsonValue& item : value.toArray())
        out.unite(fixturePicturePaths(item));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        out.unite(fixturePicturePaths(it.value()));
    return out;
}

// Walks every JSON file under the default data folder, its subfolders included; pictures come from
// the parsed JSON, archive paths from a regex over the raw text. The counts, over 50 pictures and
// exactly 4 archives, fail if files go missing or the walk finds the wrong folder.
TEST(DrawnPublicFiles, EveryPictureAndArchiveTheFixturesNameIsServedAsARealFile) {
    TestServer server; // the source fixtures and the build's drawn folders
    ASSERT_TRUE(server.start());
    QSet<QString> pictures;
    QSet<QString> archives;
    QDirIterator it(TestServer::defaultDataDir(), {QStringLiteral("*.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    static const QRegularExpression archive(QStringLiteral("^app/packages/zips/[A-Za-z0-9_]+\\.zip$"));
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QJsonDocument document = QJsonDocument::fromJson(text);
        pictures.unite(fixturePicturePaths(document.isArray() ? QJsonValue(document.array())
                                                              : QJsonValue(document.object())));
        // Archive paths are matched loosely here and checked against the stricter pattern below,
        // so a badly named archive fails the test instead of being skipped.
        for (const auto& match : QRegularExpression(QStringLiteral("\"(app/packages/zips/[^\"]+)\""))
                                     .globalMatch(QString::fromUtf8(text)))
            archives.insert(match.captured(1));
    }
    ASSERT_GT(pictures.size(), 50);
    ASSERT_EQ(archives.size(), 4);
    for (const QString& path : std::as_const(pictures)) {
        SCOPED_TRACE(path.toStdString());
        // What the app reads from the image host (users' uploads, banners, category, position, topic
        // and news pictures, cloud comics' covers) is a user file; everything else is public.
        bool upload = false;
        // A path under any of these prefixes is read from the user store, every other path from
        // the public store.
        for (const char* folder :
             {"app/users/", "app/comics/", "app/characters/", "app/features/", "app/categories/", "app/pos/",
              "app/topics/", "app/news/", "app/cloud/titles/"})
            upload = upload || path.startsWith(QLatin1String(folder));
        const auto bytes = upload ? server.userFile(path) : server.publicFile(path);
        ASSERT_TRUE(bytes.has_value());
        std::optional<KXError> error;
        // Each picture must decode through ImageCache.
        EXPECT_FALSE(ImageCache::decode(*bytes, &error).isNull());
    }
    for (const QString& path : std::as_const(archives)) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(archive.match(path).hasMatch());
        const auto bytes = server.publicFile(path);
        ASSERT_TRUE(bytes.has_value());
        // ZipArchive::entries takes a file name, so the bytes go to a temporary file first, closed
        // before reading so they are all written.
        QTemporaryDir dir;
        QFile zip(dir.filePath("p.zip"));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write(*bytes);
        zip.close();
        std::optional<KXError> zipError;
        const QList<ZipEntry> entries = ZipArchive::entries(zip.fileName(), &zipError);
        ASSERT_FALSE(zipError.has_value());
        QStringList names;
        for (const auto& entry : entries)
            names.append(entry.name);
        // Each archive must hold these seven app/jsons tables and at least six PNG files under
        // app/resources.
        for (const char* table :
             {"package", "res", "resatom", "category", "packageres", "resatomtag", "binding"})
            EXPECT_TRUE(names.contains(QStringLiteral("app/jsons/%1.json").arg(table))) << table;
        EXPECT_GE(names.filter(QRegularExpression("^app/resources/.*\\.png$")).size(), 6);
    }
}

} // namespace
