#pragma once
// A static-file HTTP server on the loopback interfaces (127.0.0.1 and ::1), answering on its own
// thread. It serves an allow-list of folders of one root folder, answers GET only, checks the
// Host header, sends whole files (Range is ignored) with a short cache age.
//
// Any local program can connect, so a connection is held to limits: a request head must arrive whole
// within a deadline however slowly its bytes come, a connection may hold only so much unread input
// (a client that keeps sending while it never reads is cut off), a closing connection reads what is
// still on its way only briefly, and only so many connections are served at once (a new one takes
// the place of the one idle longest).
#include "core/KXError.h"

#include <QtGlobal>

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QThread;
class HttpListener;

struct LocalHttpLimits {
    int headDeadlineMs = 10 * 1000;      // from the connection (or the last answer) to a whole head
    int responseIdleMs = 30 * 1000;      // an answer that moves no byte for this long is cut off
    int maxConnections = 32;             // served at once; at the cap the one idle longest is closed
    qint64 maxBufferedBytes = 64 * 1024; // unread input a connection may hold (heads are 32 KiB at most)
    int drainMs = 2 * 1000;              // after its last answer, a connection reads and drops input
    qint64 maxDrainBytes = 1024 * 1024;  // for this long and this much at most, then it is cut off
};

class LocalHttpServer {
  public:
    static inline const QString kErrorDomain = QStringLiteral("LocalHttpServer");
    enum ErrorCode { PortUnavailable = 1, AlreadyRunning = 2 };

    LocalHttpServer();
    ~LocalHttpServer(); // stops the server
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Settings read by start(); changing them while running has no effect.
    void setRoot(const QString& root) { m_root = root; }
    void setAllowedFolders(const QStringList& folders) { m_folders = folders; }
    void setCacheAge(int seconds) { m_cacheAge = seconds; }
    // Files of that folder are served only under names matching the pattern (StaticFileResolver).
    void setNamePattern(const QString& folder, const QRegularExpression& pattern) {
        m_namePatterns.append({folder, pattern});
    }
    void setLimits(const LocalHttpLimits& limits) { m_limits = limits; }

    // Listens on port (0: a free one) on 127.0.0.1 and, where the host has IPv6, on ::1.
    // A port taken on either address is a failure: nothing listens then, and the error says why.
    std::optional<KXError> start(quint16 port);
    void stop();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString root() const { return m_root; }
    // The origins pages of this server have: http://localhost:P, http://127.0.0.1:P, http://[::1]:P.
    QList<QUrl> origins() const;
    // http://localhost:P/<path>
    QUrl url(const QString& path) const;

  private:
    QString m_root;
    QStringList m_folders;
    QList<QPair<QString, QRegularExpression>> m_namePatterns;
    int m_cacheAge = 1;
    LocalHttpLimits m_limits;
    quint16 m_port = 0;
    QThread* m_thread = nullptr;
    HttpListener* m_listener = nullptr; // lives on m_thread
};
