/*
 * Builds each bubble from an avatar image view and, for a comment with text, a painted pill and a
 * label, then places them through KXBarrageLayout. appear, staying and cancel drive a bubble's
 * life through one ClockTimer and ViewAnimation fades. The delegate, read through barrageDelegate,
 * hears when showing starts and when a fade-out that was not cancelled ends. removeFromSuperview
 * is the common exit: it hides and unparents the widget and emits removed.
 */
#include "comments/KXBarrageView.h"

#include "comments/KXBarrageLayout.h"
#include "core/ClockTimer.h"
#include "foundation/StringHelpers.h"
#include "store/JSComicComment.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutAudit.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace {

QString shortBarrageMessage(const QString& message) {
    return KXString::subStringByWordCount(message, KXBarrageView::kWordUnits);
}

class BarragePill : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace

void BarragePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Black at 70% opacity; a corner radius of half the height rounds both ends fully.
    painter.setBrush(QColor(0, 0, 0, int(0.7 * 255)));
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

KXBarrageView::KXBarrageView(const JSComicComment& comment, const QPointF& point, double superViewWidth,
                             QWidget* container)
    : KXBarrageView(comment.avatar.value_or(QString()), comment.message.value_or(QString()), point,
                    superViewWidth, container) {}

KXBarrageView::KXBarrageView(const QString& avatar, const QString& message, const QPointF& point,
                             double superViewWidth, QWidget* container)
    : QWidget(container), m_avatar(avatar), m_message(message), m_point(point) {
    setObjectName(QStringLiteral("barrageView"));
    // Touches pass through to the widgets beneath the bubble.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Bubbles start at random places and may cross one another.
    setProperty(LayoutAudit::kOverlapsByDesign, true);
    m_timer = new ClockTimer(this);
    connect(m_timer, &ClockTimer::timeout, this, &KXBarrageView::staying);
    build(superViewWidth);
}

void KXBarrageView::build(double superViewWidth) {
    m_superViewWidth = superViewWidth;
    // Pill and label exist only for a non-empty message, and setComicComment never creates them
    // later.
    if (!m_message.isEmpty()) {
        m_maskView = new BarragePill(this);
        m_commentLabel = new QLabel(shortBarrageMessage(m_message), this);
        m_commentLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), kFontSize));
        QPalette palette = m_commentLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_commentLabel->setPalette(palette);
        m_commentLabel->adjustSize();
    }
    m_avatarImageView = new ImageView(this);
    m_avatarImageView->resize(int(KXBarrageLayout::kAvatarSide), int(KXBarrageLayout::kAvatarSide));
    KXUtil::setAvatarImageView(m_avatarImageView, m_avatar, QStringLiteral("LoadingAvatar"));
    KXView::circleMask(m_avatarImageView);
    // Raised above the pill so the avatar covers the pill end it overlaps.
    m_avatarImageView->raise();
    assemble(false);
    ViewAnimation::setAlpha(this, 0);
}

void KXBarrageView::assemble(bool reused) {
    QSizeF pill;
    if (m_commentLabel)
        pill = KXBarrageLayout::pillSize(m_commentLabel->size(), reused);
    const KXBarrageLayout::Parts parts =
        KXBarrageLayout::assemble(m_point, pill, m_commentLabel != nullptr, m_superViewWidth);
    m_avatarImageView->setGeometry(parts.avatar.toRect());
    if (m_commentLabel) {
        m_maskView->setGeometry(parts.pill.toRect());
        QRect label = m_commentLabel->geometry();
        label.moveCenter(parts.labelCenter.toPoint());
        m_commentLabel->setGeometry(label);
    }
    m_frame = parts.frame;
    setGeometry(parts.frame.toAlignedRect());
}

void KXBarrageView::setComicComment(const JSComicComment& comment, const QPointF& point) {
    m_avatar = comment.avatar.value_or(QString());
    // Unlike the constructor, this stores the shortened text shown in the label as the message.
    m_message = shortBarrageMessage(comment.message.value_or(QString()));
    m_point = point;
    KXUtil::setAvatarImageView(m_avatarImageView, m_avatar, QStringLiteral("LoadingAvatar"));
    if (m_commentLabel) {
        m_commentLabel->setText(m_message);
        m_commentLabel->adjustSize();
    }
    reset();
    assemble(true);
    ViewAnimation::setAlpha(this, 0);
}

void KXBarrageView::reset() {
    for (QWidget* part :
         {static_cast<QWidget*>(m_avatarImageView), static_cast<QWidget*>(m_commentLabel), m_maskView})
        if (part)
            part->move(0, part->y());
}

KXBarrageViewDelegate* KXBarrageView::barrageDelegate() const {
    // A delegate object that does not implement KXBarrageViewDelegate, or one already destroyed
    // (the QPointer is then null), yields null and receives nothing.
    return dynamic_cast<KXBarrageViewDelegate*>(m_delegate.data());
}

void KXBarrageView::appear() {
    // The delegate hears first, so the manager restarts its timer before this bubble's own timer
    // starts.
    if (KXBarrageViewDelegate* delegate = barrageDelegate())
        delegate->barrageViewWillShow(this);
    // The stay counts from the start of the fade-in, so the bubble is fully visible for 4.5 s.
    m_timer->start(kStayMs, false);
    QWidget::show();
    raise();
    m_fade = ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 1)});
}

void KXBarrageView::staying() {
    m_timer->stop();
    // Stops any fade still running before the fade-out starts.
    ViewAnimation::removeAllAnimations(this);
    // Guards against the bubble being deleted during the 1 s fade.
    QPointer<KXBarrageView> self(this);
    m_fade = ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool finished) {
        if (!self || !finished) // a cancel took over
            return;
        self->removeFromSuperview();
        if (KXBarrageViewDelegate* delegate = self->barrageDelegate())
            delegate->barrageViewDidHide(self);
    });
}

void KXBarrageView::cancel() {
    // Stopping the stay timer keeps staying from running after the cancel; removing the animations
    // ends a running staying fade as unfinished, so that fade never tells the delegate.
    m_timer->stop();
    ViewAnimation::removeAllAnimations(this);
    QPointer<KXBarrageView> self(this);
    m_fade = ViewAnimation::animate(kFadeMs, {ViewAnimation::alphaTo(this, 0)}, [self](bool finished) {
        if (self && finished)
            self->removeFromSuperview();
    });
}

void KXBarrageView::removeFromSuperview() {
    QWidget::hide();
    // Unparented so the container no longer holds the bubble or deletes it with itself; the
    // manager keeps it in its pool or deletes it afterwards.
    setParent(nullptr);
    emit removed();
}
