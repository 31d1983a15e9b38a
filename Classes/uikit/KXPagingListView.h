#pragma once
// A vertical list whose rows are grouped into pages: the data source fills one plain view per
// row and answers its height; pages stand one below the other in a content view inside a
// scroll view. Hosts size the view from contentSize() after the first page is built.
#include "ui/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KXPagingListView;

class KXPagingListViewDataSource {
  public:
    virtual ~KXPagingListViewDataSource() = default;
    virtual quint64 rowNumberOfPageWithIndex(KXPagingListView* view, quint64 pageIndex) = 0;
    // Fills the row view for that row of that page, laid out for the width; returns its height.
    virtual double heightOfCell(KXPagingListView* view, QWidget* cell, quint64 atRow, quint64 inPageWithIndex,
                                double withWidth) = 0;
};

class KXPagingListViewDelegate {
  public:
    virtual ~KXPagingListViewDelegate() = default;
    virtual bool shouldDisplayPageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
        return false;
    }
    virtual bool shouldUpdatePageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
        return false;
    }
    virtual void willDisplayPageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
    }
    virtual void didDisplayPageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
    }
    virtual void willClosePageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
    }
    virtual void didClosePageWithIndex(KXPagingListView* view, quint64 pageIndex) {
        (void)view, (void)pageIndex;
    }
};

class KXPagingListView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kRowGap = 8;

    explicit KXPagingListView(const QRect& frame = {}, QWidget* parent = nullptr);

    // QObjects implementing the interfaces above, held weakly.
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    ScrollView* scrollView() const { return m_scrollView; }
    QWidget* contentView() const { return m_contentView; }
    QList<QWidget*> pageArray() const;

    void setFrame(const QRect& frame);
    QSizeF contentSize() const;
    // Forgets every page; the next layout pass builds the current page from scratch.
    void refresh();
    quint64 currentPageIndex() const { return m_currIndex; }
    QWidget* currPageView() const;
    void setCurrPageView(QWidget* view);
    QWidget* preparePageWithIndex_(quint64 pageIndex, const QRect& frame);
    void removePageWithIndex_(quint64 pageIndex);

    // The layout pass; setNeedsLayout() runs one on the next turn of the event loop.
    void layoutSubviews();
    void setNeedsLayout();
    void layoutIfNeeded();

    // ScrollViewDelegate
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    KXPagingListViewDataSource* dataSource() const;
    KXPagingListViewDelegate* delegate() const;

    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_contentView;
    QList<QPointer<QWidget>> m_pages;
    quint64 m_currIndex = 0;
    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_delegate;
    QPointF m_prevOffset;
    bool m_layoutPending = false;
};
