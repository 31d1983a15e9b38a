#include "uikit/KXUILoadingView.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/Fonts.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

KXUILoadingView::KXUILoadingView(const QRectF& frame, const QColor& bgColor, QWidget* parent)
    : QWidget(parent), m_bgColor(bgColor) {
    KXModalHost::setFrame(this, frame);
    setupView();
}

void KXUILoadingView::setupView() {
    if (!m_bgColor.isValid())
        m_bgColor = QColor(255, 255, 255, qRound(255 * 0.9));
    m_indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::White, this);
    const QRectF bounds = KXModalHost::frame(this);
    const QSizeF spinner(m_indicator->size());
    KXModalHost::setFrame(m_indicator, QRectF(bounds.width() / 2 - spinner.width() / 2, bounds.height() / 2,
                                              spinner.width(), spinner.height()));
    update();
}

void KXUILoadingView::setText(const QString& text) {
    m_text = text;
    if (!m_label) {
        m_label = new QLabel(this);
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_label->setWordWrap(false);
        KXModalHost::setLabelColor(m_label, Qt::white);
        ViewAnimation::setAlpha(m_label, kCaptionAlpha);
        const double top = KXModalHost::frame(m_indicator).bottom() + kCaptionGap;
        KXModalHost::setFrame(m_label, QRectF(0, top, KXModalHost::frame(this).width(), kCaptionHeight));
    }
    m_label->setText(text);
    fitCaption();
    m_label->setVisible(true);
}

// One line: the font shrinks to fit the width, down to 5/6 of its size; beyond that it is clipped.
void KXUILoadingView::fitCaption() {
    const QString family = QString::fromLatin1(KXStyle::kMediumFont);
    QFont font = Fonts::font(family, kCaptionPointSize);
    const double available = m_label->width();
    const double needed = QFontMetricsF(font).horizontalAdvance(m_text);
    if (needed > available && needed > 0) {
        const double scale = qMax(kMinimumFontScale, available / needed);
        font = Fonts::font(family, kCaptionPointSize * scale);
    }
    m_label->setFont(font);
}

void KXUILoadingView::start() {
    m_indicator->startAnimating();
}

void KXUILoadingView::stop() {
    m_indicator->stopAnimating();
    m_text.clear();
    if (m_label) {
        m_label->clear();
        m_label->setVisible(false);
    }
}

void KXUILoadingView::setBgColor(const QColor& color) {
    m_bgColor = color;
    m_indicator->setStyle(ActivityIndicatorView::Style::White);
    update();
}

void KXUILoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_bgColor);
}
