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
// Rows whose pages the app does not have yet open the storyboard's stand-in for them.
#include "uikit/SettingController.h"

#include <QStringList>

class SettingMainController : public SettingController {
    Q_OBJECT
  public:
    static inline const QString kOperationPushAbout = QStringLiteral("SettingOperationPushAbout");
    static inline const QString kOperationAlert = QStringLiteral("SettingOperationAlert");
    static inline const QString kOperationDeleteCache = QStringLiteral("SettingOperationDeleteCache");
    static inline const QString kOperationMeToModify = QStringLiteral("MeToModifySegue");
    static inline const QString kOperationClientFeedback = QStringLiteral("clientFeedback");
    // Posted after a sign-out; no object, no userInfo.
    static inline const QString kLogoutNotification = QStringLiteral("LogoutNotification");

    explicit SettingMainController(QObject* parent = nullptr);
    ~SettingMainController() override;

    QString deleteCacheItemString() const { return m_deleteCacheItemString; }
    bool deletingCache() const { return m_deletingCache; }

    // The cache text of n bytes: "" under 1 MiB, else whole MiB as "NMB", from 1 GiB whole GiB as "NGB".
    static QString formmatStringWithCacheSize(qint64 bytes);
    // Bytes in a folder and its sub-folders (0 when it cannot be listed).
    static qint64 fileSizeForDir(const QString& folder);
    // Documents/cache/app, which the page preloaders fill.
    static QString appImageCacheFolder();

    void registerCells(TableView* tableView) override;
    void configureCell(TableViewCell* cell, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void configureController() override;

  private:
    void updateItems();
    void calculateCacheSize();
    void deleteCache(TableView* tableView, const IndexPath& indexPath);
    void logout();
    void install();
    void pushPage(const QString& stem);
    void pushScreen(const QString& identifier);

    QList<QStringList> m_classes;
    QString m_deleteCacheItemString = QStringLiteral(" ");
    bool m_deletingCache = false;
    bool m_signedIn = false;
};
