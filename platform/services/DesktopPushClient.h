#pragma once
// The push client on the desktop: started, it listens for payloads that `tessel --push PAYLOAD`
// hands over (PushRelay), keeps each under a new payload id, reports the id to its owner and
// emits the payload. Registration and alias binding are kept locally: there is no push service.
#include "services/PushClient.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class PushRelay;

class DesktopPushClient : public QObject, public PushClient {
    Q_OBJECT
  public:
    static constexpr int kMaxPendingPayloads = 64;

    explicit DesktopPushClient(QObject* parent = nullptr);
    ~DesktopPushClient() override;

    std::optional<KXError> start(const QString& appId, const QString& appKey, const QString& appSecret,
                                 const QString& appVersion, PushClientHandlers handlers) override;
    void destroy() override;
    bool isStarted() const override;
    QString clientId() const override { return clientId_; }
    void registerDeviceToken(const QString& token) override;
    QString deviceToken() const { return deviceToken_; }
    void bindAlias(const QString& alias) override;
    void unbindAlias(const QString& alias) override;
    QString alias() const { return alias_; }
    QByteArray retrievePayload(const QString& payloadId) override;

    // The socket the client listens on; the home folder's by default (tests set their own).
    void setServerName(const QString& name) { serverName_ = name; }
    QString serverName() const;

    // The device token that the desktop gives for remote notifications: 32 bytes, stable per install.
    static QByteArray deviceTokenForThisInstall();

  signals:
    void payloadReceived(const QByteArray& payload);

  private:
    void onPayload(const QByteArray& payload);

    PushRelay* relay_ = nullptr;
    PushClientHandlers handlers_;
    QString serverName_;
    QString appId_;
    QString clientId_;
    QString deviceToken_;
    QString alias_;
    QHash<QString, QByteArray> pending_;
    QStringList pendingOrder_;
};
