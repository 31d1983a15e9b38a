// The page canvas on an offscreen scene: geometry and layers, stacking, vertical scrolling, touches
// (pick, drag, knob, bands, lasso, taps, cancellation), the operations, groups and backgrounds.
#include "CanvasFixture.h"

#include "editor/KXCharacterEntity.h"
#include "scene/SceneAction.h"
#include "ui/UiRecorder.h"

#include <QImageWriter>
#include <cmath>

using namespace CanvasTest;

namespace {

class Canvas : public CanvasFixture {};

} // namespace

TEST_F(Canvas, GeometryLayersAndStackingOfNewElements) {
    // The default page is horizontal (layout 1), 320 × 200 points, at a world ratio of 0.5. The
    // vertical height of 400 is twice the horizontal block height, and the four holders sit at
    // fixed z levels.
    EXPECT_DOUBLE_EQ(canvas->worldRatio(), 0.5);
    EXPECT_DOUBLE_EQ(canvas->computedBlockHeight(), 200);
    EXPECT_DOUBLE_EQ(canvas->computedBlockHeightVertical(), 400);
    EXPECT_EQ(canvas->blockSize(), QSizeF(320, 200));
    EXPECT_EQ(canvas->layoutType(), 1);
    EXPECT_EQ(canvas->blockIndex(), -1);
    EXPECT_EQ(canvas->contentHolder()->zPosition(), 200);
    EXPECT_EQ(canvas->fgHolder()->zPosition(), 490);
    EXPECT_EQ(canvas->dialogHolder()->zPosition(), 500);
    EXPECT_EQ(canvas->specialHolder()->zPosition(), 600);
    EXPECT_TRUE(canvas->isUserInteractionEnabled());

    // The page's y axis runs downward into negative values. The first element therefore lands at
    // the page centre, x = 320 / 2 and y = −200 / 2.
    const auto first = addProp("props/a.png", 100, 50, 1);
    // A new element's z is derived from its layer: 202 here, above the content holder's 200.
    EXPECT_EQ(first->zPosition(), 202);
    EXPECT_EQ(first->position(), QPointF(160, -100));
    EXPECT_FALSE(first->isUserInteractionEnabled()); // the canvas picks and forwards
    EXPECT_EQ(first->alpha(), 0);                    // fading in
    settleFades();
    EXPECT_EQ(first->alpha(), 1);
    // The next element's z follows the highest z already in the layer and comes out whole, so
    // 250.7 gives 251 rather than something derived from 202.
    first->setZPosition(250.7);
    EXPECT_EQ(addProp("props/b.png", 40, 40, 2)->zPosition(), 251);

    const auto bubble =
        canvas->addDrawDialogFromData(bubbleRecord("bubbles/b.png", "normal|bounds[20,20,160,80]", 9));
    // Bubbles stack in the dialog holder from its 500, as props do from the content holder's 200.
    EXPECT_EQ(bubble->zPosition(), 502);
    EXPECT_TRUE(bubble->isUserInteractionEnabled()); // bubbles take their own touches
    // Each of the three additions, two props and one bubble, reports one modification.
    EXPECT_EQ(recorder->modifiedCount, 3);
}

TEST_F(Canvas, VerticalPageScrollsWithinItsBoundsFromTheBands) {
    // Turning the page vertical doubles its height to 400 points, while the window stays 200 high.
    canvas->setVertical();
    EXPECT_EQ(canvas->blockSize(), QSizeF(320, 400));
    // At offset 0 there is page left below and none above, so only the down indicator shows.
    EXPECT_FALSE(canvas->downIndicator()->isHidden());
    EXPECT_TRUE(canvas->upIndicator()->isHidden());

    // A touch in the bottom band scrolls toward the page's bottom, faster each frame, up to a tenth
    // of the window per frame, and stops at the largest offset.
    touchDown({100, -195});
    ticks(1);
    // The first frame of band scrolling moves only 1.2 points; the speed grows on later frames.
    EXPECT_NEAR(canvas->regionOffset(), 1.2, 1e-9);
    ticks(60);
    // The largest offset is the page's 400 points minus the 200-point window, so the scroll clamps
    // at 200.
    EXPECT_DOUBLE_EQ(canvas->regionOffset(), 200);
    // At the bottom limit the indicators swap: there is page above and none below.
    EXPECT_FALSE(canvas->upIndicator()->isHidden());
    EXPECT_TRUE(canvas->downIndicator()->isHidden());
    touchUp({100, -195});
    ticks(3);
    EXPECT_DOUBLE_EQ(canvas->regionOffset(), 200); // the page keeps its offset

    // New material lands in the middle of what the user sees.
    const auto prop = addProp("props/a.png", 100, 50, 1);
    // The window centre, y = −100, moved down by the 200-point offset gives −300 on the page.
    EXPECT_EQ(prop->position(), QPointF(160, -300));

    // A touch in the top band scrolls back toward offset 0.
    touchDown({100, -5});
    ticks(10);
    EXPECT_GT(canvas->regionOffset(), 0);
    EXPECT_FALSE(canvas->upIndicator()->isHidden());
    ticks(40);
    touchUp({100, -5});
    // The 40 further frames are enough to reach the clamp at 0, where the up indicator hides
    // again.
    EXPECT_DOUBLE_EQ(canvas->regionOffset(), 0);
    EXPECT_TRUE(canvas->upIndicator()->isHidden());
}

TEST_F(Canvas, BandsTopAndBottomOnlyScrollVerticalPages) {
    // Each case gives the page orientation, the touch height, the band bandAt should report (1
    // top, −1 bottom, 0 none) and whether a touch there starts a region scroll.
    struct Case {
        bool vertical;
        double y;
        int band;
        bool scrolls;
    };
    // −21 and −179 sit just outside the bands, so each band is narrower than 21 points from its
    // edge. The horizontal case finds the top band but must not scroll.
    const Case cases[] = {
        {true, -5, 1, true},   {true, -195, -1, true}, {true, -100, 0, false},
        {false, -5, 1, false}, {true, -21, 0, false},  {true, -179, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("vertical %1 y %2").arg(c.vertical).arg(c.y).toStdString());
        // Resetting before each case gives a horizontal, unscrolled page, so no case inherits
        // orientation or offset from the one before.
        canvas->reset();
        if (c.vertical)
            canvas->setVertical();
        EXPECT_EQ(canvas->touchController().bandAt({50, c.y}), c.band);
        touchDown({50, c.y});
        EXPECT_EQ(canvas->touchController().regionStarted(), c.scrolls);
        touchUp({50, c.y});
        // Lifting the finger ends any region scroll, whether or not one started.
        EXPECT_FALSE(canvas->touchController().regionStarted());
    }
}

TEST_F(Canvas, HitTestPrefersHigherZThenLaterChildGroupsAndKnobs) {
    const auto below = addProp("props/a.png", 100, 100, 1);
    const auto above = addProp("props/b.png", 100, 100, 2);
    settleFades();
    // Both props share the page centre; the later one got the higher z and answers the hit test.
    EXPECT_EQ(canvas->hitTest({160, -100}), above);
    below->setZPosition(300);
    // With z 300 the first prop outranks the other's z despite being the earlier child.
    EXPECT_EQ(canvas->hitTest({160, -100}), below);
    below->setZPosition(above->zPosition()); // equal z: the later child wins
    EXPECT_EQ(canvas->hitTest({160, -100}), above);

    // A touch on the selected element's knob picks the knob.
    canvas->selectEntity(above);
    const auto knob = above->scaleKnob();
    // The knob is attached only while its element is selected, so a parent proves it can be hit.
    ASSERT_TRUE(knob->parent());
    // The knob's position is in the element's coordinates and is converted into the canvas's
    // before testing.
    const QPointF knobPoint = canvas->convertPointFromNode(knob->position(), above.get());
    EXPECT_EQ(canvas->hitTest(knobPoint), knob);

    // A touch on a group member picks the group.
    canvas->unselectAllDrawEntities();
    const auto group = canvas->addDrawGroupFromEntities({below, above});
    settleFades();
    // The group replaces its members in the content layer, so a point over the members answers
    // with the group.
    EXPECT_EQ(canvas->hitTest({160, -100}), group);
    // The point near the bottom-left corner lies outside both 50 × 50-point props, so nothing is
    // hit.
    EXPECT_FALSE(canvas->hitTest({10, -190}));
}

TEST_F(Canvas, TapSelectsDragMovesTapOnEmptySpaceUnselects) {
    const auto prop = addProp("props/a.png", 100, 50, 1);
    settleFades();
    // Clearing the recorded calls leaves only what the tap reports.
    recorder->calls.clear();

    tap({160, -100});
    EXPECT_EQ(canvas->currentDrawEntity(), prop);
    EXPECT_TRUE(prop->isSelected());
    EXPECT_EQ(recorder->calls, QStringList{"selected"});
    EXPECT_EQ(recorder->functionCounts.last(), 0); // the canvas never passes functions

    // A drag from a point off its centre moves the element by the finger's displacement.
    drag({170, -95}, {230, -45});
    // The finger moves (+60, +50) and the centre follows from (160, −100) to (220, −50). The grab
    // point's offset from the centre does not matter.
    EXPECT_EQ(prop->position(), QPointF(220, -50));
    EXPECT_TRUE(prop->isSelected());

    // Dragging on empty space moves the selected element as well and keeps it selected.
    drag({20, -150}, {0, -130});
    // The finger moves (−20, +20), so the still-selected element goes from (220, −50) to (200,
    // −30).
    EXPECT_EQ(prop->position(), QPointF(200, -30));
    EXPECT_EQ(canvas->currentDrawEntity(), prop);

    // Dragged past the edges the centre stays on the page, at least 10 points of the outline too
    // (its frame: 33 points and the stroke's half width at each edge).
    drag({200, -30}, {-100, 300});
    // The finger moves (−300, +330). x would reach −100 and is held at the left edge 0. y would
    // reach 300 and is held at 17.5 − 10 = 7.5, where 10 points of the 35-point frame's lower half
    // remain below the top edge.
    EXPECT_EQ(prop->position(), QPointF(0, 35.0 / 2 - 10));

    // After the last drag the element sits near (0, 7.5), far from (300, −190), so this tap lands
    // on empty space.
    tap({300, -190});
    EXPECT_FALSE(canvas->currentDrawEntity());
    EXPECT_FALSE(prop->isSelected());
    EXPECT_EQ(recorder->calls.last(), "unselected");
}

TEST_F(Canvas, SelectingRaisesTheElementAboveItsLayer) {
    const auto a = addProp("props/a.png", 100, 100, 1);
    const auto b = addProp("props/b.png", 100, 100, 2);
    // Each prop is 50 × 50 points, so a covers x 75 to 125 and b covers 115 to 165. They overlap
    // only between 115 and 125.
    a->setPosition(100, -100);
    b->setPosition(140, -100);
    settleFades();
    tap({90, -100}); // only a is under the finger
    EXPECT_EQ(canvas->currentDrawEntity(), a);
    EXPECT_GT(a->zPosition(), b->zPosition());
    // At x = 120 both props are under the point, so a answering shows that selecting raised it
    // over b.
    EXPECT_EQ(canvas->hitTest({120, -100}), a);
}

TEST_F(Canvas, TheSpinnerKnobTakesTheWholeTouchAndScalesAndTurns) {
    const auto prop = addProp("props/a.png", 100, 50, 1);
    settleFades();
    tap({160, -100});
    const auto knob = prop->scaleKnob();
    const QPointF corner = canvas->convertPointFromNode(knob->position(), prop.get());
    touchDown(corner);
    // The controller holds the knob for the whole touch, so later moves go to the knob and not to
    // the element.
    EXPECT_EQ(canvas->touchController().hackButton(), knob);
    EXPECT_TRUE(prop->scaleKnobDragStarted());
    // Out to twice the half diagonal along the same direction: scale 2, no turn.
    const QPointF centre = prop->position();
    // The finger goes out along the centre-to-knob direction to twice the knob's distance from the
    // centre.
    const QPointF far = centre + (corner - centre) * 2;
    touchMove(far);
    EXPECT_EQ(prop->position(), centre); // the knob moved nothing
    touchMove({far.x(), far.y() - 300}); // the finger leaves the knob: the knob still has it
    touchUp(far);
    // Lifting releases the knob from the controller and ends the element's knob drag.
    EXPECT_FALSE(canvas->touchController().hackButton());
    EXPECT_FALSE(prop->scaleKnobDragStarted());
    // The scale is the finger's distance from the centre over the frame's half diagonal, hypot(29,
    // 16.5) ≈ 33.37. That is 2 × hypot(27, 14.5) ≈ 61.29 over 33.37, about 1.84.
    const double expected = std::hypot(corner.x() - centre.x(), corner.y() - centre.y()) * 2 /
                            std::hypot((0.5 * 100 + 8) / 2, (0.5 * 50 + 8) / 2);
    EXPECT_NEAR(prop->getActualScale(), expected, 1e-3);
    // The knob's corner lies 2 points inside the outline's, so the turn is that small difference.
    EXPECT_NEAR(prop->getRotation(), std::atan2(-14.5, 27) - std::atan2(-25, 50), 1e-3);
    EXPECT_EQ(canvas->currentDrawEntity(), prop); // a knob touch keeps the selection
}

TEST_F(Canvas, LassoSelectsPlainElementsOnly) {
    const auto a = addProp("props/a.png", 60, 60, 1);
    const auto b = addProp("props/b.png", 60, 60, 2);
    a->setPosition(80, -80);
    b->setPosition(240, -120);
    settleFades();

    // Around one prop: fully selected, as by a tap.
    drag({40, -40}, {120, -120});
    // A lasso around a single prop selects it as a tap would, with its spinner attached.
    EXPECT_EQ(canvas->currentDrawEntity(), a);
    // The attached knob shows full selection, as a tap would give.
    EXPECT_TRUE(a->scaleKnob()->parent());
    // The lasso line is hidden again once the finger lifts.
    EXPECT_TRUE(canvas->dragLineShape()->isHidden());
    // The tap on empty space clears the selection before the next lasso.
    tap({310, -170});

    // Around both: outlines only, and the group bar is asked for.
    drag({40, -40}, {300, -170});
    // The rectangle from (40, −40) to (300, −170) encloses both 30 × 30-point props at (80, −80)
    // and (240, −120).
    EXPECT_EQ(canvas->selectedItems().size(), 2);
    EXPECT_FALSE(canvas->currentDrawEntity());
    EXPECT_TRUE(a->selectedOutline()->parent());
    EXPECT_FALSE(a->scaleKnob()->parent());
    // Several lassoed elements are reported as "items", so the group bar can be shown for them.
    EXPECT_EQ(recorder->calls.last(), "items");
    EXPECT_EQ(recorder->lassoed.size(), 2);
    // The tap on empty space clears the multiple selection as well.
    tap({310, -25});
    EXPECT_TRUE(canvas->selectedItems().isEmpty());

    // The lasso is drawn while the finger moves, dashed, above the elements.
    touchDown({40, -40});
    touchMove({130, -130});
    // A frame has to pass before the line is drawn.
    ticks();
    ASSERT_TRUE(canvas->dragLineShape());
    EXPECT_FALSE(canvas->dragLineShape()->isHidden());
    // At 599 the lasso sits above the elements and the dialogs at 500, and just under the special
    // holder's 600.
    EXPECT_EQ(canvas->dragLineShape()->zPosition(), 599);
    EXPECT_EQ(canvas->dragLineShape()->lineDashPattern(), (QList<qreal>{4, 4}));
    touchUp({130, -130});
}

TEST_F(Canvas, LassoStartsOnlyOnARealVerticalMoveOutsideTheBands) {
    // Each case names a move, its start and end points, and whether it should start a lasso.
    struct Case {
        const char* name;
        QPointF from, to;
        bool lasso;
    };
    const Case cases[] = {
        {"diagonal", {40, -40}, {120, -120}, true},
        {"exactly horizontal", {40, -60}, {200, -60}, false},
        {"from the top edge", {40, 0}, {120, -120}, false},
        {"from the top band", {40, -5}, {120, -120}, false},
        {"from the bottom band", {40, -195}, {120, -120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lasso needs vertical movement, and a start outside the bands and off the page's top
        // edge.
        touchDown(c.from);
        touchMove(c.to);
        EXPECT_EQ(canvas->touchController().dragStarted(), c.lasso);
        touchUp(c.to);
        // Lifting the finger always ends the lasso state.
        EXPECT_FALSE(canvas->touchController().dragStarted());
    }
}

TEST_F(Canvas, ACancelledTouchEndsLikeALiftedOne) {
    touchDown({40, -40});
    touchMove({120, -120});
    ASSERT_TRUE(canvas->touchController().dragStarted());
    // A cancelled touch clears the lasso state just as lifting does.
    scene->cancelTouch(1);
    EXPECT_FALSE(canvas->touchController().dragStarted());

    canvas->setVertical();
    touchDown({50, -195});
    ASSERT_TRUE(canvas->touchController().regionStarted());
    scene->cancelTouch(1);
    // A cancelled touch in a band stops the region scroll too.
    EXPECT_FALSE(canvas->touchController().regionStarted());
    const double offset = canvas->regionOffset();
    ticks(5);
    // Further frames leave the offset where the cancel found it, so the scroll does not continue
    // on its own.
    EXPECT_EQ(canvas->regionOffset(), offset); // the scroll stopped
}

TEST_F(Canvas, OnAScrolledPageDragsAndLassosFollowWhatTheUserSees) {
    canvas->setVertical();
    // A negative argument scrolls down the page: −150 gives offset +150.
    canvas->moveRegion(-150); // scrolled 150 points down the page
    ASSERT_DOUBLE_EQ(canvas->regionOffset(), 150);
    const auto prop = addProp("props/a.png", 60, 60, 1);
    settleFades();
    // The window centre, y = −100, lies 150 points further down the page at −250.
    EXPECT_EQ(prop->position(), QPointF(160, -250)); // shown at the window's centre
    // Hit tests take window coordinates: the window point (160, −100) finds the prop at page y
    // −250.
    EXPECT_EQ(canvas->hitTest({160, -100}), prop);

    drag({160, -100}, {200, -60});
    // The finger moves (+40, +40), so the prop goes from (160, −250) to (200, −210) on the page.
    EXPECT_EQ(prop->position(), QPointF(200, -210)); // under the finger
    tap({20, -150});

    // In window coordinates the prop sits at (200, −60), inside the lasso from (150, −30) to (250,
    // −90). A lone enclosed element becomes the current one.
    drag({150, -30}, {250, -90});
    EXPECT_EQ(canvas->currentDrawEntity(), prop);
}

TEST_F(Canvas, RemovalTellsAtOnceShrinksThenBurstsAndTheBurstLeaves) {
    const auto prop = addProp("props/a.png", 100, 50, 1);
    settleFades();
    canvas->selectEntity(prop);
    recorder->calls.clear();
    canvas->removeCurrentDrawEntity();
    // The removal is reported at once, before any animation ends, with the element's record.
    EXPECT_EQ(recorder->calls, QStringList{"removed"});
    EXPECT_EQ(recorder->removed.first().value("filename").toString(), "props/a.png");
    EXPECT_FALSE(canvas->currentDrawEntity());
    EXPECT_TRUE(prop->parent()); // still shrinking
    // The element has already left the saved document and the hit test while it is still shown
    // shrinking.
    EXPECT_TRUE(canvas->toJSONData().value("entities").toArray().isEmpty());
    EXPECT_FALSE(canvas->hitTest({160, -100}));

    // Ten frames finish the shrink. The element then leaves its parent and a burst appears in its
    // place.
    ticks(10);
    EXPECT_FALSE(prop->parent());
    const auto bursts = canvas->removalBursts();
    ASSERT_EQ(bursts.size(), 1);
    // The burst at 601 sits just above the special holder's 600.
    EXPECT_EQ(bursts.first()->zPosition(), 601);
    EXPECT_EQ(bursts.first()->position(), QPointF(160, -100));
    EXPECT_EQ(bursts.first()->numParticlesToEmit, 20);
    // The default page is plain white with no picture, so the burst uses alpha blending.
    EXPECT_EQ(bursts.first()->particleBlendMode, SceneBlendMode::Alpha); // plain white page

    ticks(75); // 20 births in 1/15 s, each living 2 s
    EXPECT_TRUE(canvas->removalBursts().isEmpty());
}

TEST_F(Canvas, BurstsGlowOnAPictureOrAColouredPage) {
    // Each newExplosion call reads the page's background at that moment.
    EXPECT_EQ(canvas->newExplosion()->particleBlendMode, SceneBlendMode::Alpha);
    canvas->setBgColor(QColor(255, 255, 255)); // white by another route
    EXPECT_EQ(canvas->newExplosion()->particleBlendMode, SceneBlendMode::Alpha);
    canvas->setBgColor(QColor("#336699"));
    // A page colour other than white switches the burst to additive blending, with a colour blend
    // factor of 0.2.
    EXPECT_EQ(canvas->newExplosion()->particleBlendMode, SceneBlendMode::Add);
    EXPECT_DOUBLE_EQ(canvas->newExplosion()->particleColorBlendFactor, 0.2);
}

TEST_F(Canvas, DuplicateCopiesScaleTurnAndFlipNearTheCentre) {
    const auto prop = addProp("props/a.png", 100, 50, 1);
    // The scale, turn and mirroring set here should all be carried over to each copy.
    prop->setScale(1.5);
    prop->setRotation(0.4);
    prop->flip();
    canvas->selectEntity(prop);
    for (int i = 0; i < 10; ++i) {
        canvas->duplicateCurrentDrawEntity();
        // Each duplicate is appended as the content layer's last child.
        const auto copy = std::static_pointer_cast<KXDrawEntity>(canvas->contentHolder()->children().back());
        ASSERT_NE(copy, prop);
        // Every one of the ten copies lands within 16 points of the page centre (160, −100) on
        // each axis.
        EXPECT_LE(std::abs(copy->position().x() - 160), 16);
        EXPECT_LE(std::abs(copy->position().y() + 100), 16);
        EXPECT_NEAR(copy->getActualScale(), 1.5, 1e-9);
        EXPECT_NEAR(copy->getRotation(), 0.4, 1e-9);
        EXPECT_EQ(copy->flipState(), -1);
        // Mirroring shows as a negative x scale on the copy's inner content holder.
        EXPECT_LT(copy->contentHolder()->xScale(), 0);
    }
    canvas->unselectAllDrawEntities();
    canvas->duplicateCurrentDrawEntity(); // nothing selected: nothing
    // The original plus ten copies make 11. The call with nothing selected added none.
    EXPECT_EQ(canvas->contentHolder()->childCount(), 11);
}

TEST_F(Canvas, ShiftCyclesThroughTheContentLayer) {
    // Nothing selected and a character first: nothing happens.
    QJsonObject character{{"properties", QJsonObject{{"width", 512}, {"height", 512}}}};
    const auto person = canvas->addCharacterEntityFromData(character);
    canvas->unselectAllDrawEntities();
    canvas->shift();
    EXPECT_FALSE(canvas->currentDrawEntity());

    // Reset clears the character, so the props below are the only children.
    canvas->reset();
    const auto a = addProp("props/a.png", 40, 40, 1);
    const auto b = addProp("props/b.png", 40, 40, 2);
    // With nothing selected, shift picks the content layer's first child.
    canvas->shift();
    EXPECT_EQ(canvas->currentDrawEntity(), a);
    canvas->shift();
    EXPECT_EQ(canvas->currentDrawEntity(), b);
    canvas->shift(); // from the last child back to the first
    EXPECT_EQ(canvas->currentDrawEntity(), a);

    // A new group becomes the current element.
    const auto group = canvas->addDrawGroupFromEntities({a, b});
    ASSERT_EQ(canvas->currentDrawEntity(), group);
    canvas->shift(); // a group stays
    EXPECT_EQ(canvas->currentDrawEntity(), group);
}

TEST_F(Canvas, GroupingAndUngroupingARotatedMirroredGroup) {
    const auto a = addProp("props/a.png", 100, 40, 1); // 50 × 20 points
    const auto b = addProp("props/b.png", 40, 40, 2);  // 20 × 20 points
    a->setPosition(100, -80);
    b->setPosition(200, -120);
    b->setRotation(0.3);
    settleFades();
    drag({60, -50}, {260, -160});
    ASSERT_EQ(canvas->selectedItems().size(), 2);
    // Grouping takes the lassoed selection.
    canvas->onFunctionGroupGroup();

    const auto group = std::dynamic_pointer_cast<KXDrawGroup>(canvas->currentDrawEntity());
    ASSERT_TRUE(group);
    // Grouping takes the members out of the content layer and into the group.
    EXPECT_FALSE(a->parent());
    EXPECT_FALSE(b->parent());
    EXPECT_TRUE(canvas->selectedItems().isEmpty());
    EXPECT_EQ(group->members().size(), 2);
    for (const auto& member : group->members())
        EXPECT_TRUE(member->isGroupChild());

    // Where each member shows on the page, before ungrouping.
    group->setScale(1.5);
    group->setRotation(0.5);
    canvas->flipCurrentDrawEntity();
    // The members' centres on the page are recorded here and compared with where the ungrouped
    // elements end up.
    QList<QPointF> shown;
    for (const auto& member : group->members())
        shown.append(canvas->contentHolder()->convertPointFromNode(QPointF(0, 0), member.get()));

    // Ungrouping removes the group and leaves nothing selected.
    canvas->onFunctionGroupUngroup();
    EXPECT_FALSE(group->parent());
    EXPECT_FALSE(canvas->currentDrawEntity());
    QList<KXDrawEntityPtr> back;
    for (const SceneNodePtr& child : canvas->contentHolder()->children())
        back.append(std::static_pointer_cast<KXDrawEntity>(child));
    ASSERT_EQ(back.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The members come back as plain KXDrawEntity objects, not some subtype.
        EXPECT_TRUE(SceneNode::isExactly<KXDrawEntity>(back[i]));
        EXPECT_FALSE(back[i]->isGroupChild());
        EXPECT_NEAR(back[i]->position().x(), shown[i].x(), 1e-6);
        EXPECT_NEAR(back[i]->position().y(), shown[i].y(), 1e-6);
        // Each member had scale 1 of its own, so the group's 1.5 is all that remains.
        EXPECT_NEAR(back[i]->getActualScale(), 1.5, 1e-6);
        EXPECT_EQ(back[i]->flipState(), -1);
    }
    // The group's turn adds to each member's own (mirrored with the group), to a whole degree.
    EXPECT_NEAR(back[0]->getRotation(), 0.5, 0.02);
    EXPECT_NEAR(back[1]->getRotation(), 0.5 - 0.3, 0.03);
    EXPECT_GT(back[1]->zPosition(), back[0]->zPosition()); // each on top in turn
}

TEST_F(Canvas, GroupRemovalAndFlipOnlyWhenTheyApply) {
    const auto a = addProp("props/a.png", 40, 40, 1);
    const auto b = addProp("props/b.png", 40, 40, 2);
    canvas->onFunctionGroupGroup(); // no lasso selection: nothing
    EXPECT_EQ(canvas->contentHolder()->childCount(), 2);
    // Calling onItemsSelected directly stands in for a lasso around both props.
    canvas->onItemsSelected({a, b});
    canvas->onFunctionGroupRemove();
    // Removing the lassoed selection reports each element once.
    EXPECT_EQ(recorder->count("removed"), 2);
    EXPECT_TRUE(canvas->selectedItems().isEmpty());
    ticks(12);
    // Twelve frames let both shrink animations end, after which the content layer is empty.
    EXPECT_EQ(canvas->contentHolder()->childCount(), 0);
}

TEST_F(Canvas, PicturesAreClassifiedByTheirProportion) {
    struct Case {
        // Each case pairs a picture size with the layout type findLayoutType should return.
        QSizeF size;
        int type;
    };
    // Only a width-to-height ratio near 1.6 (1, horizontal) or 0.8 (2, vertical) qualifies,
    // whatever the pixel count. 650 × 400 (1.625) still passes, 660 × 400 (1.65) does not, and a
    // zero side gives −1.
    const Case cases[] = {{{640, 400}, 1}, {{1280, 800}, 1}, {{640, 800}, 2},
                          {{320, 400}, 2}, {{500, 500}, -1}, {{640, 0}, -1},
                          {{0, 400}, -1},  {{650, 400}, 1},  {{660, 400}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.size.width()).arg(c.size.height()).toStdString());
        EXPECT_EQ(KXDrawBlockCanvas::findLayoutType(c.size), c.type);
    }
}

TEST_F(Canvas, BackgroundPicturesTurnThePageAndColoursAndClearingKeepIt) {
    const QString tall = QDir(Settings::getResourcesDirectory()).filePath("bgs/tall.png");
    const QString wide = QDir(Settings::getResourcesDirectory()).filePath("bgs/wide.png");
    const QString square = QDir(Settings::getResourcesDirectory()).filePath("bgs/square.png");
    // The three pictures are written into the resources directory in tall, wide and square
    // proportions before any is set.
    TestSupport::writeFile(tall, pngOf(EditorTest::solid({640, 800}, Qt::blue)));
    TestSupport::writeFile(wide, pngOf(EditorTest::solid({640, 400}, Qt::green)));
    TestSupport::writeFile(square, pngOf(EditorTest::solid({500, 500}, Qt::yellow)));

    // A tall background picture turns the page vertical and shows the down indicator.
    canvas->setBgImage(tall);
    EXPECT_EQ(canvas->layoutType(), 2);
    EXPECT_FALSE(canvas->downIndicator()->isHidden());
    settleFades();
    // After the fade the tall picture is fitted to the 320 × 400-point vertical page.
    EXPECT_EQ(canvas->bgImageSprite()->size(), QSizeF(320, 400));
    EXPECT_EQ(canvas->bgHolder()->childCount(), 1); // the old sprite left after the fade

    canvas->setBgImage(square); // neither: the page keeps its orientation
    EXPECT_EQ(canvas->layoutType(), 2);
    canvas->setBgImage(wide);
    EXPECT_EQ(canvas->layoutType(), 1);

    // Setting a colour drops the background picture, and the background record then has the colour
    // kind.
    canvas->setBgColor(QColor("#102030"));
    EXPECT_TRUE(canvas->bgImage().isEmpty());
    EXPECT_EQ(canvas->getBGData().kind, KXPageBackground::Kind::Colour);
    canvas->setBgImage(wide);
    // Setting a picture puts the colour back to white.
    EXPECT_EQ(canvas->bgColor(), QColor(Qt::white));

    canvas->setVertical();
    // Clearing the background keeps the vertical page. The fill sprite takes the full 320 × 400
    // and centres at (160, −200).
    canvas->onBGClearTouched();
    settleFades();
    EXPECT_EQ(canvas->bgImageSprite()->size(), QSizeF(320, 400));
    EXPECT_EQ(canvas->bgImageSprite()->position(), QPointF(160, -200));
    EXPECT_EQ(canvas->layoutType(), 2);
}

TEST_F(Canvas, ANewForegroundReplacesTheOldAtOnceAndShowsOpaqueInThumbnails) {
    const QString first = QDir(Settings::getResourcesDirectory()).filePath("fg/one.png");
    const QString second = QDir(Settings::getResourcesDirectory()).filePath("fg/two.png");
    TestSupport::writeFile(first, pngOf(EditorTest::solid({64, 40}, Qt::blue)));
    TestSupport::writeFile(second, pngOf(EditorTest::solid({64, 40}, Qt::red)));
    canvas->setFgImage(first);
    settleFades();
    const auto old = canvas->fgImageSprite();
    // A settled foreground shows at 0.8 opacity.
    EXPECT_NEAR(old->alpha(), 0.8, 1e-9);
    canvas->setFgImage(second);
    // The old foreground drops to alpha 0 at once, while the new one fades in.
    EXPECT_EQ(old->alpha(), 0);
    settleFades();
    // The old sprite leaves its parent once the fades settle.
    EXPECT_FALSE(old->parent());
    EXPECT_NEAR(canvas->fgImageSprite()->alpha(), 0.8, 1e-9);

    // A thumbnail renders the foreground at full opacity, so the centre pixel is pure red, and
    // then restores 0.8.
    const QImage shot = canvas->renderThumbnail(QSize(64, 40));
    EXPECT_EQ(shot.pixelColor(32, 20), QColor(Qt::red)); // opaque in the thumbnail
    EXPECT_NEAR(canvas->fgImageSprite()->alpha(), 0.8, 1e-9);

    canvas->clearFg();
    settleFades();
    // Clearing empties the foreground holder once its fade ends.
    EXPECT_EQ(canvas->fgHolder()->childCount(), 0);
    const int before = recorder->modifiedCount;
    canvas->clearFg(); // nothing to clear: still a change report
    EXPECT_EQ(recorder->modifiedCount, before + 1);
}

TEST_F(Canvas, ResetGivesAnEmptyHorizontalUnscrolledPage) {
    canvas->setVertical();
    canvas->moveRegion(-80);
    // Each state set here is one that reset must undo.
    canvas->setBlockIndex(3);
    addProp("props/a.png", 40, 40, 1);
    canvas->addDrawDialogFromData(bubbleRecord("bubbles/b.png", "normal|bounds[20,20,160,80]", 9));
    canvas->setParticleImage("snow");
    canvas->setParticleType("snow");
    canvas->setBgColor(Qt::black);
    canvas->reset();
    EXPECT_EQ(canvas->layoutType(), 1);
    EXPECT_EQ(canvas->regionOffset(), 0);
    EXPECT_EQ(canvas->blockIndex(), -1);
    EXPECT_TRUE(canvas->particleType().isEmpty());
    EXPECT_EQ(canvas->contentHolder()->childCount(), 0);
    EXPECT_EQ(canvas->dialogHolder()->childCount(), 0);
    EXPECT_EQ(canvas->bgColor(), QColor(Qt::white));
    // After reset the background holder still holds one child, the white page's.
    EXPECT_EQ(canvas->bgHolder()->childCount(), 1);
    EXPECT_TRUE(canvas->upIndicator()->isHidden());
    EXPECT_TRUE(canvas->downIndicator()->isHidden());
}

TEST_F(Canvas, BubblesTakeTheirOwnTouchesAndIgnoreGestures) {
    const auto bubble =
        canvas->addDrawDialogFromData(bubbleRecord("bubbles/b.png", "normal|bounds[20,20,160,80]", 9));
    // The bubble's picture is written only after the bubble exists.
    addLocalPicture("bubbles/b.png", {200, 120}, Qt::white);
    settleFades();
    // touchDown returns the node that took the touch; bubbles take their own touches instead of
    // going through the canvas's pick.
    const SceneNodePtr owner = touchDown({160, -100});
    EXPECT_EQ(owner, bubble);
    touchMove({180, -90});
    touchUp({180, -90});
    EXPECT_EQ(canvas->currentDrawEntity(), bubble);
    // The finger moved (+20, +10), so the bubble's centre moves from (160, −100) to (180, −90).
    EXPECT_EQ(bubble->position(), QPointF(180, -90));

    const double scale = bubble->getActualScale();
    // Pinch and rotate gestures change neither the bubble's scale nor its turn.
    canvas->handlePinchGesture(KXGesturePhase::Began, 1);
    canvas->handlePinchGesture(KXGesturePhase::Changed, 2);
    canvas->handleRotateGesture(KXGesturePhase::Began, 0);
    canvas->handleRotateGesture(KXGesturePhase::Changed, 1);
    EXPECT_EQ(bubble->getActualScale(), scale);
    EXPECT_EQ(bubble->getRotation(), 0);
}

TEST_F(Canvas, BubbleTextIsCappedWithAToast) {
    // toasts records the toasts shown while it exists.
    UiRecorder toasts;
    const auto bubble =
        canvas->addDrawDialogFromData(bubbleRecord("bubbles/b.png", "normal|bounds[20,20,160,80]", 9));
    // Text of exactly 500 characters is accepted without a toast.
    EXPECT_TRUE(bubble->setText(QString(500, QChar('a'))));
    EXPECT_TRUE(toasts.toasts().isEmpty());
    // Longer text is refused with false, but its first 500 characters are still kept and one toast
    // is shown.
    EXPECT_FALSE(bubble->setText(QString(600, QChar('b'))));
    EXPECT_EQ(bubble->getText(), QString(500, QChar('b')));
    EXPECT_EQ(toasts.toasts().size(), 1);
}
