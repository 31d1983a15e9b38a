/*
 * Builds a screen-sized modal: a dimming backdrop, then a white rounded panel centred on screen.
 * The panel holds an optional title, a progress bar and a hidden cancel button, and the whole view
 * starts fully transparent. popup() attaches the view and fades it in while the panel grows from
 * 30% scale. setProgress, setTitle, setButtonTitle and setButtonHidden adjust it while it is
 * shown. hideWithResultMessage cross-fades title and bar into a result label, then a timer calls
 * onTimer, which calls hide(). hide() fades out before resetting and removing the view; destroy()
 * resets and removes it at once, cancelling the timer and any animations.
 */
#include "uikit/KXPopupLoadingView.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXPopupLoadingView::KXPopupLoadingView(const QString& title) : QWidget(nullptr) {
    setAttribute(Qt::WA_NoSystemBackground);
    KXModalHost::setFrame(this, QRectF(Screen::bounds()));
    auto* backdrop = new KXPanelView(KXStyle::dimming(), 0, this);
    KXModalHost::setFrame(backdrop, QRectF(rect()));

    // Panel width is the screen width less a 15 margin on each side, capped at 345: a 375-wide
    // screen gives 345 and a 320-wide one 290.
    const double w = qMin(width() - 2 * kMergin, kMaxPanelWidth);
    m_popupView = new KXPanelView(Qt::white, 5, this);
    KXModalHost::setFrame(m_popupView,
                          KXModalHost::centredAt(QSizeF(w, kPanelHeight), QRectF(rect()).center()));

    if (!title.isEmpty()) {
        m_titleLabel =
            KXModalHost::makeLabel(m_popupView, title, KXStyle::kLightFont, 11, KXStyle::greyText());
        // The title keeps the size makeLabel gave it and sits at x 20, y 50 inside the panel.
        KXModalHost::setFrame(m_titleLabel, QRectF(QPointF(kPaddingX, 50), QSizeF(m_titleLabel->size())));
    }

    m_progressView = new ProgressView(m_popupView);
    m_progressView->setTintColor(KXStyle::confirmColor());
    m_progressView->resize(qRound(w - 2 * kPaddingX), 20);
    m_progressView->setProgress(0.01);

    m_cancelBtn = new KXPlainButton(KXLocalizedString("Back"), m_popupView);
    m_cancelBtn->setTitleColor(KXStyle::confirmColor());
    m_cancelBtn->setTitleFont(KXStyle::kLightFont, 13);
    m_cancelBtn->setContentInsets(QMargins(10, 5, 10, 5));
    // sizeToFit runs after the font and insets are set, because both feed sizeHint; the border set
    // afterwards does not change the size.
    m_cancelBtn->sizeToFit();
    m_cancelBtn->setBorder(0.5, KXStyle::confirmColor());
    m_cancelBtn->setCornerRadius(5);
    m_cancelBtn->setVisible(false);
    connect(m_cancelBtn, &QAbstractButton::clicked, this, &KXPopupLoadingView::onCancel);
    // The positions depend on the panel height, so this runs again whenever setButtonHidden
    // changes that height.
    placeBarAndButton();
    ViewAnimation::setAlpha(this, 0);
}

void KXPopupLoadingView::placeBarAndButton() {
    const QSizeF panel = KXModalHost::frame(m_popupView).size();
    // The bar's centre sits 10 below the panel's middle and the button's 55 below; with the
    // 170-high panel the button centre lands at y 85 + 55 = 140.
    const QPointF middle(panel.width() / 2, panel.height() / 2);
    KXModalHost::setFrame(m_progressView, KXModalHost::centredAt(QSizeF(m_progressView->size()),
                                                                 middle + QPointF(0, kBarBelowMiddle)));
    KXModalHost::setFrame(m_cancelBtn, KXModalHost::centredAt(QSizeF(m_cancelBtn->size()),
                                                              middle + QPointF(0, kButtonBelowMiddle)));
}

void KXPopupLoadingView::popup(bool instantly) {
    // If attaching fails nothing changes, and the view keeps the zero alpha set in the
    // constructor.
    if (!KXModalHost::attach(this))
        return;
    if (instantly) {
        ViewAnimation::setAlpha(this, 1);
        return;
    }
    // The panel starts at 30% scale and returns to identity in the same animation that fades the
    // view to full alpha.
    ViewAnimation::setTransform(m_popupView, QTransform::fromScale(0.3, 0.3));
    ViewAnimation::animate(KXStyle::kShowHideMs, {ViewAnimation::alphaTo(this, 1),
                                                  ViewAnimation::transformTo(m_popupView, QTransform())});
}

void KXPopupLoadingView::setProgress(double progress) {
    m_progressView->setProgress(progress);
}

void KXPopupLoadingView::setTitle(const QString& title) {
    if (!m_titleLabel)
        return;
    m_titleLabel->setText(title);
    KXModalHost::sizeToFit(m_titleLabel);
}

void KXPopupLoadingView::setButtonTitle(const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    // The button's current centre is kept, so a new title grows or shrinks the button around the
    // same point; blank titles are ignored above.
    const QPointF centre = KXModalHost::frame(m_cancelBtn).center();
    m_cancelBtn->setText(trimmed);
    m_cancelBtn->sizeToFit();
    KXModalHost::setFrame(m_cancelBtn, KXModalHost::centredAt(QSizeF(m_cancelBtn->size()), centre));
}

void KXPopupLoadingView::setButtonHidden(bool hidden) {
    // This does nothing when the button is already in the requested state, so the panel is not
    // re-centred needlessly.
    if (m_cancelBtn->isHidden() == hidden)
        return;
    // The panel grows from 150 to 170 to make room for the button, keeps its width, and is
    // re-centred on the screen.
    const double height = hidden ? kPanelHeight : kPanelHeightWithButton;
    const QSizeF size(KXModalHost::frame(m_popupView).width(), height);
    KXModalHost::setFrame(m_popupView, KXModalHost::centredAt(size, QRectF(rect()).center()));
    placeBarAndButton();
    m_cancelBtn->setVisible(!hidden);
}

void KXPopupLoadingView::hideWithResultMessage(const QString& message) {
    const QString trimmed = message.trimmed();
    // The result label is created once, transparent, even for a blank message; a blank message
    // then returns with no fade or close, so the popup stays up.
    if (!m_resultLabel) {
        m_resultLabel =
            KXModalHost::makeLabel(m_popupView, QString(), KXStyle::kLightFont, 13, KXStyle::confirmColor());
        ViewAnimation::setAlpha(m_resultLabel, 0);
    }
    if (trimmed.isEmpty())
        return;
    m_resultLabel->setText(trimmed);
    KXModalHost::sizeToFit(m_resultLabel);
    const QSizeF panel = KXModalHost::frame(m_popupView).size();
    // The result takes the panel's middle, where the bar and title fade out.
    KXModalHost::setFrame(m_resultLabel,
                          KXModalHost::centredAt(QSizeF(m_resultLabel->size()),
                                                 QPointF(panel.width() / 2, panel.height() / 2)));
    m_resultLabel->show();
    QList<ViewAnimation::Change> changes{ViewAnimation::alphaTo(m_resultLabel, 1),
                                         ViewAnimation::alphaTo(m_progressView, 0)};
    if (m_titleLabel)
        changes.append(ViewAnimation::alphaTo(m_titleLabel, 0));
    QPointer<KXPopupLoadingView> self = this;
    ViewAnimation::animate(kResultFadeMs, changes, [self](bool) {
        if (!self)
            return;
        // Any earlier timer is cancelled first, so repeated result messages lead to a single close
        // 600 ms after the last fade.
        AnimationClock::instance()->cancel(self->m_timer);
        self->m_timer = AnimationClock::after(self, kResultStayMs, [self]() {
            if (self)
                self->onTimer();
        });
    });
}

void KXPopupLoadingView::onTimer() {
    // Zeroing the id marks that no timer is pending.
    AnimationClock::instance()->cancel(m_timer);
    m_timer = 0;
    hide();
}

void KXPopupLoadingView::hide() {
    QPointer<KXPopupLoadingView> self = this;
    ViewAnimation::animate(KXStyle::kShowHideMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool) {
        if (!self)
            return;
        // The reset runs after the fade, so the bar and title never visibly come back; a kept
        // instance is then ready to be shown again.
        self->resetPopupView();
        self->removeFromWindow();
    });
}

void KXPopupLoadingView::destroy() {
    AnimationClock::instance()->cancel(m_timer);
    m_timer = 0;
    // Unlike hide(), removal happens immediately with no fade.
    ViewAnimation::removeAllAnimations(this);
    resetPopupView();
    removeFromWindow();
}

void KXPopupLoadingView::resetPopupView() {
    // Returns the panel to its state before any result: an empty bar, title and bar opaque, and
    // the result label transparent.
    m_progressView->setProgress(0);
    ViewAnimation::setAlpha(m_progressView, 1);
    if (m_titleLabel)
        ViewAnimation::setAlpha(m_titleLabel, 1);
    if (m_resultLabel)
        ViewAnimation::setAlpha(m_resultLabel, 0);
}

void KXPopupLoadingView::onCancel() {
    // hide() starts first, so the delegate is told while the popup is already fading; a delegate
    // that is gone or not a KXPopupLoadingProtocol is not told.
    hide();
    if (auto* d = dynamic_cast<KXPopupLoadingProtocol*>(m_delegate.data()))
        d->popupLoadingViewCancel();
}

void KXPopupLoadingView::removeFromWindow() {
    // Detaching before deleteLater lets a kept instance (autoDelete false) be attached again; with
    // no parent this returns early, so repeated calls do nothing.
    if (!parentWidget())
        return;
    setVisible(false);
    setParent(nullptr);
    if (m_autoDelete)
        deleteLater();
}
