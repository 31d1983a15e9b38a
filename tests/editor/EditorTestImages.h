#pragma once
// Pictures for the editor tests: drawn here, written as PNG files into a temporary resources
// folder that stands in for the app's resources while a test runs.
#include "core/Bundle.h"
#include "scene/SceneTexture.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

namespace EditorTest {

// One flat colour.
inline QImage solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A sheet of cols × rows cells, cell (col, row) — row 0 at the top — filled with colors[row * cols + col].
inline QImage sheet(QSize cell, int cols, int rows, const QList<QColor>& colors) {
    QImage image(cell.width() * cols, cell.height() * rows, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    image.setPixelColor(col * cell.width() + x, row * cell.height() + y,
                                        colors.at(row * cols + col));
    return image;
}

// A temporary resources folder in place of the app's, restored (and the texture cache cleared)
// when it goes away.
class ResourceFolder {
  public:
    ResourceFolder() : m_previous(Bundle::resourcesPath()) {
        Bundle::setResourcesPath(m_dir.path());
        SceneTexture::clearCache();
    }
    ~ResourceFolder() {
        Bundle::setResourcesPath(m_previous);
        SceneTexture::clearCache();
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // Writes name.png; returns its path.
    QString add(const QString& name, const QImage& image) {
        const QString path = QDir(m_dir.path()).filePath(name + QStringLiteral(".png"));
        image.save(path, "PNG");
        return path;
    }
    QString path() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Whether two colours match within a small tolerance per channel.
inline bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace EditorTest
