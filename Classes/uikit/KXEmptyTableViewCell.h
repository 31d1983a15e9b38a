#pragma once
// The row a list shows when it has nothing: an illustration and one of twelve fixed messages
// chosen by tag. Its height follows the screen width, and it never shows editing controls.
#include "ui/TableViewCell.h"

class ImageView;
class QLabel;

class KXEmptyTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXEmptyTableViewCell");
    static constexpr double kDesignWidth = 320;
    static constexpr double kDesignHeight = 420;

    explicit KXEmptyTableViewCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    ImageView* emptyGirl() const { return m_girl; }
    int whichTestTag() const { return m_tag; }
    // Stores the tag and shows its message; tags without a message leave the text as it was.
    void setWhichTestTag(int tag);
    // The message of a tag; empty for 4, negative tags and tags above 12.
    static QString messageForTag(int tag);
    // Main screen width / 320 × 420, whatever the table's width.
    static double cellHeight();

    void setEditing(bool editing, bool animated = false) { (void)editing, (void)animated; }
    bool isEditing() const { return false; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title;
    ImageView* m_girl;
    int m_tag = 0;
};
