#pragma once
// How the table-driven pages fill a row: every cell answers configureTitle and configureDetail. A
// cell with its own labels implements KXConfigurableCell; any other cell gets the default, the title
// into its text label and the detail (as text) into its detail label.
#include <QString>
#include <QVariant>

class TableViewCell;

class KXConfigurableCell {
  public:
    virtual ~KXConfigurableCell() = default;
    virtual void configureTitle(const QString& title) = 0;
    virtual void configureDetail(const QVariant& detail) = 0;
};

namespace ConfigureSettingCell {

void configureTitle(TableViewCell* cell, const QString& title);
void configureDetail(TableViewCell* cell, const QVariant& detail);

} // namespace ConfigureSettingCell
