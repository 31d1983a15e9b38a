/*
 * Group rows and the comics filed in them: filling a group from a JSON dictionary or a
 * JSComicGroup model, moving comics in and out of a group, and static lookup, creation, deletion
 * and batch update. A comic belongs to the group whose group_id it carries, and group_index gives
 * its position, counting from 1. Most edits save a context at the end and log a failure rather
 * than returning it.
 */
#include "store/KXGroup.h"

#include "core/KXLog.h"
#include "foundation/KXLinks.h"
#include "store/JSComicGroup.h"
#include "store/KXComic.h"
#include "store/KXStoreValues.h"
#include "store/NSManagedObjectFinder.h"

#include <QSet>

namespace {
// Values under these keys go through KXStoreValues::numeral before they are stored.
const QSet<QString>& numericKeys() {
    static const QSet<QString> keys{"group_id", "user_id", "count", "status", "fans", "views"};
    return keys;
}
} // namespace

void KXGroup::loadFromDictionary(const QJsonObject& dictionary) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        const bool null = KXStoreValues::isNull(value);
        // "created" is tested before the null check, so a null creation date becomes the current
        // time instead of being skipped. Every other null value, and "comics", is skipped.
        if (key == QLatin1String("created")) {
            setCreated(null ? QDateTime::currentDateTime() : KXStoreValues::dateFromText(value));
        } else if (key == QLatin1String("comics") || null) {
            continue;
        } else if (numericKeys().contains(key)) {
            setValue(key, KXStoreValues::numeral(value));
        } else if (key == QLatin1String("id")) {
            setGroup_id(KXStoreValues::numeral(value));
        } else {
            setValue(key, value.toVariant()); // keys without an attribute are dropped
        }
    }
}

// Only property names that are also attributes of this entity are copied. Text in "created" is
// parsed to a date; any other value goes through storable.
void KXGroup::loadFromUpdatedGroup(const std::shared_ptr<JSComicGroup>& group) {
    if (!group)
        return;
    for (const QString& key : JSComicGroup::getPropertyArray()) {
        if (!hasAttribute(key))
            continue;
        const QJsonValue value = group->valueForKey(key);
        if (key == QLatin1String("created"))
            setValue(key, value.isString() ? QVariant(KXStoreValues::dateFromText(value))
                                           : KXStoreValues::storable(value));
        else
            setValue(key, KXStoreValues::storable(value));
    }
}

void KXGroup::addToGroup(const QList<std::shared_ptr<KXComic>>& comics) {
    if (comics.isEmpty() || !comics.first())
        return;
    auto context = comics.first()->managedObjectContext();
    // n counts the comics already carrying this group's id, taken before any comic is changed.
    // With n=3 and two comics, the new indexes are 4 and 5.
    const quint64 n = comicCountWithGroupId(group_id());
    qint64 p = 0;
    for (const auto& comic : comics) {
        if (!comic)
            continue;
        comic->setGroup_id(group_id());
        comic->setGroup_indexValue(qint64(n) + p + 1);
        ++p;
    }
    setCountValue(countValue() + comics.size());
    KXError error;
    if (context && !context->save(&error))
        KXLog("add to group fail %@", error);
}

// Each non-null comic has its id and index cleared, and the count drops by one per comic. The
// context that is saved comes from the last non-null comic.
void KXGroup::deleteComics(const QList<std::shared_ptr<KXComic>>& comics) {
    if (comics.isEmpty())
        return;
    ManagedObjectContextPtr context;
    for (const auto& comic : comics) {
        if (!comic)
            continue;
        context = comic->managedObjectContext();
        comic->setGroup_idValue(0);
        comic->setGroup_indexValue(0);
        setCountValue(countValue() - 1);
    }
    KXError error;
    if (context && !context->save(&error))
        KXLog("delete from group fail %@", error);
}

void KXGroup::deleteComic(const std::shared_ptr<KXComic>& comic) {
    if (!comic)
        return;
    // The later comics are shifted down first, using this comic's index while its group_id still
    // matches the group.
    refreshGroupComicWithDeleteGroupIndex(comic->group_index());
    comic->setGroup_idValue(0);
    setCountValue(countValue() - 1);
    KXError error;
    auto context = comic->managedObjectContext();
    if (context && !context->save(&error))
        KXLog("delete from group fail %@", error);
}

// Every comic of this group with a group_index above the removed one moves down by one, so
// removing 2 from 1..4 turns 3 and 4 into 2 and 3. The context is saved even when the index is not
// numeric.
void KXGroup::refreshGroupComicWithDeleteGroupIndex(const QVariant& groupIndex) {
    auto context = managedObjectContext();
    if (!context)
        return;
    const QVariant index = KXStoreValues::numeral(groupIndex);
    if (index.isValid()) {
        const Predicate predicate = Predicate::greater(QStringLiteral("group_index"), index) &&
                                    Predicate::equal(QStringLiteral("group_id"), group_id());
        if (auto rows =
                NSManagedObjectFinder::findObjectWithPredicate(predicate, {}, context, KXComic::entityName()))
            for (const auto& row : *rows)
                if (auto comic = managed_cast<KXComic>(row))
                    comic->setGroup_indexValue(comic->group_indexValue() - 1);
    }
    context->save();
}

quint64 KXGroup::comicCountWithGroupId(const QVariant& groupId) const {
    auto rows =
        NSManagedObjectFinder::findObjectWithPredicate(Predicate::equal(QStringLiteral("group_id"), groupId),
                                                       {}, managedObjectContext(), KXComic::entityName());
    // A failed fetch counts as 0.
    return rows ? quint64(rows->size()) : 0;
}

std::shared_ptr<KXGroup> KXGroup::getGroupById(const QVariant& groupId,
                                               const ManagedObjectContextPtr& context) {
    const QVariant id = KXStoreValues::numeral(groupId);
    // An id that is not numeric gives null without a fetch.
    if (!id.isValid())
        return nullptr;
    auto rows = NSManagedObjectFinder::findObjectWithPredicate(
        Predicate::equal(QStringLiteral("group_id"), id), {}, context, entityName());
    return rows ? managed_cast<KXGroup>(rows->first()) : nullptr;
}

void KXGroup::creatGroupWithID(const QVariant& groupId, const QString& name,
                               const ManagedObjectContextPtr& context) {
    auto group = insertInManagedObjectContext(context);
    if (!group)
        return;
    // group_id is taken from the leading integer of the given id.
    group->setGroup_idValue(KXStoreValues::leadingInteger(groupId).toLongLong());
    group->setName(name);
    group->setCreated(QDateTime::currentDateTime());
    group->setCountValue(0);
    // With no account hook, or a user id of 0, user_id is left with no value.
    const qint64 userId = KXLinks::account().currentUserId ? KXLinks::account().currentUserId() : 0;
    group->setUser_id(userId != 0 ? QVariant(qlonglong(userId)) : QVariant());
    group->setTitle_image(QStringLiteral(""));
    KXError error;
    if (!context->save(&error))
        KXLog("group create fail %@", error);
}

void KXGroup::deleteGroup(const std::shared_ptr<KXGroup>& group) {
    if (!group)
        return;
    auto context = group->managedObjectContext();
    if (!context)
        return;
    KXError error;
    // Comics of the group with state 1 have their group_id cleared before the group row is
    // deleted.
    const FetchRequest request(KXComic::entityName(),
                               Predicate::equal(QStringLiteral("state"), 1) &&
                                   Predicate::equal(QStringLiteral("group_id"), group->group_id()),
                               {{QStringLiteral("published"), false}});
    const QList<ManagedObjectPtr> rows = context->fetch(request, &error);
    std::optional<KXError> failure;
    // A fetch error does not stop the delete; a later save error replaces it in the log.
    if (error.code != 0)
        failure = error;
    for (const auto& row : rows)
        if (auto comic = managed_cast<KXComic>(row))
            comic->setGroup_idValue(0);
    context->deleteObject(group);
    KXError saveError;
    if (!context->save(&saveError))
        failure = saveError;
    if (failure)
        KXLog("group delete fail %@", *failure);
}

// For each model, the row with the same numeric group_id is loaded, or a new row is inserted when
// none exists. Models with no numeric id, and lookups that fail, are skipped. Only the last lookup
// error is kept. All changes are saved once at the end, and a save failure is logged in place of
// any lookup error.
void KXGroup::updateWithGroups(const QList<std::shared_ptr<JSComicGroup>>& groups,
                               const ManagedObjectContextPtr& context) {
    if (!context)
        return;
    std::optional<KXError> lookupError;
    for (const auto& model : groups) {
        if (!model)
            continue;
        const QVariant id = KXStoreValues::numeral(model->valueForKey(QStringLiteral("group_id")));
        if (!id.isValid())
            continue; // no id to find the row by
        KXError error;
        const QList<ManagedObjectPtr> rows = context->fetch(
            FetchRequest(entityName(), Predicate::equal(QStringLiteral("group_id"), id)), &error);
        if (error.code != 0) {
            lookupError = error;
            continue;
        }
        auto group =
            rows.isEmpty() ? insertInManagedObjectContext(context) : managed_cast<KXGroup>(rows.first());
        if (group)
            group->loadFromUpdatedGroup(model);
    }
    KXError saveError;
    if (!context->save(&saveError))
        KXLog("update comics fail %@", saveError);
    else if (lookupError)
        KXLog("update comics fail %@", *lookupError);
}
