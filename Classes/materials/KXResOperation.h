#pragma once
// KXResOperation: turns the seven JSON tables of one unpacked package archive into rows of
// Package, Res, Resatom, Category, PackageRes, ResatomTag and Binding, inserting new rows and
// updating existing ones by their "db_id". Runs on the calling thread in the context it is given.
#include "core/KXError.h"
#include "store/ManagedObjectContext.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KXPackage;
class KXRes;
class KXResOperation;

class KXResOperationProtocol {
  public:
    virtual ~KXResOperationProtocol() = default;
    virtual void resOperation(KXResOperation* operation, bool importSuccess,
                              const std::optional<KXError>& error) = 0;
};

class KXResOperation {
  public:
    using ProgressBlock = std::function<void(qint32)>;
    static inline const QString kErrorDomain = QStringLiteral("KXResOperation");
    enum ErrorCode { SaveFailed = 1 };

    static std::shared_ptr<KXResOperation> initWithPath(const QString& path, ManagedObjectContextPtr context);

    // What must succeed before the rows are saved (the archive's images placed); an error cancels
    // the save.
    using BeforeSave = std::function<std::optional<KXError>()>;

    // The seven steps in order, progress after each (begin, begin + k·step for k = 1…5, end with
    // step = (end − begin) / 6), then beforeSave, then the delegate is told. All rows go into the
    // context in one save at the end, so a failed save (or a failed beforeSave) leaves the store as
    // it was: the context is rolled back and the delegate hears of the failure.
    void importDataProgressBegin(qint32 begin, qint32 end, const ProgressBlock& block,
                                 const BeforeSave& beforeSave = {});

    void importPackage();
    void importRes();
    void importResatom();
    void importCategory();
    void importPackageRes();
    void importResatomTag();
    void importBinding();

    // Imports one category table (the app's category list) into the context: new rows by
    // "db_id" inserted, stored ones updated, no links. Does not save.
    static int importCategoryRows(const QJsonArray& rows, const ManagedObjectContextPtr& context);

    // The package related item (none for imports from the app resources).
    std::optional<QVariantMap> packageRelatedItem() const { return m_packageRelatedItem; }
    void setPackageRelatedItem(std::optional<QVariantMap> item) { m_packageRelatedItem = std::move(item); }
    std::weak_ptr<KXResOperationProtocol> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<KXResOperationProtocol> delegate) { m_delegate = std::move(delegate); }
    QString jsonPath() const { return m_jsonPath; }
    void setJsonPath(const QString& path) { m_jsonPath = path; }
    ManagedObjectContextPtr context() const { return m_context; }
    void setContext(ManagedObjectContextPtr context) { m_context = std::move(context); }
    std::shared_ptr<KXPackage> package() const { return m_package; }
    void setPackage(std::shared_ptr<KXPackage> package) { m_package = std::move(package); }
    const QHash<quint64, std::shared_ptr<KXRes>>& resDict() const { return m_resDict; }

    // Whether the last run saved its rows (the error says why not).
    bool succeeded() const { return !m_error.has_value(); }
    std::optional<KXError> error() const { return m_error; }

  private:
    struct Table;
    // Reads the step's file: the rows, or nothing when it is missing or does not parse.
    std::optional<QJsonArray> readTable(const Table& table) const;
    // Walks the rows in file order: a stored row goes to onExisting at once, a new one to onNew
    // and into the returned list (first occurrence of an id only).
    using ExistingRow = std::function<void(const QJsonObject&, const ManagedObjectPtr&)>;
    QList<QJsonObject> scan(const Table& table, const QJsonArray& rows, bool existingEveryTime,
                            const ExistingRow& onExisting,
                            const std::function<void(const QJsonObject&)>& onNew = {}) const;
    void applyRelatedItem(KXPackage& package);

    std::optional<QVariantMap> m_packageRelatedItem;
    std::weak_ptr<KXResOperationProtocol> m_delegate;
    QString m_jsonPath;
    ManagedObjectContextPtr m_context;
    std::shared_ptr<KXPackage> m_package;
    QHash<quint64, std::shared_ptr<KXRes>> m_resDict;
    std::optional<KXError> m_error;
};
