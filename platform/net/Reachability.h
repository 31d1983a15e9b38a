#pragma once
// Whether the network can be reached and over what: Wi-Fi (a wired connection counts as Wi-Fi) or a
// cellular link. Uses QNetworkInformation where a backend reports; otherwise a non-loopback interface
// that is up counts as Wi-Fi, checked again every few seconds. Tests set an override.
#include <QObject>
#include <optional>

class QTimer;

class Reachability : public QObject {
    Q_OBJECT
  public:
    // The values the app compares against (Wi-Fi is 2).
    enum Status { Unknown = -1, NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };
    Q_ENUM(Status)

    // The app's monitor, made by its first reader; running() is it, or null before that.
    static Reachability& shared();
    static Reachability* running();
    explicit Reachability(QObject* parent = nullptr);

    Status status() const;
    bool isReachable() const { return status() > NotReachable; }
    bool isReachableViaWiFi() const { return status() == ReachableViaWiFi; }

    // Fixes the status (tests); nullopt returns to the real one. Emits statusChanged when it changes.
    void setOverride(std::optional<Status> status);
    // Re-reads the system (also done on the system's own notifications and by a poll without backend).
    void refresh();

    // The rule applied to the system's reading: any medium but cellular counts as Wi-Fi (so does wired);
    // Unknown when the system cannot tell.
    static Status fromSystem(int reachability, int transportMedium);

  signals:
    void statusChanged(Reachability::Status status);

  private:
    Status systemStatus() const;
    static Status interfaceStatus();

    std::optional<Status> m_override;
    Status m_last = Unknown;
    bool m_hasBackend = false;
    QTimer* m_poll = nullptr;
};
