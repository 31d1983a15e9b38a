/*
 * Each call picks its route with dynamic_cast. A KXConfigurableCell gets the raw value. Any other
 * cell gets its stock label filled. A null cell, or a cell without that label, is left as it is.
 */
#include "uikit/ConfigureSettingCell.h"

#include "ui/TableViewCell.h"

#include <QLabel>

namespace ConfigureSettingCell {

void configureTitle(TableViewCell* cell, const QString& title) {
    if (!cell)
        return;
    if (auto* own = dynamic_cast<KXConfigurableCell*>(cell))
        own->configureTitle(title);
    else if (cell->textLabel())
        cell->textLabel()->setText(title);
}

void configureDetail(TableViewCell* cell, const QVariant& detail) {
    if (!cell)
        return;
    if (auto* own = dynamic_cast<KXConfigurableCell*>(cell))
        own->configureDetail(detail);
    else if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(detail.isValid() ? detail.toString() : QString());
}

} // namespace ConfigureSettingCell
