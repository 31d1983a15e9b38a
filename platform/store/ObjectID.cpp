/*
 * Derives an id's entity name and URI text; both are empty for a null id, which has no entity.
 */
#include "store/ObjectID.h"

#include "store/ObjectModel.h"

QString ObjectID::entityName() const {
    return m_entity ? m_entity->name() : QString();
}

QString ObjectID::uriRepresentation() const {
    if (!m_entity)
        return QString();
    return m_temp ? QStringLiteral("x-tessel://%1/t%2").arg(m_entity->name()).arg(m_temp)
                  : QStringLiteral("x-tessel://%1/p%2").arg(m_entity->name()).arg(m_row);
}
