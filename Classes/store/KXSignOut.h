#pragma once
// Sign-out and the clean-up at sign-in: the previous user's comics, series, characters,
// downloaded packages, per-user lists, counters and records leave the device's views.
// Drafts that exist only on this device (mode 1) are never deleted: they stay with their author
// and show again when that author signs in. Main thread only.
#include <QString>
#include <QVariant>

class KXSignOut {
  public:
    KXSignOut() = delete;

    static void logout();
    static void cleanWhenLogin();

    // The author's comics that the server can give back (every comic but device-only drafts).
    static void clearUserComics(const QVariant& userId);
    // Every series of the user.
    static void clearUserGroups(const QVariant& userId);
    static void clearCurrentUserComics();
    static void clearCurrentUserGroups();
    static bool comicsExist();
    // The titles of the comics that exist only on this device, "《A》, 《B》"; empty when none.
    // Only reads.
    static QString checkComicOnlyInLocal();

    // The least of the neighbouring services that the sequences call.
    static void removeAllCharacter();                               // every saved character leaves the store
    static void clearAllMessage();                                  // every per-type unread counter 0
    static void removeDaySignRecord();                              // "KeyDaySign"
    static void saveDaySignInAnotherKey(const QVariantMap& reward); // "KeyDaySignRewardData"
    static void saveSevenDaySignReWard(const QVariantMap& reward);  // "KeySevenDayRewardData"

  private:
    static QVariant currentUserId();
};
