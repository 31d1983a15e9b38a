// The node tree, frames, point conversion, node-at-point queries and kinds.
#include "scene/SceneGraph.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares x and y separately within tol, so rounding from rotations does not fail a point check.
void expectPoint(const QPointF& actual, const QPointF& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tol);
    EXPECT_NEAR(actual.y(), expected.y(), tol);
}

// A user subclass of the sprite class with a fixed red 10 by 10 look. The class below derives from
// it again, so the tests can tell an exact-class check from a check that also accepts subclasses.
class AppButton : public SpriteNode {
  public:
    AppButton() : SpriteNode(QColor(Qt::red), QSizeF(10, 10)) {}
};
class AppSpecialButton : public AppButton {};

TEST(SceneNodeTree, AddInsertRemoveKeepOrderAndParent) {
    auto parent = SceneNode::node();
    auto a = SceneNode::node(), b = SceneNode::node(), c = SceneNode::node();
    parent->addChild(a);
    parent->addChild(c);
    // Inserting at index 1 puts b between a and c, so the order is a, b, c.
    parent->insertChild(b, 1);
    ASSERT_EQ(parent->childCount(), 3);
    EXPECT_EQ(parent->children()[1], b);
    EXPECT_EQ(b->parent(), parent.get());
    EXPECT_EQ(c->indexInParent(), 2);
    // Adding a node that has a parent moves it.
    auto other = SceneNode::node();
    other->addChild(a);
    // Moving a away leaves b and c in the first parent.
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(a->parent(), other.get());
    // Re-adding to the same parent moves it to the end.
    parent->addChild(b);
    EXPECT_EQ(parent->children().back(), b);
    b->removeFromParent();
    EXPECT_EQ(b->parent(), nullptr);
    // A node without a parent reports index −1.
    EXPECT_EQ(b->indexInParent(), -1);
    // No cycles.
    c->addChild(parent);
    EXPECT_EQ(parent->parent(), nullptr);
    // A parent that goes away leaves no dangling link.
    std::weak_ptr<SceneNode> weakParent = parent;
    parent.reset();
    EXPECT_TRUE(weakParent.expired());
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(SceneNodeTree, NamesDirectAndRecursive) {
    auto root = SceneNode::node();
    auto a = SceneNode::node();
    a->setName("a");
    auto deep = SceneNode::node();
    deep->setName("x");
    a->addChild(deep);
    root->addChild(a);
    EXPECT_EQ(root->childNodeWithName("a"), a);
    // A plain name matches direct children only, and the "//" prefix searches the whole subtree.
    EXPECT_EQ(root->childNodeWithName("x"), nullptr);
    EXPECT_EQ(root->childNodeWithName("//x"), deep);
    int count = 0;
    root->enumerateChildNodesWithName("//x", [&](const SceneNodePtr&, bool&) { ++count; });
    EXPECT_EQ(count, 1);
}

TEST(SceneNodeKinds, KindIsFixedAndExactClassTestsAreExact) {
    EXPECT_EQ(SceneNode::node()->kind(), SceneNode::Kind::Node);
    EXPECT_EQ(Scene::sceneWithSize({1, 1})->kind(), SceneNode::Kind::Scene);
    EXPECT_EQ(std::make_shared<SpriteNode>()->kind(), SceneNode::Kind::Sprite);
    EXPECT_EQ(std::make_shared<ShapeNode>()->kind(), SceneNode::Kind::Shape);
    EXPECT_EQ(std::make_shared<LabelNode>()->kind(), SceneNode::Kind::Label);
    EXPECT_EQ(std::make_shared<CropNode>()->kind(), SceneNode::Kind::Crop);
    EXPECT_EQ(std::make_shared<EffectNode>()->kind(), SceneNode::Kind::Effect);
    EXPECT_EQ(std::make_shared<TextSpriteNode>()->kind(), SceneNode::Kind::TextSprite);
    EXPECT_EQ(std::make_shared<EmitterNode>()->kind(), SceneNode::Kind::Emitter);
    SceneNodePtr button = std::make_shared<AppButton>();
    SceneNodePtr special = std::make_shared<AppSpecialButton>();
    // A user subclass keeps the kind of the built-in class it derives from.
    EXPECT_EQ(special->kind(), SceneNode::Kind::Sprite);
    // isExactly demands the exact class, while as<> also accepts a subclass.
    EXPECT_TRUE(SceneNode::isExactly<AppButton>(button));
    EXPECT_FALSE(SceneNode::isExactly<AppButton>(special));
    EXPECT_TRUE(special->as<AppButton>() != nullptr);
    EXPECT_FALSE(SceneNode::isExactly<SpriteNode>(button));
}

TEST(SceneNodeGeometry, ConversionThroughRotatedFlippedScaledNodes) {
    auto scene = Scene::sceneWithSize({400, 300});
    auto a = SceneNode::node();
    a->setPosition(100, 50);
    a->setZRotation(M_PI / 2); // counter-clockwise
    scene->addChild(a);
    auto b = SceneNode::node();
    b->setPosition(10, 0);
    b->setXScale(-2); // mirrored and doubled
    a->addChild(b);
    // b's (1, 0) → a's (8, 0) → scene: rotate 90° ccw (0, 8) + (100, 50)
    expectPoint(b->convertPointToNode({1, 0}, scene.get()), {100, 58});
    // Converting back from the scene inverts the whole chain, including the mirroring and the
    // rotation.
    expectPoint(b->convertPointFromNode({100, 58}, scene.get()), {1, 0});
    expectPoint(scene->convertPointToNode({100, 58}, b.get()), {1, 0});
    // Between siblings of different branches.
    auto c = SceneNode::node();
    c->setPosition(100, 58);
    scene->addChild(c);
    // c stands on the scene point (100, 58) that b's (1, 0) maps to, so that point is c's origin.
    expectPoint(b->convertPointToNode({1, 0}, c.get()), {0, 0});
}

TEST(SceneNodeGeometry, FramesAndAccumulatedFrames) {
    auto sprite = SpriteNode::spriteNodeWithColor(Qt::red, {40, 20});
    sprite->setPosition(100, 100);
    // The default anchor of (0.5, 0.5) centres the 40 by 20 sprite on (100, 100): the frame starts
    // at (80, 90).
    EXPECT_EQ(sprite->frame(), QRectF(80, 90, 40, 20));
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->frame(), QRectF(100, 100, 40, 20));
    sprite->setAnchorPoint({0.5, 0.5});
    sprite->setZRotation(M_PI / 2);
    const QRectF r = sprite->frame();
    // A quarter turn swaps the bounding box's width and height.
    EXPECT_NEAR(r.width(), 20, 1e-9);
    EXPECT_NEAR(r.height(), 40, 1e-9);
    // A plain node: zero size at its position; accumulated covers its children.
    auto holder = SceneNode::node();
    holder->setPosition(10, 10);
    EXPECT_EQ(holder->frame(), QRectF(10, 10, 0, 0));
    auto child = SpriteNode::spriteNodeWithColor(Qt::blue, {10, 10});
    child->setPosition(5, 0);
    holder->addChild(child);
    holder->setScale(2);
    // The child spans x 0..10 and y −5..5 in the holder. Scaled by 2 that becomes 0..20 and
    // −10..10, and the holder's (10, 10) shifts it to (10, 0, 20, 20).
    EXPECT_EQ(holder->calculateAccumulatedFrame(), QRectF(10, 0, 20, 20));
    child->setHidden(true);
    // A hidden child drops out, leaving only the holder's empty frame.
    EXPECT_EQ(holder->calculateAccumulatedFrame(), QRectF(10, 10, 0, 0));
}

TEST(SceneNodeGeometry, NodesAtPointUseAccumulatedFramesInTreeOrder) {
    auto root = SceneNode::node();
    auto element = std::make_shared<EffectNode>(); // no own drawing
    element->setPosition(50, 50);
    root->addChild(element);
    auto picture = SpriteNode::spriteNodeWithColor(Qt::red, {20, 20});
    element->addChild(picture);
    auto knob = SpriteNode::spriteNodeWithColor(Qt::green, {6, 6});
    knob->setPosition(60, 60);
    root->addChild(knob);
    auto hidden = SpriteNode::spriteNodeWithColor(Qt::green, {100, 100});
    hidden->setHidden(true);
    root->addChild(hidden);

    // The picture covers 40..60 on both axes, and the knob 57..63. The hidden sprite and root
    // itself are not listed.
    const auto at = root->nodesAtPoint({55, 55});
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], element);
    EXPECT_EQ(at[1], picture);
    const auto atKnob = root->nodesAtPoint({59, 59});
    // At (59, 59) all three nodes overlap, listed in tree order with the knob last.
    ASSERT_EQ(atKnob.size(), 3u);
    EXPECT_EQ(atKnob[2], knob);
    // The topmost drawn node with own drawing.
    EXPECT_EQ(root->nodeAtPoint({59, 59}), knob);
    knob->setZPosition(-1);
    // With its lower z, the knob falls below the picture. The effect node draws nothing itself, so
    // it is never picked.
    EXPECT_EQ(root->nodeAtPoint({59, 59}), picture);
    // Where no node is hit, nodeAtPoint returns the node it was called on.
    EXPECT_EQ(root->nodeAtPoint({0, 0}), root);
}

TEST(SceneNodeGeometry, MoveToParentKeepsThePlaceOnScreen) {
    auto scene = Scene::sceneWithSize({100, 100});
    auto layer = SceneNode::node();
    layer->setPosition(30, 40);
    layer->setZRotation(M_PI / 2);
    scene->addChild(layer);
    auto n = SceneNode::node();
    n->setPosition(10, 10);
    scene->addChild(n);
    n->moveToParent(layer);
    EXPECT_EQ(n->parent(), layer.get());
    expectPoint(n->convertPointToNode({0, 0}, scene.get()), {10, 10});
    // The layer's quarter turn is made up by the opposite turn on n, so n still looks the same on
    // screen.
    EXPECT_NEAR(n->zRotation(), -M_PI / 2, 1e-9);
}

} // namespace
