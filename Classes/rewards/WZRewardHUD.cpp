/*
 * Shows and removes full-host modal reward overlays. A HUD asks its delegate for an entity and a
 * type, builds the matching content view as its child, and fades its own opacity in. Button taps
 * from the content view come back through the WZRewardViewDelegate methods and are passed to the
 * delegate. Closing fades the HUD out, after which leaveHost drops the delegate, detaches the HUD
 * from its host and deletes it later.
 */
#include "rewards/WZRewardHUD.h"

#include "ui/ViewAnimation.h"

#include <QMouseEvent>

WZRewardHUD* WZRewardHUD::showRewardHUDForView(QWidget* host, std::shared_ptr<WZRewardHUDDelegate> delegate,
                                               bool animation) {
    if (!host)
        return nullptr;
    auto* hud = new WZRewardHUD(host->rect(), host);
    hud->setDeleagte(std::move(delegate));
    // The constructor left the HUD at zero opacity, so it becomes visible yet transparent. raise
    // puts it above its siblings before the fade.
    hud->QWidget::show();
    hud->raise();
    hud->show(animation);
    return hud;
}

void WZRewardHUD::hideRewardHUDForView(QWidget* host, bool animation) {
    if (!host)
        return;
    QList<WZRewardHUD*> huds;
    for (QObject* child : host->children())
        if (auto* hud = qobject_cast<WZRewardHUD*>(child))
            huds.prepend(hud); // children run bottom to top: the topmost first
    for (WZRewardHUD* hud : huds) {
        if (!animation) {
            hud->leaveHost();
            continue;
        }
        QPointer<WZRewardHUD> guard(hud);
        // The callback ignores the finished flag, so a HUD leaves even if its fade is cut short;
        // the guard covers a HUD already deleted.
        ViewAnimation::animate(kHideAllMs, {ViewAnimation::alphaTo(hud, 0)}, [guard](bool) {
            if (guard)
                guard->leaveHost();
        });
    }
}

WZRewardHUD::WZRewardHUD(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rewardHUD"));
    setGeometry(frame);
    ViewAnimation::setAlpha(this, 0);
}

void WZRewardHUD::setDeleagte(std::shared_ptr<WZRewardHUDDelegate> delegate) {
    m_delegate = std::move(delegate);
    if (m_delegate) {
        m_entity = m_delegate->rewardEntityForHUD();
        m_hudType = m_delegate->rewardHudType();
    }
    configureRewardView();
}

void WZRewardHUD::configureRewardView() {
    // Any earlier content view is deleted before a new one is built, so the HUD never holds two.
    if (m_rewardView)
        delete m_rewardView.data();
    WZRewardView* view = nullptr;
    if (m_hudType == 1)
        view = new WZRewardSignInView(rect(), m_entity, this);
    else if (m_hudType == 0)
        view = new WZRewardCoinView(rect(), m_entity, this);
    else
        view = new WZRewardView(rect(), m_entity, this);
    view->setDelegate(this);
    view->show();
    m_rewardView = view;
}

void WZRewardHUD::show(bool animated) {
    if (!animated) {
        ViewAnimation::setAlpha(this, 1);
        return;
    }
    ViewAnimation::animate(kShowHideMs, {ViewAnimation::alphaTo(this, 1)});
}

void WZRewardHUD::hide(bool animated) {
    // Without animation the HUD only turns transparent; it keeps its delegate and stays on the
    // host.
    if (!animated) {
        ViewAnimation::setAlpha(this, 0);
        return;
    }
    // The guard makes repeated close taps start a single fade-out.
    if (m_hiding)
        return;
    m_hiding = true;
    // Closing takes no more taps; after the fade the HUD lets go of its delegate and leaves.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPointer<WZRewardHUD> self(this);
    ViewAnimation::animate(kShowHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (self)
            self->leaveHost();
    });
}

void WZRewardHUD::leaveHost() {
    // Dropping the delegate can end the presenter's life. Unparenting removes the HUD from the
    // host's children, so hideRewardHUDForView cannot find it again.
    m_delegate.reset();
    QWidget::hide();
    setParent(nullptr);
    deleteLater();
}

void WZRewardHUD::rewardMainButtonDidClick() {
    // The local copy keeps the delegate alive for the call even if the HUD releases it meanwhile.
    if (const std::shared_ptr<WZRewardHUDDelegate> delegate = m_delegate)
        delegate->rewardHudDidSelectMainButton();
}

void WZRewardHUD::rewardDetailButtonDidClick() {
    if (const std::shared_ptr<WZRewardHUDDelegate> delegate = m_delegate)
        delegate->rewardHudDidSelectDetailButton();
}

void WZRewardHUD::rewardCancelButtonDidClick() {
    if (const std::shared_ptr<WZRewardHUDDelegate> delegate = m_delegate)
        delegate->rewardHudDidSelectCancelButton();
    hide(true);
}

void WZRewardHUD::mousePressEvent(QMouseEvent* event) {
    // Modal: nothing under the HUD is touched.
    event->accept();
}

void WZRewardHUD::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
