#pragma once
// KXUtilStorage: KXUtil's storage side: the folder tree under Documents and Library, the reader
// web application unpacked from the app resources and served by the local web server, imports
// of package archives (from the app resources or downloaded), and small file operations.
// It lives apart from KXUtil because its imports reach the material library, which lies above
// the foundation.
#include "core/KXError.h"
#include "store/ManagedObjectContext.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class KXUtilStorage {
  public:
    using ProgressBlock = std::function<void(qint32)>;
    using Completion = std::function<void(std::optional<KXError> error)>;

    KXUtilStorage() = delete;

    // Refreshes the reader application, makes sure every folder of the tree exists (in order,
    // logging each), and once per installation marks the top folders as kept out of backups.
    // True when no folder creation failed.
    static bool initDirectories();
    // Unpacks the app resource "mobile.zip" into a new folder and swaps it in for
    // Documents/mobile, so the local web server never serves a half-written file; then starts
    // the server on Documents (once per process). False when the archive could not be unpacked
    // (the previous reader application then stays in place).
    static bool prepareMobileH5();

    // Copies one file; false (with the reason) when the source is missing or the destination exists.
    static bool copyFrom(const QString& source, const QString& destination, KXError* error = nullptr);
    // Unpacks the archive into the folder, which must be missing or empty; unsafe entries
    // (absolute names, "..", links) refuse the whole archive and nothing is written.
    static std::optional<KXError> unzip(const QString& archivePath, const QString& folder);

    // Imports one package archive on the import queue and returns at once: from the app
    // resources (fromBundle) or from Documents/temp (a download), into a background context of
    // its own (the context argument is not used). Progress on the import thread: 50 after
    // unpacking, 50…59 over the seven tables, 60, 60 + 30·i/n before each of the n entries of
    // its images, and 90 when the import is complete. The completion runs on the main thread:
    // no error after 90, or the error, in which case 90 is never reported and the store is as
    // it was.
    static void importResources(const QString& name, const QString& extension, bool fromBundle,
                                const ManagedObjectContextPtr& context, const ProgressBlock& progressBlock,
                                const std::optional<QVariantMap>& relatedItem = std::nullopt,
                                const Completion& completion = {});
    // Imports the named app-resource archives one after another from the index on; the block
    // gets one value per finished package (the integer part of 100 / count × (index + 1)).
    // An empty list or an index at the end does nothing and calls nothing. The completion gets
    // the first failure (the list stops there).
    static void importResourcesArray(const QStringList& names, int currentIndex,
                                     const ManagedObjectContextPtr& context,
                                     const ProgressBlock& progressBlock, const Completion& completion = {});
    // Imports the base package "base.zip" of the app resources.
    static void parsePackage(const ManagedObjectContextPtr& context, const Completion& completion = {});
    // Imports the app's category list ("category.json" of the app resources) into the context.
    // Returns how many rows were written.
    static int importCategoryList(const ManagedObjectContextPtr& context);

    // There is no device backup here: only checks that the path exists (logged when not).
    static bool addSkipBackupAttributeToPath(const QString& path);
    // Removes a plain file of 0 bytes at the path (a download that left an empty file).
    static void checkProblemFile(const QString& path);
};
