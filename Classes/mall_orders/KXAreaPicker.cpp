/*
 * Holds the area picker's three region columns and the address rules the editor applies. take puts
 * each loaded list into a column chosen by the level of its first region and clears the columns
 * below it. Row numbers are offset by one because row 0 of every column is the "---" entry.
 * takeRegion writes a chosen region into the address in the same top-down way, clearing the lower
 * levels so a new province never keeps an old city or district. check validates the address, and
 * saveRequest builds the parameters and key list for saving it.
 */
#include "mall_orders/KXAreaPicker.h"

#include "core/Localization.h"
#include "mall_orders/KXAddressViewModel.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"

namespace {

// A missing text and a text of only whitespace both count as not entered.
bool blank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

} // namespace

const KXAreaColumns::Regions& KXAreaColumns::column(int column) const {
    // Any out-of-range column, negative or too large, gets this shared empty list instead of
    // failing.
    static const Regions none;
    return column >= 0 && column < kColumnCount ? m_columns[column] : none;
}

int KXAreaColumns::rowCount(int column) const {
    // For example, a column of 34 provinces has 35 rows. An out-of-range column has 0 rows.
    return column >= 0 && column < kColumnCount ? int(m_columns[column].size()) + 1 : 0;
}

QString KXAreaColumns::title(int row, int column) const {
    if (row == 0)
        return QStringLiteral("---");
    const std::shared_ptr<JSCity> found = region(row, column);
    return found ? KXAddressViewModel::shownRegionName(found->city_name.value_or(QString())) : QString();
}

std::shared_ptr<JSCity> KXAreaColumns::region(int row, int column) const {
    const Regions& regions = this->column(column);
    return row >= 1 && row <= regions.size() ? regions.at(row - 1) : nullptr;
}

int KXAreaColumns::rowOf(const JSCity& parent) const {
    // The parent's level picks the column: level 1 means column 0. A missing level gives column
    // -1, which column() maps to the empty list, so the answer is -1.
    const Regions& regions = column(int(parent.city_level.value_or(0)) - 1);
    for (int i = 0; i < regions.size(); ++i)
        if (regions.at(i) && regions.at(i)->city_code == parent.city_code)
            return i + 1;
    return -1;
}

QList<int> KXAreaColumns::take(const JSCity* parent, const Regions& regions) {
    // An empty list below a province, or with no parent (level 0), clears both the city and
    // district columns. Below a city it clears only the districts. Below a district it clears
    // nothing. The province column is never cleared here.
    if (regions.isEmpty()) {
        const qint64 level = parent ? parent->city_level.value_or(0) : 0;
        if (level < 2)
            m_columns[1].clear();
        if (level <= 2)
            m_columns[2].clear();
        return {};
    }
    // A null first entry, or one with no level or an unknown level, matches no case and changes no
    // column. Provinces reset no rows, cities reset columns 1 and 2 to row 0, and districts reset
    // column 2.
    switch (regions.first() ? regions.first()->city_level.value_or(0) : 0) {
    case 1:
        m_columns[0] = regions;
        m_columns[1].clear();
        m_columns[2].clear();
        return {};
    case 2:
        m_columns[1] = regions;
        m_columns[2].clear();
        return {1, 2};
    case 3:
        m_columns[2] = regions;
        return {2};
    default:
        return {};
    }
}

namespace KXAddressRules {

void takeRegion(JSAddress& address, const JSCity& region) {
    switch (region.city_level.value_or(0)) {
    case 1:
        address.prov_id = region.city_code;
        address.prov_name = region.city_name;
        address.city_id.reset();
        address.city_name.reset();
        address.area_id.reset();
        address.area_name.reset();
        break;
    case 2:
        address.city_id = region.city_code;
        address.city_name = region.city_name;
        address.area_id.reset();
        address.area_name.reset();
        break;
    case 3:
        address.area_id = region.city_code;
        address.area_name = region.city_name;
        break;
    default:
        break;
    }
}

std::optional<QString> check(const JSAddress& address) {
    if (blank(address.rev_name))
        return KXLocalizedString("Please enter the recipient.");
    if (blank(address.rev_addr))
        return KXLocalizedString("Please enter the address.");
    if (blank(address.pos_num))
        return KXLocalizedString("Please enter the post code.");
    // The regions are checked by id only, and only after the three texts, so a missing text is
    // reported before a missing region.
    if (!address.prov_id || !address.city_id || !address.area_id)
        return KXLocalizedString("Please pick your area.");
    return std::nullopt;
}

Request saveRequest(const JSAddress& address, std::optional<qint64> userId, bool edit) {
    Request request;
    request.parameters = address.addressParameters();
    if (userId)
        request.parameters.insert(QStringLiteral("user_id"), *userId);
    // A new address never sends add_id, even if the address parameters hold one. user_id is listed
    // in the keys even when no userId was given.
    if (!edit)
        request.parameters.remove(QStringLiteral("add_id"));
    request.keys = {QStringLiteral("user_id")};
    if (edit)
        request.keys << QStringLiteral("add_id");
    // The keys come in this order: user_id, then add_id when editing, then the six address fields.
    request.keys << QStringLiteral("rev_name") << QStringLiteral("rev_add") << QStringLiteral("pos_num")
                 << QStringLiteral("prov_id") << QStringLiteral("city_id") << QStringLiteral("area_id");
    return request;
}

} // namespace KXAddressRules
