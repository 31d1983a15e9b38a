#pragma once
// A search field: a rounded text field with a search mark, a clear button while it holds text, and an
// optional Cancel button. A hint wider than the field shrinks (Fonts::fitted) to show whole. Return
// asks a search; the delegate may refuse editing, in which case a press (or focus) on the field only
// asks and the field never takes input.
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class Button;
class QLineEdit;
class SearchBar;

class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar* bar) {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar* bar) { (void)bar; }
    virtual void searchBarTextDidChange(SearchBar* bar, const QString& text) { (void)bar, (void)text; }
    virtual void searchBarSearchButtonClicked(SearchBar* bar) { (void)bar; }
    virtual void searchBarCancelButtonClicked(SearchBar* bar) { (void)bar; }
};

class SearchBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kHeight = 28;

    explicit SearchBar(QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    SearchBarDelegate* delegate() const;

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const;
    void setShowsCancelButton(bool shows);
    bool showsCancelButton() const { return m_showsCancel; }
    void setCancelTitle(const QString& title);
    // Look: field background, text and placeholder colour, corner radius.
    void setFieldColors(const QColor& background, const QColor& text, const QColor& placeholder);
    void setCornerRadius(double radius);

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isEditing() const;

    QLineEdit* textField() const { return m_field; }
    Button* clearButton() const { return m_clear; }
    Button* cancelButton() const { return m_cancel; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

  private:
    void layoutParts();
    void updateClear();
    void began();
    void fitHint();
    bool askToBegin();

    QFont m_font; // the field's own, the hint's before it shrinks
    QLineEdit* m_field;
    Button* m_clear;
    Button* m_cancel;
    QPointer<QObject> m_delegate;
    bool m_showsCancel = false;
    bool m_begun = false; // editing began (touched or made first responder) and the field kept the focus
    QColor m_fieldBackground{0xee, 0xee, 0xee};
    double m_radius = 14;
};
