/*
 * Expands KX_ENTITY_INSERT for Comic's base and reads and sets its to-one relationship under the
 * key "group".
 */
#include "store/_KXComic.h"

#include "store/KXComic.h"
#include "store/KXGroup.h"

KX_ENTITY_INSERT(_KXComic, KXComic)

std::shared_ptr<KXGroup> _KXComic::group() const {
    return managed_cast<KXGroup>(toOne(QStringLiteral("group")));
}

bool _KXComic::setGroup(const std::shared_ptr<KXGroup>& object) {
    return setToOne(QStringLiteral("group"), object);
}
