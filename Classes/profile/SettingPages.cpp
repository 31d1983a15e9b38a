/*
 * Configures the settings sub-pages as table models. Each configureController fills parallel
 * section-by-row tables of cell kinds, titles, operations, keys and values, then updateItems fills
 * the values from Settings or the signed-in profile. Switch flips arrive through handleSwitch,
 * which either saves a local flag or goes through SettingProfilePage's shared profile-switch path.
 * The General page also opens a locale action sheet and the FAQ web page, and posts notifications
 * to other screens when it is left. registerPages maps each class name to a factory, so a page can
 * be created by its name.
 */
#include "profile/SettingPages.h"

#include "core/Localization.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "profile/SettingCells.h"
#include "profile/SettingMainController.h"
#include "services/ServiceKeys.h"
#include "store/JSUserProfile.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace {

// Row keys, which handleSwitch and didSelectRowAtIndexPath compare against to tell rows apart;
// "sfx" is also the profile field that profileFlag reads.
const QString kKeyContentLocale = QStringLiteral("Content Locale");
const QString kKeyDanMaKu = QStringLiteral("Show DanMaKu");
const QString kKeySfx = QStringLiteral("sfx");
const QString kKeyFaqs = QStringLiteral("FAQs");

// True only for a profile whose user_id is set and non-zero; a profile without an id counts as
// signed out.
bool hasSignedInProfile() {
    const auto profile = SettingProfilePage::userProfile();
    return profile && profile->user_id.value_or(0) != 0;
}

} // namespace

// ---- General ---------------------------------------------------------------------------------

QString GeneralController::faqUrl() {
    // The site address followed by the language-specific path of the FAQ page.
    return ServiceKeys::websiteUrl() + KXUtil::getSystemLanguageSite(QStringLiteral("mfaqs.html"));
}

void GeneralController::configureController() {
    m_title = KXLocalizedString("General");
    // Every table here has the same shape: two sections, the first with three rows and the second
    // with one. One IndexPath therefore picks the matching identifier, title, operation, key and
    // item.
    m_identifiers = {{kRightDetailCell, kSwitchCell, kSwitchCell}, {kDefaultCell}};
    m_titles = {{KXLocalizedString("Content Locale"), KXLocalizedString("Show DanMaKu"),
                 KXLocalizedString("Sound Effect")},
                {KXLocalizedString("FAQs")}};
    m_operations = {{kOperationSheet, kOperationNone, kOperationNone}, {kOperationPush}};
    m_keys = {{kKeyContentLocale, kKeyDanMaKu, kKeySfx}, {kKeyFaqs}};
    // This order is the sheet's button order, so index 0 chooses "en-us" and index 1 chooses
    // "zh-cn".
    m_languageArr = {QStringLiteral("en-us"), QStringLiteral("zh-cn")};
    m_languageMap = {{QStringLiteral("en-us"), KXLocalizedString("USA")},
                     {QStringLiteral("zh-cn"), KXLocalizedString("China")}};
    // The values are filled first, so the table shows the current state before switch
    // notifications start arriving.
    updateItems();
    observeSwitches();
}

void GeneralController::updateItems() {
    // m_language holds the display name, not the locale code; a locale missing from the map gives
    // an empty name.
    m_language = m_languageMap.value(Settings::getContentLocale());
    // The switch rows take 1 or 0, and the FAQ row has no value.
    m_items = {{m_language, Settings::getDanMaKuStatus() ? 1 : 0, profileFlag(kKeySfx)}, {QString()}};
}

void GeneralController::handleSwitch(const Notification& notification) {
    const IndexPath indexPath = notification.userInfo.value(QStringLiteral("indexPath")).value<IndexPath>();
    const QString key = itemOfItems(m_keys, indexPath);
    // Bullet comments are a local setting saved at once. Sound effects are a profile field,
    // mirrored into Settings only after the server accepts the change.
    if (key == kKeyDanMaKu) {
        // The flag follows what the switch shows.
        Settings::saveDanMaKuStatus(notification.userInfo.value(QStringLiteral("status")).toInt() != 0);
        updateItems();
    } else if (key == kKeySfx) {
        handleProfileSwitch(notification, [] { Settings::setSettingsSFX(profileFlag(kKeySfx) == 1); });
    }
}

void GeneralController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    // Without the hosting screen there is nothing to present a sheet on or push a page onto.
    SettingViewController* screen = viewController();
    if (!screen)
        return;
    if (itemOfItems(m_operations, indexPath) == kOperationSheet) {
        auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
        // Held weakly, so a sheet button tapped after the page is gone does nothing.
        QPointer<GeneralController> self = this;
        for (int i = 0; i < m_languageArr.size(); ++i)
            sheet->addAction({m_languageMap.value(m_languageArr.at(i)), AlertAction::Style::Default,
                              [self, i](const AlertAction&) {
                                  if (self)
                                      self->actionSheetClickedButtonAtIndex(i);
                              }});
        // Cancel carries no handler, so the locale and the table stay unchanged.
        sheet->addAction({KXLocalizedString("Cancel"), AlertAction::Style::Cancel, {}});
        screen->presentViewController(sheet, true);
    } else if (itemOfItems(m_keys, indexPath) == kKeyFaqs && screen->navigationController()) {
        ViewController* page = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                       KXScreenIds::kWebViewController);
        if (!page)
            return;
        KXScreenHandoff::handOff(page, &KXWebPageReceiver::setUrlString, faqUrl());
        page->setTitle(KXLocalizedString("FAQs"));
        screen->navigationController()->pushViewController(page, true);
    }
}

void GeneralController::actionSheetClickedButtonAtIndex(int index) {
    // Ignores indexes outside the two locales, such as a cancel index.
    if (index < 0 || index >= m_languageArr.size())
        return;
    const QString locale = m_languageArr.at(index);
    // Choosing the locale already shown saves and reloads nothing.
    if (m_languageMap.value(locale) == m_language)
        return;
    Settings::saveContentLocale(locale);
    updateItems();
    // With two locales, each accepted choice moves to the other one. Toggling therefore keeps the
    // flag true exactly when the locale differs from the one at opening: en-us to zh-cn sets it,
    // and going back to en-us clears it.
    m_localeChanged = !m_localeChanged;
    // Reloads the table so the detail cell shows the new locale name.
    reloadTable();
}

void GeneralController::onBack() {
    // Listeners hear about a locale change once, when the page is left, not on each pick.
    if (m_localeChanged)
        NotificationCenter::defaultCenter().post(kContentLocaleChanged);
    // Posted on every exit while bullet comments are off, whether or not they were switched off
    // during this visit.
    if (!Settings::getDanMaKuStatus())
        NotificationCenter::defaultCenter().post(kDanMaKuSwitchOff);
}

// ---- Notification and Privacy ----------------------------------------------------------------

void NotificationController::configureController() {
    m_title = KXLocalizedString("Notification");
    m_identifiers = {{kSwitchCell}, {kSwitchCell}};
    m_titles = {{KXLocalizedString("Notify New Comment")}, {KXLocalizedString("Notification Sound Effect")}};
    m_operations = {{kOperationNone}, {kOperationNone}};
    // The keys are the profile field names that handleProfileSwitch sends to the server.
    m_keys = {{QStringLiteral("comment_notify")}, {QStringLiteral("notify_sound_enabled")}};
    // Without a signed-in profile the switches show off.
    if (hasSignedInProfile())
        updateItems();
    observeSwitches();
}

void NotificationController::updateItems() {
    m_items = {{profileFlag(QStringLiteral("comment_notify"))},
               {profileFlag(QStringLiteral("notify_sound_enabled"))}};
}

void PrivacyController::configureController() {
    m_title = KXLocalizedString("Privacy");
    m_identifiers = {{kSwitchCell}};
    m_titles = {{KXLocalizedString("Allow Be Followed")}};
    m_operations = {{kOperationNone}};
    // The key is the profile field sent when the switch flips.
    m_keys = {{QStringLiteral("allow_favorite")}};
    if (hasSignedInProfile())
        updateItems();
    observeSwitches();
}

void PrivacyController::updateItems() {
    m_items = {{profileFlag(QStringLiteral("allow_favorite"))}};
}

// ---- Creation Mode ---------------------------------------------------------------------------

void CreationModeController::configureController() {
    // Creation mode sets no keys or values, so its rows keep nothing and it handles no switch.
    m_title = KXLocalizedString("Creation Mode");
    m_identifiers = {{kSelectedCell, kSelectedCell}};
    m_titles = {{KXLocalizedString("Multilayer Mode"), KXLocalizedString("Single Layer Mode")}};
    m_operations = {{kOperationNone, kOperationNone}};
}

void CreationModeController::registerCells(TableView* tableView) {
    // This page derives from SettingController directly, so it registers the setting cells itself,
    // as SettingProfilePage does.
    SettingCells::registerOn(tableView);
}

namespace SettingPages {

// The strings are the names that pages are looked up by; "SettingController" yields the main page.
void registerPages() {
    SettingController::registerPageClass(QStringLiteral("SettingController"),
                                         [] { return new SettingMainController(); });
    SettingController::registerPageClass(QStringLiteral("GeneralController"),
                                         [] { return new GeneralController(); });
    SettingController::registerPageClass(QStringLiteral("NotificationController"),
                                         [] { return new NotificationController(); });
    SettingController::registerPageClass(QStringLiteral("PrivacyController"),
                                         [] { return new PrivacyController(); });
    SettingController::registerPageClass(QStringLiteral("CreationModeController"),
                                         [] { return new CreationModeController(); });
}

} // namespace SettingPages
