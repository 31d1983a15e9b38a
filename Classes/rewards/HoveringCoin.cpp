/*
 * A floating reward badge: a coin picture beside a "+N" label, created fully transparent and
 * ignoring the mouse so taps fall through to whatever is under it. setAmount rewrites the text,
 * sizes the label to fit it and lays out both parts from that size, so the constructor's call to
 * it gives the first layout. runHoveringAnimationWithFallDown fades the coin in, fades it out and
 * moves it at the same time, and the coin then deletes itself.
 */
#include "rewards/HoveringCoin.h"

#include "ui/Fonts.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"

HoveringCoin::HoveringCoin(qint64 amount, qint64 type, QWidget* parent)
    : QWidget(parent), m_amount(amount), m_type(type) {
    setObjectName(QStringLiteral("hoveringCoin"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    KXModalHost::setFrame(this, QRectF(QPointF(0, 0), WZRewardLayout::kHoveringCoinSize));
    ViewAnimation::setAlpha(this, 0);
    m_picture = new ImageView(this);
    m_picture->setImage(KXAppImage::named(QStringLiteral("renwu-jinbi")));
    m_picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_label = new QLabel(this);
    m_label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), coinLabelFontSize()));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_picture->show();
    m_label->show();
    setAmount(amount);
}

void HoveringCoin::setAmount(qint64 amount) {
    m_amount = amount;
    m_label->setText(QStringLiteral("+%1").arg(amount));
    KXModalHost::sizeToFit(m_label);
    layoutCoin();
}

void HoveringCoin::layoutCoin() {
    const WZRewardLayout::HoveringCoin frames = WZRewardLayout::hoveringCoin(m_type, QSizeF(m_label->size()));
    KXModalHost::setFrame(m_picture, frames.picture);
    KXModalHost::setFrame(m_label, frames.label);
}

void HoveringCoin::runHoveringAnimationWithFallDown(bool fallDown) {
    // The fade callbacks can run after the widget is gone; the guarded pointer makes them do
    // nothing then.
    QPointer<HoveringCoin> self(this);
    ViewAnimation::animate(WZRewardLayout::kHoveringFadeMs, {ViewAnimation::alphaTo(this, 1)}, [self](bool) {
        if (!self)
            return;
        ViewAnimation::animate(WZRewardLayout::kHoveringFadeMs, {ViewAnimation::alphaTo(self, 0)},
                               [self](bool) {
                                   if (!self)
                                       return;
                                   self->hide();
                                   // The coin is detached and deleted later, so a caller's raw
                                   // pointer to it must not be used after the second fade ends.
                                   self->setParent(nullptr);
                                   self->deleteLater();
                               });
    });
    // Qt's y grows downward, so falling adds the travel. With a top of 100 and a travel of 20, the
    // coin ends at 120 when falling and at 80 otherwise.
    const QRect target = geometry().translated(
        0, int(fallDown ? WZRewardLayout::kHoveringTravel : -WZRewardLayout::kHoveringTravel));
    ViewAnimation::animate(WZRewardLayout::kHoveringMoveMs, {ViewAnimation::frameTo(this, target)});
}
