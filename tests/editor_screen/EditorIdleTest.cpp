// An idle editor page costs its ticks and no painting: the scene view repaints nothing while
// nothing on the page moves, and paints again, only where things change, when an element is
// selected (its scale knob turns) or dragged. The test steps the view by hand.
#include "EditorSessionFixture.h"

#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawEntity.h"
#include "support/PaintCounter.h"

#include <QTest>

using namespace EditorSessionTest;

namespace {

class EditorIdle : public EditorSession {
  protected:
    // One tick of the editor's view, as its timer runs it, and the repaints it asked for.
    int step(SceneView* view, PaintCounter& paints) {
        view->step(1.0 / 30);
        AnimationClock::advance(33);
        return paints.take();
    }
    // Steps until a step paints nothing (fade-ins and drops end); false if that never comes.
    bool settle(SceneView* view, PaintCounter& paints) {
        for (int i = 0; i < 90; ++i)
            if (step(view, paints) == 0)
                return true;
        return false;
    }
    static QRect shownRect(SceneView* view, const SceneNodePtr& node) {
        const QRectF f = node->parent()->transformToRoot().mapRect(node->calculateAccumulatedFrame());
        return QRectF(view->convertPointFromScene(f.topLeft()), view->convertPointFromScene(f.bottomRight()))
            .normalized()
            .toAlignedRect()
            .intersected(view->rect());
    }
    static bool covers(const QRegion& region, const QRect& rect) {
        return (QRegion(rect) - region).isEmpty();
    }
};

TEST_F(EditorIdle, TheScenesTimerRunsOnEverySecondDisplayRefresh) {
    DrawViewController* editor = open();
    // 2 display refreshes of 60 Hz, about 30 ticks a second, not a tick every 2 ms.
    EXPECT_EQ(editor->skView()->frameInterval(), 33);
    EXPECT_EQ(editor->skView()->preferredFramesPerSecond(), 30);
}

TEST_F(EditorIdle, AnIdlePageStopsPaintingAndPaintsAgainOnSelectionAndDrag) {
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    addProp(editor, QStringLiteral("props/cup.png"), 11);
    addProp(editor, QStringLiteral("props/hat.png"), 12);
    const KXDrawEntityPtr prop = canvas->allDrawEntities().last();
    SceneView* view = editor->skView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    PaintCounter paints(view);
    ASSERT_TRUE(settle(view, paints)) << "the page never came to rest";

    // Idle: the per-frame work and the autosave count go on, nothing is painted.
    const int counter = editor->scene()->counter();
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(step(view, paints), 0) << "idle step " << i;
    EXPECT_EQ(editor->scene()->counter(), (counter + 60) % KXDrawScene::kAutosavePeriod);

    // A tap selects the prop: the tap paints, and so does every step while its scale knob turns,
    // each time around the knob only.
    tapOnScene(editor, prop);
    ASSERT_EQ(canvas->currentDrawEntity(), prop);
    for (int i = 0; i < 5; ++i) {
        ASSERT_GE(step(view, paints), 1) << "selected step " << i;
        EXPECT_FALSE(covers(paints.region(), view->rect())) << "the knob's place only";
        EXPECT_TRUE(covers(paints.region(), shownRect(view, prop->scaleKnob())));
    }

    // A drag moves it: the steps paint where it was and where it is.
    const QRect before = shownRect(view, prop);
    view->setPaused(false); // a paused view takes no touches
    {
        UiDriver::HeldPointer finger(view, before.center());
        finger.moveTo(before.center() + QPoint(40, 20), 4);
        view->step(1.0 / 30);
        finger.release();
    }
    view->setPaused(true);
    const QRect after = shownRect(view, prop);
    ASSERT_NE(after, before) << "the drag moved the prop";
    EXPECT_GE(paints.take(), 1);
    EXPECT_TRUE(covers(paints.region(), before));
    EXPECT_TRUE(covers(paints.region(), after));

    // A tap beside the page drops the selection: the page comes to rest and stops painting.
    const QRect page = editor->canvasSkViewRect().translated(-view->pos());
    const QPoint beside(page.center().x(), page.bottom() + 30);
    ASSERT_LT(beside.y(), view->height());
    view->setPaused(false);
    UiDriver::tapAt(view, beside);
    view->setPaused(true);
    ASSERT_EQ(canvas->currentDrawEntity(), nullptr);
    ASSERT_TRUE(settle(view, paints));
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(step(view, paints), 0) << "idle again, step " << i;
}

} // namespace
