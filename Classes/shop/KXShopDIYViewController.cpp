/*
 * Shows one clothes package as a two-row table, buys it with coins, queues its archive for
 * download and follows that download through shared notifications. viewDidLoad reads the
 * downloaded list, subscribes to the download notifications and calls requestPackage, so
 * setPackageId must come before it. The reply fills m_package, reloads the table and starts
 * loading the introduction picture, and the arrival of that picture reloads again so the second
 * row gets its height. Each reload rebuilds the first row from rowState() and wires its button
 * either to purchase() or to a hint. purchase() ends in download(), which adds the package to the
 * shared download queue.
 */
#include "shop/KXShopDIYViewController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "materials/KXMaterialsNotifications.h"
#include "materials/KXShopCoins.h"
#include "shop/KXShopCells.h"
#include "shop/KXShopNotifications.h"
#include "store/JSCloudPackage.h"
#include "store/JSDIYSubPackage.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// One pink is used by the button border and title, the progress tint, the progress label and the
// price, so the row keeps a single accent whichever state it shows.
const QColor kDetailPink(0xfc, 0x69, 0x70);
const char* const kDetailUseHint = "已下载，快去创作中给角色换装吧";
const char* const kDetailFinishedHint = "下载完成，快去创作中给角色换装吧";
// Used as the localisation key both when the download manager refuses the network and when
// download() finds downloading not allowed.
const char* const kWaitsForWifi = "Downloads wait for Wi-Fi. Allow downloads on any network in the settings.";

// The label is a child of parent, so Qt deletes it along with the cell. The text colour goes
// through the WindowText palette role and not a style sheet.
QLabel* detailLabel(QWidget* parent, double size, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// ---- the first row ---------------------------------------------------------------------------------

KXItemDetailTableViewCell::KXItemDetailTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent), m_icon(new ImageView(contentView())),
      m_name(detailLabel(contentView(), 15, Qt::black)),
      m_intro(detailLabel(contentView(), 12, QColor(0x76, 0x76, 0x76))),
      m_downloads(detailLabel(contentView(), 11, QColor(0x99, 0x99, 0x99))),
      m_button(new KXPlainButton(QString(), contentView())), m_progress(new ProgressView(contentView())),
      m_progressLabel(detailLabel(contentView(), 11, kDetailPink)),
      m_price(detailLabel(contentView(), 13, kDetailPink)) {
    setSelectionStyle(SelectionStyle::None);
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The name replaces the light face that detailLabel gave it with the medium face at the same
    // size.
    m_name->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Medium"), 15));
    m_intro->setWordWrap(true);
    m_button->setObjectName(QStringLiteral("diyAction"));
    m_button->setTitleFont("HelveticaNeue-Light", 14);
    m_button->setCornerRadius(5);
    m_button->setBorder(1, kDetailPink);
    m_button->setTitleColor(kDetailPink);
    // The disabled title keeps the pink, so the greyed "Waiting" state and the
    // disabled-while-purchasing state look like the enabled button.
    m_button->setDisabledTitleColor(kDetailPink);
    m_progress->setTintColor(kDetailPink);
    m_price->setObjectName(QStringLiteral("diyPrice"));
    m_price->setAlignment(Qt::AlignCenter);
    // The price label sits exactly over the button (see layoutSubviews), so it lets taps through
    // and the Priced row's button still gets them.
    m_price->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Cells are dequeued and reused, so progress, percentage and price are hidden on every call and
// cellForRowAtIndexPath shows only what the current state needs. A null package returns early and
// leaves the texts from the cell's previous use.
void KXItemDetailTableViewCell::configCellWith(const std::shared_ptr<JSCloudPackage>& package) {
    m_progress->hide();
    m_progressLabel->hide();
    m_price->hide();
    if (!package)
        return;
    m_name->setText(package->name.value_or(QString()));
    const auto& diy = package->diy_package;
    m_intro->setText(diy ? diy->intro.value_or(QString()) : QString());
    // The parts are joined with no separators: 120 downloads gives "120" followed by the two
    // localised words.
    m_downloads->setText(QStringLiteral("%1%2%3")
                             .arg(diy ? diy->downloads.value_or(0) : 0)
                             .arg(KXLocalizedString("people"), KXLocalizedString("Downloaded")));
    // An empty public URL falls back to the Loading placeholder without starting a network load.
    const QString url = KXShopText::publicUrl(package->title_image.value_or(QString()));
    if (url.isEmpty())
        m_icon->setImage(KXAppImage::named(QStringLiteral("Loading")));
    else
        m_icon->setImageWithURL(QUrl(url), KXAppImage::named(QStringLiteral("Loading")));
}

// The text column starts at x 85 and is w − 195 wide, which leaves 110 px on the right for the 80
// px button at w − 95 and its 15 px margin. For w = 375 that is 180 px of text and a button at x
// 280. Widths are clamped at 0 for very narrow cells.
void KXItemDetailTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_icon->setGeometry(15, 15, 60, 60);
    m_name->setGeometry(85, 12, std::max(0, w - 195), 20);
    m_intro->setGeometry(85, 32, std::max(0, w - 195), 34);
    m_downloads->setGeometry(85, 66, std::max(0, w - 195), 16);
    m_button->setGeometry(w - 95, 30, 80, 30);
    m_price->setGeometry(w - 95, 30, 80, 30);
    // The 2 px bar and the percentage share the button's area and are only shown while the button
    // is hidden in the Downloading state.
    m_progress->setGeometry(w - 95, 44, 80, 2);
    m_progressLabel->setGeometry(w - 95, 50, 80, 16);
    m_progressLabel->setAlignment(Qt::AlignCenter);
}

// ---- the page --------------------------------------------------------------------------------------

KXShopDIYViewController::KXShopDIYViewController(QObject* parent) : BaseViewController(parent) {}

KXShopDIYViewController::~KXShopDIYViewController() {
    // Drops every observer that observeDownloads registered with this page as owner, so their
    // lambdas, which use this, stop firing.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_coins)
        m_coins->hideCoins();
}

void KXShopDIYViewController::loadView() {
    auto* root = new LayoutView;
    m_table = new TableView(TableView::Style::Plain, root);
    m_table->setObjectName(QStringLiteral("diyTable"));
    // The handler runs on every layout of the root, so the table always fills the page.
    root->setLayoutHandler([this, root] { m_table->setGeometry(root->rect()); });
    setView(root);
}

void KXShopDIYViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_downloaded = JSUserProfile::getPackagesDownloadedList();
    auto* back = new BarButtonItem(
        QStringLiteral("‹"), [this] { onBack(); }, this);
    back->setObjectName(QStringLiteral("diyBack"));
    navigationItem()->setLeftBarButtonItem(back);
    observeDownloads();
    // This hidden view only loads and holds the picture; the picture row copies its image.
    m_introImage = new ImageView(view());
    m_introImage->hide();
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The 100 px bottom inset lets the end of a tall picture scroll clear of whatever covers the
    // page bottom.
    m_table->setContentInset(QMarginsF(0, 0, 0, 100));
    m_table->registerCell(KXItemDetailTableViewCell::kIdentifier,
                          [] { return new KXItemDetailTableViewCell; });
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    // The request returns at once when no package id was set.
    requestPackage();
    m_coins = new KXShopCoins(this);
}

void KXShopDIYViewController::viewDidAppear(bool) {}

void KXShopDIYViewController::observeDownloads() {
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, KXMaterialsNotification::StartDownload, [this](const Notification& n) {
        // A download start for this package reloads the table so the row moves to Queued or
        // Downloading.
        if (isMine(n.object))
            m_table->reloadData();
    });
    center.addObserver(this, KXMaterialsNotification::Downloading, [this](const Notification& n) {
        if (!isMine(n.object))
            return;
        // Progress is read as a fraction: 0.42 is shown as "42%". Only the visible first cell is
        // updated, without a reload. detailCell() is null when the row is not built yet, and then
        // the update is skipped.
        const double progress = n.userInfo.value(QStringLiteral("progress")).toDouble();
        if (KXItemDetailTableViewCell* cell = detailCell()) {
            cell->progressView()->setProgress(progress);
            cell->progressLabel()->setText(QStringLiteral("%1%").arg(progress * 100, 0, 'f', 0));
        }
    });
    center.addObserver(this, KXMaterialsNotification::DownloadError, [this](const Notification& n) {
        if (!isMine(n.object))
            return;
        const KXError error = n.userInfo.value(QStringLiteral("error")).value<KXError>();
        // A refusal of the network rule says why instead of a bare failure.
        KXUtil::showAlertToastWithMessage(error.code == KXDownloadManager::kNetworkNotAllowed
                                              ? KXLocalizedString(kWaitsForWifi)
                                              : KXLocalizedString("Download Failed"),
                                          QStringLiteral("DownloadFailed"));
        // Reloading takes the package out of the Downloading look, since the queue no longer lists
        // it.
        m_table->reloadData();
    });
    center.addObserver(this, KXMaterialsNotification::DownloadFinish, [this](const Notification& n) {
        if (!isMine(n.object))
            return;
        // The downloaded list is read again so rowState() now returns Downloaded.
        m_downloaded = JSUserProfile::getPackagesDownloadedList();
        KXProgressHUD::showAlertMessage(KXLocalizedString(kDetailFinishedHint));
        m_table->reloadData();
    });
}

bool KXShopDIYViewController::isMine(const QVariant& object) const {
    // Notifications carry the package id as a string. "123" matches id 123. A non-numeric string
    // converts to 0, and a page without an id matches nothing.
    return object.toString().toLongLong() == m_packageId && m_packageId != 0;
}

void KXShopDIYViewController::requestPackage() {
    if (m_packageId == 0)
        return;
    // The reply can come after the page is gone; the QPointer turns into null then and the reply
    // is dropped.
    QPointer<KXShopDIYViewController> self(this);
    KXAPI::getDIYPackageInfoWith(
        m_packageId,
        [self](std::shared_ptr<JSCloudPackage> package, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            // A reply with neither an error nor a package changes nothing and shows nothing.
            if (!package)
                return;
            self->m_package = package;
            // The downloaded list is refreshed along with the package, so a purchase reply that
            // calls this again sees any archive finished in between.
            self->m_downloaded = JSUserProfile::getPackagesDownloadedList();
            self->setTitle(package->name.value_or(QString()));
            self->m_table->reloadData();
            self->loadIntroImage();
        },
        this);
}

void KXShopDIYViewController::loadIntroImage() {
    // With no package, no DIY part or an empty picture URL nothing loads, and the picture row
    // keeps height 0.
    const auto& diy = m_package ? m_package->diy_package : nullptr;
    const QString url = diy ? KXShopText::publicUrl(diy->intro_image.value_or(QString())) : QString();
    if (url.isEmpty() || !m_introImage)
        return;
    QPointer<KXShopDIYViewController> self(this);
    m_introImage->setImageWithURL(QUrl(url), KXAppImage::named(QStringLiteral("BannerLoading")),
                                  [self](const QImage&, std::optional<KXError>) {
                                      // Reloading on arrival lets heightForRowAtIndexPath size the
                                      // picture row from the loaded image.
                                      if (self)
                                          self->m_table->reloadData();
                                  });
}

KXShopDIYViewController::RowState KXShopDIYViewController::rowState() const {
    // The order of the tests decides the state. An archive on disk wins over the queue, the queue
    // over the bought flag, and the bought flag over the price. A queued package that is not the
    // one currently loading is Queued. An unbought package with price 0 is Free.
    const KXDownloadManager& queue = KXDownloadManager::sharedInstance();
    if (m_downloaded.contains(identifier()))
        return RowState::Downloaded;
    if (queue.isInDownloadList(identifier()))
        return queue.currentDownloadIdentifier() == identifier() ? RowState::Downloading : RowState::Queued;
    if (m_package && m_package->has_buy.value_or(0) == 1)
        return RowState::Bought;
    return m_package && m_package->price.value_or(0) != 0 ? RowState::Priced : RowState::Free;
}

KXItemDetailTableViewCell* KXShopDIYViewController::detailCell() const {
    // Only the first row is looked up. The result is null without a table or when that row's cell
    // is not a detail cell.
    return dynamic_cast<KXItemDetailTableViewCell*>(m_table ? m_table->cellForRowAtIndexPath(IndexPath{0, 0})
                                                            : nullptr);
}

int KXShopDIYViewController::numberOfRowsInSection(TableView*, int) {
    // No rows until the package has arrived, so the table stays blank while loading.
    return m_package ? 2 : 0;
}

TableViewCell* KXShopDIYViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (indexPath.row == 1) {
        // The picture row is a new plain cell on every call and is never reused. It shows a copy
        // of the held image.
        auto* cell = new TableViewCell;
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        auto* picture = new ImageView(cell->contentView());
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        picture->setImage(m_introImage ? m_introImage->image() : QImage());
        auto* pinned = new QHBoxLayout(cell->contentView());
        pinned->setContentsMargins(0, 0, 0, 0);
        pinned->addWidget(picture);
        return cell;
    }
    // The static_cast relies on the identifier being registered with the detail cell factory in
    // viewDidLoad.
    auto* cell = static_cast<KXItemDetailTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXItemDetailTableViewCell::kIdentifier));
    cell->configCellWith(m_package);
    KXPlainButton* button = cell->downloadBtn();
    // The reused button may still have a clicked connection from an earlier state. Cutting every
    // connection to this page first keeps one tap from running purchase() several times.
    button->disconnect(this);
    button->show();
    // The button is disabled for the length of a purchase request; Queued disables it in any case.
    button->setEnabled(!m_purchasing);
    button->setText(KXLocalizedString("Use"));
    switch (rowState()) {
    case RowState::Downloaded:
        connect(button, &KXPlainButton::clicked, this,
                [] { KXProgressHUD::showAlertMessage(KXLocalizedString(kDetailUseHint)); });
        break;
    case RowState::Queued:
        button->setText(KXLocalizedString("Waiting"));
        button->setEnabled(false);
        break;
    case RowState::Downloading:
        button->hide();
        cell->progressView()->show();
        cell->progressLabel()->show();
        // The bar starts at the manager's current progress and does not wait for the next
        // Downloading notification.
        cell->progressView()->setProgress(KXDownloadManager::sharedInstance().progress());
        break;
    case RowState::Bought:
    case RowState::Free:
        connect(button, &KXPlainButton::clicked, this, [this] { purchase(); });
        break;
    case RowState::Priced:
        // Priced shows no button title. The label laid over the button reads, for example, "● 30",
        // and taps pass through it to purchase().
        button->setText(QString());
        cell->priceLabel()->setText(QStringLiteral("● %1").arg(m_package->price.value_or(0)));
        cell->priceLabel()->show();
        connect(button, &KXPlainButton::clicked, this, [this] { purchase(); });
        break;
    }
    return cell;
}

double KXShopDIYViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.row == 0)
        return KXItemDetailTableViewCell::kHeight;
    // The picture row takes the table's width and keeps the image's aspect ratio. A 750×1500 image
    // in a 375 px table gives 750 px. With no image, or with zero width, the height is 0.
    const QImage image = m_introImage ? m_introImage->image() : QImage();
    if (image.isNull() || image.width() == 0)
        return 0;
    return tableView->width() * double(image.height()) / image.width();
}

void KXShopDIYViewController::purchase() {
    // A missing package or a request already running makes the tap do nothing.
    if (!m_package || m_purchasing)
        return;
    if (!Settings::isLogin()) {
        presentViewController(new NavigationController(new KXLoginViewController), true);
        return;
    }
    const bool bought = m_package->has_buy.value_or(0) == 1;
    const RowState state = rowState();
    // A package that is already bought and already queued, loading or on disk gets the hint to use
    // it and no second download.
    if (bought &&
        (state == RowState::Queued || state == RowState::Downloading || state == RowState::Downloaded)) {
        KXUtil::clickEvent(QStringLiteral("UM_S_CLOTHES_USE"));
        KXProgressHUD::showAlertMessage(KXLocalizedString(kDetailUseHint));
        return;
    }
    if (bought) {
        download();
        return;
    }
    const auto profile = Settings::getUserProfile();
    const qint64 coins = profile ? profile->coins.value_or(0) : 0;
    // The coin check uses the locally cached profile only. The server can still refuse, and that
    // case is the 340 branch below.
    if (coins < m_package->price.value_or(0)) {
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("你的金币不足"));
        return;
    }
    // One request at a time: the button takes no taps until the reply.
    m_purchasing = true;
    // Reloading disables the button, since cellForRowAtIndexPath reads m_purchasing.
    m_table->reloadData();
    // The package is the user's once the server took the purchase (the coins are set by KXAPI), also
    // when the page has gone: the package is marked bought and the lists of owned packages reload.
    auto model = [package = m_package](QString, std::optional<KXError> error) {
        if (error)
            return;
        package->has_buy = 1;
        auto& center = NotificationCenter::defaultCenter();
        center.post(KXShopNotification::ItemPurchase);
        center.post(KXAPINotification::ReloadDaily);
        center.post(KXShopNotification::UpdateMyPackage);
    };
    auto screen = [this](QString, std::optional<KXError> error) {
        // The flag is cleared first, so the reload on failure enables the button again.
        m_purchasing = false;
        if (error) {
            KXUtil::showAlertToastWithMessage(error->code == 340
                                                  ? KXLocalizedString("You do not have enough coins or gems.")
                                                  : error->localizedDescription);
            m_table->reloadData();
            return;
        }
        KXProgressHUD::showAlertMessage(KXLocalizedString("Bought"));
        KXUtil::clickEvent(QStringLiteral("UM_S_CLOTHES_BUY"));
        // After a successful purchase the coin display refreshes and the download starts. The
        // package is requested again so has_buy and the row come from the server.
        if (m_coins)
            m_coins->updateConisConunt();
        download();
        requestPackage();
    };
    // The id goes to the server as its decimal string. The two callbacks receive the same reply.
    KXAPI::purchaseShopPackage(QString::number(m_packageId), {model, screen}, this);
}

void KXShopDIYViewController::download() {
    KXUtil::clickEvent(QStringLiteral("UM_SH_DE_LOAD"));
    // When the network rule forbids downloading, only the toast shows. A package without an
    // archive location is skipped without a message. Either way the table reloads.
    if (!KXDownloadManager::allowDownloading()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString(kWaitsForWifi), QStringLiteral("DownloadFailed"));
    } else if (m_package && m_package->diy_package &&
               !m_package->diy_package->package_location.value_or(QString()).isEmpty()) {
        KXDownloadManager::sharedInstance().addToDownloadList(m_package);
    }
    m_table->reloadData();
}

void KXShopDIYViewController::onBack() {
    // Leaves the page by dismissing or popping, whichever KXUtil picks for how it was shown.
    KXUtil::dismissOrPop(this);
}
