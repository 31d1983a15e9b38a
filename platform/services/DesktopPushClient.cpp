/*
 * Wraps a PushRelay: start checks the credentials, listens on the server name, derives the client
 * id and posts the registered callback. Each payload from the relay is kept under a new UUID in
 * pending_, with arrival order in pendingOrder_, then emitted and reported to the handlers;
 * retrievePayload removes it. destroy, also run by the destructor, drops the relay and handlers. A
 * destroyed client can start again, since isStarted follows the relay.
 */
#include "services/DesktopPushClient.h"

#include "core/Device.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "services/PushRelay.h"

#include <QCryptographicHash>
#include <QUuid>

DesktopPushClient::DesktopPushClient(QObject* parent) : QObject(parent) {}

DesktopPushClient::~DesktopPushClient() {
    destroy();
}

QString DesktopPushClient::serverName() const {
    // An unset name falls back to the name derived from the home folder.
    return serverName_.isEmpty() ? PushRelay::serverName() : serverName_;
}

QByteArray DesktopPushClient::deviceTokenForThisInstall() {
    // SHA-256 gives 32 bytes, and the same install UUID always gives the same token.
    return QCryptographicHash::hash(Device::installUUID().toUtf8(), QCryptographicHash::Sha256);
}

std::optional<KXError> DesktopPushClient::start(const QString& appId, const QString& appKey,
                                                const QString& appSecret, const QString& appVersion,
                                                PushClientHandlers handlers) {
    Q_UNUSED(appVersion);
    // Starting twice returns success and keeps the first handlers.
    if (isStarted())
        return std::nullopt;
    if (appId.trimmed().isEmpty() || appKey.trimmed().isEmpty() || appSecret.trimmed().isEmpty())
        return KXError(kErrorDomain, InvalidCredentials,
                       QStringLiteral("The push client needs an app id, key and secret."));
    relay_ = new PushRelay(this);
    QString reason;
    // Fails, for example, when another instance already answers on this name.
    if (!relay_->listen(serverName(), &reason)) {
        delete relay_;
        relay_ = nullptr;
        return KXError(kErrorDomain, ChannelUnavailable, reason);
    }
    connect(relay_, &PushRelay::payloadReceived, this, &DesktopPushClient::onPayload);
    handlers_ = std::move(handlers);
    appId_ = appId;
    // The client id is the hex MD5 of "appId:installUUID", 32 characters, stable per app and
    // install.
    clientId_ = QString::fromLatin1(
        QCryptographicHash::hash((appId + QLatin1Char(':') + Device::installUUID()).toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex());
    // Registration is reported asynchronously, as a real service would.
    Dispatch::main(this, [this]() {
        // Checked when the posted call runs, since destroy may have happened in between.
        if (isStarted() && handlers_.registered)
            handlers_.registered(clientId_);
    });
    return std::nullopt;
}

void DesktopPushClient::destroy() {
    if (relay_) {
        // Disconnected first so a relay that is closing cannot deliver into onPayload.
        relay_->disconnect(this);
        relay_->close();
        relay_->deleteLater();
        relay_ = nullptr;
    }
    // The device token and alias are kept across destroy.
    handlers_ = {};
    clientId_.clear();
    pending_.clear();
    pendingOrder_.clear();
}

bool DesktopPushClient::isStarted() const {
    return relay_ && relay_->isListening();
}

void DesktopPushClient::registerDeviceToken(const QString& token) {
    deviceToken_ = token;
}

void DesktopPushClient::bindAlias(const QString& alias) {
    alias_ = alias;
}

void DesktopPushClient::unbindAlias(const QString& alias) {
    if (alias_ == alias)
        alias_.clear();
}

QByteArray DesktopPushClient::retrievePayload(const QString& payloadId) {
    // An unknown or already retrieved id gives an empty array and changes nothing.
    pendingOrder_.removeOne(payloadId);
    return pending_.take(payloadId);
}

void DesktopPushClient::onPayload(const QByteArray& payload) {
    const QString payloadId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pending_.insert(payloadId, payload);
    pendingOrder_.append(payloadId);
    // Payloads nobody fetched are dropped oldest first.
    while (pendingOrder_.size() > kMaxPendingPayloads)
        pending_.remove(pendingOrder_.takeFirst());
    // Emitted before the handler runs; with 64 payloads pending, the 65th evicts the oldest.
    emit payloadReceived(payload);
    if (handlers_.payloadArrived)
        handlers_.payloadArrived(payloadId, appId_);
}
