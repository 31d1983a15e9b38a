// The QR-code reader: a picture picked from the library is read (a code with transparent light
// modules too) and its text handed to the delegate; a picture without a code gives the empty text;
// Cancel tells the delegate.
#include "PickerTestSupport.h"
#include "services/QRCode.h"
#include "ui/CollectionView.h"
#include "ui/QRCodeReaderViewController.h"
#include "ui/UiDriver.h"

#include <QPointer>

namespace {

// Unlike the other recorders, this one dismisses the reader on a result or a cancel, so the tests
// expect nothing to be presented afterwards.
class ReaderRecorder : public QObject, public QRCodeReaderDelegate {
  public:
    QStringList results;
    int cancels = 0;
    void readerDidScanResult(QRCodeReaderViewController* reader, const QString& result) override {
        results << result;
        reader->dismissViewController(true);
    }
    void readerDidCancel(QRCodeReaderViewController* reader) override {
        ++cancels;
        reader->dismissViewController(true);
    }
};

class QRCodeReaderTest : public PickerFixture {
  protected:
    void SetUp() override {
        PickerFixture::SetUp();
        // Skipping in SetUp skips the test body as well.
        if (!QRCodeReaderViewController::supportsQRCode())
            GTEST_SKIP() << "built without a QR reader";
        // "a-": a code whose light modules are transparent, as the QR page draws it.
        const QImage code = QRCode::image(QStringLiteral("user::12"), QRCode::Level::H, 6, 4);
        QImage clear(code.size(), QImage::Format_ARGB32);
        // Dark modules become opaque dark grey and every other pixel becomes fully transparent, so
        // the reader must handle a code with no light background.
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                clear.setPixel(x, y, code.pixelColor(x, y) == QColor(Qt::black) ? qRgba(30, 30, 30, 255) : 0);
        // The a- and b- names put the code at item 0 and the plain picture at item 1.
        writeImage("a-code.png", clear);
        QImage plain(120, 90, QImage::Format_RGB32);
        plain.fill(QColor(90, 160, 40));
        writeImage("b-plain.png", plain);
    }
    QRCodeReaderViewController* present() {
        auto* reader = new QRCodeReaderViewController;
        reader->setReaderDelegate(&recorder);
        // The completion records separately from the delegate, so both paths can be checked.
        reader->setCompletion([this](const QString& result) { completions << result; });
        root->presentViewController(reader, true);
        return reader;
    }
    static void tapCell(QRCodeReaderViewController* reader, int item) {
        auto* grid = reader->view()->findChild<CollectionView*>(QStringLiteral("picker.grid"));
        ASSERT_NE(grid, nullptr);
        CollectionViewCell* cell = grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
    }

    ReaderRecorder recorder;
    QStringList completions;
};

TEST_F(QRCodeReaderTest, APictureOfACodeGivesItsTextAndOneWithoutGivesNothing) {
    tapCell(present(), 0);
    EXPECT_EQ(recorder.results, QStringList{QStringLiteral("user::12")});
    // The completion saw the same single result as the delegate.
    EXPECT_EQ(completions, recorder.results);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // The first reader is already dismissed, so root can present a second one.
    tapCell(present(), 1);
    // value(1, "none") gives "none" if no second result came, so this passes only when the plain
    // picture was reported with empty text.
    EXPECT_EQ(recorder.results.value(1, QStringLiteral("none")), QString());
    EXPECT_EQ(recorder.cancels, 0);
}

TEST_F(QRCodeReaderTest, CancelTellsTheDelegate) {
    QRCodeReaderViewController* reader = present();
    ASSERT_TRUE(UiDriver::tap(reader->view(), "Cancel"));
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_TRUE(recorder.results.isEmpty());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
