#pragma once
// One page of the classic part menu: function cells first, then the packages of a part or the
// resources of the opened package. It holds no widgets: the part grid view (KXPartGridView) shows
// its items, and every tap goes to the delegate, the classic view model.
#include "document/KXPartData.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class KXPackage;
class KXRes;
class KXLocalResDataSource;

// A row of the package list: one package, or the base group (several packages shown as one).
struct KXPackageEntry {
    std::shared_ptr<KXPackage> package;
    QList<std::shared_ptr<KXPackage>> baseGroup;
    bool isBaseGroup() const { return !package; }
};

namespace KXResFunctionKey {
inline const QString kBack = QStringLiteral("KeyButtonBack");
inline const QString kClear = QStringLiteral("KeyButtonClear");
inline const QString kTurnAround = QStringLiteral("turn_around");
// "turn_around_<n>"
QString turnAround(qint64 direction);
} // namespace KXResFunctionKey

class KXResDataDelegate {
  public:
    virtual ~KXResDataDelegate() = default;
    virtual void dataSourceDidSelectFunction(KXLocalResDataSource* source, const QString& key,
                                             const KXPartData& part) = 0;
    virtual void dataSourceDidSelectPackageData(KXLocalResDataSource* source, const KXPackageEntry& entry,
                                                const KXPartData& part) = 0;
    virtual void dataSourceDidSelectResData(KXLocalResDataSource* source, const std::shared_ptr<KXRes>& res,
                                            const KXPartData& part) = 0;
};

class KXLocalResDataSource {
  public:
    enum class ItemKind { Function, Package, BaseGroup, Resource };
    struct Item {
        ItemKind kind = ItemKind::Function;
        QString key;   // function key
        QString title; // package name, "Base Pack"
        QString image; // image name of a function or the base group
        QString thumb; // a package's thumbnail address, a resource's thumbnail file
    };

    QStringList functionsData;
    QList<KXPackageEntry> packagesData;
    std::optional<QList<std::shared_ptr<KXRes>>> resourcesData; // none: the package list shows
    KXPartData partData = KXPartData::withPartKey(QString());
    QPointF contentOffset;

    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // Functions, then the resources when a package is open (even none), else the packages.
    int numberOfItems() const;
    Item itemAt(int index) const;
    void didSelectItemAtIndex(int index);

  private:
    KXResDataDelegate* delegate() const;
    QPointer<QObject> m_delegate;
};
