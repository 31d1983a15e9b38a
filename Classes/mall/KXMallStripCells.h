#pragma once
// Two mall cells that hold more than one good: the strip of four item types of the home
// (KXMItemTypeCollectionCell: fixed pictures by position, the names of the first four types shown,
// a tap gives the type's id to the click block) and the recommended goods of a detail or an order
// result, a grid two to a row in one table row (KXMRecommentCell: a tap gives the good's position as
// text to the selected block).
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

#include <QVariantList>
#include <functional>
#include <memory>

class Button;
class ImageView;
class JSMItem;
class QLabel;

class KXMItemTypeCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemTypeCollectionCell");
    static constexpr int kSlots = 4;
    using ClickBlock = std::function<void(const QString& typeId)>;
    static QSizeF cellSize();
    explicit KXMItemTypeCollectionCell(QWidget* parent = nullptr);

    // Type records: "type_id", "type_name", "show_flag".
    void configureCellWithParameters(const QVariantList& types, ClickBlock clickBlock);
    // The type records left to show (mall/KXMallRules.h).
    QVariantList shownTypes() const { return m_types; }

    // Slots 0 to 3 (the buttons' tags).
    Button* buttonAt(int position) const { return m_buttons.value(position); }
    ImageView* imageViewAt(int position) const { return m_images.value(position); }
    QLabel* labelAt(int position) const { return m_labels.value(position); }
    void itemButtonDidClick(Button* button);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QList<Button*> m_buttons;
    QList<ImageView*> m_images;
    QList<QLabel*> m_labels;
    QVariantList m_types;
    ClickBlock m_clickBlock;
};

class KXMRecommentCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("recommentCell");
    using SelectedBlock = std::function<void(const QString& position)>;
    static double calculateCellHeightWith(const QList<std::shared_ptr<JSMItem>>& goods);

    explicit KXMRecommentCell(QWidget* parent = nullptr);

    CollectionView* collectionView() const { return m_collection; }
    QList<std::shared_ptr<JSMItem>> relativeArray() const { return m_goods; }
    void setRelativeArray(const QList<std::shared_ptr<JSMItem>>& goods);
    void setSelectedBlock(SelectedBlock block) { m_selected = std::move(block); }

  protected:
    void layoutSubviews() override;

  private:
    class Grid;
    CollectionView* m_collection;
    Grid* m_grid;
    QList<std::shared_ptr<JSMItem>> m_goods;
    SelectedBlock m_selected;
};
