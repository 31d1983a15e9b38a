// Reading and writing a 20-page comic document with 2,000 elements (plain elements, bubbles, groups
// and characters of a dozen parts), beside a bare JSON parse and serialisation of the same bytes.
// Goal: the document's read + write within 2× of the bare JSON round trip.
#include "BenchSupport.h"
#include "document/KXComicDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPages = 20;
// 20 pages of 100 elements each give the 2,000 elements.
constexpr int kElementsPerPage = 100;

// Derives every field from n. For n = 30: pack_2/item_30.png, bound 150 × 120, res_id 5007, and
// since 30 % 10 == 0 it is animated with 8 frames at 12 fps. Every tenth record is animated.
QJsonObject materialRecord(int n) {
    return QJsonObject{{"filename", QStringLiteral("props/pack_%1/item_%2.png").arg(n % 7).arg(n)},
                       {"bound_x", 120 + n % 50},
                       {"bound_y", 90 + n % 40},
                       {"default_x", 0},
                       {"default_y", 0},
                       {"category_id", 23},
                       {"code", QStringLiteral("item_%1").arg(n)},
                       {"data", n % 10 == 0 ? "animation[4,2]|" : ""},
                       {"db_id", 50000 + n},
                       {"res_id", 5000 + n / 4},
                       {"fps", n % 10 == 0 ? 12 : 0},
                       {"frames", n % 10 == 0 ? 8 : 1},
                       {"is_animated", n % 10 == 0 ? 1 : 0},
                       {"name", QStringLiteral("item %1").arg(n)},
                       {"publish_type", 1},
                       {"iscloud", true}};
}

KXEntityObject entity(int n) {
    KXEntityObject e;
    e.record = materialRecord(n);
    // Rotation runs from -45 to 44. Scale runs from 0.5 to 2.0 in steps of 0.25.
    e.placement.rotation = n % 90 - 45;
    e.placement.scale = 0.5f + (n % 7) * 0.25f;
    // Flipped (-1) only when n is a multiple of 3. z runs from 202 to 301.
    e.placement.flipped = n % 3 ? 1 : -1;
    e.placement.z = 202 + n % kElementsPerPage;
    if (n % 5 == 0)
        e.placement.tint = KXDocumentColor(0.25, 0.5, 0.75);
    // x runs 0 to 639 and y 0 to -399, with the same scale argument as every other element here.
    e.setCentre(QPointF(n % 640, -(n * 7 % 400)), 0.5859375);
    return e;
}

// Twelve parts, each from materialRecord(n * 13 + index), with the category taken from the part's
// key, data emptied and animation off. The same records and parts go to both the entities and the
// originals.
KXCharacterModel character(int n) {
    KXCharacterModel c;
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const char* key : {"bodies", "faces", "eyes", "eyebrows", "mouses", "noses", "hairs_front-f",
                            "hairs_back-f", "tops-f", "skirts-f", "shoes-f", "hands"}) {
        QJsonObject record = materialRecord(n * 13 + static_cast<int>(records.size()));
        const KXPartData part = KXPartData::partDataWithKey(QLatin1String(key));
        record.insert("category_id", *part.categoryID());
        record.insert("data", "");
        record.insert("is_animated", 0);
        records.append(record);
        parts.append(part);
    }
    c.addEntities(records, parts);
    c.addEntitiesToOriginalForParts(records, parts);
    c.placement.scale = 0.6f;
    c.placement.z = 300;
    c.setCentre(QPointF(200 + n % 200, -200), 0.5859375);
    return c;
}

QByteArray benchDocument() {
    KXComicDocument document = KXComicDocument::newComic();
    // Cleared so the document holds only the 20 pages built below.
    document.blocks.clear();
    int n = 0;
    for (int p = 0; p < kPages; ++p) {
        KXComicPage page = KXComicDocument::newPage(p);
        // Every fourth page (p = 3, 7, …) is vertical. The background's red cycles 0 to 0.9.
        page.vertical = p % 4 == 3;
        page.background = KXPageBackground::colourBackground(KXDocumentColor(0.1 * (p % 10), 0.5, 1));
        // The tests are checked in this order. Per page: 5 characters (i = 19, 39, …), 5 groups (i
        // = 9, 29, …), 13 bubbles (i % 7 == 6 except 69, taken by a group) and 77 plain elements.
        for (int i = 0; i < kElementsPerPage; ++i, ++n) {
            if (i % 20 == 19) {
                page.entities.append(character(n));
            } else if (i % 10 == 9) {
                // A group adds two members, entity(n) and entity(n + 1), so the document holds
                // more than 2,000 leaf objects.
                KXGroupObject group = KXGroupObject::fromMembers(
                    {entity(n), entity(n + 1)}, QPointF(300, -200), QSizeF(200, 120), 0.5859375);
                page.entities.append(group);
            } else if (i % 7 == 6) {
                KXDialogObject dialog;
                dialog.record = materialRecord(n);
                dialog.record.insert("data", "adjustable|bounds[10,10,180,90]|semi");
                dialog.bounds = QRectF(10, 10, 180, 90);
                dialog.text = QStringLiteral("第 %1 句话\nline two").arg(n);
                dialog.setCentre(QPointF(320, -120), 0.5859375);
                page.entities.append(dialog);
            } else {
                page.entities.append(entity(n));
            }
        }
        document.blocks.append(page);
    }
    return document.serialize();
}

// Built once, on the first call. main calls it before any timing.
const QByteArray& bytes() {
    static const QByteArray document = benchDocument();
    return document;
}

double g_bareSeconds = 0;
double g_documentSeconds = 0;

void BM_BareJsonRoundTrip(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The baseline: parse the same bytes and write them back indented, with no document model
        // in between.
        const QByteArray out = QJsonDocument::fromJson(bytes()).toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(out.data());
        total += timer.nsecsElapsed() / 1e9;
    }
    // Average seconds per iteration, kept for the ratio printed in main.
    g_bareSeconds = total / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes().size());
}

void BM_DocumentReadWrite(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // When reading fails, the output stays empty, so the size check below flags the iteration.
        const auto document = KXComicDocument::fromJson(bytes());
        const QByteArray out = document ? document->serialize() : QByteArray();
        total += timer.nsecsElapsed() / 1e9;
        // The write-back must reproduce the input's size. Otherwise the timing would compare
        // unlike work.
        if (out.size() != bytes().size())
            state.SkipWithError("the document did not write back the same size");
        benchmark::DoNotOptimize(out.data());
    }
    g_documentSeconds = total / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_BareJsonRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentReadWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bytes(); // built once, outside the timings
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when both benchmarks ran. A filter that skips one leaves its average at 0. For
    // example, 0.012 s / 0.008 s prints 1.50x.
    if (g_bareSeconds > 0 && g_documentSeconds > 0)
        std::printf("document read + write / bare JSON round trip: %.2fx (goal: at most 2x)\n",
                    g_documentSeconds / g_bareSeconds);
    return 0;
}
