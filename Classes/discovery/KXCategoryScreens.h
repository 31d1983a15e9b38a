#pragma once
// Browsing by category: the chooser (sixteen buttons, four to a row, and a search entry) and the
// category feed (a bar of the sixteen names over a paging view of one browse feed per category).
// A category's feed is fetched the first time it is shown and keeps its comics and page counter
// while other categories are shown.
#include "feeds/KXBrowseViewController.h"
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>

class Button;

class KXCategoryViewController : public BaseViewController {
    Q_OBJECT
  public:
    explicit KXCategoryViewController(QObject* parent = nullptr);
    qint64 selectedIndex() const { return m_selectedIndex; }
    // The button of category `index` (0 to 15), once the view is loaded.
    Button* categoryButton(int index) const;
    QWidget* searchEntry() const { return m_searchEntry; }

    // A category button's tap: opens the category feed on that category.
    void selectKindOfCategory(Button* button);
    void clikeSearch();
    void onBack();

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutButtons();

    QList<Button*> m_buttons;
    QPointer<QWidget> m_searchEntry;
    qint64 m_selectedIndex = 0;
};

class KXCategoryBroseViewController : public BaseViewController,
                                      public ScrollViewDelegate,
                                      public KXBrowseViewControllerDataSource {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 20;
    explicit KXCategoryBroseViewController(QObject* parent = nullptr);

    // Before the view loads; out-of-range values are clamped into the list.
    void setSelectedIndex(qint64 index);
    qint64 selectedIndex() const { return m_selectedIndex; }
    QStringList titles() const { return m_titles; }
    SubSegmentedControl* segementedControl() const { return m_segmented; }
    ScrollView* scrollView() const { return m_scrollView; }
    QList<KXBrowseViewController*> controllers() const { return m_controllers; }

    // The segment bar's handler and the way a category is shown.
    void selectSegment(int index);
    void showSelectedCategory();

    // One page of the category of `feed` (the feed's own tag, whatever is on screen meanwhile).
    void loadComicsByTag(qint64 page, KXBrowseViewController* feed,
                         KXBrowseViewControllerDataSource::Completion completion);
    void
    browseViewControllerDidPullToReloadData(KXBrowseViewController* feed,
                                            KXBrowseViewControllerDataSource::Completion completion) override;
    void
    browseViewControllerDidPullToNextPage(KXBrowseViewController* feed, qint64 page,
                                          KXBrowseViewControllerDataSource::Completion completion) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void onBack();

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutPages();

    QStringList m_titles;
    QPointer<SubSegmentedControl> m_segmented;
    ScrollView* m_scrollView = nullptr;
    QList<KXBrowseViewController*> m_controllers;
    qint64 m_selectedIndex = 0;
};
