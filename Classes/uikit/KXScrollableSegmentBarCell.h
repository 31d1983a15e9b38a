#pragma once
// One button of the scrollable segment bar: separator line, icon, title, red dot and new-item
// badge, laid out from the cell's size.
#include "uikit/KXScrollableSegmentBarItem.h"

#include "ui/CollectionView.h"

class QLabel;

class KXScrollableSegmentBarCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static constexpr int kIconSize = 19;
    static constexpr int kRedDotSize = 10;
    static constexpr int kBadgeWidth = 24;
    static constexpr int kBadgeHeight = 10;
    static constexpr int kTitleHeight = 10;
    static constexpr int kSeparatorInset = 8;
    static QColor selectedTitleColor() { return QColor::fromRgbF(0.988f, 0.412f, 0.439f, 1.0f); }
    static QColor normalTitleColor() { return QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f); }

    explicit KXScrollableSegmentBarCell(QWidget* parent = nullptr);

    void setItem(const KXScrollableSegmentBarItemPtr& item);
    KXScrollableSegmentBarItemPtr item() const { return m_item; }

    QLabel* imageView() const { return m_imageView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* redDot() const { return m_redDot; }
    QLabel* resNewImageView() const { return m_badge; }
    QWidget* leftVerticalSeparatorLine() const { return m_separator; }
    // The icon the image view shows now.
    QImage shownImage() const { return m_shownImage; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutParts();

    KXScrollableSegmentBarItemPtr m_item;
    QWidget* m_separator;
    QLabel* m_imageView;
    QLabel* m_titleLabel;
    QWidget* m_redDot;
    QLabel* m_badge;
    QImage m_shownImage;
};
