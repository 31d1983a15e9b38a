#pragma once
// The push-notification client. The real service does not exist on the desktop: DesktopPushClient
// takes payloads handed over by a second `tessel --push PAYLOAD`; tests use a recording fake.
#include "core/KXError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What the client reports to its owner (the app delegate), always on the main thread.
struct PushClientHandlers {
    std::function<void(const QString& clientId)> registered;
    std::function<void(const QString& payloadId, const QString& appId)> payloadArrived;
    std::function<void(const QString& messageId, int result)> messageSent;
    std::function<void(const KXError& error)> error;
};

class PushClient {
  public:
    static inline const QString kErrorDomain = QStringLiteral("PushClient");
    enum ErrorCode { InvalidCredentials = 1, ChannelUnavailable = 2 };

    virtual ~PushClient() = default;
    // Starts the client; it reports `registered` once it is reachable. An error when it cannot start.
    virtual std::optional<KXError> start(const QString& appId, const QString& appKey,
                                         const QString& appSecret, const QString& appVersion,
                                         PushClientHandlers handlers) = 0;
    virtual void destroy() = 0;
    virtual bool isStarted() const = 0;
    virtual QString clientId() const = 0;
    virtual void registerDeviceToken(const QString& token) = 0;
    virtual void bindAlias(const QString& alias) = 0;
    // The device stops receiving what is sent to the alias (a user who signed out).
    virtual void unbindAlias(const QString& alias) = 0;
    // The payload bytes of a reported payload id, handed out once; empty when unknown.
    virtual QByteArray retrievePayload(const QString& payloadId) = 0;
};
