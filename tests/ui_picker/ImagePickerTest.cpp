/*
 * Checks the image picker against a photo library folder that SetUp fills with two readable
 * pictures, a text file, a PNG-named file holding no picture and a subfolder with a picture in it.
 * Each test presents a picker over the fixture's root screen with present, finds its grid by
 * object name and taps cells by index, so the file order decides what items 0, 1 and 2 are.
 * PickerRecorder only records, so after a pick or Cancel the picker stays presented unless it has
 * no delegate.
 */
#include "PickerTestSupport.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/UiDriver.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

class ImagePickerTest : public PickerFixture {
  protected:
    void SetUp() override {
        PickerFixture::SetUp();
        red = QImage(40, 30, QImage::Format_RGB32);
        red.fill(QColor(220, 0, 0));
        // Rows 0 to 23 are blue and 24 to 47 green. A centred 24 × 24 square crop starts at row
        // (48 − 24) / 2 = 12, so its rows 0 to 11 are blue and 12 to 23 green.
        blue = bands(24, 48, {{0, QColor(0, 0, 255)}, {24, QColor(0, 255, 0)}});
        // The names start a-, b- and c-, and the expected listing puts the red picture at item 0,
        // the blue one at 1 and the broken file at 2. PNG and BMP cover two file formats.
        writeImage("a-red.png", red);
        writeImage("b-blue.bmp", blue);
        // A file whose name is not a picture's, which the grid must leave out.
        QFile notes(library.filePath("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        // Named like a picture but undecodable: it is listed, yet its thumbnail is empty and
        // picking it hands nothing over.
        QFile broken(library.filePath("c-broken.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG garbage that is no picture");
        broken.close();
        // A picture one folder down, which the listing must not reach.
        ASSERT_TRUE(QDir(library.path()).mkdir("sub"));
        writeImage("sub/hidden.png", red);
    }
    // Presents with animation. Passing false leaves the delegate unset, for the path where Cancel
    // dismisses the picker itself.
    ImagePickerController* present(bool withDelegate = true) {
        auto* picker = new ImagePickerController;
        if (withDelegate)
            picker->setDelegate(&recorder);
        root->presentViewController(picker, true);
        return picker;
    }
    // Calling view() loads the picker's view if needed. The result is null when no child carries
    // the name.
    static CollectionView* grid(ImagePickerController* picker) {
        return picker->view()->findChild<CollectionView*>(QStringLiteral("picker.grid"));
    }
    // Taps the centre of the cell for the given item in section 0. A missing cell fails the test
    // instead of being tapped.
    static void tapCell(CollectionView* grid, int item) {
        CollectionViewCell* cell = grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
    }

    QImage red;
    QImage blue;
    PickerRecorder recorder;
};

} // namespace

TEST_F(ImagePickerTest, TheGridShowsThePicturesOfTheLibraryFolderOnly) {
    ImagePickerController* picker = present();
    EXPECT_EQ(root->presentedViewController(), picker);
    EXPECT_EQ(picker->libraryImagePaths(),
              QStringList({library.filePath("a-red.png"), library.filePath("b-blue.bmp"),
                           library.filePath("c-broken.png")}));
    CollectionView* view = grid(picker);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->numberOfItemsInSection(0), 3);
    // Real thumbnails for the pictures, an empty one for the unreadable file.
    auto thumbnail = [view](int item) {
        CollectionViewCell* cell = view->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        // A cell that is not there yields a null image, the same as an empty thumbnail.
        return cell ? cell->findChild<ImageView*>()->image() : QImage();
    };
    ASSERT_FALSE(thumbnail(0).isNull());
    EXPECT_EQ(thumbnail(0).pixelColor(5, 5), QColor(220, 0, 0));
    EXPECT_EQ(thumbnail(1).pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_TRUE(thumbnail(2).isNull());
    // The picker has its navigation bar, with Cancel.
    EXPECT_EQ(picker->navigationBar()->titleText(), "Photos");
    EXPECT_NE(UiDriver::findButton(picker->view(), "Cancel"), nullptr);
}

TEST_F(ImagePickerTest, TappingAPictureHandsTheDelegateThatPicture) {
    ImagePickerController* picker = present();
    tapCell(grid(picker), 1);
    ASSERT_EQ(recorder.finished.size(), 1);
    const QVariantMap info = recorder.finished.first();
    EXPECT_FALSE(info.contains(ImagePickerController::kEditedImage));
    const QImage picked = info.value(ImagePickerController::kOriginalImage).value<QImage>();
    // Converting to RGB32, the format blue was made in, puts both sides of the comparison in the
    // same format.
    EXPECT_EQ(picked.convertToFormat(QImage::Format_RGB32), blue);
    // The delegate dismisses; the picker did not dismiss itself.
    EXPECT_EQ(root->presentedViewController(), picker);
    EXPECT_EQ(recorder.cancels, 0);
}

TEST_F(ImagePickerTest, AnUnreadablePictureIsNotHandedOver) {
    ImagePickerController* picker = present();
    tapCell(grid(picker), 2);
    // Only three items exist, so 17 and -1 are out of range. Like the broken file, they produce no
    // delegate call.
    picker->pickImageAt(17);
    picker->pickImageAt(-1);
    EXPECT_TRUE(recorder.finished.isEmpty());
    EXPECT_EQ(root->presentedViewController(), picker);
}

TEST_F(ImagePickerTest, CancelTellsTheDelegateOrDismissesWithoutOne) {
    ImagePickerController* picker = present();
    ASSERT_TRUE(UiDriver::tap(picker->view(), "Cancel"));
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_TRUE(recorder.finished.isEmpty());
    EXPECT_EQ(root->presentedViewController(), picker);
    // Dismissed by hand because the recorder does not dismiss, leaving root free for the second
    // picker.
    picker->dismissViewController(false);

    // A QPointer, because without a delegate Cancel dismisses the picker and it may then be
    // deleted.
    QPointer<ImagePickerController> alone = present(false);
    ASSERT_TRUE(UiDriver::tap(alone->view(), "Cancel"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Still 1: the second picker had no delegate to tell.
    EXPECT_EQ(recorder.cancels, 1);
}

TEST_F(ImagePickerTest, TheCameraIsNeverAvailableAndAMissingLibraryIsNot) {
    EXPECT_TRUE(
        ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
    EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front));
    EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Rear));

    // A picker that is never presented. Setting the camera source is refused and the source stays
    // the photo library.
    ImagePickerController picker;
    picker.setSourceType(ImagePickerController::SourceType::Camera);
    EXPECT_EQ(picker.sourceType(), ImagePickerController::SourceType::PhotoLibrary);

    // TearDown resets the folder, so pointing it at a missing path here affects only this test.
    ImagePickerController::setLibraryFolder(library.filePath("no-such-folder"));
    EXPECT_FALSE(
        ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
    ImagePickerController empty;
    EXPECT_TRUE(empty.libraryImagePaths().isEmpty());
    // grid() loads the view of this unpresented picker, whose grid then has no items.
    EXPECT_EQ(grid(&empty)->numberOfItemsInSection(0), 0);
}

TEST_F(ImagePickerTest, WithEditingOnASquareCropIsAddedToTheInfo) {
    ImagePickerController* picker = present();
    picker->setAllowsEditing(true);
    tapCell(grid(picker), 1);
    // With editing on, a tap pushes a crop editor inside the picker instead of reporting to the
    // delegate.
    EXPECT_TRUE(recorder.finished.isEmpty());
    auto* editor = qobject_cast<PhotoEditViewController*>(picker->topViewController());
    ASSERT_NE(editor, nullptr);

    // Cancel in the crop step goes back to the grid.
    ASSERT_TRUE(UiDriver::tap(picker->view(), "Cancel"));
    // Cancel in the editor pops back to the first controller, the grid, and tells the delegate
    // nothing.
    EXPECT_EQ(picker->topViewController(), picker->viewControllers().first());
    EXPECT_TRUE(recorder.finished.isEmpty());
    EXPECT_EQ(recorder.cancels, 0);

    // Picks the blue picture again, which reopens the editor.
    tapCell(grid(picker), 1);
    ASSERT_TRUE(UiDriver::tap(picker->view(), "Done"));
    ASSERT_EQ(recorder.finished.size(), 1);
    const QVariantMap info = recorder.finished.first();
    EXPECT_EQ(info.value(ImagePickerController::kOriginalImage)
                  .value<QImage>()
                  .convertToFormat(QImage::Format_RGB32),
              blue);
    // The centred 24 × 24 square of a 24 × 48 picture whose halves are blue and green.
    const QImage edited = info.value(ImagePickerController::kEditedImage).value<QImage>();
    ASSERT_EQ(edited.size(), QSize(24, 24));
    EXPECT_EQ(edited.pixelColor(0, 11), QColor(0, 0, 255));
    EXPECT_EQ(edited.pixelColor(0, 12), QColor(0, 255, 0));
}
