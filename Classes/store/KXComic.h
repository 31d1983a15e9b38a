#pragma once
// A comic of the signed-in user on this device: a draft (state 0) or a published work (1);
// mode 1 = it exists only on this device. Series membership is group_id / group_index.
#include "store/_KXComic.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>

class JSComic;

class KXComic : public _KXComic {
  public:
    bool isPublished() const;
    bool onlyInLocal() const;

    // One comic as the server sends it: numerals as text, dates "yyyy-MM-dd HH:mm:ss", nulls
    // skipped (logged), keys without an attribute dropped.
    void loadFromDictionary(const QJsonObject& dictionary);
    void loadFromComicModel(const std::shared_ptr<JSComic>& comic);
    // The keys of a comic update's reply, absent values clearing the attribute.
    void loadFromUpdatedComic(const std::shared_ptr<JSComic>& comic);
    std::shared_ptr<JSComic> toJS() const;

    void goToDraft();
    void goToPublish();
    // Starting values for a row just inserted by the editor.
    void setDefaultData();

    // Upserts by comic_id, one save at the end ("update comics fail %@" on failure).
    static void updateWithData(const QJsonArray& data, const ManagedObjectContextPtr& context);
    static void updateWithComics(const QList<std::shared_ptr<JSComic>>& comics,
                                 const ManagedObjectContextPtr& context);
    static std::shared_ptr<KXComic> fetchComicBy(const QVariant& comicId,
                                                 const ManagedObjectContextPtr& context);
    static bool updateComicProperty(const QString& property, const QVariant& value, const QVariant& comicId,
                                    const ManagedObjectContextPtr& context);
    // Back to draft for each stored comic of the list (series membership untouched).
    static void removeComicsByIDs(const QVariantList& comicIds, const ManagedObjectContextPtr& context);

    static QStringList getProperties();
    static QStringList getAllProperties();

  private:
    // "created", "published" and "last_updated": the attributes read from server date texts.
    static bool isDateKey(const QString& key);
    // For each id: the first row with that comic_id, or a new row; then load(row, index). One
    // save at the end; an entry without an id or whose lookup fails is skipped.
    static void upsertByComicId(const QVariantList& ids, const ManagedObjectContextPtr& context,
                                const std::function<void(const std::shared_ptr<KXComic>&, qsizetype)>& load);
};
