#pragma once
// The one-line, growing bar in which a user types a comment or a reply and sends it. It only
// edits: it neither trims, filters, limits nor sends anything. The typed text goes to the
// delegate, which checks it and makes the server call.
//
// Using it (the comment list, the home feeds, the message list):
//   auto* bar = new KXInputField(QRect(0, 0, width, KXInputField::kHeight), parentView);
//   bar->setDelegate(owner);            // a QObject implementing KXInputFieldDelegate
//   bar->updateLayout(); bar->show();   // before showing it
//   in inputWillBeginEditing: bar->setReplyTo(nickname or {});  (the "@name" hint)
//   in inputDoneWithText(text): check and send; on success bar->resetInputField()
// The reply hint is a separate label: the text handed over never contains it. The first edit
// clears the hint and replyTo; resetInputField leaves them alone. The bar keeps its bottom edge
// when it grows with the text (up to 20 % of the screen's height) or shrinks again.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class KXPlainButton;
class QLabel;
class QTextEdit;

// Implemented by a QObject; each method is sent only when the delegate is set.
class KXInputFieldDelegate {
  public:
    virtual ~KXInputFieldDelegate() = default;
    // Send or return: exactly what the user typed (maybe empty).
    virtual void inputDoneWithText(const QString& text) { (void)text; }
    virtual void inputWillBeginEditing() {}
    virtual void inputWillEndEditing() {}
};

class KXInputField : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 52; // 5 + 42 + 5
    static constexpr int kTextViewInset = 8;
    static constexpr double kMaxScreenShare = 0.2;

    explicit KXInputField(const QRect& frame, QWidget* parent = nullptr);

    QTextEdit* inputTextView() const { return m_textView; }
    QLabel* preLabel();
    KXPlainButton* sendButton() const { return m_sendButton; }
    QString replyTo() const { return m_replyTo; }
    void setReplyTo(const QString& name);
    bool hasInput() const;
    QString text() const;

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

    // Keyboard in / out (the text view takes or leaves the focus); the bar's own visibility is
    // QWidget's show and hide.
    void showKeyboard();
    void hideKeyboard();
    // Empties the text (the hint stays) and lays the bar out again.
    void resetInputField();
    // Sizes the text view and the bar to the text, keeping the bar's bottom edge.
    void updateLayout();
    // The send button's action: keyboard out, then the text to the delegate.
    void handleCommentSubmit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KXInputFieldDelegate* inputDelegate() const;
    void onTextChanged();

    QTextEdit* m_textView;
    KXPlainButton* m_sendButton;
    QLabel* m_preLabel = nullptr;
    QString m_replyTo;
    QPointer<QObject> m_delegate;
    bool m_settingText = false;
};
