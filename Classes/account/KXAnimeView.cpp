/*
 * Plays the six-page intro, one page per swipe, with a skip button and page dots. On construction
 * the widget loads every picture, sizes and places it with KXAnimeLayout, and parks it at its
 * waiting spot. A swipe changes m_index and runPage animates that page's steps from the layout
 * table; the TSGirl04 entrance on page 4 is followed by a short rocking. Reaching page 6 or
 * pressing skip posts AnimationOver, and the observer is left to remove the view.
 */
#include "account/KXAnimeView.h"

#include "account/KXAccountNotifications.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXMaterialPageControl.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QTransform>
#include <cmath>

using namespace KXAnimeLayout;

KXAnimeView::KXAnimeView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    m_background = new ImageView(this);
    m_background->setImage(KXAppImage::named(QStringLiteral("BG_Starry")));
    m_background->setGeometry(0, 0, frame.width(), frame.height());

    // One recogniser per direction; the lambda tells onSwipe whether the swipe went left.
    for (int direction : {SwipeGestureRecognizer::Left, SwipeGestureRecognizer::Right}) {
        auto* swipe = new SwipeGestureRecognizer(this);
        swipe->setDirection(direction);
        connect(swipe, &GestureRecognizer::triggered, this, [this, direction](GestureRecognizer*) {
            onSwipe(direction == SwipeGestureRecognizer::Left);
        });
    }

    m_skip = new KXPlainButton(KXLocalizedString("Skip>>"), this);
    m_skip->setObjectName(QStringLiteral("animeSkip"));
    m_skip->setTitleColor(Qt::white);
    m_skip->setTitleFont("Helvetica-Bold", 15);
    m_skip->setContentInsets(QMargins(20, 15, 20, 15));
    m_skip->sizeToFit();
    // The skip button's right edge touches the view's right edge, and its top is 20 below the
    // view's top.
    KXModalHost::setFrame(
        m_skip, KXModalHost::centredAt(QSizeF(m_skip->size()), QPointF(frame.width() - m_skip->width() / 2.0,
                                                                       m_skip->height() / 2.0 + 20)));
    connect(m_skip, &QAbstractButton::clicked, this, [this] { onSkip(); });

    m_pageControl = new KXMaterialPageControl(this);
    m_pageControl->setNumberOfPages(kPageCount);
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(QStringLiteral("#fc6970")));
    // The dots only follow m_index; swipes on the view, not taps on the dots, change the page.
    m_pageControl->setUserInteractionEnabled(false);
    const QSizeF dots = KXMaterialPageControl::sizeForNumberOfPages(kPageCount);
    KXModalHost::setFrame(m_pageControl,
                          KXModalHost::centredAt(QSizeF(dots.width(), KXMaterialPageControl::kHeight),
                                                 QPointF(frame.width() / 2.0, frame.height() - 30.0)));
    // The scale is taken from the screen's width, and it must be set before the pictures are
    // built, since shownSizes reads it.
    m_scale = scaleFor(Screen::size().width());
    initializeAnimationBlocks();
    setAutoFillBackground(true);
}

KXAnimeView::~KXAnimeView() {
    KXLog(" Animation view dealloc");
}

// Turns a centre into a rounded frame: a 100 by 50 picture centred at (187.5, 200) gets the frame
// starting at about (138, 175).
QRect KXAnimeView::frameAt(Figure figure, const QPointF& centre) const {
    const QSizeF size = m_sizes[figure];
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height())
        .toRect();
}

void KXAnimeView::initializeAnimationBlocks() {
    std::array<QSizeF, kFigureCount> natural;
    std::array<QImage, kFigureCount> pictures;
    for (int i = 0; i < kFigureCount; ++i) {
        const Figure figure = Figure(i);
        // A caption's picture is named by the localised text of its key.
        const QString name = isCaption(figure) ? KXLocalizedString(pictureKey(figure)) : pictureKey(figure);
        pictures[i] = KXAppImage::named(name);
        natural[i] = QSizeF(pictures[i].size());
    }
    m_sizes = shownSizes(natural, m_scale, width());
    m_rest = restingCentres(QSizeF(size()), m_sizes);
    const QPointF shift(width(), 0);
    for (int i = 0; i < kFigureCount; ++i) {
        const Figure figure = Figure(i);
        auto* view = new ImageView(this);
        view->setObjectName(pictureKey(figure));
        view->setImage(pictures[i]);
        view->setContentMode(ImageView::ContentMode::ScaleToFill);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Earth and TSGirl05 fade in place, so they wait invisible at their resting frames; the
        // foothold waits below the bottom edge and every other picture waits one view-width to the
        // right.
        if (figure == Earth || figure == TSGirl05) {
            view->setGeometry(frameAt(figure, m_rest[i]));
            ViewAnimation::setAlpha(view, 0);
        } else if (figure == Foothold) {
            view->setGeometry(frameAt(figure, footholdBelow(QSizeF(size()), m_sizes[Foothold])));
        } else {
            view->setGeometry(frameAt(figure, m_rest[i] + shift));
        }
        view->show();
        m_figures[i] = view;
    }
    // Pictures above the background, the button and the dots, in this order.
    m_background->lower();
    // Each raise puts a picture on top, so a figure later in this list covers the earlier ones
    // where they overlap.
    for (ImageView* view : {m_figures[Ufo], m_figures[ChuShou], m_figures[AnimeText01], m_figures[Earth],
                            m_figures[AnimeText02], m_figures[Foothold], m_figures[AnimeText03],
                            m_figures[TSGirl03], m_figures[TSGirl04], m_figures[AnimeText04],
                            m_figures[TSGirl05], m_figures[AnimeText05], m_figures[AnimeText06]})
        view->raise();
}

void KXAnimeView::animationStarting() {
    runPage(m_index + 1);
}

void KXAnimeView::onSwipe(bool left) {
    // m_index stays between 0 and 5: a left swipe at 5 or a right swipe at 0 returns without
    // moving anything. A left swipe at 4 makes it 5 and runs page 6, which ends the intro.
    if (left && m_index < kPageCount - 1)
        ++m_index;
    else if (!left && m_index >= 1)
        --m_index;
    else
        return;
    // The dots are raised again so they stay above the pictures.
    m_pageControl->raise();
    runPage(m_index + 1);
    m_pageControl->setCurrentPage(m_index);
}

void KXAnimeView::onSkip() {
    KXUtil::clickEvent(QStringLiteral("UM_PAST_OVER"));
    NotificationCenter::defaultCenter().post(KXAccountNotification::AnimationOver);
}

void KXAnimeView::runPage(int page) {
    // Page 6 has no steps; reaching it just announces the end.
    if (page == kPageCount) {
        NotificationCenter::defaultCenter().post(KXAccountNotification::AnimationOver);
        return;
    }
    const QString background = backgroundOfPage(page);
    // Pages without a backdrop of their own keep the one already showing.
    if (!background.isEmpty())
        m_background->setImage(KXAppImage::named(background));
    const QPointF shift(width(), 0);
    for (const Step& step : stepsOfPage(page)) {
        ImageView* view = m_figures[step.figure];
        ViewAnimation::Change change = ViewAnimation::alphaTo(view, 1);
        switch (step.target) {
        case Target::Rest:
            change = ViewAnimation::frameTo(view, frameAt(step.figure, m_rest[step.figure]));
            break;
        case Target::OutLeft:
            change = ViewAnimation::frameTo(view, frameAt(step.figure, m_rest[step.figure] - shift));
            break;
        case Target::OutRight:
            change = ViewAnimation::frameTo(view, frameAt(step.figure, m_rest[step.figure] + shift));
            break;
        case Target::Below:
            change = ViewAnimation::frameTo(
                view, frameAt(step.figure, footholdBelow(QSizeF(size()), m_sizes[Foothold])));
            break;
        case Target::Show:
            change = ViewAnimation::alphaTo(view, 1);
            break;
        case Target::Hide:
            change = ViewAnimation::alphaTo(view, 0);
            break;
        }
        // Each step is its own delayed animation; the guards drop the wiggle if the view or the
        // picture is destroyed before the move ends.
        QPointer<KXAnimeView> self(this);
        QPointer<ImageView> guard(view);
        // Only TSGirl04's move to rest on page 4 wiggles, starting after its 200 ms delay and 500
        // ms move.
        const bool wiggles = page == 4 && step.figure == kWiggleFigure;
        ViewAnimation::animate(
            kMoveMs, {change},
            [self, guard, wiggles](bool finished) {
                if (finished && wiggles && self && guard)
                    self->wiggle(guard);
            },
            step.delayMs, ViewAnimation::Curve::EaseOut);
    }
}

void KXAnimeView::wiggle(ImageView* view) {
    ViewAnimation::setAlpha(view, 1);
    // A cycle is 200 ms, so four cycles take 800 ms.
    constexpr qint64 cycle = 2 * kWiggleHalfMs;
    constexpr qint64 total = cycle * kWiggleRepeats;
    QPointer<ImageView> guard(view);
    AnimationClock::instance()->start(view, [guard](qint64 elapsed) {
        if (!guard)
            return false;
        // After 800 ms the picture is set straight again before the callback answers false.
        if (elapsed >= total) {
            ViewAnimation::setTransform(guard, QTransform());
            return false;
        }
        // From −0.1 to 0.1 radians and back, four times.
        const double phase = double(elapsed % cycle) / double(kWiggleHalfMs);
        // Phase runs 0 to 2 within each cycle and t folds it into 0, 1, 0: at 50 ms t is 0.5 and
        // the angle is 0, at 100 ms t is 1 and the angle is 0.1, at 200 ms it is back to −0.1.
        const double t = phase <= 1 ? phase : 2 - phase;
        const double radians = -kWiggleRadians + 2 * kWiggleRadians * t;
        ViewAnimation::setTransform(guard, QTransform().rotateRadians(radians));
        return true;
    });
}
