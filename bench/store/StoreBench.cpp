// Import of 100,000 resources with 200,000 atoms through a background context (save and merge
// into the main context included), against the same rows written with raw prepared statements
// in one transaction; and a fetch of 10,000 rows by an indexed attribute.
#include "BenchSupport.h"
#include "core/Dispatch.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// 100,000 resources with 2 atoms each give 300,000 table rows, the figure reported as "rows".
constexpr int kResCount = 100000;
constexpr int kAtomsPerRes = 2;
// Only BM_RawSqliteImport writes these, and BM_StoreImportAndMerge reads them for x_raw. If the
// raw case has not run first, g_rawSeconds is still 0 and x_raw is not reported.
double g_rawSeconds = 0; // mean of the raw runs
int g_rawRuns = 0;

// Res has an ordered to-many resatoms whose inverse is Resatom's to-one res. db_id, category_id
// and res_id are indexed, and the raw import relies on the store creating the same tables from
// this model.
std::shared_ptr<ObjectModel> benchModel() {
    auto model = std::make_shared<ObjectModel>(1);
    model->addEntity(QStringLiteral("Res"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("code"), AttributeKind::String)
        .addAttribute(QStringLiteral("category_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addAttribute(QStringLiteral("is_group"), AttributeKind::Bool)
        .addAttribute(QStringLiteral("state"), AttributeKind::Int16)
        .addToMany(QStringLiteral("resatoms"), QStringLiteral("Resatom"),
                   {.ordered = true, .inverse = QStringLiteral("res")});
    model->addEntity(QStringLiteral("Resatom"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("res_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("filename"), AttributeKind::String)
        .addAttribute(QStringLiteral("is_animated"), AttributeKind::Bool)
        .addAttribute(QStringLiteral("fps"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("frames"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addToOne(QStringLiteral("res"), QStringLiteral("Res"), {.inverse = QStringLiteral("resatoms")});
    return model;
}

// One fixed creation time, so the store import and the raw import write identical values.
const QDateTime kCreated = QDateTime::fromMSecsSinceEpoch(1700000000000);

// The attribute indexes are looked up once, so the loop sets values by index and does no name
// lookups. All 300,000 objects are made in the background context and written by a single save at
// the end. A failed save aborts the process through qFatal.
void importThroughStore(const StoreCoordinatorPtr& coordinator) {
    auto bg = coordinator->newContext(ContextKind::Background);
    const EntityDescription* res = coordinator->model().entity(QStringLiteral("Res"));
    const EntityDescription* atom = coordinator->model().entity(QStringLiteral("Resatom"));
    const int rDb = res->attributeIndex(QStringLiteral("db_id")),
              rName = res->attributeIndex(QStringLiteral("name")),
              rCode = res->attributeIndex(QStringLiteral("code")),
              rCat = res->attributeIndex(QStringLiteral("category_id")),
              rCreated = res->attributeIndex(QStringLiteral("created")),
              rGroup = res->attributeIndex(QStringLiteral("is_group")),
              rState = res->attributeIndex(QStringLiteral("state"));
    const int aDb = atom->attributeIndex(QStringLiteral("db_id")),
              aRes = atom->attributeIndex(QStringLiteral("res_id")),
              aFile = atom->attributeIndex(QStringLiteral("filename")),
              aAnim = atom->attributeIndex(QStringLiteral("is_animated")),
              aFps = atom->attributeIndex(QStringLiteral("fps")),
              aFrames = atom->attributeIndex(QStringLiteral("frames")),
              aCreated = atom->attributeIndex(QStringLiteral("created"));
    const QString kResatoms = QStringLiteral("resatoms");
    QElapsedTimer phaseTimer;
    phaseTimer.start();
    for (int i = 0; i < kResCount; ++i) {
        auto r = bg->insertNewObject(QStringLiteral("Res"));
        r->setValue(rDb, qulonglong(i + 1));
        r->setValue(rName, QStringLiteral("res %1").arg(i));
        r->setValue(rCode, QStringLiteral("code%1").arg(i));
        // category_id runs 0 to 9, so each category holds 10,000 resources, the count that
        // BM_FetchIndexed10k expects.
        r->setValue(rCat, qlonglong(i % 10));
        r->setValue(rCreated, kCreated);
        r->setValue(rGroup, false);
        r->setValue(rState, 1);
        for (int k = 0; k < kAtomsPerRes; ++k) {
            auto a = bg->insertNewObject(QStringLiteral("Resatom"));
            // Atom ids are unique and run 1 to 200,000: resource 0 gets 1 and 2, resource 1 gets 3
            // and 4.
            a->setValue(aDb, qulonglong(i * kAtomsPerRes + k + 1));
            a->setValue(aRes, qlonglong(i + 1));
            a->setValue(aFile, QStringLiteral("atom_%1_%2.png").arg(i).arg(k));
            a->setValue(aAnim, k == 1);
            a->setValue(aFps, 12);
            a->setValue(aFrames, 4);
            a->setValue(aCreated, kCreated);
            // Atoms are added in order of k, which gives each one its place in the ordered
            // relation.
            r->addMember(kResatoms, a);
        }
    }
    KXError error;
    QElapsedTimer saveTimer;
    saveTimer.start();
    // Setting STORE_BENCH_PHASES prints the insert and save phases separately to standard error.
    if (qEnvironmentVariableIsSet("STORE_BENCH_PHASES"))
        fprintf(stderr, "inserted in %lld ms\n", (long long)phaseTimer.elapsed());
    if (!bg->save(&error))
        qFatal("save failed: %s", qPrintable(error.localizedDescription));
    if (qEnvironmentVariableIsSet("STORE_BENCH_PHASES"))
        fprintf(stderr, "saved in %lld ms\n", (long long)saveTimer.elapsed());
}

void BM_RawSqliteImport(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("raw.sqlite"));
        {
            // The same tables and indexes as the store's.
            auto coordinator = StoreCoordinator::create(benchModel());
            coordinator->addStore(path);
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // One immediate write transaction covers all 300,000 inserts. It is committed only at the
        // end, and the commit is inside the timing.
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *insRes, *insAtom, *insLink;
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"Res\" (\"db_id\", \"name\", \"code\", \"category_id\", "
                           "\"created\", \"is_group\", \"state\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &insRes, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"Resatom\" (\"db_id\", \"res_id\", \"filename\", \"is_animated\", "
                           "\"fps\", \"frames\", \"created\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &insAtom, nullptr);
        sqlite3_prepare_v2(
            db,
            "INSERT INTO \"_link_Res_resatoms\" (\"_owner\", \"_member\", \"_position\") VALUES (?, ?, ?)",
            -1, &insLink, nullptr);
        const qint64 created = kCreated.toMSecsSinceEpoch();
        for (int i = 0; i < kResCount; ++i) {
            const QByteArray name = QStringLiteral("res %1").arg(i).toUtf8(),
                             code = QStringLiteral("code%1").arg(i).toUtf8();
            sqlite3_bind_int64(insRes, 1, i + 1);
            // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, so the QByteArray may go
            // out of scope before the step.
            sqlite3_bind_text(insRes, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insRes, 3, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insRes, 4, i % 10);
            sqlite3_bind_int64(insRes, 5, created);
            sqlite3_bind_int64(insRes, 6, 0);
            sqlite3_bind_int64(insRes, 7, 1);
            sqlite3_step(insRes);
            sqlite3_reset(insRes);
            // The resource's rowid is read right after its insert, before the atom inserts change
            // last_insert_rowid.
            const sqlite3_int64 owner = sqlite3_last_insert_rowid(db);
            for (int k = 0; k < kAtomsPerRes; ++k) {
                const QByteArray file = QStringLiteral("atom_%1_%2.png").arg(i).arg(k).toUtf8();
                sqlite3_bind_int64(insAtom, 1, i * kAtomsPerRes + k + 1);
                sqlite3_bind_int64(insAtom, 2, i + 1);
                sqlite3_bind_text(insAtom, 3, file.constData(), int(file.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(insAtom, 4, k == 1);
                sqlite3_bind_int64(insAtom, 5, 12);
                sqlite3_bind_int64(insAtom, 6, 4);
                sqlite3_bind_int64(insAtom, 7, created);
                sqlite3_step(insAtom);
                sqlite3_reset(insAtom);
                sqlite3_bind_int64(insLink, 1, owner);
                // The member is the rowid of the atom just inserted, and the position k matches
                // the order the store import adds them.
                sqlite3_bind_int64(insLink, 2, sqlite3_last_insert_rowid(db));
                sqlite3_bind_int64(insLink, 3, k);
                sqlite3_step(insLink);
                sqlite3_reset(insLink);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insRes);
        sqlite3_finalize(insAtom);
        sqlite3_finalize(insLink);
        sqlite3_close_v2(db);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // This is a running mean. Runs of 0.9 s and 1.1 s give (0.9 × 1 + 1.1) / 2 = 1.0.
        g_rawSeconds = (g_rawSeconds * g_rawRuns + seconds) / (g_rawRuns + 1);
        ++g_rawRuns;
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = kResCount * (1 + kAtomsPerRes);
}

// Each iteration gets a fresh file and coordinator. Only the time from handing off the import
// until the main context sees the merged changes is recorded.
void BM_StoreImportAndMerge(benchmark::State& state) {
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto coordinator = StoreCoordinator::create(benchModel());
        coordinator->addStore(dir.filePath(QStringLiteral("store.sqlite")));
        auto main = coordinator->mainContext();
        std::atomic<bool> merged{false};
        // Only a change set that arrives by merge counts. Changes made directly in the main
        // context leave merged false.
        main->addObserver([&merged](const ChangeSet&, bool fromMerge) {
            if (fromMerge)
                merged = true;
        });
        QElapsedTimer timer;
        timer.start();
        Dispatch::global([coordinator]() { importThroughStore(coordinator); });
        // WaitForMoreEvents sleeps until an event arrives, so the wait does not spin the
        // processor.
        while (!merged)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        // The count check runs after the timing has been taken, so it adds nothing to the figure.
        if (main->count(FetchRequest(QStringLiteral("Resatom"))) != kResCount * kAtomsPerRes)
            state.SkipWithError("rows missing");
    }
    if (g_rawSeconds > 0 && runs > 0)
        state.counters["x_raw"] = total / runs / g_rawSeconds; // mean store time / mean raw time
}

void BM_FetchIndexed10k(benchmark::State& state) {
    QTemporaryDir dir;
    auto coordinator = StoreCoordinator::create(benchModel());
    coordinator->addStore(dir.filePath(QStringLiteral("fetch.sqlite")));
    // The import is run synchronously on this thread, once, before the loop.
    importThroughStore(coordinator);
    // Objects are held weakly by a context: each pass builds its 10,000 objects afresh.
    auto context = coordinator->newContext(ContextKind::Main);
    for (auto _ : state) {
        const auto rows = context->fetch(
            FetchRequest(QStringLiteral("Res"), Predicate::equal(QStringLiteral("category_id"), 3)));
        if (rows.size() != kResCount / 10)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
}

} // namespace

BENCHMARK(BM_RawSqliteImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreImportAndMerge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FetchIndexed10k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
