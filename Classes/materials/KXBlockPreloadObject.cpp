/*
 * Walks a comic page's JSON recursively and makes sure a local copy exists for each photo
 * background and resource file it names, starting a fetch for each one that is missing. The three
 * counters hold: total, meaning fetches started plus paths refused; predownloading, meaning those
 * that have ended, refused ones included; and failed. checkFinishStatus reports once the walk has
 * ended and every started or refused entry has ended. m_fetched stops the same URL or refused path
 * from being counted twice within one preload, and tell guarantees the delegate hears only once
 * per start.
 */
#include "materials/KXBlockPreloadObject.h"

#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "document/KXComicPage.h"
#include "document/KXDocumentValues.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "store/JSServerBases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

std::shared_ptr<KXBlockPreloadObject> KXBlockPreloadObject::initWithDelegate(QObject* delegate) {
    // Creation goes only through shared_ptr because startPreloadWithData and fetch call
    // shared_from_this, which needs an owning shared_ptr to exist.
    return std::shared_ptr<KXBlockPreloadObject>(new KXBlockPreloadObject(delegate));
}

QString KXBlockPreloadObject::backgroundCacheDirectory() {
    return QDir(Settings::getDocumentCacheDirectory()).filePath(QStringLiteral("app/comics/bgs"));
}

void KXBlockPreloadObject::checkProblemFile(const QString& path) {
    const QFileInfo info(path);
    // Only an empty regular file is removed. Symlinks, folders and missing paths are left alone.
    if (info.isFile() && !info.isSymLink() && info.size() == 0)
        QFile::remove(path);
}

void KXBlockPreloadObject::startPreloadWithPage(const KXComicPage& page) {
    startPreloadWithData(page.toJson());
}

void KXBlockPreloadObject::startPreloadWithData(const std::optional<QJsonObject>& data) {
    // m_told is reset first, so even the no-data report reaches the delegate when the object is
    // reused.
    m_told = false;
    if (!data) {
        tell(0, KXError(kErrorDomain, NoBlockData, QStringLiteral("block data nil")));
        return;
    }
    m_preloadTotal = 0;
    m_predownloading = 0;
    m_preloadFailed = 0;
    // m_walkEnded stays false during the walk, so a fetch that ends meanwhile cannot report early.
    // For example, one refused path and one fetch leave total 2 and ended 1 after the walk; when
    // the fetch ends, ended reaches 2 and the delegate is told one failure with error 777.
    m_walkEnded = false;
    m_fetched.clear();
    auto self = shared_from_this(); // the walk may end the preload (refused paths)
    preloadBlockData(*data);
    m_walkEnded = true;
    if (m_preloadTotal == 0)
        tell(0, std::nullopt);
    else
        checkFinishStatus();
}

void KXBlockPreloadObject::preloadBlockData(const QJsonValue& value) {
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            preloadBlockData(item);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QJsonValue camera = object.value(QLatin1String("is_camera"));
    // An object with is_camera equal to 1 is a photo background. An object whose is_camera is
    // absent or 0 and which has both path and filename is a resource file. Any other object, such
    // as one with is_camera 2, has each of its values walked instead.
    if (!camera.isUndefined() && KXNumber::integerValue(camera) == 1) {
        preloadPhotoBackground(object);
        return;
    }
    const bool cameraNotZero = !camera.isUndefined() && KXNumber::integerValue(camera) != 0;
    if (!cameraNotZero && object.contains(QLatin1String("path")) &&
        object.contains(QLatin1String("filename"))) {
        preloadResourceFile(object);
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        preloadBlockData(it.value());
}

void KXBlockPreloadObject::preloadPhotoBackground(const QJsonObject& object) {
    // The document library's own reading: a photo named "bg_<32 hex>.jpg", fetched from the configured
    // user file base whatever host its stored address names.
    const KXPageBackground background = KXPageBackground::fromJson(object);
    const QString name = background.photoName;
    const QString url = background.photoURL(JSServerBases::qiniuServer());
    const QString folder = backgroundCacheDirectory();
    // The refusal is keyed by "photo:" plus the block's fullpath, so a repeated refused background
    // is counted only once.
    if (background.kind != KXPageBackground::Kind::Photo || url.isEmpty()) {
        countRefused(QStringLiteral("photo:") +
                     KXDocumentValues::text(object.value(QLatin1String("fullpath"))));
        return;
    }
    FileUtil::makePath(folder);
    const QString cacheFile = QDir(folder).filePath(name);
    checkProblemFile(cacheFile);
    const QString own = QDir(Settings::getUserBGDirectory()).filePath(name);
    // A copy of the user's own background is taken instead of a fetch. It is not counted, and a
    // failed copy is only logged.
    if (QFileInfo(own).isFile()) {
        if (!QFileInfo::exists(cacheFile) && !QFile::copy(own, cacheFile))
            KXLog("KXBlockPreloadObject could not copy %@", name);
        return;
    }
    if (!QFileInfo::exists(cacheFile))
        fetch(url, cacheFile);
}

void KXBlockPreloadObject::preloadResourceFile(const QJsonObject& object) {
    const QString path = KXDocumentValues::text(object.value(QLatin1String("path")));
    const QString filename = KXDocumentValues::text(object.value(QLatin1String("filename")));
    if (filename.isEmpty() && path.isEmpty())
        return; // names no picture
    // An empty path leaves the filename alone as the relative path; otherwise the two are joined
    // as "path/filename".
    const QString relative = path.isEmpty() ? filename : path + QLatin1Char('/') + filename;
    const QString cacheRoot = Settings::getResourcesCacheDirectory();
    const QString installedRoot = Settings::getResourcesDirectory();
    const QString cacheFile = QDir(cacheRoot).filePath(relative);
    const QString installed = QDir(installedRoot).filePath(relative);
    if (!KXDocumentValues::isSafeName(filename) || !KXDocumentValues::isSafeRelativePath(relative) ||
        !FileUtil::isInside(cacheRoot, cacheFile) || !FileUtil::isInside(installedRoot, installed)) {
        countRefused(QStringLiteral("resource:") + relative);
        return;
    }
    FileUtil::makePath(QFileInfo(cacheFile).absolutePath());
    checkProblemFile(cacheFile);
    // A file that is already installed or cached is not counted at all.
    if (QFileInfo::exists(installed) || QFileInfo::exists(cacheFile))
        return;
    fetch(JSServerBases::qiniuPubilc() + KXDocumentValues::addressPath(relative), cacheFile);
}

void KXBlockPreloadObject::countRefused(const QString& key) {
    // A refusal counts as started, ended and failed all at once, so the balance checked by
    // checkFinishStatus still holds.
    if (m_fetched.contains(key))
        return;
    m_fetched.insert(key);
    KXLog("KXBlockPreloadObject refused %@", key);
    ++m_preloadTotal;
    ++m_preloadFailed;
    ++m_predownloading;
}

void KXBlockPreloadObject::fetch(const QString& url, const QString& target) {
    // Duplicates are dropped by URL, so when two blocks name the same URL with different targets,
    // only the first target is written.
    if (m_fetched.contains(url))
        return;
    m_fetched.insert(url);
    ++m_preloadTotal;
    auto self = shared_from_this();
    ImageDownloader::shared().fetchData(
        QUrl(url), [self, target](const QImage&, const QByteArray& bytes, std::optional<KXError> error) {
            // On an error, the empty file left behind is removed so the next preload retries it.
            // An error and a failed write both count as failures, and every end, success or not,
            // counts as ended.
            if (error) {
                checkProblemFile(target);
                ++self->m_preloadFailed;
            } else if (!FileUtil::makePath(QFileInfo(target).absolutePath()) ||
                       !FileUtil::writeAtomically(target, bytes)) {
                KXLog("KXBlockPreloadObject could not write %@", QFileInfo(target).fileName());
                ++self->m_preloadFailed;
            }
            ++self->m_predownloading;
            self->checkFinishStatus();
        });
}

void KXBlockPreloadObject::checkFinishStatus() {
    // A zero total is handled by startPreloadWithData itself, so this only answers once at least
    // one entry has been counted.
    if (!m_walkEnded || m_preloadTotal == 0 || m_predownloading != m_preloadTotal)
        return;
    if (m_preloadFailed > 0)
        tell(m_preloadFailed, KXError(kErrorDomain, PreloadFailed, QStringLiteral("preload error")));
    else
        tell(0, std::nullopt);
}

void KXBlockPreloadObject::tell(qint64 failed, std::optional<KXError> error) {
    if (m_told)
        return;
    // m_told is set even when the weak delegate is gone or does not implement the protocol; in
    // that case nobody is told.
    m_told = true;
    if (auto* delegate = dynamic_cast<KXBlockPreloadProtocol*>(m_delegate.data()))
        delegate->preloadObjectFinishWithFailedResCount(this, failed, error);
}
