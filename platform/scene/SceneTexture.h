#pragma once
// An image to draw on sprites and particles: from a resource name, a file, a QImage, or a
// sub-rectangle of another texture. Immutable once made; held by shared pointer and shared.
// A texture whose image cannot be found is "missing": it draws as a visible placeholder of the
// sprite's size and is logged once per name; nothing fails.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class SceneTexture;
using SceneTexturePtr = std::shared_ptr<const SceneTexture>;

class SceneTexture {
  public:
    enum class FilteringMode { Linear, Nearest };

    // By image name among the app resources (Bundle): "name" tries name.png, name.jpg, name.jpeg,
    // also under images/; a name with an extension is taken as it is. Cached by name.
    static SceneTexturePtr textureWithImageNamed(const QString& name);
    // By file path (cached by path). An unreadable file gives a missing texture.
    static SceneTexturePtr textureWithImagePath(const QString& path);
    // From an image in memory; scale = pixels per point (text rendered at 2 gives scale 2).
    static SceneTexturePtr textureWithImage(const QImage& image, qreal scale = 1.0);
    // A part of a texture in unit coordinates of that texture, origin at its bottom left, y up:
    // (0, 0, 0.5, 0.5) is the lower left quarter. Clipped to the unit square.
    static SceneTexturePtr textureWithRect(const QRectF& unitRect, const SceneTexturePtr& texture);
    // The same with a rectangle in texture points (origin bottom left); a texture of empty size
    // gives the zero rectangle.
    static SceneTexturePtr textureWithPointRect(const QRectF& pointRect, const SceneTexturePtr& texture);
    // The image behind a resource name, or a null image (no placeholder, no log): for callers
    // that must know whether a picture exists.
    static QImage imageNamed(const QString& name);
    static QString pathForImageNamed(const QString& name);
    // Tests and memory pressure: forget cached images.
    static void clearCache();

    bool isMissing() const { return m_missing; }
    QString name() const { return m_name; } // resource name or path it was made from
    // Size in points (pixels of the used part ÷ scale); a missing texture reports (0, 0).
    QSizeF size() const;
    // The unit rectangle of this texture within its source image (y up).
    QRectF textureRect() const { return m_unitRect; }
    qreal scale() const { return m_scale; }
    FilteringMode filteringMode() const { return m_filtering; }
    SceneTexturePtr withFilteringMode(FilteringMode mode) const;

    // The whole source image and the pixel rectangle of this texture in it (y down).
    const QImage& sourceImage() const { return m_image; }
    QRect pixelRect() const { return m_pixelRect; }
    // The pixels of this texture alone (a copy only for sub-rectangles; cached).
    QImage image() const;

    SceneTexture() = default; // a missing texture; use the factories

  private:
    QImage m_image;
    QRect m_pixelRect;
    QRectF m_unitRect{0, 0, 1, 1};
    qreal m_scale = 1.0;
    QString m_name;
    bool m_missing = true;
    FilteringMode m_filtering = FilteringMode::Linear;
    mutable QImage m_cut;
};
