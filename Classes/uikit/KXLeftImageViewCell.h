#pragma once
// A row with an avatar on the left and a title over a subtitle (follow lists, user pages).
#include "ui/TableViewCell.h"

class ImageView;
class QLabel;

class KXLeftImageViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXLeftImageViewCell");

    explicit KXLeftImageViewCell(QWidget* parent = nullptr);

    ImageView* avatar() const { return m_avatar; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_avatar;
    QLabel* m_title;
    QLabel* m_subtitle;
};
