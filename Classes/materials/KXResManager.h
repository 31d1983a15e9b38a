#pragma once
// KXResManager: the process-wide manager of the local material library: the one entry through which
// an unpacked package archive's tables go into the store, the merge of the built-in character-part
// packages and that merge behind the full-screen loading view; and (KXResManagerQueries.cpp) the
// queries of the library, the packages' usage counts and the deletion of a package.
#include "core/KXError.h"
#include "materials/KXResOperation.h"
#include "store/StoreCoordinator.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KXBinding;
class KXCategory;
class KXPackage;
class KXPackageRes;
class KXRes;
class KXResatom;
class KXResLoadingView;

class KXResManager : public KXResOperationProtocol, public std::enable_shared_from_this<KXResManager> {
  public:
    using ProgressBlock = std::function<void(qint32)>;
    using Completion = std::function<void(std::optional<KXError> error)>;

    // The built-in packages, merged in this order.
    static const QStringList& builtInPackages();

    static std::shared_ptr<KXResManager> sharedInstance();

    // Imports the seven tables of the folder into the context on the calling thread (both import
    // roads); progress from begin to end. The tables go in with one save, after beforeSave has
    // succeeded: an error means that nothing was written.
    std::optional<KXError> importData(const ManagedObjectContextPtr& context, const QString& path,
                                      const ProgressBlock& progressBlock, qint32 progressFrom, qint32 to,
                                      const std::optional<QVariantMap>& relatedItem,
                                      const KXResOperation::BeforeSave& beforeSave = {});
    void resOperation(KXResOperation* operation, bool importSuccess,
                      const std::optional<KXError>& error) override;
    // Operations started and not yet reported back.
    int runningOperations() const;

    // Starts the merge of the five built-in packages on the import queue and returns at once.
    // The block gets non-decreasing values on the import thread, the last one 100 on success;
    // the completion runs on the main thread with the first failure, if any (the merge then
    // stops, and 100 is never reported).
    void mergePackages(const ProgressBlock& progressBlock, const Completion& completion = {});
    // Imports the named built-in archives from the index on, each an equal share of 0…100
    // starting at current, strictly one after another on the calling thread (the import queue).
    // An empty list or an index at the end does nothing.
    // The coordinator is the store's (taken on the main thread by the caller).
    std::optional<KXError> importResourcesArray(const QStringList& names, int currentIndex, double current,
                                                const ProgressBlock& progressBlock,
                                                const StoreCoordinatorPtr& coordinator);
    // One built-in archive from the app resources with the progress from begin to end.
    std::optional<KXError> importResources(const QString& name, qint32 progressFrom, qint32 to,
                                           const ProgressBlock& progressBlock,
                                           const StoreCoordinatorPtr& coordinator);

    // Covers the key window with the loading view, runs the merge, and on success records the
    // merge (Settings::setDIYMergeStatus) and calls the completion; on failure the view goes and
    // the completion gets the error (the merge status stays as it was).
    void importDIYDataWithCompletion(const Completion& completion);
    KXResLoadingView* loadingView();
    void setLoadingView(KXResLoadingView* view);

    // Reads a category table file (the app's category list) into the context and saves it: new
    // rows inserted, stored ones updated by "db_id". A missing or unreadable file imports
    // nothing (logged). Returns how many rows were written.
    static int importCategory(const QString& path, const ManagedObjectContextPtr& context);

    // The app's main context.
    static ManagedObjectContextPtr managedObjectContext();

    // ---- the library in the store: on the calling thread with the context given ----------------
    // A failed fetch counts as no match; "single" means the one row when exactly one matches.
    using Packages = QList<std::shared_ptr<KXPackage>>;
    using Categories = QList<std::shared_ptr<KXCategory>>;

    // Packages of the category and of all its sub-categories, depth first, each once, where it was
    // first met; empty unless exactly one category has the id. A category met again (a parent loop in
    // the tables) is not walked twice.
    static Packages getPackagesById(qint64 categoryId, const ManagedObjectContextPtr& context);
    // For each child category: its packages, then those of its descendants; each once.
    static Packages getPackagesByParentID(qint64 categoryId, const ManagedObjectContextPtr& context);
    static Categories getCategoriesByParentID(qint64 categoryId, const ManagedObjectContextPtr& context);
    // The child categories when there are two or more, else none.
    static Categories getMixContentByID(qint64 categoryId, const ManagedObjectContextPtr& context);

    // Usage counts. A page block's resources are its "effect", its "bg" and each of its "entities"
    // whose "res_id" is above 0. Decrementing lowers a package only while it is above 1 (an opened
    // package never becomes new again); incrementing stops at the largest count. Every package that
    // lists the resource changes; the context is saved when a package lists it. Always true.
    static bool decrementFromJSONBlock(const QJsonValue& block, const ManagedObjectContextPtr& context);
    static bool decrementFromJSONBlocks(const QJsonArray& blocks, const ManagedObjectContextPtr& context);
    static bool incrementFromJSONBlock(const QJsonValue& block, const ManagedObjectContextPtr& context);
    static bool decrementPackageUsageByResId(qint64 resId, const ManagedObjectContextPtr& context);
    static bool incrementPackageUsageByResId(qint64 resId, const ManagedObjectContextPtr& context);

    // Single rows by their keys.
    static std::shared_ptr<KXPackage> getPackageById(quint64 dbId, const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXPackage> getPackageByItemId(qint64 itemId,
                                                         const ManagedObjectContextPtr& context);
    // The first match (logged when there is not exactly one).
    static std::shared_ptr<KXCategory> getCategoryById(quint64 dbId, const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXCategory> getCategoryByParentId(qint64 parentId,
                                                             const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXRes> getResById(quint64 dbId, const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXResatom> getResatomById(qint64 resId, const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXBinding> getBindingsById(qint64 atomId, const ManagedObjectContextPtr& context);
    // Lists by a key.
    static QList<std::shared_ptr<KXRes>> getResByID(qint64 categoryId,
                                                    const ManagedObjectContextPtr& context);
    static QList<std::shared_ptr<KXResatom>> getResatomsByID(qint64 categoryId,
                                                             const ManagedObjectContextPtr& context);
    static QList<std::shared_ptr<KXPackageRes>> getPackageResById(qint64 packageId,
                                                                  const ManagedObjectContextPtr& context);
    static QList<ManagedObjectPtr> fetchAllenity(const QString& entityName,
                                                 const ManagedObjectContextPtr& context);

    // The atoms of the visible packages under a category, by package: the resources of its child
    // categories, their atoms in id order, each atom under the package that lists its resource (an atom
    // of no package, or of a hidden one, is left out).
    struct PackageAtoms {
        std::shared_ptr<KXPackage> package;
        QList<std::shared_ptr<KXResatom>> atoms;
    };
    static QMap<quint64, PackageAtoms> getCategoryResById(qint64 categoryId,
                                                          const ManagedObjectContextPtr& context);

    // Deletes the package, its package-resource rows, and each of its resources that no other
    // package lists, with the resource's atoms and the bindings naming those atoms; then saves (the
    // main context when none is given). Shared resources stay for the packages that still list them.
    static void deletePackageWithId(quint64 dbId, const ManagedObjectContextPtr& context = nullptr);

  private:
    mutable QMutex m_mutex;
    QList<std::shared_ptr<KXResOperation>> m_resOperations;
    QPointer<KXResLoadingView> m_loadingView;
};
