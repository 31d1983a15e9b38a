#pragma once
// What the two series views (the public page, series/KXComicGroupView.h, and the owner's editor,
// series/KXComicGroupEditView.h) share around the body: their owner, held weakly as data source and
// delegate; the outer scroll area, the body and the footer, which the subclass builds in its own order; the
// owner's comics passed on to the list; the list's pulls, refreshes and sort taps passed back; and the
// header's segments kept in step with the body's pages.
#include "series/KXComicGroupBodyView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class KXComicGroupFooterView;
class KXSeriesSegments;

// The owner's comics, read by the view for its list.
using KXComicGroupPageDataSource = KXComicGroupBodyTableViewDataSource;

// What both views pass on to their owner from the list.
class KXComicGroupPageDelegate {
  public:
    virtual ~KXComicGroupPageDelegate() = default;
    virtual void didTapSortButton() {}
    virtual void didPullToNextPage() {}
};

class KXComicGroupPageView : public QWidget,
                             public ScrollViewDelegate,
                             public KXComicGroupBodyViewDelegate,
                             public KXComicGroupBodyTableViewDelegate,
                             public KXComicGroupBodyTableViewDataSource {
    Q_OBJECT
  public:
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }

    void reloadAllComics();
    void startRefreshing();
    void stopRefreshing(bool noMoreData);

    ScrollView* scrollView() const { return m_scroll; }
    KXComicGroupBodyView* bodyView() const { return m_body; }
    KXComicGroupFooterView* footerView() const { return m_footer; }

    // Body and list
    void didTapSortButton() override;
    void didSrcollToBriefPage() override;
    void didScrollToComicListPage() override;
    void didPullToNextPage() override;
    int numberOfComics() override;
    std::shared_ptr<JSComic> comicAtIndex(int index) override;

  protected:
    using QWidget::QWidget;
    // The owner as the subclass's own delegate interface; null when it is gone or is none.
    template <class Delegate> Delegate* delegateAs() const {
        return dynamic_cast<Delegate*>(m_delegate.data());
    }
    // The segments "Brief" / "Manga" of the subclass's header.
    virtual KXSeriesSegments* headerSegments() const = 0;
    void scrollListToFirstRow();

    ScrollView* m_scroll = nullptr;
    KXComicGroupBodyView* m_body = nullptr;
    KXComicGroupFooterView* m_footer = nullptr;

  private:
    QPointer<QObject> m_delegate;
    QPointer<QObject> m_dataSource;
};
