#pragma once
// The rows of the address list (KXAddressCell: recipient, address text, post code, the chosen mark and
// the edit button) and of the address editor (KXTextEditCell: a title and a text view that tells its
// delegate of every change).
#include "ui/TableViewCell.h"

#include <QPointer>

class ImageView;
class KXCellTextView;
class KXPlainButton;
class QLabel;

class KXAddressCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXAddressCell");
    explicit KXAddressCell(QWidget* parent = nullptr);
    QLabel* nameLabel() const { return m_name; }
    QLabel* addressLabel() const { return m_address; }
    QLabel* zipCodeLabel() const { return m_zip; }
    ImageView* selectedView() const { return m_mark; }
    KXPlainButton* editButton() const { return m_edit; }
    // The chosen row shows the picture "Selected", the others "Unselect".
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    static double heightFor(const QString& address, double width);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_name;
    QLabel* m_address;
    QLabel* m_zip;
    ImageView* m_mark;
    KXPlainButton* m_edit;
    bool m_chosen = false;
};

class KXTextEditCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXTextEditCell");
    explicit KXTextEditCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    KXCellTextView* textView() const { return m_text; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // Shows a text without telling the delegate.
    void showText(const QString& text);
    static double heightFor(const QString& text, double width);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    KXCellTextView* m_text;
    QPointer<QObject> m_delegate;
    QString m_shown;
};
