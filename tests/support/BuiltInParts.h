#pragma once
// The built-in part packages the app ships, merged into the material library as the create flow
// does on a first start: the category list, then the packages. For suites that link kx_materials
// and run with the app's resources (TESSEL_RESOURCES).
#include "core/Bundle.h"
#include "materials/KXResManager.h"
#include "support/TestHome.h"

#include <optional>

namespace TestSupport {

// Nothing when the packages are in the library; else what went wrong.
inline std::optional<QString> mergeBuiltInParts(const ManagedObjectContextPtr& context) {
    if (KXResManager::importCategory(
            Bundle::pathForResource(QStringLiteral("category"), QStringLiteral("json")), context) <= 0)
        return QStringLiteral("the category list did not import");
    bool merged = false;
    std::optional<KXError> failure;
    KXResManager::sharedInstance()->mergePackages({}, [&](std::optional<KXError> error) {
        failure = error;
        merged = true;
    });
    if (!waitUntil([&merged] { return merged; }, 60000))
        return QStringLiteral("the merge did not end");
    if (failure)
        return failure->description();
    return std::nullopt;
}

} // namespace TestSupport
