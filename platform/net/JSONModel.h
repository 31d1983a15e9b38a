#pragma once
// JSON models: plain classes whose public fields carry the server's key names.
//
// Usage (one model):
//
//   // JSKeyWord.h
//   class JSKeyWord : public JSModel {
//       TESSEL_JS_MODEL(JSKeyWord)
//   public:
//       JSInt key_id;            // absent until set: std::optional
//       JSText keyword;
//       JSList<JSFoo> foos;      // nested list; JSRef<JSFoo> for one nested record
//       static QStringList getProperties() { return staticDescriptor().keys(); }
//   };
//
//   // JSKeyWord.cpp
//   #include "net/FieldTable.h"
//   const ModelDescriptor& JSKeyWord::staticDescriptor() {
//       static const ModelDescriptor d = ModelDescriptor::of<JSKeyWord>("JSKeyWord", {
//           field("keyword", &JSKeyWord::keyword),          // in getProperties, declaration order
//           field("key_id", &JSKeyWord::key_id).from("id"),  // rename: reply key "id"
//           field("foos", &JSKeyWord::foos).from("data.foo_list"),  // nested list at a key path
//       });
//       return d;
//   }
//
// Then: JSKeyWord::fromJson(object), JSKeyWord::listFromJson(array), JSONMapper::map<JSKeyWord>
// (envelope, "data.list") with the class's default mapping or a JSONMapping built from a key list,
// renames and relationships (net/JSONMapping.h). Name-based access below works on any model.
//
// Kinds: the field's C++ type decides (net/FieldTable.h): JSText, JSInt, JSDouble, JSBool, JSDate,
// JSJson (raw value), JSRef<T> (nested record), JSList<T> (nested list), and plain qint64/bool
// (never absent, 0 until set, never mapped unless a field names them).
// Null and missing keys leave a field absent; fillAbsentValues() replaces absent values by the
// field's null rule ("" for text, 0 for numbers, an empty list for lists).
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ModelDescriptor;

using JSText = std::optional<QString>;
using JSInt = std::optional<qint64>;
using JSDouble = std::optional<double>;
using JSBool = std::optional<bool>;
using JSDate = std::optional<QDateTime>;
using JSJson = std::optional<QJsonValue>;
template <class T> using JSRef = std::shared_ptr<T>;
template <class T> using JSList = std::optional<QList<std::shared_ptr<T>>>;

class JSModel {
  public:
    virtual ~JSModel();
    virtual const ModelDescriptor& descriptor() const = 0;

    // Name-based access; keys are property names.
    // The value under a key: Null when absent, Undefined for a key without a property
    // (after valueForUndefinedKey). Dates read as "yyyy-MM-dd HH:mm:ss" text, nested models as objects.
    QJsonValue valueForKey(const QString& key) const;
    // Sets a property, converting to its kind; null or a value that does not convert leaves it
    // absent. A key without a property goes to setValueForUndefinedKey (ignored by default).
    void setValue(const QJsonValue& value, const QString& key);
    bool hasValueForKey(const QString& key) const;
    // One entry per key; an absent value (or a key without a property) stands as null.
    QJsonObject dictionaryWithValuesForKeys(const QStringList& keys) const;
    void setValuesForKeysWithDictionary(const QJsonObject& values);
    // Every present value under its property name: what a model writes to its own files and reads
    // back with setValuesForKeysWithDictionary().
    QJsonObject toJson() const;

    // Copies the named values of another model of the same class; with presentOnly an absent
    // value of the other leaves this one's value, otherwise it clears it.
    void copyValuesFrom(const JSModel& other, const QStringList& keys, bool presentOnly);

    // Replaces the absent values of the named fields by their null rule; present values and
    // keys without a field stay as they are.
    void fillAbsentValues(const QStringList& keys);

    // Shared steps of -loadFromDictionary: a null is logged ("key : <key> is Null") when asked and
    // skipped; a numeric key's text is parsed as plain decimal text (no value when it does not
    // parse; a number is kept); a date key's text is read as "yyyy-MM-dd HH:mm:ss" in the device's
    // time zone; any other key is set by name.
    struct LoadRules {
        QSet<QString> numericKeys;
        QSet<QString> dateKeys;
        bool logNulls = true;
    };
    void loadFromDictionaryWith(const QJsonObject& dictionary, const LoadRules& rules);

    // Mapping by a descriptor's default mapping (used by TESSEL_JS_MODEL).
    static std::shared_ptr<JSModel> mapDefault(const ModelDescriptor& descriptor, const QJsonObject& object);
    static QList<std::shared_ptr<JSModel>> mapDefaultList(const ModelDescriptor& descriptor,
                                                          const QJsonArray& array);
    template <class T>
    static QList<std::shared_ptr<T>> castList(const QList<std::shared_ptr<JSModel>>& models) {
        QList<std::shared_ptr<T>> out;
        out.reserve(models.size());
        for (const auto& m : models)
            if (auto t = std::dynamic_pointer_cast<T>(m))
                out.append(t);
        return out;
    }

  protected:
    // -setValue:forUndefinedKey: (default: ignored) and -valueForUndefinedKey: (default: no value).
    virtual void setValueForUndefinedKey(const QJsonValue& value, const QString& key);
    virtual QJsonValue valueForUndefinedKey(const QString& key) const;
};

#define TESSEL_JS_MODEL(Class)                                                                               \
  public:                                                                                                    \
    static const ModelDescriptor& staticDescriptor();                                                        \
    const ModelDescriptor& descriptor() const override {                                                     \
        return staticDescriptor();                                                                           \
    }                                                                                                        \
    static std::shared_ptr<Class> fromJson(const QJsonObject& object) {                                      \
        return std::static_pointer_cast<Class>(JSModel::mapDefault(staticDescriptor(), object));             \
    }                                                                                                        \
    static QList<std::shared_ptr<Class>> listFromJson(const QJsonArray& array) {                             \
        return JSModel::castList<Class>(JSModel::mapDefaultList(staticDescriptor(), array));                 \
    }
