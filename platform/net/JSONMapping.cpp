/*
 * Builds entries that each tie a dot-separated key path in a reply dictionary to a field index of
 * a model descriptor, then applies them to fill models. Properties the descriptor lacks, and any
 * added with an empty source, go to m_unknown instead of becoming entries. map creates a model and
 * applies every entry in insertion order. Model and model-list fields recurse through the entry's
 * nested mapping or the field's default mapping.
 */
#include "net/JSONMapping.h"

#include "net/JSONMapper.h"

JSONMapping::JSONMapping(const ModelDescriptor& descriptor) : m_descriptor(&descriptor) {}

void JSONMapping::add(const QString& source, const QString& property,
                      std::shared_ptr<const JSONMapping> nested) {
    const int index = m_descriptor->indexOf(property);
    // Unknown properties and empty sources are only recorded, and the builder methods still return
    // *this.
    if (index < 0 || source.isEmpty()) {
        m_unknown.append(property);
        return;
    }
    Entry e;
    e.source = source;
    // Split once here so apply() walks the steps without parsing; "a.b" becomes ["a", "b"].
    e.path = source.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    e.field = index;
    e.nested = std::move(nested);
    // A later entry for the same reply key and field replaces the earlier one; one reply key may
    // fill several fields, and several keys one field (the last present one wins).
    for (Entry& existing : m_entries) {
        if (existing.source == source && existing.field == index) {
            existing = std::move(e);
            return;
        }
    }
    m_entries.append(std::move(e));
}

JSONMapping& JSONMapping::addAttributes(const QStringList& keys) {
    // Each key fills the property of the same name.
    for (const QString& k : keys)
        add(k, k, nullptr);
    return *this;
}

JSONMapping& JSONMapping::addRename(const QString& sourceKeyPath, const QString& property) {
    add(sourceKeyPath, property, nullptr);
    return *this;
}

JSONMapping& JSONMapping::addRenames(const KeyMap& renames) {
    for (auto it = renames.cbegin(); it != renames.cend(); ++it)
        add(it.key(), it.value(), nullptr);
    return *this;
}

JSONMapping& JSONMapping::addRelationship(const QString& sourceKeyPath, const QString& property,
                                          const JSONMapping& nested) {
    // The nested mapping is copied into a shared const, so later changes to the caller's object do
    // not reach this entry.
    add(sourceKeyPath, property, std::make_shared<const JSONMapping>(nested));
    return *this;
}

JSONMapping& JSONMapping::addRelationship(const QString& sourceKeyPath, const QString& property) {
    // No nested mapping is given, so nestedFor() falls back to the field's default when the
    // mapping is applied.
    add(sourceKeyPath, property, nullptr);
    return *this;
}

QStringList JSONMapping::sourceKeys() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out.append(e.source);
    return out;
}

const JSONMapping& JSONMapping::nestedFor(const Entry& e) const {
    if (e.nested)
        return *e.nested;
    const FieldSpec& f = m_descriptor->fields().at(e.field);
    // Without an explicit mapping, uses the default mapping of the field's nested descriptor.
    return f.nested()->defaultMapping();
}

std::shared_ptr<JSModel> JSONMapping::map(const QJsonObject& object) const {
    std::shared_ptr<JSModel> model = m_descriptor->create();
    apply(object, *model);
    return model;
}

QList<std::shared_ptr<JSModel>> JSONMapping::mapList(const QJsonValue& value) const {
    QList<std::shared_ptr<JSModel>> out;
    // A lone dictionary gives a one-element list. Array elements that are not dictionaries are
    // skipped, so [{…}, 3, null] gives one model.
    if (value.isObject()) {
        out.append(map(value.toObject()));
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        out.reserve(array.size());
        for (const QJsonValue& e : array)
            if (e.isObject())
                out.append(map(e.toObject()));
    }
    return out;
}

void JSONMapping::apply(const QJsonObject& object, JSModel& model) const {
    // A model of another descriptor is left untouched.
    if (&model.descriptor() != m_descriptor)
        return;
    const QJsonValue root(object);
    for (const Entry& e : m_entries) {
        QJsonValue v = root;
        for (const QString& step : e.path) {
            // A step into a non-dictionary ends the walk as missing, the same way valueAtKeyPath
            // does.
            if (!v.isObject()) {
                v = QJsonValue(QJsonValue::Undefined);
                break;
            }
            v = v.toObject().value(step);
        }
        // Missing and JSON null values leave the field as it is. So when several sources fill one
        // field, the last one present in the reply wins.
        if (v.isUndefined() || v.isNull())
            continue;
        const FieldSpec& f = m_descriptor->fields().at(e.field);
        if (f.kind == FieldKind::Model) {
            // A model field takes only a dictionary, and a model-list field takes an array or a
            // lone dictionary; any other value is ignored for both.
            if (v.isObject())
                f.access->setModel(model, nestedFor(e).map(v.toObject()));
        } else if (f.kind == FieldKind::ModelList) {
            if (v.isArray() || v.isObject())
                f.access->setModels(model, nestedFor(e).mapList(v));
        } else {
            // Scalar values are handed as they are to the field's accessor.
            f.access->set(model, v);
        }
    }
}
