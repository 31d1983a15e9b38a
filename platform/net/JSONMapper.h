#pragma once
// Mapping a whole reply: the payload at a key path of the envelope ("data", "data.comics") into
// models. A dictionary there gives one model, an array a list; a missing or malformed payload
// gives no models (found = false), never a failure of the process.
//
//   auto comics = JSONMapper::map<JSComic>(envelope, "data.comics", mapping).list;
//   auto topic = JSONMapper::map<JSDrawTopic>(envelope, "data.topic").first();
//
// ResponseDescriptor is what an API action names: a key path and a mapping.
#include "net/JSONMapping.h"

namespace JSONMapper {

// The value at a dot-separated key path ("" or "." is the root itself); Undefined when a step is
// missing or not a dictionary.
QJsonValue valueAtKeyPath(const QJsonValue& root, const QString& keyPath);

struct Result {
    QList<std::shared_ptr<JSModel>> models;
    bool found = false;  // a dictionary or an array stood at the key path
    bool isList = false; // it was an array
};

Result mapModels(const QJsonValue& envelope, const QString& keyPath, const JSONMapping& mapping);

template <class T> struct Mapped {
    QList<std::shared_ptr<T>> list;
    bool found = false;
    bool isList = false;
    std::shared_ptr<T> first() const { return list.isEmpty() ? nullptr : list.first(); }
};

template <class T>
Mapped<T> map(const QJsonValue& envelope, const QString& keyPath, const JSONMapping& mapping) {
    Result r = mapModels(envelope, keyPath, mapping);
    return Mapped<T>{JSModel::castList<T>(r.models), r.found, r.isList};
}
template <class T> Mapped<T> map(const QJsonValue& envelope, const QString& keyPath) {
    return map<T>(envelope, keyPath, T::staticDescriptor().defaultMapping());
}

} // namespace JSONMapper

struct ResponseDescriptor {
    QString keyPath;
    JSONMapping mapping;
    JSONMapper::Result map(const QJsonValue& envelope) const {
        return JSONMapper::mapModels(envelope, keyPath, mapping);
    }
};
