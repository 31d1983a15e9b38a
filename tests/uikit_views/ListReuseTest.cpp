// A feed-like table whose rows load their covers over loopback: a row reused while its picture
// is still on the way cancels that load, so the reused row shows only its new row's picture.
#include "ViewsTestSupport.h"

#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "uikit/FixedImageCell.h"

#include <QLabel>

using TestSupport::waitUntil;
using ViewsTest::picture;

namespace {

QColor colorForRow(int row) {
    return QColor::fromHsv((row * 37) % 360, 200, 220).toRgb();
}

class CoverSource : public QObject, public TableViewDataSource {
  public:
    ViewsTest::PictureServer* pictures = nullptr;
    ImageDownloader* downloader = nullptr;
    int rows = 200;
    int numberOfRowsInSection(TableView*, int) override { return rows; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        auto* cell = static_cast<FixedImageCell*>(
            table->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
        cell->titleLabel()->setText(QString::number(ip.row));
        cell->fixedImageView()->setImageDownloader(downloader);
        cell->fixedImageView()->setImageWithURL(pictures->url(QStringLiteral("/cover/%1.png").arg(ip.row)));
        return cell;
    }
};

class ListReuseTest : public ViewsTest::ResourcesFixture {
  protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        for (int row = 0; row < 200; ++row)
            pictures.add(QStringLiteral("/cover/%1.png").arg(row).toUtf8(),
                         picture(colorForRow(row), 16, 12));
        source.pictures = &pictures;
        source.downloader = &downloader;
        table = new TableView(TableView::Style::Plain, window.get());
        table->setGeometry(0, 0, 375, 440);
        table->setRowHeight(88);
        table->registerCell(FixedImageCell::kReuseIdentifier, []() { return new FixedImageCell; });
        table->setDataSource(&source);
        window->makeKeyAndVisible();
    }
    std::unique_ptr<Window> window = std::make_unique<Window>();
    CoverSource source;
    TableView* table = nullptr;
};

} // namespace

TEST_F(ListReuseTest, ReusedRowCancelsItsPendingCoverLoad) {
    pictures.hold = true;
    table->reloadData();
    const QList<TableViewCell*> first = table->visibleCells();
    ASSERT_FALSE(first.isEmpty());
    for (TableViewCell* cell : first)
        EXPECT_TRUE(static_cast<FixedImageCell*>(cell)->fixedImageView()->hasPendingLoad());

    // One page on: the same cells come back for the next rows, each with a new load.
    table->setContentOffset(QPointF(0, 88 * 10));
    const QList<TableViewCell*> second = table->visibleCells();
    int reused = 0;
    for (TableViewCell* cell : second)
        reused += first.contains(cell) ? 1 : 0;
    ASSERT_GT(reused, 0);

    pictures.hold = false;
    pictures.server.releaseAll();
    for (TableViewCell* cell : second) {
        auto* row = static_cast<FixedImageCell*>(cell);
        const int index = row->titleLabel()->text().toInt();
        ASSERT_TRUE(waitUntil([&] { return !row->fixedImageView()->image().isNull(); })) << index;
        EXPECT_EQ(row->fixedImageView()->image().pixel(2, 2), colorForRow(index).rgb()) << index;
    }
    // Late pictures of the rows scrolled away never land on the reused cells.
    ViewsTest::settle(200);
    for (TableViewCell* cell : table->visibleCells()) {
        auto* row = static_cast<FixedImageCell*>(cell);
        EXPECT_EQ(row->fixedImageView()->image().pixel(2, 2),
                  colorForRow(row->titleLabel()->text().toInt()).rgb());
    }
}
