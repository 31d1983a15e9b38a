#include "uikit/KXUnreadBadge.h"

#include "ui/Fonts.h"
#include "uikit/KXStyle.h"

#include <QPainter>
#include <QPainterPath>

KXUnreadBadge::KXUnreadBadge(QWidget* parent) : QWidget(parent) {
    customSetUp();
}

QLabel* KXUnreadBadge::badgeLabel() {
    if (!m_label) {
        m_label = new QLabel(this);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return m_label;
}

void KXUnreadBadge::customSetUp() {
    QLabel* label = badgeLabel();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), kFontSize));
    hide();
    makeConstraints();
}

void KXUnreadBadge::makeConstraints() {
    QLabel* label = badgeLabel();
    const bool fixed = minimumSize() == maximumSize();
    if (!fixed) {
        const QSize fit = label->text().isEmpty() ? QSize(0, 0) : label->sizeHint();
        resize(fit.width() + 2 * kInsetHorizontal, fit.height() + 2 * kInsetVertical);
    }
    label->setGeometry(rect().adjusted(kInsetHorizontal, kInsetVertical, -kInsetHorizontal, -kInsetVertical));
}

void KXUnreadBadge::setBadge(int count) {
    m_badge = count;
    updateBadgeCount();
}

void KXUnreadBadge::updateBadgeCount() {
    if (m_badge <= 0) {
        hide();
        return;
    }
    show();
    badgeLabel()->setText(m_badge > kMaxShown ? QStringLiteral("99+") : QString::number(m_badge));
    badgeLabel()->adjustSize();
    makeConstraints();
}

void KXUnreadBadge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    badgeLabel()->setGeometry(
        rect().adjusted(kInsetHorizontal, kInsetVertical, -kInsetHorizontal, -kInsetVertical));
    update();
}

void KXUnreadBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    painter.fillPath(path, KXStyle::confirmColor());
}
