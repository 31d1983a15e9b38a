/*
 * Fills the foundation's sign-out link with KXSignOut's static methods, so foundation code reaches
 * the store's clean-up through that link.
 */
#include "store/KXStoreLinks.h"

#include "foundation/KXLinks.h"
#include "store/KXSignOut.h"

void KXStoreLinks::install() {
    // The eight functions are given by position, so their order must match the one SignOutLink
    // expects.
    KXLinks::signOut() = KXLinks::SignOutLink{
        &KXSignOut::logout,          &KXSignOut::cleanWhenLogin,         &KXSignOut::clearUserComics,
        &KXSignOut::clearUserGroups, &KXSignOut::clearCurrentUserComics, &KXSignOut::clearCurrentUserGroups,
        &KXSignOut::comicsExist,     &KXSignOut::checkComicOnlyInLocal,
    };
}
