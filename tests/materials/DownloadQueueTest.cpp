// The package download queue against the test server and its drawn packages: a package downloaded
// and imported (progress, rows, pictures, the server report, the downloaded list), one item at a time,
// the restore of a hidden copy, failures of every step, 416, a time-out, a resume after a cut
// connection, cancelling everything and a network that is not allowed.
#include "MaterialsServer.h"

#include "materials/KXDownloadManager.h"
#include "materials/KXResManager.h"
#include "net/NetError.h"
#include "store/JSCloudPackage.h"
#include "store/JSShopItem.h"
#include "store/JSUserProfile.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"

#include <QJsonArray>

using namespace MaterialsTest;

namespace {

// Resolves the path inside the test server's data folder and returns the value under reply.data. A
// file that cannot be opened records a non-fatal failure naming the path, and parsing the empty
// read then yields an undefined value.
QJsonValue fixtureData(const QString& relative) {
    QFile file(QDir(TestServer::defaultDataDir()).filePath(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object().value("reply").toObject().value("data");
}

// The item store's packages 201 to 203 as items 301 to 303 (archives at relative locations).
std::shared_ptr<KXDownloadItem> shopItem(qint64 itemId) {
    // Scans every entry of the item list fixture. An unknown id records a failure and returns
    // null, so the test that checks the result asserts on it before use.
    for (const auto& item :
         JSShopItem::mapItemList(fixtureData("Item/item_list.json").toObject().value("item_list")))
        if (item->itemId == itemId)
            return item;
    ADD_FAILURE() << "no item " << itemId;
    return nullptr;
}

// The clothes package 204 of the shop (its archive below the public file base).
std::shared_ptr<JSCloudPackage> clothesPackage() {
    // Built from the DIY package info fixture; the restore test relies on its download identifier
    // being "204".
    return JSCloudPackage::fromJson(fixtureData("CloudPackage/package_info_diy.json").toObject());
}

// Server path of package 201's archive. archiveBytes strips the "/resources/" prefix to find it
// among the server's public files, and several tests override the reply on this exact path.
const QString kArchive201 = QStringLiteral("/resources/app/packages/zips/p201.zip");

// The download manager is a process-wide shared instance. SetUp therefore demands an empty queue,
// and TearDown cancels whatever is still queued, so no item of one test reaches the next.
class DownloadQueue : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // An ASSERT here stops the test at once if an earlier test left items queued.
        ASSERT_EQ(queue().downloadList().size(), 0);
    }
    void TearDown() override {
        // Cancelling runs before the server fixture is torn down, so no queued item is still
        // running when the server's teardown runs.
        queue().cancelAllDownloads();
        ServerFixture::TearDown();
    }
    static KXDownloadManager& queue() { return KXDownloadManager::sharedInstance(); }

    // Polls the recorded notifications until the identifier has either a finish or an error. It
    // returns false on time-out, and callers assert on that, so a hung item fails the test instead
    // of blocking it.
    bool waitForEnd(const QString& identifier, int timeoutMs = 30000) {
        return TestSupport::waitUntil(
            [&]() {
                for (const Posted& p : posted)
                    if (p.identifier == identifier && (p.name == KXMaterialsNotification::DownloadFinish ||
                                                       p.name == KXMaterialsNotification::DownloadError))
                        return true;
                return false;
            },
            timeoutMs);
    }
    // Keeps the progress values of Downloading notifications for one identifier, in the order they
    // were posted.
    QList<float> progressOf(const QString& identifier) const {
        QList<float> values;
        for (const Posted& p : postedNamed(KXMaterialsNotification::Downloading))
            if (p.identifier == identifier)
                values.append(p.progress());
        return values;
    }
    // Hidden entries are listed too, so a leftover partial file whose name starts with a dot still
    // counts.
    QStringList temporaryFiles() const {
        return QDir(Settings::getTempDirectory()).entryList(QDir::Files | QDir::Hidden);
    }
    // Counts the requests the server recorded to the CloudPackage download report endpoint.
    int serverReports() const {
        return int(server.requestsFor("CloudPackage", "cloud_package_downloads").size());
    }
    // A path the server does not hold yields an empty array rather than a failure.
    QByteArray archiveBytes(const QString& path) const {
        return server.publicFile(path.mid(QStringLiteral("/resources/").size())).value_or(QByteArray());
    }
};

TEST_F(DownloadQueue, APackageIsDownloadedImportedReportedAndRecorded) {
    const auto item = shopItem(301);
    ASSERT_TRUE(item);
    queue().addToDownloadList(item);
    EXPECT_TRUE(queue().isInDownloadList("301"));
    // The import state is set as soon as the item is queued and must be cleared again once it has
    // finished.
    EXPECT_TRUE(Settings::getImportState());
    ASSERT_TRUE(waitForEnd("301"));
    // The streamed description is only evaluated when the assertion fails, that is when the error
    // list is not empty, so first() has an element.
    ASSERT_TRUE(postedNamed(KXMaterialsNotification::DownloadError).isEmpty())
        << postedNamed(KXMaterialsNotification::DownloadError).first().error().description().toStdString();

    // Start, progress, finish, in that order.
    ASSERT_EQ(posted.first().name, KXMaterialsNotification::StartDownload);
    EXPECT_EQ(posted.last().name, KXMaterialsNotification::DownloadFinish);
    // The transfer covers 0…0.5, the import the whole percentages of its road, then 1.0.
    const QList<float> values = progressOf("301");
    // indexOf returns -1 when 0.5 never appears, which makes importStart 0 and fails the next
    // assertion. Otherwise the import's values begin right after the first 0.5.
    const qsizetype importStart = values.indexOf(0.5f) + 1;
    ASSERT_GT(importStart, 0);
    for (qsizetype i = 0; i < importStart; ++i)
        EXPECT_LE(values.at(i), 0.5f);
    // n counts the archive entries under app/resources/, with a directory entry's trailing slash
    // removed first. The import posts one progress value per such entry.
    qint64 n = 0;
    QTemporaryDir unpacked;
    const QString archive = unpacked.filePath("p201.zip");
    ASSERT_TRUE(writeFile(archive, archiveBytes(kArchive201)));
    for (const ZipEntry& e : ZipArchive::entries(archive)) {
        const QString name = e.isDirectory && e.name.endsWith('/') ? e.name.chopped(1) : e.name;
        n += name.startsWith("app/resources/") ? 1 : 0;
    }
    QList<float> expected;
    // Fixed import steps come before the per-entry part: 50 percent twice, then 51 to 55, 59 and
    // 60.
    for (int percent : {50, 50, 51, 52, 53, 54, 55, 59, 60})
        expected.append(float(percent) * 0.01f);
    // Per-entry values spread from 60 towards 90 percent with integer division. With n = 4 they
    // are 60, 67, 75 and 82 (30*1/4 = 7, 30*2/4 = 15, 30*3/4 = 22).
    for (qint64 i = 0; i < n; ++i)
        expected.append(float(60 + (30 * i) / n) * 0.01f);
    expected.append(0.9f);
    expected.append(1.0f);
    EXPECT_EQ(values.mid(importStart), expected);

    // The rows are in the main context, the package row carrying the item's values.
    auto package = row<KXPackage>(201);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->item_idValue(), 301);
    EXPECT_EQ(package->downloadedValue(), 1);
    EXPECT_EQ(package->hideValue(), 0);
    EXPECT_EQ(package->name(), QStringLiteral("夏日贴纸"));
    EXPECT_EQ(package->reses().size(), 6);
    // Every picture is in the resources folder, the one the shop's fixtures name among them.
    for (const auto& atom : rows<KXResatom>())
        EXPECT_FALSE(QImage(QDir(Settings::getResourcesDirectory()).filePath(atom->filename())).isNull())
            << atom->filename().toStdString();
    EXPECT_TRUE(QFileInfo(QDir(Settings::getResourcesDirectory()).filePath("atom_2010.png")).isFile());

    // Reported once with the package id, recorded under the item's identifier, gone from the queue.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return serverReports() == 1; }));
    const auto reports = server.requestsFor("CloudPackage", "cloud_package_downloads");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().queryValue("package_id"), "201");
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().contains("301"));
    EXPECT_FALSE(queue().isInDownloadList("301"));
    EXPECT_TRUE(queue().currentDownloadIdentifier().isEmpty());
    EXPECT_FALSE(Settings::getImportState());
    // The archive named after the identifier is gone from the temporary folder, nothing else is left.
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(", ").toStdString();
    // The archive was fetched exactly once, with no retry.
    EXPECT_EQ(requestsFor(kArchive201), 1);
}

TEST_F(DownloadQueue, OneItemAtATimeTheNextStartsAfterTheFirstFinished) {
    queue().addToDownloadList(shopItem(302));
    queue().addToDownloadList(shopItem(303));
    // Adding an identifier that is already queued leaves the list at two entries.
    queue().addToDownloadList(shopItem(302)); // already queued: not twice
    EXPECT_EQ(queue().downloadList().size(), 2);
    EXPECT_TRUE(queue().isInDownloadList("303"));
    ASSERT_TRUE(waitForEnd("303"));
    QStringList order;
    // Progress notifications are skipped. Every other name is cut before "Notification" and paired
    // with its identifier, giving entries such as "StartDownload 302".
    for (const Posted& p : posted)
        if (p.name != KXMaterialsNotification::Downloading)
            order.append(p.name.left(p.name.indexOf("Notification")) + " " + p.identifier);
    EXPECT_EQ(order, (QStringList{"StartDownload 302", "DownloadFinish 302", "StartDownload 303",
                                  "DownloadFinish 303"}));
    // Every progress report of 302 came before 303 started, each carrying its own identifier.
    qsizetype secondStart = -1;
    // Finds the index of the first start notification for 303, stopping at the first match.
    for (qsizetype i = 0; i < posted.size() && secondStart < 0; ++i)
        if (posted.at(i).name == KXMaterialsNotification::StartDownload && posted.at(i).identifier == "303")
            secondStart = i;
    ASSERT_GT(secondStart, 0);
    // Every notification before that index, progress included, must carry 302, and every one from
    // it on must carry 303.
    for (qsizetype i = 0; i < posted.size(); ++i)
        EXPECT_EQ(posted.at(i).identifier, i < secondStart ? "302" : "303") << i;
    EXPECT_TRUE(row<KXPackage>(202) && row<KXPackage>(203));
    EXPECT_EQ(JSUserProfile::getPackagesDownloadedList(), (QSet<QString>{"302", "303"}));
}

TEST_F(DownloadQueue, AHiddenCopyIsRestoredWithoutATransferSimulatedOrAtOnce) {
    const auto package = clothesPackage();
    ASSERT_EQ(package->downloadIdentifier(), "204");
    queue().addToDownloadList(package);
    ASSERT_TRUE(waitForEnd("204"));
    auto stored = row<KXPackage>(204);
    ASSERT_TRUE(stored);
    // A package_id of 0 marks a row that came from the shop, keyed instead by its item id 204.
    EXPECT_EQ(stored->package_idValue(), 0); // a shop package's row
    EXPECT_EQ(stored->item_idValue(), 204);
    ASSERT_EQ(requestsFor("/resources/app/packages/zips/diy_204.zip"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return serverReports() == 1; }));

    // Signing out hides it; buying it again brings it back from the store, with ten steps of 0.1.
    KXPackage::clearPackages();
    ASSERT_EQ(stored->hideValue(), 1);
    // The downloaded list is emptied so that the restore must record 204 again.
    JSUserProfile::removePackagesDownloadedList();
    posted.clear();
    const int reportsBefore = serverReports();
    // A cellular override refuses real downloads in the cellular test, so this restore succeeding
    // shows it skips the network check.
    Reachability::shared().setOverride(Reachability::ReachableViaWWAN); // no network check for a copy
    // With a manual clock the restore's ticks only run when the test advances it, so each of the
    // ten progress steps can be checked in turn.
    AnimationClock::setManual(true);
    queue().addToDownloadList(package);
    ASSERT_EQ(postedNamed(KXMaterialsNotification::StartDownload).size(), 1);
    // Before each of the ten advances no finish may have been posted; only the tenth tick
    // completes the restore.
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_TRUE(postedNamed(KXMaterialsNotification::DownloadFinish).isEmpty()) << tick;
        AnimationClock::advance(KXDownloadManager::kRestoreTickMs);
    }
    EXPECT_EQ(progressOf("204"), (QList<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}));
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    EXPECT_EQ(stored->hideValue(), 0);
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().contains("204"));
    // No new report and no second archive request: the restore reuses the hidden rows.
    EXPECT_EQ(serverReports(), reportsBefore);
    EXPECT_EQ(requestsFor("/resources/app/packages/zips/diy_204.zip"), 1);

    // In direct mode the restore is immediate: no start, no progress.
    KXPackage::clearPackages();
    posted.clear();
    // The direct path restores the hidden copy in one call, without queueing a start or progress.
    queue().autoDownloadWithList({package});
    EXPECT_TRUE(postedNamed(KXMaterialsNotification::StartDownload).isEmpty());
    EXPECT_TRUE(postedNamed(KXMaterialsNotification::Downloading).isEmpty());
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    EXPECT_EQ(stored->hideValue(), 0);
    // The direct flag is expected to be cleared once the queue was found empty.
    EXPECT_FALSE(queue().downloadDirectly()); // cleared when the queue was found empty
}

TEST_F(DownloadQueue, AFailedStepIsAnErrorAllTheWayAndTheNextItemStillRuns) {
    // Each case replaces the archive's reply for one request and expects 301 to fail with the
    // given status while 303 still succeeds.
    struct Case {
        const char* what;
        TestReply reply;
        int statusCode; // of the error, 0 when not an HTTP status
    };
    const QList<Case> cases{
        {"missing archive", TestReply::raw(404, "not found"), 404},
        {"server failure", TestReply::raw(500, "oops"), 500},
        {"not a zip archive", TestReply::raw(200, "PK but not really a zip", "application/zip"), 0},
        {"an archive without tables", TestReply::raw(200, QByteArray(), "application/zip"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        // The count argument limits the override to that many replies, so later requests on the
        // path get the real archive.
        server.setPathOverride(kArchive201, c.reply, 1);
        const int reports = serverReports();
        queue().addToDownloadList(shopItem(301));
        // 303 is queued behind the failing 301, which shows that a failure does not stall the
        // queue.
        queue().addToDownloadList(shopItem(303)); // waits, then runs
        ASSERT_TRUE(waitForEnd("303"));
        const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().identifier, "301");
        EXPECT_EQ(NetError::statusCode(errors.first().error()), c.statusCode);
        EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1); // 303
        // Not reported, not recorded, not in the store, nothing left behind.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return serverReports() == reports + 1; })); // 303's report
        TestSupport::settle(50);
        EXPECT_EQ(serverReports(), reports + 1);
        EXPECT_FALSE(JSUserProfile::getPackagesDownloadedList().contains("301"));
        EXPECT_FALSE(row<KXPackage>(201));
        EXPECT_FALSE(queue().isInDownloadList("301"));
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(", ").toStdString();
        EXPECT_FALSE(Settings::getImportState());
        // Removes 203's rows and the downloaded list so that the next case starts from the same
        // state.
        KXResManager::deletePackageWithId(203, context);
        JSUserProfile::removePackagesDownloadedList();
    }
}

TEST_F(DownloadQueue, A416RestartsTheItemOnceFromItsBeginningThenFailsIt) {
    // Only the first request gets 416. The restart receives the real archive, so the item finishes
    // without any error notification.
    server.setPathOverride(kArchive201, TestReply::raw(416, "range not satisfiable"), 1);
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301"));
    EXPECT_TRUE(postedNamed(KXMaterialsNotification::DownloadError).isEmpty());
    EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    // Both requests on the archive path, the original and the restart, lack a Range header.
    EXPECT_EQ(requestsFor(kArchive201), 2);
    for (const RecordedRequest& r : server.requests())
        if (r.path == kArchive201)
            EXPECT_TRUE(r.header("Range").isEmpty()); // the restart begins at the first byte
    EXPECT_TRUE(row<KXPackage>(201));
    // The success report travels on its own; let it land before the record is cleared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return serverReports() == 1; }));

    posted.clear();
    KXResManager::deletePackageWithId(201, context);
    // Recorded requests are cleared so that the counts below cover only the second run.
    server.clearRequests();
    // Two 416 replies: the restart fails as well, and its 416 becomes the item's error status.
    server.setPathOverride(kArchive201, TestReply::raw(416, "range not satisfiable"), 2);
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301"));
    const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(NetError::statusCode(errors.first().error()), 416);
    EXPECT_EQ(requestsFor(kArchive201), 2);
    for (const RecordedRequest& r : server.requests())
        EXPECT_TRUE(r.header("Range").isEmpty()); // both from the beginning
    EXPECT_EQ(serverReports(), 0);
    EXPECT_FALSE(queue().isInDownloadList("301"));
}

TEST_F(DownloadQueue, ATimeOutFailsTheItem) {
    // A 300 ms client time-out against a reply that never comes; the wait allows up to 10 s for
    // the error.
    DownloadClient::shared().setTimeout(300);
    server.setPathOverride(kArchive201, TestReply::silence(), 1);
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301", 10000));
    const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().error().code, int(NetError::TimedOut));
    // The time-out is logged exactly once.
    EXPECT_EQ(linesContaining("download timeout."), 1);
    EXPECT_EQ(serverReports(), 0);
}

TEST_F(DownloadQueue, ACutTransferIsResumedWithARangeWhenTheItemIsAddedAgain) {
    const QByteArray archive = archiveBytes(kArchive201);
    // The archive must be over 1000 bytes so that half of it is a real partial transfer.
    ASSERT_GT(archive.size(), 1000);
    const qsizetype half = archive.size() / 2;
    // The reply sends the first half, then drops the connection, so the first addition ends in an
    // error.
    server.setPathOverride(kArchive201, TestReply::raw(200, archive, "application/zip").cut(half), 1);
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301"));
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadError).size(), 1);
    EXPECT_FALSE(row<KXPackage>(201));

    posted.clear();
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301"));
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    // Immediately invoked lambda that keeps only the requests for 201's archive, in the order they
    // were recorded.
    const auto archiveRequests = [&]() {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : server.requests())
            if (r.path == kArchive201)
                out.append(r);
        return out;
    }();
    ASSERT_EQ(archiveRequests.size(), 2);
    // The second request's Range starts at half, so the bytes received before the cut were kept
    // between the two additions.
    EXPECT_EQ(archiveRequests.last().header("Range"), "bytes=" + QByteArray::number(half) + "-");
    EXPECT_EQ(archiveRequests.last().replyStatus, 206);
    EXPECT_TRUE(row<KXPackage>(201));
    // The resumed archive imports the same six resources as a full download.
    EXPECT_EQ(rows<KXRes>().size(), 6);
}

TEST_F(DownloadQueue, CancellingAllFailsEveryItemAndLeavesTheQueueIdle) {
    // Without a count, every request on this path stays unanswered until the overrides are cleared
    // below.
    server.setPathOverride(kArchive201, TestReply::silence());
    queue().addToDownloadList(shopItem(301));
    queue().addToDownloadList(shopItem(302));
    // Waiting for the first request puts 301 in flight while 302 is still queued.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsFor(kArchive201) == 1; }));
    EXPECT_EQ(queue().currentDownloadIdentifier(), "301");
    EXPECT_TRUE(queue().hasOperations());
    // The errors are read right after this call without any wait, so cancelling posts them before
    // it returns: first the running item, then the queued one.
    queue().cancelAllDownloads();
    const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0).identifier, "301");
    EXPECT_EQ(errors.at(1).identifier, "302");
    EXPECT_EQ(errors.at(0).error().code, int(NetError::Cancelled));
    EXPECT_TRUE(queue().currentDownloadIdentifier().isEmpty());
    EXPECT_TRUE(queue().downloadList().isEmpty());
    EXPECT_FALSE(queue().isInDownloadList("302"));
    EXPECT_FALSE(queue().hasOperations());
    EXPECT_FALSE(Settings::getImportState());
    // A 200 ms settle gives a late finish or a start of 302 time to show up, so the checks below
    // can see them.
    TestSupport::settle(200);
    EXPECT_TRUE(postedNamed(KXMaterialsNotification::DownloadFinish).isEmpty());
    EXPECT_EQ(requestsFor("/resources/app/packages/zips/p202.zip"), 0);
    // Overrides are cleared so that the next addition gets real replies.
    server.clearOverrides();

    // The queue works again afterwards.
    posted.clear();
    queue().addToDownloadList(shopItem(302));
    ASSERT_TRUE(waitForEnd("302"));
    EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
}

TEST_F(DownloadQueue, OnACellularNetworkEveryItemIsRefusedInTurn) {
    // With the cellular override and any-network downloading not enabled, each item is refused
    // before any request.
    Reachability::shared().setOverride(Reachability::ReachableViaWWAN);
    queue().addToDownloadList(shopItem(301));
    queue().addToDownloadList(shopItem(302)); // the queue was idle again: refused as well
    const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
    ASSERT_EQ(errors.size(), 2);
    for (const Posted& p : errors) {
        EXPECT_EQ(p.error().code, KXDownloadManager::kNetworkNotAllowed);
        // The refusal carries only its code, with an empty localized description.
        EXPECT_TRUE(p.error().localizedDescription.isEmpty());
    }
    EXPECT_TRUE(queue().downloadList().isEmpty());
    EXPECT_FALSE(Settings::getImportState());
    // Not even a request was made to the server.
    EXPECT_EQ(server.requestCount(), 0);

    // Allowed on any network, the same network downloads.
    Settings::saveDownloadAnyNetworkStatus(true);
    EXPECT_TRUE(KXDownloadManager::allowDownloading());
    posted.clear();
    queue().addToDownloadList(shopItem(301));
    ASSERT_TRUE(waitForEnd("301"));
    EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
}

TEST_F(DownloadQueue, AnItemWhoseIdentifierOrAddressCannotNameAFileIsRefused) {
    // Minimal item whose identifier and address the test sets freely, with an empty related-item
    // map.
    struct HostileItem : KXDownloadItem {
        QString id;
        QString url;
        QString downloadUrl() const override { return url; }
        QString downloadIdentifier() const override { return id; }
        QString packageIdentifier() const override { return id; }
        QVariantMap generateRelatedItem() const override { return {}; }
    };
    const QList<std::pair<QString, QString>> items{
        {"../../escape", "app/packages/zips/p201.zip"}, {"7", ""}, {"8", "file:///etc/passwd"}};
    for (const auto& [id, url] : items) {
        auto item = std::make_shared<HostileItem>();
        item->id = id;
        item->url = url;
        queue().addToDownloadList(item);
    }
    const auto errors = postedNamed(KXMaterialsNotification::DownloadError);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(queue().downloadList().isEmpty());
    // Nothing exists at the path the climbing identifier would name relative to the temporary
    // folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(Settings::getTempDirectory()).filePath("../../escape.zip")));
}

} // namespace
