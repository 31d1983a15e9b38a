#pragma once
// The resource browser: a horizontally paged scroll view of resource grids, one page per segment of a
// view model, that recycles two page controllers over three slots (KXScrollBrowseController), and the
// page controller itself (KXResBrowserCollectionController: a grid of five tiles a row, filled by a
// page data object). The browser asks its delegate (the container) for the pages.
#include "editor_panels/KXResBrowsePageData.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class KXBaseBrowseController;
class ScrollView;

class KXResBrowseProtocol {
  public:
    virtual ~KXResBrowseProtocol() = default;
    virtual KXResBrowsePageData* dataForBrowseController(KXBaseBrowseController* controller,
                                                         qint64 index) = 0;
    virtual qint64 numberOfDataForBrowseController(KXBaseBrowseController* controller) = 0;
    virtual void indexChangedByBrowseController(KXBaseBrowseController* controller) = 0;
};

// The interface of every browser; the base shows nothing.
class KXBaseBrowseController : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // A QObject implementing KXResBrowseProtocol, held weakly.
    virtual void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    qint64 total() const { return m_total; }
    virtual void setTotal(qint64 total) { m_total = total; }
    qint64 currentIndex() const { return m_currentIndex; }
    virtual void setCurrentIndex(qint64 index) { m_currentIndex = index; }

    virtual void updateFrame(const QRect& frame) { (void)frame; }
    virtual void updateData() {}
    // The view to host (the base: a new empty view, the caller's).
    virtual QWidget* browseView();
    virtual QList<ViewController*> viewControllers() { return {}; }

  protected:
    KXResBrowseProtocol* browseDelegate() const {
        return dynamic_cast<KXResBrowseProtocol*>(m_delegate.data());
    }
    QPointer<QObject> m_delegate;
    qint64 m_total = 0;
    qint64 m_currentIndex = 0;
};

class KXResBrowserCollectionController : public ViewController {
    Q_OBJECT
  public:
    explicit KXResBrowserCollectionController(QObject* parent = nullptr);
    // A square of side (screen width − 1.5) / 5.
    static QSizeF collectionItemSize();

    // A different page data object becomes the grid's data source and delegate; in every case the grid
    // reloads (a missing object leaves the previous one in place).
    void setDataSource(KXResBrowsePageData* dataSource);
    KXResBrowsePageData* dataSource() const { return m_dataSource; }
    void setContentOffset(const QPointF& offset);
    CollectionView* collectionView();

  protected:
    void loadView() override;

  private:
    QPointer<KXResBrowsePageData> m_dataSource;
    CollectionView* m_grid = nullptr;
};

class KXScrollBrowseController : public KXBaseBrowseController, public ScrollViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageAnimationMs = 300;
    explicit KXScrollBrowseController(QObject* parent = nullptr);
    ~KXScrollBrowseController() override;

    void setDelegate(QObject* delegate) override;
    void setTotal(qint64 total) override;
    // A segment was tapped: slides one page width to page `index` (the delegate is not told).
    void setCurrentIndex(qint64 index) override;
    void updateFrame(const QRect& frame) override;
    void updateData() override;
    QWidget* browseView() override;
    QList<ViewController*> viewControllers() override;

    ScrollView* scrollView() const { return m_scrollView; }
    KXResBrowserCollectionController* currentVC() const { return m_currentVC; }
    KXResBrowserCollectionController* nextVC() const { return m_nextVC; }
    bool needToUpdate() const { return m_needToUpdate; }

    // ScrollViewDelegate
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  private:
    void updateContentSize();
    void layoutPages();
    void loadPage(KXResBrowserCollectionController* page, qint64 index);
    void scrollStopped();
    void swapPages();

    QPointer<ScrollView> m_scrollView;
    QPointer<KXResBrowserCollectionController> m_currentVC;
    QPointer<KXResBrowserCollectionController> m_nextVC;
    bool m_needToUpdate = true;
    int m_slide = 0;
};
