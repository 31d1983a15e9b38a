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

const QString kPlaceholder = QStringLiteral("Loading");

ImageView* picture(QWidget* parent) {
    auto* view = new ImageView(parent);
    view->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

void showPicture(ImageView* view, const JSText& path) {
    KXUtil::setImageView(view, path.value_or(QString()), kPlaceholder);
}

// The texts a goods cell starts from after a reuse.
void clear(const QList<QLabel*>& labels) {
    for (QLabel* label : labels)
        label->clear();
}

} // namespace

// ---- KXMItemCollectionCell -------------------------------------------------------------------------

QSizeF KXMItemCollectionCell::cellSize() {
    return KXMallSizes::itemCell(Screen::size().width());
}

QSizeF KXMItemCollectionCell::cellSizeWithoutProgress() {
    return KXMallSizes::itemCellWithoutProgress(Screen::size().width());
}

KXMItemCollectionCell::KXMItemCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_image(picture(contentView())),
      m_name(label(contentView(), light(13), dark(), 2)), m_price(label(contentView(), light(14), accent())),
      m_first(label(contentView(), light(11), grey())), m_second(label(contentView(), light(11), grey())),
      m_third(label(contentView(), light(11), grey())), m_progress(new ProgressView(contentView())) {
    setReuseIdentifier(kReuseIdentifier);
    paintBackground(this, Qt::white);
    m_first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress->setTintColor(accent());
}

void KXMItemCollectionCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool showProgress) {
    if (!item)
        return;
    showPicture(m_image, item->item_url);
    m_name->setText(KXMallTexts::name(*item));
    m_price->setText(KXMallTexts::coinPrice(*item));
    setStruck(m_first, KXMallTexts::marketPrice(*item));
    m_second->setText(KXMallTexts::exchanged(*item));
    if (showProgress) {
        const KXMallTexts::Progress progress = KXMallTexts::progress(*item);
        m_third->setText(progress.text);
        m_progress->setProgress(progress.value);
        m_progress->show();
        m_progressBottom = 12;
    } else {
        m_third->clear();
        m_progress->hide();
        m_progressBottom = 0;
    }
    resizeEvent(nullptr);
}

void KXMItemCollectionCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_image->cancelCurrentImageLoad();
    clear({m_name, m_price, m_first, m_second, m_third});
}

void KXMItemCollectionCell::resizeEvent(QResizeEvent* event) {
    if (event)
        CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_image->setGeometry(0, 0, w, w);
    m_name->setGeometry(5, w + 3, w - 10, 36);
    m_price->setGeometry(5, w + 40, w / 2, 20);
    m_first->setGeometry(w / 2, w + 40, w / 2 - 5, 20);
    m_second->setGeometry(5, w + 62, w - 10, 16);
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
    : CollectionViewCell(parent), m_image(picture(contentView())),
      m_name(label(contentView(), light(14), dark())), m_price(label(contentView(), light(14), accent())),
      m_first(label(contentView(), light(11), grey())), m_second(label(contentView(), light(11), grey())) {
    setReuseIdentifier(kReuseIdentifier);
    paintBackground(this, Qt::white);
    m_second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void KXMItemFullCollectionCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item, bool isRecord) {
    if (!item)
        return;
    m_name->setText(KXMallTexts::name(*item));
    m_price->setText(KXMallTexts::coinPrice(*item));
    setStruck(m_first, KXMallTexts::marketPrice(*item));
    m_second->setText(KXMallTexts::exchanged(*item));
    // A good without its own picture shows none, whatever its recommendation picture.
    if (!item->item_url.value_or(QString()).isEmpty())
        showPicture(m_image, isRecord ? item->recom_url : item->item_url);
}

void KXMItemFullCollectionCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_image->cancelCurrentImageLoad();
    m_image->setImage(QImage());
    clear({m_name, m_price, m_first, m_second});
}

void KXMItemFullCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    const int pictureHeight = int(w / 358.0 * 208.0);
    m_image->setGeometry(0, 0, w, pictureHeight);
    m_name->setGeometry(5, pictureHeight + 6, w - 10, 22);
    m_price->setGeometry(5, pictureHeight + 30, w / 2, 20);
    m_first->setGeometry(5, pictureHeight + 52, w / 2, 20);
    m_second->setGeometry(w / 2, pictureHeight + 52, w / 2 - 5, 20);
}

// ---- KXClassifyEditCell ----------------------------------------------------------------------------

QSizeF KXClassifyEditCell::cellSize() {
    return KXMallSizes::itemCell(Screen::size().width());
}

KXClassifyEditCell::KXClassifyEditCell(QWidget* parent)
    : CollectionViewCell(parent), m_image(picture(contentView())),
      m_title(label(contentView(), light(13), dark(), 2)), m_from(label(contentView(), light(11), grey())),
      m_price(label(contentView(), light(11), grey())), m_coins(label(contentView(), light(14), accent())),
      m_exchanged(label(contentView(), light(11), grey())) {
    setReuseIdentifier(kReuseIdentifier);
    paintBackground(this, Qt::white);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void KXClassifyEditCell::configureCellWithEntity(const std::shared_ptr<JSMItem>& item) {
    if (!item)
        return;
    showPicture(m_image, item->item_url);
    m_title->setText(KXMallTexts::name(*item));
    m_from->setText(KXMallTexts::origin(*item));
    setStruck(m_price, KXMallTexts::marketPrice(*item));
    m_coins->setText(KXMallTexts::coinPrice(*item));
    m_exchanged->setText(KXMallTexts::exchanged(*item));
}

void KXClassifyEditCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    m_image->cancelCurrentImageLoad();
    clear({m_title, m_from, m_price, m_coins, m_exchanged});
}

void KXClassifyEditCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_image->setGeometry(0, 0, w, w);
    m_title->setGeometry(5, w + 3, w - 10, 36);
    m_from->setGeometry(5, w + 40, w - 10, 16);
    m_coins->setGeometry(5, w + 58, w / 2, 20);
    m_price->setGeometry(w / 2, w + 58, w / 2 - 5, 20);
    m_exchanged->setGeometry(5, w + 80, w - 10, 16);
}

// ---- KXMCommentCollectionCell ----------------------------------------------------------------------

KXMCommentCollectionCell::KXMCommentCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_icon(picture(contentView())),
      m_info(label(contentView(), light(14), grey(), 2)), m_gold(label(contentView(), light(14), accent())),
      m_price(label(contentView(), light(12), grey())), m_exchange(label(contentView(), light(12), grey())) {
    setReuseIdentifier(kReuseIdentifier);
}

void KXMCommentCollectionCell::fillCellWithModel(const std::shared_ptr<JSMItem>& item) {
    if (!item)
        return;
    showPicture(m_icon, item->item_url);
    m_info->setText(item->item_name.value_or(QString()));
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
