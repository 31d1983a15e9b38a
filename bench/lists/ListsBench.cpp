// A feed-like table of 10,000 rows (picture, two labels, a button) scrolled page by page under
// the offscreen platform: the time of one frame (moving a page on, laying out and painting the
// visible rows) and the memory after a whole scroll, which must not grow with the row count
// because cells are reused.
#include "BenchSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// 10,000 rows of 96 px give 960,000 px of content; with the 667 px screen, maxOffset() is 960,000
// − 667 = 959,333.
constexpr int kRows = 10000;
constexpr int kRowHeight = 96;
constexpr QSize kScreen(375, 667);

// Each FeedCell construction adds one here and each destruction removes one, so the "cells"
// counters show how many cells exist at once.
int g_cellsAlive = 0;

// The picture, labels and button are created with contentView() as their parent, so they are not
// deleted here.
class FeedCell : public TableViewCell {
  public:
    FeedCell() : TableViewCell(Style::Default, QStringLiteral("feed")) {
        ++g_cellsAlive;
        picture = new ImageView(contentView());
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        title = new QLabel(contentView());
        detail = new QLabel(contentView());
        like = new Button(Button::Type::System, contentView());
        like->setTitle(QStringLiteral("Like"));
    }
    ~FeedCell() override { --g_cellsAlive; }
    ImageView* picture;
    QLabel* title;
    QLabel* detail;
    Button* like;

  protected:
    // The right 70 px are kept for the button. At the 375 px width both labels are 375 − 96 − 70 =
    // 209 px wide, and the button starts at x = 313.
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        picture->setGeometry(8, 8, 80, 80);
        title->setGeometry(96, 10, w - 96 - 70, 22);
        detail->setGeometry(96, 36, w - 96 - 70, 44);
        like->setGeometry(w - 62, 30, 54, 36);
    }
};

// The 8 solid pictures are made once and shared by row: hue i × 45, so 0 to 315. Row 10 gets
// picture 10 % 8 = 2.
class FeedSource : public QObject, public TableViewDataSource {
  public:
    QList<QImage> pictures;
    FeedSource() {
        for (int i = 0; i < 8; ++i) {
            QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv(i * 45, 180, 220));
            pictures.append(image);
        }
    }
    int numberOfRowsInSection(TableView*, int) override { return kRows; }
    // The static_cast holds only because Feed registers the "feed" factory before the data source
    // is set and reloaded. Every row rewrites the picture and both texts, so a reused cell keeps
    // nothing from its last row.
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        auto* cell = static_cast<FeedCell*>(table->dequeueReusableCellWithIdentifier(QStringLiteral("feed")));
        cell->picture->setImage(pictures.at(ip.row % pictures.size()));
        cell->title->setText(QStringLiteral("Comic %1").arg(ip.row));
        cell->detail->setText(
            QStringLiteral("by author %1 · %2 likes").arg(ip.row % 97).arg(ip.row * 7 % 1000));
        return cell;
    }
};

// Reads the VmRSS line of /proc/self/status and returns -1 when that file cannot be opened or has
// no such line. For example, "VmRSS:   51234 kB" becomes "51234 kB" after mid(6) and trimming, and
// its first word gives 51234.
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Feed {
    FeedSource source;
    TableView table;
    QImage frame{kScreen, QImage::Format_ARGB32_Premultiplied};
    Feed() {
        table.resize(kScreen);
        table.setRowHeight(kRowHeight);
        table.registerCell(QStringLiteral("feed"), []() { return new FeedCell; });
        table.setDataSource(&source);
        table.reloadData();
    }
    double maxOffset() const { return double(kRows) * kRowHeight - kScreen.height(); }
    // One frame: the next page, laid out and painted.
    void nextPage() {
        // Advances one whole screen per frame and wraps to the top once past maxOffset(). From
        // 1438 × 667 = 959,146, the next step would be 959,813 > 959,333, so the offset goes back
        // to 0.
        double y = table.contentOffset().y() + kScreen.height();
        if (y > maxOffset())
            y = 0;
        table.setContentOffset(QPointF(0, y));
        // The painter is created in this call and ends when it returns, before the next frame
        // paints into the same image.
        QPainter painter(&frame);
        table.render(&painter);
    }
};

void BM_ScrollPageFrame(benchmark::State& state) {
    Feed feed;
    // Draws the first page before timing, so the first layout and the cells it creates are not
    // counted in the frame time.
    feed.nextPage();
    for (auto _ : state)
        feed.nextPage();
    state.counters["cells"] = g_cellsAlive;
    state.counters["visibleRows"] = double(feed.table.indexPathsForVisibleRows().size());
}
BENCHMARK(BM_ScrollPageFrame)->Unit(benchmark::kMillisecond);

// The whole list once, top to bottom: memory after the first page and after the last.
void BM_ScrollWholeList(benchmark::State& state) {
    long first = 0;
    long last = 0;
    int cells = 0;
    for (auto _ : state) {
        Feed feed;
        feed.nextPage();
        first = residentKilobytes();
        // int(959,333 / 667) = 1438 pages. The first page plus this loop's 1437 draw 1438 frames,
        // ending at offset 1437 × 667 = 958,479.
        const int pages = int(feed.maxOffset() / kScreen.height());
        for (int page = 1; page < pages; ++page)
            feed.nextPage();
        last = residentKilobytes();
        cells = g_cellsAlive;
    }
    state.counters["rss_first_page_kb"] = double(first);
    state.counters["rss_after_scroll_kb"] = double(last);
    state.counters["rss_growth_kb"] = double(last - first);
    state.counters["cells"] = cells;
    // Whole content height in screens, 960,000 / 667 ≈ 1439.3, so it is not a whole number.
    state.counters["pages"] = double(kRows) * kRowHeight / kScreen.height();
}
// Each of the 2 iterations builds a new Feed, so the second starts after the first has been
// destroyed.
BENCHMARK(BM_ScrollWholeList)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::UserFolders userFolders; // first, and gone last
    BenchSupport::useOffscreenByDefault();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
