/*
 * The header owns its icon and title label as child widgets and exposes both for callers to fill.
 * It registers under kReuseIdentifier unless another identifier is passed.
 */
#pragma once
// A grid's section header: an icon and a title.
#include "ui/ReusableView.h"

class ImageView;
class QLabel;

class KXCollectionReusableView : public ReusableView {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXCollectionReusableView");
    static inline const QString kHeaderCellIdentifier = QStringLiteral("HeaderCell");

    explicit KXCollectionReusableView(const QString& reuseIdentifier = kReuseIdentifier,
                                      QWidget* parent = nullptr);
    ImageView* iconView() const { return m_icon; }
    QLabel* titleLAbel() const { return m_title; }

    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_icon;
    QLabel* m_title;
};
