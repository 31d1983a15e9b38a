#pragma once
// The Square tab: the drawing-topic list ("Topic", shown first) and the latest comics of everybody
// ("Latest", a browse feed whose pages this screen asks the server for) side by side in a paging
// view, switched by the two-segment control in the navigation bar or by a swipe.
#include "feeds/KXBrowseViewController.h"
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>

class KXSquareViewController : public BaseViewController,
                               public ScrollViewDelegate,
                               public KXBrowseViewControllerDataSource {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 20;
    explicit KXSquareViewController(QObject* parent = nullptr);

    SubSegmentedControl* segmentedControl() const { return m_segmented; }
    ScrollView* scrollView() const { return m_scrollView; }
    ViewController* drawTableVC() const { return m_drawTable; }
    KXBrowseViewController* browseViewController() const { return m_browse; }
    int selectedIndex() const { return m_selectedIndex; }
    // One page of the Latest feed (page 1 for a reload), handed to the feed's completion.
    void loadComics(qint64 page, KXBrowseViewControllerDataSource::Completion completion);
    void selectPage(int index);

    void
    browseViewControllerDidPullToReloadData(KXBrowseViewController* feed,
                                            KXBrowseViewControllerDataSource::Completion completion) override;
    void
    browseViewControllerDidPullToNextPage(KXBrowseViewController* feed, qint64 page,
                                          KXBrowseViewControllerDataSource::Completion completion) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutPages();
    void setScrollsToTop(int index);

    QPointer<SubSegmentedControl> m_segmented;
    ScrollView* m_scrollView = nullptr;
    QPointer<ViewController> m_drawTable;
    KXBrowseViewController* m_browse = nullptr;
    int m_selectedIndex = 0;
};
