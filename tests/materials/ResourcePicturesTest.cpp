// Resource pictures by path (resources folder, then cache, then the public file base) and the page
// preloader, against the test server's drawn public folder and demo documents: lookup order, what is
// fetched and kept, refused paths, failures, and a page whose pictures are half local.
#include "MaterialsServer.h"

#include "document/KXComicDocument.h"
#include "materials/KXBlockPreloadObject.h"
#include "materials/KXResDownloadManager.h"
#include "net/NetError.h"

#include <QThread>

using namespace MaterialsTest;

namespace {

// Joins a relative path onto the resources folder from Settings; tests use it to plant files where
// a lookup checks first, and to compare against the full path a lookup reports.
QString inResources(const QString& path) {
    return QDir(Settings::getResourcesDirectory()).filePath(path);
}
// Joins a relative path onto the resources cache folder, the second place a lookup checks and
// where fetched pictures are written.
QString inCache(const QString& path) {
    return QDir(Settings::getResourcesCacheDirectory()).filePath(path);
}

// The paths a lookup of the many-image kind should refuse: they would leave the folders or name
// another host.
const QStringList kHostilePaths{"../../Library/escape.png", "/etc/escape.png", "diy/../../escape.png",
                                "http://elsewhere.example/escape.png", "diy\\escape.png"};

// Adds nothing to ServerFixture; the tests use its server, request log and file helpers.
class ResourcePictures : public ServerFixture {};

// Follows one path through the three sources: a red copy in resources and a blue copy in the cache
// show which folder answered; removing both leaves only the server's public file.
TEST_F(ResourcePictures, TheResourcesFolderComesFirstThenTheCacheThenTheServer) {
    const QString path = "atom_2010.png";
    ASSERT_TRUE(writeFile(inResources(path), pngBytes(Qt::red)));
    ASSERT_TRUE(writeFile(inCache(path), pngBytes(Qt::blue)));
    // The pixel at (1, 1) is red, so the resources copy answered even though the cache also holds
    // a copy.
    EXPECT_EQ(KXResDownloadManager::getImageByPath(path).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(KXResDownloadManager::getExsitImageFullPathBy(path), inResources(path));

    // With the resources copy gone, both the synchronous lookup and the full-path lookup must
    // answer from the blue cache copy.
    QFile::remove(inResources(path));
    EXPECT_EQ(KXResDownloadManager::getImageByPath(path).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(KXResDownloadManager::getExsitImageFullPathBy(path), inCache(path));
    int calls = 0;
    QImage found;
    // When the picture is local, the callback form must call back before it returns, so calls is
    // checked without waiting.
    KXResDownloadManager::getImageByPath(path, [&](const QImage& image, std::optional<KXError>) {
        ++calls;
        found = image;
    });
    EXPECT_EQ(calls, 1); // local: at once
    EXPECT_EQ(found.pixelColor(1, 1), QColor(Qt::blue));

    // Only on the server: fetched once, kept byte for byte, then served from the cache.
    QFile::remove(inCache(path));
    // The synchronous form only reads local files, so with neither copy present it returns a null
    // image and sends no request.
    EXPECT_TRUE(KXResDownloadManager::getImageByPath(path).isNull()); // never fetches
    calls = 0;
    std::optional<KXError> error;
    KXResDownloadManager::getImageByPath(path, [&](const QImage& image, std::optional<KXError> e) {
        ++calls;
        found = image;
        error = e;
    });
    // With the picture only on the server, the callback has not run when the call returns;
    // waitUntil then pumps until the fetch completes.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
    ASSERT_FALSE(error.has_value()) << error->description().toStdString();
    EXPECT_FALSE(found.isNull());
    // The cache must hold the server's exact bytes, not a re-encoded image, and exactly one
    // request for /resources/<path> must have been made.
    EXPECT_EQ(readFile(inCache(path)), server.publicFile(path).value());
    EXPECT_EQ(requestsFor("/resources/" + path), 1);
    calls = 0;
    // The third lookup answers at once from the cache the fetch wrote, so the request count stays
    // at 1.
    KXResDownloadManager::getImageByPath(path, [&](const QImage&, std::optional<KXError>) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(requestsFor("/resources/" + path), 1);
}

// A folder named like a picture in resources and a cache file that does not decode are both passed
// over, so the lookup falls through to the server.
TEST_F(ResourcePictures, AFolderOrAFileThatIsNoPictureCountsAsMissing) {
    QDir().mkpath(inResources("atom_2011.png"));
    EXPECT_TRUE(KXResDownloadManager::getExsitImageFullPathBy("atom_2011.png").isEmpty());
    ASSERT_TRUE(writeFile(inCache("atom_2011.png"), "not a picture"));
    EXPECT_TRUE(KXResDownloadManager::getImageByPath("atom_2011.png").isNull());
    bool done = false;
    QImage found;
    KXResDownloadManager::getImageByPath("atom_2011.png", [&](const QImage& image, std::optional<KXError>) {
        found = image;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    EXPECT_FALSE(found.isNull());
    // The fetch overwrites the undecodable cache file with the server's bytes.
    EXPECT_EQ(readFile(inCache("atom_2011.png")), server.publicFile("atom_2011.png").value());
}

// Each path in kHostilePaths is tried in the synchronous, full-path and callback forms, then all
// together in the many-picture form; none may reach the server or leave a file outside the
// folders.
TEST_F(ResourcePictures, PathsThatWouldEscapeAreRefusedWithoutTheNetwork) {
    for (const QString& path : kHostilePaths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(KXResDownloadManager::getImageByPath(path).isNull());
        EXPECT_TRUE(KXResDownloadManager::getExsitImageFullPathBy(path).isEmpty());
        int calls = 0;
        std::optional<KXError> error;
        // A refused path is reported during the call, with a null image and error code
        // PathRefused.
        KXResDownloadManager::getImageByPath(path, [&](const QImage& image, std::optional<KXError> e) {
            ++calls;
            error = e;
            EXPECT_TRUE(image.isNull());
        });
        ASSERT_EQ(calls, 1);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, int(KXResDownloadManager::PathRefused));
    }
    bool done = false;
    std::optional<QHash<QString, QImage>> images;
    std::optional<KXError> error;
    // With only refused paths, the many-picture form completes with no hash of images and a
    // PathRefused error.
    KXResDownloadManager::getImagesByPathArray(kHostilePaths, [&](auto result, auto e) {
        images = result;
        error = e;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    EXPECT_FALSE(images.has_value());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, int(KXResDownloadManager::PathRefused));
    // A request count of 0 covers every refused path, including the one that names another host.
    EXPECT_EQ(server.requestCount(), 0);
    // The "../../Library/escape.png" case would land here if its relative path were followed out
    // of the resources folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getLibraryDiretory()).filePath("escape.png")));
}

// In each case the many-picture callback must run exactly once, after the call returns, on the
// main thread. It hands back either every picture keyed by path, or no hash and the error of a
// failed fetch.
TEST_F(ResourcePictures, ManyPicturesCompleteOnceWithAllOrTheFirstError) {
    struct Case {
        const char* what;
        QStringList paths;
        // An empty expected list is a failure only when paths are given; "nothing at all" expects
        // success with an empty hash.
        QStringList expected; // the pictures handed back; empty: none, with an error
    };
    const QList<Case> cases{
        {"three from the server",
         {"atom_2020.png", "atom_2021.png", "atom_2022.png"},
         {"atom_2020.png", "atom_2021.png", "atom_2022.png"}},
        {"one cannot be fetched", {"atom_2023.png", "missing.png", "atom_2024.png"}, {}},
        {"empty and repeated paths", {"atom_2025.png", "", "atom_2025.png"}, {"atom_2025.png"}},
        {"nothing at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        bool onMain = false;
        std::optional<QHash<QString, QImage>> images;
        std::optional<KXError> error;
        KXResDownloadManager::getImagesByPathArray(c.paths, [&](auto result, auto e) {
            ++calls;
            // Records whether the callback ran on the thread that owns the application object.
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            images = result;
            error = e;
        });
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
        // settle gives a late second callback time to arrive before calls is checked to be exactly
        // 1.
        TestSupport::settle(50);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        // This branch serves "one cannot be fetched": missing.png is absent on the server, so the
        // error carries HTTP status 404.
        if (c.expected.isEmpty() && !c.paths.isEmpty()) {
            EXPECT_FALSE(images.has_value());
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(NetError::statusCode(*error), 404);
        } else {
            ASSERT_TRUE(images.has_value());
            EXPECT_FALSE(error.has_value());
            // Hash order is not fixed, so the keys are sorted before comparing; in "empty and
            // repeated paths" the empty string is dropped and atom_2025.png appears once.
            QStringList keys = images->keys();
            keys.sort();
            EXPECT_EQ(keys, c.expected);
        }
    }
    // The fetches that worked are kept, also beside a failed one; each path was fetched once.
    EXPECT_TRUE(QFileInfo(inCache("atom_2023.png")).isFile());
    // atom_2023 and atom_2024 were fetched in the same call as the failed missing.png and are
    // still kept; the failed path leaves no file.
    EXPECT_TRUE(QFileInfo(inCache("atom_2024.png")).isFile());
    EXPECT_FALSE(QFileInfo::exists(inCache("missing.png")));
    // Naming the same path twice in one call cost a single request.
    EXPECT_EQ(requestsFor("/resources/atom_2025.png"), 1);

    // All local: no network, and still on the main thread after the call returned.
    const int before = int(server.requestCount());
    int calls = 0;
    // The first case cached both paths, so no new request is made, yet the callback still comes
    // after the call returns rather than during it.
    KXResDownloadManager::getImagesByPathArray({"atom_2020.png", "atom_2021.png"}, [&](auto result, auto) {
        ++calls;
        EXPECT_EQ(result->size(), 2);
    });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(int(server.requestCount()), before);
}

// A regular file named "blocked" in the cache stands where blocked/atom.png needs a folder, so the
// fetched bytes cannot be stored.
TEST_F(ResourcePictures, AFetchedPictureThatCannotBeKeptIsAFailedFetch) {
    // A file stands where the cache needs a folder.
    ASSERT_TRUE(server.putPublicFile("blocked/atom.png", pngBytes(Qt::green)));
    ASSERT_TRUE(writeFile(inCache("blocked"), "a file, not a folder"));
    bool done = false;
    std::optional<KXError> error;
    KXResDownloadManager::getImageByPath("blocked/atom.png",
                                         [&](const QImage& image, std::optional<KXError> e) {
                                             error = e;
                                             done = true;
                                             EXPECT_TRUE(image.isNull());
                                         });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    ASSERT_TRUE(error.has_value());
    // The server has the picture, but because it could not be stored the caller gets a null image
    // and WriteFailed.
    EXPECT_EQ(error->code, int(KXResDownloadManager::WriteFailed));
}

// ---- the page preloader ----

class PreloadRecorder : public QObject, public KXBlockPreloadProtocol {
  public:
    // Holds the last report: calls counts reports, failed is the failed-resource count (-1 until a
    // report arrives), and error and object are what was passed.
    int calls = 0;
    qint64 failed = -1;
    std::optional<KXError> error;
    KXBlockPreloadObject* object = nullptr;
    // Delegate callback the preload object uses to report once it has finished; a second report
    // would push calls past 1.
    void preloadObjectFinishWithFailedResCount(KXBlockPreloadObject* o, qint64 count,
                                               std::optional<KXError> e) override {
        ++calls;
        object = o;
        failed = count;
        error = e;
    }
};

// Fixture for KXBlockPreloadObject runs; the recorder is the delegate and lives as long as each
// test.
class PagePreloader : public ServerFixture {
  protected:
    // Page 2 of the first demo comic: a photo background and the parts of a classic character, a
    // sticker and a group of accessories, from four built-in packages.
    QJsonObject demoPage() {
        // Parses a demo document from the server's user files and takes its second block, index 1;
        // if parsing fails it returns an empty object, which the calling test rejects.
        const auto document =
            KXComicDocument::fromJson(server.userFile("app/comics/jsons/c5001_9f2e41.json").value());
        EXPECT_TRUE(document.has_value());
        return document ? document->blocks.value(1).toJson() : QJsonObject();
    }
    // Runs a preload and waits until the delegate was told; the object is not kept by the test.
    void preload(const std::optional<QJsonObject>& data, int waitMs = 10000) {
        // The test drops its own shared pointer right after starting, so the weak pointer shows
        // whether anything still holds the object once it has reported.
        auto object = KXBlockPreloadObject::initWithDelegate(&recorder);
        object->setBlockIndex(1);
        object->startPreloadWithData(data);
        std::weak_ptr<KXBlockPreloadObject> weak = object;
        object.reset();
        // waitMs limits how long the fetches may take before the test fails.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.calls > 0; }, waitMs));
        TestSupport::settle(50);
        EXPECT_EQ(recorder.calls, 1);
        EXPECT_TRUE(weak.expired()); // nothing holds it once it has told
    }
    // Builds an entity entry whose path and filename together name a resource relative to the
    // folders; an empty path means just the file name.
    static QJsonObject resourceFile(const QString& path, const QString& filename) {
        return QJsonObject{{"type", "entity"}, {"path", path}, {"filename", filename}};
    }
    // Counts only recorded requests ending in .png or .jpg, so other requests do not change the
    // picture counts.
    int pictureRequests() const {
        int n = 0;
        for (const RecordedRequest& r : server.requests())
            n += r.path.endsWith(".png") || r.path.endsWith(".jpg") ? 1 : 0;
        return n;
    }
    PreloadRecorder recorder;
};

TEST_F(PagePreloader, AHalfLocalPageFetchesOnlyWhatIsMissingAndTellsOnce) {
    const QJsonObject page = demoPage();
    ASSERT_FALSE(page.isEmpty());
    // The heads and bodies packages are installed; one sticker is in the cache; the rest is missing.
    QStringList local;
    QStringList missing;
    // Walks arrays and objects recursively. An object with path and filename whose is_camera is
    // not true is a resource file and is not walked further; duplicates are kept out of missing so
    // each should cost one request.
    std::function<void(const QJsonValue&)> collect = [&](const QJsonValue& v) {
        const QJsonObject o = v.toObject();
        if (o.contains("path") && o.contains("filename") && !o.value("is_camera").toBool()) {
            const QString relative = o.value("path").toString() + "/" + o.value("filename").toString();
            if (relative.startsWith("diy/diy_heads_01") || relative.startsWith("diy/diy_bodies_01"))
                local.append(relative);
            else if (!missing.contains(relative) && relative != "diy/diy_patch_01/stickers_2.png")
                missing.append(relative);
            return;
        }
        for (const QJsonValue& x : v.toArray())
            collect(x);
        for (const QJsonValue& x : o)
            collect(x);
    };
    collect(page);
    // Checks that the demo page really mixes local and missing files, so the counts below have
    // meaning.
    ASSERT_GE(local.size(), 4);
    ASSERT_GE(missing.size(), 4);
    for (const QString& relative : local)
        ASSERT_TRUE(writeFile(inResources(relative), server.publicFile(relative).value()));
    // The cached sticker is yellow, unlike the server's file, so an unwanted refetch would
    // overwrite it and fail the check below.
    ASSERT_TRUE(writeFile(inCache("diy/diy_patch_01/stickers_2.png"), pngBytes(Qt::yellow)));

    preload(page);
    EXPECT_EQ(recorder.failed, 0);
    EXPECT_FALSE(recorder.error.has_value());
    // The photo background and every missing file, each fetched once and kept as served.
    const QString photo = page.value("bg").toObject().value("filename").toString();
    ASSERT_TRUE(photo.startsWith("bg_"));
    EXPECT_EQ(readFile(QDir(KXBlockPreloadObject::backgroundCacheDirectory()).filePath(photo)),
              server.userFile("app/comics/bgs/" + photo).value());
    for (const QString& relative : missing)
        EXPECT_EQ(readFile(inCache(relative)), server.publicFile(relative).value()) << relative.toStdString();
    // One request for each missing file plus one for the background photo; local files cost none.
    EXPECT_EQ(pictureRequests(), missing.size() + 1);
    EXPECT_EQ(requestsFor("/files/app/comics/bgs/" + photo), 1);
    // Files found in resources must not also be copied into the cache.
    for (const QString& relative : local)
        EXPECT_FALSE(QFileInfo::exists(inCache(relative))) << relative.toStdString();
    EXPECT_EQ(readFile(inCache("diy/diy_patch_01/stickers_2.png")), pngBytes(Qt::yellow));

    // A second preload of the same page finds everything: told at once, no network.
    recorder.calls = 0;
    const int before = int(server.requestCount());
    // The second preload finds every file locally, so the delegate is told during
    // startPreloadWithData with a total of 0 and no request.
    auto again = KXBlockPreloadObject::initWithDelegate(&recorder);
    again->startPreloadWithData(page);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.failed, 0);
    EXPECT_EQ(again->preloadTotal(), 0);
    EXPECT_EQ(int(server.requestCount()), before);
}

// The camera photo already exists in the user background folder and is copied from there; its
// fullpath on the server is never requested.
TEST_F(PagePreloader, TheUsersOwnPhotoIsCopiedAndOneFileOfThreeEntitiesIsFetchedOnce) {
    const QString photo = "bg_0123456789abcdef0123456789abcdef.jpg";
    ASSERT_TRUE(writeFile(QDir(Settings::getUserBGDirectory()).filePath(photo), "my photo"));
    const QJsonObject block{
        {"bg", QJsonObject{{"is_camera", true},
                           {"fullpath", "http://127.0.0.1:8090/files/app/comics/bgs/" + photo},
                           {"filename", photo},
                           {"path", "app/comics/bgs"}}},
        {"entities", QJsonArray{resourceFile("", "atom_2030.png"), resourceFile("", "atom_2030.png"),
                                QJsonObject{{"type", "group"},
                                            {"members", QJsonArray{resourceFile("", "atom_2030.png")}}}}},
        // "is_camera" 0 with a path and a file name is a resource file too.
        {"fg", QJsonObject{{"is_camera", 0}, {"path", "app/packages/thumbs"}, {"filename", "res_2030.png"}}}};
    auto object = KXBlockPreloadObject::initWithDelegate(&recorder);
    object->startPreloadWithData(block);
    // Three entities name atom_2030.png (one inside a group) and fg names res_2030.png; the
    // expected total of 2 matches the two picture requests checked below.
    EXPECT_EQ(object->preloadTotal(), 2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.calls > 0; }));
    EXPECT_EQ(recorder.failed, 0);
    EXPECT_EQ(readFile(QDir(KXBlockPreloadObject::backgroundCacheDirectory()).filePath(photo)), "my photo");
    EXPECT_EQ(requestsFor("/resources/atom_2030.png"), 1);
    EXPECT_TRUE(QFileInfo(inCache("app/packages/thumbs/res_2030.png")).isFile());
    for (const RecordedRequest& r : server.requests())
        EXPECT_FALSE(r.isApi()); // no API call at all
    EXPECT_EQ(pictureRequests(), 2);
}

// Every case ends with one report carrying the same Preload error 777 "preload error" and the
// number of failed files, after only as many picture requests as the case allows.
TEST_F(PagePreloader, FailuresAreCountedAndHostilePathsAreRefusedAsFailures) {
    struct Case {
        const char* what;
        QJsonObject block;
        qint64 failed;
        int requests;
    };
    const QList<Case> cases{
        {"one of two cannot be fetched",
         QJsonObject{
             {"entities", QJsonArray{resourceFile("", "atom_2031.png"), resourceFile("", "gone.png")}}},
         1, 2},
        {"a path up and out",
         QJsonObject{{"entities",
                      QJsonArray{resourceFile("../../..", "escape.png"), resourceFile("", "atom_2032.png")}}},
         1, 1},
        {"an absolute path", QJsonObject{{"entities", QJsonArray{resourceFile("/tmp", "escape.png")}}}, 1, 0},
        {"a name that is a path",
         QJsonObject{{"entities", QJsonArray{resourceFile("diy", "../../escape.png")}}}, 1, 0},
        {"a photo that is not named as one",
         QJsonObject{{"bg", QJsonObject{{"is_camera", 1},
                                        {"fullpath", "http://x.example/files/app/comics/bgs/../x.jpg"}}}},
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.calls = 0;
        // Clearing the request log per case lets pictureRequests count only the current case.
        server.clearRequests();
        preload(c.block);
        EXPECT_EQ(recorder.failed, c.failed);
        ASSERT_TRUE(recorder.error.has_value());
        EXPECT_EQ(recorder.error->domain, "Preload");
        EXPECT_EQ(recorder.error->code, 777);
        EXPECT_EQ(recorder.error->localizedDescription, "preload error");
        EXPECT_EQ(pictureRequests(), c.requests);
    }
    // Confirms that the refused paths wrote nothing outside the cache and that the unfetchable
    // gone.png left no file.
    EXPECT_FALSE(
        QFileInfo::exists(QDir(Settings::getResourcesCacheDirectory()).filePath("../../../escape.png")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/escape.png"));
    EXPECT_FALSE(QFileInfo::exists(inCache("gone.png")));
}

TEST_F(PagePreloader, AZeroByteCacheFileIsFetchedAgainAndNoDataIsError778) {
    // A zero-byte cache file counts as missing, so the preload fetches it again and overwrites it
    // with the server's bytes.
    ASSERT_TRUE(writeFile(inCache("atom_2033.png"), QByteArray()));
    preload(QJsonObject{{"entities", QJsonArray{resourceFile("", "atom_2033.png")}}});
    EXPECT_EQ(recorder.failed, 0);
    EXPECT_EQ(readFile(inCache("atom_2033.png")), server.publicFile("atom_2033.png").value());

    recorder.calls = 0;
    auto object = KXBlockPreloadObject::initWithDelegate(&recorder);
    // Without block data the delegate is told during the call: failed 0, error 778 "block data
    // nil", and the object itself as sender.
    object->startPreloadWithData(std::nullopt);
    ASSERT_EQ(recorder.calls, 1); // at once
    EXPECT_EQ(recorder.failed, 0);
    ASSERT_TRUE(recorder.error.has_value());
    EXPECT_EQ(recorder.error->code, 778);
    EXPECT_EQ(recorder.error->localizedDescription, "block data nil");
    EXPECT_EQ(recorder.object, object.get());
}

} // namespace
