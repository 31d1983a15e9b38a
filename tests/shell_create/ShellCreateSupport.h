#pragma once
// Shared bits of the create-menu and intro tests: a manual animation clock, a screen size that
// is put back, and a resources folder holding pictures of known sizes.
#include "core/AnimationClock.h"
#include "core/Bundle.h"
#include "ui/Screen.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ShellCreateTest {

inline QImage solid(const QColor& color, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 10) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// A resources folder of its own for one test, with the named pictures written as PNG files.
class PictureFolder {
  public:
    PictureFolder() : m_previous(Bundle::resourcesPath()) { Bundle::setResourcesPath(m_dir.path()); }
    ~PictureFolder() { Bundle::setResourcesPath(m_previous); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    void add(const QString& name, const QImage& image) {
        image.save(m_dir.filePath(name + QStringLiteral(".png")));
    }
    // Copies a file of the build's resources (a built-in package, say) into this folder.
    bool copyFromBuild(const QString& fileName) {
        const QString source = QDir(m_previous).filePath(fileName);
        return QFile::copy(source, m_dir.filePath(fileName));
    }
    QString path() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Runs the test on a manual clock and a given screen, and leaves both as they were.
class ManualClockTest : public ::testing::Test {
  protected:
    void SetUp() override { AnimationClock::setManual(true); }
    void TearDown() override {
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        Screen::setSize(Screen::kPhoneSize);
    }
};

} // namespace ShellCreateTest
