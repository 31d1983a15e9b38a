#pragma once
// A grid cell with a bordered text label and a bookmark mark (menus of categories).
#include "ui/CollectionView.h"

#include <QColor>

class ImageView;
class QLabel;

class KXMenuItemCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMenuItemCell");
    static constexpr double kFontSize = 13;
    static QColor borderColor() { return QColor(QStringLiteral("#ececec")); }
    static QColor textColor() { return QColor(QStringLiteral("#767676")); }

    explicit KXMenuItemCell(QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_text; }
    ImageView* bookmarkImageView() const { return m_bookmark; }
    void setText(const QString& text);

  protected:
    // Styles the label: a 1-point "#ececec" border, "#767676" text in the light house font.
    void awakeFromNib();
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_text;
    ImageView* m_bookmark;
};
