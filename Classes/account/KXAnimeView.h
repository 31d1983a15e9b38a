#pragma once
// An animated introduction in six pages turned by swiping: a starry sky, a UFO, a creature, the
// earth, three girls on a foothold and six caption pictures slide and fade page by page. Reaching
// the last page, or "Skip>>" at any time, posts "AnimationOverNotification"; whoever shows the view
// removes it then. The owner makes it with a frame, adds it and calls animationStarting.
#include "account/KXAnimeLayout.h"
#include "ui/ImageView.h"
#include "uikit/KXMaterialPageControl.h"
#include "uikit/KXPlainButton.h"

#include <QPointer>
#include <QWidget>
#include <array>

class KXAnimeView : public QWidget {
    Q_OBJECT
  public:
    explicit KXAnimeView(const QRect& frame, QWidget* parent = nullptr);
    ~KXAnimeView() override;

    int currentIndex() const { return m_index; }
    double scale() const { return m_scale; }
    ImageView* figure(KXAnimeLayout::Figure figure) const { return m_figures[figure]; }
    ImageView* bgImageView() const { return m_background; }
    KXPlainButton* skipButton() const { return m_skip; }
    KXMaterialPageControl* pageControl() const { return m_pageControl; }

    // Plays the current page.
    void animationStarting();
    // A swipe: left goes forward, right goes back; past either end nothing happens.
    void onSwipe(bool left);
    void onSkip();

  private:
    void initializeAnimationBlocks();
    void runPage(int page);
    void wiggle(ImageView* view);
    QRect frameAt(KXAnimeLayout::Figure figure, const QPointF& centre) const;

    int m_index = 0;
    double m_scale = 0;
    QPointer<ImageView> m_background;
    std::array<ImageView*, KXAnimeLayout::kFigureCount> m_figures{};
    KXAnimeLayout::Sizes m_sizes;
    std::array<QPointF, KXAnimeLayout::kFigureCount> m_rest;
    QPointer<KXPlainButton> m_skip;
    QPointer<KXMaterialPageControl> m_pageControl;
};
