// Settings: sign-out and the clean-up at sign-in. The sequences delete object-store rows, so
// the store subsystem carries them out through KXLinks::signOut().
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"

void Settings::logout() {
    KXLinks::signOut().logout();
}
void Settings::cleanWhenLogin() {
    KXLinks::signOut().cleanWhenLogin();
}
void Settings::clearUserComics(const QVariant& userId) {
    KXLinks::signOut().clearUserComics(userId);
}
void Settings::clearUserGroups(const QVariant& userId) {
    KXLinks::signOut().clearUserGroups(userId);
}
void Settings::clearCurrentUserComics() {
    KXLinks::signOut().clearCurrentUserComics();
}
void Settings::clearCurrentUserGroups() {
    KXLinks::signOut().clearCurrentUserGroups();
}
bool Settings::comicsExist() {
    return KXLinks::signOut().comicsExist();
}
QString Settings::checkComicOnlyInLocal() {
    return KXLinks::signOut().checkComicOnlyInLocal();
}
