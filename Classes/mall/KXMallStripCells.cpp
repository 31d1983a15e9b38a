/*
 * Builds two mall cells that hold more than one good. The type strip makes four fixed buttons up
 * front, each tagged with its position. Configuring the strip filters the type records and labels
 * the slots. A tap maps the button's tag back to a record, sends that type's analytics event and
 * passes the type id to the stored block. The recommended cell puts a non-scrolling collection
 * view inside a table row and uses a private Grid object as both its data source and delegate. The
 * grid reads the cell's goods directly and reports a tap as the row number in text.
 */
#include "mall/KXMallStripCells.h"

#include "mall/KXMallItemCells.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRules.h"
#include "store/JSMItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

using namespace KXMallLook;

// ---- KXMItemTypeCollectionCell ---------------------------------------------------------------------

QSizeF KXMItemTypeCollectionCell::cellSize() {
    // Takes its size from the screen width, not from the collection's width.
    return KXMallSizes::typeCell(Screen::size().width());
}

KXMItemTypeCollectionCell::KXMItemTypeCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    setReuseIdentifier(kReuseIdentifier);
    paintBackground(this, Qt::white);
    for (int position = 0; position < kSlots; ++position) {
        auto* button = new Button(Button::Type::Custom, contentView());
        // The tag is the slot's position, and the click handler uses it to index the shown types.
        button->setTag(position);
        button->setObjectName(QStringLiteral("mallTypeButton%1").arg(position));
        auto* image = new ImageView(button);
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        // Lets clicks on the picture go through to the button underneath.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setImage(KXAppImage::named(KXMallTypes::pictureAt(position)));
        QLabel* name = label(button, light(13), dark());
        name->setAlignment(Qt::AlignCenter);
        connect(button, &QAbstractButton::clicked, this, [this, button] { itemButtonDidClick(button); });
        m_buttons.append(button);
        m_images.append(image);
        m_labels.append(name);
    }
}

void KXMItemTypeCollectionCell::configureCellWithParameters(const QVariantList& types,
                                                            ClickBlock clickBlock) {
    m_clickBlock = std::move(clickBlock);
    // Filtering here means slot n shows the n-th type left after filtering, not the n-th type the
    // server sent.
    m_types = KXMallTypes::shownTypes(types);
    for (int position = 0; position < kSlots; ++position)
        m_labels[position]->setText(
            m_types.value(position).toMap().value(QStringLiteral("type_name")).toString());
}

void KXMItemTypeCollectionCell::itemButtonDidClick(Button* button) {
    // A slot with no type behind it, such as slot 3 when only three types are shown, does nothing
    // when tapped.
    if (!button || button->tag() < 0 || button->tag() >= m_types.size())
        return;
    const QString typeId = m_types.at(button->tag()).toMap().value(QStringLiteral("type_id")).toString();
    // The analytics event is sent before the block runs, and only for type ids that have one.
    if (const QString event = KXMallTypes::eventFor(typeId); !event.isEmpty())
        KXUtil::clickEvent(event);
    if (m_clickBlock)
        m_clickBlock(typeId);
}

void KXMItemTypeCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // On a 375-point-wide cell each slot is 93 wide, and the 50-point picture sits at x 21 within
    // its button.
    const int slot = width() / kSlots;
    for (int position = 0; position < kSlots; ++position) {
        m_buttons[position]->setGeometry(position * slot, 0, slot, height());
        m_images[position]->setGeometry((slot - 50) / 2, 12, 50, 50);
        m_labels[position]->setGeometry(0, 68, slot, 22);
    }
}

// ---- KXMRecommentCell ------------------------------------------------------------------------------

// The grid's data source and delegate: the cell's goods, filled without progress.
class KXMRecommentCell::Grid : public QObject,
                               public CollectionViewDataSource,
                               public CollectionViewDelegate {
  public:
    // Parenting to the cell ties the grid's lifetime to the cell, and the collection keeps only a
    // pointer to it.
    explicit Grid(KXMRecommentCell* cell) : QObject(cell), m_cell(cell) {}
    int numberOfItemsInSection(CollectionView*, int) override { return int(m_cell->m_goods.size()); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        auto* cell = static_cast<KXMItemCollectionCell*>(
            view->dequeueReusableCell(KXMItemCollectionCell::kReuseIdentifier, indexPath));
        // false selects the goods cell's form without the progress row, which matches the item
        // size and height rule used here.
        if (cell)
            cell->configureCellWithEntity(m_cell->m_goods.value(indexPath.row), false);
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        // The position is sent as text, which is what KXMallRecommended::open takes to find the
        // good.
        if (m_cell->m_selected)
            m_cell->m_selected(QString::number(indexPath.row));
    }

  private:
    KXMRecommentCell* m_cell;
};

double KXMRecommentCell::calculateCellHeightWith(const QList<std::shared_ptr<JSMItem>>& goods) {
    // The table owner should give this row exactly this height for the same goods, or the grid's
    // rows will not fit it.
    return KXMallSizes::recommendHeight(goods.size(), Screen::size().width());
}

KXMRecommentCell::KXMRecommentCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_collection(new CollectionView(contentView())), m_grid(new Grid(this)) {
    setSelectionStyle(SelectionStyle::None);
    paintBackground(contentView(), QColor(QStringLiteral("#d8d8d8")));
    m_collection->setObjectName(QStringLiteral("recommentGrid"));
    // These cells are as wide as half the screen less 10. With the 5-point side insets and 5-point
    // spacing, two fit on each row.
    m_collection->setItemSize(KXMItemCollectionCell::cellSizeWithoutProgress());
    // Rows 8 apart with no inset above or below, so the rows fill exactly the height the row is given.
    m_collection->setMinimumLineSpacing(8);
    m_collection->setMinimumInteritemSpacing(5);
    m_collection->setSectionInset(QMarginsF(5, 0, 5, 0));
    // Scrolling is off because the row is sized to show every good, so the grid never has to
    // scroll.
    m_collection->setScrollEnabled(false);
    m_collection->setScrollsToTop(false);
    paintBackground(m_collection, Qt::white);
    m_collection->registerCell(KXMItemCollectionCell::kReuseIdentifier,
                               [] { return new KXMItemCollectionCell(); });
    m_collection->setDataSource(m_grid);
    m_collection->setDelegate(m_grid);
    // Screen size is only a starting size; layoutSubviews later resizes the grid to the row.
    m_collection->setGeometry(0, 0, Screen::size().width(), Screen::size().height());
}

void KXMRecommentCell::setRelativeArray(const QList<std::shared_ptr<JSMItem>>& goods) {
    m_goods = goods;
    // The list is replaced rather than added to, and the grid asks the cell for its counts again.
    m_collection->reloadData();
}

void KXMRecommentCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The grid fills the row the owner sized for its goods.
    m_collection->setGeometry(contentView()->rect());
}
