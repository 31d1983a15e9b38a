#pragma once
// The account page's rows: a balance (KXAccountFirstCell: an icon and "title：count") and an exchange
// tier (KXAccountTableViewCell: a diamond, "× 5 = " with all but its end in the brand colour, the
// coins "550金币" and an "Exchange" button whose tag is the row + 100).
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class QLabel;

class KXAccountFirstCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXAccountFirstCell");
    explicit KXAccountFirstCell(QWidget* parent = nullptr);
    ImageView* iconView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_icon;
    QLabel* m_title;
};

class KXAccountTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXAccountTableViewCell");
    explicit KXAccountTableViewCell(QWidget* parent = nullptr);
    QLabel* diamondLabel() const { return m_diamond; }
    QLabel* goldLabel() const { return m_gold; }
    Button* exchangeBtn() const { return m_exchange; }
    // The tier's texts: the diamond label's accented part and the coins.
    void setTier(qint64 gems, qint64 coins);
    // The nib's own action, which does nothing; the page connects the button itself.
    void exchange() {}

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_diamondIcon;
    QLabel* m_diamond;
    QLabel* m_gold;
    Button* m_exchange;
};
