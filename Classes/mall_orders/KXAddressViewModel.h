#pragma once
// KXAddressViewModel: the display form of one delivery address (JSAddress), shared by the address list,
// the address editor, the order form (which receives one with "SelectAddressNotification") and the
// order detail (its area text). It never copies the address: every value is read from the wrapped
// object when asked, so an edit of the address shows at once. A value type, carried in notifications.
#include <QMetaType>
#include <QString>
#include <memory>
#include <optional>

class JSAddress;

class KXAddressViewModel {
  public:
    // The region names that stand for "no city" or "no district" in the region table (the server's, the
    // same in every content locale).
    static bool isPlaceholderName(const QString& name);
    // A region name as a picker or an address shows it: a placeholder name through the text tables.
    static QString shownRegionName(const QString& name);
    // Place names one after the other, as Chinese addresses are written; where a name ends and the next
    // begins in Latin letters or digits (an English place), ", " between them. Empty names are left out.
    static QString joinedPlaces(const QStringList& names);
    // The area text of the three region names (any may be missing): the province, then the city and the
    // district unless they are placeholder names, joined as above.
    static QString areaText(const std::optional<QString>& province, const std::optional<QString>& city,
                            const std::optional<QString>& district);

    KXAddressViewModel() = default;
    explicit KXAddressViewModel(std::shared_ptr<JSAddress> address) : m_address(std::move(address)) {}

    std::shared_ptr<JSAddress> address() const { return m_address; }
    QString name() const;
    QString postCode() const;
    QString rev_addr() const;
    std::optional<qint64> add_id() const;
    // Province, city, district and street address, each missing one left out, joined as above.
    QString addressStr() const;
    QString area() const;
    // The value the editor's row of that key shows: "name", "area", "rev_addr" or "postCode".
    QString valueForKey(const QString& key) const;

  private:
    std::shared_ptr<JSAddress> m_address;
};

Q_DECLARE_METATYPE(KXAddressViewModel)
