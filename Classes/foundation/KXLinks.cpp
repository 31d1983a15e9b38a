/*
 * Holds one instance of each link struct in file-local globals. Each is filled with fresh-install
 * defaults the first time any accessor runs. The accessors return mutable references, so a
 * subsystem installs its service by assigning the members. reset installs the defaults again,
 * replacing whatever was assigned.
 */
#include "foundation/KXLinks.h"

#include "core/Preferences.h"

namespace KXLinks {

namespace {
ServerLink serverLink;
AccountLink accountLink;
PushLink pushLink;
EditorLink editorLink;
SignOutLink signOutLink;
// Shared by all five accessors: the first accessor called installs every default at once.
bool initialised = false;

void installDefaults() {
    serverLink = ServerLink{
        [] { return QString(); }, [] { return false; },     [] { return false; },
        [] { return QString(); }, [] { return QString(); },
    };
    // Before the account manager installs its own, login state comes from the stored "keyIsLogin"
    // preference.
    accountLink = AccountLink{
        [] { return Preferences::standard().boolValue(QStringLiteral("keyIsLogin")); },
        [] { return std::shared_ptr<JSUserProfile>(); },
        [] {},
        [] { return qint64(0); },
    };
    pushLink = PushLink{[](const QString&) {}, [](const QString&) {}};
    editorLink = EditorLink{[] { return QStringList(); }};
    signOutLink = SignOutLink{
        [] {}, [] {}, [](const QVariant&) {}, [](const QVariant&) {},
        [] {}, [] {}, [] { return false; },   [] { return QString(); },
    };
    // Set only after every struct is assigned, so ensure never sees a half-installed set.
    initialised = true;
}

void ensure() {
    if (!initialised)
        installDefaults();
}
} // namespace

ServerLink& server() {
    ensure();
    return serverLink;
}
AccountLink& account() {
    ensure();
    return accountLink;
}
PushLink& push() {
    ensure();
    return pushLink;
}
EditorLink& editor() {
    ensure();
    return editorLink;
}
SignOutLink& signOut() {
    ensure();
    return signOutLink;
}
void reset() {
    // Overwrites every installed member, including ones assigned one by one, without checking
    // initialised.
    installDefaults();
}

} // namespace KXLinks
