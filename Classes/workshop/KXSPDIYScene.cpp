/*
 * Sets up the builder's scene, replaces its single character and shoots it as a square image.
 */
#include "workshop/KXSPDIYScene.h"

#include "document/KXPageUnits.h"

#include <QPainter>

KXSPDIYScene::KXSPDIYScene(const QSizeF& size) : Scene(size) {
    setScaleMode(ScaleMode::AspectFill);
    setBackgroundColor(Qt::transparent);
}

void KXSPDIYScene::addCharacterEntityWithSize(const QSizeF& size, const QPointF& center,
                                              const std::optional<QJsonObject>& document) {
    // An earlier character is taken out of the tree first, so only one stands in the scene.
    if (m_character)
        m_character->removeFromParent();
    m_character = KXCharacterEntity::initWithData(document.value_or(QJsonObject()), size);
    m_character->setIsSPDIY(true);
    m_character->setPosition(center);
    m_character->setScale(figureScale(size));
    m_character->setUserInteractionEnabled(false);
    addChild(m_character);
}

double KXSPDIYScene::figureScale(const QSizeF& size) {
    const double unit = KXPageUnits::unitFactor(size.width());
    // With unit factor u, a scene of height 600 gets the scale 0.88 · 600 / (kBeautyHeight · u). A
    // unit factor of zero or below falls back to scale 1.
    return unit > 0 ? kFigureFill * size.height() / (KXPageUnits::kBeautyHeight * unit) : 1;
}

QImage KXSPDIYScene::imageFromCurrentCharacter() const {
    // JPEG keeps no transparency: the character goes onto white, not onto black.
    QImage shot(512, 512, QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scene is rendered at scale 2 with alpha, then drawn stretched onto the 512-pixel white
    // square.
    painter.drawImage(QRect(0, 0, 512, 512), renderToImage(2.0, QImage::Format_ARGB32_Premultiplied));
    painter.end();
    return shot;
}
