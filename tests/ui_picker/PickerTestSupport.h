/*
 * PickerFixture switches the animation clock to manual, presents a plain root screen in a new
 * window and points the image picker's library at a fresh temporary folder. TearDown destroys the
 * window and flushes deferred deletes and animations. It then restores each static setting the
 * tests change. PickerRecorder and EditorRecorder only record delegate calls and never dismiss,
 * and bands draws the striped pictures whose rows the tests check.
 */
#pragma once
// A window with a plain root screen, delegates that record what they are told, and pictures
// written to a temporary photo library.
#include "core/AnimationClock.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoEditViewController.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class PickerRecorder : public QObject, public ImagePickerControllerDelegate {
  public:
    QList<QVariantMap> finished;
    int cancels = 0;
    void imagePickerController(ImagePickerController*, const QVariantMap& info) override { finished << info; }
    void imagePickerControllerDidCancel(ImagePickerController*) override { ++cancels; }
};

class EditorRecorder : public QObject, public PhotoEditViewControllerDelegate {
  public:
    QList<QImage> images;
    int cancels = 0;
    void photoEditorDidFinish(PhotoEditViewController*, const QImage& image) override { images << image; }
    void photoEditorDidCancel(PhotoEditViewController*) override { ++cancels; }
};

// A picture of horizontal bands: each (first row, colour) runs to the next band's first row.
inline QImage bands(int width, int height, const QList<std::pair<int, QColor>>& rows) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < rows.size(); ++i) {
        const int top = rows.at(i).first;
        // The last band runs to the bottom. For bands(24, 48, {{0, blue}, {24, green}}), blue
        // fills rows 0 to 23 and green rows 24 to 47.
        const int bottom = i + 1 < rows.size() ? rows.at(i + 1).first : height;
        p.fillRect(0, top, width, bottom - top, rows.at(i).second);
    }
    return image;
}

class PickerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // With a manual clock, animated presentations finish only when a test advances or finishes
        // the clock.
        AnimationClock::setManual(true);
        window = std::make_unique<Window>();
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(library.isValid());
        ImagePickerController::setLibraryFolder(library.path());
    }
    void TearDown() override {
        window.reset();
        // Deletes queued while the window was destroyed are carried out here, before the remaining
        // animations run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        // Each static setting is put back, so a test's library folder, view-did-load hooks, theme
        // or status bar cannot leak into the next test.
        ImagePickerController::setLibraryFolder({});
        ImagePickerController::setViewDidLoadHook({});
        PhotoEditViewController::setViewDidLoadHook({});
        PhotoEditViewController::sharedTheme() = PhotoEditViewController::Theme();
        Screen::setStatusBarStyle(Screen::StatusBarStyle::Default);
        Screen::setStatusBarHidden(false);
    }
    // QImage::save picks the file format from the name's suffix. A failed save is recorded, but
    // the path is still returned.
    QString writeImage(const QString& name, const QImage& image) {
        const QString path = library.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir library;
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
};
