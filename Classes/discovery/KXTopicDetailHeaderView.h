#pragma once
// The topic page's header: the topic's info, a separator, the optional strip of the topic's material
// packages ("Topic items") with its own separator, and the "Hotest" / "Latest" bar. The strip starts
// hidden under the bar; showPackages slides the bar (and whatever the page lays out below the
// header) down by 140 points over 0.3 s. Segment changes go to the header's delegate, strip taps to
// the strip's.
#include "discovery/KXTopicViews.h"
#include "store/JSCloudPackage.h"
#include "ui/CollectionView.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class SubSegmentedControl;
class KXTopicDetailHeaderPackageView;

class KXTopicDetailHeaderViewDelegate {
  public:
    virtual ~KXTopicDetailHeaderViewDelegate() = default;
    virtual void segmentedControlChangedValueToIndex(int index) = 0;
};

class KXTopicDetailHeaderPackageViewDelegate {
  public:
    virtual ~KXTopicDetailHeaderPackageViewDelegate() = default;
    virtual void headerPackageViewDidTappedButtonAtIndex(KXTopicDetailHeaderPackageView* view, int index) = 0;
};

// One horizontal row of package tiles under the title "Topic items".
class KXTopicDetailHeaderPackageView : public QWidget,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegate {
    Q_OBJECT
  public:
    explicit KXTopicDetailHeaderPackageView(QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void configItems(const QList<std::shared_ptr<JSCloudPackage>>& items);
    const QList<std::shared_ptr<JSCloudPackage>>& items() const { return m_items; }
    QLabel* titleLabel() const { return m_title; }
    CollectionView* collectionView() const { return m_collection; }

    int numberOfItemsInSection(CollectionView*, int) override { return int(m_items.size()); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPointer<QObject> m_delegate;
    QList<std::shared_ptr<JSCloudPackage>> m_items;
    QLabel* m_title;
    CollectionView* m_collection;
};

class KXTopicDetailHeaderView : public QWidget {
    Q_OBJECT
  public:
    explicit KXTopicDetailHeaderView(QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // Slides the strip in (or out) over 0.3 s on the animation clock.
    void showPackages(bool show);
    bool showsPackages() const { return m_showPackages; }
    // 0 while the strip is hidden, 140 while it is shown, between the two while it slides.
    double packageOffset() const { return m_packageOffset; }
    double headerHeight() const;
    QSize sizeHint() const override;

    KXTopicDetailHeaderInfoView* headerInfoView() const { return m_info; }
    QWidget* headerInfoSeparatorView() const { return m_infoSeparator; }
    KXTopicDetailHeaderPackageView* headerPackageView() const { return m_packages; }
    QWidget* headerPackageSeparatorView() const { return m_packageSeparator; }
    QWidget* headerSegmentedContainer() const { return m_segmentContainer; }
    SubSegmentedControl* headerSegmentedControl() const { return m_segmented; }

  signals:
    // The header's height changed (the info's summary opened or closed, the strip slid).
    void heightChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();
    void setPackageOffset(double offset);

    QPointer<QObject> m_delegate;
    KXTopicDetailHeaderPackageView* m_packages;
    QWidget* m_packageSeparator;
    KXTopicDetailHeaderInfoView* m_info;
    QWidget* m_infoSeparator;
    QWidget* m_segmentContainer;
    SubSegmentedControl* m_segmented;
    QWidget* m_segmentLine;
    bool m_showPackages = false;
    double m_packageOffset = 0;
    int m_slide = 0;
};
