#pragma once
// The character part catalogue: every part key, its material category, its drawing depth, the parts
// a part takes off when it is put on, and a small descriptor of one part.
//
// A part key is one of 61 strings ("tops", "tops-f", "hairs_back-t", …); its part name is the text
// before the first "-". A character keeps each part under its part name.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class JSSPDIYResInfo;

class KXPartData {
  public:
    // A descriptor made from a category id: its key is the catalogue's key of that category.
    explicit KXPartData(qint64 categoryID);
    // A descriptor made from a key as it stands (beauty parts keep their key).
    static KXPartData withPartKey(const QString& partKey);

    // Classic (spDIY false): the key's category is looked up and the descriptor made from it, so
    // its key is the catalogue's key of that category; a key outside the catalogue gives a
    // descriptor without key. Beauty (spDIY true): the key as it stands.
    static KXPartData partDataWithKey(const QString& partKey, bool spDIY = false);
    // The descriptor of a beauty part record; none when the record maps to no key.
    static std::optional<KXPartData> partDataWithSPDIYRes(const JSSPDIYResInfo& record);

    QString partKey() const { return m_partKey; }   // empty: none
    QString partName() const { return m_partName; } // empty: none
    std::optional<qint64> categoryID() const { return m_categoryID; }
    std::optional<qint64> zPosition() const;
    bool spDIY() const { return m_spDIY; }
    void setSpDIY(bool spDIY) { m_spDIY = spDIY; }

    QList<qint64> categoriesForThisPart() const;
    bool isSexSensitive() const;
    bool isDualResAtom() const;
    bool isFaces() const;
    bool isBodies() const;
    bool isComponentsOfHead() const;
    bool isDefaultComponents() const;

    // ---- lookups (none for a key outside the catalogue) ----
    static std::optional<qint64> partCategoryIdFor(const QString& partKey);
    static std::optional<qint64> cateforyIdForName(const QString& partKey);
    static std::optional<qint64> zPositionForName(const QString& partKey);
    static QString partNameForCategoryID(qint64 categoryID);
    // The part names a part of that name takes off (itself first); empty for any other text.
    static QStringList getRepelArrayWithPartName(const QString& partName);
    static bool isPartKey(const QString& text);
    static bool isComponentsOfHeadWithPartName(const QString& partName);
    // "hairs_front", "hairs_back", "faces", "facialsets", "bodies_front" or "bodies"; empty for
    // any other category and sub-type.
    static QString partKeyOfSPDIYRes(const JSSPDIYResInfo& record);
    // The text before the first "-".
    static QString partNameOfKey(const QString& partKey);

    // ---- the tables ----
    static const QStringList& partKeyArray();
    static const QList<qint64>& categoryArray();
    static const QList<qint64>& zPositionArray();
    static const QMap<QString, QString>& partRepelDictionary();
    // Category id 0 belongs to both "futuremod" and "bodies_front"; the reverse table keeps
    // "bodies_front", the part that characters wear.
    static const QMap<qint64, QString>& categoryPartDict();
    static const QMap<QString, qint64>& partCategoryDict();
    static const QMap<QString, qint64>& partZPositionDict();

  private:
    KXPartData() = default;
    void setKey(const QString& key);

    QString m_partKey;
    QString m_partName;
    std::optional<qint64> m_categoryID;
    bool m_spDIY = false;
};
