/*
 * Turns one wrapped delivery address into display strings, read on demand, and provides the static
 * helpers that recognise, localise and join region names. The placeholder region names are matched
 * by exact string. shownRegionName sends only those names through the localisation table, while
 * areaText drops them from the city and district positions. joinedPlaces is the one joining rule,
 * and both addressStr and areaText use it. With no address wrapped, every accessor gives an empty
 * string, or no id.
 */
#include "mall_orders/KXAddressViewModel.h"

#include "core/Localization.h"
#include "store/JSAddress.h"

#include <QStringList>

namespace {

const QString kCityDistricts = QStringLiteral("市辖区");
const QString kCityCounties = QStringLiteral("市辖县");
const QString kCounties = QStringLiteral("县");

// A character counts as Latin only when it is a letter or digit below code point 0x2e80. Spaces
// and punctuation never count, so a name that ends in a space or comma gets no extra separator.
bool isLatin(QChar c) {
    return c.unicode() < 0x2e80 && c.isLetterOrNumber();
}

} // namespace

bool KXAddressViewModel::isPlaceholderName(const QString& name) {
    return name == kCityDistricts || name == kCityCounties || name == kCounties;
}

QString KXAddressViewModel::shownRegionName(const QString& name) {
    if (name == kCityDistricts)
        return KXLocalizedString(kCityDistricts);
    if (name == kCityCounties)
        return KXLocalizedString(kCityCounties);
    if (name == kCounties)
        return KXLocalizedString(kCounties);
    return name;
}

QString KXAddressViewModel::joinedPlaces(const QStringList& names) {
    QString text;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        // Only the last character so far and the first character of the next name are tested. For
        // example, {"Beijing", "Chaoyang"} gives "Beijing, Chaoyang", while two Chinese names are
        // joined with nothing between them.
        if (!text.isEmpty() && isLatin(text.back()) && isLatin(name.front()))
            text += QStringLiteral(", ");
        text += name;
    }
    return text;
}

QString KXAddressViewModel::areaText(const std::optional<QString>& province,
                                     const std::optional<QString>& city,
                                     const std::optional<QString>& district) {
    // The province always takes the first place. A missing province becomes an empty string, which
    // joinedPlaces then skips. Only the city and district are tested against the placeholder
    // names.
    QStringList names{province.value_or(QString())};
    for (const auto& name : {city, district})
        if (name && !isPlaceholderName(*name))
            names.append(*name);
    return joinedPlaces(names);
}

QString KXAddressViewModel::name() const {
    return m_address ? m_address->rev_name.value_or(QString()) : QString();
}

QString KXAddressViewModel::postCode() const {
    return m_address ? m_address->pos_num.value_or(QString()) : QString();
}

QString KXAddressViewModel::rev_addr() const {
    return m_address ? m_address->rev_addr.value_or(QString()) : QString();
}

std::optional<qint64> KXAddressViewModel::add_id() const {
    return m_address ? m_address->add_id : std::nullopt;
}

QString KXAddressViewModel::addressStr() const {
    if (!m_address)
        return {};
    const JSAddress& a = *m_address;
    // Unlike areaText, this keeps a placeholder city name and shows it localised. The district
    // name is kept as it stands, placeholder or not.
    return joinedPlaces({a.prov_name.value_or(QString()), shownRegionName(a.city_name.value_or(QString())),
                         a.area_name.value_or(QString()), a.rev_addr.value_or(QString())});
}

QString KXAddressViewModel::area() const {
    if (!m_address)
        return {};
    return areaText(m_address->prov_name, m_address->city_name, m_address->area_name);
}

// An unknown key, or any key with no address wrapped, gives an empty string.
QString KXAddressViewModel::valueForKey(const QString& key) const {
    if (key == QLatin1String("name"))
        return name();
    if (key == QLatin1String("area"))
        return area();
    if (key == QLatin1String("rev_addr"))
        return rev_addr();
    if (key == QLatin1String("postCode"))
        return postCode();
    return {};
}
