/*
 * Tests the editor's tool bar, its items, the standalone indicator and the two-state toggle by
 * driving touches through a scene and reading back state, delegate reports and rendered pixels.
 * KXDrawUtil is given the scene bounds first, and the fixture places a holder at the point
 * invertSpace gives for (0, 0). The at helper turns a point measured down from that corner into
 * scene coordinates, so tests can name spots the way the widgets lay themselves out. A bar reports
 * selections to a delegate, here ToolBarRecorder; toggles and indicators call the target actions
 * that wireTargets connects to a ToolTargets node.
 */
#include "editor/KXDrawSpriteToggle.h"
#include "editor/KXDrawToolBar.h"
#include "editor/KXDrawUtil.h"

#include "EditorTestImages.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace EditorTest;

namespace {

constexpr QSizeF kToolScene(320, 240);
const QColor kToolNormal(200, 40, 40), kToolSelected(40, 40, 200);

// Hears the bar: one entry per report, with the item's index in the bar.
class ToolBarRecorder : public KXDrawToolBarDelegate {
  public:
    // Records every call in order. bars is never cleared by the tests, so it keeps entries from
    // earlier reports as well.
    void toolBarDidClickItem(KXDrawToolBar* bar, KXDrawToolItem* item, unsigned index) override {
        indexes << index;
        items << item;
        bars << bar;
    }
    QList<unsigned> indexes;
    QList<KXDrawToolItem*> items;
    QList<KXDrawToolBar*> bars;
};

// Counts the three actions of a toggle or an indicator; a node, as the widgets' owners are.
class ToolTargets : public SceneNode {
  public:
    void down() { ++downs; }
    void up() { ++ups; }
    void upInside() { ++upInsides; }
    int downs = 0, ups = 0, upInsides = 0;
};

class QtToolTargets : public QObject {
  public:
    void upInside() { ++upInsides; }
    int upInsides = 0;
};

// Connects a widget's down, up and up-inside to the matching ToolTargets methods through
// KXNodeTargetAction; no move target is wired.
template <typename Widget, typename Target> void wireTargets(Widget& widget, const Target& targets) {
    widget.setTouchDownTarget(KXNodeTargetAction(targets, &ToolTargets::down));
    widget.setTouchUpTarget(KXNodeTargetAction(targets, &ToolTargets::up));
    widget.setTouchUpInsideTarget(KXNodeTargetAction(targets, &ToolTargets::upInside));
}

// A scene with the widget's top-left corner at the scene's top-left corner.
class ToolWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources.add("tool_normal", solid({40, 40}, kToolNormal));
        resources.add("tool_selected", solid({40, 40}, kToolSelected));
        // The bounds are given before invertSpace places the holder.
        KXDrawUtil::setSceneBounds(kToolScene);
        scene = Scene::sceneWithSize(kToolScene);
        holder = SceneNode::node();
        holder->setPosition(KXDrawUtil::invertSpace({0, 0}));
        scene->addChild(holder);
        recorder = std::make_shared<ToolBarRecorder>();
        targets = std::make_shared<ToolTargets>();
    }
    // (x, d) measured down from the widget's top-left corner → scene point.
    QPointF at(double x, double d) const {
        return holder->convertPointToRoot(KXDrawUtil::invertPosition({x, d}));
    }
    // A down, a move to the release point and an end there, so widgets that follow the finger see
    // where it was let go.
    void tap(const QPointF& down, const QPointF& up) {
        scene->beginTouch(1, down);
        scene->moveTouch(1, up);
        scene->endTouch(1, up);
    }
    // Items are sized by the caller and titled item 0, item 1, and so on. The bar is not laid out
    // until configureWithSize, which also reports the first selection to the delegate set here.
    KXDrawToolBarPtr makeBar(int count, const QSizeF& itemSize) {
        auto bar = KXDrawToolBar::init();
        holder->addChild(bar);
        for (int i = 0; i < count; ++i)
            bar->addItemWithImageNameNormal("tool_normal", "tool_selected", QString("item %1").arg(i),
                                            itemSize);
        bar->setDelegate(recorder);
        return bar;
    }
    QColor pixel(const QPointF& scenePoint) const {
        const QImage image = scene->renderToImage();
        // Image rows count down from the top while scene y counts up, so the row is the height
        // minus y.
        return image.pixelColor(int(scenePoint.x()), int(kToolScene.height() - scenePoint.y()));
    }
    // Steps of 0.05 s until at least the given time has passed; rounding in the running sum may
    // add one more step.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            scene->tick(0.05);
    }

    ResourceFolder resources;
    ScenePtr scene;
    SceneNodePtr holder;
    std::shared_ptr<ToolBarRecorder> recorder;
    std::shared_ptr<ToolTargets> targets;
};

} // namespace

// Each item's width is the bar width over the count, for example 320 / 5 = 64, and item i sits at
// i × step. Configuring selects item 0 and tells the delegate once.
TEST_F(ToolWidgetTest, ConfigureLaysItemsAcrossTheBarAndSelectsTheFirst) {
    struct Case {
        int count;
        double width, height;
    };
    const Case cases[] = {{4, 320, 49}, {3, 300, 60}, {1, 120, 40}, {5, 320, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items over " << c.width);
        recorder->indexes.clear();
        recorder->items.clear();
        const double step = c.width / c.count;
        auto bar = makeBar(c.count, {step, c.height});
        bar->configureWithSize({c.width, c.height});

        EXPECT_DOUBLE_EQ(bar->widthOfItem(), step);
        ASSERT_EQ(bar->indicators().size(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const KXDrawToolItemPtr& item = bar->indicators().at(i);
            EXPECT_EQ(item->position(), QPointF(i * step, 0));
            EXPECT_EQ(item->anchorPoint(), QPointF(0, 0.5));
            EXPECT_EQ(item->zPosition(), 10);
            EXPECT_EQ(item->isSelected(), i == 0);
            EXPECT_EQ(item->icon()->texture(), i == 0 ? item->selectedTexture() : item->normaledTexture());
        }
        // The background lies under the items, from the top edge down by the bar's height.
        ASSERT_TRUE(bar->backgroundNode());
        EXPECT_EQ(bar->children().front(), bar->backgroundNode());
        EXPECT_EQ(bar->backgroundNode()->fillColor(), QColor("#e9e9e9"));
        // Both rectangles are shrunk by one unit on each side so that the outermost unit does not
        // decide the comparison. The background spans from y 0 down to minus the bar's height.
        EXPECT_EQ(bar->backgroundNode()->calculateAccumulatedFrame().adjusted(1, 1, -1, -1).normalized(),
                  QRectF(0, -c.height, c.width, c.height).adjusted(1, 1, -1, -1));
        EXPECT_EQ(bar->selectIndex(), 0u);
        EXPECT_EQ(recorder->indexes, QList<unsigned>{0});
        EXPECT_EQ(recorder->items, QList<KXDrawToolItem*>{bar->indicators().at(0).get()});
        // Each case builds a new bar, so the old one is taken off the holder and no longer draws
        // or takes taps.
        bar->removeFromParent();
    }
}

TEST_F(ToolWidgetTest, ItemLooksFollowTheConventions) {
    auto bar = makeBar(4, {80, 50});
    bar->configureWithSize({320, 50});
    const KXDrawToolItemPtr item = bar->indicators().at(1);
    EXPECT_EQ(item->titleName(), "item 1");
    EXPECT_EQ(item->title()->text(), "item 1");
    EXPECT_EQ(item->icon()->size(), QSizeF(20, 20));
    EXPECT_EQ(item->icon()->position(), QPointF(40, -0.27 * 50));
    EXPECT_EQ(item->title()->position(), QPointF(40, -0.75 * 50));
    EXPECT_EQ(item->title()->fontColor(), QColor("#767676"));
    EXPECT_EQ(item->highlightLine()->position(), QPointF(40, -48));
    EXPECT_TRUE(item->highlightLine()->isHidden());
    // The first item shows its selected picture and red title; the second its normal picture.
    EXPECT_TRUE(near(pixel(at(40, 0.27 * 50)), kToolSelected));
    EXPECT_TRUE(near(pixel(at(120, 0.27 * 50)), kToolNormal));
    EXPECT_EQ(bar->indicators().at(0)->title()->fontColor(), QColor("#fc6970"));
}

// Item 2 covers x 160 … 240, so x 200 hits its icon. bars holds two entries because only indexes
// and items were cleared after the report from configure.
TEST_F(ToolWidgetTest, TappingAnItemSelectsItAloneAndTellsTheDelegateOnce) {
    auto bar = makeBar(4, {80, 49});
    bar->configureWithSize({320, 49});
    recorder->indexes.clear();
    recorder->items.clear();

    tap(at(200, 12), at(205, 14)); // item 2's icon
    EXPECT_EQ(recorder->indexes, QList<unsigned>{2});
    EXPECT_EQ(recorder->items, QList<KXDrawToolItem*>{bar->indicators().at(2).get()});
    EXPECT_EQ(recorder->bars, (QList<KXDrawToolBar*>{bar.get(), bar.get()}));
    EXPECT_EQ(bar->selectIndex(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->indicators().at(i)->isSelected(), i == 2) << i;
    EXPECT_TRUE(near(pixel(at(200, 0.27 * 49)), kToolSelected));
    EXPECT_TRUE(near(pixel(at(40, 0.27 * 49)), kToolNormal));

    // A release away from the item, or on a disabled item, selects nothing.
    tap(at(280, 12), at(100, 200));
    bar->indicators().at(1)->setIsEnabled(false);
    EXPECT_DOUBLE_EQ(bar->indicators().at(1)->icon()->alpha(), 0.2);
    tap(at(120, 12), at(120, 12));
    // Neither the touch that starts on item 3 at x 280 and ends at (100, 200), below the 49-high
    // bar, nor the tap on disabled item 1, whose icon has faded to 0.2, adds a report.
    EXPECT_EQ(recorder->indexes, QList<unsigned>{2});
    EXPECT_EQ(bar->selectIndex(), 2u);
}

// With the delegate gone, a tap on item 1, at x 160 … 320, still selects it. An item moved to the
// holder outlives its bar, and tapping it afterwards does not select it.
TEST_F(ToolWidgetTest, TapsAfterTheDelegateOrTheBarIsGoneAreHarmless) {
    auto bar = makeBar(2, {160, 49});
    bar->configureWithSize({320, 49});
    recorder.reset();
    tap(at(240, 12), at(240, 12));
    EXPECT_EQ(bar->selectIndex(), 1u); // still selects, tells nobody
    EXPECT_TRUE(bar->indicators().at(1)->isSelected());

    // An item kept by the scene outlives the bar that listened to it.
    const KXDrawToolItemPtr orphan = bar->indicators().at(0);
    orphan->removeFromParent();
    holder->addChild(orphan);
    bar->removeFromParent();
    bar.reset();
    tap(at(80, 12), at(80, 12));
    EXPECT_FALSE(orphan->isSelected());
}

// Three items plus an indicator: the indicator joins indicators but adds no names to normalImages,
// hence 4 against 3. Removing all items leaves only the background node.
TEST_F(ToolWidgetTest, RemoveAllItemsEmptiesTheBarAndItCanBeFilledAgain) {
    auto bar = makeBar(3, {100, 40});
    bar->addIndicatorWithImageNameNormal("tool_normal", "tool_selected", {100, 40});
    EXPECT_EQ(bar->indicators().size(), 4);
    EXPECT_EQ(bar->normalImages().size(), 3); // an indicator's names are not recorded
    bar->configureWithSize({400, 40});

    bar->removeAllItems();
    EXPECT_TRUE(bar->indicators().isEmpty());
    EXPECT_TRUE(bar->normalImages().isEmpty());
    EXPECT_TRUE(bar->seletedImages().isEmpty());
    ASSERT_EQ(bar->children().size(), 1u);
    EXPECT_EQ(bar->children().front(), bar->backgroundNode());

    // An empty bar is laid out without items and selects nothing.
    recorder->indexes.clear();
    // Configuring the empty bar keeps the single background, and selecting index 3 with no items
    // reports nothing.
    bar->configureWithSize({400, 40});
    bar->setSelectIndex(3);
    EXPECT_TRUE(recorder->indexes.isEmpty());
    EXPECT_EQ(bar->children().size(), 1u); // one background, not two

    bar->addItemWithImageNameNormal("tool_normal", "tool_selected", {200, 40});
    bar->addItemWithImageNameNormal("tool_normal", "tool_selected", {200, 40});
    bar->configureWithSize({400, 40});
    EXPECT_EQ(bar->indicators().at(1)->position(), QPointF(200, 0));
    // With two 200-wide items over 400, x 300 is item 1. indexes holds 0 from this configure and 1
    // from the tap.
    tap(at(300, 10), at(300, 10));
    EXPECT_EQ(recorder->indexes, (QList<unsigned>{0, 1}));
}

// Each release flips the state, inside or outside and even when disabled. When enabled, the down
// is reported, and up-inside only for a release inside; when disabled, only the up is reported and
// the picture does not change.
TEST_F(ToolWidgetTest, ToggleFlipsOnEveryReleaseAndReportsByState) {
    struct Case {
        const char* name;
        bool enabled;
        bool releaseInside;
        int downs, upInsides;
        QColor lookAfter;
    };
    const Case cases[] = {
        {"enabled, inside", true, true, 1, 1, kToolSelected},
        {"enabled, outside", true, false, 1, 0, kToolSelected},
        {"disabled, inside", false, true, 0, 0, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto toggle = KXDrawSpriteToggle::initWithImageNamedNormal("tool_normal", "tool_selected");
        // at(100, 100) then names the toggle's own position in the scene.
        toggle->setPosition(KXDrawUtil::invertPosition({100, 100}));
        holder->addChild(toggle);
        auto counts = std::make_shared<ToolTargets>();
        wireTargets(*toggle, counts);
        EXPECT_EQ(toggle->size(), QSizeF(40, 40));
        EXPECT_FALSE(toggle->toggleState());
        toggle->setIsEnabled(c.enabled);
        // The look before the tap is kept for the disabled case, where QColor() in the table means
        // no change.
        const QColor before = pixel(at(100, 100));

        tap(at(100, 100), c.releaseInside ? at(110, 110) : at(250, 200));
        EXPECT_TRUE(toggle->toggleState()); // flipped even when disabled
        EXPECT_EQ(counts->downs, c.downs);
        EXPECT_EQ(counts->upInsides, c.upInsides);
        EXPECT_EQ(counts->ups, 1);
        // Disabled: the picture stays as it was.
        EXPECT_TRUE(near(pixel(at(100, 100)), c.lookAfter.isValid() ? c.lookAfter : before));
        toggle->removeFromParent();
    }
}

// Built from textures, the toggle has no title. setToggle sets the state and toggle flips it, each
// showing the matching picture. Disabling sets alpha 0.5 and blend 0.8; enabling restores alpha 1
// and a white colour.
TEST_F(ToolWidgetTest, ToggleStatesAndItsDisabledLook) {
    auto toggle =
        KXDrawSpriteToggle::initWithTextureNormal(SceneTexture::textureWithImageNamed("tool_normal"),
                                                  SceneTexture::textureWithImageNamed("tool_selected"));
    toggle->setPosition(KXDrawUtil::invertPosition({100, 100}));
    holder->addChild(toggle);
    EXPECT_FALSE(toggle->title());
    toggle->setToggle(true);
    EXPECT_TRUE(near(pixel(at(100, 100)), kToolSelected));
    toggle->toggle();
    EXPECT_FALSE(toggle->toggleState());
    EXPECT_TRUE(near(pixel(at(100, 100)), kToolNormal));

    toggle->setIsEnabled(false);
    EXPECT_DOUBLE_EQ(toggle->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(toggle->colorBlendFactor(), double(0.8f));
    toggle->setIsEnabled(true);
    EXPECT_DOUBLE_EQ(toggle->alpha(), 1.0);
    EXPECT_EQ(toggle->color(), QColor(Qt::white));
    EXPECT_TRUE(near(pixel(at(100, 100)), kToolNormal));

    // Without a selected picture the state changes but the picture does not.
    auto plain = KXDrawSpriteToggle::initWithImageNamedNormal("tool_normal", QString());
    plain->setToggle(true);
    EXPECT_TRUE(plain->toggleState());
    EXPECT_EQ(plain->texture(), plain->normalTexture());
}

// The indicator at (160, 0) is 80 × 60, so the tap at 200 across and 30 down lands on it. The
// toggle's up-inside is rewired to a raw QObject, which is later deleted; the node targets go when
// their last shared pointer does, as the weak pointer confirms.
TEST_F(ToolWidgetTest, TargetsThatAreGoneReceiveNothing) {
    auto toggle = KXDrawSpriteToggle::initWithImageNamedNormal("tool_normal", "tool_selected");
    toggle->setPosition(KXDrawUtil::invertPosition({60, 60}));
    holder->addChild(toggle);
    auto indicator = KXDrawIndicator::initWithImageNamedNormal("tool_normal", "tool_selected", {80, 60});
    indicator->setPosition(160, 0);
    holder->addChild(indicator);

    auto nodeTargets = std::make_shared<ToolTargets>();
    wireTargets(*toggle, nodeTargets);
    wireTargets(*indicator, nodeTargets);
    auto* qtTargets = new QtToolTargets;
    toggle->setTouchUpInsideTarget(KXNodeTargetAction(qtTargets, &QtToolTargets::upInside));
    tap(at(60, 60), at(60, 60));
    EXPECT_EQ(qtTargets->upInsides, 1);
    EXPECT_EQ(nodeTargets->ups, 1);

    delete qtTargets;
    const std::weak_ptr<ToolTargets> watch = nodeTargets;
    nodeTargets.reset();
    ASSERT_TRUE(watch.expired());
    tap(at(60, 60), at(60, 60));
    tap(at(200, 30), at(200, 30));
    EXPECT_FALSE(toggle->toggleState()); // flipped twice; no target was needed
    EXPECT_FALSE(indicator->isSelected());
}

TEST_F(ToolWidgetTest, IndicatorFollowsTheFingerAndReportsOnlyAReleaseInside) {
    auto indicator = KXDrawIndicator::initWithImageNamedNormal("tool_normal", "tool_selected", {80, 60});
    holder->addChild(indicator);
    wireTargets(*indicator, targets);
    EXPECT_EQ(indicator->icon()->position(), QPointF(40, -30));
    EXPECT_EQ(indicator->icon()->size(), QSizeF(24, 24));
    EXPECT_EQ(indicator->highlightLine()->position(), QPointF(40, -59));
    EXPECT_FALSE(indicator->isActive());

    scene->beginTouch(1, at(40, 30));
    EXPECT_EQ(targets->downs, 1);
    EXPECT_TRUE(indicator->isSelected());
    EXPECT_EQ(indicator->icon()->texture(), indicator->selectedTexture());
    scene->moveTouch(1, at(200, 150)); // dragged out
    EXPECT_FALSE(indicator->isSelected());
    EXPECT_EQ(indicator->icon()->texture(), indicator->normalTexture());
    scene->moveTouch(1, at(45, 32)); // and back
    EXPECT_TRUE(indicator->isSelected());
    scene->moveTouch(1, at(200, 150));
    scene->endTouch(1, at(200, 150));
    EXPECT_EQ(targets->upInsides, 0);
    EXPECT_EQ(targets->ups, 1);
    EXPECT_FALSE(indicator->isSelected());

    tap(at(40, 30), at(42, 28));
    EXPECT_EQ(targets->upInsides, 1);
    EXPECT_EQ(targets->ups, 2);

    // Disabled, the icon and line fade to 0.2. The down still counts, taking downs from 1 to 2,
    // but up-inside does not.
    indicator->setIsEnabled(false);
    EXPECT_DOUBLE_EQ(indicator->icon()->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(indicator->highlightLine()->alpha(), 0.2);
    tap(at(40, 30), at(40, 30));
    EXPECT_EQ(targets->downs, 2);
    EXPECT_EQ(targets->upInsides, 1);
    EXPECT_EQ(targets->ups, 3); // the release is still reported
}

// Made active, both shrink the icon from 24 to 18 and raise it by 8, to y −22. Only the indicator
// shows its highlight line. The item tints its title and fades it to 0.2, while the indicator's
// title turns black.
TEST_F(ToolWidgetTest, ActiveIndicatorAndItemMoveTheirIconUpAndKeepTheSelectedPicture) {
    auto indicator = KXDrawIndicator::initWithImageNamedNormal("tool_normal", "tool_selected", {80, 60});
    holder->addChild(indicator);
    auto item = KXDrawToolItem::initWithImageNamedNormal("tool_normal", "tool_selected", "t", {80, 60});
    item->setPosition(100, 0);
    holder->addChild(item);

    indicator->setActive(true);
    item->setActive(true);
    // Half a second lets the icon's move finish before sizes and positions are read.
    run(0.5);
    for (const SpriteNodePtr& icon : {indicator->icon(), item->icon()}) {
        EXPECT_EQ(icon->size(), QSizeF(18, 18));
        EXPECT_DOUBLE_EQ(icon->position().y(), -(30 - 8));
    }
    EXPECT_FALSE(indicator->highlightLine()->isHidden());
    EXPECT_TRUE(item->highlightLine()->isHidden());
    EXPECT_EQ(indicator->title()->fontColor(), QColor(Qt::black));
    EXPECT_EQ(item->title()->fontColor(), QColor("#fc6970"));
    EXPECT_DOUBLE_EQ(item->title()->alpha(), 0.2);

    // While active, letting go keeps the selected picture.
    tap(at(40, 22), at(40, 22));
    // The release clears the selection, but the icon keeps the selected texture.
    EXPECT_FALSE(indicator->isSelected());
    EXPECT_EQ(indicator->icon()->texture(), indicator->selectedTexture());

    indicator->setActive(false);
    item->setActive(false);
    run(0.5); // a move still running would pull the icon away again
    for (const SpriteNodePtr& icon : {indicator->icon(), item->icon()}) {
        EXPECT_EQ(icon->size(), QSizeF(24, 24));
        EXPECT_EQ(icon->position(), QPointF(40, -30));
    }
    EXPECT_TRUE(indicator->highlightLine()->isHidden());
    // Once inactive again, the item hides its title.
    EXPECT_TRUE(item->title()->isHidden());
    EXPECT_EQ(indicator->icon()->texture(), indicator->normalTexture());
}
