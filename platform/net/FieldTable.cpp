/*
 * Describes one model type: its class name, a factory and its field specs in declaration order.
 * Construction builds a name-to-index lookup and a default JSONMapping. Each mapped field
 * registers its sourceKey and every extra source, as a relationship or as a rename depending on
 * the field. Nested JSON objects are turned into models through the descriptor's factory.
 */
#include "net/FieldTable.h"

#include "net/JSONMapping.h"

ModelDescriptor::ModelDescriptor(QString className, Factory factory, std::initializer_list<FieldSpec> fields)
    : m_className(std::move(className)), m_factory(factory), m_fields(fields) {
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields.at(i).name, i);
    // The mapping receives this descriptor while it is still being constructed; m_fields and
    // m_index are already filled at this point.
    auto mapping = std::make_shared<JSONMapping>(*this);
    for (const FieldSpec& f : std::as_const(m_fields)) {
        if (!f.mapped)
            continue;
        for (const QString& source : QStringList{f.sourceKey} + f.extraSources) {
            if (f.isRelationship())
                mapping->addRelationship(source, f.name);
            else
                mapping->addRename(source, f.name);
        }
    }
    m_default = std::move(mapping);
}

ModelDescriptor::~ModelDescriptor() = default;

const FieldSpec* ModelDescriptor::field(const QString& name) const {
    const int i = indexOf(name);
    // The pointer points into m_fields and stays valid as long as the descriptor does.
    return i < 0 ? nullptr : &m_fields.at(i);
}

QStringList ModelDescriptor::keys() const {
    QStringList out;
    // Only fields for which isInList() holds are included, whereas propertyNames() returns every
    // field.
    for (const FieldSpec& f : m_fields)
        if (f.isInList())
            out.append(f.name);
    return out;
}

QStringList ModelDescriptor::propertyNames() const {
    QStringList out;
    out.reserve(m_fields.size());
    for (const FieldSpec& f : m_fields)
        out.append(f.name);
    return out;
}

const JSONMapping& ModelDescriptor::defaultMapping() const {
    return *m_default;
}

namespace FieldDetail {
std::shared_ptr<JSModel> nestedFromProperties(const ModelDescriptor& d, const QJsonObject& object) {
    // The nested model comes from the descriptor's factory and is filled key by key from the JSON
    // object.
    std::shared_ptr<JSModel> model = d.create();
    model->setValuesForKeysWithDictionary(object);
    return model;
}
} // namespace FieldDetail
