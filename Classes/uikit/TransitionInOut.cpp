/*
 * Slides and fades a widget over kDurationMs by moving its frame through KXModalHost and its alpha
 * through ViewAnimation. Both directions finish with the widget back at the frame it had when the
 * call started. The completion handlers are guarded so a widget destroyed mid-animation is not
 * touched.
 */
#include "uikit/TransitionInOut.h"

#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"

#include <QPointer>
#include <QWidget>

namespace TransitionInOut {

// Example: direction 2 gives (0, 50). transitionIn then starts 50 above the frame and slides down,
// and transitionOut moves 50 down.
QPointF offsetForDirection(int direction) {
    switch (direction) {
    case 0:
        return {0, -kDistance};
    case 1:
        return {-kDistance, 0};
    case 2:
        return {0, kDistance};
    case 3:
        return {kDistance, 0};
    default:
        return {0, 0};
    }
}

void transitionIn(QWidget* view, int direction, std::function<void()> completeBlock) {
    if (!view)
        return;
    const QRectF frame = KXModalHost::frame(view);
    const QPointF offset = offsetForDirection(direction);
    // The view is moved back by the offset before it is shown, so it appears at the start point
    // and not at its final frame.
    KXModalHost::setFrame(view, frame.translated(-offset));
    ViewAnimation::setAlpha(view, 0);
    view->setVisible(true);
    // The QPointer lets the completion skip a widget destroyed during the animation.
    QPointer<QWidget> guard = view;
    ViewAnimation::animate(kDurationMs,
                           {ViewAnimation::frameTo(view, frame.toRect()), ViewAnimation::alphaTo(view, 1)},
                           [guard, frame](bool) {
                               if (guard)
                                   KXModalHost::setFrame(guard, frame);
                           });
    if (completeBlock)
        completeBlock();
}

void transitionOut(QWidget* view, int direction, std::function<void()> completeBlock) {
    if (!view)
        return;
    const QRectF frame = KXModalHost::frame(view);
    const QPointF offset = offsetForDirection(direction);
    ViewAnimation::setAlpha(view, 1);
    view->setVisible(true);
    QPointer<QWidget> guard = view;
    ViewAnimation::animate(
        kDurationMs,
        {ViewAnimation::frameTo(view, frame.translated(offset).toRect()), ViewAnimation::alphaTo(view, 0)},
        [guard, frame, block = std::move(completeBlock)](bool) {
            if (guard) {
                guard->setVisible(false);
                // The hidden view is put back at its original frame, so a later transitionIn
                // starts from the right place.
                KXModalHost::setFrame(guard, frame);
            }
            // The block runs even when the view was destroyed during the animation.
            if (block)
                block();
        });
}

} // namespace TransitionInOut
