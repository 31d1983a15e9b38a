/*
 * Finds the payload at a dot-separated key path and hands it to a JSONMapping, reporting whether a
 * dictionary or an array was found there.
 */
#include "net/JSONMapper.h"

namespace JSONMapper {

QJsonValue valueAtKeyPath(const QJsonValue& root, const QString& keyPath) {
    QJsonValue v = root;
    // Empty steps are skipped, so "a..b" acts like "a.b".
    const QStringList steps = keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        if (!v.isObject())
            return QJsonValue(QJsonValue::Undefined);
        v = v.toObject().value(step);
    }
    return v;
}

Result mapModels(const QJsonValue& envelope, const QString& keyPath, const JSONMapping& mapping) {
    Result r;
    const QJsonValue payload = valueAtKeyPath(envelope, keyPath);
    // Scalars, null and Undefined all count as not found.
    if (!payload.isObject() && !payload.isArray())
        return r;
    r.found = true;
    r.isList = payload.isArray();
    r.models = mapping.mapList(payload);
    return r;
}

} // namespace JSONMapper
