/*
 * Builds the cells that draw mall goods. KXMallGoodsCell creates the picture and the four shared
 * labels and records each label in m_lines, so prepareForReuse can clear them all. Subclasses add
 * their own lines through addLine, fill them from a JSMItem in configureCellWithEntity, and place
 * every child by hand in resizeEvent from the cell's width. The grid cells use a square picture,
 * and the full cell uses a 358:208 one. KXMCommentCollectionCell stands apart from the base and
 * fills its own labels.
 */
#include "mall/KXMallItemCells.h"

#include "core/Localization.h"
#include "mall/KXMallLook.h"
#include "mall/KXMallRules.h"
#include "store/JSMItem.h"
#include "ui/ImageView.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "uikit/KXUtilUI.h"

using namespace KXMallLook;

namespace {

// The placeholder name is passed with every picture load.
const QString kPlaceholder = QStringLiteral("Loading");

ImageView* picture(QWidget* parent) {
    auto* view = new ImageView(parent);
    view->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The picture lets mouse events through, so a tap lands on the cell.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

void showPicture(ImageView* view, const JSText& path) {
    // A missing path is turned into an empty string before the load.
    KXUtil::setImageView(view, path.value_or(QString()), kPlaceholder);
}

} // namespace

// ---- KXMallGoodsCell -------------------------------------------------------------------------------

KXMallGoodsCell::KXMallGoodsCell(const QString& reuseIdentifier, const QFont& nameFont, int nameLines,
                                 QWidget* parent)
    : CollectionViewCell(parent) {
    // Made here rather than in the initialiser list, so that m_lines exists when they join it.
    m_image = picture(contentView());
    // The lines are made in this order, and each joins m_lines so it is cleared on reuse.
    m_name = addLine(nameFont, dark(), nameLines);
    m_coins = addLine(light(14), accent());
    m_market = addLine(light(11), grey());
    m_exchanged = addLine(light(11), grey());
    setReuseIdentifier(reuseIdentifier);
    paintBackground(this, Qt::white);
}

QLabel* KXMallGoodsCell::addLine(const QFont& font, const QColor& color, int lines) {
    QLabel* line = label(contentView(), font, color, lines);
    m_lines.append(line);
    return line;
}

void KXMallGoodsCell::showTexts(const JSMItem& item) {
    m_name->setText(KXMallTexts::name(item));
    m_coins->setText(KXMallTexts::coinPrice(item));
    // setStruck sets the strike-out font again with each text.
    setStruck(m_market, KXMallTexts::marketPrice(item));
    m_exchanged->setText(KXMallTexts::exchanged(item));
}

void KXMallGoodsCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // The pending load is cancelled so a previous good's slow picture can't land in the reused
    // cell.
    m_image->cancelCurrentImageLoad();
    for (QLabel* line : m_lines)
        line->clear();
}

// ---- KXMItemCollectionCell -------------------------------------------------------------------------

QSizeF KXMItemCollectionCell::cellSize() {
    return KXMallSizes::itemCell(Screen::size().width());
}

QSizeF KXMItemCollectionCell::cellSizeWithoutProgress() {
    return KXMallSizes::itemCellWithoutProgress(Screen::size().width());
}

KXMItemCollectionCell::KXMItemCollectionCell(QWidget* parent)
    : KXMallGoodsCell(kReuseIdentifier, light(13), 2, parent), m_third(addLine(light(11), grey())),
      m_progress(new ProgressView(contentView())) {
    m_market->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress->setTintColor(accent());
}

void KXMItemCollectionCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool showProgress) {
    if (!item)
        return;
    showPicture(m_image, item->item_url);
    showTexts(*item);
    if (showProgress) {
        const KXMallTexts::Progress progress = KXMallTexts::progress(*item);
        m_third->setText(progress.text);
        m_progress->setProgress(progress.value);
        m_progress->show();
        // The bottom gap changes with progress, and a layout runs right away. For example, in a
        // cell 250 high the row's top is at 224 (250−12−14) with progress and at 236 without.
        m_progressBottom = 12;
    } else {
        m_third->clear();
        m_progress->hide();
        m_progressBottom = 0;
    }
    resizeEvent(nullptr);
}

void KXMItemCollectionCell::resizeEvent(QResizeEvent* event) {
    // configure passes a null event, which skips the base handler but still lays the cell out.
    if (event)
        CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_image->setGeometry(0, 0, w, w);
    // For example, at width 170 the picture is 170×170, the two-line name starts at y 173, the
    // prices at 210 and the exchanged count at 232.
    m_name->setGeometry(5, w + 3, w - 10, 36);
    m_coins->setGeometry(5, w + 40, w / 2, 20);
    m_market->setGeometry(w / 2, w + 40, w / 2 - 5, 20);
    m_exchanged->setGeometry(5, w + 62, w - 10, 16);
    // The progress row sits its constraint above the bottom; without progress the row is empty.
    const int rowTop = height() - int(m_progressBottom) - 14;
    m_third->setGeometry(5, rowTop, w * 3 / 5 - 5, 14);
    m_progress->setGeometry(w * 3 / 5, rowTop, w * 2 / 5 - 5, 14);
}

// ---- KXMItemFullCollectionCell ---------------------------------------------------------------------

QSizeF KXMItemFullCollectionCell::cellSize() {
    return KXMallSizes::fullCell(Screen::size().width());
}

KXMItemFullCollectionCell::KXMItemFullCollectionCell(QWidget* parent)
    : KXMallGoodsCell(kReuseIdentifier, light(14), 1, parent) {
    m_exchanged->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void KXMItemFullCollectionCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool isRecord) {
    if (!item)
        return;
    showTexts(*item);
    // A good without its own picture shows none, whatever its recommendation picture.
    if (!item->item_url.value_or(QString()).isEmpty())
        showPicture(m_image, isRecord ? item->recom_url : item->item_url);
}

void KXMItemFullCollectionCell::prepareForReuse() {
    KXMallGoodsCell::prepareForReuse();
    // Besides cancelling the load, the reused cell drops the picture it showed.
    m_image->setImage(QImage());
}

void KXMItemFullCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    // The picture keeps a 358:208 shape; for example, width 358 gives 208 and width 179 gives 104.
    const int pictureHeight = int(w / 358.0 * 208.0);
    m_image->setGeometry(0, 0, w, pictureHeight);
    m_name->setGeometry(5, pictureHeight + 6, w - 10, 22);
    m_coins->setGeometry(5, pictureHeight + 30, w / 2, 20);
    m_market->setGeometry(5, pictureHeight + 52, w / 2, 20);
    m_exchanged->setGeometry(w / 2, pictureHeight + 52, w / 2 - 5, 20);
}

// ---- KXClassifyEditCell ----------------------------------------------------------------------------

QSizeF KXClassifyEditCell::cellSize() {
    // This cell is the same size as the plain grid cell.
    return KXMallSizes::itemCell(Screen::size().width());
}

KXClassifyEditCell::KXClassifyEditCell(QWidget* parent)
    : KXMallGoodsCell(kReuseIdentifier, light(13), 2, parent), m_from(addLine(light(11), grey())) {
    m_market->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void KXClassifyEditCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item) {
    if (!item)
        return;
    showPicture(m_image, item->item_url);
    showTexts(*item);
    m_from->setText(KXMallTexts::origin(*item));
}

void KXClassifyEditCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_image->setGeometry(0, 0, w, w);
    m_name->setGeometry(5, w + 3, w - 10, 36);
    // The origin line sits between the name and the prices and pushes the prices down 18, from
    // w+40 to w+58.
    m_from->setGeometry(5, w + 40, w - 10, 16);
    m_coins->setGeometry(5, w + 58, w / 2, 20);
    m_market->setGeometry(w / 2, w + 58, w / 2 - 5, 20);
    m_exchanged->setGeometry(5, w + 80, w - 10, 16);
}

// ---- KXMCommentCollectionCell ----------------------------------------------------------------------

KXMCommentCollectionCell::KXMCommentCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_icon(picture(contentView())),
      m_info(label(contentView(), light(14), grey(), 2)), m_gold(label(contentView(), light(14), accent())),
      m_price(label(contentView(), light(12), grey())), m_exchange(label(contentView(), light(12), grey())) {
    // The labels come from the same label helper, but this cell keeps no line list of its own.
    setReuseIdentifier(kReuseIdentifier);
}

void KXMCommentCollectionCell::fillCellWithModel(const std::shared_ptr<JSMItem>& item) {
    if (!item)
        return;
    showPicture(m_icon, item->item_url);
    m_info->setText(item->item_name.value_or(QString()));
    // Missing values show as 0.
    m_gold->setText(QString::number(item->item_gold.value_or(0)) + KXLocalizedString("goldCoin"));
    m_price->setText(KXLocalizedString("price:") + KXMallTexts::number(item->item_price.value_or(0)));
    m_exchange->setText(QString::number(item->item_exnum.value_or(0)) + KXLocalizedString("exchangeNum"));
}

void KXMCommentCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_icon->setGeometry(0, 0, w, w);
    m_info->setGeometry(5, w + 3, w - 10, 36);
    m_gold->setGeometry(5, w + 40, w / 2, 20);
    m_price->setGeometry(w / 2, w + 40, w / 2 - 5, 20);
    m_exchange->setGeometry(5, w + 62, w - 10, 16);
}
