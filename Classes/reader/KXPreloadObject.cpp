/*
 * Reads a comic document from the comic documents folder, walks its "blocks" tree for photo
 * backgrounds and material pictures, and downloads each one found neither in the user's or library
 * folders nor in the download cache. startPreload checks the id and the name, and preload parses
 * the JSON and runs the recursive walk with m_walking set, each queued download adding to m_total.
 * Download callbacks add to m_done and m_failed and call checkFinishStatus, which reports only
 * once the walk is over and every download has answered. report emits finished and calls the
 * delegate at most once per preload run.
 */
#include "reader/KXPreloadObject.h"

#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "document/KXComicDocument.h"
#include "document/KXDocumentValues.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {

// Downloaded photo backgrounds go here, under the document cache, matching the "app/comics/bgs/"
// part of their download address.
QString backgroundCache() {
    return QDir(Settings::getDocumentCacheDirectory()).filePath(QStringLiteral("app/comics/bgs"));
}

// Downloaded material pictures go here, kept under their relative path.
QString resourceCache() {
    return QDir(Settings::getDocumentCacheDirectory()).filePath(QStringLiteral("app/resources"));
}

// A cloud base from the server configuration, ending with "/".
QString preloadBase(const std::function<QString()>& link) {
    // Without a link function, or with an empty base, the result stays empty and the download
    // address is just the relative part; a base "b" becomes "b/", and "b/" is kept as it is.
    const QString base = link ? link() : QString();
    return base.isEmpty() || base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}

} // namespace

KXPreloadObject::KXPreloadObject(std::optional<qint64> comicId, const QString& dataJson, QObject* parent)
    : QObject(parent), m_comicId(comicId), m_dataJson(dataJson) {}

KXPreloadObject::~KXPreloadObject() {
    // The id is logged as an empty QVariant when the object was made without one.
    KXLog("KXPreloadObject dealloc %@", m_comicId ? QVariant(*m_comicId) : QVariant());
}

bool KXPreloadObject::startPreload() {
    // Without an id or a document path nothing is walked and no report follows.
    if (!m_comicId || m_dataJson.isEmpty())
        return false;
    // Only the last component of the stored path is used, so "a/b/c.json" is looked up as "c.json"
    // in the comic documents folder, and the name must pass isSafeName before the file is trusted
    // to exist.
    const QString name = KXDocumentValues::lastComponent(m_dataJson);
    const QString file = QDir(Settings::getComicJsonsDirectory()).filePath(name);
    if (!KXDocumentValues::isSafeName(name) || !QFileInfo(file).isFile()) {
        KXLog("KXPreloadObject json data not exists");
        return false;
    }
    return preload(file);
}

bool KXPreloadObject::preload(const QString& filePath) {
    KXLog("KXPreloadObject preload %@", filePath);
    QFile file(filePath);
    // A document over KXComicDocument::kMaxBytes is refused before anything is read; a missing
    // file reports size 0 and then fails at open.
    if (file.size() > KXComicDocument::kMaxBytes || !file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Only a top-level JSON object is walked; anything else returns false and reports nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // The counters are reset so that a second preload on the same object starts fresh and can
    // report again.
    m_total = 0;
    m_done = 0;
    m_failed = 0;
    m_reported = false;
    // m_walking keeps checkFinishStatus from reporting while the walk is still queuing; a callback
    // that runs before the walk ends would otherwise find m_done equal to a still-growing m_total
    // and report too early.
    m_walking = true;
    preloadBlockData(document.object().value(QLatin1String("blocks")));
    m_walking = false;
    // Nothing was missing, so no download will call back; success is reported here.
    if (m_total == 0) {
        KXLog("preload complete without downloading and ID %@", m_comicId.value_or(0));
        report(std::nullopt);
    } else {
        // All downloads may have answered while the walk was running; this call covers that case,
        // and otherwise the last callback reports.
        checkFinishStatus();
    }
    return true;
}

void KXPreloadObject::preloadBlockData(const QJsonValue& value) {
    // Arrays are walked element by element, at any depth.
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            preloadBlockData(element);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QJsonValue camera = object.value(QLatin1String("is_camera"));
    // An "is_camera" that is present, not null and not zero marks a camera block. A value of 1 is
    // a photo to fetch, and any other non-zero value means its members are walked instead. A value
    // of 0, null or absent falls through to the path/filename test.
    if (!camera.isUndefined() && !camera.isNull() && KXDocumentValues::whole(camera) != 0) {
        if (KXDocumentValues::whole(camera) == 1)
            preloadPhoto(object);
        else
            for (const QJsonValue& v : object)
                preloadBlockData(v);
        return;
    }
    // An object with both "path" and "filename" is a material picture, and its other members are
    // not walked.
    if (object.contains(QLatin1String("path")) && object.contains(QLatin1String("filename"))) {
        preloadResource(KXDocumentValues::text(object.value(QLatin1String("path"))),
                        KXDocumentValues::text(object.value(QLatin1String("filename"))));
        return;
    }
    // Any other object is searched through every member value.
    for (const QJsonValue& v : object)
        preloadBlockData(v);
}

void KXPreloadObject::preloadPhoto(const QJsonObject& object) {
    // Only the last component of "fullpath" names the photo.
    const QString name =
        KXDocumentValues::lastComponent(KXDocumentValues::text(object.value(QLatin1String("fullpath"))));
    // Photos are stored under their own names only; any other name is never a file to write.
    if (!KXDocumentValues::isPhotoBackgroundName(name)) {
        KXLog("KXPreloadObject refused bg %@", name);
        return;
    }
    // The cache folder is made first, so that the copy or the atomic write has somewhere to land.
    const QString cache = backgroundCache();
    FileUtil::makePath(cache);
    const QString target = QDir(cache).filePath(name);
    // A 0-byte leftover is removed so that the exists tests below do not take it for a cached
    // photo.
    checkProblemFile(target);
    const QString own = QDir(Settings::getUserBGDirectory()).filePath(name);
    // A photo in the user's own folder is copied into the cache once, when the cache lacks it.
    if (QFileInfo(own).isFile() && !QFileInfo::exists(target))
        QFile::copy(own, target);
    // The user's folder is checked first, then the cache; only when both lack the photo is it
    // downloaded from the server base under app/comics/bgs/.
    if (QFileInfo(own).isFile()) {
        KXLog("KXPreloadObject preloading bg res exists %@", name);
    } else if (QFileInfo::exists(target)) {
        KXLog("KXPreloadObject preloading bg cache exists %@", name);
    } else {
        download(preloadBase(KXLinks::server().qiniuServer) + QStringLiteral("app/comics/bgs/") + name,
                 target);
    }
}

void KXPreloadObject::preloadResource(const QString& path, const QString& filename) {
    // A picture named by the document stays inside the material folders: a safe folder path (or
    // none) and a plain file name.
    if ((!path.isEmpty() && !KXDocumentValues::isSafeRelativePath(path)) ||
        !KXDocumentValues::isSafeName(filename)) {
        KXLog("KXPreloadObject refused res %@/%@", path, filename);
        return;
    }
    // Path "a/b" with filename "c.png" gives "a/b/c.png", and an empty path gives "c.png".
    const QString relative = path.isEmpty() ? filename : path + QLatin1Char('/') + filename;
    const QString cache = resourceCache();
    const QString target = QDir(cache).filePath(relative);
    // A second check after joining: the full target must resolve inside the resource cache,
    // whatever the name tests let through.
    if (!FileUtil::isInside(cache, target)) {
        KXLog("KXPreloadObject refused res %@", relative);
        return;
    }
    // The target's own folder is made, not only the cache root, since the relative path may hold
    // subfolders.
    FileUtil::makePath(QFileInfo(target).absolutePath());
    checkProblemFile(target);
    // A copy in the material library means no download. Otherwise the cache is checked, and only
    // then is the public base joined with addressPath of the relative path.
    const QString library = QDir(Settings::getResourcesDirectory()).filePath(relative);
    if (QFileInfo(library).isFile()) {
        KXLog("KXPreloadObject preloading res exists %@", relative);
    } else if (QFileInfo::exists(target)) {
        KXLog("KXPreloadObject preloading res cache exists %@", relative);
    } else {
        download(preloadBase(KXLinks::server().qiniuPubilc) + KXDocumentValues::addressPath(relative),
                 target);
    }
}

void KXPreloadObject::checkProblemFile(const QString& path) {
    const QFileInfo info(path);
    // Folders and non-empty files are kept; only an existing non-folder of 0 bytes is deleted.
    if (info.exists() && !info.isDir() && info.size() == 0)
        QFile::remove(path);
}

void KXPreloadObject::download(const QString& url, const QString& target) {
    // The download is counted before the request starts, so the total is complete when the walk
    // ends.
    ++m_total;
    HttpRequestInfo info;
    info.url = QUrl(url);
    // The limit is read now, so a later setMaxPictureBytes does not change requests already
    // started.
    const qint64 maxBytes = m_maxPictureBytes;
    // This flag is shared by the progress, cancellation and completion callbacks. Once the
    // received count or the announced total passes the limit, the request is asked to cancel, and
    // the reply counts as too large.
    auto tooLarge = std::make_shared<bool>(false);
    info.downloadProgress = [tooLarge, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            *tooLarge = true;
    };
    info.cancellationSignal = [tooLarge] { return *tooLarge; };
    // The QPointer lets the completion see that this object was deleted, and then it does nothing.
    QPointer<KXPreloadObject> self(this);
    HttpRequest::start(
        info,
        [self, target, tooLarge, maxBytes](const HttpResponse& response, std::optional<KXError> error) {
            if (!self)
                return;
            // The checks run in order: too large, then empty body, then failed write. A size
            // overrun replaces any error the request gave, and the later checks run only while no
            // error is set.
            if (*tooLarge || response.body.size() > maxBytes)
                error = KXError(kErrorDomain, kErrorCode, QStringLiteral("picture too large"));
            if (!error && response.body.isEmpty())
                error = KXError(kErrorDomain, kErrorCode, QStringLiteral("empty picture"));
            if (!error && !FileUtil::writeAtomically(target, response.body))
                error = KXError(kErrorDomain, kErrorCode, QStringLiteral("picture not written"));
            // On failure, any 0-byte file left at the target is removed so that a later preload
            // fetches it again.
            if (error) {
                KXLog("KXPreloadObject preloading res error %@", *error);
                checkProblemFile(target);
                ++self->m_failed;
            }
            // A failed download still counts as done, so failures do not keep m_done from reaching
            // m_total.
            ++self->m_done;
            self->checkFinishStatus();
        },
        this);
}

void KXPreloadObject::checkFinishStatus() {
    // A report is made only after the walk, when something was queued and every queued download
    // has answered.
    if (m_walking || m_total <= 0 || m_done != m_total)
        return;
    // One failed picture makes the whole preload an error in the "Preload" domain with code 777.
    if (m_failed > 0) {
        KXLog("preload complete with ID %@ and some pic download failed", m_comicId.value_or(0));
        report(KXError(kErrorDomain, kErrorCode, QStringLiteral("preload error")));
    } else {
        KXLog("preload complete with ID %@", m_comicId.value_or(0));
        report(std::nullopt);
    }
}

void KXPreloadObject::report(const std::optional<KXError>& error) {
    // m_reported limits each preload run to one report, even if checkFinishStatus is reached
    // again.
    if (m_reported)
        return;
    m_reported = true;
    // A missing id is reported as 0.
    const qint64 comic = m_comicId.value_or(0);
    emit finished(comic, error);
    // The delegate is held weakly and found by dynamic_cast, so a delegate that was deleted, or
    // that is not a KXPreloadObjectProtocol, gets no call, while the signal is emitted either way.
    if (auto* delegate = dynamic_cast<KXPreloadObjectProtocol*>(m_delegate.data()))
        delegate->preloadObjectFinishWithComicId(this, comic, error);
}
