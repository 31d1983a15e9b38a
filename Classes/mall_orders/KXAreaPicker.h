#pragma once
// The address editor's region picker without widgets: the three columns (provinces, cities, districts)
// filled level by level from the region table, what a loaded list does to them, and what choosing a
// region does to the address; with the editor's checks and the request its Done sends.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class JSAddress;
class JSCity;

class KXAreaColumns {
  public:
    static constexpr int kColumnCount = 3;
    using Regions = QList<std::shared_ptr<JSCity>>;

    const Regions& column(int column) const;
    // Each column shows "---" first, then its regions.
    int rowCount(int column) const;
    QString title(int row, int column) const;
    // The region at a row (row 0 and rows out of range: none).
    std::shared_ptr<JSCity> region(int row, int column) const;
    // The parent's row in its column (the column of its level), matched by code; -1 when not there.
    int rowOf(const JSCity& parent) const;
    bool hasProvinces() const { return !m_columns[0].isEmpty(); }

    // Puts the regions loaded below `parent` (none: the provinces) into the columns, by the level of the
    // first; answers the columns to turn back to row 0.
    QList<int> take(const JSCity* parent, const Regions& regions);

  private:
    Regions m_columns[kColumnCount];
};

namespace KXAddressRules {

// A province sets prov_id and prov_name and clears the city and district; a city sets city_id and
// city_name and clears the district; a district sets area_id and area_name.
void takeRegion(JSAddress& address, const JSCity& region);
// The editor's checks in order (recipient, street address, post code, all three regions): the message
// of the first that fails, localised.
std::optional<QString> check(const JSAddress& address);

struct Request {
    QVariantMap parameters;
    QStringList keys;
};
// A new address is sent without add_id, an edited one with it second; rev_add carries the street address.
Request saveRequest(const JSAddress& address, std::optional<qint64> userId, bool edit);

} // namespace KXAddressRules
