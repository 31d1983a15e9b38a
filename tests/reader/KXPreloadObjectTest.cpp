// The comic resource preloader against the test server's file store: what is on the device stays,
// an interrupted download is fetched again, names that leave their folders are refused, a picture
// over the size limit fails, and one report comes after the last download (or at once when nothing
// is missing).
#include "ReaderHarness.h"

#include "core/FileUtil.h"
#include "reader/KXPreloadObject.h"
#include "support/ServerReplies.h"

#include <QSignalSpy>

namespace {

using namespace ReaderTest;

// Where the tests expect downloaded resources to land. It sits below the document cache that SetUp
// empties, so each test starts with nothing cached.
QString resourceCache() {
    return Settings::getDocumentCacheDirectory() + "/app/resources";
}
// Where camera backgrounds are expected to end up, whether copied from the user's own folder or
// fetched from the user file store.
QString backgroundCache() {
    return Settings::getDocumentCacheDirectory() + "/app/comics/bgs";
}

// A non-camera picture reference. The checks below expect its cached copy at path/filename under
// resourceCache(), so the refusal cases split their escapes between the two fields.
QJsonObject picture(const QString& path, const QString& filename) {
    return QJsonObject{{"type", "entity"}, {"path", path}, {"filename", filename}, {"is_camera", false}};
}

// A camera background reference. The cloud photo the test expects is the one stored on the test
// server's user store under app/comics/bgs, not anything at the fullpath host.
QJsonObject photo(const QString& name) {
    return QJsonObject{{"type", "bg"},
                       {"is_camera", true},
                       {"path", "app/comics/bgs"},
                       {"filename", name},
                       {"fullpath", "http://elsewhere.test/app/comics/bgs/" + name}};
}

// Delegate that keeps every report in order, so a test can insist on exactly one. countsAtReport
// is overwritten on each call, so it holds the counters from the latest report.
class Recorder : public QObject, public KXPreloadObjectProtocol {
  public:
    void preloadObjectFinishWithComicId(KXPreloadObject* preloader, qint64 comicId,
                                        const std::optional<KXError>& error) override {
        reports.append({comicId, error});
        // Read inside the callback so the test sees predownloading and preloadTotal as they stood
        // at report time, not as they are after later events.
        countsAtReport = {preloader->predownloading(), preloader->preloadTotal()};
    }
    QList<QPair<qint64, std::optional<KXError>>> reports;
    QPair<int, int> countsAtReport;
};

class PreloadTest : public ::testing::Test {
  protected:
    // Points both file-store link functions at this test's server and empties the document cache,
    // so no file from an earlier test counts as already on the device.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        KXLinks::server().qiniuServer = [this] { return server.userFilesBase(); };
        KXLinks::server().qiniuPubilc = [this] { return server.publicFilesBase(); };
        QDir(Settings::getDocumentCacheDirectory()).removeRecursively();
    }
    void TearDown() override {
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        server.stop();
        KXLinks::reset();
    }

    // Wraps the blocks in a {"blocks": [...]} document and writes it into the comic jsons folder
    // under the given file name.
    void writeDocument(const QString& name, const QJsonArray& blocks) {
        TestSupport::writeFile(Settings::getComicJsonsDirectory() + "/" + name,
                               QJsonDocument(QJsonObject{{"blocks", blocks}}).toJson());
    }

    TestServer server;
};

TEST_F(PreloadTest, FetchesWhatIsMissingAndReportsOnceAfterTheLastDownload) {
    const QString ownPhoto = "bg_0000000000000000000000000000000a.jpg";
    const QString cloudPhoto = "bg_0000000000000000000000000000000b.jpg";
    // Files already in the resource library need no download, and the checks show they are not
    // copied into the cache either.
    TestSupport::writeFile(Settings::getResourcesDirectory() + "/pre/bg/local.png", png(Qt::red));
    TestSupport::writeFile(Settings::getResourcesDirectory() + "/pre/parts/arm.png", png(Qt::red));
    TestSupport::writeFile(Settings::getUserBGDirectory() + "/" + ownPhoto, jpeg(Qt::blue, QSize(8, 8)));
    // An empty cached file counts as missing, so interrupted.png is fetched again and overwritten.
    // cached.png has content and is left alone.
    TestSupport::writeFile(resourceCache() + "/pre/interrupted.png", QByteArray()); // an interrupted download
    TestSupport::writeFile(resourceCache() + "/pre/cached.png", png(Qt::gray));
    ASSERT_TRUE(server.putPublicFile("pre/fresh.png", png(Qt::green)));
    ASSERT_TRUE(server.putPublicFile("pre/interrupted.png", png(Qt::yellow)));
    // evil.png exists on the server so that any request reaching it would succeed; only the
    // request checks at the end can catch one.
    ASSERT_TRUE(server.putPublicFile("evil.png", png(Qt::black)));
    ASSERT_TRUE(server.putUserFile("app/comics/bgs/" + cloudPhoto, jpeg(Qt::cyan, QSize(8, 8))));

    // The character's pictures sit under bodies and under original.faces. Both are found despite
    // the empty top-level path, so fresh.png is counted a second time here.
    const QJsonObject character{{"type", "character"},
                                {"path", ""},
                                {"bodies", picture("pre/parts", "arm.png")},
                                {"original", QJsonObject{{"faces", picture("pre", "fresh.png")}}}};
    // The group is searched through its children, which is the only way interrupted.png is
    // referenced.
    const QJsonObject group{{"type", "group"}, {"children", QJsonArray{picture("pre", "interrupted.png")}}};
    // The second block's six entities each point outside their folders: plainly, percent-escaped,
    // as an absolute path, or split across path and filename. The third block's effect does the
    // same through fullpath. None may be fetched or written.
    writeDocument(
        "p.json",
        QJsonArray{QJsonObject{
                       {"bg", picture("pre/bg", "local.png")},
                       {"entities", QJsonArray{picture("pre", "fresh.png"), character, group,
                                               picture("pre", "cached.png"), picture("pre", "missing.png")}}},
                   QJsonObject{{"bg", photo(ownPhoto)},
                               {"entities",
                                QJsonArray{picture("../..", "evil.png"), picture("pre", "../../evil.png"),
                                           picture("/abs", "evil.png"), picture("%2e%2e/%2E%2e", "evil.png"),
                                           picture("pre", "..%2f..%2fevil.png"),
                                           picture("pre%2f..%2f..", "evil.png")}}},
                   QJsonObject{{"bg", photo(cloudPhoto)},
                               {"effect", QJsonObject{{"is_camera", 1}, {"fullpath", "x/../../y.jpg"}}}}});

    Recorder recorder;
    // 5 is the comic id handed back in the report. The tests find the document by file name in the
    // jsons folder, whatever folders precede it.
    KXPreloadObject preloader(5, "app/comics/jsons/p.json");
    preloader.setDelegate(&recorder);
    QSignalSpy finished(&preloader, &KXPreloadObject::finished);
    // startPreload returns true once the document is read and work is queued. The report comes
    // later, from the event loop.
    ASSERT_TRUE(preloader.startPreload());
    EXPECT_TRUE(recorder.reports.isEmpty()); // not before the downloads
    // fresh.png twice (each reference counts), interrupted.png, missing.png, the cloud photo.
    EXPECT_EQ(preloader.preloadTotal(), 5);
    // Waits up to 10 s for the first report, then lets events run 300 ms more so a second report
    // or signal would be counted.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.reports.isEmpty(); }, 10000));
    TestSupport::settle(300);

    ASSERT_EQ(recorder.reports.size(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(recorder.reports.first().first, 5);
    // missing.png is not on the server, so one of the five downloads fails. The single report then
    // carries a Preload error with code 777, although the other four succeeded.
    ASSERT_TRUE(recorder.reports.first().second.has_value());
    EXPECT_EQ(recorder.reports.first().second->domain, "Preload");
    EXPECT_EQ(recorder.reports.first().second->code, 777);
    // Both counters read 5 at report time, so the report came only after every counted download
    // was done.
    EXPECT_EQ(recorder.countsAtReport, qMakePair(5, 5));
    EXPECT_EQ(preloader.preloadFailed(), 1);

    EXPECT_EQ(FileUtil::readAll(resourceCache() + "/pre/fresh.png"), png(Qt::green));
    EXPECT_EQ(FileUtil::readAll(resourceCache() + "/pre/interrupted.png"), png(Qt::yellow));
    EXPECT_EQ(FileUtil::readAll(resourceCache() + "/pre/cached.png"), png(Qt::gray)); // not fetched
    EXPECT_FALSE(QFileInfo::exists(resourceCache() + "/pre/missing.png"));
    EXPECT_FALSE(QFileInfo::exists(resourceCache() + "/pre/bg/local.png")); // in the library
    // ownPhoto is copied from the user background folder, and the loop below checks that no
    // request asked for it.
    EXPECT_TRUE(QFileInfo::exists(backgroundCache() + "/" + ownPhoto));     // copied, not fetched
    EXPECT_EQ(FileUtil::readAll(backgroundCache() + "/" + cloudPhoto), jpeg(Qt::cyan, QSize(8, 8)));
    EXPECT_FALSE(QFileInfo::exists(Settings::getDocumentCacheDirectory() + "/evil.png"));
    EXPECT_FALSE(QFileInfo::exists(Settings::getDocumentDirectory() + "/evil.png"));
    // Every request the server recorded is checked: none for a refused name, the copied photo, or
    // the file already cached.
    for (const RecordedRequest& request : server.requests()) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_FALSE(request.path.contains("evil"));
        EXPECT_FALSE(request.path.contains(ownPhoto));
        EXPECT_FALSE(request.path.contains("cached"));
    }
}

TEST_F(PreloadTest, APictureOverTheLimitIsAFailureAndNothingIsWritten) {
    // 64 KiB of filler against the 16 KiB limit set below. small.png stays well under it.
    ASSERT_TRUE(server.putPublicFile("big/huge.png", QByteArray(64 * 1024, 'x')));
    ASSERT_TRUE(server.putPublicFile("big/small.png", png(Qt::green)));
    writeDocument("big.json", QJsonArray{QJsonObject{{"entities", QJsonArray{picture("big", "huge.png"),
                                                                             picture("big", "small.png")}}}});
    Recorder recorder;
    KXPreloadObject preloader(8, "big.json");
    preloader.setDelegate(&recorder);
    // Set before startPreload so it applies to these downloads.
    preloader.setMaxPictureBytes(16 * 1024);
    ASSERT_TRUE(preloader.startPreload());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.reports.isEmpty(); }, 10000));
    TestSupport::settle(100);
    ASSERT_EQ(recorder.reports.size(), 1);
    ASSERT_TRUE(recorder.reports.first().second.has_value());
    EXPECT_EQ(recorder.reports.first().second->code, 777);
    // Only huge.png fails, and its bytes are not written, while small.png is stored as usual.
    EXPECT_EQ(preloader.preloadFailed(), 1);
    EXPECT_FALSE(QFileInfo::exists(resourceCache() + "/big/huge.png"));
    EXPECT_EQ(FileUtil::readAll(resourceCache() + "/big/small.png"), png(Qt::green));
}

TEST_F(PreloadTest, NothingMissingReportsAtOnce) {
    TestSupport::writeFile(Settings::getResourcesDirectory() + "/pre/here.png", png(Qt::red));
    writeDocument("here.json", QJsonArray{QJsonObject{{"entities", QJsonArray{picture("pre", "here.png")}}}});
    Recorder recorder;
    // Only the file name locates the document, so the made-up "anything/" folder does not matter.
    KXPreloadObject preloader(6, "anything/here.json");
    preloader.setDelegate(&recorder);
    ASSERT_TRUE(preloader.startPreload());
    // With nothing to download, the report is delivered inside startPreload itself, without error
    // and with no request to the server.
    ASSERT_EQ(recorder.reports.size(), 1); // before any event turns
    EXPECT_EQ(recorder.reports.first().first, 6);
    EXPECT_FALSE(recorder.reports.first().second.has_value());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PreloadTest, WithoutADocumentNothingStarts) {
    TestSupport::writeFile(Settings::getComicJsonsDirectory() + "/broken.json", "{ not json");
    struct Case {
        std::optional<qint64> comicId;
        QString dataJson;
    };
    // No case has a usable document and id: no comic id, no path, a file that does not exist, one
    // that is not JSON, or a parent-folder name. startPreload returns false and no report follows.
    const QList<Case> cases{
        {std::nullopt, "app/comics/jsons/here.json"},
        {7, QString()},
        {7, "app/comics/jsons/absent.json"},
        {7, "app/comics/jsons/broken.json"},
        {7, "app/comics/jsons/.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataJson.toStdString());
        Recorder recorder;
        KXPreloadObject preloader(c.comicId, c.dataJson);
        preloader.setDelegate(&recorder);
        EXPECT_FALSE(preloader.startPreload());
        // Lets queued events run for 50 ms so that a late report would still be caught.
        TestSupport::settle(50);
        EXPECT_TRUE(recorder.reports.isEmpty());
    }
}

} // namespace
