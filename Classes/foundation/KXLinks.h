#pragma once
// Services of higher subsystems that the foundation calls (the server configuration, the
// account manager, the push client, the editor's recent lists). Each subsystem installs its
// implementation at start; until then the defaults answer as a fresh install would.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class JSUserProfile;

namespace KXLinks {

struct ServerLink {
    std::function<QString()> serverURL;    // the configured API base
    std::function<bool()> isStagingServer; // environment "staging"
    std::function<bool()> isUATServer;     // environment "uat"
};
ServerLink& server();

struct AccountLink {
    std::function<bool()> isLogin;                                  // default: stored "keyIsLogin"
    std::function<std::shared_ptr<JSUserProfile>()> currentProfile; // default: none
    std::function<void()> logout;                                   // default: nothing
    std::function<qint64()> currentUserId; // user id of the current profile; default: 0
};
AccountLink& account();

struct PushLink {
    std::function<void(const QString& alias)> bindAlias; // default: nothing (no client yet)
};
PushLink& push();

struct EditorLink {
    std::function<QStringList()> keysForRecentData; // per-kind recent keys; default: none
};
EditorLink& editor();

// Back to the defaults (tests).
void reset();

} // namespace KXLinks
