// One-shot downloads of documents and photo backgrounds against the test server's demo files: from
// the disk once there, missing and hostile paths, the caller's folder, cancelling the latest document,
// failed transfers and two requests for one file.
#include "MaterialsServer.h"

#include "api/KXServerManager.h"
#include "materials/KXDownloadManager.h"
#include "net/NetError.h"

using namespace MaterialsTest;

namespace {

// Relative to the user-files base. The last component becomes the file name in the comic folder;
// the other comic differs only in its number, so it is a separate transfer.
const QString kComic = QStringLiteral("app/comics/jsons/c5001_9f2e41.json");
const QString kOtherComic = QStringLiteral("app/comics/jsons/c5002_9f2e41.json");

// Records each completion call and each progress fraction. The lambdas capture this Fetched, so it
// has to outlive the download it is passed to.
struct Fetched {
    int calls = 0;
    QString path;
    std::optional<KXError> error;
    QList<float> fractions;
    KXDownloadManager::FileCompletion completion() {
        return [this](const QString& p, std::optional<KXError> e) {
            ++calls;
            path = p;
            error = e;
        };
    }
    KXDownloadManager::FileProgress progress() {
        // Only the fraction is kept; the byte counts are ignored.
        return [this](quint64, quint64, qint64, float fraction) { fractions.append(fraction); };
    }
};

class OneShotDownloads : public ServerFixture {
  protected:
    static KXDownloadManager& downloads() { return KXDownloadManager::sharedInstance(); }
    // Returns the first bg_*.jpg in the demo folder, or an empty string when none exists; the test
    // that uses it asserts on that.
    QString demoBackground() const {
        const QStringList names =
            QDir(QDir(TestServer::defaultDemoDir()).filePath("user/app/comics/bgs")).entryList({"bg_*.jpg"});
        return names.value(0);
    }
};

TEST_F(OneShotDownloads, ADocumentIsFetchedOnceAndThenAnsweredFromTheDisk) {
    Fetched first;
    downloads().downloadJsonWithJsonPath(kComic, {}, first.progress(), first.completion());
    // A file not yet on disk completes later, never inside the call, and the current document
    // downloader is set while it runs.
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(downloads().currentJsonDownloader() != nullptr, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.calls > 0; }));
    ASSERT_FALSE(first.error.has_value()) << first.error->description().toStdString();
    EXPECT_EQ(first.path, QDir(Settings::getComicJsonsDirectory()).filePath("c5001_9f2e41.json"));
    EXPECT_EQ(readFile(first.path), server.userFile(kComic).value());
    ASSERT_FALSE(first.fractions.isEmpty());
    EXPECT_FLOAT_EQ(first.fractions.last(), 1.0f);
    // The downloader is cleared once the transfer has completed.
    EXPECT_EQ(downloads().currentJsonDownloader(), nullptr);

    // The server's copy changes; the request is answered from the disk, at once, without a transfer.
    ASSERT_TRUE(server.putUserFile(kComic, "{\"changed\": true}"));
    const int before = int(server.requestCount());
    Fetched second;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, second.completion());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.path, first.path);
    EXPECT_NE(readFile(second.path), QByteArray("{\"changed\": true}"));
    EXPECT_EQ(int(server.requestCount()), before);
}

// One member-pointer type fits all three request methods, so each can be driven with an empty
// path.
TEST_F(OneShotDownloads, AMissingPathIsAnErrorOfItsKindWithoutTheNetwork) {
    using Request =
        void (KXDownloadManager::*)(const QString&, const QString&, const KXDownloadManager::FileProgress&,
                                    const KXDownloadManager::FileCompletion&);
    const QList<std::pair<Request, QString>> cases{
        {&KXDownloadManager::downloadJsonWithJsonPath, "Comic not found."},
        {&KXDownloadManager::downloadCharacterJsonWithJsonPath, "Character not found."},
        {&KXDownloadManager::downloadBGImageWithBGImagePath, "bg not found."},
    };
    for (const auto& [request, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        Fetched f;
        (downloads().*request)(QString(), {}, nullptr, f.completion());
        ASSERT_EQ(f.calls, 1); // at once
        ASSERT_TRUE(f.error.has_value());
        // A missing path fails inside the call with 404 in the user-files domain and a message for
        // its kind.
        EXPECT_EQ(f.error->code, 404);
        EXPECT_EQ(f.error->domain, KXServerDefaults::productionUserFiles());
        EXPECT_EQ(f.error->localizedDescription, text);
        EXPECT_TRUE(f.path.isEmpty());
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(OneShotDownloads, PathsThatWouldLeaveTheirFolderAreRefusedWithoutATransfer) {
    // Climbing, absolute, embedded ".." and full-URL paths each fail at once, in the manager's own
    // domain rather than the 404 domain used for a missing path.
    for (const QString& path : {QStringLiteral("../../Library/secrets.json"), QStringLiteral("/etc/passwd"),
                                QStringLiteral("app/comics/jsons/../../../x.json"),
                                QStringLiteral("http://elsewhere.example/c.json")}) {
        SCOPED_TRACE(path.toStdString());
        Fetched f;
        downloads().downloadJsonWithJsonPath(path, {}, nullptr, f.completion());
        ASSERT_EQ(f.calls, 1);
        ASSERT_TRUE(f.error.has_value());
        EXPECT_EQ(f.error->domain, KXDownloadManager::kErrorDomain);
    }
    // A background is named by its last component only, which must be a plain name.
    Fetched hostile;
    // Only the last component is used, and ".." is refused.
    downloads().downloadBGImageWithBGImagePath("app/comics/bgs/..", {}, nullptr, hostile.completion());
    ASSERT_EQ(hostile.calls, 1);
    EXPECT_TRUE(hostile.error.has_value());
    EXPECT_EQ(server.requestCount(), 0);
}

// Three downloads start before any wait, so they run side by side.
TEST_F(OneShotDownloads, CharactersAndBackgroundsLandInTheirFoldersOrTheCallers) {
    Fetched character;
    downloads().downloadCharacterJsonWithJsonPath("app/characters/jsons/ch701_51aa.json", {}, nullptr,
                                                  character.completion());
    // A photo background is named by the last component of its stored address, fetched from this base.
    const QString name = demoBackground();
    ASSERT_FALSE(name.isEmpty());
    Fetched background;
    // Only the last component of this address is used; the host is ignored and the file comes from
    // the test server's base.
    downloads().downloadBGImageWithBGImagePath("http://old-host.example/files/app/comics/bgs/" + name, {},
                                               nullptr, background.completion());
    QTemporaryDir mine;
    Fetched comic;
    downloads().downloadJsonWithJsonPath(kComic, mine.path(), nullptr, comic.completion());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return character.calls && background.calls && comic.calls; }));
    EXPECT_EQ(character.path, QDir(Settings::getCharacterJsonsDirectory()).filePath("ch701_51aa.json"));
    EXPECT_EQ(background.path, QDir(Settings::getUserBGDirectory()).filePath(name));
    EXPECT_FALSE(QImage(background.path).isNull());
    // A caller's folder replaces the default one, and nothing is written to the default comic
    // folder.
    EXPECT_EQ(comic.path, mine.filePath("c5001_9f2e41.json"));
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getComicJsonsDirectory()).filePath("c5001_9f2e41.json")));
    // The old host is never contacted: every request is under /files/.
    for (const RecordedRequest& r : server.requests())
        EXPECT_TRUE(r.path.startsWith("/files/")) << r.path.toStdString();
}

TEST_F(OneShotDownloads, CancellingReachesOnlyTheLatestDocument) {
    // Both replies are held back until releaseHeld, so the cancel arrives while both transfers are
    // in flight.
    server.setPathOverride("/files/" + kComic, TestReply::raw(200, "{\"first\": 1}").heldBack(), 1);
    server.setPathOverride("/files/" + kOtherComic, TestReply::raw(200, "{\"second\": 2}").heldBack(), 1);
    Fetched first;
    Fetched second;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, first.completion());
    downloads().downloadJsonWithJsonPath(kOtherComic, {}, nullptr, second.completion());
    // Waits until both requests reach the server, so the cancel finds both transfers started.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requestCount() == 2; }));
    // Only the latest document, the other comic, is cancelled; the first still completes with its
    // body.
    downloads().cancelCurrentJsonDownload();
    server.releaseHeld();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.calls > 0; }));
    // Leaves time for a late completion of the cancelled request; none comes, because cancelling
    // the current document calls no completion.
    TestSupport::settle(400);
    EXPECT_FALSE(first.error.has_value());
    EXPECT_EQ(readFile(first.path), QByteArray("{\"first\": 1}"));
    EXPECT_EQ(second.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getComicJsonsDirectory()).filePath("c5002_9f2e41.json")));
    // The cancelled transfer leaves no partial file.
    EXPECT_TRUE(QDir(DownloadClient::partialFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(OneShotDownloads, AFailedTransferLeavesNothingAndTheNextRequestTransfersAgain) {
    server.setPathOverride("/files/" + kComic, TestReply::raw(404, "not found"), 1);
    Fetched failed;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, failed.completion());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed.calls > 0; }));
    ASSERT_TRUE(failed.error.has_value());
    // The error carries the HTTP status, read through NetError.
    EXPECT_EQ(NetError::statusCode(*failed.error), 404);
    EXPECT_TRUE(failed.path.isEmpty());
    // Nothing was written, so the next request goes over the network again, which makes two
    // requests for the path.
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getComicJsonsDirectory()).filePath("c5001_9f2e41.json")));

    Fetched again;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, again.completion());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return again.calls > 0; }));
    EXPECT_FALSE(again.error.has_value());
    EXPECT_EQ(requestsFor("/files/" + kComic), 2);
}

TEST_F(OneShotDownloads, TwoRequestsForOneFileShareOneTransferAndBothComplete) {
    // The 150 ms delay keeps the first transfer open while the second request for the same file
    // arrives.
    server.setPathOverride("/files/" + kComic, TestReply::raw(200, "{\"shared\": 1}").delayed(150), 1);
    Fetched a;
    Fetched b;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, a.completion());
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, b.completion());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return a.calls > 0 && b.calls > 0; }));
    // Gives a duplicate completion time to show up; each caller is called exactly once.
    TestSupport::settle(50);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_FALSE(a.error.has_value());
    EXPECT_FALSE(b.error.has_value());
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(requestsFor("/files/" + kComic), 1);
}

// With a folder, the file is named by the address's last component; with an existing file as the
// target, the call completes at once with that path and makes no request.
TEST_F(OneShotDownloads, AnyAddressIntoAFolderOrAnExistingFileAtOnce) {
    QTemporaryDir folder;
    Fetched fetched;
    downloads().downloadFileWithUrl(server.publicFilesBase() + "atom_2010.png", folder.path(), nullptr,
                                    fetched.completion());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fetched.calls > 0; }));
    EXPECT_EQ(fetched.path, folder.filePath("atom_2010.png"));
    EXPECT_EQ(readFile(fetched.path), server.publicFile("atom_2010.png").value());
    const int before = int(server.requestCount());
    Fetched existing;
    downloads().downloadFileWithUrl(server.publicFilesBase() + "atom_2010.png", fetched.path, nullptr,
                                    existing.completion());
    EXPECT_EQ(existing.calls, 1);
    EXPECT_EQ(existing.path, fetched.path);
    EXPECT_EQ(int(server.requestCount()), before);
}

} // namespace

// Cancelling every download also ends the one-shot transfers: their callers hear of it once, as a
// cancellation, instead of waiting for ever.
TEST_F(OneShotDownloads, CancellingAllDownloadsFailsTheWaitingOneShotsOnce) {
    // The server never answers, so only the cancel can end the transfers.
    server.setPathOverride("/files/" + kComic, TestReply::silence());
    Fetched a;
    Fetched b;
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, a.completion());
    downloads().downloadJsonWithJsonPath(kComic, {}, nullptr, b.completion());
    // Two callers, one request: both wait on a single transfer.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsFor("/files/" + kComic) == 1; }));
    downloads().cancelAllDownloads();
    TestSupport::settle(100);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    ASSERT_TRUE(a.error.has_value());
    EXPECT_EQ(a.error->code, int(NetError::Cancelled));
    EXPECT_TRUE(a.path.isEmpty());
    EXPECT_EQ(downloads().currentJsonDownloader(), nullptr);
    // The silent override is cleared before TearDown waits for the app's requests to finish.
    server.clearOverrides();
}
