#pragma once
// A banner carousel: a ring of remote images that the user swipes either way and that advances
// by itself every few seconds. Three image views in a paged scroll view three pages wide serve
// any number of images: after each page change they show the previous, current and next
// entries and the view jumps back to the middle page.
#include "ui/ScrollView.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class ClockTimer;
class QLabel;

class AdView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
  public:
    using CallBack = std::function<void(quint64 index, const QString& entry)>;
    static constexpr double kDefaultMoveTime = 3.0;
    static constexpr int kTimedPageChangeMs = 400;
    static constexpr int kPageDotSpacing = 20;
    static constexpr int kCaptionHeight = 30;

    explicit AdView(const QRect& frame, QWidget* parent = nullptr);
    ~AdView() override;

    // A carousel with a list (URL strings) and a page-control style.
    static AdView* adScrollViewWithFrame(const QRect& frame, const QStringList& imageLinkURL,
                                         quint64 pageControlShowStyle, QWidget* parent = nullptr);
    // The same, then the placeholder: it applies to loads started from now on.
    static AdView* adScrollViewWithFrame(const QRect& frame, const QStringList& imageLinkURL,
                                         const QString& placeHoderImageName, quint64 pageControlShowStyle,
                                         QWidget* parent = nullptr);
    // Names of pictures shipped with the app, turned into file URLs.
    static AdView* adScrollViewWithFrameLocal(const QRect& frame, const QStringList& localImageLinkURL,
                                              quint64 pageControlShowStyle, QWidget* parent = nullptr);

    QStringList imageLinkURL() const { return m_images; }
    void setImageLinkURL(const QStringList& list);
    QStringList adTitleArray() const { return m_titles; }
    void setAdTitleArray(const QStringList& titles, quint64 withShowStyle);
    quint64 adTitleStyle() const { return m_titleStyle; }
    quint64 pageControlShowStyle() const { return m_pageControlStyle; }
    void setPageControlShowStyle(quint64 style);
    QImage placeHoldImage() const { return m_placeholder; }
    void setPlaceHoldImage(const QImage& image) { m_placeholder = image; }
    double adMoveTime() const { return m_moveTime; }
    void setAdMoveTime(double seconds) { m_moveTime = seconds; }
    bool isNeedCycleRoll() const { return m_cycleRoll; }
    void setIsNeedCycleRoll(bool on);
    void setCallBack(CallBack callback) { m_callBack = std::move(callback); }

    quint64 leftImageIndex() const { return m_left; }
    quint64 centerImageIndex() const { return m_center; }
    quint64 rightImageIndex() const { return m_right; }
    ScrollView* adScrollView() const { return m_scrollView; }
    // The image each of the three views shows now (a null image when none).
    QImage leftImage() const;
    QImage centerImage() const;
    QImage rightImage() const;
    QWidget* centerImageView() const;
    QWidget* pageControl() const { return m_pageControl; }
    int pageControlCurrentPage() const;
    int pageControlNumberOfPages() const;
    QLabel* centerAdLabel() const { return m_captionLabel; }
    bool isTimerRunning() const;

    void setUpTime();
    void animalMoveImage();
    void tap();

    // ScrollViewDelegate
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void pageChanged();
    void loadViews();
    void stopTimer();

    QStringList m_images;
    QStringList m_titles;
    QImage m_placeholder;
    double m_moveTime = kDefaultMoveTime;
    bool m_cycleRoll = true;
    bool m_isTimeUp = false;
    CallBack m_callBack;
    quint64 m_left = 0, m_center = 0, m_right = 0;
    quint64 m_pageControlStyle = 0;
    quint64 m_titleStyle = 0;
    int m_width = 0;
    int m_height = 0;
    ScrollView* m_scrollView = nullptr;
    QList<QWidget*> m_views; // left, centre, right
    QWidget* m_pageControl = nullptr;
    QLabel* m_captionLabel = nullptr;
    ClockTimer* m_moveTimer = nullptr;
    ClockTimer* m_pageTimer = nullptr;
};
