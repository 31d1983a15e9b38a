#pragma once
// Services of higher subsystems that the foundation calls (the server configuration, the
// account manager, the push client, the editor's recent lists). Each subsystem installs its
// implementation at start; until then the defaults answer as a fresh install would.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class JSUserProfile;

namespace KXLinks {

struct ServerLink {
    std::function<QString()> serverURL;    // the configured API base
    std::function<bool()> isStagingServer; // environment "staging"
    std::function<bool()> isUATServer;     // environment "uat"
    std::function<QString()> qiniuServer;  // base of the users' files in cloud storage
    std::function<QString()> qiniuPubilc;  // base of public resource files in cloud storage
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
    std::function<void(const QString& alias)> bindAlias;   // default: nothing (no client yet)
    std::function<void(const QString& alias)> unbindAlias; // default: nothing
};
PushLink& push();

struct EditorLink {
    std::function<QStringList()> keysForRecentData; // per-kind recent keys; default: none
};
EditorLink& editor();

// Sign-out and the clean-up at sign-in run on the object store, which lies above the
// foundation; the store installs them (KXStoreLinks::install). Default: nothing happens.
struct SignOutLink {
    std::function<void()> logout;
    std::function<void()> cleanWhenLogin;
    std::function<void(const QVariant& userId)> clearUserComics;
    std::function<void(const QVariant& userId)> clearUserGroups;
    std::function<void()> clearCurrentUserComics;
    std::function<void()> clearCurrentUserGroups;
    std::function<bool()> comicsExist;
    std::function<QString()> checkComicOnlyInLocal;
};
SignOutLink& signOut();

// Back to the defaults (tests).
void reset();

} // namespace KXLinks
