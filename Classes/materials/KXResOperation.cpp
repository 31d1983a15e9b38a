/*
 * Imports the JSON tables of one unpacked archive into a managed object context and saves them all
 * at once. importDataProgressBegin runs seven steps in a fixed order, because later steps link to
 * what earlier ones leave in m_package and m_resDict: packages first, then reses, then atoms that
 * hang off reses, then categories tied to the package. Each step reads its file with readTable,
 * then uses scan to split the rows by db_id into stored rows, which a callback updates in place,
 * and new rows, which are inserted. Nothing is saved until every step and the beforeSave check
 * have run, and any failure rolls the whole context back.
 */
#include "materials/KXResOperation.h"

#include "core/Clock.h"
#include "core/KXLog.h"
#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/KXResatomTag.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>

// The file and the log lines of one step.
struct KXResOperation::Table {
    // Name of the step's file, joined onto m_jsonPath by readTable.
    const char* file;
    // Entity that scan fetches to find the stored rows.
    QString entity;
    // Logged before parsing, with the context's address in hex.
    const char* loading;
    // Logged with the row count after a successful parse.
    const char* count;
    // Logged when the file cannot be opened, does not parse or is not a JSON array.
    const char* parseError;
    // Logged with the full path when the file is absent.
    const char* missing;
    // Logged by scan when a chunk fetch reports an error; whatever that fetch returned is still
    // used.
    const char* ambiguous;
};

namespace {

// The check is strict (>), so with 501 rows waiting the 502nd row triggers a flush before it is
// queued.
constexpr int kBatch = 500;            // new atoms and tags are inserted whenever more than this wait
// Keeps each IN predicate to at most 400 ids; for example, 1000 distinct ids take three fetches of
// 400, 400 and 200.
constexpr qsizetype kFetchChunk = 400; // ids per fetch of the stored rows of a table

// Used when the caller passes no block, so the steps can call report without checking it.
const KXResOperation::ProgressBlock kNoTableProgress = [](qint32) {};

// The row's identity: decimal text (or a whole JSON number); none for anything else.
std::optional<quint64> rowId(const QJsonObject& row) {
    const QJsonValue v = row.value(QStringLiteral("db_id"));
    // Text counts only when toULongLong succeeds and every character is a digit, so "0012" gives
    // 12 while "+5" or " 5" give none.
    if (v.isString()) {
        const QString text = v.toString();
        bool ok = false;
        const quint64 id = text.toULongLong(&ok);
        if (ok && !text.isEmpty() &&
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
            return id;
        return std::nullopt;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A JSON number counts only when it is whole, non-negative and below 9.0e15, a range where
        // doubles hold every integer exactly: 42.0 gives 42, while 42.5 and -1 give none.
        if (d >= 0 && d < 9.0e15 && d == double(qint64(d)))
            return quint64(d);
    }
    return std::nullopt;
}

// Lets the templates insert any entity type; callers skip a null result.
template <typename T> std::shared_ptr<T> insert(const ManagedObjectContextPtr& context) {
    return T::insertInManagedObjectContext(context);
}

} // namespace

// Only stores the path and context; nothing is read until a step runs.
std::shared_ptr<KXResOperation> KXResOperation::initWithPath(const QString& path,
                                                             ManagedObjectContextPtr context) {
    auto operation = std::make_shared<KXResOperation>();
    operation->m_jsonPath = path;
    operation->m_context = std::move(context);
    return operation;
}

std::optional<QJsonArray> KXResOperation::readTable(const Table& table) const {
    // table.file is resolved inside m_jsonPath, for example m_jsonPath/res.json.
    const QString path = QDir(m_jsonPath).filePath(QString::fromLatin1(table.file));
    if (!QFileInfo(path).isFile()) {
        KXLog(QString::fromLatin1(table.missing), path);
        return std::nullopt;
    }
    KXLog(QString::fromLatin1(table.loading), QStringLiteral("%1").arg(quintptr(m_context.get()), 0, 16));
    QFile file(path);
    QJsonParseError parseError{};
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly))
        document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A failed open leaves the file closed and the document empty, so this single check covers
    // unopenable, unparsable and non-array files, and each of them logs parseError.
    if (!file.isOpen() || parseError.error != QJsonParseError::NoError || !document.isArray()) {
        KXLog(QString::fromLatin1(table.parseError));
        return std::nullopt;
    }
    const QJsonArray rows = document.array();
    KXLog(QString::fromLatin1(table.count), qint64(rows.size()));
    // An empty array is returned as is, and each step then returns without touching the context.
    return rows;
}

QList<QJsonObject> KXResOperation::scan(const Table& table, const QJsonArray& rows, bool existingEveryTime,
                                        const ExistingRow& onExisting,
                                        const std::function<void(const QJsonObject&)>& onNew) const {
    QList<QJsonObject> fresh;
    QSet<quint64> seenNew;
    QSet<quint64> seenExisting;
    // The stored rows of every id in the table, fetched a few hundred ids at a time rather than one
    // fetch per row (a fetch also walks the context's pending rows, so per row it grew with the table).
    QList<quint64> ids;
    {
        // The first pass collects each valid id once, in file order, so ids repeated in the file
        // take no extra fetch slot.
        QSet<quint64> unique;
        for (const QJsonValue& value : rows) {
            const auto id = value.isObject() ? rowId(value.toObject()) : std::nullopt;
            if (id && !unique.contains(*id)) {
                unique.insert(*id);
                ids.append(*id);
            }
        }
    }
    // Stored rows grouped by their own db_id; more than one entry under an id marks that id as
    // ambiguous.
    QHash<quint64, QList<ManagedObjectPtr>> stored;
    for (qsizetype from = 0; from < ids.size(); from += kFetchChunk) {
        QVariantList chunk;
        for (qsizetype i = from; i < std::min(ids.size(), from + kFetchChunk); ++i)
            chunk.append(QVariant::fromValue(ids.at(i)));
        KXError error;
        const QList<ManagedObjectPtr> found = m_context->fetch(
            FetchRequest(table.entity, Predicate::in(QStringLiteral("db_id"), chunk)), &error);
        if (error.code != 0)
            KXLog(QString::fromLatin1(table.ambiguous));
        for (const ManagedObjectPtr& object : found)
            stored[object->value(QStringLiteral("db_id")).toULongLong()].append(object);
    }
    // The second pass keeps file order, so onExisting and onNew see rows in the order the file
    // lists them.
    for (const QJsonValue& value : rows) {
        if (!value.isObject())
            continue; // not a row
        const QJsonObject row = value.toObject();
        const auto id = rowId(row);
        if (!id)
            continue; // a row without an identity cannot be matched or found again
        // The lookup uses only the prefetched hash, so objects that onNew inserts during this scan
        // are not found here; repeats of a new id are caught by seenNew instead.
        const QList<ManagedObjectPtr> found = stored.value(*id);
        if (found.isEmpty()) {
            if (seenNew.contains(*id))
                continue; // the first occurrence wins
            seenNew.insert(*id);
            if (onNew)
                onNew(row);
            // A new row is both passed to onNew and returned, so a caller may use either route.
            fresh.append(row);
        } else if (found.size() == 1) {
            // With existingEveryTime false, a repeated stored id reaches onExisting once; with
            // true, every repeat does, so the last such row in the file is the one loaded last.
            if (!existingEveryTime && seenExisting.contains(*id))
                continue;
            seenExisting.insert(*id);
            onExisting(row, found.first());
        }
        // More than one stored row: ambiguous, skipped.
    }
    return fresh;
}

void KXResOperation::applyRelatedItem(KXPackage& package) {
    if (!m_packageRelatedItem)
        return;
    // Copied before the reset so the map outlives m_packageRelatedItem.
    const QVariantMap item = *m_packageRelatedItem;
    m_packageRelatedItem.reset(); // only the first package row written gets it
    // Keys absent from the item are written as a null QVariant, which clears whatever
    // loadFromDictionary set for them.
    for (const char* key : {"name", "package_location", "thumb", "detail_image", "intro", "package_id",
                            "count", "item_id", "hide", "downloaded"}) {
        const QString k = QString::fromLatin1(key);
        package.setValue(k, item.contains(k) ? item.value(k) : QVariant());
    }
}

void KXResOperation::importDataProgressBegin(qint32 begin, qint32 end, const ProgressBlock& block,
                                             const BeforeSave& beforeSave) {
    const ProgressBlock& report = block ? block : kNoTableProgress;
    // Integer division: begin 0 and end 100 give a step of 16 and reports of 0, 16, 32, 48, 64, 80
    // and 100.
    const qint32 step = (end - begin) / 6;
    // Cleared first so that succeeded() and error() describe only this run.
    m_error.reset();
    // Without a context no step runs and the delegate is told of the failure at once.
    if (!m_context) {
        m_error = KXError(kErrorDomain, SaveFailed, QStringLiteral("There is no store to import into."));
        if (auto delegate = m_delegate.lock())
            delegate->resOperation(this, false, m_error);
        return;
    }
    // The order matters: importRes links to m_package, importResatom looks up owners in the
    // m_resDict that importRes fills, and importCategory links to m_package.
    importPackage();
    report(begin);
    importRes();
    report(begin + step);
    importResatom();
    report(begin + 2 * step);
    importCategory();
    report(begin + 3 * step);
    importPackageRes();
    report(begin + 4 * step);
    importResatomTag();
    report(begin + 5 * step);
    importBinding();
    report(end);

    // One transaction for the whole archive, saved last: either every table is in, or none is.
    if (beforeSave)
        m_error = beforeSave();
    // A beforeSave error skips the save and rolls everything back.
    KXError error;
    if (m_error) {
        KXLog("KXResOperation import cancelled before saving %@", *m_error);
        m_context->rollback();
    } else if (m_context->hasChanges() && !m_context->save(&error)) {
        KXLog("KXResOperation save failed %@", error);
        m_context->rollback();
        m_error = KXError(kErrorDomain, SaveFailed, error.localizedDescription);
    }
    // The delegate is held weakly; if it is gone, the outcome is available only through error()
    // and succeeded().
    if (auto delegate = m_delegate.lock())
        delegate->resOperation(this, !m_error.has_value(), m_error);
}

namespace {

// Stored rows of a plain table: loaded again, nothing linked.
template <typename T> void reload(const QJsonObject& row, const ManagedObjectPtr& object) {
    // Objects of any other type are ignored without a log.
    if (auto item = managed_cast<T>(object))
        item->loadFromDictionary(row);
}

// Each row gets its own new object; a failed insert skips that row without a log.
template <typename T> void insertAll(const QList<QJsonObject>& rows, const ManagedObjectContextPtr& context) {
    for (const QJsonObject& row : rows)
        if (auto item = insert<T>(context))
            item->loadFromDictionary(row);
}

} // namespace

void KXResOperation::importPackage() {
    static const Table table{"package.json",
                             KXPackage::entityName(),
                             "KXResOperation importPackage() loading packages.json for context %@",
                             "KXResOperation importPackage() json mapping packages %lu",
                             "KXResOperation importPackage() json mapping packages error",
                             "KXResOperation importPackage() file not found %@",
                             "KXResOperation importPackage import error"};
    // A missing, broken or empty file leaves m_package as it was, possibly set through setPackage,
    // and later steps then link to that package.
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    const QList<QJsonObject> fresh =
        scan(table, *rows, true, [this](const QJsonObject& row, const ManagedObjectPtr& object) {
            if (auto package = managed_cast<KXPackage>(object)) {
                package->loadFromDictionary(row);
                // Only the first package row written takes the related item, because
                // applyRelatedItem resets it.
                applyRelatedItem(*package);
                m_package = package;
            }
        });
    // One timestamp is shared by all new packages of this run.
    const QDateTime now = Clock::now();
    for (const QJsonObject& row : fresh) {
        auto package = insert<KXPackage>(m_context);
        if (!package)
            continue;
        package->loadFromDictionary(row);
        // New packages get a created date and a zero usage count only while the related item is
        // still unused, so if a stored row already took it, later new rows keep whatever their
        // dictionaries set.
        if (m_packageRelatedItem) {
            applyRelatedItem(*package);
            package->setCreated(now);
            package->setUsage_countValue(0);
        }
        // Stored rows are handled during scan and new ones after it, so m_package ends as the last
        // new row, or as the last stored row when there are no new ones.
        m_package = package;
    }
}

void KXResOperation::importRes() {
    static const Table table{"res.json",
                             KXRes::entityName(),
                             "KXResOperation importRes() loading res.json for context %@",
                             "KXResOperation importRes() json mapping reses %ld",
                             "KXResOperation importRes() json mapping reses error",
                             "KXResOperation importRes() file not found %@",
                             "KXResOperation importRes import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    auto take = [this](const std::shared_ptr<KXRes>& res, const QJsonObject& row) {
        res->loadFromDictionary(row);
        // The dereference cannot fail because scan passes only rows that have an id.
        m_resDict.insert(*rowId(row), res);
        // Without a package the res is still mapped for importResatom but is linked to no package.
        if (m_package)
            m_package->addResesObject(res);
    };
    const QList<QJsonObject> fresh =
        scan(table, *rows, false, [&take](const QJsonObject& row, const ManagedObjectPtr& object) {
            if (auto res = managed_cast<KXRes>(object))
                take(res, row);
        });
    for (const QJsonObject& row : fresh)
        if (auto res = insert<KXRes>(m_context))
            take(res, row);
    if (m_package)
        KXLog("Package reses count %ld", qint64(m_package->reses().size()));
}

void KXResOperation::importResatom() {
    static const Table table{"resatom.json",
                             KXResatom::entityName(),
                             "KXResOperation importResatom() loading resatom.json for context %@",
                             "KXResOperation importResatom() json mapping reseatoms %ld",
                             "KXResOperation importResatom() json mapping reseatoms error",
                             "KXResOperation importResatom() file not found %@",
                             "KXResOperation importResatom import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    auto take = [this](const std::shared_ptr<KXResatom>& atom, const QJsonObject& row) {
        atom->loadFromDictionary(row);
        // An atom without res_id stays unlinked, and so does one whose res is not in this run's
        // res.json, since m_resDict holds only the reses of this run.
        if (!atom->res_id().isValid())
            return;
        if (const auto owner = m_resDict.value(quint64(atom->res_idValue())))
            owner->addResatomsObject(atom);
    };
    // New atoms go in batches, so a large table never holds all its rows waiting at once.
    QList<QJsonObject> waiting;
    // Inserts and links the waiting rows; onNew calls it when the batch is full, and it runs once
    // more after scan for the rest.
    auto flush = [&waiting, &take, this]() {
        for (const QJsonObject& row : waiting)
            if (auto atom = insert<KXResatom>(m_context))
                take(atom, row);
        waiting.clear();
    };
    // The returned list is ignored; new rows reach the context only through waiting and flush.
    scan(
        table, *rows, false,
        [&take](const QJsonObject& row, const ManagedObjectPtr& object) {
            if (auto atom = managed_cast<KXResatom>(object))
                take(atom, row);
        },
        [&waiting, &flush](const QJsonObject& row) {
            if (waiting.size() > kBatch)
                flush();
            waiting.append(row);
        });
    flush();
}

void KXResOperation::importCategory() {
    static const Table table{"category.json",
                             KXCategory::entityName(),
                             "KXResOperation importCategory() loading category.json for context %@",
                             "KXResOperation importCategory() json mapping categories %ld",
                             "KXResOperation importCategory() json mapping categories error",
                             "KXResOperation importCategory() file not found %@",
                             "KXResOperation importCategory import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    // Every category in the file, stored or new, is linked to the current package when there is
    // one.
    auto take = [this](const std::shared_ptr<KXCategory>& category, const QJsonObject& row) {
        category->loadFromDictionary(row);
        if (m_package)
            category->addPackagesObject(m_package);
    };
    const QList<QJsonObject> fresh = scan(
        table, *rows, false,
        [&take](const QJsonObject& row, const ManagedObjectPtr& object) {
            if (auto category = managed_cast<KXCategory>(object))
                take(category, row);
        },
        [](const QJsonObject& row) {
            // onNew only logs here; new categories are inserted from the returned list after scan.
            KXLog("KXResOperation initCoreData import category once with id = %@",
                  row.value(QStringLiteral("db_id")));
        });
    for (const QJsonObject& row : fresh)
        if (auto category = insert<KXCategory>(m_context))
            take(category, row);
}

void KXResOperation::importPackageRes() {
    static const Table table{"packageres.json",
                             KXPackageRes::entityName(),
                             "KXResOperation importPackageRes() loading packagereses.json for context %@",
                             "KXResOperation importPackageRes() json mapping packagereses %lu",
                             "KXResOperation importPackageRes() json mapping packagereses error",
                             "KXResOperation importPackageRes() file not found %@",
                             "KXResOperation importPackageRes import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    // Stored rows are reloaded in place and new ones are inserted with no links.
    insertAll<KXPackageRes>(scan(table, *rows, false, &reload<KXPackageRes>), m_context);
}

void KXResOperation::importResatomTag() {
    static const Table table{"resatomtag.json",
                             KXResatomTag::entityName(),
                             "KXResOperation importResatomTag() loading resatomtag.json for context %@",
                             "KXResOperation importResatomTag() json mapping resatomtags %ld",
                             "KXResOperation importResatomTag() json mapping resatomtag error",
                             "KXResOperation importResatomTag() file not found %@",
                             "KXResOperation importResatomTag import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    QList<QJsonObject> waiting;
    scan(table, *rows, false, &reload<KXResatomTag>, [&waiting, this](const QJsonObject& row) {
        // Uses the same batching as importResatom, written out inline.
        if (waiting.size() > kBatch) {
            insertAll<KXResatomTag>(waiting, m_context);
            waiting.clear();
        }
        waiting.append(row);
    });
    // Inserts whatever remains after the last batch, which may be nothing.
    insertAll<KXResatomTag>(waiting, m_context);
}

void KXResOperation::importBinding() {
    static const Table table{"binding.json",
                             KXBinding::entityName(),
                             "KXResOperation importBinding() loading binding.json for context %@",
                             "KXResOperation importBinding() json mapping bindings %ld",
                             "KXResOperation importBinding() json mapping bindings error",
                             "KXResOperation importBinding() file not found %@",
                             "KXResOperation importBinding import error"};
    const auto rows = readTable(table);
    if (!rows || rows->isEmpty())
        return;
    // The last step, so its rows join the same pending save as all the others.
    insertAll<KXBinding>(scan(table, *rows, false, &reload<KXBinding>), m_context);
}

int KXResOperation::importCategoryRows(const QJsonArray& rows, const ManagedObjectContextPtr& context) {
    // A local operation used only to reach scan; it has no delegate and no package, and it does
    // not save.
    KXResOperation operation;
    operation.m_context = context;
    // scan reads only entity and ambiguous, so the empty formats are never logged.
    static const Table table{"category.json",
                             KXCategory::entityName(),
                             "",
                             "",
                             "",
                             "",
                             "KXResManager importCategory import error"};
    int existing = 0;
    const QList<QJsonObject> fresh = operation.scan(
        table, rows, false, [&existing](const QJsonObject& row, const ManagedObjectPtr& object) {
            reload<KXCategory>(row, object);
            ++existing;
        });
    insertAll<KXCategory>(fresh, context);
    // For example, 3 stored ids and 2 new distinct ids return 5; repeated rows and rows without a
    // usable id are not counted.
    return existing + int(fresh.size());
}
