/*
 * Prepares the app's folder tree and the reader web application, and runs package imports on the
 * archive import queue. initDirectories first refreshes the reader application through
 * prepareMobileH5, then walks a fixed, ordered list of folder steps. prepareMobileH5 unpacks into
 * a hidden sibling folder, renames it over the served one, and then starts the local command
 * server. The import entry points check every archive name and resolve it to a path in the app
 * resources or the temp folder. They take the store coordinator on the calling thread and queue a
 * job that imports with the generic plan; completions are posted back to the main thread.
 */
#include "shell/KXUtilStorage.h"

#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "materials/KXResArchive.h"
#include "materials/KXResManager.h"
#include "store/KXCoreDataController.h"
#include "web/CommandServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// One folder of the tree with the log lines written while preparing it. withParents chooses mkpath
// over mkdir, so a step without it succeeds only when its parent already exists.
struct FolderStep {
    QString path;
    const char* prepare; // may be null
    const char* exists;
    const char* created;
    bool withParents;
};

// Joins a relative path onto the Documents folder given by Settings, with no check that the result
// exists.
QString documents(const QString& relative) {
    return QDir(Settings::getDocumentDirectory()).filePath(relative);
}

// Order matters: mkdir makes only the last level, so each cache/app folder comes after the folder
// it sits in, and only the resources cache step may make missing parents. The four JSON-related
// folders share one set of log texts.
QList<FolderStep> folderSteps() {
    const char* const jsonsPrepare = "KXUtil prepare jsons dir";
    const char* const jsonsExists = "KXUtil jsons dir exist already";
    const char* const jsonsCreated = "KXUtil jsons dir created";
    return {
        {Settings::getDocumentCacheDirectory(), "KXUtil prepare document cache dir",
         "KXUtil document cache dir exist already", "KXUtil document cache dir created", false},
        {documents("cache/app"), nullptr, "KXUtil document cache app dir exist already",
         "KXUtil document cache app dir created", false},
        {documents("cache/app/resources"), nullptr, "KXUtil document cache app resources dir exist already",
         "KXUtil document cache app resources dir created", false},
        {documents("cache/app/comics"), nullptr, "KXUtil document cache app comics dir exist already",
         "KXUtil document cache app comics dir created", false},
        {documents("cache/app/comics/bgs"), nullptr, "KXUtil document cache app comics bgs dir exist already",
         "KXUtil document cache app comics bgs dir created", false},
        {Settings::getTempDirectory(), "KXUtil prepare temp dir", "KXUtil temp dir exist already",
         "KXUtil temp dir created", false},
        {Settings::getAppDirectory(), "KXUtil prepare app dir", "KXUtil app dir exist already",
         "KXUtil app dir created", false},
        {Settings::getFontsDirectory(), "KXUtil prepare fonts dir", "KXUtil fonts dir exist already",
         "KXUtil fonts dir created", false},
        {Settings::getComicsDirectory(), "KXUtil prepare comics dir", "KXUtil comics dir exist already",
         "KXUtil comics dir created", false},
        {Settings::getUserBGDirectory(), "KXUtil prepare bgs dir", "KXUtil bgs dir exist already",
         "KXUtil bgs dir created", false},
        {Settings::getComicJsonsDirectory(), jsonsPrepare, jsonsExists, jsonsCreated, false},
        {Settings::getCharacterDirectory(), jsonsPrepare, jsonsExists, jsonsCreated, false},
        {Settings::getCharacterTitlesDirectory(), jsonsPrepare, jsonsExists, jsonsCreated, false},
        {Settings::getCharacterJsonsDirectory(), jsonsPrepare, jsonsExists, jsonsCreated, false},
        {Settings::getBookmarkDirectory(), "KXUtil prepare bookmark dir", "KXUtil bookmark dir exist already",
         "KXUtil bookmark dir created", false},
        {Settings::getThemeDirectory(), "KXUtil prepare Theme dir", "KXUtil Theme dir exist already",
         "KXUtil Theme dir created", false},
        {Settings::getTitlesDirectory(), "KXUtil prepare block shot dir",
         "KXUtil block shot dir exist already", "KXUtil block shot dir created", false},
        {Settings::getResourcesDirectory(), "KXUtil prepare resources dir",
         "KXUtil resources dir exist already", "KXUtil resources dir created", false},
        {Settings::getResourcesCacheDirectory(), "KXUtil prepare resources cache dir",
         "KXUtil resources cache dir exist already", "KXUtil resources cache dir created", true},
        {Settings::getUserDirectory(), "KXUtil prepare user dir", "KXUtil user dir exist already",
         "KXUtil user dir created", false},
    };
}

// Null when there is no main context. The import jobs receive this coordinator, never the context
// itself.
StoreCoordinatorPtr storeCoordinator() {
    auto context = KXCoreDataController::mainContext();
    return context ? context->coordinator() : nullptr;
}

// The import plan of the generic road: 50 unpacked, 50…59 tables, 60, images, 90.
KXResArchive::Plan genericPlan() {
    // A default-built plan; every import in this file passes it.
    return KXResArchive::Plan{};
}

} // namespace

// Each step is logged and tried even after an earlier failure; ok only records whether any mkdir
// or mkpath returned false. A path that already exists counts as done and is not touched.
bool KXUtilStorage::initDirectories() {
    KXLog("KXUtil prepare mobile h5 dir");
    // The reader application is refreshed first and its result is ignored, so a failed unpack does
    // not make this return false.
    prepareMobileH5();
    bool ok = true;
    for (const FolderStep& step : folderSteps()) {
        if (step.prepare)
            KXLog(step.prepare);
        if (QFileInfo::exists(step.path)) {
            KXLog(step.exists);
            continue;
        }
        KXLog(step.created);
        const bool made = step.withParents ? QDir().mkpath(step.path) : QDir().mkdir(step.path);
        ok = ok && made;
    }
    // The flag is set after one pass whatever addSkipBackupAttributeToPath returns, so later
    // starts skip this loop even if a path was missing this time.
    if (!Settings::getDoNotBackupStatus()) {
        for (const QString& path :
             {Settings::getTempDirectory(), Settings::getAppDirectory(), Settings::getMobileDirectory(),
              Settings::getDocumentCacheDirectory(), Settings::getThemeDirectory(),
              Settings::getUserDirectory(), Settings::getDocumentDirectory()})
            addSkipBackupAttributeToPath(path);
        Settings::setDoNotBackupStatus(true);
    }
    return ok;
}

// Unpacks on every call: an existing reader application is replaced, not kept, and both branches
// below only differ in their log lines.
bool KXUtilStorage::prepareMobileH5() {
    const QString mobile = Settings::getMobileDirectory();
    if (QFileInfo::exists(mobile)) {
        KXLog("KXUtil prepareMobileH5 mobile dir exist already");
        KXLog("KXUtil prepareMobileH5 force update mobile files");
    } else {
        KXLog("KXUtil prepareMobileH5 mobile dir created");
        KXLog("KXUtil prepareMobileH5 update mobile files");
    }
    // Unpack beside the served folder, then swap: a request sees the old application, the new
    // one, or (for the instant between the two renames) nothing, never a file being written.
    const QString parent = QFileInfo(mobile).absolutePath();
    // A new UUID per call keeps the two temporary names from colliding with leftovers of an
    // earlier run that stopped midway.
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString fresh = QDir(parent).filePath(QStringLiteral(".mobile-new-") + tag);
    const QString old = QDir(parent).filePath(QStringLiteral(".mobile-old-") + tag);
    bool ok = false;
    if (auto error = KXResArchive::unzip(
            Bundle::pathForResource(QStringLiteral("mobile"), QStringLiteral("zip")), fresh)) {
        KXLog("KXUtil prepareMobileH5 failed %@", *error);
        // Removes a partial unpack; Documents/mobile has not been touched at this point.
        QDir(fresh).removeRecursively();
    } else {
        // Read once, so the put-back after a failed second rename is tried only when a folder was
        // really moved aside.
        const bool hadOld = QFileInfo::exists(mobile);
        if (hadOld && !QDir().rename(mobile, old)) {
            KXLog("KXUtil prepareMobileH5 could not move aside %@", mobile);
            QDir(fresh).removeRecursively();
        } else if (!QDir().rename(fresh, mobile)) {
            KXLog("KXUtil prepareMobileH5 could not move in %@", fresh);
            if (hadOld)
                QDir().rename(old, mobile); // put the previous application back
            QDir(fresh).removeRecursively();
        } else {
            ok = true;
            // The new application is served by now; failing to delete the old copy is only logged
            // and still returns true.
            if (hadOld && !QDir(old).removeRecursively())
                KXLog("file remove failed %@", old);
        }
    }
    // When no application existed before and the swap failed, an empty folder is made so
    // Documents/mobile exists after every call.
    if (!QFileInfo::exists(mobile))
        QDir().mkdir(mobile);
    // The server is started on Documents whether or not the refresh worked.
    CommandServer::sharedInstance()->initialize(Settings::getDocumentDirectory());
    return ok;
}

// All three failures use the same domain and code and differ only in the text, which names the
// source file each time. A null error pointer just skips filling it.
bool KXUtilStorage::copyFrom(const QString& source, const QString& destination, KXError* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = KXError(QStringLiteral("NSCocoaErrorDomain"), 4, text);
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("The file “%1” doesn’t exist.").arg(QFileInfo(source).fileName()));
    // An existing destination is refused rather than overwritten; QFile::copy would not overwrite
    // it either.
    if (QFileInfo::exists(destination))
        return fail(
            QStringLiteral("“%1” couldn’t be copied because an item with the same name already exists.")
                .arg(QFileInfo(source).fileName()));
    if (!QFile::copy(source, destination))
        return fail(QStringLiteral("“%1” couldn’t be copied.").arg(QFileInfo(source).fileName()));
    return true;
}

std::optional<KXError> KXUtilStorage::unzip(const QString& archivePath, const QString& folder) {
    return KXResArchive::unzip(archivePath, folder);
}

void KXUtilStorage::importResources(const QString& name, const QString& extension, bool fromBundle,
                                    const ManagedObjectContextPtr&, const ProgressBlock& progressBlock,
                                    const std::optional<QVariantMap>& relatedItem,
                                    const Completion& completion) {
    KXLog("KXUtil importResource() %@", name);
    // Every outcome, the name refusal included, reaches the completion on the main thread; without
    // a completion nothing is posted.
    auto finish = [completion](std::optional<KXError> error) {
        if (completion)
            Dispatch::main([completion, error]() { completion(error); });
    };
    // The name comes from a download or a caller: it names a file, never a path.
    if (FileUtil::safeFileName(name) != name || FileUtil::safeFileName(extension) != extension) {
        finish(KXError(KXResArchive::kErrorDomain, KXResArchive::ArchiveMissing,
                       QStringLiteral("The package archive name is not a file name.")));
        return;
    }
    QString archive;
    if (fromBundle) {
        archive = Bundle::pathForResource(name, extension);
        // Only the bundled base package records its archive's size and modification time in
        // Settings, and it does so before the import runs; an unresolved path skips this.
        if (!archive.isEmpty() && name == QLatin1String("base")) {
            const QFileInfo info(archive);
            Settings::setBaseAttributes(
                QVariantMap{{QStringLiteral("NSFileSize"), info.size()},
                            {QStringLiteral("NSFileModificationDate"), info.lastModified()}});
        }
    } else {
        // A downloaded package is looked for in the temp folder from Settings as
        // <name>.<extension>.
        archive = QDir(Settings::getTempDirectory()).filePath(name + QLatin1Char('.') + extension);
    }
    // Taken on the calling thread so that the queued job needs no access to the main context.
    const StoreCoordinatorPtr coordinator = storeCoordinator();
    KXResArchive::enqueue([archive, coordinator, progressBlock, relatedItem, finish]() {
        finish(KXResArchive::importArchive(archive, coordinator, genericPlan(), progressBlock, relatedItem));
    });
}

void KXUtilStorage::importResourcesArray(const QStringList& names, int currentIndex,
                                         const ManagedObjectContextPtr&, const ProgressBlock& progressBlock,
                                         const Completion& completion) {
    // Returns without calling the completion, unlike the name refusal below.
    if (names.isEmpty() || currentIndex < 0 || currentIndex >= names.size())
        return;
    // Every name is checked before anything is queued, so one bad name anywhere imports nothing.
    for (const QString& name : names)
        if (FileUtil::safeFileName(name) != name) {
            if (completion)
                Dispatch::main([completion]() {
                    completion(KXError(KXResArchive::kErrorDomain, KXResArchive::ArchiveMissing,
                                       QStringLiteral("The package archive name is not a file name.")));
                });
            return;
        }
    QStringList archives;
    for (const QString& name : names)
        archives.append(Bundle::pathForResource(name, QStringLiteral("zip")));
    const StoreCoordinatorPtr coordinator = storeCoordinator();
    KXResArchive::enqueue([archives, currentIndex, coordinator, progressBlock, completion]() {
        // The step divides by the whole list, not by what is left, so a later start begins higher:
        // four names from index 1 give a step of 25 and reports of 50, 75 and 100.
        const double step = 100.0 / double(archives.size());
        std::optional<KXError> failure;
        for (qsizetype i = currentIndex; i < archives.size() && !failure; ++i) {
            // Only the end of each package reaches the caller.
            failure =
                KXResArchive::importArchive(archives.at(i), coordinator, genericPlan(), {}, std::nullopt);
            // Reported on the import thread and only for a package that succeeded. qint32 drops
            // the fraction, so with three names the first two reports are 33 and 66.
            if (!failure && progressBlock)
                progressBlock(qint32(step * double(i + 1)));
        }
        // failure holds the error of the package that stopped the loop, or nothing when every
        // remaining package imported.
        if (completion)
            Dispatch::main([completion, failure]() { completion(failure); });
    });
}

// Goes through the bundle path of importResources, so it also records the base archive's
// attributes; progress values are thrown away.
void KXUtilStorage::parsePackage(const ManagedObjectContextPtr& context, const Completion& completion) {
    importResources(
        QStringLiteral("base"), QStringLiteral("zip"), true, context, [](qint32) {}, std::nullopt,
        completion);
}

int KXUtilStorage::importCategoryList(const ManagedObjectContextPtr& context) {
    // Returns whatever KXResManager::importCategory reports for the resolved path and context.
    return KXResManager::importCategory(
        Bundle::pathForResource(QStringLiteral("category"), QStringLiteral("json")), context);
}

// Only checks presence: true for any existing path, false with a log line otherwise.
bool KXUtilStorage::addSkipBackupAttributeToPath(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    KXLog("Error excluding %@ from backup %@", QFileInfo(path).fileName(), QStringLiteral("no such file"));
    return false;
}

void KXUtilStorage::checkProblemFile(const QString& path) {
    const QFileInfo info(path);
    // Links and folders are left alone even when empty, and a failed removal is ignored.
    if (info.isFile() && !info.isSymLink() && info.size() == 0)
        QFile::remove(path);
}
