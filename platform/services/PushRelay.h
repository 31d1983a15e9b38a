#pragma once
// Hands push payloads from a second process to the running app over a local socket named after
// the home folder, so two homes never cross. Only the same user can connect; a payload is framed
// by its length, must be UTF-8 text without NUL and at most kMaxPayload bytes; anything else is
// dropped and answered with a refusal.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class PushRelay : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxPayload = 4096;
    static constexpr int kMaxConnections = 8;

    explicit PushRelay(QObject* parent = nullptr);
    ~PushRelay() override;

    // The socket name for a home folder (AppPaths::home() by default).
    static QString serverName(const QString& home = {});
    // Listens; false with a reason when another instance already listens there or the socket fails.
    bool listen(const QString& name, QString* error = nullptr);
    bool isListening() const;
    void close();

    // Blocking send for the second process: true when the running app accepted the payload.
    static bool send(const QString& name, const QByteArray& payload, int timeoutMs = 3000,
                     QString* error = nullptr);
    static bool isAcceptable(const QByteArray& payload);

  signals:
    void payloadReceived(const QByteArray& payload);
    void payloadRejected();

  private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void finish(QLocalSocket* socket, bool accepted);

    QLocalServer* server_ = nullptr;
    QHash<QLocalSocket*, QByteArray> buffers_;
};
