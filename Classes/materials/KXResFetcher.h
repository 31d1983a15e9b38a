#pragma once
// The sections of one material kind from the local library: the packages under the kind's root
// categories, newest first, one section each, with every "base_addon" package merged into one
// section in front.
#include "materials/KXResourceData.h"
#include "store/ManagedObjectContext.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class KXPackage;

class KXResFetcher {
  public:
    using Packages = QList<std::shared_ptr<KXPackage>>;
    using Sections = QList<std::shared_ptr<KXResourceData>>;

    // The root category ids of a material kind ("BG", "CHAR", "PROP", "DIALOG", "FREETEXT", "FG"),
    // in order; none for another kind.
    static std::optional<QStringList> categoryIDForInfo(const QString& info);

    Sections resourcesArrayWithInfo(const QString& info, const ManagedObjectContextPtr& context);
    // As KXResManager's package queries, recording every category visited in categoryIDs.
    Packages getResourcesById(qint64 categoryId, const ManagedObjectContextPtr& context);
    Packages getResourcesByParentID(qint64 categoryId, const ManagedObjectContextPtr& context);
    Sections mergeBasePackage(Packages packages);

    // The categories the last fetch visited, and its kind.
    const QSet<qint64>& categoryIDs() const { return m_categoryIDs; }
    QString info() const { return m_info; }

  private:
    void collect(qint64 categoryId, const ManagedObjectContextPtr& context, Packages& out,
                 QSet<ObjectID>& seenPackages);

    QSet<qint64> m_categoryIDs;
    QString m_info;
};
