#include "foundation/KXLinks.h"

#include "core/Preferences.h"

namespace KXLinks {

namespace {
ServerLink serverLink;
AccountLink accountLink;
PushLink pushLink;
EditorLink editorLink;
bool initialised = false;

void installDefaults() {
    serverLink = ServerLink{
        [] { return QString(); },
        [] { return false; },
        [] { return false; },
    };
    accountLink = AccountLink{
        [] { return Preferences::standard().boolValue(QStringLiteral("keyIsLogin")); },
        [] { return std::shared_ptr<JSUserProfile>(); },
        [] {},
        [] { return qint64(0); },
    };
    pushLink = PushLink{[](const QString&) {}};
    editorLink = EditorLink{[] { return QStringList(); }};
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
void reset() {
    installDefaults();
}

} // namespace KXLinks
