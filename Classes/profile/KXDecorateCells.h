#pragma once
// The avatar decoration grid's parts: KXAavaterDecorateCollectionViewCell (the user's round avatar,
// the decoration over it and its price, 60 × 110) and KXDecorateHeadView (a section header: a
// coloured band with an icon and a title). The grid's spacing is KXDecorateLayout's arithmetic.
#include "ui/CollectionView.h"

#include <QColor>
#include <QSizeF>
#include <memory>

class ImageView;
class JSAvatarDecorate;
class QLabel;

namespace KXDecorateLayout {
inline constexpr double kCellWidth = 60;
inline constexpr double kCellHeight = 110;
inline constexpr double kHeaderHeight = 40;
// The gap between items so four fit a row of the view's width: (W − 4 × 60 − 10) / 4, never negative.
double interitemSpacing(double viewWidth);
} // namespace KXDecorateLayout

class KXAavaterDecorateCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXAavaterDecorateCollectionViewCell");

    explicit KXAavaterDecorateCollectionViewCell(QWidget* parent = nullptr);
    static QSizeF getCellSize() { return {KXDecorateLayout::kCellWidth, KXDecorateLayout::kCellHeight}; }

    ImageView* avatar() const { return m_avatar; }
    ImageView* decorateView() const { return m_decorate; }
    QLabel* priceLabel() const { return m_price; }
    void fillWith(const std::shared_ptr<JSAvatarDecorate>& decorate);
    void setSelected(bool selected) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_avatar;
    ImageView* m_decorate;
    QLabel* m_price;
};

class KXDecorateHeadView : public ReusableView {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXDecorateHeadView");

    explicit KXDecorateHeadView(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    ImageView* iconView() const { return m_icon; }
    void fill(const QString& title, const QString& icon, const QColor& colour);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_backView;
    ImageView* m_icon;
    QLabel* m_title;
    QWidget* m_line;
};
