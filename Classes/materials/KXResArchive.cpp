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
#include <QThreadPool>
#include <QUuid>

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
    QStringList entries;
    if (QFileInfo(source).isDir()) {
        QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(source).relativeFilePath(it.next()));
        // Folders before their files, so each image finds its folder in place.
        std::sort(entries.begin(), entries.end());
    }
    const qint64 n = entries.size();
    std::optional<KXError> failure;
    for (qint64 i = 0; i < n; ++i) {
        if (block)
            block(qint32(60 + (30 * i) / n));
        const QString relative = entries.at(i);
        const QFileInfo from(QDir(source).filePath(relative));
        const QString to = QDir(destination).filePath(relative);
        const QString ext = from.suffix();
        if (from.isSymLink())
            continue; // never followed (unpacking refuses links; this keeps the folder as the only source)
        if (ext == QLatin1String("png") || ext == QLatin1String("jpg")) {
            if (!from.isFile() || QFileInfo::exists(to))
                continue; // an image already in the library stays as it is
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (!QFile::copy(from.filePath(), to) && !failure)
                failure =
                    KXError(kErrorDomain, CopyFailed, QStringLiteral("Could not copy %1.").arg(relative));
        } else if (!QFileInfo::exists(to)) {
            QDir().mkpath(to);
        }
    }
    KXLog("KXUtil mergeResources() total files %d", int(n));
    return failure;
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
    auto context = coordinator->newContext(ContextKind::Background);
    const QString tables = QDir(staging).filePath(QStringLiteral("app/jsons"));
    const auto tableError = KXResManager::sharedInstance()->importData(
        context, tables, report, plan.tablesBegin, plan.tablesEnd, relatedItem);
    context.reset();
    if (tableError) {
        cleanUp();
        return tableError;
    }
    if (plan.tablesDone)
        report(*plan.tablesDone);
    const auto copyError =
        mergeResources(QDir(staging).filePath(QStringLiteral("app/resources")),
                       Settings::getResourcesDirectory(), plan.imageProgress ? report : ProgressBlock());
    cleanUp();
    if (copyError)
        return copyError;
    report(plan.done);
    return std::nullopt;
}
