#pragma once
// The classic builder's scene: a white canvas W × W·400/640 at the top with one character element in
// its middle (scale 1.1, no touches), dressed at start with the default body, face and hands of the
// part menu. The builder screen shows it in a SceneView and asks it for the character document and
// the 512 × 512 thumbnail.
#include "editor/KXCharacterEntity.h"
#include "scene/Scene.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <optional>

class KXDIYResViewModel;

class KXDIYScene : public Scene {
  public:
    // The default parts come from the owner's part menu, asked when the content is built.
    KXDIYScene(const QSizeF& size, std::function<KXDIYResViewModel*()> viewModel);

    void didMoveToView(SceneView* view) override;
    // Builds the canvas and the character once (presenting the scene does it; tests call it).
    void creatContent();

    KXCharacterEntityPtr characterEntity();
    void setCharacterEntity(const KXCharacterEntityPtr& entity) { m_character = entity; }

    // A saved character's parts over the defaults; none changes nothing.
    void configureCharacter(const std::optional<QJsonObject>& document);
    QJsonObject getCharacterJsonData();
    // Every part off, then the default body, face and hands again.
    void resetCharacterEntity();

    QSizeF getCanvasSize() const;
    QSizeF getContentHolderSize() const;
    QSizeF getCharacterSize() const { return getContentHolderSize(); }
    // The canvas's top left square of side C − 20 around the character, as 512 × 512 pixels.
    QImage takeCharacterShot() const;
    // A point measured from the top left, in scene coordinates.
    QPointF invertSpace(const QPointF& topLeft) const { return {topLeft.x(), size().height() - topLeft.y()}; }

  private:
    void prepareDefaultModel();

    std::function<KXDIYResViewModel*()> m_viewModel;
    KXCharacterEntityPtr m_character;
    bool m_built = false;
};
