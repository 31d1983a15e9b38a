// The signed-in user's files: purchased list, downloaded DIY packages, series bookmarks.
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "store/JSPackage.h"
#include "store/JSShopItem.h"
#include "store/JSUserProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// Fails without writing when the path is empty (bookmarkPath gives one for a rejected user id) or
// the parent folder cannot be made. Otherwise the compact JSON goes to FileUtil::writeAtomically,
// whose result is returned.
bool writeJson(const QString& path, const QJsonDocument& document) {
    if (path.isEmpty() || !FileUtil::makePath(QFileInfo(path).absolutePath()))
        return false;
    return FileUtil::writeAtomically(path, document.toJson(QJsonDocument::Compact));
}

// The document of a file; none when it is missing or does not parse.
std::optional<QJsonDocument> readJson(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    bool ok = false;
    const QByteArray bytes = FileUtil::readAll(path, &ok);
    if (!ok)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

// An empty path or a missing file is ignored. The result of QFile::remove is dropped, so callers
// cannot tell whether the file went away.
void removeFile(const QString& path) {
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

// An id as the files keep it: texts as they are, whole numbers as decimal text.
QString idText(const QJsonValue& v) {
    // Numbers and texts give the same key, so 1234 and "1234" both become "1234". Any other kind
    // of value (bool, null, array, object) gives empty text, and every caller skips empty text.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toInteger());
    return QString();
}

} // namespace

QString JSUserProfile::purchasedListPath() {
    return QDir(Settings::getUserDirectory()).filePath(QStringLiteral("purchasedList"));
}

QString JSUserProfile::downloadedListPath() {
    return QDir(Settings::getUserDirectory()).filePath(QStringLiteral("DIYDownloadedList"));
}

// An id that safeFileName leaves as it is, such as "42", names a file in the bookmark folder. An
// id it alters or empties gives an empty path. Then readJson returns none, writeJson returns false
// and removeFile does nothing.
QString JSUserProfile::bookmarkPath(const QString& userId) {
    // The id comes from a server reply: it names a file only when it stays inside the folder.
    const QString name = FileUtil::safeFileName(userId);
    if (name.isEmpty() || name != userId)
        return QString();
    return QDir(Settings::getBookmarkDirectory()).filePath(name);
}

// ---- purchased list ----------------------------------------------------------------------------

std::optional<QJsonObject> JSUserProfile::getPurchasedList() {
    // None also when the file parses but its top level is not an object, for example an array.
    const auto document = readJson(purchasedListPath());
    if (!document || !document->isObject())
        return std::nullopt;
    return document->object();
}

bool JSUserProfile::savePurchasedList(const QJsonObject& list) {
    return writeJson(purchasedListPath(), QJsonDocument(list));
}

void JSUserProfile::removePurchaseList() {
    removeFile(purchasedListPath());
}

// A stored list is returned at once and no request is made. Otherwise the return is always none,
// and the list reaches the caller only through completion.
std::optional<QJsonObject>
JSUserProfile::getPurchasedListIfNotExistRequestWith(PurchasedListCompletion completion) {
    if (auto stored = getPurchasedList())
        return stored;
    const auto& request = links().getPurchaseList;
    // Without a purchase-list request in links(), completion gets a -1 error before this call
    // returns.
    if (!request) {
        if (completion)
            completion(std::nullopt, KXError(QStringLiteral("JSUserProfile"), -1,
                                             QStringLiteral("The purchase list cannot be requested.")));
        return std::nullopt;
    }
    // One page of up to 10000 items, so a single request is meant to bring the whole list; keys
    // gives the parameter order.
    const QVariantMap parameters{{QStringLiteral("page"), QStringLiteral("1")},
                                 {QStringLiteral("pagesize"), QStringLiteral("10000")},
                                 {QStringLiteral("type"), QStringLiteral("1")}};
    const QStringList keys{QStringLiteral("page"), QStringLiteral("pagesize"), QStringLiteral("type")};
    request(parameters, keys,
            [completion](QList<std::shared_ptr<JSShopItem>> items, std::optional<KXError> error) {
                if (error) {
                    if (completion)
                        completion(std::nullopt, error);
                    return;
                }
                QJsonObject list;
                for (const auto& item : items) {
                    // Items lacking an id, a package or a non-empty location are left out. The
                    // list maps the decimal item id to the package location, so itemId 57 becomes
                    // key "57"; a repeated id keeps the later location.
                    if (!item || !item->itemId || !item->package)
                        continue;
                    const JSText& location = item->package->package_location;
                    if (!location || location->isEmpty())
                        continue;
                    list.insert(QString::number(*item->itemId), *location);
                }
                // Saved before completion runs, so completion can already read it with
                // getPurchasedList. A failed save is ignored. On an error nothing is saved, so the
                // next call requests again.
                savePurchasedList(list);
                if (completion)
                    completion(list, std::nullopt);
            });
    return std::nullopt;
}

// ---- downloaded DIY packages -----------------------------------------------------------------------

QSet<QString> JSUserProfile::getPackagesDownloadedList() {
    // A missing, unreadable or non-array file gives an empty set. Repeats collapse, so 12 and "12"
    // in the file count once.
    QSet<QString> out;
    const auto document = readJson(downloadedListPath());
    if (!document || !document->isArray())
        return out;
    for (const QJsonValue& v : document->array()) {
        const QString id = idText(v);
        if (!id.isEmpty())
            out.insert(id);
    }
    return out;
}

bool JSUserProfile::savePackagesDownloadedList(const QSet<QString>& identifiers) {
    // QSet order is unspecified; sorting makes the same set always produce the same file.
    QStringList sorted(identifiers.cbegin(), identifiers.cend());
    sorted.sort();
    return writeJson(downloadedListPath(), QJsonDocument(QJsonArray::fromStringList(sorted)));
}

// Read, remove, write: the file is rewritten even when the identifier was not in it. When no file
// existed, an empty array is written.
void JSUserProfile::removeFromDownloadedListBy(const QString& identifier) {
    QSet<QString> list = getPackagesDownloadedList();
    list.remove(identifier);
    savePackagesDownloadedList(list);
}

void JSUserProfile::removePackagesDownloadedList() {
    removeFile(downloadedListPath());
}

// ---- series bookmarks ------------------------------------------------------------------------------

QJsonObject JSUserProfile::getUserBookmarkByUserId(const QString& userId) {
    // The object maps a group id to an array of comic ids. Any failure, including a rejected user
    // id, gives an empty object.
    const auto document = readJson(bookmarkPath(userId));
    if (!document || !document->isObject())
        return QJsonObject();
    return document->object();
}

bool JSUserProfile::dictionary(const QJsonObject& dictionary, const QString& containKey) {
    return dictionary.contains(containKey);
}

// Comic ids in stored order, newest first because addBookmark prepends. A non-array value or
// entries without id text are skipped.
QStringList JSUserProfile::getGroupBookmarkByGroupId(const QString& groupId, const QString& userId) {
    const QJsonObject bookmarks = getUserBookmarkByUserId(userId);
    QStringList out;
    if (!dictionary(bookmarks, groupId))
        return out;
    const QJsonValue list = bookmarks.value(groupId);
    if (!list.isArray())
        return out;
    for (const QJsonValue& v : list.toArray()) {
        const QString id = idText(v);
        if (!id.isEmpty())
            out.append(id);
    }
    return out;
}

bool JSUserProfile::existBookmarkByGroupId(const QString& groupId, const QString& userId) {
    const QString path = bookmarkPath(userId);
    // A rejected user id or a missing file answers false before anything is read.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return !getGroupBookmarkByGroupId(groupId, userId).isEmpty();
}

bool JSUserProfile::addBookmark(const QString& comicId, const QString& groupId, const QString& userId) {
    // Empty comic or group ids, and user ids that bookmarkPath rejects, are refused before any
    // file is touched.
    if (comicId.isEmpty() || groupId.isEmpty() || bookmarkPath(userId).isEmpty())
        return false;
    QStringList list = getGroupBookmarkByGroupId(groupId, userId);
    // Moves an existing comic to the front without duplicating it: ["b","a"] with "a" becomes
    // ["a","b"].
    list.removeAll(comicId);
    list.prepend(comicId);
    // The whole object is reread, so the other groups stay and only this group's array is
    // replaced.
    QJsonObject bookmarks = getUserBookmarkByUserId(userId);
    bookmarks.insert(groupId, QJsonArray::fromStringList(list));
    return saveUserBookmark(bookmarks, userId);
}

bool JSUserProfile::addBookmark(const QString& comicId, const QString& groupId) {
    // Uses the stored profile's user_id as decimal text, so 42 becomes "42". Returns false when
    // there is no profile or no id.
    const auto profile = Settings::getUserProfile();
    if (!profile || !profile->user_id)
        return false;
    return addBookmark(comicId, groupId, QString::number(*profile->user_id));
}

bool JSUserProfile::saveUserBookmark(const QJsonObject& bookmarks, const QString& userId) {
    return writeJson(bookmarkPath(userId), QJsonDocument(bookmarks));
}

void JSUserProfile::removeBookmarkByUserId(const QString& userId) {
    removeFile(bookmarkPath(userId));
}

void JSUserProfile::removeAllBookmark() {
    // Deletes the bookmark folder itself with every user's file in it; a later write recreates it
    // through writeJson's makePath.
    QDir folder(Settings::getBookmarkDirectory());
    if (folder.exists())
        folder.removeRecursively();
}
