#pragma once
// A sheet of up to three function buttons (the function dictionaries of the element function bar:
// "image", "function", an optional "function_name" caption), optionally with a text input; the
// sheet moves up while the keyboard shows.
#include "editor_panels/KXUISheet.h"

#include <QList>
#include <QVariantMap>
#include <memory>

class KXUIButton;
class QLabel;
class QTextEdit;

class KXUIFunctionSheetDelegate {
  public:
    virtual ~KXUIFunctionSheetDelegate() = default;
    virtual void onFunctionSelected(const QString& function) = 0;
    virtual void onFunctionClosed() = 0;
    virtual void onFunctionTextChange(const QString& text) = 0;
};

class KXUIFunctionSheet : public KXUISheet {
    Q_OBJECT
  public:
    explicit KXUIFunctionSheet(const QRect& frame, QWidget* parent = nullptr);
    ~KXUIFunctionSheet() override;

    void setDelegate(const std::weak_ptr<KXUIFunctionSheetDelegate>& delegate) { m_delegate = delegate; }
    // Call before setupFunctions: the row then sits under the text input.
    void enableTextInput();
    void removeTextInput();
    // More than three functions is refused with an error (nothing changes); false then.
    bool setupFunctions(const QList<QVariantMap>& functions, QString* error = nullptr);
    void setupEvents();
    void removeEvents();
    void reset();
    void hide();

    void onFunctionTouched(KXUIButton* button);
    void onCloseTouched();

    const QList<KXUIButton*>& buttons() const { return m_buttons; }
    const QList<QLabel*>& labels() const { return m_labels; }
    QTextEdit* textField() const { return m_textField; }
    bool isKeyboardShown() const { return m_keyboardShown; }
    double bottomHeight() const { return m_bottomHeight; }
    int originalY() const { return m_originalY; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void keyboardWillShow(double keyboardHeight, int durationMs);
    void keyboardWillHide(int durationMs);
    void moveTo(int y, int durationMs);
    QString placeholder() const;

    std::weak_ptr<KXUIFunctionSheetDelegate> m_delegate;
    QList<KXUIButton*> m_buttons;
    QList<QLabel*> m_labels;
    QList<QMetaObject::Connection> m_connections;
    QTextEdit* m_textField = nullptr;
    QWidget* m_textBackground = nullptr;
    bool m_keyboardShown = false;
    double m_bottomHeight = 0;
    int m_originalY = 0;
};
