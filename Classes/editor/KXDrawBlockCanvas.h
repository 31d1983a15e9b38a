#pragma once
// The page in edit: a crop node showing one page ("block") of the comic document through a window
// W × H points (H = 400 F, F = W ÷ 640), origin at the page's top-left corner, y up. Its layers, in
// drawing order: background (z 0), the page frame, elements (200: props, characters, groups),
// foreground (490), bubbles (500), special effect (600), the lasso (599) and removal bursts (601).
// A vertical page (800 units high) scrolls inside the window by moving the four lower layers.
//
// The canvas keeps the current element and the lasso selection, runs the per-frame update, carries
// out the element operations, and reads and writes its page through the document library
// (KXComicPage). Touches that fall on the page reach the canvas (elements have interaction off) and
// go to its touch controller; bubbles take theirs from the scene. Everything it has to say goes to a
// weakly held delegate (the draw wizard).
//
// Its code: KXDrawBlockCanvas.cpp (layers, window and scroll, per frame, reset, thumbnails, touches),
// KXDrawBlockCanvasElements.cpp (elements, selection, gestures, operations), KXDrawBlockCanvasBackdrop.cpp
// (background, foreground, effect), KXDrawBlockCanvasPage.cpp (the page read and written) and the
// arithmetic in KXDrawBlockCanvasGeometry.h.
#include "editor/KXCanvasTouchController.h"
#include "editor/KXDrawBlockCanvasProtocol.h"
#include "editor/KXDrawDialog.h"
#include "editor/KXDrawEntity.h"
#include "editor/KXDrawEntityProtocol.h"
#include "editor/KXDrawGroup.h"
#include "editor/KXDrawParticleEffect.h"
#include "scene/CropNode.h"
#include "scene/EmitterNode.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPainterPath>
#include <functional>
#include <memory>
#include <utility>

class KXDrawBlockCanvas;
using KXDrawBlockCanvasPtr = std::shared_ptr<KXDrawBlockCanvas>;
class KXCharacterEntity;

// The phase of a two-finger gesture handed on by the editor scene.
enum class KXGesturePhase { Began, Changed, Ended };

class KXDrawBlockCanvas : public CropNode, public KXDrawEntityProtocol {
  public:
    static constexpr double kMaxScrollStepShare = 0.1; // of the window height per frame
    static constexpr double kThumbnailWidth = 640;
    static constexpr double kThumbnailHeight = 400;
    // userData key of an element whose removal has started: gone for the page while it shrinks.
    static inline const QString kRemovingKey = QStringLiteral("KXDrawBlockCanvasRemoving");

    // A canvas for the scene size published through KXDrawUtil.
    static KXDrawBlockCanvasPtr initWithName(const QString& name);
    KXDrawBlockCanvas() = default; // use the factory
    ~KXDrawBlockCanvas() override;

    void setCanvasDelegate(const std::weak_ptr<KXDrawBlockCanvasProtocol>& delegate) {
        m_canvasDelegate = delegate;
    }
    std::shared_ptr<KXDrawBlockCanvasProtocol> canvasDelegate() const { return m_canvasDelegate.lock(); }

    // ---- geometry
    void setHorizontal();
    void setVertical();
    static int findLayoutType(const QSizeF& pixels);
    int layoutType() const { return m_layoutType; }
    double worldRatio() const { return m_worldRatio; }
    QSizeF blockSize() const { return m_blockSize; }
    double computedBlockWidth() const { return m_computedBlockWidth; }
    double computedBlockHeight() const { return m_computedBlockHeight; }
    double computedBlockHeightVertical() const { return m_computedBlockHeightVertical; }
    // The centre of the visible window in the (possibly scrolled) content layer.
    QPointF getCenterPosition() const;
    void resetRegion();
    void moveRegion(double delta);
    // The scroll offset of a vertical page (0 at its top).
    double regionOffset() const;
    void showVerticalIndicators();
    void hideVerticalIndicators();
    void fadeInVerticalIndicators();
    void fadeOutVerticalIndicators();
    void hideIndicators();
    void restoreIndicatorState();

    qint64 blockIndex() const { return m_blockIndex; }
    void setBlockIndex(qint64 index) { m_blockIndex = index; }

    // ---- layers
    SceneNodePtr bgHolder() const { return m_bgHolder; }
    SceneNodePtr contentHolder() const { return m_contentHolder; }
    SceneNodePtr fgHolder() const { return m_fgHolder; }
    SceneNodePtr dialogHolder() const { return m_dialogHolder; }
    SceneNodePtr specialHolder() const { return m_specialHolder; }
    SpriteNodePtr upIndicator() const { return m_upIndicator; }
    SpriteNodePtr downIndicator() const { return m_downIndicator; }
    ShapeNodePtr dragLineShape() const { return m_dragLineShape; }
    SpriteNodePtr bgImageSprite() const { return m_bgImageSprite; }
    SpriteNodePtr fgImageSprite() const { return m_fgImageSprite; }
    QList<EmitterNodePtr> removalBursts() const;

    // ---- per frame and life cycle
    void update();
    void reset();
    // Before a thumbnail: foreground opaque, placeholders of missing pictures hidden. finishShot
    // puts the editor's look back; pairs may nest, the outermost one counts.
    void prepareForShot();
    void finishShot();
    // The visible window as a thumbnail of the given size (selection, arrows and placeholders left out).
    QImage renderThumbnail(const QSize& size = QSize(int(kThumbnailWidth), int(kThumbnailHeight)));

    // ---- elements
    KXDrawEntityPtr addDrawEntityFromData(const QJsonObject& record);
    std::shared_ptr<KXCharacterEntity> addCharacterEntityFromData(const QJsonObject& document);
    KXDrawDialogPtr addDrawDialogFromData(const QJsonObject& record);
    void setupDrawEntity(const KXDrawEntityPtr& entity);
    double getContentHighestZ() const;
    double getDialogHighestZ() const;
    KXDrawEntityPtr currentDrawEntity() const { return m_currentDrawEntity; }
    QList<KXDrawEntityPtr> selectedItems() const { return m_selectedItems; }
    // Content elements in child order, then bubbles.
    QList<KXDrawEntityPtr> allDrawEntities() const;

    // ---- selection (the touch controller and the panels call these)
    SceneNodePtr nodeWithHighestPriority(const std::vector<SceneNodePtr>& nodes) const;
    SceneNodePtr hitTest(const QPointF& canvasPoint) const;
    // Plain elements whose centres lie in the rectangle of two canvas points (converted into the
    // content layer, so a scrolled page selects what the user sees inside the lasso).
    QList<KXDrawEntityPtr> findEntities(const QPointF& from, const QPointF& to) const;
    void selectEntity(const KXDrawEntityPtr& entity);
    void unselectAllDrawEntities();
    void onItemsSelected(const QList<KXDrawEntityPtr>& items);
    void hideDragLines();
    void drawDragLines(const QPointF& from, const QPointF& to);
    KXCanvasTouchController& touchController() { return m_touch; }

    // ---- gestures (the editor scene hands on its pinch and rotation)
    void handlePinchGesture(KXGesturePhase phase, double scale);
    void handleRotateGesture(KXGesturePhase phase, double rotation);

    // ---- background and foreground
    void setBgImageData(const QJsonObject& record) { m_bgImageData = record; }
    void setFgImageData(const QJsonObject& record) { m_fgImageData = record; }
    QJsonObject bgImageData() const { return m_bgImageData; }
    QJsonObject fgImageData() const { return m_fgImageData; }
    QString bgImage() const { return m_bgImage; }
    QString fgImage() const { return m_fgImage; }
    QColor bgColor() const { return m_bgColor; }
    void setBgImage(const QString& path);
    void setBgColor(const QColor& colour);
    void onBGClearTouched();
    void setFgImage(const QString& path);
    void clearFg();

    // ---- special effect
    void setParticleImage(const QString& image);
    void setParticleType(const QString& type);
    QString particleImage() const { return m_effect.particleImage(); }
    QString particleType() const { return m_effect.particleType(); }
    KXDrawParticleEffect& particleEffect() { return m_effect; }

    // ---- operations
    void duplicateCurrentDrawEntity();
    void resetCurrentDrawEntity();
    void flipCurrentDrawEntity();
    void removeCurrentDrawEntity();
    void removeDrawEntity(const KXDrawEntityPtr& entity, bool withEffect);
    EmitterNodePtr newExplosion() const;
    void shift();
    KXDrawGroupPtr addDrawGroupFromEntities(const QList<KXDrawEntityPtr>& entities);
    void extractDrawGroup(const KXDrawGroupPtr& group);
    void onFunctionGroupRemove();
    void onFunctionGroupFlip();
    void onFunctionGroupGroup();
    void onFunctionGroupUngroup();

    // ---- loading and saving
    // Rebuilds the page from its block; the completion runs once the background is in place (at
    // once when every picture is on the device). Elements whose pictures are not on the device are
    // built in place with a placeholder and get their pictures when fetched.
    void loadFromJSONData(const QJsonObject& block, std::function<void()> completion);
    QJsonObject toJSONData() const;
    KXComicPage toPage() const;
    QJsonArray getEntitiesData() const;
    KXPageBackground getBGData() const;
    std::optional<KXMaterialPicture> getFGData() const;
    // Pictures of the last load still being fetched.
    int pendingPictureCount() const { return m_pendingPictures; }

    // ---- KXDrawEntityProtocol
    void onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity) override;
    void onRotated() override;
    void onScaled() override;
    void onDrawEntityMoved() override;
    void onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                               const QString& function) override;

    // ---- touches
    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;
    void touchesCancelled(const SceneTouchSet& touches) override;

    void modified();

  private:
    friend class KXCanvasTouchController;
    void addChildren();
    void applyGeometry(bool vertical);
    // How the canvas's layers, elements and pictures appear: 0.3 s to the alpha, easing out.
    static SceneActionPtr fadeIn(double alpha = 1.0);
    std::weak_ptr<KXDrawBlockCanvas> weakSelf();
    std::weak_ptr<KXDrawEntityProtocol> selfAsEntityDelegate();
    // A pinch or a turn on the current element (not a bubble): `value` is followed from its value at
    // the start, each change goes to `apply`, and `done` is told at the end.
    void followGesture(KXGesturePhase phase, double value, double& prior, void (KXDrawEntity::*apply)(double),
                       void (KXDrawBlockCanvas::*done)());
    void crossFadeBackground(const SpriteNodePtr& sprite);
    // A colour or the empty page as the background: no picture, no record.
    void fadeInPlainBackground(const SpriteNodePtr& sprite, const QColor& colour);
    SpriteNodePtr spriteForPicture(const QString& path, const QSizeF& size) const;
    void addDrawDialog(const KXDrawDialogPtr& dialog, bool keepZ);
    KXDrawGroupPtr addDrawGroup(const KXDrawGroupPtr& group);
    void fetchPictures(const KXDrawEntityPtr& entity);
    void reportMissingPictures();
    void loadBackground(const KXPageBackground& background, const std::function<void()>& completion);
    void loadForeground(const KXMaterialPicture& picture);
    void setPlaceholdersHidden(bool hidden);
    template <typename F> void tellDelegate(F&& call) const {
        if (const auto d = m_canvasDelegate.lock())
            call(*d);
    }

    QSizeF m_sceneBounds;
    double m_worldRatio = 1;
    QSizeF m_blockSize;
    SceneNodePtr m_bgHolder, m_contentHolder, m_fgHolder, m_dialogHolder, m_specialHolder;
    SpriteNodePtr m_bgImageSprite, m_fgImageSprite;
    SceneTexturePtr m_placeholder;
    ShapeNodePtr m_bg;
    qint64 m_blockIndex = -1;
    int m_layoutType = 1;
    QList<KXDrawEntityPtr> m_selectedItems;
    ShapeNodePtr m_dragLineShape;
    std::pair<QPointF, QPointF> m_dragLineCorners; // of the lasso last drawn
    SpriteNodePtr m_upIndicator, m_downIndicator;
    bool m_upIndicatorVisiblity = false;
    bool m_downIndicatorVisiblity = false;
    KXDrawEntityPtr m_currentDrawEntity;
    double m_computedBlockWidth = 0;
    double m_computedBlockHeight = 0;
    double m_computedBlockHeightVertical = 0;
    double m_priorScale = 0;
    double m_priorRads = 0;
    QString m_bgImage, m_fgImage;
    QJsonObject m_bgImageData, m_fgImageData;
    QColor m_bgColor = Qt::white;
    std::weak_ptr<KXDrawBlockCanvasProtocol> m_canvasDelegate;
    KXDrawParticleEffect m_effect;
    KXCanvasTouchController m_touch{*this};
    double m_fgAlphaBeforeShot = -1;
    int m_shotDepth = 0; // prepareForShot calls not yet finished
    // Loads in flight; a reset starts a new generation, so late fetches leave the next page alone.
    quint64 m_loadGeneration = 0;
    int m_pendingPictures = 0;
    bool m_missingReported = false;
};
