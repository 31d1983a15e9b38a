/*
 * A QLineEdit that paints its own rounded background, border or bottom line, keeps optional views
 * at its left and right edges with the text margins reserved for them, and emits signals when
 * focus comes and goes. An edit rule runs through a validator: each change is checked against
 * m_appliedText, the last text the field accepted, which textChanged keeps up to date.
 */
#include "account/KXTextField.h"

#include <QPainter>
#include <QPainterPath>
#include <QValidator>

KXTextField::KXTextField(QWidget* parent) : QLineEdit(parent) {
    // Without a frame and with a transparent base, the background painted in paintEvent is what
    // shows.
    setFrame(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, m_textColor);
    setPalette(p);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Every applied text, setText included, becomes the "before" of the next change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_appliedText = text; });
}

namespace {

// The line edit asks it about every change before applying it; it answers with the field's rule
// applied, which is the one way to change an edit on its way in (a change made after the fact,
// from textEdited, is undone by the line edit).
class KXTextFieldRuleValidator : public QValidator {
  public:
    explicit KXTextFieldRuleValidator(KXTextField* field) : QValidator(field), m_field(field) {}
    // The answer is always Acceptable, so the field never blocks input; instead the input is
    // replaced by what the rule keeps. Example: the cursor at 46 with 44 characters kept moves to
    // 44.
    State validate(QString& input, int& pos) const override {
        const QString kept = m_field->ruledText(input);
        if (kept != input) {
            input = kept;
            pos = qBound(0, pos, int(kept.size()));
        }
        return Acceptable;
    }

  private:
    KXTextField* m_field;
};

} // namespace

void KXTextField::setEditRule(EditRule rule) {
    m_rule = std::move(rule);
    // The current text becomes the "before" of the first ruled change; a null rule removes the
    // validator.
    m_appliedText = text();
    setValidator(m_rule ? new KXTextFieldRuleValidator(this) : nullptr);
}

QString KXTextField::ruledText(const QString& after) const {
    // Text equal to the last accepted text is returned without asking the rule.
    if (!m_rule || after == m_appliedText)
        return after;
    return m_rule(m_appliedText, after);
}

void KXTextField::setLeftView(QWidget* view) {
    // The old view is deleted unless it is the same view that is being set again.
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

// Example: a 20 × 20 icon in a field 40 high sits at y = (40 − 20) / 2 = 10, and the left text
// margin becomes 20.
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
        // The path is inset by half the border width so the whole stroke lies inside the widget; a
        // 0.5 border insets it by 0.25.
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
    // Views are re-placed after every resize so they stay at the edges and centred.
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
