#pragma once
// The part menus' grids as pages of the resource browser: a classic segment's functions, packages and
// resources, and a beauty segment's packages or poses with its loading and failure states, as tiles.
// A tap goes to the source, which tells its view model.
#include "editor_panels/KXResBrowsePageData.h"

#include <memory>

class KXLocalResDataSource;
class KXSPDIYSourceBase;

namespace KXResPageAdapters {
// Both pages are children of `owner` (the view model that keeps the source).
KXResCellListPageData* classicPage(QObject* owner, const std::shared_ptr<KXLocalResDataSource>& source);
KXResCellListPageData* beautyPage(QObject* owner, KXSPDIYSourceBase* source);
} // namespace KXResPageAdapters
