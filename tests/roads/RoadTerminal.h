#pragma once
// What the terminal of `scripts/run` shows while a road runs: the lines the app and the test server log
// (the server on its own thread), in order. Every line still goes on to the handler installed before.
//
//     RoadTerminal terminal;
//     ... the road ...
//     const QString line = terminal.waitForLine(app, QStringLiteral("13900000777"));
//
// One at a time; it outlives nothing it records from (make it after the RoadApp, so it goes first).
#include "RoadApp.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class RoadTerminal {
  public:
    RoadTerminal() {
        QMutexLocker lock(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&RoadTerminal::handle);
    }
    ~RoadTerminal() {
        qInstallMessageHandler(m_previous);
        QMutexLocker lock(&mutex());
        current() = nullptr;
    }
    RoadTerminal(const RoadTerminal&) = delete;
    RoadTerminal& operator=(const RoadTerminal&) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex());
        return m_lines;
    }
    // The first line that holds `text`, waited for while the app runs; empty when none came.
    QString waitForLine(RoadApp& app, const QString& text, int timeoutMs = 10000) const {
        QString found;
        app.waitUntil(
            [&] {
                for (const QString& line : lines())
                    if (line.contains(text))
                        return !(found = line).isEmpty();
                return false;
            },
            timeoutMs);
        return found;
    }

  private:
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static RoadTerminal*& current() {
        static RoadTerminal* terminal = nullptr;
        return terminal;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QtMessageHandler next = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (RoadTerminal* terminal = current()) {
                terminal->m_lines.append(message);
                next = terminal->m_previous;
            }
        }
        if (next)
            next(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
