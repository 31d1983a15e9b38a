// A material package of 500 resources and 1,000 pictures, downloaded over loopback from the test
// server and imported by the download queue (transfer, unpacking, the seven tables into the store,
// the pictures into the resources folder), beside `unzip` of the same archive plus its rows read and
// written with raw prepared SQLite statements in one transaction.
// Goal: the queue's download and import within 2× of that.
#include "BenchSupport.h"
#include "core/AppPaths.h"
#include "core/NotificationCenter.h"
#include "core/ZipArchive.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXMaterialsNotifications.h"
#include "materials/KXResArchive.h"
#include "net/Reachability.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "store/KXRes.h"
#include "testserver/TestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

// 500 resources × kAtomsPerResource = 1,000 atoms, each with its own picture file.
constexpr int kResources = 500;
constexpr int kAtomsPerResource = 2;
const char* const kBenchCreated = "2026-09-01 10:00:00";

// n sets hue n % 360, saturation 120 to 219 and value 160 to 249. For example, n = 5 gives hue 5,
// saturation 125, value 165. The 96 × 96 image is encoded as PNG in memory.
QByteArray benchPicture(int n) {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(n % 360, 120 + n % 100, 160 + n % 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Creates the parent folder first. Returns false when the file cannot be opened or fewer bytes
// than given were written.
bool writeBenchFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The seven tables and the pictures of the package, zipped.
QByteArray benchArchive() {
    // The staging folder is removed when this function returns, so the archive must be zipped and
    // read before then.
    QTemporaryDir staging;
    QJsonArray package{QJsonObject{
        {"db_id", "700"}, {"name", "Bench"}, {"version", "1.0"}, {"type", "1"}, {"created", kBenchCreated}}};
    QJsonArray res, atoms, categories, links, tags, bindings;
    categories.append(
        QJsonObject{{"db_id", "2399"}, {"name", "bench"}, {"parent_id", "23"}, {"package_id", "700"}});
    // Resource r gets id 100000 + r. Its atoms get n = r × 2 + a, id 200000 + n and file
    // bench/a<n>.png. For example, r = 3, a = 1 gives n = 7, atom 200007 and bench/a7.png.
    for (int r = 0; r < kResources; ++r) {
        const QString resId = QString::number(100000 + r);
        res.append(QJsonObject{{"db_id", resId},
                               {"category_id", "2399"},
                               {"name", QStringLiteral("item %1").arg(r)},
                               {"code", QStringLiteral("c%1").arg(r)},
                               {"thumbnail", QStringLiteral("bench/t%1.png").arg(r)},
                               {"thumbnailx2", QStringLiteral("bench/t%1.png").arg(r)},
                               {"publish_type", 1},
                               {"created", kBenchCreated}});
        links.append(QJsonObject{{"db_id", resId}, {"package_id", "700"}, {"res_id", resId}});
        for (int a = 0; a < kAtomsPerResource; ++a) {
            const int n = r * kAtomsPerResource + a;
            const QString atomId = QString::number(200000 + n);
            const QString file = QStringLiteral("bench/a%1.png").arg(n);
            atoms.append(QJsonObject{{"db_id", atomId},
                                     {"res_id", resId},
                                     {"category_id", "2399"},
                                     {"name", QStringLiteral("atom %1").arg(n)},
                                     {"code", QStringLiteral("a%1").arg(n)},
                                     {"data", ""},
                                     {"filename", file},
                                     {"is_animated", 0},
                                     {"bound_x", 96},
                                     {"bound_y", 96},
                                     {"default_x", 48},
                                     {"default_y", 48},
                                     {"fps", 0},
                                     {"frames", 1},
                                     {"publish_type", 1},
                                     {"created", kBenchCreated}});
            tags.append(QJsonObject{{"db_id", atomId}, {"tag", "bench"}, {"resatom_id", atomId}});
            writeBenchFile(staging.filePath("app/resources/" + file), benchPicture(n));
        }
    }
    // The bindings array stays empty, so binding.json holds an empty array. insertRaw skips such
    // tables.
    const QList<QPair<QString, QJsonArray>> tables{{"package.json", package},  {"res.json", res},
                                                   {"resatom.json", atoms},    {"category.json", categories},
                                                   {"packageres.json", links}, {"resatomtag.json", tags},
                                                   {"binding.json", bindings}};
    for (const auto& [name, rows] : tables)
        writeBenchFile(staging.filePath("app/jsons/" + name),
                       QJsonDocument(rows).toJson(QJsonDocument::Compact));
    QTemporaryDir out;
    const QString archive = out.filePath("bench.zip");
    // A set error means the zip failed; the function then returns an empty byte array.
    if (auto error = ZipArchive::create(staging.path(), archive)) {
        std::fprintf(stderr, "cannot make the archive: %s\n", qPrintable(error->description()));
        return {};
    }
    // The archive is read into memory while `out` still exists, because that folder is removed on
    // return.
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The identifiers return "700", the same db_id as the package row in the archive. url is filled in
// by the benchmark before the item is queued.
struct BenchItem : KXDownloadItem {
    QString url;
    QString downloadUrl() const override { return url; }
    QString downloadIdentifier() const override { return QStringLiteral("700"); }
    QString packageIdentifier() const override { return QStringLiteral("700"); }
    QVariantMap generateRelatedItem() const override {
        return {{"downloaded", 1}, {"hide", 0}, {"item_id", 700}};
    }
};

struct BenchSetup {
    QTemporaryDir home;
    QTemporaryDir baseline;
    TestServer server;
    QByteArray archive;
    QString archivePath; // the same bytes on disk, for the baseline
};

// The lambda runs once, on the first call; a static's initialization runs once even across
// threads. main calls this before the benchmarks, so building the archive and starting the server
// are not timed.
BenchSetup& setup() {
    static BenchSetup* s = [] {
        auto* created = new BenchSetup;
        AppPaths::setHome(created->home.path());
        created->archive = benchArchive();
        created->server.start();
        created->server.putPublicFile("bench/p700.zip", created->archive);
        created->archivePath = created->baseline.filePath("p700.zip");
        writeBenchFile(created->archivePath, created->archive);
        // Forces the reported network state to Wi-Fi for the download queue.
        Reachability::shared().setOverride(Reachability::ReachableViaWiFi);
        KXLinks::server().qiniuPubilc = [created]() { return created->server.publicFilesBase(); };
        return created;
    }();
    return *s;
}

// Each holds the mean seconds per iteration of its benchmark; main compares them after all runs.
double g_importSeconds = 0;
double g_baselineSeconds = 0;

// A fresh library for each run: an empty store file and resources folder.
StoreCoordinatorPtr freshLibrary(const QString& file) {
    QDir(Settings::getResourcesDirectory()).removeRecursively();
    QDir(Settings::getTempDirectory()).removeRecursively();
    for (const QString& suffix : {"", "-wal", "-shm"})
        QFile::remove(file + suffix);
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    coordinator->addStore(file, {}, nullptr);
    KXCoreDataController::setMainContext(coordinator->mainContext());
    return coordinator;
}

void BM_DownloadAndImport(benchmark::State& state) {
    BenchSetup& s = setup();
    const QString storeFile = QDir(s.home.path()).filePath("KXModel.sqlite");
    auto item = std::make_shared<BenchItem>();
    item->url = s.server.publicFilesBase() + "bench/p700.zip";
    bool finished = false;
    bool failed = false;
    NotificationCenter::defaultCenter().addObserver(nullptr, KXMaterialsNotification::DownloadFinish,
                                                    [&](const Notification&) { finished = true; });
    NotificationCenter::defaultCenter().addObserver(nullptr, KXMaterialsNotification::DownloadError,
                                                    [&](const Notification&) { failed = true; });
    double total = 0;
    for (auto _ : state) {
        auto coordinator = freshLibrary(storeFile);
        // Both flags are captured by reference by the observers above and must be reset before
        // each queued download.
        finished = failed = false;
        QElapsedTimer timer;
        timer.start();
        KXDownloadManager::sharedInstance().addToDownloadList(item);
        // Pumps the event loop for up to 5 ms at a time until the finish or error notification
        // arrives.
        while (!finished && !failed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // With UseManualTime only this span counts, from queueing to the notification. The library
        // reset before it is excluded.
        state.SetIterationTime(seconds);
        total += seconds;
        // The import counts as whole only if no error arrived and the store holds exactly
        // kResources (500) KXRes rows.
        if (failed || coordinator->mainContext()->count(FetchRequest(KXRes::entityName())) != kResources)
            state.SkipWithError("the package did not arrive whole");
        // Clears the main context before this iteration's coordinator goes out of scope.
        KXCoreDataController::setMainContext(nullptr);
    }
    g_importSeconds = total / double(state.iterations());
    state.counters["archive MB"] = double(s.archive.size()) / 1e6;
}

// Every row of the seven tables, each table through one prepared statement, in one transaction.
bool insertRaw(const QString& database, const QString& jsons) {
    // Each table's columns come from the first row's keys, with only _pk typed. A number is bound
    // as an int64 and anything else as text from toString(). A boolean or an absent key therefore
    // becomes an empty string.
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(database).constData(), &db) != SQLITE_OK)
        return false;
    // Matches the WAL journal that the store files use (-wal, -shm), with fewer syncs than FULL.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    // Once ok is false, no later prepare, bind or step runs, and COMMIT is skipped. Closing with
    // the transaction still open makes SQLite roll it back.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const char* table :
         {"package", "res", "resatom", "category", "packageres", "resatomtag", "binding"}) {
        QFile file(QDir(jsons).filePath(QStringLiteral("%1.json").arg(table)));
        file.open(QIODevice::ReadOnly);
        const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).array();
        if (rows.isEmpty())
            continue;
        const QStringList columns = rows.first().toObject().keys();
        QString create =
            QStringLiteral("CREATE TABLE IF NOT EXISTS t_%1 (_pk INTEGER PRIMARY KEY").arg(table);
        QString insert = QStringLiteral("INSERT INTO t_%1 (").arg(table) + columns.join(',') + ") VALUES (";
        for (qsizetype i = 0; i < columns.size(); ++i) {
            create += ", " + columns.at(i);
            // The first column gets "?" and each later one ",?", so three columns give "VALUES
            // (?,?,?)".
            insert += i ? ",?" : "?";
        }
        // The CREATE result is not checked, but a missing table makes the prepare below fail,
        // which clears ok.
        sqlite3_exec(db, (create + ")").toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db, (insert + ")").toUtf8().constData(), -1, &statement, nullptr) ==
                       SQLITE_OK;
        for (const QJsonValue& row : rows) {
            const QJsonObject object = row.toObject();
            // SQLite parameters are numbered from 1, hence i + 1.
            for (qsizetype i = 0; i < columns.size() && ok; ++i) {
                const QJsonValue value = object.value(columns.at(i));
                if (value.isDouble()) {
                    sqlite3_bind_int64(statement, int(i + 1), value.toInteger());
                } else {
                    // SQLITE_TRANSIENT makes SQLite copy the text, because `text` is destroyed at
                    // the end of this loop body.
                    const QByteArray text = value.toString().toUtf8();
                    sqlite3_bind_text(statement, int(i + 1), text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
                }
            }
            ok = ok && sqlite3_step(statement) == SQLITE_DONE;
            // Resets the statement so it can run again for the next row. Every column is bound
            // again each row, so no old values carry over.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void BM_UnzipAndRawInserts(benchmark::State& state) {
    BenchSetup& s = setup();
    const QString folder = s.baseline.filePath("unpacked");
    const QString database = s.baseline.filePath("raw.sqlite");
    double total = 0;
    for (auto _ : state) {
        QDir(folder).removeRecursively();
        // Removes the previous run's database together with its WAL side files, so each run
        // creates its tables from nothing.
        for (const QString& suffix : {"", "-wal", "-shm"})
            QFile::remove(database + suffix);
        QElapsedTimer timer;
        timer.start();
        // QProcess::execute returns unzip's exit code, or a negative value if unzip could not
        // start or crashed. Any nonzero value fails the run.
        const int unzipped = QProcess::execute("unzip", {"-q", "-o", s.archivePath, "-d", folder});
        const bool inserted = insertRaw(database, QDir(folder).filePath("app/jsons"));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        // The time is already recorded when the error is set, so a failed run still counts in
        // g_baselineSeconds.
        if (unzipped != 0 || !inserted)
            state.SkipWithError("unzip or the inserts failed");
    }
    g_baselineSeconds = total / double(state.iterations());
}

} // namespace

// Registered in this order, so the baseline runs before the queue's import.
BENCHMARK(BM_UnzipAndRawInserts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DownloadAndImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Called after benchmark::Initialize and before any benchmark, so the shared setup cost is not
    // timed.
    setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Waits on KXResArchive's queue before the ratio is printed and the process exits.
    KXResArchive::waitForQueue();
    // The ratio is printed only when both benchmarks ran. For example, 120 ms / 80 ms is printed
    // as 1.50x against the goal of 2x.
    if (g_importSeconds > 0 && g_baselineSeconds > 0)
        std::printf(
            "download and import / unzip and raw inserts: %.0f ms / %.0f ms = %.2fx (goal: at most 2x)\n",
            g_importSeconds * 1000, g_baselineSeconds * 1000, g_importSeconds / g_baselineSeconds);
    return 0;
}
