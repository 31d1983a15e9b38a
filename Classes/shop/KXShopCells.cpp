/*
 * Builds and fills the shop's shared rows. Each row class comes from customCellWithTableView,
 * which reuses a queued cell of the same class or makes a new one. A package row then gets
 * setPackage for its name and price, and getHeightAndRemarkConstaintWithData to fill and size its
 * thumbnail strip; taps on the strip go to a KXRecommendProtocol delegate. Clothes rows pick their
 * button look from stateOf and paint their own rounded frame, and heights come from static methods
 * and constants.
 */
#include "shop/KXShopCells.h"

#include "core/Localization.h"
#include "store/JSCloudPackage.h"
#include "store/JSCloudRes.h"
#include "store/JSServerBases.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

const QColor kShopPink(0xfc, 0x69, 0x70);
const QColor kShopGreyBorder(0xdb, 0xdb, 0xdb);
const QString kShopThumbIdentifier = QStringLiteral("KXShopResListCollectionViewCell");

// autoFillBackground must be on for the palette's Window colour to be painted at all.
void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Casts the dequeued cell to the wanted class. A null table, an empty queue or a cell of another
// class all lead to a new cell tagged with the identifier, so that it can be queued later.
template <class Cell> Cell* dequeueShopCell(TableView* tableView, const QString& identifier) {
    if (tableView)
        if (auto* cell = dynamic_cast<Cell*>(tableView->dequeueReusableCellWithIdentifier(identifier)))
            return cell;
    auto* cell = new Cell;
    cell->setReuseIdentifier(identifier);
    return cell;
}

} // namespace

QString KXShopText::categoryTitle(const QString& name) {
    // For example, a 5-character name shows its first 3 characters and "...", while a 4-character
    // name stays whole.
    return name.size() > 4 ? QStringLiteral("%1...").arg(name.left(3)) : name;
}

QString KXShopText::publicUrl(const QString& path) {
    // An empty path gives an empty URL, which the callers here treat as no image.
    return path.isEmpty() ? QString() : JSServerBases::qiniuPubilc() + path;
}

// ---- thumbnail -------------------------------------------------------------------------------------

KXShopResListCollectionViewCell::KXShopResListCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent), m_image(new ImageView(contentView())) {
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KXShopResListCollectionViewCell::setRes(const std::shared_ptr<JSCloudRes>& res) {
    m_res = res;
    // A null res or a missing thumbnail leaves an empty URL, so the Loading image is shown instead
    // of a fetch.
    const QString url = res ? KXShopText::publicUrl(res->thumbnail.value_or(QString())) : QString();
    if (url.isEmpty())
        m_image->setImage(KXAppImage::named(QStringLiteral("Loading")));
    else
        m_image->setImageWithURL(QUrl(url), KXAppImage::named(QStringLiteral("Loading")));
}

void KXShopResListCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Cancels the pending load first, so an image requested for the previous res cannot land on
    // the reused cell; then it clears both the image and the res.
    m_image->cancelCurrentImageLoad();
    m_image->setImage({});
    m_res.reset();
}

void KXShopResListCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_image->setGeometry(contentView()->rect());
    // Round thumbnails: the radius is half the side.
    m_image->setMask(QRegion(m_image->rect(), QRegion::Ellipse));
}

// ---- package row -----------------------------------------------------------------------------------

KXShopRecommendTableViewCell* KXShopRecommendTableViewCell::customCellWithTableView(TableView* tableView) {
    return dequeueShopCell<KXShopRecommendTableViewCell>(tableView, kIdentifier);
}

double KXShopRecommendTableViewCell::heightFor(int resources, bool fullCell, bool searchCell, double width) {
    // With no resources the height is a fixed 60, the same value
    // getHeightAndRemarkConstaintWithData returns for an empty list.
    if (resources <= 0)
        return 60;
    KXShopRecommendLayout layout = KXShopRecommendLayout::forResources(resources, fullCell, searchCell);
    const auto metrics = layout.prepare(width);
    // The height of the rows needed for shownCount of the resources, plus kChrome (75) for the
    // name above and the margin below.
    return KXShopRecommendLayout::contentHeight(metrics,
                                                KXShopRecommendLayout::shownCount(resources, searchCell)) +
           kChrome;
}

KXShopRecommendTableViewCell::KXShopRecommendTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent), m_name(new QLabel(contentView())),
      m_price(new KXPlainButton(QString(), contentView())), m_strip(new CollectionView(contentView())),
      m_line(new QWidget(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_name->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 15));
    m_price->setObjectName(QStringLiteral("packagePrice"));
    m_price->setTitleFont("HelveticaNeue-Light", 12);
    m_price->setTitleColor(QColor(0x99, 0x99, 0x99));
    m_price->setBorder(0.5, kShopPink);
    m_price->setCornerRadius(2);
    // Taps pass through the price to the row.
    m_price->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_strip->setDataSource(this);
    m_strip->setDelegate(this);
    // The strip does not scroll; instead, its height is set to hold every shown thumbnail.
    m_strip->setScrollEnabled(false);
    // cellForItemAtIndexPath static_casts dequeued cells to the thumbnail class, and that cast
    // depends on this registration.
    m_strip->registerCell(kShopThumbIdentifier, [] { return new KXShopResListCollectionViewCell; });
    paintBackground(m_strip, Qt::white);
    paintBackground(m_line, QColor(0xe5, 0xe5, 0xe5));
    paintBackground(this, Qt::white);
}

void KXShopRecommendTableViewCell::setPackage(const std::shared_ptr<JSCloudPackage>& package) {
    m_package = package;
    m_name->setText(package ? package->name.value_or(QString()) : QString());
    const qint64 price = package ? package->price.value_or(0) : 0;
    const bool bought = package && package->has_buy.value_or(0) == 1;
    // The price shows only when it is non-zero and the package is not yet bought; for example,
    // price 6 with has_buy 0 shows "6", while has_buy 1 hides it.
    m_price->setVisible(price != 0 && !bought);
    m_price->setText(QString::number(price));
}

double KXShopRecommendTableViewCell::getHeightAndRemarkConstaintWithData(
    const QList<std::shared_ptr<JSCloudRes>>& resources, bool fullCell, bool searchCell) {
    // An empty list still reloads the strip and lays out the row, so the thumbnails of a
    // previously shown package do not remain.
    if (resources.isEmpty()) {
        m_resData.clear();
        m_stripHeight = 0;
        m_strip->reloadData();
        layoutSubviews();
        return 60;
    }
    // Only the first shownCount resources are kept, while the layout is chosen from the full
    // count.
    m_resData = resources.mid(0, KXShopRecommendLayout::shownCount(int(resources.size()), searchCell));
    m_layout = KXShopRecommendLayout::forResources(int(resources.size()), fullCell, searchCell);
    applyStrip();
    return m_stripHeight + kChrome;
}

void KXShopRecommendTableViewCell::applyStrip() {
    // The row's own width: its content view is laid out later.
    const double stripWidth = QWidget::width();
    KXShopRecommendLayout copy = m_layout;
    // prepare runs on a copy; of its results, only itemCount is written back to m_layout, and the
    // rest feed the strip's sizes below.
    const auto metrics = copy.prepare(stripWidth);
    m_layout.itemCount = copy.itemCount;
    m_strip->setItemSize(QSizeF(metrics.itemSide, metrics.itemSide));
    m_strip->setMinimumInteritemSpacing(metrics.interitemSpacing);
    // Rows are at least 8 apart.
    m_strip->setMinimumLineSpacing(std::max(metrics.lineSpacing, 8.0));
    m_strip->setSectionInset(metrics.inset);
    m_stripHeight = KXShopRecommendLayout::contentHeight(metrics, int(m_resData.size()));
    // Adds 8 for each row after the first: 7 resources in 4 columns give (7 − 1) / 4 = 1 extra
    // row, so the height grows by 8.
    if (m_resData.size() > metrics.columns)
        m_stripHeight += ((m_resData.size() - 1) / metrics.columns) * 8.0;
    // Lays out before reloading, so the strip already has its new geometry when it reloads.
    layoutSubviews();
    m_strip->reloadData();
}

void KXShopRecommendTableViewCell::setLineHidden(bool hidden) {
    m_line->setVisible(!hidden);
}

bool KXShopRecommendTableViewCell::isLineHidden() const {
    return m_line->isHidden();
}

void KXShopRecommendTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The name leaves 120 on the right for the 60-wide price, which ends 15 in from the right
    // edge.
    m_name->setGeometry(15, 10, std::max(0, w - 120), 22);
    m_price->setGeometry(w - 75, 9, 60, 24);
    // The strip starts below the name at 40, and its height is rounded up to whole pixels.
    m_strip->setGeometry(0, 40, w, int(std::ceil(m_stripHeight)));
    // A one-pixel separator sits on the row's last line, 15 in from each side.
    m_line->setGeometry(15, contentView()->height() - 1, std::max(0, w - 30), 1);
}

int KXShopRecommendTableViewCell::numberOfItemsInSection(CollectionView*, int) {
    return int(m_resData.size());
}

CollectionViewCell* KXShopRecommendTableViewCell::cellForItemAtIndexPath(CollectionView* view,
                                                                         const IndexPath& indexPath) {
    auto* cell = static_cast<KXShopResListCollectionViewCell*>(
        view->dequeueReusableCell(kShopThumbIdentifier, indexPath));
    // A row outside m_resData leaves the dequeued cell unfilled.
    if (indexPath.row >= 0 && indexPath.row < m_resData.size())
        cell->setRes(m_resData.at(indexPath.row));
    return cell;
}

void KXShopRecommendTableViewCell::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= m_resData.size())
        return;
    // The delegate hears taps only if it also implements KXRecommendProtocol; a destroyed delegate
    // reads null through the QPointer, and the tap is dropped.
    if (auto* d = dynamic_cast<KXRecommendProtocol*>(m_delegate.data()))
        d->recommendCellDidTapSubBtnWithIndex(m_package, m_resData.at(indexPath.row));
}

// ---- clothes row -----------------------------------------------------------------------------------

KXShopClothesTableViewCell* KXShopClothesTableViewCell::customCellWithTableView(TableView* tableView) {
    return dequeueShopCell<KXShopClothesTableViewCell>(tableView, kIdentifier);
}

KXShopClothesTableViewCell::ButtonState KXShopClothesTableViewCell::stateOf(const JSCloudPackage& package) {
    // has_buy 1 wins even when there is a price; otherwise any non-zero price gives Priced, and a
    // zero or missing price gives Free.
    if (package.has_buy.value_or(0) == 1)
        return ButtonState::Bought;
    return package.price.value_or(0) != 0 ? ButtonState::Priced : ButtonState::Free;
}

KXShopClothesTableViewCell::KXShopClothesTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent), m_icon(new ImageView(contentView())),
      m_name(new QLabel(contentView())), m_button(new KXPlainButton(QString(), contentView())),
      m_line(new QWidget(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
    m_button->setObjectName(QStringLiteral("clothesState"));
    m_button->setTitleFont("HelveticaNeue-Light", 12);
    m_button->setCornerRadius(2);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents); // the row takes the taps
    paintBackground(m_line, QColor(0xe5, 0xe5, 0xe5));
    // The separator starts hidden, and setLineShown turns it on.
    m_line->hide();
    // The button starts in the Bought look, the same one prepareForReuse restores.
    resetButton();
}

void KXShopClothesTableViewCell::resetButton() {
    m_button->setText(KXLocalizedString("Bought"));
    m_button->setTitleColor(kShopGreyBorder);
    m_button->setBorder(0.5, kShopGreyBorder);
}

void KXShopClothesTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    resetButton();
    // Cancels the icon load so that a late image from the last package cannot replace the new one.
    m_icon->cancelCurrentImageLoad();
}

void KXShopClothesTableViewCell::setPackage(const std::shared_ptr<JSCloudPackage>& package) {
    m_package = package;
    // A null package only clears m_package; the name, icon and button keep what they showed
    // before.
    if (!package)
        return;
    m_name->setText(package->name.value_or(QString()));
    const QString url = KXShopText::publicUrl(package->title_image.value_or(QString()));
    if (url.isEmpty())
        m_icon->setImage(KXAppImage::named(QStringLiteral("Loading")));
    else
        m_icon->setImageWithURL(QUrl(url), KXAppImage::named(QStringLiteral("Loading")));
    switch (stateOf(*package)) {
    case ButtonState::Bought:
        resetButton();
        break;
    case ButtonState::Priced:
        // Priced shows a dot and the price, for example "● 30", in grey with no visible border.
        m_button->setText(QStringLiteral("%1 %2").arg(QStringLiteral("●")).arg(package->price.value_or(0)));
        m_button->setTitleColor(QColor(0x99, 0x99, 0x99));
        m_button->setBorder(0.5, Qt::transparent);
        break;
    case ButtonState::Free:
        m_button->setText(KXLocalizedString("Free"));
        m_button->setTitleColor(kShopPink);
        m_button->setBorder(0.5, kShopPink);
        break;
    }
}

void KXShopClothesTableViewCell::setMargins(double left, double right) {
    m_left = left;
    m_right = right;
    layoutSubviews();
}

void KXShopClothesTableViewCell::setFramed(bool framed) {
    m_framed = framed;
    update();
}

void KXShopClothesTableViewCell::setLineShown(bool shown) {
    m_line->setVisible(shown);
}

void KXShopClothesTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The margins are truncated to whole pixels before the subviews are placed.
    const int left = int(m_left);
    // The 54-square icon is centred vertically, 10 inside the left margin.
    m_icon->setGeometry(left + 10, (h - 54) / 2, 54, 54);
    m_button->setGeometry(w - int(m_right) - 80, (h - 26) / 2, 70, 26);
    // The name fills the space from after the icon to before the button: with margins of 15 and 15
    // on a 320-wide row, it starts at 89 and is 320 − 15 − 15 − 164 = 126 wide.
    m_name->setGeometry(left + 74, 0, std::max(0, w - left - int(m_right) - 164), h);
    m_line->setGeometry(15, h - 1, std::max(0, w - 30), 1);
}

void KXShopClothesTableViewCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The white rounded frame lies inside the side margins, from 5.5 below the top to 5.5 above
    // the bottom.
    const QRectF frame(m_left + 0.5, 5.5, width() - m_left - m_right - 1, height() - 11);
    QPainterPath path;
    path.addRoundedRect(frame, 3, 3);
    painter.fillPath(path, Qt::white);
    // Without the frame flag the white fill is still painted; only the grey border is left out.
    if (m_framed) {
        painter.setPen(QPen(kShopGreyBorder, 0.5));
        painter.drawPath(path);
    }
}

// ---- category button -------------------------------------------------------------------------------

KXShopCartegoryTableViewCell* KXShopCartegoryTableViewCell::customCellWithTableView(TableView* tableView) {
    return dequeueShopCell<KXShopCartegoryTableViewCell>(tableView, kIdentifier);
}

KXShopCartegoryTableViewCell::KXShopCartegoryTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent),
      m_button(new KXPlainButton(QString(), contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents); // the row takes the taps
    m_button->setCornerRadius(12);
    m_button->setTitleFont("HelveticaNeue-Light", 12);
    paintBackground(this, QColor(0xfe, 0xfc, 0xfa));
    // Applies the unselected colours at once, before any selection change.
    setSelected(false);
}

void KXShopCartegoryTableViewCell::setCategoryName(const QString& name) {
    m_button->setText(KXShopText::categoryTitle(name));
}

QString KXShopCartegoryTableViewCell::shownTitle() const {
    return m_button->text();
}

void KXShopCartegoryTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    // Selected gives a pink pill with white text; otherwise the pill is transparent with grey
    // text.
    m_button->setBackgroundColor(selected ? kShopPink : QColor(Qt::transparent));
    m_button->setTitleColor(selected ? QColor(Qt::white) : QColor(0x99, 0x99, 0x99));
}

void KXShopCartegoryTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The pill is 24 high, 6 in from each side and centred vertically; with a corner radius of 12,
    // its ends are fully round.
    m_button->setGeometry(QRect(6, (contentView()->height() - 24) / 2, contentView()->width() - 12, 24));
}

// ---- header and empty row --------------------------------------------------------------------------

KXShopTitleView::KXShopTitleView(const QString& title, bool lineShown, QWidget* parent)
    : ReusableView(QString(), parent), m_label(new QLabel(title, this)), m_line(new QWidget(this)) {
    m_label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 14));
    paintBackground(this, Qt::white);
    paintBackground(m_line, QColor(0xe5, 0xe5, 0xe5));
    m_line->setVisible(lineShown);
}

void KXShopTitleView::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    // The title and the line keep 15 from each side, and the line takes the last pixel row.
    m_label->setGeometry(15, 0, std::max(0, width() - 30), height());
    m_line->setGeometry(15, height() - 1, std::max(0, width() - 30), 1);
}

KXShopMyInFoEmptyCell* KXShopMyInFoEmptyCell::customCellWithTableView(TableView* tableView) {
    return dequeueShopCell<KXShopMyInFoEmptyCell>(tableView, kIdentifier);
}

KXShopMyInFoEmptyCell::KXShopMyInFoEmptyCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The whole row ignores the mouse, so the placeholder never reacts to taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    textLabel()->setText(KXLocalizedString("No packages here yet"));
    textLabel()->setAlignment(Qt::AlignCenter);
    QPalette palette = textLabel()->palette();
    palette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    textLabel()->setPalette(palette);
}
