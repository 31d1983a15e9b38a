#pragma once
// A recording push client for tests of the app delegate and the settings that bind the alias.
#include "services/PushClient.h"

#include <QHash>
#include <QStringList>

class FakePushClient : public PushClient {
  public:
    // What start() answers; nullopt starts the client.
    std::optional<KXError> startError;
    int startCount = 0;
    int destroyCount = 0;
    QStringList startArguments; // app id, app key, app version of the last start (never the secret)
    QStringList deviceTokens;
    QStringList aliases;
    QStringList unboundAliases;

    std::optional<KXError> start(const QString& appId, const QString& appKey, const QString& appSecret,
                                 const QString& appVersion, PushClientHandlers handlers) override;
    void destroy() override;
    bool isStarted() const override { return started_; }
    QString clientId() const override { return started_ ? QStringLiteral("fake-client-id") : QString(); }
    void registerDeviceToken(const QString& token) override { deviceTokens.append(token); }
    void bindAlias(const QString& alias) override { aliases.append(alias); }
    void unbindAlias(const QString& alias) override { unboundAliases.append(alias); }
    QByteArray retrievePayload(const QString& payloadId) override { return payloads_.take(payloadId); }

    // Drives the handlers as the service would.
    void completeRegistration();
    QString deliverPayload(const QByteArray& payload); // returns the payload id
    void reportError(const KXError& error);
    bool hasSecret() const { return !secret_.isEmpty(); }

  private:
    bool started_ = false;
    QString secret_;
    PushClientHandlers handlers_;
    QHash<QString, QByteArray> payloads_;
    int nextPayload_ = 1;
};
