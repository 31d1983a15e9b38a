/*
 * Two message handlers watch Qt's log for painter warnings. Recorders form a stack through
 * innermost and m_outer, guarded by recorderMutex. The outermost recorder installs handle and puts
 * back the earlier handler when it is destroyed; handle adds each matching message to every live
 * recorder and then passes it on. The guard, installed by the test main, fails the running test on
 * each match and forwards to the handler it replaced.
 */
#include "support/PainterWarnings.h"

#include <QMutex>
#include <gtest/gtest.h>

namespace PainterWarnings {

namespace {

QMutex recorderMutex;
Recorder* innermost = nullptr;
QtMessageHandler beforeRecorders = nullptr;
QtMessageHandler beforeGuard = nullptr;

void guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isPainterWarning(message))
        ADD_FAILURE() << "Painter warning: " << message.toStdString();
    if (beforeGuard)
        beforeGuard(type, context, message);
}

} // namespace

bool isPainterWarning(const QString& message) {
    return message.contains(QLatin1String("QPainter")) ||
           message.contains(QLatin1String("Painter not active")) ||
           message.contains(QLatin1String("paint device"));
}

Recorder::Recorder() {
    QMutexLocker lock(&recorderMutex);
    m_outer = innermost;
    innermost = this;
    if (!m_outer)
        beforeRecorders = qInstallMessageHandler(&Recorder::handle);
}

Recorder::~Recorder() {
    QMutexLocker lock(&recorderMutex);
    innermost = m_outer;
    if (!m_outer)
        qInstallMessageHandler(beforeRecorders);
}

std::string Recorder::summary() const {
    QStringList distinct = m_messages;
    distinct.removeDuplicates();
    // Counts every message but lists at most four distinct ones; for example, six warnings with
    // two distinct texts give "6 painter warnings, first: a | b".
    return QStringLiteral("%1 painter warnings, first: %2")
        .arg(m_messages.size())
        .arg(distinct.mid(0, 4).join(QLatin1String(" | ")))
        .toStdString();
}

void Recorder::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The next handler is read under the lock and called after it is released, so a handler that
    // logs again can re-enter handle without locking the held mutex a second time.
    QtMessageHandler next = nullptr;
    {
        QMutexLocker lock(&recorderMutex);
        if (isPainterWarning(message)) {
            for (Recorder* r = innermost; r; r = r->m_outer)
                r->m_messages.append(message);
        }
        next = beforeRecorders;
    }
    if (next)
        next(type, context, message);
}

void installGuard() {
    beforeGuard = qInstallMessageHandler(&guard);
}

} // namespace PainterWarnings
