#pragma once
// The pieces of a drawing topic's page: the info block with its foldable summary
// (KXTopicDetailHeaderInfoView), the two-page hot/latest pager (KXTopicDetailBodyView), the tile of a
// material package in the topic's strip (KXTopicDetailHeaderPackageViewCell) and the "Create new"
// tile of the add-comics grid (KXTopicAddCollectionCell). Their arithmetic is KXTopicHeaderLayout.
#include "store/JSCloudPackage.h"
#include "store/JSDrawTopic.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

#include <QLabel>
#include <QPointer>

class KXPlainButton;
class KXTopicDetailHeaderInfoView;

namespace KXTopicHeaderLayout {
inline constexpr double kFoldedHeight = 110; // 10 + cover 60 + summary 40
struct SummaryHeights {
    double container;
    double label;
    double view;
};
// Folded, or open over a measured text height (at least 20).
SummaryHeights summaryHeights(bool open, double measuredTextHeight);
// The pager's page for where a drag will come to rest.
int pageIndexForTarget(double targetX, double pageWidth);
// The strip's price tag: "Use" (bought, or free), else the coin and " <price>".
struct PriceTag {
    QString title;
    bool coin;
};
PriceTag priceTag(const JSCloudPackage& package);
} // namespace KXTopicHeaderLayout

class KXTopicDetailHeaderInfoViewDelegate {
  public:
    virtual ~KXTopicDetailHeaderInfoViewDelegate() = default;
    virtual void didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView* view) = 0;
};

class KXTopicDetailHeaderInfoView : public QWidget {
    Q_OBJECT
  public:
    explicit KXTopicDetailHeaderInfoView(QWidget* parent = nullptr);
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void configTopicInfo(const JSDrawTopic& topic);
    // YES draws the invitation to follow; NO the followed look.
    void setFollowed(bool inviteToFollow);
    void didTappedToggleSummary();
    bool isSummaryOpen() const { return m_open; }
    double containerHeight() const { return m_heights.container; }
    double summaryLabelHeight() const { return m_heights.label; }
    // The measured text height of the summary at the label's width (tests may replace the measure).
    void setSummaryMeasure(std::function<double(const QString&, double width)> measure) {
        m_measure = std::move(measure);
    }
    QSize sizeHint() const override;

    ImageView* coverImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* watchLabel() const { return m_watch; }
    QLabel* imagesCountLabel() const { return m_images; }
    QLabel* summaryLabel() const { return m_summary; }
    KXPlainButton* followButton() const { return m_follow; }
    QAbstractButton* showSummaryButton() const { return m_toggle; }

  signals:
    void heightChanged(double height);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();
    QPointer<QObject> m_delegate;
    ImageView* m_cover;
    QLabel* m_title;
    KXPlainButton* m_follow;
    QLabel* m_watchIcon;
    QLabel* m_watch;
    QLabel* m_imagesIcon;
    QLabel* m_images;
    QWidget* m_summaryContainer;
    QLabel* m_summary;
    QAbstractButton* m_toggle;
    bool m_open = false;
    KXTopicHeaderLayout::SummaryHeights m_heights{40, 40, KXTopicHeaderLayout::kFoldedHeight};
    std::function<double(const QString&, double)> m_measure;
};

class KXTopicDetailBodyViewDelegate {
  public:
    virtual ~KXTopicDetailBodyViewDelegate() = default;
    virtual void didScrolledToPageIndex(int index) = 0;
};

class KXTopicDetailBodyView : public ScrollView, public ScrollViewDelegate {
    Q_OBJECT
  public:
    KXTopicDetailBodyView(QWidget* hotsView, QWidget* newsView, QWidget* parent = nullptr);
    void setBodyDelegate(QObject* delegate) { m_bodyDelegate = delegate; }
    void scrollToHotsView();
    void scrollToNewsView();
    QWidget* hotsView() const { return m_hots; }
    QWidget* newsView() const { return m_news; }
    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* target) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPointer<QObject> m_bodyDelegate;
    QWidget* m_hots;
    QWidget* m_news;
};

class KXTopicDetailHeaderPackageViewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    explicit KXTopicDetailHeaderPackageViewCell(QWidget* parent = nullptr);
    void configJSCloudPackage(const JSCloudPackage& package);
    ImageView* coverImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    KXPlainButton* purchaseButton() const { return m_purchase; }
    bool showsCoin() const { return m_coin; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_cover;
    QLabel* m_title;
    KXPlainButton* m_purchase;
    bool m_coin = false;
};

class KXTopicAddCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    explicit KXTopicAddCollectionCell(QWidget* parent = nullptr);
    QLabel* iconView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_bg;
    QLabel* m_icon;
    QLabel* m_title;
};
