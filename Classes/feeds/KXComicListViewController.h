#pragma once
// The Home tab: "Featured" and "Following" side by side in one paging view, switched by the
// two-segment control in the navigation bar or by a swipe. The left bar button opens the
// rankings, the right one the categories. The page made visible last is the tab's own member;
// a page hears didAppear / willDisappear when it becomes or stops being the visible one.
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"

#include "uikit/SubSegmentedControl.h"
#include <QPointer>

class KXComicListViewController : public BaseViewController, public ScrollViewDelegate {
    Q_OBJECT
  public:
    explicit KXComicListViewController(QObject* parent = nullptr);

    SubSegmentedControl* segmentedControl() const { return m_segmented; }
    ScrollView* scrollView() const { return m_scrollView; }
    ViewController* currentPage() const { return m_currentPage; }

    void goToRank();
    void goToCategory();
    // What the control's index change does (also after a swipe settles).
    void segmentChanged(int index);
    static QString analyticsEventFor(int index);

    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void setupNavigationBar();
    void setupScrollView();
    void setupSegmenteControl();
    void layoutPages();

    QPointer<SubSegmentedControl> m_segmented;
    ScrollView* m_scrollView = nullptr;
    QPointer<ViewController> m_currentPage;
};
