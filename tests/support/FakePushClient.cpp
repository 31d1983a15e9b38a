/*
 * Records the calls a push client gets and plays back the service's side. start keeps the handlers
 * only when no start error is set; completeRegistration, deliverPayload and reportError then call
 * them. destroy drops the handlers and the stored payloads.
 */
#include "FakePushClient.h"

std::optional<KXError> FakePushClient::start(const QString& appId, const QString& appKey,
                                             const QString& appSecret, const QString& appVersion,
                                             PushClientHandlers handlers) {
    ++startCount;
    startArguments = {appId, appKey, appVersion};
    if (startError)
        return startError;
    started_ = true;
    secret_ = appSecret;
    handlers_ = std::move(handlers);
    return std::nullopt;
}

void FakePushClient::destroy() {
    ++destroyCount;
    started_ = false;
    handlers_ = {};
    payloads_.clear();
}

void FakePushClient::completeRegistration() {
    if (started_ && handlers_.registered)
        handlers_.registered(clientId());
}

QString FakePushClient::deliverPayload(const QByteArray& payload) {
    // Ids count up from 1 ("payload-1", "payload-2"); destroy does not reset the counter.
    const QString id = QStringLiteral("payload-%1").arg(nextPayload_++);
    payloads_.insert(id, payload);
    if (handlers_.payloadArrived)
        handlers_.payloadArrived(id, startArguments.value(0));
    return id;
}

void FakePushClient::reportError(const KXError& error) {
    if (handlers_.error)
        handlers_.error(error);
}
