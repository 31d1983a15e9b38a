/*
 * Runs material imports and the built-in package merge for one process-wide manager. Folder
 * imports each create a KXResOperation that stays in a mutex-guarded list until it reports back
 * through resOperation. The merge runs on the KXResArchive queue. It walks the built-in names in
 * order, giving each an equal share of 0…100, and each archive splits its share between unpacking,
 * tables and completion. importDIYDataWithCompletion puts the loading view over the window and
 * sends merge progress to it on the main thread. When the merge ends, it removes the view and
 * records success in Settings.
 */
#include "materials/KXResManager.h"

#include "core/Bundle.h"
#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "materials/KXResArchive.h"
#include "materials/KXResLoadingView.h"
#include "store/KXCoreDataController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>

const QStringList& KXResManager::builtInPackages() {
    static const QStringList names{QStringLiteral("diy_male_01"), QStringLiteral("diy_female_01"),
                                   QStringLiteral("diy_accessories_01"), QStringLiteral("diy_bodies_01"),
                                   QStringLiteral("diy_heads_01")};
    return names;
}

std::shared_ptr<KXResManager> KXResManager::sharedInstance() {
    // A function-local static, so it is created once on first use, and C++ makes that first
    // initialisation thread-safe.
    static const std::shared_ptr<KXResManager> instance = std::make_shared<KXResManager>();
    return instance;
}

std::optional<KXError> KXResManager::importData(const ManagedObjectContextPtr& context, const QString& path,
                                                const ProgressBlock& progressBlock, qint32 progressFrom,
                                                qint32 to, const std::optional<QVariantMap>& relatedItem,
                                                const KXResOperation::BeforeSave& beforeSave) {
    auto operation = KXResOperation::initWithPath(path, context);
    // The operation holds the manager only weakly and reports back through resOperation, which
    // takes it out of the list again.
    operation->setDelegate(weak_from_this());
    operation->setPackageRelatedItem(relatedItem);
    {
        QMutexLocker lock(&m_mutex);
        // Appended before the import starts, so the operation is already in the list when
        // resOperation looks for it.
        m_resOperations.append(operation);
    }
    operation->importDataProgressBegin(progressFrom, to, progressBlock, beforeSave);
    return operation->error();
}

void KXResManager::resOperation(KXResOperation* operation, bool, const std::optional<KXError>&) {
    QMutexLocker lock(&m_mutex);
    // Matches by raw pointer, because the callback only gets the operation's address.
    m_resOperations.removeIf(
        [operation](const std::shared_ptr<KXResOperation>& o) { return o.get() == operation; });
}

int KXResManager::runningOperations() const {
    QMutexLocker lock(&m_mutex);
    return int(m_resOperations.size());
}

void KXResManager::mergePackages(const ProgressBlock& progressBlock, const Completion& completion) {
    // The strong reference in the job keeps the manager alive until the queued merge has run.
    auto self = shared_from_this();
    auto context = KXCoreDataController::mainContext();
    // The coordinator is read here on the calling thread rather than inside the job; with no main
    // context it is null.
    StoreCoordinatorPtr coordinator = context ? context->coordinator() : nullptr;
    KXResArchive::enqueue([self, progressBlock, completion, coordinator]() {
        const auto error = self->importResourcesArray(builtInPackages(), 0, 0.0, progressBlock, coordinator);
        if (completion)
            Dispatch::main([completion, error]() { completion(error); });
    });
}

std::optional<KXError> KXResManager::importResourcesArray(const QStringList& names, int currentIndex,
                                                          double current, const ProgressBlock& progressBlock,
                                                          const StoreCoordinatorPtr& coordinator) {
    const qsizetype n = names.size();
    if (n == 0)
        return std::nullopt;
    // Five names give a share of 20: the archives get 0–20, 20–40, 40–60, 60–80 and 80–100.
    const double share = 100.0 / double(n);
    double x = current;
    // The i >= 0 test means a negative start index imports nothing.
    for (qsizetype i = currentIndex; i >= 0 && i < n; ++i) {
        if (auto error =
                importResources(names.at(i), qint32(x), qint32(x + share), progressBlock, coordinator))
            return error;
        KXLog("next current %f", x + share);
        x += share;
    }
    return std::nullopt;
}

std::optional<KXError> KXResManager::importResources(const QString& name, qint32 progressFrom, qint32 to,
                                                     const ProgressBlock& progressBlock,
                                                     const StoreCoordinatorPtr& coordinator) {
    KXLog("KXResManager importResource() %@", name);
    // For 0–20, q is 5: unpacking reaches 5, the tables run from 5 to 15, and the archive ends at
    // 20.
    const double q = double(to - progressFrom) * 0.25;
    const double t = double(progressFrom) + q;
    KXResArchive::Plan plan;
    plan.unpacked = qint32(t);
    plan.tablesBegin = qint32(t);
    plan.tablesEnd = qint32(t + 2 * q);
    plan.tablesDone.reset();
    plan.imageProgress = false;
    plan.done = to;
    return KXResArchive::importArchive(Bundle::pathForResource(name, QStringLiteral("zip")), coordinator,
                                       plan, progressBlock, std::nullopt);
}

void KXResManager::importDIYDataWithCompletion(const Completion& completion) {
    QWidget* window = Window::keyWindow();
    if (!window) {
        // With no key window, the first top-level widget is used; with none at all, the view is
        // made but never shown.
        const auto windows = QApplication::topLevelWidgets();
        window = windows.isEmpty() ? nullptr : windows.first();
    }
    KXResLoadingView* view = loadingView();
    if (window) {
        view->setParent(window);
        view->setGeometry(window->rect());
        view->show();
        view->raise();
    }
    // The QPointer turns null if the view is destroyed, so late progress posts and the completion
    // skip a dead view.
    QPointer<KXResLoadingView> guard(view);
    auto self = shared_from_this();
    mergePackages(
        [guard](qint32 value) {
            Dispatch::main([guard, value]() {
                if (guard)
                    guard->setProgress(value / 100.0);
            });
        },
        [self, guard, completion](std::optional<KXError> error) {
            // Every progress value was posted before this completion, so the view saw them all.
            if (guard)
                guard->deleteLater();
            // Clears the stored view, so the next loadingView call builds a fresh one.
            self->setLoadingView(nullptr);
            if (!error)
                Settings::setDIYMergeStatus(true);
            else
                KXLog("KXResManager merge failed %@", *error);
            if (completion)
                completion(error);
        });
}

KXResLoadingView* KXResManager::loadingView() {
    // m_loadingView is a QPointer, so a destroyed view also counts as absent here.
    if (!m_loadingView)
        m_loadingView = new KXResLoadingView();
    return m_loadingView;
}

void KXResManager::setLoadingView(KXResLoadingView* view) {
    m_loadingView = view;
}

int KXResManager::importCategory(const QString& path, const ManagedObjectContextPtr& context) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        KXLog("KXResManager importCategory() file not found %@", path);
        // A failure returns 0, the same as a file with no rows.
        return 0;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A null context is checked only after the file has been read and parsed.
    if (parseError.error != QJsonParseError::NoError || !document.isArray() || !context) {
        KXLog("KXResManager importCategory() json mapping categories error");
        return 0;
    }
    const int written = KXResOperation::importCategoryRows(document.array(), context);
    KXError error;
    if (context->hasChanges() && !context->save(&error)) {
        KXLog("KXResManager importCategory() save failed %@", error);
        // The rollback drops the rows written into the context, so after a failed save the context
        // does not keep them.
        context->rollback();
        return 0;
    }
    return written;
}

ManagedObjectContextPtr KXResManager::managedObjectContext() {
    return KXCoreDataController::mainContext();
}
