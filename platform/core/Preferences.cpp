/*
 * Keeps one map of property-list values per file path, normalizing each value on the way in and
 * writing the whole map to disk after every change. The file holds a raw magic prefix, a format
 * version and the QVariantMap in a QDataStream of fixed version. Reading rejects a file whose
 * magic, version, stream status or trailing bytes are wrong, and moves that file aside. Every
 * public method takes mutex_, and the *Locked helpers expect it to be held already. dirty_ records
 * a failed write so that synchronize and remove can retry it, and registered defaults live in a
 * separate map that is consulted only when no stored value exists.
 */
#include "core/Preferences.h"

#include "core/AppPaths.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "core/NumberCast.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <map>
#include <memory>

namespace {

// File layout: magic, format version, then the map in Qt's own data stream, which keeps
// every property-list type exactly (qint64 stays 64-bit, QDateTime keeps its zone).
constexpr char kMagic[] = "TESSELPREFS";
// readLocked accepts only this exact number; a file carrying any other version is treated as
// damaged and moved aside.
constexpr quint32 kFormatVersion = 1;
// Both writeLocked and readLocked set this version, so the encoding of the map stays the same
// whichever Qt version runs.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Returns the value as one of the types in the first case, or an invalid QVariant to refuse it.
// Narrower integers widen to qint64 and float becomes double. Containers are rebuilt recursively,
// and an element that is refused is dropped rather than refusing the whole container: a
// QVariantList holding int 3 and a QPoint comes back as a list holding only qint64 3.
QVariant normalized(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDate:
        // A date becomes a QDateTime at the start of that day in local time.
        return QVariant(value.toDate().startOfDay());
    case QMetaType::QUrl:
        // URLs are kept as their string form, so they read back as QString.
        return QVariant(value.toString());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            const QVariant n = normalized(item);
            if (n.isValid())
                list.append(n);
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            const QVariant n = normalized(it.value());
            if (n.isValid())
                map.insert(it.key(), n);
        }
        return map;
    }
    case QMetaType::QJsonValue:
        // JSON values are first turned into plain variants and then normalized again, so objects
        // end up as QVariantMap and arrays as QVariantList.
        return normalized(value.toJsonValue().toVariant());
    case QMetaType::QJsonObject:
        return normalized(QVariant(value.toJsonObject().toVariantMap()));
    case QMetaType::QJsonArray:
        return normalized(QVariant(value.toJsonArray().toVariantList()));
    case QMetaType::QJsonDocument:
        return normalized(value.toJsonDocument().toVariant());
    default:
        // Not a property-list value: refused, as the platform's store does.
        return {};
    }
}

} // namespace

// The registry is keyed on the full path, computed afresh on each call. A changed library folder
// therefore yields a new store, while earlier stores stay in the map for the life of the process.
// Lookup and construction happen under registryMutex, so two threads asking for the same path get
// the same instance.
Preferences& Preferences::standard() {
    static QMutex registryMutex;
    static std::map<QString, std::unique_ptr<Preferences>> stores;
    const QString path = AppPaths::library() + QStringLiteral("/Preferences/tessel.prefs");
    QMutexLocker lock(&registryMutex);
    auto& slot = stores[path];
    if (!slot)
        slot = std::make_unique<Preferences>(path);
    return *slot;
}

// Leftover temporaries are cleared before the first read, under the store's own mutex because
// readLocked expects it to be held.
Preferences::Preferences(QString filePath) : path_(std::move(filePath)) {
    QMutexLocker lock(&mutex_);
    removeStaleTemporaries();
    readLocked();
}

// A write is a temporary "<file>.XXXXXX" renamed over the file. A process killed in between leaves
// the temporary behind: a whole copy of the preferences, account record included, that nothing
// would ever remove.
void Preferences::removeStaleTemporaries() {
    const QFileInfo info(path_);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return;
    // Matches only a dot followed by exactly six letters or digits after the file name. For
    // example, tessel.prefs.a1B2c3 matches, but tessel.prefs.corrupt does not, because it has
    // seven letters.
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QString base = info.fileName();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(base) || !suffix.match(name.mid(base.size())).hasMatch())
            continue;
        if (QFile::remove(folder.filePath(name)))
            KXLog("Preferences: removed the stale temporary %@", name);
        else
            KXLog("Preferences: could not remove the stale temporary %@", name);
    }
}

// A stored value wins over a registered default; a key absent from both maps yields an invalid
// QVariant.
QVariant Preferences::value(const QString& key) const {
    QMutexLocker lock(&mutex_);
    auto it = stored_.constFind(key);
    if (it != stored_.constEnd())
        return it.value();
    return registered_.value(key);
}

bool Preferences::boolValue(const QString& key) const {
    const QVariant v = value(key);
    // A string counts as true when it is yes or true in any letter case, or when it parses as a
    // nonzero integer. So "YES" and "2" are true, while "no" and "1.5" are false because
    // toLongLong fails on "1.5".
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0 ||
               v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               v.toString().toLongLong() != 0;
    return v.toBool();
}

qint64 Preferences::integerValue(const QString& key) const {
    const QVariant v = value(key);
    // Doubles go through NumberCast::saturated; every other type, strings included, uses
    // QVariant's own conversion, which gives 0 when it fails.
    if (v.metaType().id() == QMetaType::Double)
        return NumberCast::saturated<qint64>(v.toDouble());
    return v.toLongLong();
}

double Preferences::doubleValue(const QString& key) const {
    return value(key).toDouble();
}

QString Preferences::stringValue(const QString& key) const {
    const QVariant v = value(key);
    // Only scalar types are converted; a QByteArray, QDateTime, list or map gives an empty string.
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toString();
    default:
        return {};
    }
}

bool Preferences::contains(const QString& key) const {
    QMutexLocker lock(&mutex_);
    // Looks only at stored values, so a key that has just a registered default is reported absent.
    return stored_.contains(key);
}

QStringList Preferences::keys() const {
    QMutexLocker lock(&mutex_);
    return stored_.keys();
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    // An invalid or null variant means delete. It goes through remove, so it may still write the
    // file.
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        remove(key);
        return;
    }
    const QVariant n = normalized(value);
    // A refused type leaves both the map and the file untouched.
    if (!n.isValid()) {
        KXLog("Preferences: refused a value of type %@ for key %@",
              QString::fromLatin1(value.metaType().name()), key);
        return;
    }
    QMutexLocker lock(&mutex_);
    stored_.insert(key, n);
    // Set before the write, so a failed write leaves it true for synchronize or a later remove to
    // retry.
    dirty_ = true;
    writeLocked();
}

void Preferences::remove(const QString& key) {
    QMutexLocker lock(&mutex_);
    // An absent key with nothing pending returns without touching the disk. An absent key while
    // dirty_ is set still writes, which retries the earlier failed write.
    if (stored_.remove(key) == 0 && !dirty_)
        return;
    dirty_ = true;
    writeLocked();
}

void Preferences::registerDefaults(const QVariantMap& defaults) {
    QMutexLocker lock(&mutex_);
    // A later call overrides an earlier default for the same key. Refused values are skipped
    // without a log, and defaults never reach the file.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const QVariant n = normalized(it.value());
        if (n.isValid())
            registered_.insert(it.key(), n);
    }
}

QVariantMap Preferences::registeredDefaults() const {
    QMutexLocker lock(&mutex_);
    return registered_;
}

bool Preferences::synchronize() {
    QMutexLocker lock(&mutex_);
    if (!dirty_)
        return true;
    return writeLocked();
}

void Preferences::reload() {
    QMutexLocker lock(&mutex_);
    // Discards stored values, including a change whose write failed, in favour of what is on disk.
    readLocked();
}

bool Preferences::writeLocked() {
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // sizeof counts the terminating NUL, and readLocked compares the same number of bytes.
        out.writeRawData(kMagic, int(sizeof kMagic));
        out << kFormatVersion << stored_;
    }
    // The whole map is rewritten each time. On failure dirty_ stays true, and the in-memory map
    // keeps the new value.
    if (!FileUtil::writeAtomically(path_, data)) {
        KXLog("Preferences: could not write %@", path_);
        return false;
    }
    dirty_ = false;
    return true;
}

void Preferences::readLocked() {
    // Cleared first, so a missing or damaged file leaves an empty store rather than stale values.
    stored_.clear();
    dirty_ = false;
    QFileInfo info(path_);
    if (!info.exists())
        return;
    bool ok = false;
    const QByteArray data = FileUtil::readAll(path_, &ok);
    if (ok) {
        QDataStream in(data);
        in.setVersion(kStreamVersion);
        char magic[sizeof kMagic] = {};
        quint32 version = 0;
        QVariantMap map;
        if (in.readRawData(magic, int(sizeof kMagic)) == int(sizeof kMagic) &&
            memcmp(magic, kMagic, sizeof kMagic) == 0) {
            in >> version;
            if (version == kFormatVersion) {
                in >> map;
                // Any stream error or any bytes left after the map count as damage.
                if (in.status() == QDataStream::Ok && in.atEnd()) {
                    stored_ = map;
                    return;
                }
            }
        }
    }
    // Unreadable or damaged: start empty, but keep the bad file for inspection.
    QString aside = path_ + QStringLiteral(".corrupt");
    // An earlier .corrupt file is kept; the new copy gets a dash plus the current milliseconds
    // since the epoch as a suffix.
    if (QFileInfo::exists(aside))
        aside += QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
    // When the rename fails, a copy is tried. Either way stored_ is already empty, and the next
    // write replaces the file.
    if (QFile::rename(path_, aside) || QFile::copy(path_, aside))
        KXLog("Preferences: unreadable file %@ moved to %@", path_, aside);
    else
        KXLog("Preferences: unreadable file %@ could not be moved aside", path_);
}
