#pragma once
// A recording share-and-login client for tests: keeps every call, answers what the test sets,
// completing on the main thread after the call returns, as a real client does.
#include "services/ShareClient.h"

#include <QList>
#include <QSet>

inline size_t qHash(SharePlatform platform, size_t seed = 0) {
    return ::qHash(int(platform), seed);
}

class FakeShareClient : public ShareClient {
  public:
    struct PlatformCall {
        SharePlatform platform;
        SharePlatformKeys keys;
    };
    struct ShareCall {
        SharePlatform platform;
        ShareContent content;
    };

    QString appKey;
    QList<PlatformCall> platforms; // setPlatform calls, in order
    QList<ShareCall> shares;
    QList<SharePlatform> authorizations;
    QList<SharePlatform> cancelledAuthorizations;
    QList<QUrl> openedUrls;

    QSet<SharePlatform> installed;
    QSet<SharePlatform> authorized;    // held authorizations: a successful authorize adds, a cancel removes
    std::optional<KXError> shareError; // nullopt: shares succeed
    std::optional<ShareUser> authUser; // set: sign-in succeeds with it
    std::optional<KXError> authError;  // used when authUser is not set
    bool handlesUrls = false;

    void registerApp(const QString& key) override { appKey = key; }
    void setPlatform(SharePlatform platform, const SharePlatformKeys& keys) override;
    bool isConfigured(SharePlatform platform) const override;
    bool isInstalled(SharePlatform platform) const override { return installed.contains(platform); }
    void share(SharePlatform platform, const ShareContent& content, ShareCompletion completion) override;
    void authorize(SharePlatform platform, AuthCompletion completion) override;
    void cancelAuthorization(SharePlatform platform) override {
        cancelledAuthorizations.append(platform);
        authorized.remove(platform);
    }
    bool isAuthorized(SharePlatform platform) const override { return authorized.contains(platform); }
    bool handleOpenURL(const QUrl& url) override;
};
