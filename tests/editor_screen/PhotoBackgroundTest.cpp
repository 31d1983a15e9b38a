// Photo backgrounds from the editor's PHOTO segment: the album, the 8 : 5 crop, the page-shaped
// check, the page-sized and thumbnail files, the upload, the recent photo list and the canvas.
#include "EditorSessionFixture.h"

#include "editor/KXDrawBlockCanvas.h"
#include "editor_screen/KXCreateLayoutHelper.h"
#include "editor_screen/KXLocalResViewModel.h"
#include "editor_screen/KXMaterialCameraDataSource.h"
#include "ui/UiDriver.h"

#include <QRegularExpression>

using namespace EditorSessionTest;

class PhotoBackground : public EditorSession {
  protected:
    // Each test starts from a valid temporary photo library that the picker reads from, an empty
    // recent photo list and no user background folder, so the counts of files and records checked
    // later begin at zero.
    void SetUp() override {
        EditorSession::SetUp();
        ASSERT_TRUE(library.isValid());
        ImagePickerController::setLibraryFolder(library.path());
        Settings::saveRecentBGPhotos({});
        QDir(Settings::getUserBGDirectory()).removeRecursively();
    }
    // Unpoints the picker from this test's temporary library, which is removed along with the
    // fixture, before the base teardown runs.
    void TearDown() override {
        ImagePickerController::setLibraryFolder(QString());
        EditorSession::TearDown();
    }
    // A plain-coloured JPEG of the given size in the library. The ASSERT here ends only this
    // helper, not the calling test.
    void writePhoto(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        ASSERT_TRUE(image.save(QDir(library.path()).filePath(name), "JPEG"));
    }
    // Album → the first photo → the photo editor, as a user reaches it.
    PhotoEditViewController* openPhotoEditor(DrawViewController* editor) {
        EXPECT_TRUE(UiDriver::tap(editor->view(), "createMenu_PHOTO"));
        KXMaterialCameraPanel* panel = editor->layoutHelper()->cameraPanel();
        EXPECT_TRUE(panel->isShown());
        // No camera on the desktop: only the album is offered.
        EXPECT_FALSE(panel->cameraButton()->isVisibleTo(panel));
        EXPECT_TRUE(UiDriver::tap(panel, "albumButton"));
        AnimationClock::finishAll();
        auto* picker = qobject_cast<ImagePickerController*>(navigation->presentedViewController());
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return nullptr;
        // The tests write a single photo, so index 0 is that photo.
        picker->pickImageAt(0);
        AnimationClock::finishAll();
        return qobject_cast<PhotoEditViewController*>(navigation->presentedViewController());
    }
    // File names sorted by name. Each saved photo leaves two files, the page-sized background and
    // its thumbnail, which is why one save expects 2 and eleven kept saves expect 22.
    static QStringList photoFiles() {
        return QDir(Settings::getUserBGDirectory()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir library;
};

TEST_F(PhotoBackground, AHorizontalPhotoBecomesAPageSizedUploadedBackground) {
    // 1600 × 1000 is 8 : 5, which pageTypeOf takes as type 1, so it goes through uncropped and is
    // scaled to 640 × 400.
    writePhoto("wide.jpg", QSize(1600, 1000));
    DrawViewController* editor = open();
    PhotoEditViewController* photoEditor = openPhotoEditor(editor);
    ASSERT_NE(photoEditor, nullptr);
    photoEditor->done();
    AnimationClock::finishAll();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // Saving finishes later than done(), so the test waits for both files before reading the
    // record.
    ASSERT_TRUE(runUntil(editor, [] { return photoFiles().size() == 2; }));
    const QVariantList recent = Settings::getRecentBGPhotos();
    ASSERT_EQ(recent.size(), 1);
    const QVariantMap record = recent.first().toMap();
    const QString thumbName = record.value("thumb_path").toString();
    const QString dataUrl = record.value("data").toString();
    const QRegularExpression name("^bg_[0-9a-f]{32}\\.jpg$");
    const QString bgName = QFileInfo(dataUrl).fileName();
    EXPECT_TRUE(name.match(bgName).hasMatch()) << bgName.toStdString();
    EXPECT_EQ(dataUrl, server.userFilesBase() + "app/comics/bgs/" + bgName);
    // The thumbnail's name is the background's with "bg_" swapped for "bgthumb_", for example
    // bg_<32 hex>.jpg becomes bgthumb_<32 hex>.jpg.
    EXPECT_EQ(thumbName, QString(bgName).replace("bg_", "bgthumb_"));
    EXPECT_TRUE(record.value("is_camera").toBool());
    const QString bgPath = QDir(Settings::getUserBGDirectory()).filePath(bgName);
    EXPECT_EQ(QImage(bgPath).size(), QSize(640, 400));
    EXPECT_EQ(QImage(QDir(Settings::getUserBGDirectory()).filePath(thumbName)).size(), QSize(144, 144));
    const std::optional<QByteArray> uploaded = server.userFile("app/comics/bgs/" + bgName);
    ASSERT_TRUE(uploaded.has_value());
    EXPECT_EQ(QImage::fromData(*uploaded).size(), QSize(640, 400));
    const auto canvas = wizard(editor)->getBlockCanvas();
    EXPECT_EQ(canvas->bgImage(), bgPath);
    // The recent photo shows in the panel and applies without another upload.
    KXMaterialCameraPanel* panel = editor->layoutHelper()->cameraPanel();
    ASSERT_EQ(panel->historyButtons().size(), 1);
    // Switching to a colour first means the next bgImage check can only pass if the history tap
    // set the photo again. The unchanged request count shows that no second upload happened.
    canvas->setBgColor(Qt::red);
    const auto uploads = server.requests().size();
    ASSERT_TRUE(UiDriver::tap(panel, "historyPhoto0"));
    EXPECT_EQ(canvas->bgImage(), bgPath);
    EXPECT_EQ(server.requests().size(), uploads);
}

TEST_F(PhotoBackground, AWronglyShapedCropKeepsTheEditorOpen) {
    writePhoto("wide.jpg", QSize(1600, 1000));
    UiRecorder ui;
    DrawViewController* editor = open();
    PhotoEditViewController* photoEditor = openPhotoEditor(editor);
    ASSERT_NE(photoEditor, nullptr);
    // A 4 : 3 result, as a free crop would give it.
    editor->viewModel()->cameraDataSource()->photoEditorDidFinish(photoEditor,
                                                                  QImage(400, 300, QImage::Format_RGB32));
    AnimationClock::finishAll();
    EXPECT_TRUE(ui.toasts().contains(KXLocalizedString("PLEASE CROP YOUR PHOTO!")));
    EXPECT_EQ(navigation->presentedViewController(), photoEditor);
    EXPECT_TRUE(photoFiles().isEmpty());
    photoEditor->cancel();
    AnimationClock::finishAll();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(Settings::getRecentBGPhotos().isEmpty());
}

TEST_F(PhotoBackground, PageShapes) {
    struct Case {
        QSize size;
        int type;
    };
    // Types by shape: 8 : 5 gives 1; 4 : 5 and 3 : 4 both give 2; 4 : 3, 16 : 9 and a zero width
    // give 0.
    for (const Case& c : QList<Case>{{{1600, 1000}, 1},
                                     {{640, 400}, 1},
                                     {{400, 500}, 2},
                                     {{300, 400}, 2},
                                     {{400, 300}, 0},
                                     {{1600, 900}, 0},
                                     {{0, 10}, 0}})
        EXPECT_EQ(KXMaterialCameraDataSource::pageTypeOf(c.size), c.type)
            << c.size.width() << "x" << c.size.height();
}

TEST_F(PhotoBackground, TheListKeepsElevenPhotosAndDeletesTheOldestFiles) {
    DrawViewController* editor = open();
    const auto source = editor->viewModel()->cameraDataSource();
    // 400 × 500 is a type 2 shape; its page-sized file comes out as 640 × 800.
    QImage vertical(400, 500, QImage::Format_RGB32);
    vertical.fill(Qt::darkGreen);
    for (int i = 0; i < 12; ++i) {
        const int before = Settings::getRecentBGPhotos().size();
        const QStringList filesBefore = photoFiles();
        source->saveImage(vertical, false);
        // Waiting for the folder to change keeps each save from overlapping the one before it.
        ASSERT_TRUE(runUntil(editor, [&] { return photoFiles() != filesBefore; })) << i;
        ASSERT_TRUE(runUntil(
            editor, [&] { return Settings::getRecentBGPhotos().size() == std::min(before + 1, 11); }));
    }
    const QVariantList recent = Settings::getRecentBGPhotos();
    EXPECT_EQ(recent.size(), 11);
    EXPECT_EQ(photoFiles().size(), 22);
    // The newest record is first in the list.
    const QString newest = QFileInfo(recent.first().toMap().value("data").toString()).fileName();
    EXPECT_EQ(QImage(QDir(Settings::getUserBGDirectory()).filePath(newest)).size(), QSize(640, 800));
}

TEST_F(PhotoBackground, AFailedUploadLeavesNoFilesAndNoRecord) {
    // Any request to the upload path gets a 500 reply, so saving fails after the image has been
    // prepared.
    server.setPathOverride(QUrl(server.uploadUrl()).path(), TestReply::raw(500, "down"));
    UiRecorder ui;
    DrawViewController* editor = open();
    const auto canvas = wizard(editor)->getBlockCanvas();
    // Captured so the test can show that a failed upload leaves the canvas's background as it was.
    const QString before = canvas->bgImage();
    QImage wide(800, 500, QImage::Format_RGB32);
    wide.fill(Qt::yellow);
    editor->viewModel()->cameraDataSource()->saveImage(wide, true);
    ASSERT_TRUE(runUntil(
        editor, [&] { return ui.toasts().contains(KXLocalizedString("Upload failed, please try again!")); }));
    EXPECT_TRUE(photoFiles().isEmpty());
    EXPECT_TRUE(Settings::getRecentBGPhotos().isEmpty());
    EXPECT_EQ(canvas->bgImage(), before);
}
