#pragma once
// The beauty builder's scene: one beauty character element on a clear background, scaled to fill
// the square scene view. It gets its real size when a character is loaded.
#include "editor/KXCharacterEntity.h"
#include "scene/Scene.h"

#include <QImage>
#include <optional>

class KXSPDIYScene : public Scene {
  public:
    explicit KXSPDIYScene(const QSizeF& size = QSizeF(1, 1));

    KXCharacterEntityPtr characterEntity() const { return m_character; }
    // A beauty character from its document (none: no parts yet) at the centre, scale 1.
    void addCharacterEntityWithSize(const QSizeF& size, const QPointF& center,
                                    const std::optional<QJsonObject>& document);
    // The scene alone (no background, bubble or bar) as 512 × 512 pixels.
    QImage imageFromCurrentCharacter() const;

  private:
    KXCharacterEntityPtr m_character;
};
