/*
 * Runs the main settings page model on top of SettingController. configureController picks a
 * signed-in or guest layout as parallel per-section lists of titles, cell identifiers, operations,
 * page stems and items, and didSelectRowAtIndexPath acts on a row's title or operation. The cache
 * text comes from measuring the app folder and the image cache's disk folder in the background;
 * delete-cache removes the app folder in the background and clears the image cache on the main
 * thread. Both hand results back through a guarded pointer and reload the table. Logout asks
 * first, then calls install; on success it resets the stored session, posts kLogoutNotification
 * and pops the page.
 */
#include "profile/SettingMainController.h"

#include "account/KXLoginThirdPartyListViewController.h"
#include "api/KXAPI.h"
#include "core/Device.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "net/ImageCache.h"
#include "profile/KXProfileScreens.h"
#include "profile/SettingCells.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TableView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kGiB = 1024 * kMiB;

} // namespace

SettingMainController::SettingMainController(QObject* parent) : SettingController(parent) {}

SettingMainController::~SettingMainController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Integer division truncates. 5,500,000 bytes is at least 1,048,576 and under 1 GiB, so 5500000 /
// 1048576 = 5 gives "5MB"; 1,610,612,736 bytes gives "1GB"; anything under 1 MiB gives an empty
// string.
QString SettingMainController::formmatStringWithCacheSize(qint64 bytes) {
    if (bytes < kMiB)
        return QString();
    if (bytes >= kGiB)
        return QStringLiteral("%1%2").arg(bytes / kGiB).arg(QStringLiteral("GB"));
    return QStringLiteral("%1%2").arg(bytes / kMiB).arg(QStringLiteral("MB"));
}

// Recurses into sub-folders and counts hidden entries. Symlinks are skipped, so linked trees are
// neither counted nor followed round a loop. A folder that cannot be listed yields no entries and
// adds 0. This runs on the background queue from calculateCacheSize.
qint64 SettingMainController::fileSizeForDir(const QString& folder) {
    qint64 size = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        size += entry.isDir() ? fileSizeForDir(entry.filePath()) : entry.size();
    return size;
}

QString SettingMainController::appImageCacheFolder() {
    return QDir(Settings::getDocumentCacheDirectory()).filePath(QStringLiteral("app"));
}

// Titles, identifiers, operations, classes and items must match section by section and row by row,
// because each row is looked up in all of them by the same index path. m_signedIn is read once
// here, so the layout stays as built while the page exists. The switch observer is removed in the
// destructor.
void SettingMainController::configureController() {
    m_title = KXLocalizedString("Setting");
    m_signedIn = Settings::isLogin();
    const QString notification = KXLocalizedString("Notification");
    const QString general = KXLocalizedString("General");
    const QStringList cache{KXLocalizedString("Delete Cache"), KXLocalizedString("Download When Cellular")};
    const QStringList cacheCells{kRightDetailCell, SwitchCell::kReuseIdentifier};
    const QStringList cacheOperations{kOperationDeleteCache, kOperationNone};
    if (m_signedIn) {
        m_titles = {
            {notification, general},
            {KXLocalizedString("Want Comment? Go Tessel"), KXLocalizedString("Recommend friends to Tessel")},
            cache,
            {KXLocalizedString("Account Association"), KXLocalizedString("About"),
             KXLocalizedString("Logout")}};
        m_identifiers = {{kDefaultCell, kDefaultCell},
                         {kDefaultCell, KXSettingRewardCell::kReuseIdentifier},
                         cacheCells,
                         {kDefaultCell, kDefaultCell, kDefaultCell}};
        m_operations = {{kOperationPush, kOperationPush},
                        {kOperationClientFeedback, kOperationMeToModify},
                        cacheOperations,
                        {kOperationPush, kOperationPushAbout, kOperationAlert}};
        m_classes = {{QStringLiteral("Notification"), QStringLiteral("General")},
                     {QString(), QString()},
                     {QString(), QString()},
                     {QStringLiteral("Account"), QStringLiteral("About"), QStringLiteral("Logout")}};
    } else {
        m_titles = {{notification, general}, cache, {KXLocalizedString("About")}};
        m_identifiers = {{kDefaultCell, kDefaultCell}, cacheCells, {kDefaultCell}};
        m_operations = {{kOperationPush, kOperationPush}, cacheOperations, {kOperationPushAbout}};
        m_classes = {{QStringLiteral("Notification"), QStringLiteral("General")},
                     {QString(), QString()},
                     {QStringLiteral("About")}};
    }
    updateItems();
    calculateCacheSize();
    NotificationCenter::defaultCenter().addObserver(
        this, SwitchCell::kNotification, [this](const Notification& n) {
            // A notification from another page's switch cell carries a different controller and is
            // ignored here.
            if (n.userInfo.value(QStringLiteral("controller")).value<QObject*>() != this)
                return;
            // The stored flag flips; the switch already shows the user's position.
            Settings::saveDownloadAnyNetworkStatus(!Settings::downloadAnyNetworkStatus());
        });
}

// The cache items sit at section 2 when signed in and at section 1 for a guest, matching the
// titles. The switch item is 1 or 0, which SwitchCell::configureDetail reads.
void SettingMainController::updateItems() {
    const QVariantList cacheItems{m_deleteCacheItemString, Settings::downloadAnyNetworkStatus() ? 1 : 0};
    if (m_signedIn)
        m_items = {{QString(), QString()},
                   {QString(), QStringLiteral("+20")},
                   cacheItems,
                   {QString(), QString(), QString()}};
    else
        m_items = {{QString(), QString()}, cacheItems, {QString()}};
}

void SettingMainController::registerCells(TableView* tableView) {
    SettingCells::registerOn(tableView);
}

// Cells are reused, so a switch cell gets its index path and this controller again on every
// configure; otherwise a flip would report a stale row.
void SettingMainController::configureCell(TableViewCell* cell, const IndexPath& indexPath) {
    if (auto* switchCell = qobject_cast<SwitchCell*>(cell)) {
        switchCell->setIndexPath(indexPath);
        switchCell->setController(this);
        switchCell->configureDetail(itemAt(indexPath));
    } else if (auto* reward = qobject_cast<KXSettingRewardCell*>(cell)) {
        reward->configureDetail(itemAt(indexPath));
    }
}

// Both paths are read on the main thread before dispatch. The sum is formatted off the main
// thread, and the text is applied and the table reloaded only if the page still exists.
void SettingMainController::calculateCacheSize() {
    const QString appFolder = appImageCacheFolder();
    const QString imageFolder = ImageCache::shared().diskFolder();
    QPointer<SettingMainController> self = this;
    Dispatch::global([self, appFolder, imageFolder] {
        const QString text =
            formmatStringWithCacheSize(fileSizeForDir(appFolder) + fileSizeForDir(imageFolder));
        Dispatch::main([self, text] {
            if (!self)
                return;
            self->m_deleteCacheItemString = text;
            self->updateItems();
            if (SettingViewController* screen = self->viewController())
                if (TableView* table = screen->tableView())
                    table->reloadData();
        });
    });
}

// The base class handles the tap first. Account Association is matched by its localised title
// because its operation is a plain push, and login is checked again at tap time.
void SettingMainController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    SettingController::didSelectRowAtIndexPath(tableView, indexPath);
    // value() gives an empty string for an index out of range, so an unknown row matches no branch
    // and does nothing.
    const QString title = m_titles.value(indexPath.section).value(indexPath.row);
    const QString operation = m_operations.value(indexPath.section).value(indexPath.row);
    if (title == KXLocalizedString("Account Association")) {
        if (!Settings::isLogin()) {
            KXUtil::showTostWithMessage(KXLocalizedString("You need login first"));
            return;
        }
        if (SettingViewController* screen = viewController(); screen && screen->navigationController())
            screen->navigationController()->pushViewController(new KXLoginThirdPartyListViewController(),
                                                               true);
        return;
    }
    if (operation == kOperationPush) {
        pushPage(m_classes.value(indexPath.section).value(indexPath.row));
    } else if (operation == kOperationAlert) {
        logout();
    } else if (operation == kOperationPushAbout) {
        if (SettingViewController* screen = viewController())
            screen->performSegue(KXProfileScreens::kSegueAbout, this);
    } else if (operation == kOperationMeToModify) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_ST_RECOM"));
        if (SettingViewController* screen = viewController())
            screen->performSegue(kOperationMeToModify, this);
    } else if (operation == kOperationClientFeedback) {
        KXUtil::clickEvent(QStringLiteral("UM_ME_ST_FEEDBACK"));
        KXUtil::getFeedbackReply();
        pushScreen(KXScreenIds::kFeedbackViewController);
    } else if (operation == kOperationDeleteCache) {
        deleteCache(tableView, indexPath);
    }
}

// Spaces are removed and "Controller" is appended, so "Notification" opens the storyboard screen
// "NotificationController".
void SettingMainController::pushPage(const QString& stem) {
    // "Creation Mode" names CreationModeController; the pages are the storyboard's screens.
    pushScreen(QString(stem).remove(QLatin1Char(' ')) + QStringLiteral("Controller"));
}

// Does nothing when there is no screen, no navigation controller, or no storyboard screen with
// that identifier.
void SettingMainController::pushScreen(const QString& identifier) {
    SettingViewController* screen = viewController();
    if (!screen || !screen->navigationController())
        return;
    if (ViewController* page =
            KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, identifier))
        screen->navigationController()->pushViewController(page, true);
}

// m_deletingCache ignores further taps until the main-thread step finishes, and the visible cell
// shows "Deleting.." at once. Only the app folder is removed in the background. A folder that does
// not exist counts as removed.
void SettingMainController::deleteCache(TableView* tableView, const IndexPath& indexPath) {
    if (m_deletingCache)
        return;
    m_deletingCache = true;
    if (TableViewCell* cell = tableView ? tableView->cellForRowAtIndexPath(indexPath) : nullptr)
        if (cell->detailTextLabel())
            cell->detailTextLabel()->setText(KXLocalizedString("Deleting.."));
    const QString appFolder = appImageCacheFolder();
    QPointer<SettingMainController> self = this;
    Dispatch::global([self, appFolder] {
        bool removed = true;
        QDir folder(appFolder);
        if (folder.exists() && !folder.removeRecursively()) {
            KXLog("DeleteCache Faile , Error :%@", QStringLiteral("cannot remove %1").arg(appFolder));
            removed = false;
        }
        Dispatch::main([self, removed] {
            // The image cache is cleared even when the page is gone; only the row text and toasts
            // need the page.
            ImageCache::shared().clearDisk();
            ImageCache::shared().clearMemory();
            if (!self)
                return;
            // The row shows a blank text until the caches are measured again.
            self->m_deleteCacheItemString = QStringLiteral(" ");
            self->updateItems();
            if (SettingViewController* screen = self->viewController())
                if (TableView* table = screen->tableView())
                    table->reloadData();
            KXUtil::hideActivityToast();
            KXUtil::showTostWithMessage(removed ? KXLocalizedString("Delete Cache Successful")
                                                : KXLocalizedString("Delete Cache Failing"));
            self->m_deletingCache = false;
        });
    });
}

// Refuses while the import state is set. Otherwise it confirms, and only button index 1 proceeds
// to install while the page still exists.
void SettingMainController::logout() {
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(
            KXLocalizedString("Packages are still being downloaded, please wait ..."));
        return;
    }
    QPointer<SettingMainController> self = this;
    KXUtil::showBAlertWith(KXLocalizedString("Sure to logout?"), KXLocalizedString("Logout"),
                           KXLocalizedString("Cancel"), KXLocalizedString("Sure"),
                           [self](int index, const QString&, bool) {
                               if (index == 1 && self)
                                   self->install();
                           });
}

// Sends the device fields, with the first preferred language lower-cased, or an empty string when
// there is none. On error an alert is shown and the stored session is left as it was. On success
// Settings::logout runs before the new install token and user id are stored, then the notification
// is posted, and the page is popped only if it still exists.
void SettingMainController::install() {
    const QStringList languages = Device::preferredLanguages();
    const QVariantMap parameters{
        {QStringLiteral("device_brand"), QStringLiteral("apple")},
        {QStringLiteral("device_token"), Device::installUUID()},
        {QStringLiteral("device_type"), QStringLiteral("1")},
        {QStringLiteral("device_model"), Device::name()},
        {QStringLiteral("language"), languages.isEmpty() ? QString() : languages.first().toLower()},
    };
    QPointer<SettingMainController> self = this;
    KXAPI::install(
        [self](QJsonValue data, std::optional<KXError> error) {
            if (error) {
                KXUtil::showAlertWithCancel(KXLocalizedString("Our server might be busy. Please try again."),
                                            KXLocalizedString("Oops"), KXLocalizedString("OK"));
                return;
            }
            const QJsonObject reply = data.toObject();
            Settings::logout();
            Settings::setInstallToken(reply.value(QStringLiteral("install_token")).toVariant().toString());
            Settings::setUserId(KXNumber::integerValue(reply.value(QStringLiteral("user_id"))));
            NotificationCenter::defaultCenter().post(kLogoutNotification);
            if (!self)
                return;
            if (SettingViewController* screen = self->viewController();
                screen && screen->navigationController())
                screen->navigationController()->popViewController(true);
        },
        parameters, this);
}
