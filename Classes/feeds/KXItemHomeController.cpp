/*
 * Runs the item store: table section 0 is the banner, and each category after it is one section
 * holding a single row with a horizontal strip of tiles. A tile is addressed by a code that
 * KXItemTileCode builds from the category index and the item index. The code is stored in the tile
 * button's tag, and m_itemMap maps each shown item's id to its code so that download notifications
 * can find the tile again. Each tile's button reflects the item's state: downloaded, queued,
 * downloading with a progress bar, bought, priced or free. A purchase goes through the shop API,
 * is recorded, then queues the download. The download manager's notifications redraw the tiles and
 * feed the single progress view.
 */
#include "feeds/KXItemHomeController.h"

#include "api/JSResponse.h"
#include "api/KXAPIMaterialShop.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeaturedRows.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXMaterialsNotifications.h"
#include "shop/KXShopCells.h"
#include "store/JSShopItem.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ProgressView.h"
#include "uikit/AdView.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

const QColor kItemStorePink(0xfc, 0x69, 0x70);
constexpr double kItemStoreHeaderHeight = 30;
// The strip is one tile high plus 10, which matches the strip's 5-point insets above and below.
constexpr double kItemStoreStripHeight = KXItemCollectionCell::kHeight + 10;

// Labels ignore the mouse so that taps go through to the tile and its button.
QLabel* itemStoreLabel(QWidget* parent, double size, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// An item's id text is the key of the downloaded, purchased and code lists; a null item gives an
// empty key.
QString itemIdText(const std::shared_ptr<JSShopItem>& item) {
    return item ? item->downloadIdentifier() : QString();
}

// An empty location means the item has no package to fetch; it disables the Download button and
// makes download() return.
QString packageLocation(const std::shared_ptr<JSShopItem>& item) {
    return item && item->package ? item->package->package_location.value_or(QString()) : QString();
}

} // namespace

// ---- tile ------------------------------------------------------------------------------------------

KXItemCollectionCell::KXItemCollectionCell(QWidget* parent)
    : CollectionViewCell(parent), m_itemView(new ImageView(contentView())),
      m_title(itemStoreLabel(contentView(), 13, Qt::black)),
      m_downloaded(itemStoreLabel(contentView(), 10, QColor(0x99, 0x99, 0x99))),
      m_button(new Button(Button::Type::Custom, contentView())), m_progress(new ProgressView(contentView())) {
    m_itemView->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_itemView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAlignment(Qt::AlignCenter);
    m_downloaded->setAlignment(Qt::AlignCenter);
    m_button->setObjectName(QStringLiteral("itemStoreButton"));
    m_button->setTitleColor(kItemStorePink);
    m_button->setTitleColor(QColor(0x99, 0x99, 0x99), Button::Disabled);
    m_progress->setTintColor(kItemStorePink);
    // The bar stays hidden until this tile shows the item being downloaded.
    m_progress->hide();
}

// The layout is fixed: an image 80 high at the top, then the title, the download count and the
// button at y 122. The progress bar at y 135 lies inside the button's band, because it takes the
// button's place while the item downloads.
void KXItemCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    m_itemView->setGeometry(5, 0, w - 10, 80);
    m_title->setGeometry(0, 84, w, 18);
    m_downloaded->setGeometry(0, 102, w, 14);
    m_button->setGeometry(10, 122, w - 20, 28);
    m_progress->setGeometry(10, 135, w - 20, 2);
}

// ---- strip -----------------------------------------------------------------------------------------

KXItemContainerCell::KXItemContainerCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent), m_collection(new CollectionView(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_collection->setScrollsToTop(false);
    m_collection->setScrollDirection(FlowLayout::Direction::Horizontal);
    m_collection->setMinimumInteritemSpacing(5);
    m_collection->setMinimumLineSpacing(5);
    m_collection->setItemSize(QSizeF(KXItemCollectionCell::kWidth, KXItemCollectionCell::kHeight));
    m_collection->setSectionInset(QMarginsF(5, 5, 5, 5));
    m_collection->registerCell(KXItemCollectionCell::kIdentifier, [] { return new KXItemCollectionCell; });
}

void KXItemContainerCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_collection->setGeometry(contentView()->rect());
}

// ---- the store -------------------------------------------------------------------------------------

KXItemHomeController::KXItemHomeController(QObject* parent) : BaseViewController(parent) {}

KXItemHomeController::~KXItemHomeController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Names and item lists are rebuilt in parallel, so index i is category i in both. Null categories
// are skipped, so indexes follow the kept categories, not the server list. The code map is cleared
// because its codes would point at positions in the old lists.
void KXItemHomeController::setCategoryOfItems(const QList<std::shared_ptr<JSCategory>>& categories) {
    m_categoryNames.clear();
    m_items.clear();
    m_itemMap.clear();
    for (const auto& category : categories) {
        if (!category)
            continue;
        QList<std::shared_ptr<JSShopItem>> items;
        // Items without an id cannot be bought or followed; a strip holds what its codes can address.
        for (const auto& item : JSShopItem::mapItemList(category->items.value_or(QJsonValue())))
            if (item && item->itemId && items.size() < KXItemTileCode::kStride)
                items.append(item);
        m_categoryNames.append(category->name.value_or(QString()));
        m_items.append(items);
    }
    // m_table exists only after loadView, so calls made before the view loads just store the data.
    if (m_table)
        m_table->reloadData();
}

void KXItemHomeController::setFeatureImages(const QStringList& images) {
    m_featureImages = images;
    if (m_table)
        m_table->reloadData();
}

void KXItemHomeController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("itemStoreTable"));
    setView(m_table);
}

void KXItemHomeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Purchases kept in memory win over the stored record; only ids not yet known are taken from
    // it.
    m_downloadedList.unite(JSUserProfile::getPackagesDownloadedList());
    if (const auto stored = JSUserProfile::getPurchasedList())
        for (auto it = stored->begin(); it != stored->end(); ++it)
            if (!m_purchasedList.contains(it.key()))
                m_purchasedList.insert(it.key(), it.value());
    m_table->registerCell(KXItemContainerCell::kIdentifier, [] { return new KXItemContainerCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Observers are added once, here; the destructor removes them because their lambdas capture
    // this.
    registerNotifications();
    m_table->reloadData();
}

// ---- table -----------------------------------------------------------------------------------------

int KXItemHomeController::numberOfSectionsInTableView(TableView*) {
    // The extra section is the banner, so section s shows category s − 1.
    return int(m_items.size()) + 1;
}

int KXItemHomeController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

double KXItemHomeController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.section == 0 ? KXAdvertisementCell::getAdViewSize().height() : kItemStoreStripHeight;
}

TableViewCell* KXItemHomeController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* banner = qobject_cast<KXAdvertisementCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXAdvertisementCell::kReuseIdentifier));
        if (!banner)
            banner = new KXAdvertisementCell();
        // The banner gets the images only while it has no links yet; once it has some, later image
        // lists do not replace them.
        if (!m_featureImages.isEmpty() && banner->adView()->imageLinkURL().isEmpty()) {
            banner->adView()->setImageLinkURL(m_featureImages);
            banner->removeBgView();
        }
        return banner;
    }
    // The cast relies on the container cell registered for this identifier in viewDidLoad.
    auto* cell = static_cast<KXItemContainerCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXItemContainerCell::kIdentifier));
    // Strips are reused across sections, so the category index travels on the strip as a property.
    // The controller serves every strip and reads that property in each callback to know which
    // category is asked for.
    cell->collectionView()->setProperty("categoryIndex", indexPath.section - 1);
    cell->collectionView()->setDataSource(this);
    cell->collectionView()->setDelegate(this);
    cell->collectionView()->reloadData();
    return cell;
}

double KXItemHomeController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0 : kItemStoreHeaderHeight;
}

// The header is built afresh on each call: a grey band, a 2-wide pink bar, the category name, and
// "more" right-aligned 5 from the edge, tagged with the category index.
QWidget* KXItemHomeController::viewForHeaderInSection(TableView* tableView, int section) {
    if (section == 0)
        return nullptr;
    const int width = tableView->width();
    auto* header = new QWidget;
    header->resize(width, int(kItemStoreHeaderHeight));
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(233, 233, 233));
    header->setPalette(palette);
    header->setAutoFillBackground(true);
    auto* bar = new QWidget(header);
    bar->setGeometry(0, 3, 2, 24);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, kItemStorePink);
    bar->setPalette(barPalette);
    bar->setAutoFillBackground(true);
    QLabel* name = itemStoreLabel(header, 13, Qt::black);
    name->setGeometry(10, 0, 200, int(kItemStoreHeaderHeight));
    name->setText(m_categoryNames.value(section - 1));
    name->setObjectName(QStringLiteral("itemStoreCategory"));
    auto* more = new Button(Button::Type::System, header);
    more->setObjectName(QStringLiteral("itemStoreMore"));
    more->setTitle(KXLocalizedString("more>>"));
    more->setTitleColor(QColor(126, 126, 126));
    more->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 11));
    more->setTag(section - 1);
    more->sizeToFit();
    more->move(width - 5 - more->width(), (int(kItemStoreHeaderHeight) - more->height()) / 2);
    // The "more" button has no page to open.
    return header;
}

// ---- strips ----------------------------------------------------------------------------------------

int KXItemHomeController::numberOfItemsInSection(CollectionView* view, int) {
    // value() gives an empty list for an index out of range, so such a strip has 0 items.
    return int(m_items.value(view->property("categoryIndex").toInt()).size());
}

CollectionViewCell* KXItemHomeController::cellForItemAtIndexPath(CollectionView* view,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<KXItemCollectionCell*>(
        view->dequeueReusableCell(KXItemCollectionCell::kIdentifier, indexPath));
    const int category = view->property("categoryIndex").toInt();
    const int code = KXItemTileCode::code(category, indexPath.item());
    const auto item = itemAt(code);
    // Only configured tiles enter the map, so an item whose tile was never shown has no code.
    if (item)
        m_itemMap.insert(itemIdText(item), code);
    configureTile(cell, item, code);
    return cell;
}

// Negative codes, and codes whose category or item index is out of range, give null through
// value().
std::shared_ptr<JSShopItem> KXItemHomeController::itemAt(int code) const {
    if (code < 0)
        return nullptr;
    return m_items.value(KXItemTileCode::category(code)).value(KXItemTileCode::item(code));
}

// The order of the checks decides the state: a downloaded item shows Downloaded even if bought,
// and a queued one shows the queue before its purchase. A price of 0, or none, is Free.
KXItemHomeController::TileState
KXItemHomeController::tileState(const std::shared_ptr<JSShopItem>& item) const {
    const QString id = itemIdText(item);
    const KXDownloadManager& queue = KXDownloadManager::sharedInstance();
    if (m_downloadedList.contains(id))
        return TileState::Downloaded;
    if (queue.isInDownloadList(id))
        return queue.currentDownloadIdentifier() == id ? TileState::Downloading : TileState::Queued;
    if (m_purchasedList.contains(id))
        return TileState::Bought;
    return item && item->price.value_or(0) != 0 ? TileState::Priced : TileState::Free;
}

void KXItemHomeController::configureTile(KXItemCollectionCell* cell, const std::shared_ptr<JSShopItem>& item,
                                         int code) {
    const auto& package = item ? item->package : nullptr;
    cell->titleLabel()->setText(package ? package->name.value_or(QString()) : QString());
    cell->downloadedLabel()->setText(QStringLiteral("%1 %2").arg(
        KXLocalizedString("Total download"), QString::number(package ? package->downloads.value_or(0) : 0)));
    // Tiles are reused: if this tile held the shared progress view, the pointer is dropped so that
    // progress is not drawn into a tile that now shows another item.
    cell->progressView()->hide();
    if (m_progressView == cell->progressView())
        m_progressView = nullptr;

    Button* button = cell->downloadBtn();
    button->setTag(code);
    button->setEnabled(true);
    button->show();
    // This drops the click handlers from the tile's earlier use, so a tap runs only the current
    // action.
    button->disconnect(this);
    button->setBorderColor(Qt::transparent);
    button->setBorderWidth(0.5);
    button->setCornerRadius(5);
    button->setContentEdgeInsets(QMarginsF(10, 5, 10, 5));
    if (!item) {
        button->hide();
        return;
    }
    switch (tileState(item)) {
    case TileState::Downloaded:
        button->setTitle(KXLocalizedString("Downloaded"), Button::Disabled);
        button->setEnabled(false);
        break;
    case TileState::Queued:
    case TileState::Downloading:
        button->setTitle(KXLocalizedString("Waiting"), Button::Disabled);
        button->setEnabled(false);
        // Downloading differs from Queued only in hiding the button and showing the bar; the tile
        // takes over m_progressView, so one tile at a time receives progress.
        if (tileState(item) == TileState::Downloading) {
            button->hide();
            cell->progressView()->show();
            cell->progressView()->setProgress(KXDownloadManager::sharedInstance().progress());
            m_progressView = cell->progressView();
        }
        break;
    case TileState::Bought:
        button->setTitle(KXLocalizedString("Download"));
        button->setBorderColor(kItemStorePink);
        // A bought item without a package has nothing to fetch.
        button->setEnabled(!packageLocation(item).isEmpty());
        connect(button, &QAbstractButton::clicked, this, [this, button] { download(button->tag()); });
        break;
    case TileState::Priced:
    case TileState::Free: {
        // A non-zero price is joined to its price_type: price 6 with an empty price_type gives
        // "6".
        const QString title = item->price.value_or(0) != 0
                                  ? QStringLiteral("%1%2").arg(QString::number(*item->price),
                                                               item->price_type.value_or(QString()))
                                  : KXLocalizedString("Free");
        button->setTitle(title);
        button->setBorderColor(kItemStorePink);
        // One purchase request at a time: the tiles take no buy taps until the reply.
        button->setEnabled(!m_refreshAnimating);
        connect(button, &QAbstractButton::clicked, this, [this, button] { purchase(button->tag()); });
        break;
    }
    }
    cell->itemView()->setImageWithURL(
        QUrl(KXShopText::publicUrl(package ? package->thumb.value_or(QString()) : QString())), QImage());
}

// The row at section category + 1 is looked up, checked to still show that category, and its tile
// at the item index is taken. Null comes back when any step fails, for example when the row or
// tile is not on screen.
KXItemCollectionCell* KXItemHomeController::getItemCellBy(const QString& itemId) const {
    if (!m_table || !m_itemMap.contains(itemId))
        return nullptr;
    const int code = m_itemMap.value(itemId);
    auto* row = qobject_cast<KXItemContainerCell*>(
        m_table->cellForRowAtIndexPath(IndexPath::forRow(0, KXItemTileCode::category(code) + 1)));
    if (!row || row->collectionView()->property("categoryIndex").toInt() != KXItemTileCode::category(code))
        return nullptr;
    auto* tile = qobject_cast<KXItemCollectionCell*>(
        row->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(KXItemTileCode::item(code), 0)));
    // A reused tile may show another item by now.
    if (!tile || tile->downloadBtn()->tag() != code)
        return nullptr;
    return tile;
}

// The tile is redrawn through configureTile, so it picks up its current state.
void KXItemHomeController::refreshTile(const QString& itemId) {
    if (KXItemCollectionCell* tile = getItemCellBy(itemId)) {
        const int code = m_itemMap.value(itemId);
        configureTile(tile, itemAt(code), code);
    }
}

// ---- buying and downloading ------------------------------------------------------------------------

void KXItemHomeController::purchase(int code) {
    const auto item = itemAt(code);
    if (!item || m_refreshAnimating)
        return;
    const QString id = itemIdText(item);
    const QVariantMap parameters{{QStringLiteral("item_id"), id},
                                 {QStringLiteral("receipt_number"), QStringLiteral("1")},
                                 {QStringLiteral("price_type"), item->price_type.value_or(QString())}};
    m_refreshAnimating = true;
    if (m_table)
        m_table->reloadData();
    QPointer<KXItemHomeController> self(this);
    KXAPIMaterialShop::buyShopItemWithParameter(
        parameters,
        {QStringLiteral("item_id"), QStringLiteral("price_type"), QStringLiteral("receipt_number")},
        [self, item, id](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
            if (!self)
                return;
            self->m_refreshAnimating = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                self->m_table->reloadData();
                return;
            }
            KXLog("purchase success : %@",
                  response ? QVariant(response->data.value_or(QJsonValue()).toVariant()) : QVariant());
            // The record maps bought items to their packages; one without a package keeps an empty
            // location so that the purchase itself is not forgotten.
            self->m_purchasedList.insert(id, packageLocation(item));
            JSUserProfile::savePurchasedList(self->m_purchasedList);
            // The balance is the one the reply carries (the API applies its assets and announces the
            // profile change); taking the price off here as well would count the purchase twice.
            self->m_table->reloadData();
            // The download uses the code from m_itemMap; without one it gets −1, which itemAt
            // turns into null, so nothing is queued.
            self->download(self->m_itemMap.value(id, -1));
        },
        this);
}

// The item is queued and its tile redrawn as Waiting, or with the bar if it starts at once.
void KXItemHomeController::download(int code) {
    const auto item = itemAt(code);
    if (!item || packageLocation(item).isEmpty())
        return;
    KXDownloadManager::sharedInstance().addToDownloadList(item);
    refreshTile(itemIdText(item));
}

// ---- download notifications ------------------------------------------------------------------------

void KXItemHomeController::registerNotifications() {
    auto& center = NotificationCenter::defaultCenter();
    // Redrawing the tile while it is Downloading hands it m_progressView, which then starts from
    // 0.
    center.addObserver(this, KXMaterialsNotification::StartDownload, [this](const Notification& n) {
        const QString id = n.object.toString();
        KXLog("begin download with id %@", id);
        refreshTile(id);
        if (m_progressView)
            m_progressView->setProgress(0);
    });
    // Progress goes to whichever tile holds the progress view; nothing is drawn when none does.
    center.addObserver(this, KXMaterialsNotification::Downloading, [this](const Notification& n) {
        if (m_progressView)
            m_progressView->setProgress(n.userInfo.value(QStringLiteral("progress")).toFloat());
    });
    center.addObserver(this, KXMaterialsNotification::DownloadError, [this](const Notification& n) {
        m_progressView = nullptr;
        // The queue announces the error before it lets the item go: redraw once it has.
        const QString id = n.object.toString();
        QMetaObject::invokeMethod(
            this, [this, id] { refreshTile(id); }, Qt::QueuedConnection);
    });
    center.addObserver(this, KXMaterialsNotification::DownloadFinish, [this](const Notification& n) {
        const QString id = n.object.toString();
        KXLog("finish download with id %@", id);
        // Read again whether or not the tile is on screen, so that it comes back as downloaded.
        m_downloadedList = JSUserProfile::getPackagesDownloadedList();
        m_progressView = nullptr;
        refreshTile(id);
    });
    // Rereading the list brings a deleted item's tile back to its bought or priced state.
    center.addObserver(this, KXItemStoreNotification::ItemDeleted, [this](const Notification& n) {
        m_downloadedList = JSUserProfile::getPackagesDownloadedList();
        refreshTile(n.object.toString());
    });
}
