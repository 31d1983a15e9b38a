// Rendering to images: y-up placement, flips, rotation, alpha, shapes, labels, crop and effect.
#include "scene/SceneGraph.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Image helpers: a pixel at scene point (x, y) of an image rendered at scale 1.
QColor at(const QImage& image, double x, double y) {
    // Image rows run top down while the scene's y runs up, so scene y maps to row height − 1 − y.
    return image.pixelColor(int(x), image.height() - 1 - int(y));
}

// Compares only red, green and blue, each within tol. Alpha is ignored.
bool near(const QColor& c, const QColor& expected, int tol = 12) {
    return std::abs(c.red() - expected.red()) <= tol && std::abs(c.green() - expected.green()) <= tol &&
           std::abs(c.blue() - expected.blue()) <= tol;
}

// On failure it prints the checked expression, the colour found and the colour expected.
#define EXPECT_COLOR(actual, expected)                                                                       \
    do {                                                                                                     \
        const QColor a_ = (actual);                                                                          \
        EXPECT_TRUE(near(a_, (expected))) << #actual << " = " << a_.name().toStdString() << " expected "     \
                                          << QColor(expected).name().toStdString();                          \
    } while (0)

// An image whose left half is red and right half blue.
SceneTexturePtr redBlue(int w, int h) {
    // w − w / 2 gives the blue half the extra column when w is odd.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    p.end();
    return SceneTexture::textureWithImage(img);
}

TEST(SceneRender, SpritesShapeAndLabelLandWhereTheYUpFormulasSay) {
    auto scene = Scene::sceneWithSize({200, 100});
    scene->setBackgroundColor(Qt::black);

    // The 20 by 10 sprite spans x 40..60 and y 25..35. xScale −1 mirrors it about its centre.
    auto flipped = SpriteNode::spriteNodeWithTexture(redBlue(20, 10));
    flipped->setPosition(50, 30);
    flipped->setXScale(-1);
    scene->addChild(flipped);

    // After the quarter turn, the 20 by 4 strip spans x 148..152 and y 40..60.
    auto rotated = SpriteNode::spriteNodeWithTexture(redBlue(20, 4));
    rotated->setPosition(150, 50);
    rotated->setZRotation(M_PI / 2); // the right (blue) end points up
    scene->addChild(rotated);

    auto half = SpriteNode::spriteNodeWithColor(Qt::white, {10, 10});
    half->setPosition(100, 80);
    half->setAlpha(0.5);
    scene->addChild(half);

    // The rect is in scene coordinates, so the shape covers x 10..30 and y 80..95.
    auto shape = ShapeNode::shapeNodeWithRect(QRectF(10, 80, 20, 15));
    shape->setFillColor(Qt::yellow);
    shape->setStrokeColor(Qt::transparent);
    scene->addChild(shape);

    auto label = LabelNode::labelNodeWithFontNamed("HelveticaNeue-Bold");
    label->setText("MMM");
    label->setFontSize(20);
    label->setFontColor(Qt::green);
    label->setPosition(100, 20);
    label->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    scene->addChild(label);

    const QImage image = scene->renderToImage();
    ASSERT_EQ(image.size(), QSize(200, 100));
    // Flipped: blue on the left of the centre, red on the right.
    EXPECT_COLOR(at(image, 44, 30), Qt::blue);
    EXPECT_COLOR(at(image, 56, 30), Qt::red);
    EXPECT_COLOR(at(image, 50, 40), Qt::black); // 10 high, centred on y 30
    // Rotated a quarter turn counter-clockwise: blue above, red below.
    EXPECT_COLOR(at(image, 150, 57), Qt::blue);
    EXPECT_COLOR(at(image, 150, 43), Qt::red);
    EXPECT_COLOR(at(image, 158, 50), Qt::black);
    // Half transparent white over black.
    EXPECT_COLOR(at(image, 100, 80), QColor(128, 128, 128));
    // The shape from y 80 up to 95.
    EXPECT_COLOR(at(image, 20, 90), Qt::yellow);
    EXPECT_COLOR(at(image, 20, 75), Qt::black);
    // The label draws green pixels inside its frame, centred on y 20, and none far above.
    const QRectF f = label->frame();
    EXPECT_NEAR(f.center().x(), 100, 1.0);
    EXPECT_NEAR(f.center().y(), 20, 1.0);
    // A pixel counts only if it is strongly green and low in red, which leaves out the yellow
    // shape and the white square. The row is turned into scene y, and the pixel's centre is tested
    // against the label frame grown by one point.
    int green = 0, greenOutside = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            if (image.pixelColor(x, y).green() > 128 && image.pixelColor(x, y).red() < 100) {
                const double sy = 99 - y;
                (f.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, sy + 0.5)) ? green : greenOutside)++;
            }
    EXPECT_GT(green, 30);
    EXPECT_EQ(greenOutside, 0);
}

TEST(SceneRender, DrawingOrderFollowsAccumulatedZThenTreeOrder) {
    auto scene = Scene::sceneWithSize({40, 40});
    auto layerLow = SceneNode::node();
    layerLow->setZPosition(10);
    auto layerHigh = SceneNode::node();
    layerHigh->setZPosition(5);
    scene->addChild(layerLow);
    scene->addChild(layerHigh);
    auto red = SpriteNode::spriteNodeWithColor(Qt::red, {40, 40});
    red->setPosition(20, 20);
    // The accumulated z adds up the ancestors: 10 − 6 = 4 for red against 5 for blue.
    red->setZPosition(-6); // 10 − 6 = 4: below the blue one (5)
    layerLow->addChild(red);
    auto blue = SpriteNode::spriteNodeWithColor(Qt::blue, {40, 40});
    blue->setPosition(20, 20);
    layerHigh->addChild(blue);
    EXPECT_COLOR(at(scene->renderToImage(), 20, 20), Qt::blue);
    red->setZPosition(-5); // equal sums: tree order, layerHigh comes later
    EXPECT_COLOR(at(scene->renderToImage(), 20, 20), Qt::blue);
    // 10 − 4 = 6 is now above 5, so red wins.
    red->setZPosition(-4);
    EXPECT_COLOR(at(scene->renderToImage(), 20, 20), Qt::red);
}

TEST(SceneRender, SceneDrawsIntoAnyAreaOfAPainter) {
    auto scene = Scene::sceneWithSize({40, 20});
    scene->setBackgroundColor(Qt::blue);
    auto dot = SpriteNode::spriteNodeWithColor(Qt::red, {4, 4});
    dot->setPosition(4, 4); // near the bottom left
    scene->addChild(dot);
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.translate(10, 20);
    // The 40 by 20 scene is stretched to 80 by 40, so each scene point covers two pixels. The
    // translate moves the target to (10, 20).
    scene->render(painter, QRectF(0, 0, 80, 40)); // shown twice as large at (10, 20)
    painter.end();
    EXPECT_COLOR(canvas.pixelColor(5, 5), Qt::white);
    // (12, 22) lies inside the target, which covers x 10..90 and y 20..60, so the background
    // shows.
    EXPECT_COLOR(canvas.pixelColor(12, 22), Qt::blue);
    EXPECT_COLOR(canvas.pixelColor(18, 52), Qt::red); // scene (4, 4) → (10 + 8, 20 + 40 − 8)
    // (95, 95) is outside the target, so the canvas stays white.
    EXPECT_COLOR(canvas.pixelColor(95, 95), Qt::white);
}

TEST(SceneRender, BandedDrawingLeavesNoSeams) {
    // The scene is drawn in horizontal bands: no row may be missed or drawn twice.
    auto scene = Scene::sceneWithSize({100, 130});
    scene->setBackgroundColor(Qt::black);
    // The turned 400 by 400 sprite covers the whole scene, so every pixel should be close to 128
    // grey. A row drawn twice would come out near 192, and a missed row would stay black.
    auto veil = SpriteNode::spriteNodeWithColor(QColor(255, 255, 255, 128), {400, 400});
    veil->setPosition(50, 65);
    veil->setZRotation(0.3);
    scene->addChild(veil);
    for (qreal scale : {1.0, 1.5, 2.0}) {
        const QImage image = scene->renderToImage(scale);
        int odd = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); x += 7)
                odd += near(image.pixelColor(x, y), QColor(128, 128, 128), 3) ? 0 : 1;
        EXPECT_EQ(odd, 0) << "scale " << scale;
    }
}

TEST(SceneRender, CropNodeClipsToItsMask) {
    auto scene = Scene::sceneWithSize({100, 100});
    scene->setBackgroundColor(Qt::black);
    auto crop = CropNode::cropNode();
    crop->setPosition(50, 50);
    auto mask = SpriteNode::spriteNodeWithColor(Qt::black, {20, 20});
    // The 20 by 20 mask centred on the crop at (50, 50) lets only x and y from 40 to 60 through.
    crop->setMaskNode(mask);
    auto content = SpriteNode::spriteNodeWithColor(Qt::red, {80, 80});
    crop->addChild(content);
    scene->addChild(crop);
    QImage image = scene->renderToImage();
    EXPECT_COLOR(at(image, 50, 50), Qt::red);
    EXPECT_COLOR(at(image, 58, 42), Qt::red);
    EXPECT_COLOR(at(image, 65, 50), Qt::black);
    EXPECT_COLOR(at(image, 50, 35), Qt::black);

    // Turned by 45°, the mask is a diamond: its corner reaches 14 points out along the x axis.
    crop->setZRotation(M_PI / 4);
    image = scene->renderToImage();
    EXPECT_COLOR(at(image, 62, 50), Qt::red);
    // The diamond keeps points with |dx| + |dy| ≤ 10√2 ≈ 14.1. (12, 0) is inside, but (8, 8) sums
    // to 16 and is cut.
    EXPECT_COLOR(at(image, 58, 58), Qt::black);
    crop->setZRotation(0);

    // A textured mask clips by its pixels: only the left half of this one is opaque.
    QImage maskImage(20, 20, QImage::Format_ARGB32_Premultiplied);
    maskImage.fill(Qt::transparent);
    QPainter(&maskImage).fillRect(0, 0, 10, 20, Qt::white);
    crop->setMaskNode(SpriteNode::spriteNodeWithTexture(SceneTexture::textureWithImage(maskImage)));
    image = scene->renderToImage();
    // The mask spans x 40..60, and only x 40..50 is opaque. So 45 shows red, while 55 and 65 stay
    // black.
    EXPECT_COLOR(at(image, 45, 50), Qt::red);
    EXPECT_COLOR(at(image, 55, 50), Qt::black);
    EXPECT_COLOR(at(image, 65, 50), Qt::black);
}

TEST(SceneRender, EffectNodeSaturationFilterGreysItsChildren) {
    auto scene = Scene::sceneWithSize({40, 40});
    scene->setBackgroundColor(Qt::black);
    auto effect = EffectNode::effectNode();
    effect->setPosition(20, 20);
    effect->addChild(SpriteNode::spriteNodeWithColor(Qt::red, {20, 20}));
    scene->addChild(effect);
    effect->setFilter(SceneColorControlsFilter{0.0});
    // The filter alone changes nothing until effects are turned on.
    EXPECT_COLOR(at(scene->renderToImage(), 20, 20), Qt::red); // effects off: plain drawing
    effect->setShouldEnableEffects(true);
    const QColor grey = at(scene->renderToImage(), 20, 20);
    EXPECT_NEAR(grey.red(), grey.green(), 2);
    EXPECT_NEAR(grey.red(), grey.blue(), 2);
    // Red at saturation 0 falls to its luma, 0.2125 × 255 ≈ 54, in all three channels.
    EXPECT_NEAR(grey.red(), 54, 4); // 0.2125 × 255
    effect->setFilter(SceneColorControlsFilter{0.3});
    const QColor muted = at(scene->renderToImage(), 20, 20);
    // Red keeps 54 + (255 − 54) × 0.3 ≈ 114, and green gets 54 × (1 − 0.3) ≈ 38.
    EXPECT_NEAR(muted.red(), 114, 4); // luma + (255 − luma) × 0.3
    EXPECT_NEAR(muted.green(), 38, 4);
}

// An element of the editor stacks as a whole: the depths inside a rasterised node order its own
// children only, whatever their sums would be next to its siblings.
TEST(SceneRender, ARasterisedEffectNodeStacksItsSubtreeAtItsOwnDepth) {
    auto scene = Scene::sceneWithSize({40, 40});
    scene->setBackgroundColor(Qt::black);
    auto element = EffectNode::effectNode();
    element->setPosition(20, 20);
    element->setZPosition(1);
    auto part = SpriteNode::spriteNodeWithColor(Qt::red, {20, 20});
    part->setZPosition(50);
    element->addChild(part);
    auto under = SpriteNode::spriteNodeWithColor(Qt::darkGray, {20, 20}); // below, inside the element
    under->setZPosition(10);
    element->addChild(under);
    scene->addChild(element);
    // The green square covers 15..25, so (20, 20) is under it and (12, 12) lies beside it, still
    // inside the 10..30 element.
    auto later = SpriteNode::spriteNodeWithColor(Qt::green, {10, 10});
    later->setPosition(20, 20);
    later->setZPosition(2);
    scene->addChild(later);
    struct Case {
        const char* name;
        bool rasterise;
        double alpha;
        QColor middle, beside;
    };
    // In the translucent case the element is first drawn as one picture, so the grey part under
    // red does not show through. Half red over black gives (128, 0, 0).
    const QList<Case> cases{
        {"plain: the part's sum (51) is above the sibling (2)", false, 1.0, Qt::red, Qt::red},
        {"rasterised: the element at 1, under the sibling", true, 1.0, Qt::green, Qt::red},
        {"rasterised and translucent: one picture, still under the sibling", true, 0.5, Qt::green,
         QColor(128, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->setShouldRasterize(c.rasterise);
        element->setAlpha(c.alpha);
        const QImage image = scene->renderToImage();
        EXPECT_COLOR(at(image, 20, 20), c.middle);
        EXPECT_COLOR(at(image, 12, 12), c.beside); // the red part over the grey one, in the element
    }
}

TEST(SceneRender, ColourBlendTintsBySpriteColour) {
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 200, 200));
    auto scene = Scene::sceneWithSize({10, 10});
    auto sprite = SpriteNode::spriteNodeWithTexture(SceneTexture::textureWithImage(img), {10, 10});
    sprite->setPosition(5, 5);
    scene->addChild(sprite);
    sprite->setColor(Qt::white);
    sprite->setColorBlendFactor(1.0);
    // The expected values fit channel × (1 − f + f × tint / 255). White leaves 200 as it is, black
    // at 0.15 gives 200 × 0.85 = 170, and red at 1 keeps only the red channel.
    EXPECT_COLOR(at(scene->renderToImage(), 5, 5), QColor(200, 200, 200));
    sprite->setColor(Qt::black);
    sprite->setColorBlendFactor(0.15);
    EXPECT_COLOR(at(scene->renderToImage(), 5, 5), QColor(170, 170, 170));
    sprite->setColor(Qt::red);
    sprite->setColorBlendFactor(1.0);
    EXPECT_COLOR(at(scene->renderToImage(), 5, 5), QColor(200, 0, 0));
}

TEST(SceneRender, MissingTextureDrawsAVisiblePlaceholderOfTheRequestedSize) {
    auto scene = Scene::sceneWithSize({60, 60});
    scene->setBackgroundColor(Qt::black);
    auto sprite =
        SpriteNode::spriteNodeWithTexture(SceneTexture::textureWithImageNamed("no-such-picture"), {40, 20});
    sprite->setPosition(30, 30);
    scene->addChild(sprite);
    EXPECT_TRUE(sprite->texture()->isMissing());
    const QImage image = scene->renderToImage();
    // The 40 by 20 placeholder centred at (30, 30) spans x 10..50 and y 20..40, so (15, 33) lies
    // inside it and is magenta.
    EXPECT_COLOR(at(image, 15, 33), QColor(255, 0, 255));
    // (30, 45) lies above the placeholder, so the background shows.
    EXPECT_COLOR(at(image, 30, 45), Qt::black);
}

TEST(SceneRender, SubTextureUsesUnitRectWithOriginBottomLeft) {
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // The quadrants are named in image coordinates, where rows run top down, opposite to the
    // texture rect's y.
    p.fillRect(0, 0, 10, 10, Qt::red);      // top left
    p.fillRect(10, 0, 10, 10, Qt::green);   // top right
    p.fillRect(0, 10, 10, 10, Qt::blue);    // bottom left
    p.fillRect(10, 10, 10, 10, Qt::yellow); // bottom right
    p.end();
    auto sheet = SceneTexture::textureWithImage(img);
    const auto quarter = [&](double x, double y) {
        return SceneTexture::textureWithRect({x, y, 0.5, 0.5}, sheet);
    };
    EXPECT_EQ(quarter(0, 0)->size(), QSizeF(10, 10));
    // With its origin at the bottom left, (0, 0, 0.5, 0.5) picks the bottom-left quadrant, which
    // is blue.
    EXPECT_COLOR(quarter(0, 0)->image().pixelColor(5, 5), Qt::blue);
    EXPECT_COLOR(quarter(0.5, 0.5)->image().pixelColor(5, 5), Qt::green);
    // x 0 and y 0.5 pick the top-left quadrant, which is red.
    EXPECT_COLOR(quarter(0, 0.5)->image().pixelColor(5, 5), Qt::red);
    // A sub-texture of a sub-texture.
    auto topHalf = SceneTexture::textureWithRect({0, 0.5, 1, 0.5}, sheet);
    EXPECT_COLOR(SceneTexture::textureWithRect({0.5, 0, 0.5, 1}, topHalf)->image().pixelColor(5, 5),
                 Qt::green);
    // In points, and an empty texture gives nothing.
    EXPECT_COLOR(SceneTexture::textureWithPointRect({10, 0, 10, 10}, sheet)->image().pixelColor(2, 2),
                 Qt::yellow);
    EXPECT_TRUE(SceneTexture::textureWithPointRect({0, 0, 5, 5}, SceneTexture::textureWithImage(QImage()))
                    ->size()
                    .isEmpty());
}

TEST(SceneRender, NodeRendersToAnImageOfItsAccumulatedFrame) {
    auto holder = SceneNode::node();
    holder->setPosition(300, 300);
    auto a = SpriteNode::spriteNodeWithColor(Qt::red, {10, 10});
    a->setPosition(-10, 0);
    auto b = SpriteNode::spriteNodeWithColor(Qt::blue, {10, 10});
    b->setPosition(10, 0);
    holder->addChild(a);
    holder->addChild(b);
    // The children span x −15..15 and y −5..5, so at scale 2 the image is 60 by 20. It starts at
    // the left edge of that frame, so the holder's (300, 300) plays no part.
    const QImage image = holder->renderToImage(2.0);
    ASSERT_EQ(image.size(), QSize(60, 20));
    EXPECT_COLOR(image.pixelColor(5, 10), Qt::red);
    EXPECT_COLOR(image.pixelColor(55, 10), Qt::blue);
    // Pixel 30 is scene x 0, the gap between the sprites, and stays fully transparent.
    EXPECT_EQ(image.pixelColor(30, 10).alpha(), 0);
}

} // namespace
