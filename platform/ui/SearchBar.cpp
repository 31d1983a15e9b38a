/*
 * A search field widget: a frameless QLineEdit sits to the right of a painted lens, a clear button
 * shows while there is text, and an optional Cancel button sits at the right edge. Text changes,
 * Return, clear and Cancel reach the delegate, which is looked up by casting the QObject in
 * m_delegate on every call, so a destroyed or unsuitable delegate just gets no calls. An event
 * filter on the line edit keeps m_begun, so the delegate can refuse before editing begins and
 * hears of a begin once per focus. layoutParts and paintEvent each work out the field width from
 * m_showsCancel, so changing it needs both a relayout and a repaint.
 */
#include "ui/SearchBar.h"

#include "ui/Button.h"
#include "ui/Fonts.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

// Left inset kept for the painted lens; the line edit starts here.
constexpr double kSearchBarMarkWidth = 26;
// Side of the square clear button, also the room kept for it at the field's right end.
constexpr double kSearchBarClearSide = 22;
// Width the Cancel button takes at the right edge while it is shown.
constexpr double kSearchBarCancelWidth = 54;

} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_clear(new Button(Button::Type::Custom, this)),
      m_cancel(new Button(Button::Type::Custom, this)) {
    setObjectName(QStringLiteral("searchBar"));
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("background: transparent;"));
    m_font = Fonts::systemFont(14);
    m_field->setFont(m_font);
    // The filter sees presses and focus changes before the line edit does, so a refused begin can
    // swallow the press before the field takes the focus.
    m_field->installEventFilter(this);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->setTitle(QStringLiteral("×"));
    m_clear->setTitleColor(QColor(0x99, 0x99, 0x99));
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->hide();
    m_cancel->setObjectName(QStringLiteral("searchCancel"));
    m_cancel->setTitle(QStringLiteral("Cancel"));
    m_cancel->setTitleColor(QColor(0xfc, 0x69, 0x70));
    m_cancel->setFont(Fonts::systemFont(15));
    // Neither takes the focus from the field: a hidden focused Cancel would hand it back to the field.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    // textChanged fires for typing, setText and clear alike, so the clear button and the hint's
    // font follow every change before the delegate hears of it.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateClear();
        fitHint();
        if (auto* d = delegate())
            d->searchBarTextDidChange(this, text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (auto* d = delegate())
            d->searchBarSearchButtonClicked(this);
    });
    // Clearing emits textChanged, so the handler above hides this button and tells the delegate of
    // the empty text.
    connect(m_clear, &Button::clicked, this, [this] { m_field->clear(); });
    connect(m_cancel, &Button::clicked, this, [this] {
        if (auto* d = delegate())
            d->searchBarCancelButtonClicked(this);
    });
}

// m_delegate is a QPointer and reads null once its object is destroyed; the cast also gives null
// for an object that is not a SearchBarDelegate, so every caller checks.
SearchBarDelegate* SearchBar::delegate() const {
    return dynamic_cast<SearchBarDelegate*>(m_delegate.data());
}

QString SearchBar::text() const {
    return m_field->text();
}

void SearchBar::setText(const QString& text) {
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString& placeholder) {
    m_field->setPlaceholderText(placeholder);
    fitHint();
}

// The placeholder shows only while the text is empty, so only then is the font fitted to the room;
// once there is text the field returns to m_font. The comparison avoids setting an equal font
// again.
void SearchBar::fitHint() {
    const QString hint = m_field->text().isEmpty() ? m_field->placeholderText() : QString();
    const QMargins margins = m_field->textMargins();
    // The line edit keeps 2 points of its own on each side of its text.
    const double room = m_field->contentsRect().width() - margins.left() - margins.right() - 4;
    // Example: a contents width of 200 with no text margins leaves a room of 196 for the hint.
    const QFont font = hint.isEmpty() ? m_font : Fonts::fitted(m_font, hint, room);
    if (m_field->font() != font)
        m_field->setFont(font);
}

QString SearchBar::placeholder() const {
    return m_field->placeholderText();
}

void SearchBar::setShowsCancelButton(bool shows) {
    // The flag is read by layoutParts and paintEvent, so it is set before either runs.
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutParts();
    update(); // the field's rounded box is drawn narrower or wider
}

void SearchBar::setCancelTitle(const QString& title) {
    m_cancel->setTitle(title);
}

void SearchBar::setFieldColors(const QColor& background, const QColor& text, const QColor& placeholder) {
    m_fieldBackground = background;
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    m_field->setPalette(palette);
    update();
}

void SearchBar::setCornerRadius(double radius) {
    m_radius = radius;
    update();
}

// With no delegate, editing may always begin.
bool SearchBar::askToBegin() {
    auto* d = delegate();
    return !d || d->searchBarShouldBeginEditing(this);
}

// A refusal leaves the focus where it is and answers false.
bool SearchBar::becomeFirstResponder() {
    if (!askToBegin())
        return false;
    if (m_field->hasFocus() && !m_begun)
        began(); // focused already, by the window: no focus event will come
    // When the field was not focused, this focus arrives in eventFilter with OtherFocusReason and
    // calls began there.
    m_field->setFocus(Qt::OtherFocusReason);
    return true;
}

void SearchBar::resignFirstResponder() {
    m_field->clearFocus();
}

bool SearchBar::isEditing() const {
    return m_field->hasFocus();
}

// Only the line edit's events are handled; the return value is true only when a refused begin must
// stop the event from reaching the field.
bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A touch begins a search that has not begun, also in a field the window focused on its own.
        if (!m_begun) {
            // Swallowing the press keeps the line edit from taking the focus by the mouse.
            if (!askToBegin())
                return true;
            // An unfocused field gets its FocusIn from this press and begins there, without asking
            // again.
            if (m_field->hasFocus())
                began();
        }
        break;
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The window handing its focus back when it comes to the front begins nothing: on the phone
        // a search begins when the field is touched or made first responder.
        if (m_begun || reason == Qt::ActiveWindowFocusReason)
            break;
        // A press already asked; focus from the keyboard asks here.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !askToBegin()) {
            // Giving the focus away again keeps the refused field from taking input.
            m_field->clearFocus();
            return true;
        }
        began();
        break;
    }
    // Losing the focus because the window went to the back keeps m_begun, so coming back to the
    // front does not begin again. Any other loss ends the edit.
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            m_begun = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The single place where the delegate hears that editing began.
void SearchBar::began() {
    m_begun = true;
    if (auto* d = delegate())
        d->searchBarTextDidBeginEditing(this);
}

void SearchBar::updateClear() {
    m_clear->setVisible(!m_field->text().isEmpty());
}

// 240 wide and 32 high, the clear button's side plus 10.
QSize SearchBar::sizeHint() const {
    return QSize(240, int(kSearchBarClearSide + 10));
}

// Example: a width of 320 with Cancel shown gives a fieldWidth of 266. The line edit then spans x
// 26 to 240 (266 − 26 − 22 − 4 = 214 wide), the clear button sits at x 240, and Cancel takes x 266
// to 320.
void SearchBar::layoutParts() {
    const double cancel = m_showsCancel ? kSearchBarCancelWidth : 0;
    const double fieldWidth = std::max(0.0, width() - cancel);
    // The field is at most kHeight tall and is centred vertically in a taller bar.
    const double h = std::min<double>(height(), kHeight);
    const double top = (height() - h) / 2;
    m_field->setGeometry(QRectF(kSearchBarMarkWidth, top,
                                std::max(0.0, fieldWidth - kSearchBarMarkWidth - kSearchBarClearSide - 4), h)
                             .toRect());
    m_clear->setGeometry(QRectF(fieldWidth - kSearchBarClearSide - 4, (height() - kSearchBarClearSide) / 2,
                                kSearchBarClearSide, kSearchBarClearSide)
                             .toRect());
    m_cancel->setGeometry(QRectF(fieldWidth, 0, cancel, height()).toRect());
    // Runs after the geometry is set, because the hint's room depends on the line edit's new
    // width.
    fitHint();
}

void SearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void SearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double cancel = m_showsCancel ? kSearchBarCancelWidth : 0;
    const double h = std::min<double>(height(), kHeight);
    const QRectF field(0.5, (height() - h) / 2, std::max(0.0, width() - cancel - 1), h);
    QPainterPath path;
    // Capping the radius at half the height turns a large radius into a pill shape rather than an
    // invalid one.
    path.addRoundedRect(field, std::min(m_radius, h / 2), std::min(m_radius, h / 2));
    painter.fillPath(path, m_fieldBackground);
    // The search mark: a small lens.
    painter.setPen(QPen(m_field->palette().color(QPalette::PlaceholderText), 1.5));
    // The centre lies 13 in, the middle of the 26-wide mark inset. The handle runs from the ring's
    // rim (3.5, 3.5 is about 5 from the centre) down to the right.
    const QPointF centre(field.left() + 13, field.center().y() - 1);
    painter.drawEllipse(centre, 5, 5);
    painter.drawLine(centre + QPointF(3.5, 3.5), centre + QPointF(7, 7));
}
