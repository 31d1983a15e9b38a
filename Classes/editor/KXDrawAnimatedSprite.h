#pragma once
// A picture that is either still or a sprite sheet: one image cut into cols × rows equal cells,
// played in a loop top row first, left to right, 2 ÷ fps seconds per cell. Elements, character
// parts and the fireball particle draw with it.
#include "scene/SpriteNode.h"

#include <QImage>
#include <QList>

class KXDrawAnimatedSprite;
using KXDrawAnimatedSpritePtr = std::shared_ptr<KXDrawAnimatedSprite>;

class KXDrawAnimatedSprite : public SpriteNode {
  public:
    // The picture read from a file (with a fall-back to the resources cache folder).
    static KXDrawAnimatedSpritePtr initWithTexturePath(const QString& path, const QSizeF& size, int cols,
                                                       int rows, bool animated, int frames, int fps);
    // The picture by name among the app resources.
    static KXDrawAnimatedSpritePtr initWithTextureName(const QString& name, const QSizeF& size, int cols,
                                                       int rows, bool animated, int frames, int fps);
    // A missing (or null) texture gives a placeholder of the given size that never plays.
    static KXDrawAnimatedSpritePtr initWithTexture(const SceneTexturePtr& texture, const QSizeF& size,
                                                   int cols, int rows, bool animated, int frames, int fps);

    KXDrawAnimatedSprite() = default; // use the factories

    void start();
    void stop();
    void reset();
    void update() {} // per frame; the loop runs as an action

    // The image at the path or, failing that, at the same place under the resources cache folder;
    // a null image when neither can be read.
    static QImage getTextureImageWithPath(const QString& path);

    bool isAnimated() const { return m_isAnimated; }
    void setIsAnimated(bool animated) { m_isAnimated = animated; }
    bool hasStarted() const { return m_hasStarted; }
    int fps() const { return m_fps; }
    void setFps(int fps) { m_fps = fps; }
    int frames() const { return m_frames; }
    void setFrames(int frames) { m_frames = frames; }
    int rows() const { return m_rows; }
    void setRows(int rows) { m_rows = rows; }
    int cols() const { return m_cols; }
    void setCols(int cols) { m_cols = cols; }
    QSizeF spriteframeSize() const { return m_spriteframeSize; }
    void setSpriteframeSize(const QSizeF& size) { m_spriteframeSize = size; }

  protected:
    void setup(const SceneTexturePtr& texture, const QSizeF& size, int cols, int rows, bool animated,
               int frames, int fps);

  private:
    void setupTexture(const SceneTexturePtr& texture);
    // Seconds per cell, 0 when the frame rate cannot time a loop.
    double timePerFrame() const;

    QList<SceneTexturePtr> m_textures;
    int m_index = 0;
    int m_counter = 0;
    int m_averagedFrame = 0;
    bool m_isAnimated = false;
    bool m_hasStarted = false;
    int m_fps = 0;
    int m_frames = 0;
    int m_rows = 0;
    int m_cols = 0;
    QSizeF m_spriteframeSize;
};
