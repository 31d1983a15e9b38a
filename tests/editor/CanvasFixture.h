#pragma once
// The page canvas on an offscreen scene 320 × 480 points (F = 0.5, window 320 × 200, a vertical
// page 400 high), its page's top-left corner at the scene's top-left corner, a recorder as its
// delegate, props and bubbles drawn into the app's resources folder, and touches in canvas points.
#include "EditorTestImages.h"
#include "EditorTestRecords.h"

#include "core/Clock.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawUtil.h"
#include "foundation/Settings.h"
#include "scene/Scene.h"
#include "support/TestHome.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace CanvasTest {

// Everything the canvas tells its delegate, in order.
class CanvasRecorder : public KXDrawBlockCanvasProtocol {
  public:
    void onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity,
                              const QList<QVariantMap>& functions) override {
        calls.append("selected");
        selected.append(entity);
        functionCounts.append(int(functions.size()));
    }
    void onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                               const QString& function) override {
        calls.append("knob:" + function);
        knobEntity = entity;
    }
    void onDrawEntityRemoved(const QJsonObject& record) override {
        calls.append("removed");
        removed.append(record);
    }
    void onDrawEntityUnselected() override { calls.append("unselected"); }
    void modified() override { ++modifiedCount; }
    void onItemsSelected(const QList<std::shared_ptr<KXDrawEntity>>& items) override {
        calls.append("items");
        lassoed = items;
    }
    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    QList<std::shared_ptr<KXDrawEntity>> selected;
    QList<int> functionCounts;
    std::shared_ptr<KXDrawEntity> knobEntity;
    QList<QJsonObject> removed;
    QList<std::shared_ptr<KXDrawEntity>> lassoed;
    int modifiedCount = 0;
};

using EditorTest::pngOf;
using EditorTest::propRecord;

// A bubble's record: a 200 × 120 picture with the given resource data string.
inline QJsonObject bubbleRecord(const QString& file, const QString& data, int id) {
    QJsonObject record = propRecord(file, 200, 120, id);
    record.insert("data", data);
    record.insert("category_id", 72);
    return record;
}

class CanvasFixture : public ::testing::Test {
  protected:
    static constexpr double kW = 320;
    static constexpr double kSceneH = 480;

    void SetUp() override {
        Random::seed(20261213);
        KXDrawUtil::setSceneBounds(QSizeF(kW, kSceneH));
        QDir(Settings::getResourcesDirectory()).removeRecursively();
        QDir(Settings::getResourcesCacheDirectory()).removeRecursively();
        scene = Scene::sceneWithSize(QSizeF(kW, kSceneH));
        canvas = KXDrawBlockCanvas::initWithName(QStringLiteral("DrawBlockCanvas"));
        canvas->setPosition(0, kSceneH);
        scene->addChild(canvas);
        recorder = std::make_shared<CanvasRecorder>();
        canvas->setCanvasDelegate(recorder);
        scene->setUpdateHandler([this](double) { canvas->update(); });
    }
    void TearDown() override {
        scene->cancelAllTouches();
        Random::reset();
    }

    // Draws a picture into the resources folder under its resource path.
    void addLocalPicture(const QString& path, QSize size, QColor colour) {
        TestSupport::writeFile(QDir(Settings::getResourcesDirectory()).filePath(path),
                               pngOf(EditorTest::solid(size, colour)));
    }
    KXDrawEntityPtr addProp(const QString& file, int w, int h, int id, QColor colour = Qt::red) {
        addLocalPicture(file, QSize(w, h), colour);
        return canvas->addDrawEntityFromData(propRecord(file, w, h, id));
    }
    void ticks(int n = 1) {
        for (int i = 0; i < n; ++i)
            scene->tick(1.0 / 30);
    }
    // Lets fades (0.3 s) finish.
    void settleFades() { ticks(12); }

    // ---- touches in canvas points (page top-left at (0, 0), y up)
    QPointF toScene(QPointF canvasPoint) const { return canvasPoint + canvas->position(); }
    SceneNodePtr touchDown(QPointF p, int id = 1) { return scene->beginTouch(id, toScene(p)); }
    void touchMove(QPointF p, int id = 1) { scene->moveTouch(id, toScene(p)); }
    void touchUp(QPointF p, int id = 1) { scene->endTouch(id, toScene(p)); }
    void tap(QPointF p) {
        touchDown(p);
        touchUp(p);
    }
    // Down at `from`, moves in steps (one frame each) to `to`, up at `to`.
    void drag(QPointF from, QPointF to, int steps = 4) {
        touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            touchMove(from + (to - from) * (double(i) / steps));
            ticks();
        }
        touchUp(to);
    }

    ScenePtr scene;
    KXDrawBlockCanvasPtr canvas;
    std::shared_ptr<CanvasRecorder> recorder;
};

} // namespace CanvasTest
