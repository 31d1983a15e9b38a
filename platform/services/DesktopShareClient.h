#pragma once
// The share-and-login client on the desktop: keeps the registration, has no platform apps, and
// answers every share and sign-in with a "not available" error.
#include "services/ShareClient.h"

#include <QHash>

class DesktopShareClient : public ShareClient {
  public:
    void registerApp(const QString& appKey) override;
    QString appKey() const { return appKey_; }
    void setPlatform(SharePlatform platform, const SharePlatformKeys& keys) override;
    bool isConfigured(SharePlatform platform) const override;
    bool isInstalled(SharePlatform platform) const override;
    void share(SharePlatform platform, const ShareContent& content, ShareCompletion completion) override;
    void authorize(SharePlatform platform, AuthCompletion completion) override;
    void cancelAuthorization(SharePlatform platform) override;
    bool isAuthorized(SharePlatform platform) const override;
    bool handleOpenURL(const QUrl& url) override;

    static KXError notAvailableError(SharePlatform platform);
    static QString platformName(SharePlatform platform);

  private:
    QString appKey_;
    QHash<int, SharePlatformKeys> platforms_;
};
