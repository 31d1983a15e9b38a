#pragma once
// A row with a comic or series cover on the left, a title and subtitle, a series mark and a
// selection mark that shows "Selected" or "Unselect".
#include "ui/TableViewCell.h"

class ImageView;
class QLabel;

class FixedImageCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("FixedImageCell");
    static inline const QString kSelectedImage = QStringLiteral("Selected");
    static inline const QString kUnselectImage = QStringLiteral("Unselect");

    explicit FixedImageCell(QWidget* parent = nullptr);

    ImageView* fixedImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitileLabel() const { return m_subtitle; }
    ImageView* selectedMark() const { return m_mark; }
    QLabel* groupTag() const { return m_group; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);

    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_cover;
    QLabel* m_title;
    QLabel* m_subtitle;
    ImageView* m_mark;
    QLabel* m_group;
    bool m_isSelected = false;
};
