#include "account/KXTextField.h"

#include <QPainter>
#include <QPainterPath>

KXTextField::KXTextField(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, m_textColor);
    setPalette(p);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QLineEdit::textChanged, this, &KXTextField::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &KXTextField::onTextEdited);
}

void KXTextField::onTextChanged(const QString& text) {
    m_previousText = m_currentText;
    m_currentText = text;
}

void KXTextField::onTextEdited(const QString& text) {
    if (!m_rule || m_applyingRule)
        return;
    const QString before = m_currentText == text ? m_previousText : m_currentText;
    const QString kept = m_rule(before, text);
    if (kept == text)
        return;
    m_applyingRule = true;
    const int cursor = cursorPosition();
    setText(kept);
    setCursorPosition(qMin(cursor, int(kept.size())));
    m_applyingRule = false;
}

void KXTextField::setLeftView(QWidget* view) {
    if (m_left && m_left != view)
        delete m_left.data();
    m_left = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    placeViews();
}

void KXTextField::setRightView(QWidget* view) {
    if (m_right && m_right != view)
        delete m_right.data();
    m_right = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    placeViews();
}

void KXTextField::setTextColor(const QColor& color) {
    m_textColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void KXTextField::setFieldBackground(const QColor& color) {
    m_background = color;
    update();
}

void KXTextField::setBorder(double width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void KXTextField::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void KXTextField::setBottomLine(double width, const QColor& color) {
    m_lineWidth = width;
    m_lineColor = color;
    update();
}

void KXTextField::placeViews() {
    int left = 0;
    int right = 0;
    if (m_left) {
        const QSize s = m_left->size();
        m_left->move(0, (height() - s.height()) / 2);
        left = s.width();
    }
    if (m_right) {
        const QSize s = m_right->size();
        m_right->move(width() - s.width(), (height() - s.height()) / 2);
        right = s.width();
    }
    setTextMargins(left, 0, right, 0);
}

void KXTextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = m_borderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        QPainterPath path;
        path.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, m_background);
        if (m_borderWidth > 0) {
            painter.setPen(QPen(m_borderColor, m_borderWidth));
            painter.drawPath(path);
        }
        if (m_lineWidth > 0)
            painter.fillRect(QRectF(0, height() - m_lineWidth, width(), m_lineWidth), m_lineColor);
    }
    QLineEdit::paintEvent(event);
}

void KXTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeViews();
}

void KXTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit didBeginEditing();
}

void KXTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit didEndEditing();
}
