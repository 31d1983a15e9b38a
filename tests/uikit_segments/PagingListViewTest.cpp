/*
 * Tests KXPagingListView, which builds a page of rows for each index from a data source while a
 * delegate decides whether built pages are rebuilt and whether the next page is shown. Pages plays
 * both roles: it holds row heights per page, counts how many cells it fills, and records the
 * willDisplay and shouldDisplay calls. Because shouldDisplayPageWithIndex answers false, scrolling
 * is expected to leave the current page where it is. The fixture adds a sink that copies each
 * KXLogging line into log, and TearDown removes it after destroying the list.
 */
#include "uikit/KXPagingListView.h"

#include "core/KXLog.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Pages : public QObject, public KXPagingListViewDataSource, public KXPagingListViewDelegate {
  public:
    QList<QList<double>> heights; // per page
    bool update = false;
    bool hasDelegate = true;
    QList<quint64> willDisplay;
    int cellsFilled = 0;

    quint64 rowNumberOfPageWithIndex(KXPagingListView*, quint64 page) override {
        // A page outside heights has zero rows.
        return page < quint64(heights.size()) ? quint64(heights[qsizetype(page)].size()) : 0;
    }
    double heightOfCell(KXPagingListView*, QWidget* cell, quint64 row, quint64 page, double) override {
        ++cellsFilled;
        // Each cell is named row<n>, and its height comes from heights[page][row].
        cell->setObjectName(QStringLiteral("row%1").arg(row));
        return heights[qsizetype(page)][qsizetype(row)];
    }
    QList<quint64> askedToDisplay;
    bool shouldUpdatePageWithIndex(KXPagingListView*, quint64) override { return update; }
    bool shouldDisplayPageWithIndex(KXPagingListView*, quint64 page) override {
        askedToDisplay.append(page);
        return false;
    }
    void willDisplayPageWithIndex(KXPagingListView*, quint64 page) override { willDisplay.append(page); }
};

class PagingListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        token = KXLogging::addSink([this](const QString& line) { log.append(line); });
        list = std::make_unique<KXPagingListView>(QRect(0, 0, 320, 400));
    }
    void TearDown() override {
        list.reset();
        KXLogging::removeSink(token);
    }
    QList<QWidget*> rowsOfCurrentPage() const {
        return list->currPageView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
    int token = 0;
    QStringList log;
    std::unique_ptr<KXPagingListView> list;
    Pages pages;
};

TEST_F(PagingListViewTest, RowsAreFollowedByAnEightPointGap) {
    pages.heights = {{30, 40}};
    list->setDataSource(&pages);
    list->setDelegate(&pages);
    list->show();
    list->layoutIfNeeded();
    // Each row is followed by an 8-point gap: 30 + 8 + 40 + 8 = 86. The second row starts at 38.
    EXPECT_EQ(list->contentSize(), QSizeF(320, 86));
    EXPECT_DOUBLE_EQ(list->scrollView()->contentSize().height(), 86);
    const QList<QWidget*> rows = rowsOfCurrentPage();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1]->geometry(), QRect(0, 38, 320, 40));
    EXPECT_EQ(pages.willDisplay, QList<quint64>{0});
    EXPECT_TRUE(log.contains(QStringLiteral("[KXPagingListView contentSize] {320, 86}")));
}

TEST_F(PagingListViewTest, AnEmptyPageIsZeroHigh) {
    pages.heights = {{}};
    list->setDataSource(&pages);
    list->layoutSubviews();
    EXPECT_EQ(list->contentSize(), QSizeF(320, 0));
    EXPECT_DOUBLE_EQ(list->scrollView()->contentSize().height(), 0);
}

TEST_F(PagingListViewTest, BuiltRowsStayUntilTheDelegateAsksOrARefresh) {
    pages.heights = {{30, 40}};
    list->setDataSource(&pages);
    list->setDelegate(&pages);
    list->layoutSubviews();
    QList<QWidget*> first = rowsOfCurrentPage();
    pages.heights = {{50}};
    // While shouldUpdate answers false, the changed heights are ignored and the two built rows are
    // kept.
    list->layoutSubviews();
    list->layoutSubviews();
    EXPECT_EQ(rowsOfCurrentPage(), first);
    EXPECT_EQ(pages.cellsFilled, 2);
    EXPECT_EQ(pages.willDisplay, (QList<quint64>{0}));

    list->refresh();
    list->layoutIfNeeded();
    // refresh rebuilds the page from the new heights: 50 + 8 = 58.
    EXPECT_EQ(list->contentSize(), QSizeF(320, 58));
    EXPECT_EQ(rowsOfCurrentPage().size(), 1);

    pages.update = true;
    pages.heights = {{10, 10, 10}};
    list->layoutSubviews();
    // The old rows are deleted later, so posted deferred deletes are run before the children are
    // counted. Three rows of 10 + 8 give 54.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rowsOfCurrentPage().size(), 3);
    EXPECT_EQ(list->contentSize(), QSizeF(320, 54));
}

TEST_F(PagingListViewTest, WithoutADelegateTheFirstPassBuildsAndLaterOnesKeep) {
    pages.heights = {{30}};
    list->setDataSource(&pages);
    list->layoutSubviews();
    list->layoutSubviews();
    EXPECT_EQ(pages.cellsFilled, 1);
    EXPECT_EQ(list->pageArray().size(), 1);
}

TEST_F(PagingListViewTest, WithoutADataSourceNothingIsBuiltAndTheLogSaysSo) {
    list->setDelegate(&pages);
    list->layoutSubviews();
    EXPECT_EQ(list->currPageView(), nullptr);
    // The delegate is told about the page even though nothing was built.
    EXPECT_TRUE(log.contains(QStringLiteral("[KXPagingListView preparePageWithIndex_: 0] NO DATASOURCE.")));
    EXPECT_EQ(pages.willDisplay, QList<quint64>{0}); // the delegate still hears of the page
}

TEST_F(PagingListViewTest, SettingThePageViewAtTheEndAppendsIt) {
    auto page = std::make_unique<QWidget>();
    // With no pages yet, setting the view at index 0 appends it instead of replacing one.
    list->setCurrPageView(page.get()); // current index 0, no pages yet
    EXPECT_EQ(list->currPageView(), page.get());
    EXPECT_EQ(list->pageArray().size(), 1);
}

TEST_F(PagingListViewTest, ScrollingDownIntoThePageAsksAboutTheNextOne) {
    // The page is 2 * (100 + 8) = 216 high, so a fifth is 43.2 and half is 108.
    pages.heights = {{100, 100}}; // a page of 216 points
    list->setDataSource(&pages);
    list->setDelegate(&pages);
    list->layoutSubviews();
    list->scrollView()->setContentOffset(QPointF(0, 20)); // above a fifth of the page
    EXPECT_TRUE(pages.askedToDisplay.isEmpty());
    // At offset 50, past the fifth, the delegate is asked about page 1. Moving on to 120 does not
    // ask again, and the current index stays 0.
    list->scrollView()->setContentOffset(QPointF(0, 50));
    EXPECT_EQ(pages.askedToDisplay, QList<quint64>{1});
    list->scrollView()->setContentOffset(QPointF(0, 120)); // past half the page
    EXPECT_EQ(pages.askedToDisplay.size(), 1);
    EXPECT_EQ(list->currentPageIndex(), 0u);
}

} // namespace
