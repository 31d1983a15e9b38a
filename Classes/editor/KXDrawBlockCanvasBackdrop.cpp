// The page canvas's backdrop: the background (a picture, which also turns the page to its layout,
// a colour, or the empty page) and the foreground picture, both faded in over the one they replace,
// and the special effect's picture and kind.
#include "document/KXPageUnits.h"
#include "editor/KXDrawBlockCanvas.h"
#include "scene/SceneAction.h"
#include "scene/SceneTexture.h"

#include <QImageReader>

SpriteNodePtr KXDrawBlockCanvas::spriteForPicture(const QString& path, const QSizeF& size) const {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A picture that cannot be read shows white: the page stays usable and its record is kept.
    auto sprite = image.isNull()
                      ? SpriteNode::spriteNodeWithColor(Qt::white, size)
                      : SpriteNode::spriteNodeWithTexture(SceneTexture::textureWithImage(image), size);
    sprite->setPosition(size.width() / 2, -size.height() / 2);
    sprite->setUserInteractionEnabled(false);
    return sprite;
}

void KXDrawBlockCanvas::crossFadeBackground(const SpriteNodePtr& sprite) {
    m_bgHolder->addChild(sprite);
    sprite->setAlpha(0);
    std::weak_ptr<KXDrawBlockCanvas> weak = weakSelf();
    // Weak: a sprite holding its own action's completion would never be freed if the fade never ends.
    std::weak_ptr<SpriteNode> fading = sprite;
    sprite->runAction(fadeIn(), [weak, fading] {
        const auto self = weak.lock();
        const auto sprite = fading.lock();
        if (!self || !sprite || sprite->parent() != self->m_bgHolder.get())
            return;
        if (self->m_bgImageSprite && self->m_bgImageSprite != sprite)
            self->m_bgImageSprite->removeFromParent();
        self->m_bgImageSprite = sprite;
    });
}

void KXDrawBlockCanvas::setBgImage(const QString& path) {
    m_bgColor = Qt::white;
    m_bgImage = path;
    const QSize pixels = QImageReader(path).size();
    if (pixels.isValid()) {
        const int type = findLayoutType(QSizeF(pixels));
        if (type == KXPageUnits::kVerticalLayout)
            setVertical();
        else if (type == KXPageUnits::kHorizontalLayout)
            setHorizontal();
    }
    auto sprite = spriteForPicture(path, m_blockSize);
    sprite->setZPosition(m_bgHolder->zPosition() + 1);
    crossFadeBackground(sprite);
    modified();
}

void KXDrawBlockCanvas::setBgColor(const QColor& colour) {
    fadeInPlainBackground(SpriteNode::spriteNodeWithColor(colour, m_blockSize), colour);
}

void KXDrawBlockCanvas::onBGClearTouched() {
    fadeInPlainBackground(SpriteNode::spriteNodeWithTexture(m_placeholder, m_blockSize), Qt::white);
}

void KXDrawBlockCanvas::fadeInPlainBackground(const SpriteNodePtr& sprite, const QColor& colour) {
    m_bgColor = colour;
    m_bgImageData = QJsonObject();
    m_bgImage.clear();
    sprite->setPosition(m_blockSize.width() / 2, -m_blockSize.height() / 2);
    sprite->setUserInteractionEnabled(false);
    sprite->setZPosition(m_bgImageSprite->zPosition() + 1);
    crossFadeBackground(sprite);
    modified();
}

void KXDrawBlockCanvas::setFgImage(const QString& path) {
    m_fgImage = path;
    auto sprite = spriteForPicture(path, m_blockSize);
    sprite->setZPosition(m_fgHolder->zPosition() + 1);
    if (m_fgImageSprite)
        m_fgImageSprite->setAlpha(0);
    m_fgHolder->addChild(sprite);
    sprite->setAlpha(0);
    std::weak_ptr<KXDrawBlockCanvas> weak = weakSelf();
    std::weak_ptr<SpriteNode> fading = sprite;
    sprite->runAction(fadeIn(0.8), [weak, fading] {
        const auto self = weak.lock();
        const auto sprite = fading.lock();
        if (!self || !sprite || sprite->parent() != self->m_fgHolder.get())
            return;
        for (const SceneNodePtr& child : std::vector<SceneNodePtr>(self->m_fgHolder->children()))
            if (child != sprite)
                child->removeFromParent();
        self->m_fgImageSprite = sprite;
    });
    // Until the fade ends the new sprite is already the one a thumbnail or a clear acts on.
    m_fgImageSprite = sprite;
    modified();
}

void KXDrawBlockCanvas::clearFg() {
    m_fgImage.clear();
    m_fgImageData = QJsonObject();
    if (m_fgImageSprite) {
        auto fade = SceneAction::fadeOutWithDuration(0.3);
        fade->setTimingMode(SceneAction::TimingMode::EaseOut);
        m_fgImageSprite->runAction(SceneAction::sequence({fade, SceneAction::removeFromParent()}));
        m_fgImageSprite.reset();
    }
    modified();
}

// ---- special effect

void KXDrawBlockCanvas::setParticleImage(const QString& image) {
    m_effect.setParticleImage(image);
}

void KXDrawBlockCanvas::setParticleType(const QString& type) {
    m_effect.setParticleType(type);
}
