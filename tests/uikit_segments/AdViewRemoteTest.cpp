/*
 * Checks that AdView fetches each remote banner from a local test HTTP server just once, however
 * many times the ring turns. The server counts requests per path and answers with a red PNG for
 * a.png and a blue one for any other path.
 */
#include "SegmentTestSupport.h"

#include "uikit/AdView.h"

#include "support/TestHome.h"
#include "support/TestHttpServer.h"

#include <QBuffer>
#include <QHash>
#include <memory>

using namespace SegmentTest;

namespace {

// Encodes a solid 40 by 20 image of the given colour as PNG bytes for the response body.
QByteArray png(const QColor& color) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(color, 40, 20).save(&buffer, "PNG");
    return bytes;
}

class AdViewRemoteTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(300, 300);
        host->show();
    }
    std::unique_ptr<QWidget> host;
};

TEST_F(AdViewRemoteTest, RemotePicturesLoadOnceEachHoweverOftenTheRingTurns) {
    QHash<QByteArray, int> hits;
    TestHttpServer server([&hits](const TestRequest& request) {
        TestResponse response;
        ++hits[request.path()];
        response.addHeader("Content-Type", "image/png");
        response.body = png(request.path().endsWith("a.png") ? QColor(Qt::red) : QColor(Qt::blue));
        return response;
    });
    const QStringList list{server.url(QStringLiteral("/banners/a.png")).toString(),
                           server.url(QStringLiteral("/banners/b.png")).toString()};
    AdView* view = AdView::adScrollViewWithFrame(QRect(0, 0, 300, 150), list, 0, host.get());
    // The pictures arrive over HTTP, so the test polls until all three slots hold an image.
    ASSERT_TRUE(TestSupport::waitUntil([view]() {
        return !view->centerImage().isNull() && !view->leftImage().isNull() && !view->rightImage().isNull();
    }));
    EXPECT_EQ(view->centerImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(view->leftImage().pixelColor(0, 0), QColor(Qt::blue));

    // Each turn is the 3 s tick followed by the page change. Three turns move the centre 0 → 1 → 0
    // → 1, which ends on blue.
    for (int turn = 0; turn < 3; ++turn) {
        AnimationClock::advance(3000);
        AnimationClock::advance(AdView::kTimedPageChangeMs);
        ASSERT_TRUE(TestSupport::waitUntil([view]() { return !view->centerImage().isNull(); }));
    }
    EXPECT_EQ(view->centerImageIndex(), 1u);
    EXPECT_EQ(view->centerImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(hits.value("/banners/a.png"), 1);
    EXPECT_EQ(hits.value("/banners/b.png"), 1);
}

} // namespace
