// The resumable download client against a loopback server with byte ranges: resume, a server that
// ignores ranges, 416, pause and cancel, the limit of two transfers, and file names from outside.
#include "support/TestHome.h"
#include "support/TestHttpServer.h"

#include "net/DownloadClient.h"
#include "net/NetError.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <limits>

using TestSupport::waitUntil;

namespace {

using TestSupport::settle;
// Deterministic content that varies along the file, so a whole-file comparison catches bytes
// written twice, skipped or placed at the wrong offset.
QByteArray fileBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 251) & 0xff);
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, which never equals the archive.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Records what the download callbacks delivered, for the tests to check.
struct Transfer {
    int finishedCalls = 0;
    int failedCalls = 0;
    int progressCalls = 0;
    int firstResponses = 0;
    bool onMain = true;
    QString path;
    std::optional<KXError> error;
    DownloadProgress lastProgress;
    std::function<void(const DownloadProgress&)> onProgress;

    DownloadCallbacks callbacks() {
        // onMain is ANDed on every callback, so a single call off the main thread leaves it false
        // for good.
        auto main = [this]() {
            onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        DownloadCallbacks c;
        // Each callback captures this, so the Transfer must outlive its task; tests keep it on the
        // stack or in a shared_ptr for the whole wait.
        c.firstResponse = [this, main](const HttpResponse&) {
            main();
            ++firstResponses;
        };
        c.progress = [this, main](const DownloadProgress& p) {
            main();
            ++progressCalls;
            lastProgress = p;
            if (onProgress)
                onProgress(p);
        };
        c.failed = [this, main](const KXError& e) {
            main();
            ++failedCalls;
            error = e;
        };
        c.finished = [this, main](const QString& p) {
            main();
            ++finishedCalls;
            path = p;
        };
        return c;
    }
    // A transfer ends through exactly one of finished or failed; either one counts as done.
    bool done() const { return finishedCalls + failedCalls > 0; }
};

class DownloadClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The partial folder is not per test, so leftovers from an earlier test would otherwise be
        // resumed.
        QDir(DownloadClient::partialFolder()).removeRecursively();
        client.setDefaultFolder(folder.filePath("temp"));
    }

    QByteArray archive = fileBytes(300000);
    bool honorRange = true;
    bool hold = false;
    int cutAfter = -1; // the next reply is cut after this many bytes
    int chunkSize = 0;
    int chunkDelay = 0;
    // The handler reads the fixture's fields on each request, so a test can change the server
    // between transfers. /missing.zip always answers 404, and every other path serves the archive,
    // honoring Range only while honorRange is set.
    TestHttpServer server{[this](const TestRequest& request) {
        TestResponse r;
        if (request.path() == "/missing.zip") {
            r.status = 404;
            r.body = "<html>not here</html>";
            return r;
        }
        r = fileResponse(request, archive, honorRange);
        r.addHeader("Content-Type", "application/zip");
        r.hold = hold;
        r.cutAfterBytes = cutAfter;
        // cutAfter applies to one reply only, so a resumed request after a cut gets the full
        // remainder.
        cutAfter = -1;
        r.chunkSize = chunkSize;
        r.chunkDelayMs = chunkDelay;
        return r;
    }};
    QTemporaryDir folder;
    DownloadClient client;
};

// No folder is passed, so the file lands in the default folder set in SetUp. The partial file sits
// in the shared partial folder and is moved into place on success, so it no longer exists
// afterwards.
TEST_F(DownloadClientTest, DownloadsIntoTheFolderAndMovesThePartialFileIntoPlace) {
    Transfer t;
    QPointer<DownloadTask> task = client.start(server.url("/packages/clothes_12.zip"), {}, t.callbacks());
    ASSERT_TRUE(task);
    const QString partial = task->partialPath();
    EXPECT_TRUE(partial.startsWith(DownloadClient::partialFolder()));
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    ASSERT_EQ(t.failedCalls, 0) << t.error->description().toStdString();
    EXPECT_EQ(t.finishedCalls, 1);
    EXPECT_TRUE(t.onMain);
    EXPECT_EQ(t.firstResponses, 1);
    EXPECT_EQ(t.path, folder.filePath("temp/clothes_12.zip"));
    EXPECT_EQ(readFile(t.path), archive);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_GT(t.progressCalls, 0);
    EXPECT_FLOAT_EQ(t.lastProgress.fraction, 1.0f);
    EXPECT_EQ(t.lastProgress.received, quint64(archive.size()));
    EXPECT_EQ(t.lastProgress.expected, quint64(archive.size()));
    // A fresh start has no partial file to continue, so its first request asks for no range.
    EXPECT_TRUE(server.requests().first().header("Range").isEmpty());
}

// The first reply is cut at 120000 bytes, sent in 40000-byte chunks, so the transfer fails with
// the partial file kept and no final file created.
TEST_F(DownloadClientTest, ACutTransferResumesFromThePartialFileWithARange) {
    cutAfter = 120000;
    chunkSize = 40000;
    Transfer first;
    client.start(server.url("/packages/p.zip"), folder.path(), first.callbacks());
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    ASSERT_EQ(first.failedCalls, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("p.zip")));

    chunkSize = 0;
    Transfer second;
    QPointer<DownloadTask> task =
        client.start(server.url("/packages/p.zip"), folder.path(), second.callbacks());
    const QString partial = task->partialPath();
    // The second start finds the 120000 bytes kept and asks for the rest with bytes=120000-.
    EXPECT_EQ(QFileInfo(partial).size(), 120000); // kept from the first attempt
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    ASSERT_EQ(second.failedCalls, 0) << second.error->description().toStdString();
    EXPECT_EQ(server.requests().last().header("Range"), QByteArray("bytes=120000-"));
    EXPECT_EQ(readFile(folder.filePath("p.zip")), archive);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_EQ(second.lastProgress.expected, quint64(archive.size()));
}

// The resumed request still asks for a range, but the server answers 200 with the whole file. The
// client must then write from the start, or the first 100000 bytes would appear twice.
TEST_F(DownloadClientTest, AServerThatIgnoresTheRangeIsReadFromTheStartAgain) {
    cutAfter = 100000;
    Transfer first;
    client.start(server.url("/p.zip"), folder.path(), first.callbacks());
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    ASSERT_EQ(first.failedCalls, 1);

    honorRange = false; // answers 200 with the whole file
    Transfer second;
    client.start(server.url("/p.zip"), folder.path(), second.callbacks());
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    ASSERT_EQ(second.failedCalls, 0);
    EXPECT_EQ(server.requests().last().header("Range"), QByteArray("bytes=100000-"));
    EXPECT_EQ(readFile(folder.filePath("p.zip")), archive); // not the first bytes twice
}

// Pausing before the transfer begins leaves time to grow the partial file to 100000 + 300000 =
// 400000 bytes, more than the 300000-byte archive. The range bytes=400000- then earns a 416, which
// fails with that status and deletes the partial file.
TEST_F(DownloadClientTest, A416AnswerFailsWithItsStatusAndDropsThePartialFile) {
    cutAfter = 100000;
    Transfer cut;
    client.start(server.url("/p.zip"), folder.path(), cut.callbacks());
    ASSERT_TRUE(waitUntil([&] { return cut.done(); }));
    ASSERT_EQ(cut.failedCalls, 1);

    Transfer t;
    QPointer<DownloadTask> task = client.start(server.url("/p.zip"), folder.path(), t.callbacks());
    task->pause(); // before it begins
    EXPECT_EQ(task->state(), DownloadTask::State::Paused);
    QFile partial(task->partialPath());
    ASSERT_EQ(partial.size(), 100000);
    ASSERT_TRUE(partial.open(QIODevice::Append));
    partial.write(fileBytes(300000)); // now longer than the file on the server
    partial.close();
    task->resume();
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    ASSERT_EQ(t.failedCalls, 1);
    EXPECT_EQ(server.requests().last().header("Range"), QByteArray("bytes=400000-"));
    EXPECT_EQ(NetError::statusCode(*t.error), 416);
    EXPECT_FALSE(QFile::exists(partial.fileName()));

    // So the next start transfers the whole file.
    Transfer again;
    client.start(server.url("/p.zip"), folder.path(), again.callbacks());
    ASSERT_TRUE(waitUntil([&] { return again.done(); }));
    EXPECT_EQ(again.finishedCalls, 1);
    EXPECT_TRUE(server.requests().last().header("Range").isEmpty());
    EXPECT_EQ(readFile(folder.filePath("p.zip")), archive);
}

// Both transfers target p.zip in the same folder, but the partial file belongs to the old address.
// The new one starts again without a range, downloads the new 250000-byte archive and leaves the
// partial folder empty.
TEST_F(DownloadClientTest, APartialFileOfAnotherURLIsDiscardedNotContinued) {
    cutAfter = 120000;
    Transfer first;
    client.start(server.url("/old/p.zip"), folder.path(), first.callbacks());
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    ASSERT_EQ(first.failedCalls, 1);

    // The same file name in the same folder, now from another address.
    archive = fileBytes(250000).toUpper();
    Transfer second;
    QPointer<DownloadTask> task = client.start(server.url("/new/p.zip"), folder.path(), second.callbacks());
    const QString partial = task->partialPath();
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    ASSERT_EQ(second.finishedCalls, 1);
    EXPECT_TRUE(server.requests().last().header("Range").isEmpty());
    EXPECT_EQ(readFile(folder.filePath("p.zip")), archive);
    EXPECT_FALSE(QFile::exists(partial));
    // Nothing of either transfer is left behind.
    EXPECT_TRUE(QDir(DownloadClient::partialFolder()).entryList(QDir::Files).isEmpty());
}

// 30000-byte chunks every 30 ms give the progress callback a chance to pause once at least 60000
// bytes have arrived.
TEST_F(DownloadClientTest, PauseKeepsThePartialFileAndResumeContinuesFromIt) {
    chunkSize = 30000;
    chunkDelay = 30;
    Transfer t;
    QPointer<DownloadTask> task = client.start(server.url("/p.zip"), folder.path(), t.callbacks());
    bool paused = false;
    t.onProgress = [&](const DownloadProgress& p) {
        if (!paused && p.received >= 60000) {
            paused = true;
            task->pause();
        }
    };
    ASSERT_TRUE(waitUntil([&] { return paused; }));
    settle();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->state(), DownloadTask::State::Paused);
    // A paused task does not count as running, and the kept size lies between the pause point and
    // the full size.
    EXPECT_EQ(client.runningCount(), 0);
    const qint64 kept = QFileInfo(task->partialPath()).size();
    EXPECT_GE(kept, 60000);
    EXPECT_LT(kept, archive.size());
    EXPECT_FALSE(t.done());

    chunkSize = 0;
    task->resume();
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    ASSERT_EQ(t.finishedCalls, 1);
    // Resuming asks for exactly the bytes that were kept on disk.
    EXPECT_EQ(server.requests().last().header("Range"), "bytes=" + QByteArray::number(kept) + "-");
    EXPECT_EQ(readFile(folder.filePath("p.zip")), archive);
}

TEST_F(DownloadClientTest, CancelDeletesThePartialFileAndCallsNothing) {
    chunkSize = 20000;
    chunkDelay = 30;
    Transfer t;
    QPointer<DownloadTask> task = client.start(server.url("/p.zip"), folder.path(), t.callbacks());
    ASSERT_TRUE(waitUntil([&] { return t.progressCalls > 0; }));
    const QString partial = task->partialPath();
    EXPECT_TRUE(QFile::exists(partial));
    const int progressBefore = t.progressCalls;
    // Cancel takes the task out of the client at once. The settle that follows shows no late
    // progress or end callback arrives and that both the partial and the final file are gone.
    task->cancel();
    EXPECT_EQ(client.transferCount(), 0);
    settle(300);
    EXPECT_FALSE(t.done());
    EXPECT_EQ(t.progressCalls, progressBefore);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_FALSE(QFile::exists(folder.filePath("p.zip")));
}

// Task a cancels itself in its first progress callback, so exactly one progress call is seen. Task
// b cancels from its first response, before any body arrives, so it sees no progress at all.
// Neither task reaches done, and neither leaves a file.
TEST_F(DownloadClientTest, CallbacksMayCancelTheirOwnTask) {
    chunkSize = 20000;
    chunkDelay = 20;
    Transfer fromProgress;
    QPointer<DownloadTask> a = client.start(server.url("/a.zip"), folder.path(), fromProgress.callbacks());
    fromProgress.onProgress = [&a](const DownloadProgress&) {
        if (a)
            a->cancel();
    };
    Transfer fromHead;
    DownloadCallbacks headCallbacks = fromHead.callbacks();
    QPointer<DownloadTask> b;
    headCallbacks.firstResponse = [&b, &fromHead](const HttpResponse& head) {
        ++fromHead.firstResponses;
        EXPECT_EQ(head.statusCode, 200);
        if (b)
            b->cancel();
    };
    b = client.start(server.url("/b.zip"), folder.path(), headCallbacks);
    ASSERT_TRUE(waitUntil([&] { return fromProgress.progressCalls > 0 && fromHead.firstResponses > 0; }));
    settle(300);
    EXPECT_EQ(fromProgress.progressCalls, 1);
    EXPECT_FALSE(fromProgress.done());
    EXPECT_EQ(fromHead.progressCalls, 0);
    EXPECT_FALSE(fromHead.done());
    EXPECT_EQ(client.transferCount(), 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("a.zip")));
    EXPECT_FALSE(QFile::exists(folder.filePath("b.zip")));
}

TEST_F(DownloadClientTest, AtMostTwoTransfersRunAtOnceAndTheRestWaitInOrder) {
    // The server holds every reply open, so running transfers stay busy and the limit of two can
    // be observed.
    hold = true;
    QList<std::shared_ptr<Transfer>> transfers;
    for (int i = 0; i < 5; ++i) {
        transfers.append(std::make_shared<Transfer>());
        client.start(server.url(QStringLiteral("/file_%1.zip").arg(i)), folder.path(),
                     transfers.last()->callbacks());
    }
    // All five are counted at once, but only the first two reach the server; the others wait in
    // start order.
    EXPECT_EQ(client.transferCount(), 5);
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 2; }));
    settle();
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(client.runningCount(), 2);
    EXPECT_EQ(server.requests().at(0).path(), QByteArray("/file_0.zip"));
    EXPECT_EQ(server.requests().at(1).path(), QByteArray("/file_1.zip"));

    for (int released = 0; released < 5; ++released) {
        // Wait for a held reply before releasing, because the next queued request reaches the
        // server asynchronously.
        ASSERT_TRUE(waitUntil([&] { return server.heldCount() > 0; }));
        server.releaseFirst();
        ASSERT_TRUE(waitUntil([&] { return transfers.at(released)->done(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return client.transferCount() == 0; }));
    // Releasing one at a time lets each finished transfer start the next, and no more than two
    // replies are ever active together.
    EXPECT_EQ(server.maxActiveResponses(), 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(transfers.at(i)->finishedCalls, 1);
        EXPECT_EQ(readFile(folder.filePath(QStringLiteral("file_%1.zip").arg(i))), archive);
    }
    EXPECT_EQ(server.requests().at(2).path(), QByteArray("/file_2.zip"));
    EXPECT_EQ(server.requests().at(4).path(), QByteArray("/file_4.zip"));
}

TEST_F(DownloadClientTest, FileNamesFromOutsideNeverLeaveTheFolder) {
    struct Case {
        const char* path;
        QString fileName; // the caller's name, when given
        QString landsAs;  // empty: refused
    };
    // Names come from the URL path or from the caller's argument. Percent-encoded slashes or
    // backslashes and ".." parts are reduced to the last component. A name that reduces to "..",
    // starts with a dot or is empty is refused with BadFileName before any request is made.
    const QList<Case> cases{
        {"/files/..%2F..%2Fevil.zip", {}, "evil.zip"},
        {"/files/..%5C..%5Cevil2.zip", {}, "evil2.zip"},
        {"/files/ok.zip", "../../escape.zip", "escape.zip"},
        {"/files/%2E%2E", {}, {}},
        {"/files/.hidden", {}, {}},
        {"/files/", {}, {}},
        {"/files/ok.zip", "..", {}},
    };
    // Target two levels down, so a name that climbed out would land in a checked folder above.
    const QString inside = folder.filePath("a/b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int before = server.requestCount();
        Transfer t;
        client.start(server.url(QString::fromLatin1(c.path)), inside, t.callbacks(), c.fileName);
        ASSERT_TRUE(waitUntil([&] { return t.done(); }));
        if (c.landsAs.isEmpty()) {
            ASSERT_EQ(t.failedCalls, 1);
            EXPECT_EQ(t.error->code, NetError::BadFileName);
            EXPECT_EQ(server.requestCount(), before); // nothing was fetched
        } else {
            ASSERT_EQ(t.finishedCalls, 1);
            EXPECT_EQ(t.path, inside + "/" + c.landsAs);
            EXPECT_EQ(readFile(t.path), archive);
        }
    }
    // Nothing appeared above the folder.
    EXPECT_FALSE(QFile::exists(folder.filePath("evil.zip")));
    EXPECT_FALSE(QFile::exists(folder.filePath("a/evil.zip")));
    EXPECT_FALSE(QFile::exists(folder.filePath("escape.zip")));
    // Every accepted file went into a/b, so the top of the temporary folder holds no files.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
}

TEST_F(DownloadClientTest, ErrorStatusesAndTimeOutsFailWithoutAFile) {
    Transfer missing;
    client.start(server.url("/missing.zip"), folder.path(), missing.callbacks());
    ASSERT_TRUE(waitUntil([&] { return missing.done(); }));
    ASSERT_EQ(missing.failedCalls, 1);
    // A 404 fails with BadServerResponse, carries the status code and leaves no file.
    EXPECT_EQ(missing.error->code, NetError::BadServerResponse);
    EXPECT_EQ(NetError::statusCode(*missing.error), 404);
    EXPECT_FALSE(QFile::exists(folder.filePath("missing.zip")));

    hold = true;
    // With the reply held and a 200 ms timeout, the transfer fails as TimedOut.
    client.setTimeout(200);
    Transfer slow;
    client.start(server.url("/slow.zip"), folder.path(), slow.callbacks());
    ASSERT_TRUE(waitUntil([&] { return slow.done(); }));
    ASSERT_EQ(slow.failedCalls, 1);
    EXPECT_EQ(slow.error->code, NetError::TimedOut);
    EXPECT_EQ(slow.error->code, -1001);
    EXPECT_FALSE(QFile::exists(folder.filePath("slow.zip")));
    // After settling, still one failure and no leftover transfer, so the timeout fires once and
    // the task is removed.
    settle();
    EXPECT_EQ(slow.failedCalls, 1);
    EXPECT_EQ(client.transferCount(), 0);
}

TEST_F(DownloadClientTest, PlainHttpToARemoteHostIsRefused) {
    // Turning off the development-host allowance makes plain HTTP to a non-local host be refused.
    // Resetting it to nullopt afterwards restores the default for later tests.
    HttpClient::setAllowsDevelopmentHostsOverride(false);
    Transfer t;
    client.start(QUrl("http://cdn.example.com/p.zip"), folder.path(), t.callbacks());
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    ASSERT_EQ(t.failedCalls, 1);
    EXPECT_EQ(t.error->code, NetError::InsecureConnectionRefused);
    HttpClient::setAllowsDevelopmentHostsOverride(std::nullopt);
}

// The estimate of the time left: sizes come from the server's Content-Length or Content-Range, so a
// claimed size near 2^63 must saturate rather than overflow.
TEST(DownloadProgress, RemainingSecondsAtThisRunsPace) {
    // The largest qint64, held as unsigned, which is the size of claim that must saturate.
    constexpr quint64 kHuge = quint64(std::numeric_limits<qint64>::max());
    const struct {
        quint64 expected, received;
        qint64 elapsedMs;
        quint64 thisRun;
        qint64 seconds;
    } cases[] = {
        {3000, 1000, 2000, 1000, 4}, // 2000 bytes left at 500 bytes a second
        {3000, 1000, 2000, 500, 8},  // resumed: only this run's bytes count for the pace
        {1000, 1000, 2000, 1000, 0}, // everything is here
        {1000, 1200, 2000, 1200, 0}, // more than claimed
        {0, 1000, 2000, 1000, -1},   // no size given
        {3000, 1000, 0, 1000, -1},   // no time yet
        {3000, 1000, 2000, 0, -1},   // nothing received in this run
        {kHuge, 1, 5000, 1, std::numeric_limits<qint64>::max()},
        {std::numeric_limits<quint64>::max(), 0, 5000, 1, std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadProgress::remainingSecondsAt(c.expected, c.received, c.elapsedMs, c.thisRun),
                  c.seconds)
            << c.expected << " " << c.received << " " << c.elapsedMs << " " << c.thisRun;
}

} // namespace
