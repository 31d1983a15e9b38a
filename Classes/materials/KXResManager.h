#pragma once
// KXResManager: the process-wide manager of the local material library, import side: the one
// entry through which an unpacked package archive's tables go into the store, the merge of the
// built-in character-part packages, and that merge behind the full-screen loading view.
#include "core/KXError.h"
#include "materials/KXResOperation.h"
#include "store/StoreCoordinator.h"

#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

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

  private:
    mutable QMutex m_mutex;
    QList<std::shared_ptr<KXResOperation>> m_resOperations;
    QPointer<KXResLoadingView> m_loadingView;
};
