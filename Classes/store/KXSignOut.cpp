/*
 * Removes the leaving user's data from settings, preferences and the main object store at
 * sign-out, and a similar set at sign-in. logout and cleanWhenLogin are fixed sequences of the
 * small helpers below. Store deletions go through deleteRows, which fetches, deletes and saves on
 * the main context. Comic and series deletion is keyed by currentUserId, which reads the account
 * link and treats 0 as no user.
 */
#include "store/KXSignOut.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "store/KXCharacter.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "store/KXPackage.h"

namespace {

// Deletes the rows and saves; nothing happens when the fetch gives none or fails.
void deleteRows(const FetchRequest& request, const char* failureLine) {
    auto context = KXCoreDataController::mainContext();
    if (!context)
        return;
    KXError error;
    const QList<ManagedObjectPtr> rows = context->fetch(request, &error);
    // A failed or empty fetch returns without logging; only a failed save is logged, with the
    // caller's line.
    if (error.code != 0 || rows.isEmpty())
        return;
    for (const auto& row : rows)
        context->deleteObject(row);
    if (!context->save(&error))
        KXLog(QString::fromLatin1(failureLine), error);
}

} // namespace

void KXSignOut::logout() {
    // Before the id goes: the user who leaves must stop receiving pushes here.
    Settings::unbindPushAliasWithUserId(Settings::getUserId());
    Settings::removeSettingsSFX();
    Settings::removeUserId();
    Settings::removeInstallToken();
    Settings::removeCardGameFreeFlag();
    // These read the id through the account link, so they run before the link's own logout below.
    // Once that id is 0 they delete nothing.
    clearCurrentUserComics();
    clearCurrentUserGroups();
    Settings::removeUserProfile();
    Settings::resetDefaults();
    Settings::OnlyInLocalDraftCountZero();
    Settings::setLogin(false);
    // The account link's logout is optional and is called only when set.
    if (KXLinks::account().logout)
        KXLinks::account().logout();
    JSUserProfile::removePurchaseList();
    JSUserProfile::removePackagesDownloadedList();
    KXPackage::clearPackages();
    clearAllMessage();
    Settings::unreadNumberZeroWith(QString::fromLatin1(SettingsKey::UnreadNumber));
    Settings::clearTaskSignDays();
    Settings::removeMyTask();
    removeDaySignRecord();
    Settings::savePackageSearchHistory({});
    removeAllCharacter();
    // Another user's shop searches are not this user's history.
    Preferences::standard().remove(QString::fromLatin1(SettingsKey::ShopUserHistory));
}

// Runs the same counter, package, message, task and character clean-up as logout. It leaves the
// user id, install token, profile, login flag and that user's comics and series alone, and empties
// both sign reward records.
void KXSignOut::cleanWhenLogin() {
    Settings::OnlyInLocalDraftCountZero();
    Settings::resetDefaults();
    JSUserProfile::removePurchaseList();
    JSUserProfile::removePackagesDownloadedList();
    KXPackage::clearPackages();
    clearAllMessage();
    Settings::unreadNumberZeroWith(QString::fromLatin1(SettingsKey::UnreadNumber));
    Settings::clearTaskSignDays();
    Settings::removeMyTask();
    removeDaySignRecord();
    // Empty maps are written rather than the keys removed, so both reward keys remain with no
    // entries.
    saveDaySignInAnotherKey({});
    saveSevenDaySignReWard({});
    removeAllCharacter();
    Preferences::standard().remove(QString::fromLatin1(SettingsKey::ShopUserHistory));
}

void KXSignOut::clearUserComics(const QVariant& userId) {
    // Both an invalid variant and a null one mean no user, so nothing is deleted.
    if (!userId.isValid() || userId.isNull())
        return; // nobody to clear for
    // Device-only drafts (mode 1) cannot be fetched again: they stay with their author.
    const Predicate notDeviceOnly =
        Predicate::isNull(QStringLiteral("mode")) || Predicate::notEqual(QStringLiteral("mode"), 1);
    deleteRows(FetchRequest(KXComic::entityName(),
                            Predicate::equal(QStringLiteral("author_id"), userId) && notDeviceOnly),
               "clear user comics fail %@");
}

void KXSignOut::clearUserGroups(const QVariant& userId) {
    if (!userId.isValid() || userId.isNull())
        return;
    deleteRows(FetchRequest(KXGroup::entityName(), Predicate::equal(QStringLiteral("user_id"), userId)),
               "clear user groups fail %@");
}

void KXSignOut::clearCurrentUserComics() {
    clearUserComics(currentUserId());
}

void KXSignOut::clearCurrentUserGroups() {
    clearUserGroups(currentUserId());
}

// Counts every comic of the current author, device-only drafts included.
bool KXSignOut::comicsExist() {
    auto context = KXCoreDataController::mainContext();
    const QVariant userId = currentUserId();
    if (!context || !userId.isValid())
        return false;
    KXError error;
    const qint64 n = context->count(
        FetchRequest(KXComic::entityName(), Predicate::equal(QStringLiteral("author_id"), userId)), &error);
    // A negative count is logged and, like 0, gives false.
    if (n < 0)
        KXLog("check comics existen failed %@", error);
    return n > 0;
}

QString KXSignOut::checkComicOnlyInLocal() {
    auto context = KXCoreDataController::mainContext();
    if (!context)
        return {};
    KXError error;
    // Matches mode-1 comics of every author, not only the current user's.
    const QList<ManagedObjectPtr> rows = context->fetch(
        FetchRequest(KXComic::entityName(), Predicate::equal(QStringLiteral("mode"), 1)), &error);
    // A failed fetch is only logged; the titles are built from whatever rows came back.
    if (error.code != 0)
        KXLog("check comics only in local failed %@", error);
    if (rows.isEmpty())
        return {};
    QString titles;
    for (const auto& row : rows)
        titles +=
            KXLocalizedString("《%1》").arg(row->stringValue(QStringLiteral("title"))) + QStringLiteral(", ");
    // Each title is followed by ", " and the last one is cut off. For example, A and B give "《A》,
    // 《B》".
    titles.chop(2);
    return titles;
}

void KXSignOut::removeAllCharacter() {
    // A request with no predicate: every character in the store, whoever made it.
    deleteRows(FetchRequest(KXCharacter::entityName()), "save fail %@");
}

void KXSignOut::clearAllMessage() {
    // Eight unread counters are zeroed one key at a time; the total counter is reset separately by
    // the sequences.
    for (const char* key : {"KeyUnreadFollow", "KeyUnreadComment", "KeyUnreadLike", "KeyUnreadShare",
                            "KeyUnreadNotice", "KeyUnreadGift", "KeyUnreadMall", "KeyUnreadSYSTEM"})
        Settings::unreadNumberZeroWith(QString::fromLatin1(key));
}

void KXSignOut::removeDaySignRecord() {
    Preferences::standard().remove(QString::fromLatin1(SettingsKey::DaySign));
    Preferences::standard().synchronize();
}

void KXSignOut::saveDaySignInAnotherKey(const QVariantMap& reward) {
    Preferences::standard().setValue(QStringLiteral("KeyDaySignRewardData"), reward);
    Preferences::standard().synchronize();
}

void KXSignOut::saveSevenDaySignReWard(const QVariantMap& reward) {
    Preferences::standard().setValue(QStringLiteral("KeySevenDayRewardData"), reward);
    Preferences::standard().synchronize();
}

QVariant KXSignOut::currentUserId() {
    // A missing link and an id of 0 both give an invalid variant, which the clear and count
    // methods treat as no user.
    const qint64 id = KXLinks::account().currentUserId ? KXLinks::account().currentUserId() : 0;
    return id != 0 ? QVariant(qlonglong(id)) : QVariant();
}
