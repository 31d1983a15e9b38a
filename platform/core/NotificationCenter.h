#pragma once
// The named-notification bus: the app's event bus between subsystems.
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // The observer lives as long as its owner: it is dropped when the owner is destroyed.
    // Handlers run on the main thread. Returns a token for removeObserver(token).
    quint64 addObserver(const QObject* owner, const QString& name, Handler handler);
    void removeObserver(quint64 token);
    void removeObserver(const QObject* owner);
    void removeObserver(const QObject* owner, const QString& name);

    // Thread-safe: posted from the main thread, handlers run at once (synchronously);
    // posted from another thread, delivery is queued to the main thread.
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    int observerCount(const QString& name) const;

  private:
    struct Observer {
        quint64 token;
        QPointer<const QObject> owner;
        bool hadOwner;
        QString name;
        Handler handler;
    };
    void deliver(const Notification& note);
    mutable QMutex mutex_;
    QList<Observer> observers_;
    quint64 nextToken_ = 1;
};
