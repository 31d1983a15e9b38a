#pragma once
// The rows of the order form and of the order result, built in code: the item summary (also the
// result's item row), the quantity, the delivery address, the phone, the remark, the price and coins,
// and the result's "submitted" row; with the text row's delegate protocol and the text view of the text
// rows (shared with the address editor's rows).
#include "mall_orders/KXMallGoodRow.h"
#include "ui/TableViewCell.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

class JSMItem;
class KXPlainButton;
class KXTextField;
class QLabel;

// What a text row tells its delegate (a QObject implementing this): every change of its text.
class TextViewCellDelegate {
  public:
    virtual ~TextViewCellDelegate() = default;
    virtual void textViewCellDidChangeText(TableViewCell* cell, const QString& text) = 0;
    virtual void textViewCellDidEndWithText(TableViewCell* cell, const QString& text) {
        (void)cell, (void)text;
    }
};

// A text view whose Return key ends the editing (no line break goes in) and that grows with its text.
class KXCellTextView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit KXCellTextView(QWidget* parent = nullptr);
    // The height the text needs at a width, in the view's font (one line at least).
    int heightForWidth(int width) const override;
    static int textHeight(const QString& text, const QFont& font, int width);

  signals:
    void editingEnded();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Tells the delegate of a text row about a change; when the row's height changes with it, the enclosing
// table makes the row again at its new height and the typing goes on at the end of its text.
void textRowChanged(TableViewCell* cell, QObject* delegate, const QString& text);

// The good being ordered: its name, coins, then the detail line.
class KXMItemSampleCell : public KXMallGoodRow {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemSampleCell");
    explicit KXMItemSampleCell(QWidget* parent = nullptr);
    void fillCellWithModel(const std::shared_ptr<JSMItem>& item);
};

class KXMOrderExchangeCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMOrderExchangeCell");
    explicit KXMOrderExchangeCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    KXPlainButton* reduceBtn() const { return m_reduce; }
    KXPlainButton* addBtn() const { return m_add; }
    QLabel* numLabel() const { return m_num; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    KXPlainButton* m_reduce;
    KXPlainButton* m_add;
    QLabel* m_num;
};

class KXMOrderAddressCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMOrderAddressCell");
    explicit KXMOrderAddressCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* addressLabel() const { return m_address; }
    QLabel* postLabel() const { return m_post; }
    // The row's height at a table width for an address text.
    static double heightFor(const QString& address, double width);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    QLabel* m_name;
    QLabel* m_address;
    QLabel* m_post;
};

class KXMTextFieldCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMTextFieldCell");
    explicit KXMTextFieldCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    KXTextField* textfiled() const { return m_field; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    KXTextField* m_field;
};

class KXMOrderInputCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMOrderInputCell");
    explicit KXMOrderInputCell(QWidget* parent = nullptr);
    KXCellTextView* textView() const { return m_text; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* proLabel() const { return m_placeholder; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    static double heightFor(const QString& text, double width);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    KXCellTextView* m_text;
    QLabel* m_placeholder;
    QPointer<QObject> m_delegate;
};

class KXMOrderLabelCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMOrderLabelCell");
    explicit KXMOrderLabelCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* spendLabel() const { return m_spend; }
    QLabel* retainGold() const { return m_retain; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    QLabel* m_spend;
    QLabel* m_retain;
};

class KXMOrderSucceedCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMOrderSucceedCell");
    explicit KXMOrderSucceedCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    ImageView* iconView() const { return m_icon; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    ImageView* m_icon;
};
