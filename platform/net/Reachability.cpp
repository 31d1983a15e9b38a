/*
 * Tracks whether the network is reachable, and over what, with one shared instance parented to the
 * application. Backend notifications and a 5-second poll both call refresh, which reads the
 * system, compares the result with the last reading and emits statusChanged only when it differs
 * and no override is set. setOverride emits on its own when the effective status changes.
 * systemStatus prefers the QNetworkInformation reading and falls back to scanning interfaces when
 * there is no backend or it reports Unknown.
 */
#include "net/Reachability.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

namespace {
// A QPointer turns null when the instance is destroyed, so the next shared() call builds a new one
// and running() returns null until then.
QPointer<Reachability> g_running;
} // namespace

Reachability& Reachability::shared() {
    if (!g_running)
        g_running = new Reachability(QCoreApplication::instance());
    return *g_running;
}

Reachability* Reachability::running() {
    return g_running.data();
}

Reachability::Reachability(QObject* parent) : QObject(parent) {
    // The three signals are connected only when a backend that reports reachability loads;
    // otherwise m_hasBackend stays false and only polling remains.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            m_hasBackend = true;
            connect(info, &QNetworkInformation::reachabilityChanged, this, &Reachability::refresh);
            connect(info, &QNetworkInformation::transportMediumChanged, this, &Reachability::refresh);
            connect(info, &QNetworkInformation::isMeteredChanged, this, &Reachability::refresh);
        }
    }
    // Without a backend, or while it cannot tell, the interfaces are looked at again now and then.
    m_poll = new QTimer(this);
    m_poll->setInterval(5000);
    connect(m_poll, &QTimer::timeout, this, &Reachability::refresh);
    // The poll timer starts in every case, with or without a backend.
    m_poll->start();
    // The first reading is stored here without a signal, so later refreshes emit only on a real
    // change.
    m_last = systemStatus();
}

Reachability::Status Reachability::status() const {
    return m_override ? *m_override : systemStatus();
}

void Reachability::setOverride(std::optional<Status> status) {
    // The before and after values compare effective status, so an override equal to the current
    // real status emits nothing.
    const Status before = this->status();
    m_override = status;
    const Status after = this->status();
    if (after != before)
        emit statusChanged(after);
}

void Reachability::refresh() {
    const Status now = systemStatus();
    const bool changed = now != m_last;
    m_last = now;
    // While an override is set, readings still update m_last but are not emitted; clearing the
    // override emits from setOverride if the real status differs.
    if (changed && !m_override)
        emit statusChanged(now);
}

Reachability::Status Reachability::fromSystem(int reachability, int transportMedium) {
    switch (QNetworkInformation::Reachability(reachability)) {
    case QNetworkInformation::Reachability::Disconnected:
        return NotReachable;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        // For example, Online over Cellular gives ReachableViaWWAN, and Online over Ethernet or an
        // unknown medium gives ReachableViaWiFi.
        return QNetworkInformation::TransportMedium(transportMedium) ==
                       QNetworkInformation::TransportMedium::Cellular
                   ? ReachableViaWWAN
                   : ReachableViaWiFi;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Unknown;
}

Reachability::Status Reachability::systemStatus() const {
    if (m_hasBackend) {
        if (const QNetworkInformation* info = QNetworkInformation::instance()) {
            // Without transport-medium support the medium counts as Unknown, so any reachable
            // state maps to Wi-Fi.
            const int medium = info->supports(QNetworkInformation::Feature::TransportMedium)
                                   ? int(info->transportMedium())
                                   : int(QNetworkInformation::TransportMedium::Unknown);
            const Status status = fromSystem(int(info->reachability()), medium);
            // An Unknown backend reading falls through to the interface scan instead of being
            // returned.
            if (status != Unknown)
                return status;
        }
    }
    return interfaceStatus();
}

Reachability::Status Reachability::interfaceStatus() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The first interface that is up, running, not loopback and has an address counts as Wi-Fi;
    // this scan cannot report a cellular link.
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        if (!interface.addressEntries().isEmpty())
            return ReachableViaWiFi;
    }
    return NotReachable;
}
