#include "mall_orders/KXAddressViewModel.h"

#include "store/JSAddress.h"

#include <QStringList>

bool KXAddressViewModel::isPlaceholderName(const QString& name) {
    static const QStringList placeholders{QStringLiteral("市辖区"), QStringLiteral("市辖县"),
                                          QStringLiteral("县")};
    return placeholders.contains(name);
}

QString KXAddressViewModel::areaText(const std::optional<QString>& province,
                                     const std::optional<QString>& city,
                                     const std::optional<QString>& district) {
    QString text = province.value_or(QString());
    for (const auto& name : {city, district})
        if (name && !isPlaceholderName(*name))
            text += *name;
    return text;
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
    return a.prov_name.value_or(QString()) + a.city_name.value_or(QString()) +
           a.area_name.value_or(QString()) + a.rev_addr.value_or(QString());
}

QString KXAddressViewModel::area() const {
    if (!m_address)
        return {};
    return areaText(m_address->prov_name, m_address->city_name, m_address->area_name);
}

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
