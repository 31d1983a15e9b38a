#pragma once
// The intro pages shown once after an install or an upgrade: full-screen pictures side by side in
// a paging scroller, page dots near the bottom, and on the last page an enter button whose tap
// continues start-up while the intro fades out over the window.
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "uikit/KXMaterialPageControl.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class KXIntroView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
  public:
    using Callback = std::function<void()>;

    // Vertical centres as multiples of half the page height.
    static constexpr double kEnterCentreFactor = 1.75;     // 87.5 % of the height
    static constexpr double kShortEnterCentreFactor = 1.8; // 90 %, on windows below 500 points
    static constexpr double kDotsCentreFactor = 1.93;      // 96.5 %
    static constexpr int kShortWindowHeight = 500;
    static constexpr int kFadeInMs = 200;
    static constexpr int kFadeOutMs = 500;
    // The enter button's size when its picture is missing, so start-up can still go on.
    static constexpr QSize kFallbackEnterSize{150, 44};

    static KXIntroView* introViewWithLocalImages(const QStringList& images, Callback callback);
    // One page per image name of the app resources, in order. With no names the view stays
    // empty (nothing to show).
    KXIntroView(const QStringList& images, Callback callback, QWidget* parent = nullptr);

    // Covers the whole window the host lies in (the key window when host is null), on top of
    // everything, and fades in.
    void showInView(QWidget* host = nullptr);
    // The enter button's action: the callback first, then the fade-out and removal. Only the
    // first tap counts.
    void tapEnterButton();

    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity,
                                   QPointF* targetContentOffset) override;

    // Places scroller, strip, pages, button and dots for the current size.
    void makeConstrains();

    QStringList images() const { return m_images; }
    ScrollView* imageScrollView() const { return m_scrollView; }
    QWidget* imagesContainer() const;
    ImageView* lastImageView() const { return m_lastImageView; }
    QList<ImageView*> pageViews() const;
    Button* enterButton() const { return m_enterButton; }
    KXMaterialPageControl* pageControl() const { return m_pageControl; }
    // The enter button's frame in the strip's coordinates, exact.
    QRectF enterButtonFrame() const { return m_enterFrame; }
    // The dots' frame in this view's coordinates, exact.
    QRectF pageControlFrame() const { return m_dotsFrame; }
    double enterCentreFactor() const { return m_enterFactor; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QStringList m_images;
    Callback m_callback;
    QPointer<ScrollView> m_scrollView;
    QList<QPointer<ImageView>> m_pages;
    QPointer<ImageView> m_lastImageView;
    QPointer<Button> m_enterButton;
    QPointer<KXMaterialPageControl> m_pageControl;
    QPointer<QWidget> m_host;
    QRectF m_enterFrame;
    QRectF m_dotsFrame;
    double m_enterFactor = kEnterCentreFactor;
    bool m_entered = false;
};
