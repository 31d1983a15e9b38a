#pragma once
// The settings sub-pages, each a page model shown in a SettingViewController and found by its class
// name (SettingPages::registerPages puts every settings page in the registry):
// - GeneralController: the content locale (a sheet of "USA" / "China"), bullet comments (a local
//   flag), sound effects (the profile's "sfx", mirrored into "KeySettingsSFX") and the FAQ page.
//   Leaving it posts "ContentLocaleChangedNotification" when the locale differs from the one it
//   opened with, and "DanMaKuSwitchOffNotification" whenever bullet comments are off.
// - NotificationController: "comment_notify" and "notify_sound_enabled" of the profile.
// - PrivacyController: "allow_favorite" of the profile.
// - CreationModeController: two selection rows; nothing is kept.
// The Privacy and Creation Mode pages are reached only by name (no row of the main page has them).
#include "profile/SettingProfilePage.h"

#include <QMap>
#include <QStringList>

class GeneralController : public SettingProfilePage {
    Q_OBJECT
  public:
    static inline const QString kContentLocaleChanged = QStringLiteral("ContentLocaleChangedNotification");
    static inline const QString kDanMaKuSwitchOff = QStringLiteral("DanMaKuSwitchOffNotification");

    using SettingProfilePage::SettingProfilePage;

    QString language() const { return m_language; }
    bool localeChanged() const { return m_localeChanged; }

    void updateItems() override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void onBack() override;
    // The sheet's answer: 0 "USA", 1 "China"; any other index is the cancel button.
    void actionSheetClickedButtonAtIndex(int index);
    // The FAQ page's address on the product's web site.
    static QString faqUrl();

  protected:
    void configureController() override;
    void handleSwitch(const Notification& notification) override;

  private:
    QStringList m_languageArr;
    QMap<QString, QString> m_languageMap;
    QString m_language;
    bool m_localeChanged = false;
};

class NotificationController : public SettingProfilePage {
    Q_OBJECT
  public:
    using SettingProfilePage::SettingProfilePage;
    void updateItems() override;

  protected:
    void configureController() override;
    void handleSwitch(const Notification& notification) override { handleProfileSwitch(notification); }
};

class PrivacyController : public SettingProfilePage {
    Q_OBJECT
  public:
    using SettingProfilePage::SettingProfilePage;
    void updateItems() override;

  protected:
    void configureController() override;
    void handleSwitch(const Notification& notification) override { handleProfileSwitch(notification); }
};

class CreationModeController : public SettingController {
    Q_OBJECT
  public:
    using SettingController::SettingController;
    void registerCells(TableView* tableView) override;

  protected:
    void configureController() override;
};

namespace SettingPages {
// Puts the main settings page ("SettingController") and the sub-pages in the page registry.
void registerPages();
} // namespace SettingPages
