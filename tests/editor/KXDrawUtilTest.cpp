/*
 * Tests KXDrawUtil's picture layout classifier, point inversion and distance, and KXNodeSpace's
 * frame measures and KXNodeTouchPriority's depth keys. Most checks are pure calls. The depth key
 * tests build small scene trees. One test changes KXDrawUtil's shared scene bounds and restores
 * them, so later tests see the old value.
 */
#include "editor/KXDrawUtil.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(KXDrawUtilTest, LayoutTypeOfPictureSizes) {
    struct Case {
        QSizeF size;
        int type;
    };
    // Only width 640 is accepted. Heights 388 to 412 (400 give or take 12) are type 1, heights 753
    // to 853 (800 less 47 to 800 plus 53) are type 2, and anything else is -1, including zero, a
    // negative height and a doubled 1280x800.
    const Case cases[] = {
        {{640, 400}, 1},  {{640, 800}, 2},  {{640, 412}, 1},   {{640, 413}, -1},  {{639, 400}, -1},
        {{640, 388}, 1},  {{640, 387}, -1}, {{640, 753}, 2},   {{640, 752}, -1},  {{640, 853}, 2},
        {{640, 854}, -1}, {{640, 0}, -1},   {{640, -400}, -1}, {{1280, 800}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KXDrawUtil::findLayoutType(c.size), c.type) << c.size.width() << "x" << c.size.height();
}

TEST(KXDrawUtilTest, InvertingPointsBetweenPageAndScene) {
    // invertPosition only negates y and does not read the scene bounds.
    EXPECT_EQ(KXDrawUtil::invertPosition({10, 20}), QPointF(10, -20));
    EXPECT_EQ(KXDrawUtil::invertPosition({10, -20}), QPointF(10, 20));

    // The bounds are shared state, so they are saved here and put back at the end.
    const QSizeF before = KXDrawUtil::getSceneBounds();
    KXDrawUtil::setSceneBounds({375, 667});
    EXPECT_EQ(KXDrawUtil::getSceneBounds(), QSizeF(375, 667));
    EXPECT_EQ(KXDrawUtil::invertSpace({0, 0}), QPointF(0, 667)); // the top-left corner in scene coordinates
    // invertSpace keeps x and subtracts y from the scene height: 667 - 600 = 67.
    EXPECT_EQ(KXDrawUtil::invertSpace({30, 600}), QPointF(30, 67));
    KXDrawUtil::setSceneBounds(before);
}

TEST(KXDrawUtilTest, DistanceTakesTheRootInSinglePrecision) {
    EXPECT_EQ(KXDrawUtil::calculateDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_EQ(KXDrawUtil::calculateDistance({3, 4}, {0, 0}), 5.0);
    // The result equals the root taken in float and widened, which differs from the double root of
    // 2.
    EXPECT_EQ(KXDrawUtil::calculateDistance({0, 0}, {1, 1}), double(std::sqrt(2.0f)));
    EXPECT_NE(KXDrawUtil::calculateDistance({0, 0}, {1, 1}), std::sqrt(2.0));
}

TEST(KXNodeSpaceTest, SizesAndTopLeftOfACentredSprite) {
    auto sprite = SpriteNode::spriteNodeWithColor(Qt::red, {40, 20});
    sprite->setPosition(100, 50);
    EXPECT_DOUBLE_EQ(KXNodeSpace::width(*sprite), 40);
    EXPECT_DOUBLE_EQ(KXNodeSpace::height(*sprite), 20);
    EXPECT_DOUBLE_EQ(KXNodeSpace::widthCenter(*sprite), 20);
    EXPECT_DOUBLE_EQ(KXNodeSpace::heightCenter(*sprite), 10);
    // The top-left is the position minus half the width and plus half the height, because y grows
    // upward: (100 - 20, 50 + 10) = (80, 60).
    EXPECT_EQ(KXNodeSpace::topLeft(*sprite), QPointF(80, 60));

    // The frame is the parent's box: a quarter turn swaps width and height, a scale grows them.
    sprite->setZRotation(M_PI / 2);
    sprite->setScale(2);
    EXPECT_NEAR(KXNodeSpace::width(*sprite), 40, 1e-9);
    // The 40x20 sprite turned a quarter becomes 20x40, and scale 2 makes it 40x80.
    EXPECT_NEAR(KXNodeSpace::height(*sprite), 80, 1e-9);

    // A node that draws nothing has no size; its top-left corner is its position.
    auto plain = SceneNode::node();
    plain->setPosition(7, 9);
    EXPECT_EQ(KXNodeSpace::width(*plain), 0);
    EXPECT_EQ(KXNodeSpace::topLeft(*plain), QPointF(7, 9));
}

TEST(KXNodeSpaceTest, DepthKeyNamesTheChildIndexAtEveryLevel) {
    auto scene = Scene::sceneWithSize({100, 100});
    // The root itself has an empty key.
    EXPECT_EQ(KXNodeTouchPriority::nodeDepthPriority(*scene), QString());

    std::vector<SceneNodePtr> level1;
    for (int i = 0; i < 13; ++i) {
        level1.push_back(SceneNode::node());
        scene->addChild(level1.back());
    }
    // Each level adds the child's index padded to three digits, so index 12 gives "012".
    EXPECT_EQ(KXNodeTouchPriority::nodeDepthPriority(*level1[12]), QStringLiteral("012"));

    std::vector<SceneNodePtr> level2;
    for (int i = 0; i < 3; ++i) {
        level2.push_back(SceneNode::node());
        level1[5]->addChild(level2.back());
    }
    // Index 5 under the scene, then index 2 under that, gives "005002".
    EXPECT_EQ(KXNodeTouchPriority::nodeDepthPriority(*level2[2]), QStringLiteral("005002"));

    auto wide = SceneNode::node();
    for (int i = 0; i < 1001; ++i)
        wide->addChild(SceneNode::node());
    // wide has no parent, so its children's keys hold one level; an index past 999 takes four
    // digits.
    EXPECT_EQ(KXNodeTouchPriority::nodeDepthPriority(*wide->children()[1000]), QStringLiteral("1000"));
    EXPECT_EQ(KXNodeTouchPriority::nodeDepthPriority(*wide->children()[999]), QStringLiteral("999"));
}

TEST(KXNodeSpaceTest, DepthKeysSortNodesInTreeOrder) {
    // Built out of order on purpose; tree order is a, a1, a2, b, b1.
    auto scene = Scene::sceneWithSize({100, 100});
    auto a = SceneNode::node(), b = SceneNode::node();
    auto a1 = SceneNode::node(), a2 = SceneNode::node(), b1 = SceneNode::node();
    scene->addChild(b);
    // Inserting at 0 shifts b to index 1, and the same happens to a2 at 359.
    scene->insertChild(a, 0);
    b->addChild(b1);
    a->addChild(a2);
    a->insertChild(a1, 0);

    std::vector<SceneNodePtr> nodes{b1, a2, b, a1, a};
    std::sort(nodes.begin(), nodes.end(), [](const SceneNodePtr& l, const SceneNodePtr& r) {
        return KXNodeTouchPriority::nodeDepthPriority(*l) < KXNodeTouchPriority::nodeDepthPriority(*r);
    });
    // The keys sort in tree order because each parent's key is a prefix of its children's keys and
    // the indices are padded to equal width.
    EXPECT_EQ(nodes, (std::vector<SceneNodePtr>{a, a1, a2, b, b1}));
}
