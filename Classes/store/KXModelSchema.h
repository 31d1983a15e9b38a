#pragma once
// The object-store model "KXModel": its entities, attributes and relationships, declared in code.
// Version 1 held the material library's relationships only as id columns (PackageRes rows,
// `res_id` of atoms, `category_id` of items); version 2 adds the relationships themselves.
#include "store/ObjectModel.h"

#include <memory>

namespace KXModelSchema {

inline constexpr int kCurrentVersion = 2;
inline constexpr const char kModelName[] = "KXModel";

// A new model of the current version whose rows are the KX entity classes.
std::shared_ptr<ObjectModel> makeCurrentModel();
// One shared, finalized instance of the current model (for descriptions only).
std::shared_ptr<ObjectModel> currentModel();

} // namespace KXModelSchema
