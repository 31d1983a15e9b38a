#pragma once
// Small widget helpers discovery's screens share: a named label in the light house font and a colour
// (on the home feeds' label helpers), and a page of a paged list taken into its rows.
#include "core/KXError.h"
#include "feeds/KXFeedViews.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QList>
#include <optional>

namespace KXDiscoveryViews {

// A label named for tests, in "HelveticaNeue-Light" at that size and colour.
inline QLabel* lightLabel(QWidget* parent, const char* name, double size, const QColor& color) {
    QLabel* made = KXFeedViews::label(parent, KXFeedViews::light(size), color);
    made->setObjectName(QLatin1String(name));
    return made;
}

// A page a list asked for has arrived: an error is shown as a toast and, like an empty page, changes
// nothing; a refresh's page replaces the rows, a later page is appended. True when the rows changed
// (the caller reloads its table or grid).
template <class Row>
bool takePage(QList<Row>& rows, const QList<Row>& page, bool refresh, const std::optional<KXError>& error) {
    if (error) {
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
        return false;
    }
    if (page.isEmpty())
        return false;
    if (refresh)
        rows.clear();
    rows.append(page);
    return true;
}

} // namespace KXDiscoveryViews
