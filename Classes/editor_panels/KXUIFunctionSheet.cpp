/*
 * The function sheet combines three parts. The first is an optional QTextEdit over a bordered
 * background that reports its text to a weakly held delegate. The second is a row of up to
 * kMaxFunctions image buttons, each keeping its function dictionary, with an optional caption
 * under each. The third is a pair of keyboard observers that slide the sheet up by the keyboard
 * height less m_bottomHeight and back to the y it was built at. Calls go in this order:
 * enableTextInput, then setupFunctions (the row's position depends on the input), then
 * setupEvents. hide clears focus, removes the input, the events and the views, and then leaves the
 * parent.
 */
#include "editor_panels/KXUIFunctionSheet.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_panels/KXFunctionGenerater.h"
#include "editor_panels/KXSheetLayout.h"
#include "editor_panels/KXUIButton.h"
#include "ui/Fonts.h"
#include "ui/Keyboard.h"
#include "ui/ViewAnimation.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <cmath>

namespace {
const char* const functionSheetTooMany = "Functions argument can not have more than 3 function items.";
constexpr double functionCaptionPointSize = 13;

// The notification gives seconds. A missing key reads as 0 and a negative value is clamped to 0,
// so 0.25 becomes 250 ms.
int functionSheetKeyboardMs(const Notification& notification) {
    const double seconds = notification.userInfo.value(Keyboard::kDurationKey).toDouble();
    return int(std::max(0.0, seconds) * 1000);
}
} // namespace

KXUIFunctionSheet::KXUIFunctionSheet(const QRect& frame, QWidget* parent)
    : KXUISheet(frame, parent), m_originalY(frame.y()) {
    setObjectName(QStringLiteral("functionSheet"));
}

KXUIFunctionSheet::~KXUIFunctionSheet() {
    // Observers added by setupEvents would outlive the sheet if hide never ran, so they are
    // removed here as well.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString KXUIFunctionSheet::placeholder() const {
    return KXLocalizedString("KAMEHAMEHA!");
}

void KXUIFunctionSheet::enableTextInput() {
    // Only one input is ever made; a second call does nothing.
    if (m_textField)
        return;
    // For example, at 300 × 400 the input and its background both get (8, 36, 284, 220).
    const QRect frame = KXSheetLayout::textInputFrame(width(), height()).toRect();
    m_textBackground = new QWidget(this);
    m_textBackground->setObjectName(QStringLiteral("functionSheetTextBackground"));
    m_textBackground->setAttribute(Qt::WA_StyledBackground);
    // An alpha of 51 out of 255 is 0.2, the same grey as the sheet's own border.
    m_textBackground->setStyleSheet(QStringLiteral(
        "#functionSheetTextBackground { border: 1px solid rgba(128, 128, 128, 51); border-radius: 5px; }"));
    m_textBackground->setGeometry(frame);
    m_textBackground->show();
    m_textField = new QTextEdit(this);
    m_textField->setObjectName(QStringLiteral("functionSheetTextField"));
    m_textField->setAcceptRichText(false);
    m_textField->setFont(Fonts::font(QStringLiteral("NotoSansCJKsc-Medium"), 16));
    // The field is transparent, so the border of the background widget under it shows through.
    m_textField->setStyleSheet(QStringLiteral("background: transparent; border: none; color: black;"));
    // Every paragraph, typed or pasted, is centred.
    m_textField->document()->setDefaultTextOption(QTextOption(Qt::AlignCenter));
    m_textField->setGeometry(frame);
    // The filter is what handles the placeholder on focus in and focus out.
    m_textField->installEventFilter(this);
    connect(m_textField, &QTextEdit::textChanged, this, [this] {
        if (!m_textField)
            return;
        if (const auto delegate = m_delegate.lock())
            delegate->onFunctionTextChange(m_textField->toPlainText());
    });
    m_textField->show();
    // The keyboard lift subtracts this 136, so with an input the sheet rises by less than the
    // keyboard's height.
    m_bottomHeight = KXSheetLayout::kTextInputBottom;
}

void KXUIFunctionSheet::removeTextInput() {
    if (m_textField) {
        // The filter and the textChanged connection are cut before the delete, so no event from
        // the dying field reaches this sheet.
        m_textField->removeEventFilter(this);
        m_textField->disconnect(this);
        delete m_textField;
        m_textField = nullptr;
    }
    delete m_textBackground;
    m_textBackground = nullptr;
}

bool KXUIFunctionSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textField && m_textField) {
        // Text equal to the placeholder is cleared on focus in, so typing starts from empty. On
        // focus out an empty field is reported as the placeholder.
        if (event->type() == QEvent::FocusIn && m_textField->toPlainText() == placeholder()) {
            m_textField->clear();
        } else if (event->type() == QEvent::FocusOut) {
            const QString text = m_textField->toPlainText();
            if (const auto delegate = m_delegate.lock())
                delegate->onFunctionTextChange(text.isEmpty() ? placeholder() : text);
        }
    }
    // The event is never consumed here; the field always handles it as usual.
    return KXUISheet::eventFilter(watched, event);
}

bool KXUIFunctionSheet::setupFunctions(const QList<QVariantMap>& functions, QString* error) {
    const int count = int(functions.size());
    // The count is checked before reset, so a refused list leaves the current buttons as they
    // were.
    if (count > KXSheetLayout::kMaxFunctions) {
        if (error)
            *error = QString::fromLatin1(functionSheetTooMany);
        return false;
    }
    reset();
    // Whether the row sits under the input is read from the field at this moment, which is why
    // enableTextInput must be called first.
    const bool textInput = m_textField != nullptr;
    const QFont font = Fonts::font(QStringLiteral("HelveticaNeue-Medium"), functionCaptionPointSize);
    for (int i = 0; i < count; ++i) {
        const QVariantMap& function = functions.at(i);
        auto* button = new KXUIButton(this);
        button->setObjectName(QStringLiteral("functionButton_%1")
                                  .arg(function.value(KXFunctionGenerater::kFunctionKey).toString()));
        // For example, at 300 × 400 with two functions the gap is 24 and x0 = (300 − 180 − 24) / 2
        // = 48, so button 1 is at x 162. y is 264 with an input and (400 − 90) / 2 − 24 = 131
        // without one.
        const QRectF frame = KXSheetLayout::functionButtonFrame(width(), height(), count, i, textInput);
        button->setGeometry(frame.toRect());
        button->setBackgroundImageNamed(function.value(KXFunctionGenerater::kImageKey).toString());
        // The whole dictionary is kept so that onFunctionTouched can read the function key from it
        // later.
        button->setData(function);
        button->show();
        m_buttons.append(button);
        // A function without a name key gets a button but no caption.
        if (!function.contains(KXFunctionGenerater::kFunctionNameKey))
            continue;
        // One line sized to its text and centred under the button.
        const QString caption = function.value(KXFunctionGenerater::kFunctionNameKey).toString();
        const QFontMetricsF metrics(font);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("functionCaption"));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: lightgray; background: transparent;"));
        // The size is rounded up from the font metrics and the caption sits 98 below the button's
        // top. For example, a 40-wide caption under a button at x 48 starts at 48 + 45 − 20 = 73.
        label->setGeometry(KXSheetLayout::functionCaptionFrame(frame,
                                                               std::ceil(metrics.horizontalAdvance(caption)),
                                                               std::ceil(metrics.height()))
                               .toRect());
        label->show();
        m_labels.append(label);
    }
    // The new buttons and captions were made after the close button, so it is raised back above
    // them.
    closeButton()->raise();
    return true;
}

void KXUIFunctionSheet::setupEvents() {
    removeEvents();
    m_connections.append(connect(closeButton(), &Button::clicked, this, [this] { onCloseTouched(); }));
    for (KXUIButton* button : std::as_const(m_buttons)) {
        m_connections.append(
            connect(button, &Button::clicked, this, [this, button] { onFunctionTouched(button); }));
        button->setupEvents();
    }
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // removeEvents at the start of setupEvents dropped every observer of this sheet, so each
    // keyboard notification is heard once.
    center.addObserver(this, Keyboard::kWillShow, [this](const Notification& n) {
        keyboardWillShow(n.userInfo.value(Keyboard::kFrameEndKey).toRect().height(),
                         functionSheetKeyboardMs(n));
    });
    center.addObserver(this, Keyboard::kWillHide,
                       [this](const Notification& n) { keyboardWillHide(functionSheetKeyboardMs(n)); });
}

void KXUIFunctionSheet::removeEvents() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    for (KXUIButton* button : std::as_const(m_buttons))
        button->removeEvents();
    // Every observer this sheet registered is removed, including both keyboard observers.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXUIFunctionSheet::reset() {
    // Both lists are discarded with a delay, so a caption or button touched in the current event
    // still exists until it ends.
    discard(m_labels);
    discard(m_buttons);
}

void KXUIFunctionSheet::keyboardWillShow(double keyboardHeight, int durationMs) {
    // Repeated show notifications are ignored while the sheet is up, so it never lifts twice. For
    // example, a 300 keyboard with a 136 bottom moves the sheet to originalY − 164, and with no
    // input the sheet rises the full 300.
    if (m_keyboardShown)
        return;
    moveTo(int(m_originalY - KXSheetLayout::keyboardLift(keyboardHeight, m_bottomHeight)), durationMs);
    m_keyboardShown = true;
}

void KXUIFunctionSheet::keyboardWillHide(int durationMs) {
    // Hide has no guard, so every hide notification brings the sheet back to its original y.
    moveTo(m_originalY, durationMs);
    m_keyboardShown = false;
}

void KXUIFunctionSheet::moveTo(int y, int durationMs) {
    // The running slide is stopped first, so a show followed quickly by a hide does not leave two
    // animations on the frame.
    ViewAnimation::removeAllAnimations(this);
    ViewAnimation::animate(durationMs, {ViewAnimation::frameTo(this, QRect(x(), y, width(), height()))});
}

void KXUIFunctionSheet::hide() {
    // Focus is cleared while the field still exists, so its focus-out reports the final text to
    // the delegate.
    if (m_keyboardShown && m_textField)
        m_textField->clearFocus();
    removeTextInput();
    removeEvents();
    reset();
    leaveSuperview();
}

void KXUIFunctionSheet::onFunctionTouched(KXUIButton* button) {
    if (!button)
        return;
    // The reported function is the function key of the dictionary that setupFunctions stored on
    // the button.
    if (const auto delegate = m_delegate.lock())
        delegate->onFunctionSelected(button->data().value(KXFunctionGenerater::kFunctionKey).toString());
}

void KXUIFunctionSheet::onCloseTouched() {
    // While the keyboard is up, the first tap on close only ends editing; the next tap closes the
    // sheet.
    if (m_textField && m_keyboardShown) {
        m_textField->clearFocus();
        return;
    }
    // The sheet is already detached when the delegate hears that it closed.
    hide();
    if (const auto delegate = m_delegate.lock())
        delegate->onFunctionClosed();
}
