#pragma once
// The beauty builder's scene: one beauty character element on a clear background, scaled to fill
// the square scene view. It gets its real size when a character is loaded. The character stands in
// the middle at the size that fills the scene's height with its figure (at page scale its 200 units
// would take a third of it), so the preview and the thumbnail shot from it show a whole person.
#include "editor/KXCharacterEntity.h"
#include "scene/Scene.h"

#include <QImage>
#include <optional>

class KXSPDIYScene : public Scene {
  public:
    explicit KXSPDIYScene(const QSizeF& size = QSizeF(1, 1));

    KXCharacterEntityPtr characterEntity() const { return m_character; }
    // How much of the scene's height the figure takes.
    static constexpr double kFigureFill = 0.88;

    // A beauty character from its document (none: no parts yet) at `center`, at figureScale.
    void addCharacterEntityWithSize(const QSizeF& size, const QPointF& center,
                                    const std::optional<QJsonObject>& document);
    // The element scale at which a beauty figure fills kFigureFill of a scene of that size.
    static double figureScale(const QSizeF& size);
    // The scene alone (no background, bubble or bar) as 512 × 512 pixels.
    QImage imageFromCurrentCharacter() const;

  private:
    KXCharacterEntityPtr m_character;
};
