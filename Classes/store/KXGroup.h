#pragma once
// A comic series of the signed-in user. Which comics belong to it, and in which order, is held
// on the comics (group_id, group_index counting from 1); `count` follows adds and removals.
#include "store/_KXGroup.h"

#include <QJsonObject>

class JSComicGroup;

class KXGroup : public _KXGroup {
  public:
    // One series as the server sends it ("id" is the series id; "comics" is not loaded here).
    void loadFromDictionary(const QJsonObject& dictionary);
    // The series keys of a JSComicGroup, absent values clearing the attribute; `count` stays.
    void loadFromUpdatedGroup(const std::shared_ptr<JSComicGroup>& group);

    // Appends the comics: group_index continues after the comics already in the series.
    void addToGroup(const QList<std::shared_ptr<KXComic>>& comics);
    // Detaches the comics, leaving gaps in the numbering of the others.
    void deleteComics(const QList<std::shared_ptr<KXComic>>& comics);
    // Detaches one comic and closes the gap behind it.
    void deleteComic(const std::shared_ptr<KXComic>& comic);
    // Every comic of the series behind the position moves one place forward.
    void refreshGroupComicWithDeleteGroupIndex(const QVariant& groupIndex);
    quint64 comicCountWithGroupId(const QVariant& groupId) const;

    static std::shared_ptr<KXGroup> getGroupById(const QVariant& groupId,
                                                 const ManagedObjectContextPtr& context);
    static void creatGroupWithID(const QVariant& groupId, const QString& name,
                                 const ManagedObjectContextPtr& context);
    // Detaches the series' published comics (drafts keep their group_id) and deletes the row.
    static void deleteGroup(const std::shared_ptr<KXGroup>& group);
    static void updateWithGroups(const QList<std::shared_ptr<JSComicGroup>>& groups,
                                 const ManagedObjectContextPtr& context);
};
