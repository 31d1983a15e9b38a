// The page canvas with 100 elements (props of three pictures, rotated, scaled, some mirrored) on a
// 640 × 400 window (F = 1): one frame of a touch drag (hit test, move, per-frame update, render) and
// one page save (the page's document object and its 640 × 400 JPEG thumbnail at quality 95).
// Goals: under 8 ms a frame and 30 ms a save.
#include "BenchSupport.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawUtil.h"
#include "foundation/Settings.h"
#include "scene/Scene.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr QSizeF kScene(640, 400); // the page window alone

void writePicture(const QString& path, int w, int h, QColor a, QColor b) {
    const QImage img = BenchSupport::gradientDisc(w, h, a, b);
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path);
}

QJsonObject propRecord(const QString& file, int w, int h, int id) {
    return QJsonObject{{"filename", file}, {"bound_x", w},      {"bound_y", h},    {"data", ""},
                       {"code", "prop"},   {"db_id", id},       {"res_id", id},    {"category_id", 23},
                       {"name", "Prop"},   {"publish_type", 0}, {"iscloud", false}};
}

struct EditorPage {
    ScenePtr scene;
    KXDrawBlockCanvasPtr canvas;
};

EditorPage buildPage() {
    Random::seed(1);
    KXDrawUtil::setSceneBounds(kScene);
    const QString resources = Settings::getResourcesDirectory();
    const struct {
        const char* file;
        int w, h;
        QColor a, b;
    } pictures[] = {{"bench/round.png", 160, 160, Qt::red, Qt::yellow},
                    {"bench/wide.png", 200, 120, Qt::blue, Qt::cyan},
                    {"bench/tall.png", 120, 200, Qt::darkGreen, Qt::green}};
    for (const auto& p : pictures)
        writePicture(QDir(resources).filePath(p.file), p.w, p.h, p.a, p.b);
    writePicture(QDir(resources).filePath("bench/bg.png"), 640, 400, QColor(250, 240, 200),
                 QColor(180, 200, 250));

    EditorPage page;
    page.scene = Scene::sceneWithSize(kScene);
    page.canvas = KXDrawBlockCanvas::initWithName("DrawBlockCanvas");
    page.canvas->setPosition(0, kScene.height());
    page.scene->addChild(page.canvas);
    page.scene->setUpdateHandler([canvas = page.canvas](double) { canvas->update(); });
    page.canvas->setBgImageData(QJsonObject{
        {"thumb_path", "na"},
        {"entity",
         QJsonObject{
             {"code", "bg"}, {"db_id", 1}, {"res_id", 1}, {"data", ""}, {"filename", "bench/bg.png"}}}});
    page.canvas->setBgImage(QDir(resources).filePath("bench/bg.png"));
    for (int i = 0; i < 100; ++i) {
        const auto& p = pictures[i % 3];
        auto element = page.canvas->addDrawEntityFromData(propRecord(p.file, p.w, p.h, 10 + i));
        element->setPosition(Random::unit() * 640, -Random::unit() * 400);
        element->setScale(0.3 + Random::unit() * 0.5);
        element->setRotation(Random::unit() * 6.28);
        if (i % 4 == 0)
            element->flip();
    }
    for (int i = 0; i < 12; ++i)
        page.scene->tick(1.0 / 30); // the fade-ins end
    Random::reset();
    return page;
}

// One frame of a drag: the finger moves, the canvas hit-tests where the touch began (as its end
// would), moves the selected element, the scene ticks and the page is drawn.
void BM_DragFrame(benchmark::State& state) {
    EditorPage page = buildPage();
    const auto& elements = page.canvas->contentHolder()->children();
    const auto target = std::static_pointer_cast<KXDrawEntity>(elements[elements.size() / 2]);
    const QPointF start = target->position();
    page.scene->beginTouch(1, start + page.canvas->position());
    QImage frame(kScene.toSize(), QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        t += 0.05;
        const QPointF finger = start + QPointF(40 * std::sin(t), 30 * std::cos(t));
        page.scene->moveTouch(1, finger + page.canvas->position());
        benchmark::DoNotOptimize(page.canvas->hitTest(start));
        page.scene->tick(1.0 / 30);
        QPainter painter(&frame);
        page.scene->render(painter, QRectF(QPointF(0, 0), kScene));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    page.scene->endTouch(1, start + page.canvas->position());
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// The page save: its document object written as text, and its thumbnail as a JPEG.
void BM_PageSave(benchmark::State& state) {
    EditorPage page = buildPage();
    for (auto _ : state) {
        const QByteArray json = QJsonDocument(page.canvas->toJSONData()).toJson(QJsonDocument::Indented);
        const QImage thumbnail = page.canvas->renderThumbnail();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "JPG", 95);
        benchmark::DoNotOptimize(json.size() + bytes.size());
    }
}
BENCHMARK(BM_PageSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    BenchSupport::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
