/*
 * Both ends of a local-socket handoff. The listening side buffers each connection until it holds
 * one frame (a 4-byte big-endian length, then a UTF-8 payload), answers one byte, 'A' or 'R',
 * closes the connection and emits payloadReceived or payloadRejected. send is the blocking sender:
 * it checks the payload, writes the frame and waits for the answer byte. Before listening, a probe
 * connection tells whether a running instance already owns the name.
 */
#include "services/PushRelay.h"

#include "core/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

namespace {
// Counted from when a connection is accepted, not from its last byte.
constexpr int kConnectionTimeoutMs = 5000;
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
} // namespace

PushRelay::PushRelay(QObject* parent) : QObject(parent) {}

PushRelay::~PushRelay() {
    close();
}

QString PushRelay::serverName(const QString& home) {
    const QString folder = QDir(home.isEmpty() ? AppPaths::home() : home).absolutePath();
    // The first 16 hex characters of the SHA-1 of the absolute folder path, so the same folder
    // always gives the same name.
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tessel-push-") + QString::fromLatin1(digest);
}

bool PushRelay::listen(const QString& name, QString* error) {
    // Listening again on a listening relay first drops its server and open connections.
    close();
    {
        // A socket that answers belongs to a running instance; one that does not is stale.
        QLocalSocket probe;
        probe.connectToServer(name);
        // A server that accepts within 200 ms counts as running.
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            if (error)
                *error = QStringLiteral("Another instance already receives pushes for this home folder.");
            return false;
        }
    }
    // Clears a leftover socket from an instance that did not answer, so the new server can bind
    // the name.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    // Only the current user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxConnections);
    if (!server_->listen(name)) {
        if (error)
            *error = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &PushRelay::onNewConnection);
    return true;
}

bool PushRelay::isListening() const {
    return server_ && server_->isListening();
}

void PushRelay::close() {
    for (auto it = buffers_.begin(); it != buffers_.end(); ++it) {
        // Disconnected before abort, so the disconnected handler cannot erase from buffers_ during
        // this loop.
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
    buffers_.clear();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
}

bool PushRelay::isAcceptable(const QByteArray& payload) {
    // Empty, oversized or NUL-containing payloads are refused before decoding.
    if (payload.isEmpty() || payload.size() > kMaxPayload || payload.contains('\0'))
        return false;
    // Stateless, so an incomplete trailing sequence counts as an error rather than waiting for
    // more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(payload);
    return !decoder.hasError();
}

void PushRelay::onNewConnection() {
    // Once close has run there is no server, and the loop ends.
    while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        // Connections beyond the limit are dropped with no answer byte.
        if (buffers_.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        buffers_.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
            // remove returns how many entries it erased, so a socket that finish already handled
            // is not deleted twice.
            if (buffers_.remove(socket))
                socket->deleteLater();
        });
        // A sender that never finishes its frame is cut off.
        QTimer::singleShot(kConnectionTimeoutMs, socket, [this, socket]() {
            // The timer is a child of the socket, so it dies with it; the buffer check skips
            // sockets already finished.
            if (buffers_.contains(socket))
                finish(socket, false);
        });
        // Reads anything that arrived before the signals were connected.
        onReadyRead(socket);
    }
}

void PushRelay::onReadyRead(QLocalSocket* socket) {
    auto it = buffers_.find(socket);
    if (it == buffers_.end())
        return;
    it->append(socket->readAll());
    // Waits until the 4-byte length header is complete.
    if (it->size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(it->constData());
    // A length of 0 or above kMaxPayload is refused as soon as the header arrives.
    if (length == 0 || length > quint32(kMaxPayload) || it->size() > 4 + kMaxPayload) {
        finish(socket, false);
        return;
    }
    // Not all bytes yet; the timeout cuts off a frame that never completes.
    if (quint32(it->size()) < 4 + length)
        return;
    if (quint32(it->size()) > 4 + length) { // bytes after the frame: not our protocol
        finish(socket, false);
        return;
    }
    const QByteArray payload = it->mid(4);
    const bool accepted = isAcceptable(payload);
    finish(socket, accepted);
    if (accepted)
        emit payloadReceived(payload);
}

void PushRelay::finish(QLocalSocket* socket, bool accepted) {
    // A second finish for the same socket, such as the timer after completion, does nothing.
    if (!buffers_.remove(socket))
        return;
    // Disconnected first so disconnectFromServer cannot trigger the handler that deletes the
    // socket again.
    socket->disconnect(this);
    // The answer is written and flushed before the connection closes, so the sender can read it.
    socket->write(QByteArray(1, accepted ? kAccepted : kRefused));
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    if (!accepted)
        emit payloadRejected();
}

bool PushRelay::send(const QString& name, const QByteArray& payload, int timeoutMs, QString* error) {
    // Stores the message when asked for one and always yields false.
    auto failed = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The same check the receiver applies, so a bad payload fails before any connection.
    if (!isAcceptable(payload))
        return failed(QStringLiteral("The payload is empty, too long or not UTF-8 text."));
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return failed(QStringLiteral("No running instance receives pushes for this home folder."));
    QByteArray frame(4, '\0');
    // A 5-byte payload gets the header bytes 00 00 00 05.
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame.append(payload);
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return failed(QStringLiteral("The payload could not be sent."));
    // Each wait may take up to timeoutMs, so the whole call can take several times the timeout.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return failed(QStringLiteral("The running instance did not answer."));
    }
    const char answer = socket.read(1).at(0);
    socket.disconnectFromServer();
    // Any byte other than 'A' counts as a refusal.
    if (answer != kAccepted)
        return failed(QStringLiteral("The running instance refused the payload."));
    return true;
}
