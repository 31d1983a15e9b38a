#pragma once
// One element placed on the page in edit: a picked prop or sticker, still or a sprite sheet, moved,
// scaled, turned and flipped by touch. The picture sits in a content holder that carries scale
// (F × the document scale), rotation and mirror; the element node itself keeps scale 1 and rotation
// 0 and its position is the element's centre in the canvas's content layer (y up, page top at 0).
// A selected element shows an outline and its knobs (sprite buttons). The document form is the
// document library's element object; the element converts to and from it.
//
// A picture that is not on the device (still downloading, or its fetch failed) shows a placeholder
// box named kPlaceholderName; the canvas hides every placeholder before a thumbnail is taken.
#include "document/KXComicPage.h"
#include "editor/KXDrawAnimatedSprite.h"
#include "editor/KXDrawEntityProtocol.h"
#include "editor/KXDrawSpriteButton.h"
#include "scene/EffectNode.h"
#include "scene/ShapeNode.h"

#include <QColor>
#include <QJsonObject>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <optional>

class KXDrawEntity;
using KXDrawEntityPtr = std::shared_ptr<KXDrawEntity>;

class KXDrawEntity : public EffectNode {
  public:
    static inline const QString kPlaceholderName = QStringLiteral("KXDrawEntityPicturePlaceholder");
    // The range of scales taken from a document.
    static constexpr double kMinDocumentScale = 0.001;
    static constexpr double kMaxDocumentScale = 1000;

    // A new, unselected, enabled element of the material record on a page shown blockBounds large.
    static KXDrawEntityPtr initWithData(const QJsonObject& record, const QSizeF& blockBounds);
    // An element from its document object; null for any other kind of object.
    static KXDrawEntityPtr fromJSONData(const QJsonObject& object, const QSizeF& blockBounds);
    static KXDrawEntityPtr fromEntityObject(const KXEntityObject& object, const QSizeF& blockBounds);

    KXDrawEntity() = default; // use the factories
    ~KXDrawEntity() override;

    // ---- document form
    virtual KXElementObject elementObject() const;
    QJsonObject toJSONData() const { return KXElementObjects::write(elementObject()); }
    // The resource paths of the pictures the element draws (below the resources folder).
    virtual QStringList picturePaths() const;
    // Reads the pictures again (after a fetch); a picture still missing keeps its placeholder.
    virtual void reloadPicture();
    bool isPictureMissing() const;

    // ---- geometry
    double worldRatio() const;
    QSizeF blockBounds() const { return m_blockBounds; }
    QSizeF initialOutlineSize() const { return m_initialOutlineSize; }
    const QJsonObject& data() const { return m_data; }
    EffectNodePtr contentHolder() const { return m_contentHolder; }
    KXDrawAnimatedSpritePtr sprite() const { return m_sprite; }
    ShapeNodePtr selectedOutline() const { return m_selectedOutline; }

    // ---- transforms
    double getScale() const; // the holder's y scale
    virtual double getActualScale() const;
    virtual void setScale(double scale);
    double getRotation() const;
    virtual void setRotation(double radians);
    void handleRotationRads(double delta);
    virtual void handlePinchRatio(double delta);
    virtual void flip();
    int flipState() const { return m_flipState; }
    virtual void setFlipState(int state);
    void resetChanges();
    std::optional<KXDocumentColor> colorize() const { return m_colorize; }
    void setColorize(std::optional<KXDocumentColor> tint) { m_colorize = tint; }

    // The clamped position for a drag to q (parent coordinates).
    virtual QPointF validatePosition(const QPointF& q) const;
    bool containsTouchPoint(const QPointF& parentPoint) const;
    // The picture's box in the parent (outline, knobs and placeholder left out).
    QRectF pictureFrame() const;
    QPointF touchDelta() const { return m_touchDelta; }
    void setTouchDelta(const QPointF& delta) { m_touchDelta = delta; }

    // ---- selection and knobs
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    void setSimpleSelected(bool selected);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isGroupChild() const { return m_isGroupChild; }
    void setIsGroupChild(bool child) { m_isGroupChild = child; }
    bool isScaleEnabled() const { return m_isScaleEnabled; }
    void setIsScaleEnabled(bool enabled) { m_isScaleEnabled = enabled; }
    bool isMoveEnabled() const { return m_isMoveEnabled; }
    void setIsMoveEnabled(bool enabled) { m_isMoveEnabled = enabled; }
    bool scaleKnobDragStarted() const { return m_scaleKnobDragStarted; }
    void setScaleKnobDragStarted(bool started);
    void highLightControls();
    void unhighLightControls();
    void hideControls();
    void updateTRSPosition();
    void updateBRSPosition();
    // Knobs take touches themselves only while the element does (bubbles); the canvas forwards
    // touches to the knobs of content elements.
    void setKnobsTakeTouches(bool take);
    KXDrawSpriteButtonPtr scaleKnob() const { return m_bRScaleKnob; }
    KXDrawSpriteButtonPtr deleteKnob() const { return m_tLDeleteKnob; }
    KXDrawSpriteButtonPtr duplicateKnob() const { return m_tRDuplicateKnob; }
    KXDrawSpriteButtonPtr directionKnob() const { return m_bLDirectionKnob; }
    double knobRadius() const { return m_knobRadius; }

    virtual void setupEvents();
    virtual void removeEvents();

    void setDelegate(const std::weak_ptr<KXDrawEntityProtocol>& delegate) { m_delegate = delegate; }
    std::shared_ptr<KXDrawEntityProtocol> delegate() const { return m_delegate.lock(); }

    // ---- touches (the canvas forwards them; bubbles get them from the scene)
    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;
    void touchesCancelled(const SceneTouchSet& touches) override;

    // ---- life cycle
    virtual void update();
    void reset();
    void remove();

    // Spinner handlers (public for the knob's targets).
    void onBRScaleDown();
    virtual void onBRScaleMove();
    virtual void onBRScaleUp();

  protected:
    // Builds the picture and controls; subclasses extend the steps.
    virtual void setupEntity();
    void setupControls();
    void createSelectOutline();
    void placeKnob(const KXDrawSpriteButtonPtr& knob, const QPointF& corner);
    // Half diagonal of the unscaled outline, d0 of the scale rules.
    double baseHalfDiagonal() const;
    // Points per unit of initialOutlineSize at scale 1: F for elements, 1 for groups (points).
    virtual double outlineUnit() const { return worldRatio(); }
    // Vertical margin a drag keeps on the page, and the half height it uses.
    virtual double dragMargin() const { return 10; }
    virtual double dragHalfHeight() const;
    // Whether the spinner turns the element as well as scaling it.
    virtual bool spinnerTurns() const { return true; }
    // The placement fields every kind writes.
    KXElementPlacement placementForDocument() const;
    void applyPlacement(const KXElementPlacement& placement);
    // Adds the placeholder box of the natural size to the holder when the picture is missing.
    void updatePlaceholder(bool missing, const QSizeF& size);
    void notifySelected();

    std::weak_ptr<KXDrawEntityProtocol> m_delegate;
    QPointF m_touchDelta;
    bool m_isSelected = false;
    bool m_isEnabled = true;
    bool m_isAnimated = false;
    bool m_isGroupChild = false;
    bool m_isScaleEnabled = true;
    bool m_isMoveEnabled = true;
    bool m_isDeleteEnable = false;
    bool m_isDirectionEnable = false;
    bool m_isDuplicateEnable = false;
    bool m_isPhysicsKnobs = false;
    bool m_scaleKnobDragStarted = false;
    bool m_knobsTakeTouches = true;
    bool m_pictureMissing = false;
    ShapeNodePtr m_selectedOutline;
    KXDrawSpriteButtonPtr m_bRScaleKnob;
    KXDrawSpriteButtonPtr m_bLDirectionKnob;
    KXDrawSpriteButtonPtr m_tLDeleteKnob;
    KXDrawSpriteButtonPtr m_tRDuplicateKnob;
    double m_knobRadius = 15;
    QJsonObject m_data;
    std::optional<KXDocumentColor> m_colorize;
    int m_flipState = 1;
    EffectNodePtr m_contentHolder;
    KXDrawAnimatedSpritePtr m_sprite;
    QSizeF m_initialOutlineSize;
    QSizeF m_blockBounds;
};
