// A 640 × 400 editor page: 100 element sprites (rotated, scaled, some mirrored) in element
// holders, 10 word-wrapped text sprites and 100 live particles, inside a cropped canvas.
// Measures one tick plus one render, and a 640 × 400 JPEG thumbnail at quality 95.
#include "BenchSupport.h"
#include "core/Clock.h"
#include "scene/SceneGraph.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// This is the page in scene units, and every position below is derived from it. The rendered frame
// uses toSize, so it is 640 × 400 pixels.
constexpr QSizeF kPage(640, 400);

SceneTexturePtr makePicture(int w, int h, QColor a, QColor b) {
    return SceneTexture::textureWithImage(BenchSupport::gradientDisc(w, h, a, b));
}

// particles[i] moves by velocity[i], so the two vectors always have the same length.
struct Page {
    ScenePtr scene;
    std::vector<SceneNodePtr> particles;
    std::vector<QPointF> velocity;
};

Page buildPage() {
    Random::seed(1);
    Page page;
    page.scene = Scene::sceneWithSize(kPage);
    page.scene->setBackgroundColor(Qt::white);
    auto canvas = CropNode::cropNode();
    // Children of the canvas use negative y to go down the page. The mask and the background, set
    // at (320, -200), therefore sit centred on the page.
    canvas->setPosition(0, kPage.height()); // page origin at the top left, y up
    auto mask = SpriteNode::spriteNodeWithColor(Qt::black, kPage);
    mask->setPosition(kPage.width() / 2, -kPage.height() / 2);
    canvas->setMaskNode(mask);
    page.scene->addChild(canvas);

    auto bg = SpriteNode::spriteNodeWithTexture(
        makePicture(640, 400, QColor(250, 240, 200), QColor(180, 200, 250)), kPage);
    bg->setPosition(kPage.width() / 2, -kPage.height() / 2);
    canvas->addChild(bg);

    auto content = SceneNode::node();
    // Z order within the canvas: the background first (no z set), elements at 202 to 301 inside
    // content, text at 500 and particles at 600.
    content->setZPosition(200);
    canvas->addChild(content);
    const SceneTexturePtr pictures[] = {makePicture(160, 160, Qt::red, Qt::yellow),
                                        makePicture(200, 120, Qt::blue, Qt::cyan),
                                        makePicture(120, 200, Qt::darkGreen, Qt::green)};
    for (int i = 0; i < 100; ++i) {
        auto element = EffectNode::effectNode();
        element->setPosition(Random::unit() * kPage.width(), -Random::unit() * kPage.height());
        element->setZPosition(202 + i);
        auto holder = EffectNode::effectNode();
        // s lies between 0.3 and 0.8. Every fourth element (i = 0, 4, 8, …) gets a negative x
        // scale, which mirrors it.
        const double s = 0.3 + Random::unit() * 0.5;
        holder->setXScale(i % 4 == 0 ? -s : s);
        holder->setYScale(s);
        holder->setZRotation(Random::unit() * 6.28);
        // i % 3 cycles the three pictures: element 0 is red/yellow, 1 is blue, 2 is green, then it
        // repeats.
        auto sprite = SpriteNode::spriteNodeWithTexture(pictures[i % 3]);
        holder->addChild(sprite);
        element->addChild(holder);
        content->addChild(element);
        // The action runs on the holder, so each tick changes the holder's rotation under an
        // element that stays in place.
        holder->runAction(SceneAction::repeatActionForever(SceneAction::rotateByAngle(1, 1)));
    }

    auto bubbles = SceneNode::node();
    bubbles->setZPosition(500);
    canvas->addChild(bubbles);
    for (int i = 0; i < 10; ++i) {
        auto text = TextSpriteNode::textSpriteWithFontNamed("NotoSansCJKsc-Medium");
        text->setFontColor(Qt::black);
        // 12 × 640 / 320 gives a font size of 24.
        text->setFontSize(12 * 640.0 / 320);
        text->setParagraphWidth(160);
        text->setText(QStringLiteral("KAMEHAMEHA! A bubble with a few words, number %1.").arg(i));
        // Five columns and two rows. Bubble 7, for example, goes to x = 60 + 2 × 120 = 300 and y =
        // -80 - 200 = -280.
        text->setPosition(60 + (i % 5) * 120, -80 - (i / 5) * 200);
        bubbles->addChild(text);
    }

    auto effect = SceneNode::node();
    effect->setZPosition(600);
    canvas->addChild(effect);
    const SceneTexturePtr flake = makePicture(64, 64, Qt::white, QColor(200, 220, 255));
    for (int i = 0; i < 100; ++i) {
        auto particle = SceneNode::node();
        particle->setPosition(Random::unit() * kPage.width(), -Random::unit() * kPage.height());
        particle->setScale(0.1 + 0.3 * Random::unit());
        auto picture = SpriteNode::spriteNodeWithTexture(flake, {64, 64});
        // 640 / 320 × 0.5 = 1, so the flake keeps its 64 × 64 size. Only the particle's own scale
        // (0.1 to 0.4) shrinks it.
        picture->setScale(kPage.width() / 320 * 0.5);
        particle->addChild(picture);
        effect->addChild(particle);
        page.particles.push_back(particle);
        // The x speed is between -2 and 2 and the y speed between 2 and 5, in units per tick.
        page.velocity.emplace_back(4 * Random::unit() - 2, 2 + 3 * Random::unit());
    }
    // The per-frame update moves the particles and wraps them around the page.
    auto particles = page.particles;
    auto velocity = page.velocity;
    page.scene->setUpdateHandler([particles, velocity](double) {
        for (std::size_t i = 0; i < particles.size(); ++i) {
            // The y speed is subtracted, so particles fall down the page. Once one is more than 50
            // below the bottom (y < -450) it restarts 50 above the top.
            QPointF p = particles[i]->position() + QPointF(velocity[i].x(), -velocity[i].y());
            if (p.y() < -kPage.height() - 50)
                p.setY(50);
            particles[i]->setPosition(p);
            particles[i]->setZRotation(particles[i]->zRotation() + 0.02);
        }
    });
    Random::reset();
    return page;
}

void BM_TickAndRender(benchmark::State& state) {
    Page page = buildPage();
    // The frame is allocated once, so only the tick and the painting are timed.
    QImage frame(kPage.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.scene->tick(1.0 / 30);
        // The painter is ended before DoNotOptimize so the frame's pixels are complete at that
        // point.
        QPainter painter(&frame);
        page.scene->render(painter, QRectF(QPointF(0, 0), kPage));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TickAndRender)->Unit(benchmark::kMillisecond);

// Without any rendering, the gap to BM_TickAndRender is the cost of drawing.
void BM_TickOnly(benchmark::State& state) {
    Page page = buildPage();
    for (auto _ : state)
        page.scene->tick(1.0 / 30);
}
BENCHMARK(BM_TickOnly)->Unit(benchmark::kMillisecond);

void BM_JpegThumbnail(benchmark::State& state) {
    Page page = buildPage();
    // One tick before the loop lets the actions and the update handler apply once. After that,
    // each iteration renders the same state.
    page.scene->tick(1.0 / 30);
    for (auto _ : state) {
        // The Arg values are QImage format enums, cast back here. They run as two cases, RGB32 and
        // premultiplied ARGB32.
        const QImage image = page.scene->renderToImage(1.0, QImage::Format(state.range(0)));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The encoder writes into memory, so no file I/O is timed.
        image.save(&buffer, "JPG", 95);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_JpegThumbnail)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32_Premultiplied)
    ->Unit(benchmark::kMillisecond);

// The encoder alone, for reading the thumbnail figure.
void BM_JpegEncodeOnly(benchmark::State& state) {
    // The picture is rendered once outside the loop, with no tick before it. Only the encoder is
    // timed.
    Page page = buildPage();
    const QImage image = page.scene->renderToImage(1.0, QImage::Format_RGB32);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 95);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_JpegEncodeOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    // This is called before QApplication is constructed, since Qt chooses its platform plugin at
    // that point.
    BenchSupport::useOffscreenByDefault();
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argv, so Initialize only sees the
    // benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
