/*
 * Shows a still picture or a sprite sheet cut into equal cells that loop as a repeating scene
 * action under one key. setup stores the parameters, chooses the list of cell textures and the
 * texture shown, and clears the started flag. start then runs the loop, while stop and reset
 * remove all actions. getTextureImageWithPath reads an image from a path, falling back to the same
 * place under the resources cache directory.
 */
#include "editor/KXDrawAnimatedSprite.h"

#include "foundation/Settings.h"
#include "scene/SceneAction.h"

#include <QImageReader>
#include <cmath>

namespace {

const QString kLoopKey = QStringLiteral("KXDrawAnimatedSpriteLoop");

QImage readImage(const QString& path) {
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // With auto-transform, Qt applies the orientation stored in the image's metadata, so the
    // pixels come back upright.
    return reader.read();
}

// Drawn where a sheet keeps no cell at all (frames 0): the sprite shows nothing.
SceneTexturePtr transparentTexture() {
    // Built on first use and shared by every sprite.
    static const SceneTexturePtr texture = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return SceneTexture::textureWithImage(image);
    }();
    return texture;
}

} // namespace

KXDrawAnimatedSpritePtr KXDrawAnimatedSprite::initWithTexturePath(const QString& path, const QSizeF& size,
                                                                  int cols, int rows, bool animated,
                                                                  int frames, int fps) {
    const QImage image = getTextureImageWithPath(path);
    // An unreadable file still goes through the texture cache, which logs it once and draws a
    // placeholder.
    const SceneTexturePtr texture =
        image.isNull() ? SceneTexture::textureWithImagePath(path) : SceneTexture::textureWithImage(image);
    return initWithTexture(texture, size, cols, rows, animated, frames, fps);
}

KXDrawAnimatedSpritePtr KXDrawAnimatedSprite::initWithTextureName(const QString& name, const QSizeF& size,
                                                                  int cols, int rows, bool animated,
                                                                  int frames, int fps) {
    return initWithTexture(SceneTexture::textureWithImageNamed(name), size, cols, rows, animated, frames,
                           fps);
}

KXDrawAnimatedSpritePtr KXDrawAnimatedSprite::initWithTexture(const SceneTexturePtr& texture,
                                                              const QSizeF& size, int cols, int rows,
                                                              bool animated, int frames, int fps) {
    auto sprite = std::make_shared<KXDrawAnimatedSprite>();
    sprite->setup(texture, size, cols, rows, animated, frames, fps);
    return sprite;
}

void KXDrawAnimatedSprite::setup(const SceneTexturePtr& texture, const QSizeF& size, int cols, int rows,
                                 bool animated, int frames, int fps) {
    m_isAnimated = animated;
    m_frames = frames;
    m_fps = fps;
    m_cols = cols;
    m_rows = rows;
    // For example, fps 12 gives floor(30 ÷ 12) = 2, doubled to 4; fps 0 or below gives 0.
    m_averagedFrame = fps > 0 ? int(std::floor(30.0 / fps)) * 2 : 0;
    m_index = 0;
    m_textures.clear();
    m_spriteframeSize = size;

    // A null or missing texture leaves m_textures empty, so the sprite shows a placeholder and
    // start never plays it.
    const bool usable = texture && !texture->isMissing();
    if (usable) {
        // A sheet that cannot be cut into cells or timed shows as one still picture.
        if (animated && cols > 0 && rows > 0 && fps > 0)
            setupTexture(texture);
        else
            m_textures.append(texture);
    }
    // The texture shown is one of three. It is the first cell or the still texture when the list
    // has any. It is the shared transparent texture when a usable sheet produced no cells (frames
    // 0 or a zero-sized image). Otherwise it is the given texture, or an empty SceneTexture for
    // null.
    if (!m_textures.isEmpty())
        setTexture(m_textures.at(m_index));
    else if (usable)
        setTexture(transparentTexture());
    else
        setTexture(texture ? texture : std::make_shared<SceneTexture>()); // placeholder
    m_hasStarted = false;
    // For a cut sheet this is one cell's pixel size, not the size passed in, so callers wanting
    // another size set it afterwards.
    setSize(m_spriteframeSize);
}

void KXDrawAnimatedSprite::setupTexture(const SceneTexturePtr& texture) {
    const QSizeF imageSize = texture->size();
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    // A 400 × 200 sheet with 4 cols and 2 rows gives 100 × 100 cells.
    const double cw = iw / m_cols;
    const double ch = ih / m_rows;
    m_spriteframeSize = QSizeF(cw, ch);
    // With frames 0 the cell size is still kept, but no cells are made. Only frames 1 stops the
    // loop early; any other count takes every cell.
    if (m_frames == 0 || iw <= 0 || ih <= 0)
        return;
    // Unit rectangles count rows from the bottom of the image; the top row plays first.
    for (int row = m_rows - 1; row >= 0; --row) {
        for (int col = 0; col < m_cols; ++col) {
            // Rectangles are in 0…1 units of the texture, origins rounded through float. In a
            // 200-high sheet with 2 rows, row 1 starts at y 0.5, which is the image's top row, and
            // it is added first.
            const QRectF unit(double(float(col * cw / iw)), double(float(row * ch / ih)), cw / iw, ch / ih);
            m_textures.append(SceneTexture::textureWithRect(unit, texture));
            if (m_frames == 1)
                return;
        }
    }
}

double KXDrawAnimatedSprite::timePerFrame() const {
    // fps 10 gives 0.2 seconds per cell.
    return m_fps > 0 ? 2.0 / m_fps : 0.0;
}

void KXDrawAnimatedSprite::start() {
    // A second start while playing is ignored, and a sprite without cells does nothing.
    if (m_hasStarted || m_textures.isEmpty())
        return;
    const double tpf = timePerFrame();
    if (tpf <= 0)
        return; // no frame rate to play at: the first cell stays
    m_hasStarted = true;
    m_counter = 0;
    runAction(SceneAction::repeatActionForever(SceneAction::animateWithTextures(m_textures, tpf)), kLoopKey);
}

void KXDrawAnimatedSprite::stop() {
    m_hasStarted = false;
    m_counter = 0;
    // Every action on the node is removed, not only the loop.
    removeAllActions();
}

void KXDrawAnimatedSprite::reset() {
    m_hasStarted = false;
    removeAllActions();
    // The cells are dropped as well, so start does nothing until setup runs again.
    m_textures.clear();
}

QImage KXDrawAnimatedSprite::getTextureImageWithPath(const QString& path) {
    QImage image = readImage(path);
    if (!image.isNull())
        return image;
    const QString resources = Settings::getResourcesDirectory();
    // The fallback is tried only when the path contains the resources directory. Every occurrence
    // is swapped, so "<res>/a/b.png" is read as "<cache>/a/b.png".
    if (resources.isEmpty() || !path.contains(resources))
        return {};
    QString cached = path;
    cached.replace(resources, Settings::getResourcesCacheDirectory());
    return readImage(cached);
}
