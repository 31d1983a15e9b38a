/*
 * Builds the comment input bar: a plain-text edit with a send button to its right, plus a lazily
 * made "@name" hint label over the text. An event filter on the text view turns Return into a send
 * and reports focus in and out to the delegate. Each text change, and each reset from code, runs
 * updateLayout. updateLayout grows or shrinks both the text view and the bar to fit the text while
 * keeping the bar's bottom edge fixed. m_settingText marks changes made by resetInputField, so
 * they do not clear the reply hint.
 */
#include "comments/KXInputField.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "uikit/KXPlainButton.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const char* const kInputFont = "HelveticaNeue-Light";
constexpr double kInputFontSize = 14;

} // namespace

KXInputField::KXInputField(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commentInputField"));
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    const int width = frame.width();
    m_textView = new QTextEdit(this);
    // Only plain text can be pasted or typed in; toPlainText is what the delegate gets.
    m_textView->setAcceptRichText(false);
    m_textView->setObjectName(QStringLiteral("commentInputText"));
    // The text view is inset 5 points and is 75 narrower than the bar, leaving room for the send
    // button. At width 320, the text spans 5..250 and the button spans 265..310.
    m_textView->setGeometry(5, 5, width - 75, 42);
    m_textView->setFont(Fonts::font(QString::fromLatin1(kInputFont), kInputFontSize));
    // This margin is the inset updateLayout subtracts from the width and adds twice to the height.
    m_textView->document()->setDocumentMargin(kTextViewInset);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #EDEDED; border-radius: 16px; "
                                             "color: #555555; background: white; }"));
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Return keys and focus changes on the text view pass through this object's eventFilter first.
    m_textView->installEventFilter(this);
    connect(m_textView, &QTextEdit::textChanged, this, &KXInputField::onTextChanged);

    m_sendButton = new KXPlainButton(KXLocalizedString("Send"), this);
    m_sendButton->setObjectName(QStringLiteral("commentSendButton"));
    m_sendButton->setGeometry(width - 55, 10, 45, 26);
    m_sendButton->setTitleFont("HelveticaNeue-Medium", 12);
    m_sendButton->setTitleColor(Qt::white);
    m_sendButton->setBackgroundColor(QColor(QStringLiteral("#fc6970")));
    m_sendButton->setCornerRadius(2);
    connect(m_sendButton, &KXPlainButton::clicked, this, &KXInputField::handleCommentSubmit);
}

// The label is made once, but its frame follows the text view's current geometry on every call. It
// sits 13 points in from the text view's left edge and is at most 42 high, one line, even when the
// text view has grown.
QLabel* KXInputField::preLabel() {
    if (!m_preLabel) {
        m_preLabel = new QLabel(this);
        m_preLabel->setObjectName(QStringLiteral("commentReplyHint"));
        m_preLabel->setFont(Fonts::font(QString::fromLatin1(kInputFont), 13));
        // Clicks go through the hint to the text view beneath it.
        m_preLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_preLabel->hide();
    }
    const QRect text = m_textView->geometry();
    m_preLabel->setGeometry(text.x() + 13, text.y(), text.width() - 13, std::min(text.height(), 42));
    return m_preLabel;
}

void KXInputField::setReplyTo(const QString& name) {
    m_replyTo = name;
    QLabel* label = preLabel();
    // The label is hidden first and shown again only for a non-empty name, so an empty name both
    // clears and hides it.
    label->hide();
    if (name.isEmpty()) {
        label->setText(QString());
        return;
    }
    label->setText(QStringLiteral("@%1").arg(name));
    label->show();
    label->raise();
}

bool KXInputField::hasInput() const {
    return !m_textView->toPlainText().isEmpty();
}

QString KXInputField::text() const {
    return m_textView->toPlainText();
}

KXInputFieldDelegate* KXInputField::inputDelegate() const {
    return dynamic_cast<KXInputFieldDelegate*>(m_delegate.data());
}

void KXInputField::showKeyboard() {
    m_textView->setFocus(Qt::OtherFocusReason);
}

void KXInputField::hideKeyboard() {
    if (m_textView->hasFocus())
        m_textView->clearFocus();
}

void KXInputField::resetInputField() {
    m_settingText = true;
    m_textView->setPlainText(QString());
    m_settingText = false;
    updateLayout();
}

void KXInputField::onTextChanged() {
    // Typing, pasting or deleting ends the reply hint; emptying the bar from code does not.
    if (!m_settingText && (!m_replyTo.isEmpty() || (m_preLabel && m_preLabel->isVisible())))
        setReplyTo(QString());
    updateLayout();
}

void KXInputField::handleCommentSubmit() {
    // The keyboard leaves before the delegate runs. The text is handed over exactly as typed,
    // untrimmed and possibly empty.
    hideKeyboard();
    if (KXInputFieldDelegate* delegate = inputDelegate())
        delegate->inputDoneWithText(m_textView->toPlainText());
}

bool KXInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textView) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The return key sends; with no text it does nothing (its key is disabled then).
                if (hasInput())
                    handleCommentSubmit();
                // Return and Enter are always consumed, so they never insert a line break, even
                // when the bar is empty.
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // The delegate hears of focus before the layout pass, so a reply hint it sets during
            // this call is already in place.
            if (KXInputFieldDelegate* delegate = inputDelegate())
                delegate->inputWillBeginEditing();
            updateLayout();
            break;
        case QEvent::FocusOut:
            // Losing focus hides the hint label but keeps m_replyTo.
            if (m_preLabel)
                m_preLabel->hide();
            if (KXInputFieldDelegate* delegate = inputDelegate())
                delegate->inputWillEndEditing();
            break;
        default:
            break;
        }
    }
    // Focus and other key events are not consumed; they still reach the text view.
    return QWidget::eventFilter(watched, event);
}

void KXInputField::updateLayout() {
    const QFontMetricsF metrics(Fonts::font(QString::fromLatin1(kInputFont), kInputFontSize));
    // The wrap width is the text view's width minus the inset on both sides, at least 1.
    const double innerWidth = std::max(1.0, double(m_textView->width() - 2 * kTextViewInset));
    const QString text = m_textView->toPlainText();
    const QRectF measured =
        metrics.boundingRect(QRectF(0, 0, innerWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                             text.isEmpty() ? QStringLiteral(" ") : text);
    // For example, a 17-point line gives 17 + 16 + 1 = 34 for the text view.
    const double needed = std::ceil(measured.height()) + 2 * kTextViewInset + 1;
    const QRect textFrame = m_textView->geometry();
    // The height is capped at 20 % of the screen's height; on an 800-high screen, the text view
    // stops at 160.
    const int textHeight = int(std::min(needed, kMaxScreenShare * Screen::size().height()));
    // The bar adds 5 points above and 5 below the text view.
    const int barHeight = textHeight + 10;
    const QRect bar = geometry();
    m_textView->setGeometry(textFrame.x(), textFrame.y(), textFrame.width(), textHeight);
    // bar.bottom() + 1 is the bar's bottom edge, and the new top is that edge minus the new
    // height. A bar at y 588, 52 high, ends at 640; at height 44 it moves to y 596.
    setGeometry(bar.x(), bar.bottom() + 1 - barHeight, bar.width(), barHeight);
    // A scroll bar appears only once the text is taller than the cap allows.
    m_textView->setVerticalScrollBarPolicy(needed > textHeight ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    KXLog("[KXCommentInputField updateLayout] input: %@\naccessory: %@", m_textView->geometry(), geometry());
}
