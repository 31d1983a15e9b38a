#include "materials/KXResArchive.h"

#include "core/KXLog.h"
#include "core/ZipArchive.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <algorithm>
#include <vector>

namespace {

QThreadPool& importPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1); // one import at a time, first queued first run
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

const KXResArchive::ProgressBlock kNoArchiveProgress = [](qint32) {};

bool isPictureName(const QString& path) {
    const QString ext = QFileInfo(path).suffix();
    return ext == QLatin1String("png") || ext == QLatin1String("jpg");
}

// The images of one unpacked archive on their way into the library. stage() checks every entry
// and copies the new images into a folder beside the library, touching nothing in it; place()
// moves them in; undo() takes out what place() put in; the staging folder goes with the object.
class ResourceImageStage {
  public:
    // With takeSource the images are moved out of the source (an unpacked archive's own folder, removed
    // afterwards) instead of copied, where the file system allows it.
    ResourceImageStage(QString source, QString destination, bool takeSource = false)
        : m_source(std::move(source)), m_destination(std::move(destination)), m_takeSource(takeSource) {}
    ~ResourceImageStage() {
        if (!m_staging.isEmpty() && QFileInfo::exists(m_staging) && !QDir(m_staging).removeRecursively())
            KXLog("file remove failed %@", m_staging);
    }
    ResourceImageStage(const ResourceImageStage&) = delete;
    ResourceImageStage& operator=(const ResourceImageStage&) = delete;

    std::optional<KXError> stage(const KXResArchive::ProgressBlock& block) {
        QStringList entries;
        if (QFileInfo(m_source).isDir()) {
            QDirIterator it(m_source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                entries.append(QDir(m_source).relativeFilePath(it.next()));
            // Folders before their files.
            std::sort(entries.begin(), entries.end());
        }
        checkPictures(entries);
        const qint64 n = entries.size();
        for (qint64 i = 0; i < n; ++i) {
            if (block)
                block(qint32(60 + (30 * i) / n));
            if (auto error = stageEntry(entries.at(i)))
                return error;
        }
        KXLog("KXUtil mergeResources() total files %d", int(n));
        return std::nullopt;
    }

    std::optional<KXError> place() {
        for (const QString& relative : std::as_const(m_folders)) {
            if (!makeFolder(QDir(m_destination).filePath(relative))) {
                undo();
                return failure(KXResArchive::CopyFailed, QStringLiteral("Could not make the folder %1."),
                               relative);
            }
        }
        for (const QString& relative : std::as_const(m_images)) {
            const QString to = QDir(m_destination).filePath(relative);
            // rename never replaces: an image that appeared meanwhile stops the import.
            if (!makeFolder(QFileInfo(to).absolutePath()) ||
                !QFile::rename(QDir(m_staging).filePath(relative), to)) {
                undo();
                return failure(KXResArchive::CopyFailed, QStringLiteral("Could not copy %1."), relative);
            }
            m_placed.append(to);
        }
        return std::nullopt;
    }

    void undo() {
        for (const QString& file : std::as_const(m_placed))
            if (!QFile::remove(file))
                KXLog("file remove failed %@", file);
        m_placed.clear();
        // Deepest first; a folder something else has filled meanwhile stays.
        for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
            QDir().rmdir(*it);
        m_madeFolders.clear();
        m_knownFolders.clear();
    }

  private:
    std::optional<KXError> stageEntry(const QString& relative) {
        const QFileInfo from(QDir(m_source).filePath(relative));
        const QFileInfo to(QDir(m_destination).filePath(relative));
        if (from.isSymLink())
            return std::nullopt; // never followed (unpacking refuses links; this keeps the folder as the only
                                 // source)
        if (auto blocked = blockedParent(relative))
            return failure(KXResArchive::CopyFailed, QStringLiteral("%1 is taken by a file."), *blocked);
        if (!isPictureName(relative)) {
            // Every other entry becomes a folder; a file of that name stands in its way.
            if (!to.exists() && !to.isSymLink())
                m_folders.append(relative);
            else if (!to.isDir())
                return failure(KXResArchive::CopyFailed, QStringLiteral("%1 is taken by a file."), relative);
            return std::nullopt;
        }
        if (!from.isFile())
            return std::nullopt;
        if (to.exists() || to.isSymLink()) {
            if (to.isFile() && !to.isSymLink())
                return std::nullopt; // an image already in the library stays as it is
            return failure(KXResArchive::CopyFailed, QStringLiteral("%1 is taken by a folder or a link."),
                           relative);
        }
        const auto checked = m_pictures.constFind(relative);
        if (!(checked != m_pictures.cend() ? *checked : decodes(from.filePath())))
            return failure(KXResArchive::NotAPicture, QStringLiteral("%1 is not a picture."), relative);
        if (m_staging.isEmpty() && !makeStagingFolder())
            return failure(KXResArchive::CopyFailed, QStringLiteral("Could not copy %1."), relative);
        const QString staged = QDir(m_staging).filePath(relative);
        const QString stagedFolder = QFileInfo(staged).absolutePath();
        if (!m_stagedFolders.contains(stagedFolder) && QDir().mkpath(stagedFolder))
            m_stagedFolders.insert(stagedFolder);
        if (!m_stagedFolders.contains(stagedFolder) ||
            !((m_takeSource && QFile::rename(from.filePath(), staged)) ||
              QFile::copy(from.filePath(), staged)))
            return failure(KXResArchive::CopyFailed, QStringLiteral("Could not copy %1."), relative);
        m_images.append(relative);
        return std::nullopt;
    }

    static bool decodes(const QString& file) {
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        return !reader.read().isNull();
    }

    // Decodes every picture entry once, spread over the global thread pool (the check is most of the
    // work of staging a large package); stageEntry() reads the verdicts.
    void checkPictures(const QStringList& entries) {
        QStringList files;
        for (const QString& relative : entries)
            if (isPictureName(relative))
                files.append(relative);
        std::vector<char> verdicts(size_t(files.size()), 0);
        const int parts = std::max(1, std::min(QThread::idealThreadCount(), int(files.size() / 16)));
        QSemaphore done;
        for (int part = 0; part < parts; ++part) {
            QThreadPool::globalInstance()->start([this, &files, &verdicts, &done, part, parts]() {
                for (qsizetype i = part; i < files.size(); i += parts) {
                    const QFileInfo file(QDir(m_source).filePath(files.at(i)));
                    verdicts[size_t(i)] =
                        file.isFile() && !file.isSymLink() && decodes(file.filePath()) ? 1 : 0;
                }
                done.release();
            });
        }
        done.acquire(parts);
        for (qsizetype i = 0; i < files.size(); ++i)
            m_pictures.insert(files.at(i), verdicts[size_t(i)] != 0);
    }

    // The first folder on the way to the entry that exists as something other than a folder.
    std::optional<QString> blockedParent(const QString& relative) {
        const QStringList parts = relative.split(QLatin1Char('/'));
        QString path;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            path += (i ? QStringLiteral("/") : QString()) + parts.at(i);
            if (m_openParents.contains(path))
                continue; // looked at for an earlier entry
            const QFileInfo info(QDir(m_destination).filePath(path));
            if ((info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink()))
                return path;
            m_openParents.insert(path);
        }
        return std::nullopt;
    }

    // Beside the library, on its file system, so that placing an image is a rename. Not below it:
    // the local web server serves the library.
    bool makeStagingFolder() {
        const QString parent = QFileInfo(m_destination).absolutePath();
        m_staging = QDir(parent).filePath(QStringLiteral(".resources-import-") +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
        return QDir().mkpath(m_staging);
    }

    // Makes the folder and its missing parents, remembering each one made for undo().
    bool makeFolder(const QString& folder) {
        if (m_knownFolders.contains(folder))
            return true;
        QStringList missing;
        for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).absolutePath())
            missing.prepend(f);
        for (const QString& f : std::as_const(missing)) {
            if (!QDir().mkdir(f))
                return false;
            m_madeFolders.append(f);
        }
        const bool made = QFileInfo(folder).isDir();
        if (made)
            m_knownFolders.insert(folder);
        return made;
    }

    static KXError failure(int code, const QString& text, const QString& relative) {
        return KXError(KXResArchive::kErrorDomain, code, text.arg(relative));
    }

    QString m_source;
    QString m_destination;
    bool m_takeSource = false;
    QHash<QString, bool> m_pictures; // relative path → decodes as a picture
    QSet<QString> m_openParents;     // parents below the destination known not to be in the way
    QSet<QString> m_stagedFolders;   // folders made in the staging folder
    QSet<QString> m_knownFolders;    // folders of the destination known to exist
    QString m_staging;
    QStringList m_folders; // to make, parents first
    QStringList m_images;  // staged, to move in
    QStringList m_placed;
    QStringList m_madeFolders;
};

} // namespace

void KXResArchive::enqueue(std::function<void()> task) {
    importPool().start(std::move(task));
}

void KXResArchive::waitForQueue() {
    importPool().waitForDone();
}

QString KXResArchive::makeStagingFolder() {
    const QString temp = Settings::getTempDirectory();
    QDir().mkpath(temp);
    for (;;) {
        const QString folder = QDir(temp).filePath(QStringLiteral("import-") +
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!QFileInfo::exists(folder))
            return folder;
    }
}

std::optional<KXError> KXResArchive::unzip(const QString& archivePath, const QString& folder) {
    if (archivePath.isEmpty() || !QFileInfo(archivePath).isFile())
        return KXError(kErrorDomain, ArchiveMissing, QStringLiteral("The package archive is missing."));
    if (auto error = ZipArchive::extract(archivePath, folder))
        return error;
    KXLog("KXUtil unzip %@ successfully to %@", archivePath, folder);
    return std::nullopt;
}

std::optional<KXError> KXResArchive::mergeResources(const QString& source, const QString& destination,
                                                    const ProgressBlock& block) {
    ResourceImageStage images(source, destination);
    if (auto error = images.stage(block))
        return error;
    return images.place();
}

std::optional<KXError> KXResArchive::importArchive(const QString& archivePath,
                                                   const StoreCoordinatorPtr& coordinator, const Plan& plan,
                                                   const ProgressBlock& block,
                                                   const std::optional<QVariantMap>& relatedItem) {
    const ProgressBlock& report = block ? block : kNoArchiveProgress;
    const QString staging = makeStagingFolder();
    auto cleanUp = [&staging]() {
        if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively())
            KXLog("file remove failed %@", staging);
    };
    if (auto error = unzip(archivePath, staging)) {
        KXLog("KXResArchive import of %@ refused: %@", QFileInfo(archivePath).fileName(), *error);
        cleanUp();
        return error;
    }
    report(plan.unpacked);
    if (!coordinator) {
        cleanUp();
        return KXError(kErrorDomain, ImportFailed, QStringLiteral("There is no store to import into."));
    }
    // The images are staged and moved in before the tables are saved, the tables last: a failure
    // anywhere leaves the store and the library as they were.
    ResourceImageStage images(QDir(staging).filePath(QStringLiteral("app/resources")),
                              Settings::getResourcesDirectory(), true);
    auto placeImages = [&images, &plan, &report]() -> std::optional<KXError> {
        if (plan.tablesDone)
            report(*plan.tablesDone);
        if (auto error = images.stage(plan.imageProgress ? report : ProgressBlock()))
            return error;
        return images.place();
    };
    auto context = coordinator->newContext(ContextKind::Background);
    const QString tables = QDir(staging).filePath(QStringLiteral("app/jsons"));
    const auto error = KXResManager::sharedInstance()->importData(context, tables, report, plan.tablesBegin,
                                                                  plan.tablesEnd, relatedItem, placeImages);
    context.reset();
    if (error) {
        images.undo(); // the images of a save that failed
        KXLog("KXResArchive import of %@ failed: %@", QFileInfo(archivePath).fileName(), *error);
    }
    cleanUp();
    if (error)
        return error;
    report(plan.done);
    return std::nullopt;
}
