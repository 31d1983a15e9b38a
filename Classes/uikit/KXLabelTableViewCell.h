/*
 * Declares the category row; its label is created as a child of the content view and exposed
 * through category() for callers to fill in.
 */
#pragma once
// A row that shows one category name.
#include "ui/TableViewCell.h"

class QLabel;

class KXLabelTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXLabelTableViewCell");
    explicit KXLabelTableViewCell(QWidget* parent = nullptr);
    QLabel* category() const { return m_category; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_category;
};
