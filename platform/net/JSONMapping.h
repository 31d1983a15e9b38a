#pragma once
// An object mapping for one model class: which reply keys (or key paths) fill which fields, and
// the nested mappings of nested records and lists. Built from a key list (each key to the field
// of the same name), renames (reply key → field) and relationships, e.g.
//
//   auto m = JSONMapping::withKeys<JSComic>(JSComic::getPropertiesWithoutId())
//                .addRename("id", "comic_id")
//                .addRelationship("comment_list", "commentArr",
//                                 JSONMapping::withRenames<JSComicComment>(JSComicComment::getPropertiesMapDict()));
//
// Mapping a dictionary makes one model and sets each mapped key that the dictionary holds,
// converted to the field's kind. Missing keys, nulls and values that do not convert leave the
// field absent; keys that the mapping does not name are dropped; a value of the wrong shape (an
// array where a record is expected, a text where a list is expected) is ignored.
#include "net/FieldTable.h"

#include <QMap>

using KeyMap = QMap<QString, QString>; // reply key → property name

class JSONMapping {
  public:
    explicit JSONMapping(const ModelDescriptor& descriptor);

    template <class T> static JSONMapping of() { return JSONMapping(T::staticDescriptor()); }
    template <class T> static JSONMapping withKeys(const QStringList& keys) {
        return JSONMapping(T::staticDescriptor()).addAttributes(keys);
    }
    template <class T> static JSONMapping withRenames(const KeyMap& renames) {
        return JSONMapping(T::staticDescriptor()).addRenames(renames);
    }
    template <class T> static const JSONMapping& defaultFor() {
        return T::staticDescriptor().defaultMapping();
    }

    // Each key fills the field of the same name (a nested field gets its class's default mapping).
    JSONMapping& addAttributes(const QStringList& keys);
    // The reply key (or key path "a.b") fills the named field.
    JSONMapping& addRename(const QString& sourceKeyPath, const QString& property);
    JSONMapping& addRenames(const KeyMap& renames);
    // A nested record or list at the reply key, mapped by `nested` (default: the nested class's
    // default mapping).
    JSONMapping& addRelationship(const QString& sourceKeyPath, const QString& property,
                                 const JSONMapping& nested);
    JSONMapping& addRelationship(const QString& sourceKeyPath, const QString& property);

    const ModelDescriptor& descriptor() const { return *m_descriptor; }
    // Property names given to this mapping that the class does not have (a typo in a key list).
    const QStringList& unknownProperties() const { return m_unknown; }
    // The reply keys this mapping reads, in the order they were added.
    QStringList sourceKeys() const;

    // One model from a dictionary.
    std::shared_ptr<JSModel> map(const QJsonObject& object) const;
    // A list: one model per dictionary of an array (other elements are skipped); a single
    // dictionary gives a list of one; anything else an empty list.
    QList<std::shared_ptr<JSModel>> mapList(const QJsonValue& value) const;
    // Fills an existing model (same class) from a dictionary.
    void apply(const QJsonObject& object, JSModel& model) const;

    template <class T> std::shared_ptr<T> mapAs(const QJsonObject& object) const {
        return std::dynamic_pointer_cast<T>(map(object));
    }
    template <class T> QList<std::shared_ptr<T>> mapListAs(const QJsonValue& value) const {
        return JSModel::castList<T>(mapList(value));
    }

  private:
    struct Entry {
        QString source;
        QStringList path;
        int field = -1;
        std::shared_ptr<const JSONMapping> nested; // relationships only; null = default mapping
    };
    void add(const QString& source, const QString& property, std::shared_ptr<const JSONMapping> nested);
    const JSONMapping& nestedFor(const Entry& e) const;

    const ModelDescriptor* m_descriptor;
    QList<Entry> m_entries;
    QStringList m_unknown;
};
