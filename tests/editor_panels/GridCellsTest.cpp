// The material grid rows: their geometry, what each kind of cell shows for its items (special
// selectors, local files, the cloud, hostile names), the page-shape marks, taps, captions and reuse.
#include "PanelsFixture.h"

#include "editor_panels/KXUIButton.h"
#include "editor_screen/KXDrawGridCell.h"
#include "editor_screen/KXDrawGridGeometry.h"
#include "ui/ImageView.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QLabel>
#include <QTest>

using namespace PanelsTest;

namespace {

// Records, in tap order, the "data" string of each tapped item and the identifier the cell
// reported with it, so a test can compare both lists after several taps.
class GridTapRecorder : public KXDrawGridCellDelegate {
  public:
    void onGridItemSelected(const QVariantMap& data, const QString& identifier) override {
        picks << data.value("data").toString();
        identifiers << identifier;
    }
    QStringList picks;
    QStringList identifiers;
};

// Missing arguments become empty strings, so an item given only its data has no thumbnail, type or
// caption.
QVariantMap gridItem(const QString& data, const QString& thumb = {}, const QString& type = {},
                     const QString& name = {}) {
    return {{"data", data}, {"thumb_path", thumb}, {"type", type}, {"name", name}};
}

// The fixture creates only the top folders, so subfolders such as "bg" are made here first.
// Returns false when saving fails, so callers can ASSERT on it.
bool writeGridPicture(const QString& path, QSize size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, "PNG");
}

class GridCells : public PanelsFixture {
  protected:
    void TearDown() override {
        // Deletes the buttons and labels queued with deleteLater before the base teardown stops
        // the server, so no queued deletion runs during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PanelsFixture::TearDown();
    }
    // Held by a shared pointer so a cell can keep the delegate through setDelegate while the test
    // still reads its lists.
    std::shared_ptr<GridTapRecorder> recorder = std::make_shared<GridTapRecorder>();
};

} // namespace

// Items sit four to a row, with an 8-point left inset and 8-point gaps. Item i is at x = 8 + (i %
// 4) * 68 and y = (i / 4) * 68, and n items need ceil(n / 4) rows of 60 with 8 between rows.
TEST(DrawGridGeometry, RowsOfFourEightPointsApart) {
    const QSizeF cell(60, 60);
    struct Case {
        qsizetype count;
        double height;
    } heights[] = {{0, 0}, {1, 60}, {4, 60}, {5, 128}, {8, 128}, {9, 196}};
    for (const Case& c : heights)
        EXPECT_DOUBLE_EQ(KXDrawGridGeometry::calculatedHeight(c.count, cell), c.height) << c.count;
    // The sixth item: second row, second column.
    EXPECT_EQ(KXDrawGridGeometry::itemFrame(5, cell), QRectF(76, 68, 60, 60));
    // The fourth item is the last column of the first row: 8 + 3 * 68 = 212.
    EXPECT_EQ(KXDrawGridGeometry::itemFrame(3, cell), QRectF(212, 0, 60, 60));
    // A captioned button is 15 shorter, its caption 5 below it.
    const QRectF captioned =
        KXDrawGridGeometry::itemFrame(0, QSizeF(70, 90), KXDrawGridGeometry::kCaptionRoom);
    // Taking the 15 points of caption room from 90 leaves a 75-high button at the same 8-point
    // inset.
    EXPECT_EQ(captioned, QRectF(8, 0, 70, 75));
    // The caption is inset 2 points on each side (x 10, width 66) and starts at 75 + 5 = 80, so
    // its 10-point height ends at the cell's 90-point bottom.
    EXPECT_EQ(KXDrawGridGeometry::captionFrame(captioned), QRectF(10, 80, 66, 10));
}

TEST_F(GridCells, TheBaseCellShowsSelectorsLocalThumbnailsAndElseTheMissingPicture) {
    ASSERT_TRUE(writeGridPicture(QDir(Settings::getResourcesDirectory()).filePath("bg/t1.png"), {64, 40}));
    // A file outside the resources folder is never shown, even when it exists.
    ASSERT_TRUE(writeGridPicture(QDir(Settings::getResourcesDirectory()).filePath("../outside.png"), {8, 8}));
    const QList<QVariantMap> items = {
        gridItem("KXClearSelector"),          gridItem("KXBackSelector"),
        gridItem("KXDrawAssetImage", "heng"), gridItem("bg/1.png", "bg/t1.png"),
        gridItem("bg/2.png", "bg/none.png"),  gridItem("bg/3.png", "../outside.png"),
    };
    // False means this row classifies no page-shape marks; the mark test passes true.
    KXDrawGridCell cell(items, QStringLiteral("bgCell"), QSizeF(60, 60), false);
    ASSERT_EQ(cell.cells().size(), 6);
    // Six items make two rows: 60 + 8 + 60.
    EXPECT_DOUBLE_EQ(cell.calculatedHeight(), 128);
    struct Expect {
        // The two selectors map to fixed asset names. The asset-image item shows its thumb as an
        // asset name, and an existing local thumbnail shows its full path. The missing file and
        // the file outside the folder both fall back to "guanbi".
        QString picture;
    } expected[] = {{"xiaokatong-qingchu"},
                    {"create_back"},
                    {"heng"},
                    {QDir(Settings::getResourcesDirectory()).filePath("bg/t1.png")},
                    {"guanbi"},
                    {"guanbi"}};
    for (int i = 0; i < 6; ++i) {
        KXUIButton* button = cell.cells().at(i);
        EXPECT_EQ(button->backgroundImageName(), expected[i].picture) << i;
        // Checks that each name really loaded an image, the fallback included.
        EXPECT_FALSE(button->backgroundImage().isNull()) << i;
        // Each button carries its whole item map, which is what a tap reports later.
        EXPECT_EQ(button->data(), items.at(i));
        EXPECT_EQ(button->cornerRadius(), 5);
        EXPECT_EQ(button->borderWidth(), 0);
        // Button frames come from the same geometry helper, rounded to whole pixels by toRect.
        EXPECT_EQ(button->geometry(), KXDrawGridGeometry::itemFrame(i, QSizeF(60, 60)).toRect());
    }
}

TEST_F(GridCells, ATapReportsTheItemAndTheCellsIdentifier) {
    KXDrawGridCell cell({gridItem("KXClearSelector"), gridItem("KXBackSelector")}, QStringLiteral("bgCell"),
                        QSizeF(60, 60), false);
    // Once sized and shown, the buttons can be hit by UiDriver, which finds them by the object
    // name "gridItem" followed by the index.
    cell.resize(300, 60);
    cell.show();
    // The tap must still land without a delegate set, and nothing is recorded.
    ASSERT_TRUE(UiDriver::tap(&cell, "gridItem1")); // no delegate yet: nothing to tell
    cell.setDelegate(recorder);
    ASSERT_TRUE(UiDriver::tap(&cell, "gridItem1"));
    ASSERT_TRUE(UiDriver::tap(&cell, "gridItem0"));
    // Only the two taps made after setDelegate are recorded, in tap order.
    EXPECT_EQ(recorder->picks, (QStringList{"KXBackSelector", "KXClearSelector"}));
    // Every button of the row reports the identifier given at construction.
    EXPECT_EQ(recorder->identifiers, (QStringList{"bgCell", "bgCell"}));
}

TEST_F(GridCells, PageShapedPicturesGetTheirMark) {
    struct Case {
        QSize size;
        const char* mark;
    } cases[] = {{{640, 800}, "shu"}, {{640, 400}, "heng"}, {{1280, 800}, ""}, {{300, 300}, ""}};
    for (const Case& c : cases) {
        const QString path =
            dir.filePath(QStringLiteral("shape_%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        ASSERT_TRUE(writeGridPicture(path, c.size));
        EXPECT_EQ(KXDrawGridCell::indicatorForImageFile(path), QLatin1String(c.mark)) << path.toStdString();
    }
    // A file that cannot be read gives an empty mark rather than an error.
    EXPECT_EQ(KXDrawGridCell::indicatorForImageFile(dir.filePath("missing.png")), QString());
    // In a row the mark is classified off the main thread and shown on it.
    ASSERT_TRUE(writeGridPicture(QDir(Settings::getResourcesDirectory()).filePath("bg/v.png"), {640, 800}));
    ASSERT_TRUE(writeGridPicture(QDir(Settings::getResourcesDirectory()).filePath("bg/h.png"), {640, 400}));
    // A name that leaves the folder is not looked at, whatever lies there.
    ASSERT_TRUE(
        writeGridPicture(QDir(Settings::getResourcesDirectory()).filePath("../v_outside.png"), {640, 800}));
    // The third item's data leaves the resources folder while its thumbnail is a valid tall
    // picture. Its missing mark therefore shows that the data path, not the thumbnail, is what
    // gets classified.
    KXDrawGridCell cell({gridItem("bg/v.png", "bg/v.png"), gridItem("bg/h.png", "bg/h.png"),
                         gridItem("../v_outside.png", "bg/v.png")},
                        "bgCell", QSizeF(60, 60), true);
    // Marks arrive asynchronously, so the test polls until both indicator views exist instead of
    // checking right after construction.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return cell.cells().at(0)->layoutIndicator() && cell.cells().at(1)->layoutIndicator(); }));
    EXPECT_EQ(cell.cells().at(0)->indicatorImageName(), QStringLiteral("shu"));
    EXPECT_EQ(cell.cells().at(1)->indicatorImageName(), QStringLiteral("heng"));
    EXPECT_EQ(cell.cells().at(2)->layoutIndicator(), nullptr);
}

TEST_F(GridCells, CharactersComeFromTheTitlesFolderElseFromTheUserFiles) {
    ASSERT_TRUE(writeGridPicture(QDir(Settings::getCharacterTitlesDirectory()).filePath("c1.png"), {40, 40}));
    ASSERT_TRUE(
        server.putUserFile(QStringLiteral("app/characters/titles/c2.png"), pngBytes({30, 20}, Qt::red)));
    KXDrawGridCell cell({gridItem("c1", "c1.png", "KXCharacter"),
                         gridItem("c2", "app/characters/titles/c2.png", "KXCharacter")},
                        "charCell", QSizeF(60, 60), false);
    // A picture found in the titles folder is set at once, under its full path.
    EXPECT_EQ(cell.cells().at(0)->backgroundImageName(),
              QDir(Settings::getCharacterTitlesDirectory()).filePath("c1.png"));
    KXUIButton* cloud = cell.cells().at(1);
    // The fetched picture arrives later. Its 30x20 size shows the server's bytes were used and not
    // the fallback.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !cloud->backgroundImage().isNull(); }));
    EXPECT_EQ(cloud->backgroundImage().size(), QSize(30, 20));
    EXPECT_EQ(cloud->backgroundImageName(), server.userFilesBase() + "app/characters/titles/c2.png");
}

TEST_F(GridCells, ColourCellsFillTheirButtonsAndDimThemWhilePressed) {
    // Colour items hold a hex colour with no leading "#". The selector item shows an asset
    // instead.
    KXDrawGridColorCell cell({gridItem("KXColorSelector"), gridItem("ff0000"), gridItem("3366cc")},
                             "colorCell", QSizeF(50, 50), false);
    cell.resize(300, 50);
    cell.show();
    ASSERT_EQ(cell.cells().size(), 3);
    // Colour rows draw a 1-point border on the row and on each button, where the base cell's
    // buttons have 0.
    EXPECT_EQ(cell.borderWidth(), 1);
    EXPECT_EQ(cell.cells().at(0)->backgroundImageName(), QStringLiteral("xiaokatong-yanse"));
    EXPECT_EQ(cell.cells().at(1)->buttonColor(), QColor(Qt::red));
    EXPECT_EQ(cell.cells().at(2)->buttonColor(), QColor(0x33, 0x66, 0xcc));
    for (KXUIButton* button : cell.cells())
        EXPECT_EQ(button->borderWidth(), 1);
    KXUIButton* red = cell.cells().at(1);
    // Pressing dims the button to kPressedAlpha, and releasing restores full opacity.
    QTest::mousePress(red, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(red), KXUIButton::kPressedAlpha);
    QTest::mouseRelease(red, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(red), 1.0);
}

TEST_F(GridCells, PhotoCellsReadTheBackgroundFolderAndMarkByTheDataFilesName) {
    const QString bgs = Settings::getUserBGDirectory();
    ASSERT_TRUE(writeGridPicture(QDir(bgs).filePath("bgthumb_a.jpg"), {144, 144}));
    ASSERT_TRUE(writeGridPicture(QDir(bgs).filePath("bg_a.jpg"), {640, 400}));
    // The data path's directories are dropped, and the mark is found from the file name bg_a.jpg
    // in the background folder. The thumbnail name picks the shown picture.
    KXDrawGridPhotoCell cell({gridItem("KXPhotoSelector"), gridItem("some/where/bg_a.jpg", "bgthumb_a.jpg"),
                              gridItem("bg_gone.jpg", "bgthumb_gone.jpg")},
                             "photoCell", QSizeF(60, 60), true);
    EXPECT_EQ(cell.cells().at(0)->backgroundImageName(), QStringLiteral("xiaokatong-xiangji"));
    EXPECT_EQ(cell.cells().at(1)->backgroundImageName(), QDir(bgs).filePath("bgthumb_a.jpg"));
    // A thumbnail missing from the folder falls back to "guanbi", as in the base cell.
    EXPECT_EQ(cell.cells().at(2)->backgroundImageName(), QStringLiteral("guanbi"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cell.cells().at(1)->layoutIndicator() != nullptr; }));
    // The 640x400 full picture, not the square thumbnail, yields "heng".
    EXPECT_EQ(cell.cells().at(1)->indicatorImageName(), QStringLiteral("heng"));
    EXPECT_EQ(cell.cells().at(0)->layoutIndicator(), nullptr);
}

TEST_F(GridCells, TextImageCellsCaptionEveryButtonAndReuseClearsThem) {
    const QList<QVariantMap> items = {
        gridItem("KXBackSelector", {}, {}, "Back"), gridItem("KXCharacterSelector", {}, {}, "Characters"),
        gridItem("KXStickersSelector", {}, {}, "Stickers"), gridItem("c9", "c9.png", "KXCharacter", "Mine")};
    // The 70x90 size leaves 75 points for each button and the rest for its caption.
    KXDrawTextImageGridCell cell(items, "textCell", QSizeF(70, 90), false);
    const QStringList pictures = {"create_back", "create_characters", "create_stickers"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cell.cells().at(i)->backgroundImageName(), pictures.at(i));
    // There is one label per item, including the character item that has a picture of its own.
    ASSERT_EQ(cell.labels().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QRect button = cell.cells().at(i)->geometry();
        EXPECT_EQ(button.height(), 75);
        EXPECT_EQ(cell.labels().at(i)->geometry(), KXDrawGridGeometry::captionFrame(QRectF(button)).toRect());
        EXPECT_EQ(cell.labels().at(i)->text(), KXLocalizedString(items.at(i).value("name").toString()));
    }
    // Four items fit one row, so the height is the full 90 of one captioned cell.
    EXPECT_DOUBLE_EQ(cell.calculatedHeight(), 90);

    // prepareForReuse empties the lists at once, but the old widgets are deleted later. Queued
    // deletions are therefore flushed before children are counted.
    cell.prepareForReuse();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cell.cells().isEmpty());
    EXPECT_TRUE(cell.labels().isEmpty());
    EXPECT_DOUBLE_EQ(cell.calculatedHeight(), 0);
    // Checks that the widgets themselves have left the cell, not just the lists.
    EXPECT_TRUE(cell.findChildren<QLabel*>(QRegularExpression("^gridCaption")).isEmpty());
    EXPECT_TRUE(cell.findChildren<KXUIButton*>().isEmpty());
    // Filled again, it shows the new items only.
    cell.updateWithData({gridItem("KXBackSelector", {}, {}, "Back")});
    EXPECT_EQ(cell.findChildren<KXUIButton*>().size(), 1);
    EXPECT_EQ(cell.labels().size(), 1);
    EXPECT_DOUBLE_EQ(cell.calculatedHeight(), 90);
}
