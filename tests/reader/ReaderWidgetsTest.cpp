// The reader's toolbar, the gift panel's amounts, and the comment fetcher's pages.
#include "ReaderHarness.h"

#include "reader/H5ToolBarView.h"
#include "reader/KXComicsCommentFetcher.h"
#include "reader/KXGiftView.h"
#include "ui/UiDriver.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPlainButton.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using namespace ReaderTest;

// Each delegate call is logged by name in order. respondsToGiftButton answers with the constructor
// flag, so a test can make the delegate refuse gifts.
class BarTaps : public QObject, public H5ToolBarViewDelegate {
  public:
    explicit BarTaps(bool gift) : m_gift(gift) {}
    void didTappedAddCommentButton() override { taps << "comment"; }
    void didTappedShareButton() override { taps << "share"; }
    void didTappedLikeButton() override { taps << "like"; }
    bool respondsToGiftButton() const override { return m_gift; }
    void didTappedGiftButton() override { taps << "gift"; }
    QStringList taps;

  private:
    bool m_gift;
};

TEST(ReaderToolBar, EveryTapGoesToTheDelegateAndALikedItemTakesNoMoreLikes) {
    struct Case {
        bool withGift;
        bool delegateTakesGifts;
        QStringList expected;
    };
    // "gift" is logged only when the bar has a gift button and the delegate accepts gifts. In the
    // other two rows, the toolBarGift tap either finds no button or is not passed on.
    const Case cases[] = {{true, true, {"comment", "share", "gift", "like"}},
                          {true, false, {"comment", "share", "like"}},
                          {false, true, {"comment", "share", "like"}}};
    for (const Case& c : cases) {
        // The trace number 3, 2 or 1 identifies the case from its two flags.
        SCOPED_TRACE(c.withGift * 2 + c.delegateTakesGifts);
        BarTaps delegate(c.delegateTakesGifts);
        H5ToolBarView bar(c.withGift);
        bar.resize(375, H5ToolBarView::kHeight);
        bar.setDelegate(&delegate);
        bar.show();
        EXPECT_EQ(bar.giftButton() != nullptr, c.withGift);
        // Tapping the text field counts as the comment tap and does not give the field focus.
        UiDriver::tapAt(bar.addCommetTextField(), QPoint(20, 10));
        EXPECT_FALSE(bar.addCommetTextField()->hasFocus()); // never the keyboard
        for (const char* name : {"toolBarShare", "toolBarGift", "toolBarLike"})
            UiDriver::tap(&bar, name);
        EXPECT_EQ(delegate.taps, c.expected);
    }

    // A liked update shows the full count, 1234567 included, and disables the button; a later
    // unliked update enables it again.
    H5ToolBarView bar;
    bar.updateFavorCount(0, false);
    EXPECT_EQ(bar.likeButton()->currentTitle(), "0");
    bar.updateFavorCount(1234567, true);
    EXPECT_EQ(bar.likeButton()->currentTitle(), "1234567");
    EXPECT_FALSE(bar.likeButton()->isEnabled());
    bar.updateFavorCount(3, false);
    EXPECT_TRUE(bar.likeButton()->isEnabled());
}

TEST(GiftPanel, AmountsAddUpTypedOnesReplaceThemAndOnlyWholeNumbersAboveZeroAreSent) {
    struct TextCase {
        const char* text;
        bool valid;
    };
    // Only whole numbers above zero pass, and surrounding spaces are allowed. The 14-digit value
    // is rejected as well, so very large amounts fail too.
    for (const TextCase& c : {TextCase{"5", true}, TextCase{" 110 ", true}, TextCase{"0", false},
                              TextCase{"-5", false}, TextCase{"abc", false}, TextCase{"2.5", false},
                              TextCase{"", false}, TextCase{"99999999999999", false}})
        EXPECT_EQ(KXGiftView::isValidAmountText(c.text), c.valid) << c.text;

    // With the clock manual, the panel's show and hide animations run only when finishAll is
    // called.
    AnimationClock::setManual(true);
    QWidget host;
    host.resize(375, 667);
    host.show();
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    QList<qint64> sent;
    KXGiftView* panel =
        KXGiftView::showInView(&host, false, [&sent](qint64 amount, KXGiftView*) { sent << amount; });
    ASSERT_NE(panel, nullptr);
    AnimationClock::finishAll();
    // The coin buttons add up: 100 + 10 + 1 = 111 in the amount field.
    for (const char* name : {"giftCoin100", "giftCoin10", "giftCoin1"})
        ASSERT_TRUE(UiDriver::tap(panel, name));
    EXPECT_EQ(panel->amountTextField()->text(), "111");
    // Selecting everything first makes the typed 5 replace 111 instead of being appended to it.
    panel->amountTextField()->setFocus();
    panel->amountTextField()->selectAll();
    ASSERT_TRUE(UiDriver::typeText(panel, "giftAmount", "5"));
    EXPECT_TRUE(UiDriver::tap(panel, "giftSend")); // closes the keyboard only
    EXPECT_TRUE(sent.isEmpty());
    // The second tap sends the typed 5, not the 111 made by the buttons.
    EXPECT_TRUE(UiDriver::tap(panel, "giftSend"));
    EXPECT_EQ(sent, QList<qint64>{5});

    // The backdrop never closes the panel.
    UiDriver::tapAt(panel->backgroundView(), QPoint(5, 5));
    AnimationClock::finishAll();
    EXPECT_TRUE(panel->isVisible());
    // The QPointer turns null when the panel is deleted. Cancel leads to a deferred delete, which
    // only happens once posted deletions are processed.
    QPointer<KXGiftView> guard(panel);
    ASSERT_TRUE(UiDriver::tap(panel, "giftCancel"));
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    AnimationClock::setManual(false);
}

// Each callback is logged. A failed page has no comment list and is recorded with size -1, and
// errors records only whether an error came.
class FetchedPages : public QObject, public KXComicsCommentFetcherDelegate {
  public:
    void commentFetcherDidFetch(KXComicsCommentFetcher*,
                                const std::optional<QList<std::shared_ptr<JSComicComment>>>& comments,
                                qint64 total, qint64 comicId, quint64 pageIndex, quint64 pageSize,
                                const std::optional<KXError>& error) override {
        pages.append({pageIndex, comments ? comments->size() : -1});
        totals << total;
        comicIds << comicId;
        sizes << pageSize;
        errors << error.has_value();
    }
    QList<QPair<quint64, qsizetype>> pages;
    QList<qint64> totals, comicIds;
    QList<quint64> sizes;
    QList<bool> errors;
};

class CommentFetcherTest : public ReaderFixture {};

TEST_F(CommentFetcherTest, EachPageIsReportedWithItsOwnPagingAndAFailureWithItsError) {
    addComic(21, 0, twoPageDocument("a.png", "b.png"));
    for (int i = 0; i < 3; ++i)
        server.state().insert("comments", QJsonObject{{"comic_id", 21},
                                                      {"user_id", 1002},
                                                      {"message", "m"},
                                                      {"reply_to", 0},
                                                      {"created", "2026-03-09 18:22:05"}});
    FetchedPages delegate;
    {
        auto fetcher = KXComicsCommentFetcher::initWithComicId(21);
        fetcher->setDelegate(&delegate);
        // Pages of size 2 over 3 comments give 2 comments on page 1 and 1 on page 2.
        fetcher->fetchCommentsWithPageIndex(1, 2);
        fetcher->fetchCommentsWithPageIndex(2, 2);
    } // the pending requests keep it alive
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delegate.pages.size() == 2; }, kWaitMs));
    // The replies may arrive in either order, so the pages are sorted before comparing. Both
    // reports carry the total of 3.
    QList<QPair<quint64, qsizetype>> sorted = delegate.pages;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<QPair<quint64, qsizetype>>{{1, 2}, {2, 1}}));
    EXPECT_EQ(delegate.totals, (QList<qint64>{3, 3}));
    EXPECT_EQ(delegate.comicIds, (QList<qint64>{21, 21}));
    const RecordedRequest request = server.lastRequest("Comic", "comment_list").value_or(RecordedRequest());
    EXPECT_EQ(request.queryValue("comic_id"), "21");
    EXPECT_EQ(request.queryValue("pagesize"), "2");

    // Only the next comment_list request fails. That page is reported with size -1, a total of 0
    // and an error.
    server.setOverride("Comic", "comment_list", TestReply::error("error_900", "down"), 1);
    auto fetcher = KXComicsCommentFetcher::initWithComicId(21);
    fetcher->setDelegate(&delegate);
    fetcher->fetchCommentsWithPageIndex(3, 2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delegate.pages.size() == 3; }, kWaitMs));
    EXPECT_EQ(delegate.pages.last(), (QPair<quint64, qsizetype>{3, -1}));
    EXPECT_EQ(delegate.totals.last(), 0);
    EXPECT_TRUE(delegate.errors.last());
}

} // namespace
