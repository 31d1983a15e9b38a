#pragma once
// The preference store: property-list values (bool, qint64, double, QString, QByteArray,
// QDateTime, QVariantList, QVariantMap) under text keys, written through to disk at once.
// Registered defaults live only in memory and never override a stored value.
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Preferences {
  public:
    // The app's store: Library/Preferences/tessel.prefs under the current home folder. When the
    // home folder changes (tests), the next call returns the store of the new folder; earlier
    // references stay valid and keep their own file.
    static Preferences& standard();

    explicit Preferences(QString filePath);

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    bool boolValue(const QString& key) const;      // false when nothing
    qint64 integerValue(const QString& key) const; // 0 when nothing
    double doubleValue(const QString& key) const;  // 0 when nothing
    QString stringValue(const QString& key) const; // empty when nothing
    bool contains(const QString& key) const;       // stored (not registered) value present
    QStringList keys() const;                      // stored keys

    // Integers are kept as qint64, floats as double, JSON values as maps/lists; an invalid
    // QVariant removes the key. Every call writes the file.
    void setValue(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setValue(key, QVariant(value)); }
    void setInteger(const QString& key, qint64 value) { setValue(key, QVariant(value)); }
    void remove(const QString& key);

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    // Writes pending values to disk (after a failed write-through); false when the write failed.
    bool synchronize();
    // Re-reads the file (values written by another process).
    void reload();

    QString filePath() const { return path_; }

  private:
    bool writeLocked();
    void readLocked();
    void removeStaleTemporaries();
    QString path_;
    mutable QMutex mutex_;
    QVariantMap stored_;
    QVariantMap registered_;
    bool dirty_ = false;
};
