#pragma once
// The public series page's content: the cover behind a vertical scroll area that holds the header (cover
// space, title row with counts, author row with a follow button, segment bar) and the body, with a two-button
// footer fixed at the bottom. It decides nothing: it shows what the page hands it, reads the comics through
// its data source and passes every tap on. Its own work is the scrolling: the header scrolls away first, then
// the list scrolls under the segment bar; the cover moves at a quarter of the speed and stretches when
// pulled; the title slides to the centre and the counts fade.
#include "series/KXComicGroupPageView.h"

#include <QWidget>
#include <memory>

class Button;
class ImageView;
class JSComicGroup;
class KXSeriesSegments;
class QLabel;
class RefreshControl;

class KXComicGroupViewDelegate : public KXComicGroupPageDelegate {
  public:
    virtual void scrollViewDidScrollToPositionY(double y) { (void)y; }
    virtual void didTappedFollowButton() {}
    virtual void didTappedAuthorAvatar() {}
    virtual void didSelectComicAtIndex(int index) { (void)index; }
    virtual void didPullToRefresh() {}
    virtual void didTapGroupFollowButton() {}
    virtual void didTapContinuesReadingButton() {}
};

// The footer of both series screens: two buttons over a hairline.
class KXComicGroupFooterView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kHeight = 50;
    explicit KXComicGroupFooterView(QWidget* parent = nullptr);
    Button* leftButton() const { return m_left; }
    Button* rightButton() const { return m_right; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_separator;
    Button* m_left;
    Button* m_right;
};

class KXComicGroupHeaderView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kBelowCover = 157; // title 50, author 56, band 10, segments 41
    explicit KXComicGroupHeaderView(QWidget* parent = nullptr);
    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void configFollowButton(bool following);
    void scrollHeaderToPositionY(double y);
    double coverImageHeight() const { return width() * 0.625; }
    double headerHeight() const { return coverImageHeight() + kBelowCover; }
    KXSeriesSegments* segments() const { return m_segments; }
    QLabel* titleLabel() const { return m_title; }
    Button* watchCountButton() const { return m_watch; }
    Button* likeCountButton() const { return m_like; }
    Button* followButton() const { return m_follow; }
    ImageView* authorGenderImageView() const { return m_gender; }
    QLabel* authorNameLabel() const { return m_author; }

  signals:
    void followTapped();
    void avatarTapped();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutTitle();
    void layoutCounts();
    void layoutGenderSign();
    QWidget* m_titleRow;
    QLabel* m_title;
    Button* m_watch;
    Button* m_like;
    QWidget* m_authorRow;
    ImageView* m_avatar;
    QLabel* m_author;
    ImageView* m_gender;
    Button* m_follow;
    QWidget* m_segmentBar;
    KXSeriesSegments* m_segments;
    double m_y = 0;
};

class KXComicGroupView : public KXComicGroupPageView {
    Q_OBJECT
  public:
    explicit KXComicGroupView(QWidget* parent = nullptr);

    void configGroupInfo(const std::shared_ptr<JSComicGroup>& group);
    void configFollowButton(bool following);
    void configFollowGroupButton(bool subscribed);
    void configContinuesReadingButtonTitle(const QString& title);
    void configSortButtonTitle(bool ascending);
    void stopHeaderRefreshing();
    void scrollToComicListTableView();
    void scrollComicGroupToTop();
    double coverImageHeight() const;

    KXComicGroupHeaderView* headerView() const { return m_header; }
    ImageView* backgroundCoverImageView() const { return m_cover; }
    RefreshControl* refreshControl() const { return m_refresh; }

    // ScrollViewDelegate (the outer area)
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* target) override;
    bool scrollViewShouldScrollToTop(ScrollView* scrollView) override;
    // Body and list
    void didSelectComicAtIndex(int index, QWidget* cell) override;
    void didScrollToPositionY(double y) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    KXSeriesSegments* headerSegments() const override;

  private:
    KXComicGroupViewDelegate* delegate() const { return delegateAs<KXComicGroupViewDelegate>(); }
    void layoutAll();
    void placeCover(double y);
    ImageView* m_cover;
    QWidget* m_container;
    KXComicGroupHeaderView* m_header;
    RefreshControl* m_refresh;
};
