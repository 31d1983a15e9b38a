/*
 * Plays the coin-sack reward in three chained stages. First the two sack halves grow from a point
 * at the centre. Then the coins drop from their waiting column to random heights inside the sack,
 * and finally the halo grows and spins. beginRewardAnimation links the stages through completion
 * callbacks that check m_animating. A tap reaches finishRewardAnimation, which clears the flag,
 * strips the running animations and sets every end state at once. The draws taken in the
 * constructor fix the coins' count, spacings, pictures and lefts for the whole run.
 */
#include "rewards/WZCoinAnimationView.h"

#include "core/AnimationClock.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"

#include <QMouseEvent>
#include <QTransform>
#include <cmath>

namespace {

// Every sack piece ignores the mouse, so presses and releases reach this view's own handlers.
ImageView* sackPicture(const QString& name, QWidget* parent) {
    auto* view = new ImageView(parent);
    view->setImage(KXAppImage::named(name));
    view->setContentMode(ImageView::ContentMode::ScaleToFill);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->show();
    return view;
}

// A zero-size rect at the centre, the point from which the sack and halo grow.
QRect zeroAt(const QPointF& centre) {
    return QRect(qRound(centre.x()), qRound(centre.y()), 0, 0);
}

QRect centredFrame(const QPointF& centre, double side) {
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect();
}

} // namespace

WZCoinAnimationView::WZCoinAnimationView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    const QSizeF view(frame.size());
    const QPointF centre(view.width() / 2, view.height() / 2);
    // One random draw per view: the coin count, spacings, pictures and lefts stay fixed from here
    // on.
    m_draws = WZRewardLayout::drawCoins(view);
    m_sackInside = sackPicture(QStringLiteral("daizi-li"), this);
    m_sackInside->setGeometry(zeroAt(centre));
    // Coins wait in a column above the view, drawn in front of the sack's inside and behind its
    // outside.
    double interval = 0;
    // Spacings add up, so coin i waits at minus the sum of spacings 0..i. For example, spacings 60
    // and 55 put the first two coins at -60 and -115.
    for (int i = 0; i < m_draws.count; ++i) {
        interval += m_draws.spacings[i];
        ImageView* coin = sackPicture(WZRewardLayout::coinPicture(m_draws.pictures[i]), this);
        coin->setObjectName(QStringLiteral("coin"));
        coin->setGeometry(QRectF(m_draws.lefts[i], -interval, WZRewardLayout::kCoinSize.width(),
                                 WZRewardLayout::kCoinSize.height())
                              .toRect());
        m_coins.append(coin);
    }
    m_sackOutside = sackPicture(QStringLiteral("daizi-wai"), this);
    m_sackOutside->setGeometry(zeroAt(centre));
    m_backLight = sackPicture(QStringLiteral("guanyun"), this);
    m_backLight->setGeometry(zeroAt(centre));
    // Sent below every sibling, so the halo sits behind the sack's inside.
    m_backLight->lower();
}

// Skips coins whose widgets are already gone, so the list can be shorter than coinCount().
QList<ImageView*> WZCoinAnimationView::coins() const {
    QList<ImageView*> list;
    for (const QPointer<ImageView>& coin : m_coins)
        if (coin)
            list.append(coin);
    return list;
}

void WZCoinAnimationView::beginRewardAnimation() {
    m_animating = true;
    QPointer<WZCoinAnimationView> self(this);
    // The QPointer guards against the view being deleted mid-run. The m_animating check stops the
    // chain once a tap has already jumped to the end.
    showSackWithAnimation(true, [self] {
        if (!self || !self->m_animating)
            return;
        self->moveCoinsWithAnimation(true, [self] {
            if (!self || !self->m_animating)
                return;
            self->showBackLightWithAnimation(true);
            self->reportEnd();
        });
    });
}

// The sack halves grow from their zero rect at the centre to sackFrame. The completion runs only
// if the animation finished, so an interrupted grow starts no coin fall.
void WZCoinAnimationView::showSackWithAnimation(bool animated, std::function<void()> completeBlock) {
    const QRect full = WZRewardLayout::sackFrame(QSizeF(size())).toRect();
    if (!animated) {
        m_sackInside->setGeometry(full);
        m_sackOutside->setGeometry(full);
        if (completeBlock)
            completeBlock();
        return;
    }
    ViewAnimation::animate(
        WZRewardLayout::kSackMs,
        {ViewAnimation::frameTo(m_sackInside, full), ViewAnimation::frameTo(m_sackOutside, full)},
        [completeBlock](bool finished) {
            if (finished && completeBlock)
                completeBlock();
        });
}

void WZCoinAnimationView::moveCoinsWithAnimation(bool animated, std::function<void()> completeBlock) {
    const QSizeF view(size());
    // The running sum starts at 0.2 and adds each coin's spacing. For example, a first spacing of
    // 60 gives 60.2, and fallMs(60.2) = round((60.2/1600 + 0.2) * 1000) = 238 ms.
    m_coinMoveInterval = 0.2;
    for (int i = 0; i < m_coins.size(); ++i) {
        ImageView* coin = m_coins[i];
        if (!coin)
            continue;
        // Drawn anew for each coin, so the coins settle at scattered heights inside the sack.
        const double landing = WZRewardLayout::drawLandingY(view);
        m_coinMoveInterval += m_draws.spacings[i];
        QRect target = coin->geometry();
        target.moveTop(qRound(landing - target.height() / 2.0));
        if (!animated) {
            coin->setGeometry(target);
            continue;
        }
        // Only the last coin's animation, the longest, reports completion.
        const bool last = i == m_coins.size() - 1;
        // All start together; the higher a coin waits, the longer it falls.
        ViewAnimation::animate(
            WZRewardLayout::fallMs(m_coinMoveInterval), {ViewAnimation::frameTo(coin, target)},
            [last, completeBlock](bool finished) {
                if (last && finished && completeBlock)
                    completeBlock();
            },
            0, ViewAnimation::Curve::Linear);
    }
    // With no animation, or no coins to fall, the next stage starts at once.
    if ((!animated || m_coins.isEmpty()) && completeBlock)
        completeBlock();
}

void WZCoinAnimationView::showBackLightWithAnimation(bool animated) {
    const QPointF centre = WZRewardLayout::sackFrame(QSizeF(size())).center();
    const QRect full = centredFrame(centre, WZRewardLayout::kBackLightSide);
    if (animated)
        ViewAnimation::animate(WZRewardLayout::kBackLightMs, {ViewAnimation::frameTo(m_backLight, full)});
    else
        m_backLight->setGeometry(full);
    // The spin starts as soon as the halo begins to grow, not after it.
    rotateView();
}

void WZCoinAnimationView::hideBackLightWithAnimation(bool animated) {
    const QRect gone = zeroAt(WZRewardLayout::sackFrame(QSizeF(size())).center());
    if (animated)
        ViewAnimation::animate(WZRewardLayout::kBackLightMs, {ViewAnimation::frameTo(m_backLight, gone)});
    else
        m_backLight->setGeometry(gone);
}

void WZCoinAnimationView::rotateView() {
    // m_spin is nonzero while a spin runs, so a second call leaves the running one alone.
    if (m_spin)
        return;
    // Three quarters of a turn a second, four seconds, turning on from where it is.
    const double start = m_rotation;
    QPointer<WZCoinAnimationView> self(this);
    m_spin = AnimationClock::instance()->start(
        m_backLight,
        [self, start](qint64 elapsed) {
            if (!self)
                return false;
            // The elapsed time is clamped to the full run, so the last frame lands exactly on
            // start + kSpinRadians * kSpinRepeats. Returning false ends the clock's run.
            const qint64 total = qint64(WZRewardLayout::kSpinMs) * WZRewardLayout::kSpinRepeats;
            const qint64 at = qMin(elapsed, total);
            self->setRotation(start + WZRewardLayout::kSpinRadians * double(at) / WZRewardLayout::kSpinMs);
            return elapsed < total;
        },
        [self](bool finished) {
            if (!self)
                return;
            self->m_spin = 0;
            if (finished)
                self->hideBackLightWithAnimation(true);
        });
}

void WZCoinAnimationView::setRotation(double radians) {
    m_rotation = radians;
    if (m_backLight)
        ViewAnimation::setTransform(m_backLight, QTransform().rotateRadians(radians));
}

void WZCoinAnimationView::reportEnd() {
    m_animating = false;
    // The delegate is held as a plain QObject; one that does not implement WZCoinAnimationDelegate
    // hears nothing.
    if (auto* delegate = dynamic_cast<WZCoinAnimationDelegate*>(m_delegate.data()))
        delegate->coinAnimationDidEnd();
}

void WZCoinAnimationView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void WZCoinAnimationView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Counts as a click only when the release falls inside the view.
    if (rect().contains(event->position().toPoint()))
        viewDidClick();
}

void WZCoinAnimationView::viewDidClick() {
    if (m_animating)
        finishRewardAnimation();
}

void WZCoinAnimationView::finishRewardAnimation() {
    // The running steps stop where they are (their completions start nothing more), then
    // everything takes its end state at once.
    m_animating = false;
    ViewAnimation::removeAllAnimations(m_sackInside);
    ViewAnimation::removeAllAnimations(m_sackOutside);
    showSackWithAnimation(false, {});
    const QSizeF view(size());
    for (const QPointer<ImageView>& coin : m_coins) {
        if (!coin)
            continue;
        ViewAnimation::removeAllAnimations(coin);
        QRect target = coin->geometry();
        // The landing height is drawn anew here too, so the coins' end positions can differ from
        // those of an uninterrupted fall.
        target.moveTop(qRound(WZRewardLayout::drawLandingY(view) - target.height() / 2.0));
        coin->setGeometry(target);
    }
    showBackLightWithAnimation(false);
    reportEnd();
}
