#pragma once
// The main settings page, the page the Me tab's Settings button opens in a SettingViewController.
// Signed in it lists Notification and General, feedback and the recommend-friends row (+20 coins),
// the cache (its measured size) and the cellular-download switch, then Account Association, About
// and Logout; a guest sees the first two, the cache rows and About. The layout is chosen when the
// page is made and kept while it is open.
//
//   auto* page = new SettingMainController();
//   page->initWithViewController(screen);   // measures the caches in the background
//   screen->setController(page);
//
// Notification and General open their pages by name (SettingController::pushPage); feedback opens
// the app's own chat ("KXFeedbackViewController"); sign-out registers the device anew with the
// install parameters of the first run.
#include "uikit/SettingController.h"

#include <QStringList>

class SettingMainController : public SettingController {
    Q_OBJECT
  public:
    static inline const QString kOperationMeToModify = QStringLiteral("MeToModifySegue");
    static inline const QString kOperationClientFeedback = QStringLiteral("clientFeedback");
    // Posted after a sign-out; no object, no userInfo.
    static inline const QString kLogoutNotification = QStringLiteral("LogoutNotification");

    explicit SettingMainController(QObject* parent = nullptr);

    QString deleteCacheItemString() const { return m_deleteCacheItemString; }
    bool deletingCache() const { return m_deletingCache; }

    // The cache text of n bytes: "" under 1 MiB, else whole MiB as "NMB", from 1 GiB whole GiB as "NGB".
    static QString formmatStringWithCacheSize(qint64 bytes);
    // Bytes in a folder and its sub-folders, summed in 64 bits (0 when it cannot be listed).
    static qint64 fileSizeForDir(const QString& folder);
    // Documents/cache/app, which the page preloaders fill.
    static QString appImageCacheFolder();

    void registerCells(TableView* tableView) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void updateItems() override;

  protected:
    void configureController() override;
    // The cellular switch: the stored flag follows what the switch shows.
    void handleSwitch(const Notification& notification) override;

  private:
    void calculateCacheSize();
    void deleteCache(TableView* tableView, const IndexPath& indexPath);
    void logout();
    void install();
    void pushScreen(const QString& identifier);

    QString m_deleteCacheItemString = QStringLiteral(" ");
    bool m_deletingCache = false;
    bool m_signedIn = false;
};
