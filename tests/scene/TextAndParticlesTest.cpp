// Word-wrapped text sprites, particle emitters and the sound switch.
#include "scene/SceneGraph.h"

#include "core/Bundle.h"
#include "core/Clock.h"
#include "core/KXLog.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(TextSprite, WrapsAtTheParagraphWidthAndReportsTheBreaks) {
    auto text = TextSpriteNode::textSpriteWithFontNamed("NotoSansCJKsc-Medium");
    text->setFontSize(20);
    text->setText("alpha beta");
    // At 1000 points the text fits on one line. That line's height and width are the reference for
    // the narrow case below.
    text->setParagraphWidth(1000);
    ASSERT_EQ(text->lineCount(), 1);
    const double oneLineHeight = text->size().height();
    const double fullWidth = text->size().width();
    EXPECT_EQ(text->wrappedText(), "alpha beta");
    // Narrow enough for one word per line.
    text->setParagraphWidth(fullWidth * 0.7);
    ASSERT_EQ(text->lineCount(), 2);
    // The break comes after the space, which stays at the end of the first line.
    EXPECT_EQ(text->wrappedText(), "alpha \nbeta");
    EXPECT_GT(text->size().height(), oneLineHeight * 1.5);
    EXPECT_LE(text->size().width(), std::ceil(fullWidth * 0.7));
    // The reported width is rounded up to whole points. That is why the check above compares with
    // the ceiling of the paragraph width.
    EXPECT_EQ(text->size().width(), std::ceil(text->size().width())); // whole points
    EXPECT_EQ(text->anchorPoint(), QPointF(0.5, 0.5));
    // A break already in the text is not doubled.
    text->setParagraphWidth(1000);
    // The text already has its own newline and fits the width, so it still has two lines and no
    // second break is added.
    text->setText("alpha\nbeta");
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_EQ(text->wrappedText(), "alpha\nbeta");
}

TEST(TextSprite, RendersItsTextureAndEmptiesOnEmptyText) {
    auto text = std::make_shared<TextSpriteNode>();
    text->setFontColor(Qt::black);
    text->setFontSize(24);
    text->setText("Hello");
    ASSERT_TRUE(text->texture());
    // The texture's scale is the content scale, so its size in points matches the node's size even
    // when it has more pixels.
    EXPECT_EQ(text->texture()->scale(), TextSpriteNode::contentScale());
    EXPECT_EQ(text->texture()->size(), text->size());
    const QImage img = text->texture()->image();
    // Counts pixels more than half opaque. More than 20 of them shows that the glyphs were drawn
    // into the texture.
    int dark = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            dark += img.pixelColor(x, y).alpha() > 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
    // Empty text drops the texture and clears the size and the lines, rather than keeping an empty
    // picture.
    text->setText("");
    EXPECT_FALSE(text->texture());
    EXPECT_TRUE(text->size().isEmpty());
    EXPECT_TRUE(text->lines().isEmpty());
}

TEST(TextSprite, ZeroWidthMeansTheScenesWidthAndMaxHeightCutsLines) {
    auto scene = Scene::sceneWithSize({120, 400});
    auto text = std::make_shared<TextSpriteNode>();
    text->setFontSize(16);
    text->setText("one two three four five six seven eight nine ten eleven twelve");
    const int detachedLines = text->lineCount(); // 375 wide when detached
    scene->addChild(text);
    // Once the sprite is in a 120 wide scene, the effective width is the scene's 120 instead of
    // the 375 it has when detached, so the text wraps into more lines.
    EXPECT_EQ(text->effectiveParagraphWidth(), 120);
    EXPECT_GT(text->lineCount(), detachedLines);
    const int all = text->lineCount();
    // The average line height, total height divided by the line count, used to set a height limit
    // between two and three lines.
    const double lineHeight = text->size().height() / all;
    const QString wrapped = text->wrappedText();
    // A limit of 2.5 lines shows only whole lines, so 2 are kept and the height becomes about two
    // line heights.
    text->setMaxHeight(lineHeight * 2.5);
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_NEAR(text->size().height(), 2 * lineHeight, 1.0);
    EXPECT_EQ(text->wrappedText(), wrapped); // the paragraph's breaks, whatever is shown
}

TEST(SceneFonts, HouseNamesMapAndUnknownNamesAreReported) {
    EXPECT_TRUE(SceneFonts::isAvailable("HelveticaNeue-Light"));
    EXPECT_TRUE(SceneFonts::isAvailable("NotoSansCJKsc-Medium"));
    EXPECT_FALSE(SceneFonts::isAvailable("No Such Font Family 42"));
    // House font names choose a weight as well as a family: CondensedBold gives Bold and Light
    // gives Light.
    EXPECT_EQ(SceneFonts::font("HelveticaNeue-CondensedBold").weight(), QFont::Bold);
    EXPECT_EQ(SceneFonts::font("HelveticaNeue-Light").weight(), QFont::Light);
    // The resolver returns a font only for "Custom" and a font with an empty family otherwise.
    // Passing nullptr removes it again, so "Custom" becomes unknown.
    SceneFonts::setResolver(
        [](const QString& name, int) { return name == "Custom" ? QFont("DejaVu Serif") : QFont(QString()); });
    EXPECT_TRUE(SceneFonts::isAvailable("Custom"));
    EXPECT_EQ(SceneFonts::font("Custom").family(), "DejaVu Serif");
    SceneFonts::setResolver(nullptr);
    EXPECT_FALSE(SceneFonts::isAvailable("Custom"));
}

struct EmitterFixture : ::testing::Test {
    // Resets the random source after every test, so a seed set in one test does not reach the
    // next.
    void TearDown() override { Random::reset(); }
    // Twenty particles at 300 per second, all born within about 20/300 ≈ 0.067 s, in any
    // direction, at speeds of 120 ± 25, each living 2 s.
    static EmitterNodePtr burst() {
        auto e = EmitterNode::emitterNode();
        e->numParticlesToEmit = 20;
        e->particleBirthRate = 300;
        e->particleLifetime = 2.0;
        e->emissionAngleRange = 2 * M_PI;
        e->particleSpeed = 120;
        e->particleSpeedRange = 50;
        e->particleScale = 0.75;
        e->particleScaleRange = 2.0;
        e->particleScaleSpeed = -0.5;
        return e;
    }
};

TEST_F(EmitterFixture, EmitsItsCountAtTheBirthRateThenStopsAndEmpties) {
    auto scene = Scene::sceneWithSize({100, 100});
    auto e = burst();
    scene->addChild(e);
    scene->tick(0.03); // 300/s × 0.03 = 9
    EXPECT_EQ(e->emittedCount(), 9);
    // This 0.1 s tick could emit 30 more, but the total is capped at the 20 set by
    // numParticlesToEmit.
    scene->tick(0.1);
    EXPECT_EQ(e->emittedCount(), 20);
    EXPECT_EQ(e->liveParticleCount(), 20);
    // 25 ticks of 0.1 s make 2.5 s, more than the 2 s lifetime, so every particle is gone and the
    // emitter reports it has finished.
    for (int i = 0; i < 25; ++i)
        scene->tick(0.1);
    EXPECT_EQ(e->liveParticleCount(), 0);
    EXPECT_TRUE(e->isFinished());
    // Resetting clears the emitted count and the finished state, so the emitter can emit again.
    e->resetSimulation();
    EXPECT_EQ(e->emittedCount(), 0);
    EXPECT_FALSE(e->isFinished());
}

TEST_F(EmitterFixture, SeededRandomGivesTheSameParticles) {
    const auto run = []() {
        Random::seed(42);
        auto e = burst();
        // Runs the emitter without a scene. In 0.2 s, 300 per second would be 60, but the cap
        // leaves 20.
        e->advanceSimulationTime(0.2);
        std::vector<QPointF> out;
        for (const auto& p : e->particles())
            out.push_back(p.position);
        return out;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    // Spread in all directions, at speeds within 120 ± 25.
    Random::seed(42);
    auto e = burst();
    // 1/300 s at 300 per second is exactly one birth, so a single velocity can be checked.
    e->advanceSimulationTime(1.0 / 300);
    ASSERT_EQ(e->liveParticleCount(), 1);
    const QPointF v = e->particles().front().velocity;
    const double speed = std::hypot(v.x(), v.y());
    EXPECT_GE(speed, 95);
    EXPECT_LE(speed, 145);
}

TEST_F(EmitterFixture, PausedEmitterAndAccelerationAndFadeOut) {
    auto scene = Scene::sceneWithSize({100, 100});
    auto e = EmitterNode::emitterNode();
    e->particleBirthRate = 10;
    e->particleLifetime = 10;
    e->yAcceleration = -400;
    scene->addChild(e);
    scene->tick(0.1);
    ASSERT_EQ(e->liveParticleCount(), 1);
    // After this second 0.1 s tick, the first particle's vertical velocity is −400 × 0.1 = −40.
    // The tick also births a second particle.
    scene->tick(0.1);
    EXPECT_NEAR(e->particles().front().velocity.y(), -40, 1e-9);
    e->setPaused(true);
    // While paused, a whole second adds no particles; at 10 per second that would have been 10
    // more.
    scene->tick(1.0);
    EXPECT_EQ(e->liveParticleCount(), 2);
    e->setPaused(false);
    // The app fades an emitter out and removes it.
    e->runAction(
        SceneAction::sequence({SceneAction::fadeOutWithDuration(0.6), SceneAction::removeFromParent()}));
    for (int i = 0; i < 6; ++i)
        scene->tick(0.1);
    EXPECT_EQ(e->parent(), nullptr);
}

TEST_F(EmitterFixture, ParticlesDrawWithTheirTexture) {
    auto scene = Scene::sceneWithSize({100, 100});
    scene->setBackgroundColor(Qt::black);
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    auto e = EmitterNode::emitterNode();
    e->particleTexture = SceneTexture::textureWithImage(dot);
    e->particleBirthRate = 100;
    e->numParticlesToEmit = 1;
    e->particleLifetime = 5;
    e->setPosition(50, 50);
    scene->addChild(e);
    // At 100 per second, 0.02 s allows two births, but the cap allows one; that white 8 by 8 dot
    // is drawn near (50,50).
    scene->tick(0.02);
    const QImage img = scene->renderToImage();
    EXPECT_GT(img.pixelColor(50, 49).red(), 200);
    // A far corner stays black, so only the particle's texture was drawn and not a larger area.
    EXPECT_LT(img.pixelColor(20, 20).red(), 10);
}

// A PCM WAV file of the given length.
QString writeWav(const QString& path, double seconds) {
    // At 8000 samples per second, mono, 16 bits, each second is 16000 bytes, so 0.5 s gives 8000
    // bytes of data.
    const quint32 rate = 8000, channels = 1, bits = 16;
    const quint32 byteRate = rate * channels * bits / 8;
    const quint32 dataSize = quint32(seconds * byteRate);
    QByteArray out("RIFF");
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    // The RIFF size counts everything after its first 8 bytes: 36 bytes of header plus the data.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is uncompressed PCM. The block alignment below is channels × bits / 8 = 2 bytes per
    // sample.
    u16(1);
    u16(channels);
    u32(rate);
    u32(byteRate);
    u16(channels * bits / 8);
    u16(bits);
    out += "data";
    u32(dataSize);
    // The samples are zero bytes, so the file is silent; only its length matters here.
    out.append(QByteArray(int(dataSize), '\0'));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(out);
    return path;
}

TEST(SceneSound, MutedPlaySoundIsSilentAndAWaitingActionLastsTheSoundsLength) {
    QTemporaryDir dir;
    const QString saved = Bundle::resourcesPath();
    // Points resource lookup at the temporary folder, so the sound names below resolve to the file
    // written there.
    Bundle::setResourcesPath(dir.path());
    writeWav(dir.filePath("woosh.wav"), 0.5);
    SceneAudio::setMuted(true);
    // The length comes from the file: 8000 data bytes at 16000 bytes per second is 0.5 s. An
    // unknown name gives 0.
    EXPECT_NEAR(SceneAudio::duration("woosh.wav"), 0.5, 1e-9);
    EXPECT_EQ(SceneAudio::duration("missing.mp3"), 0);
    EXPECT_FALSE(SceneAudio::play("woosh.wav"));

    auto scene = Scene::sceneWithSize({10, 10});
    auto node = SceneNode::node();
    scene->addChild(node);
    const int before = SceneAudio::requestCount();
    int done = 0;
    // A waiting action lasts as long as the sound. Four 0.1 s ticks make 0.4 s, which is not yet
    // done; the fifth reaches 0.5 s.
    node->runAction(SceneAction::playSoundFileNamed("woosh.wav", true), [&]() { ++done; });
    for (int i = 0; i < 4; ++i)
        scene->tick(0.1);
    EXPECT_EQ(done, 0);
    scene->tick(0.1);
    EXPECT_EQ(done, 1);
    // Even while muted, starting the action counts as one request.
    EXPECT_EQ(SceneAudio::requestCount(), before + 1);
    // Without waiting, or with a file that is missing, it ends at once; nothing fails.
    node->runAction(SceneAction::playSoundFileNamed("missing.mp3", true), [&]() { ++done; });
    // A missing file has length 0, so the action ends on its first tick and its completion still
    // runs.
    scene->tick(0.01);
    EXPECT_EQ(done, 2);
    Bundle::setResourcesPath(saved);
}

TEST(SceneTextureLookup, ResourceNamesWithAndWithoutExtensionAndMissingOnesLogOnce) {
    QTemporaryDir dir;
    const QString saved = Bundle::resourcesPath();
    Bundle::setResourcesPath(dir.path());
    // Clears textures cached by name, so earlier tests cannot supply "knob" or "photo".
    SceneTexture::clearCache();
    QDir(dir.path()).mkdir("images");
    QImage img(6, 3, QImage::Format_ARGB32);
    img.fill(Qt::red);
    img.save(dir.filePath("images/knob.png"));
    img.save(dir.filePath("photo.jpg"));
    // Found without an extension, both inside an images subfolder and at the top of the resources
    // folder.
    EXPECT_EQ(SceneTexture::textureWithImageNamed("knob")->size(), QSizeF(6, 3));
    EXPECT_EQ(SceneTexture::textureWithImageNamed("photo")->size(), QSizeF(6, 3));
    EXPECT_FALSE(SceneTexture::textureWithImageNamed("knob.png")->isMissing());
    EXPECT_TRUE(SceneTexture::imageNamed("nothing").isNull());
    QStringList lines;
    // Collects log lines so the test can count how often each missing name is reported.
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines << line; });
    EXPECT_TRUE(SceneTexture::textureWithImageNamed("../escape")->isMissing());
    // "absent" is looked up twice, once through the sprite and once directly, but it is logged
    // only once.
    auto twice = SpriteNode::spriteNodeWithImageNamed("absent");
    twice->setTexture(SceneTexture::textureWithImageNamed("absent"));
    KXLogging::removeSink(sink);
    EXPECT_EQ(lines.filter("absent").size(), 1);
    EXPECT_EQ(lines.filter("escape").size(), 1);
    // A sprite made from a missing image still gets a 32 by 32 size.
    EXPECT_EQ(twice->size(), QSizeF(32, 32));
    EXPECT_FALSE(SceneTexture::textureWithImagePath(dir.filePath("photo.jpg"))->isMissing());
    EXPECT_TRUE(SceneTexture::textureWithImagePath(dir.filePath("none.png"))->isMissing());
    // Cached: the same object for the same name.
    EXPECT_EQ(SceneTexture::textureWithImageNamed("knob"), SceneTexture::textureWithImageNamed("knob"));
    // Clears the cache so textures from the temporary folder do not outlive it in later tests.
    SceneTexture::clearCache();
    Bundle::setResourcesPath(saved);
}

} // namespace
