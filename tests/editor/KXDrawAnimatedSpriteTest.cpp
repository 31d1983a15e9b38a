/*
 * Draws sprite sheets into a temporary resources folder, shows one KXDrawAnimatedSprite in the
 * middle of a 400 × 400 scene and reads the centre pixel after each tick. From that pixel the
 * tests check several things: the size each cell takes from the sheet, the order of frames from
 * row to row, the timing set by fps, the start, stop and reset rules, still pictures, unplayable
 * parameters, missing files and the fallback to the resources cache folder. The fixture's
 * ResourceFolder member is built before SetUp, so every sheet a test adds is written where the
 * sprite looks for it.
 */
#include "editor/KXDrawAnimatedSprite.h"

#include "EditorTestImages.h"
#include "foundation/Settings.h"
#include "scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace EditorTest;

namespace {

// One colour per cell of a 2 × 2 sheet: top-left, top-right, bottom-left and bottom-right. Larger
// sheets reuse them.
const QColor kTL(255, 0, 0), kTR(0, 255, 0), kBL(0, 0, 255), kBR(255, 255, 0);
// The colour the tests expect at any pixel where nothing is drawn, used to tell an empty spot from
// a drawn one.
const QColor kBackground(38, 38, 38);

// A scene that shows one sprite in its middle and reports the colour there.
class AnimatedSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override { scene = Scene::sceneWithSize({400, 400}); }

    void show(const KXDrawAnimatedSpritePtr& s) {
        sprite = s;
        sprite->setPosition(200, 200);
        scene->addChild(sprite);
    }
    // Renders the whole scene on each call, so every sample shows the state after the last tick.
    QColor centre() const { return scene->renderToImage().pixelColor(200, 200); }
    // Steps the scene n ticks of dt and records the colour after each.
    QList<QColor> run(int n, double dt) {
        QList<QColor> seen;
        for (int i = 0; i < n; ++i) {
            scene->tick(dt);
            seen.append(centre());
        }
        return seen;
    }
    // Checks the sizes first, so the loop below never reads past either list. Ticks are numbered
    // from 1 in the message, matching the first run() sample.
    static void expectColours(const QList<QColor>& seen, const QList<QColor>& expected) {
        ASSERT_EQ(seen.size(), expected.size());
        for (int i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(near(seen[i], expected[i]))
                << "tick " << i + 1 << ": " << seen[i].name().toStdString() << " expected "
                << expected[i].name().toStdString();
    }

    // Declared before scene and sprite, so it is destroyed after them and the resources path is
    // restored only once they are gone.
    ResourceFolder resources;
    ScenePtr scene;
    KXDrawAnimatedSpritePtr sprite;
};

} // namespace

TEST_F(AnimatedSpriteTest, SheetCellsTakeTheirSizeFromTheImage) {
    resources.add("strip", sheet({100, 100}, 3, 1, {kTL, kTR, kBL}));
    // The sheet is 300 × 100 with 3 columns and 1 row, so each cell is 100 × 100. The asked 50 ×
    // 50 gives way to the cell size for an animated sheet.
    show(KXDrawAnimatedSprite::initWithTextureName("strip", {50, 50}, 3, 1, true, 3, 10));
    EXPECT_EQ(sprite->size(), QSizeF(100, 100));
    EXPECT_EQ(sprite->spriteframeSize(), QSizeF(100, 100));
    EXPECT_TRUE(near(centre(), kTL));
    sprite->start();
    // Left to right, 0.2 s each at 10 fps.
    expectColours(run(6, 0.1), {kTL, kTR, kTR, kBL, kBL, kTL});
}

TEST_F(AnimatedSpriteTest, TwoByTwoSheetPlaysRowsTopDownAndLoops) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    show(KXDrawAnimatedSprite::initWithTextureName("quad", {20, 20}, 2, 2, true, 4, 10));
    sprite->start();
    EXPECT_TRUE(sprite->hasStarted());
    // Row 0 plays left to right before row 1, then the fourth frame loops back to the first. The
    // first cell holds for one tick and every later one for two.
    expectColours(run(10, 0.1), {kTL, kTR, kTR, kBL, kBL, kBR, kBR, kTL, kTL, kTR});
}

TEST_F(AnimatedSpriteTest, FiveFramesPerSecondShowEachCellForFourTenths) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    show(KXDrawAnimatedSprite::initWithTextureName("quad", {20, 20}, 2, 2, true, 4, 5));
    sprite->start();
    // At 5 fps the first cell holds for three ticks of 0.1 s and each later cell for four.
    expectColours(run(9, 0.1), {kTL, kTL, kTL, kTR, kTR, kTR, kTR, kBL, kBL});
}

TEST_F(AnimatedSpriteTest, OneFrameKeepsOnlyTheTopLeftCell) {
    // A 30 × 30 sheet of 3 × 3 cells of 10 points. With one frame the sprite takes the 10 × 10
    // cell size rather than the asked 90 × 90, and it never moves past cell (0, 0).
    resources.add("nine", sheet({10, 10}, 3, 3, {kTL, kTR, kBL, kBR, kTR, kBL, kBR, kTR, kBL}));
    show(KXDrawAnimatedSprite::initWithTextureName("nine", {90, 90}, 3, 3, true, 1, 10));
    EXPECT_EQ(sprite->size(), QSizeF(10, 10));
    sprite->start();
    expectColours(run(8, 0.1), QList<QColor>(8, kTL));
}

TEST_F(AnimatedSpriteTest, ZeroFramesDrawNothing) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    // A frame count of 0 leaves the sprite unstarted and nothing is drawn, so the centre shows the
    // background.
    show(KXDrawAnimatedSprite::initWithTextureName("quad", {20, 20}, 2, 2, true, 0, 10));
    sprite->start();
    EXPECT_FALSE(sprite->hasStarted());
    EXPECT_TRUE(near(centre(), kBackground));
}

TEST_F(AnimatedSpriteTest, StartTwiceRunsOneLoopAndStopStartRestarts) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    show(KXDrawAnimatedSprite::initWithTextureName("quad", {20, 20}, 2, 2, true, 4, 10));
    sprite->start();
    scene->tick(0.1);
    sprite->start(); // ignored: the loop keeps its time
    scene->tick(0.1);
    EXPECT_TRUE(near(centre(), kTR));

    sprite->stop();
    EXPECT_FALSE(sprite->hasStarted());
    EXPECT_FALSE(sprite->hasActions());
    scene->tick(0.3);
    // Stopping removes the actions, so 0.3 s later the second cell is still shown.
    EXPECT_TRUE(near(centre(), kTR)); // stopped where it was

    sprite->start();
    // Starting after stop begins again at the first cell, with the same timing as a fresh start.
    expectColours(run(3, 0.1), {kTL, kTR, kTR});
}

TEST_F(AnimatedSpriteTest, ResetStopsAndCannotStartAgain) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    show(KXDrawAnimatedSprite::initWithTextureName("quad", {20, 20}, 2, 2, true, 4, 10));
    sprite->start();
    // After reset, start neither starts the loop nor changes the cell shown.
    sprite->reset();
    sprite->start();
    EXPECT_FALSE(sprite->hasStarted());
    expectColours(run(3, 0.1), {kTL, kTL, kTL});
}

TEST_F(AnimatedSpriteTest, StillPictureKeepsTheAskedSize) {
    resources.add("still", solid({30, 30}, kTR));
    // A sheet that is not animated keeps the asked 120 × 60 instead of its own 30 × 30.
    show(KXDrawAnimatedSprite::initWithTextureName("still", {120, 60}, 1, 1, false, 1, 10));
    EXPECT_EQ(sprite->size(), QSizeF(120, 60));
    EXPECT_FALSE(sprite->isAnimated());
    const QImage image = scene->renderToImage();
    // 200 − 55 = 145 lies inside the 60-point half width of the stretched picture; 200 − 65 = 135
    // lies outside it.
    EXPECT_TRUE(near(image.pixelColor(200 - 55, 200), kTR)); // stretched over 120 points
    EXPECT_TRUE(near(image.pixelColor(200 - 65, 200), kBackground));
}

TEST_F(AnimatedSpriteTest, UnplayableSheetsShowAsStillPictures) {
    resources.add("quad", sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}));
    struct Case {
        int cols, rows, fps;
    };
    // fps of 0 and −5, 0 columns and −1 rows. Each case should fall back to the whole sheet.
    for (const Case c : {Case{2, 2, 0}, Case{2, 2, -5}, Case{0, 2, 10}, Case{2, -1, 10}}) {
        SCOPED_TRACE(QString("cols %1 rows %2 fps %3").arg(c.cols).arg(c.rows).arg(c.fps).toStdString());
        // The sprite is not added to the scene; evaluateActions below advances its actions
        // directly.
        auto s = KXDrawAnimatedSprite::initWithTextureName("quad", {60, 60}, c.cols, c.rows, true, 4, c.fps);
        s->start();
        for (int i = 0; i < 5; ++i)
            s->evaluateActions(0.1);
        // The whole sheet, at the asked size, whatever time passes.
        ASSERT_TRUE(s->texture());
        // The texture is the full 40 × 40 sheet and not one 20 × 20 cell, while the node keeps the
        // asked 60 × 60.
        EXPECT_EQ(s->texture()->size(), QSizeF(40, 40));
        EXPECT_EQ(s->size(), QSizeF(60, 60));
        // Only the fps cases are checked for staying unstarted; the column and row cases are
        // checked just for the still picture.
        if (c.fps <= 0) {
            EXPECT_FALSE(s->hasStarted());
        }
    }
}

TEST_F(AnimatedSpriteTest, MissingFileDrawsAPlaceholderOfTheAskedSizeAndNeverPlays) {
    const QString path = QDir(Settings::getResourcesDirectory()).filePath("nowhere/none.png");
    // The path names a file that exists under neither the resources folder nor the cache.
    show(KXDrawAnimatedSprite::initWithTexturePath(path, {80, 40}, 2, 2, true, 4, 10));
    EXPECT_EQ(sprite->size(), QSizeF(80, 40));
    sprite->start();
    EXPECT_FALSE(sprite->hasStarted());
    scene->tick(0.5);
    const QImage image = scene->renderToImage();
    EXPECT_FALSE(near(image.pixelColor(200, 200), kBackground));     // a visible placeholder
    // 200 − 45 = 155 is beyond the placeholder's 40-point half width, so the background shows
    // there.
    EXPECT_TRUE(near(image.pixelColor(200 - 45, 200), kBackground)); // of 80 points across
}

TEST_F(AnimatedSpriteTest, PathFallsBackToTheResourcesCacheFolder) {
    const QString relative = QStringLiteral("pkg_01/quad.png");
    const QString inResources = QDir(Settings::getResourcesDirectory()).filePath(relative);
    const QString inCache = QDir(Settings::getResourcesCacheDirectory()).filePath(relative);
    // The sheet is written only under the cache folder; the assert below proves the resources path
    // has no file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(inCache).path()));
    ASSERT_TRUE(sheet({20, 20}, 2, 2, {kTL, kTR, kBL, kBR}).save(inCache, "PNG"));
    ASSERT_FALSE(QFile::exists(inResources));

    // The lookup by the resources path succeeds from the cache copy alone.
    EXPECT_FALSE(KXDrawAnimatedSprite::getTextureImageWithPath(inResources).isNull());
    show(KXDrawAnimatedSprite::initWithTexturePath(inResources, {99, 99}, 2, 2, true, 4, 10));
    // The cell size of the cached sheet, 20 × 20, replaces the asked 99 × 99, as with a sheet
    // found directly.
    EXPECT_EQ(sprite->size(), QSizeF(20, 20));
    sprite->start();
    expectColours(run(2, 0.1), {kTL, kTR});
    QFile::remove(inCache);
    // Once the cache file is removed, the same lookup fails.
    EXPECT_TRUE(KXDrawAnimatedSprite::getTextureImageWithPath(inResources).isNull());
}
