/*
 * Builds local material sections from one package or from a list of base packages, and lists their
 * resources filtered by the section's category ids. Both factories set m_hasCategoryIDs, which
 * resArr requires before it returns any items. resArr fetches once and caches the result, and
 * resourcesCount and resourceImageAtIndex read through it.
 */
#include "materials/KXResourceData.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"

#include <QDir>
#include <QSet>

std::shared_ptr<KXResourceData>
KXResourceData::resourceDataWithData(const std::shared_ptr<KXPackage>& package, const QString& resInfo,
                                     const QList<qint64>& categoryIDs) {
    // Without a package there is no section.
    if (!package)
        return nullptr;
    auto data = std::make_shared<KXResourceData>();
    data->m_package = package;
    data->m_resInfo = resInfo;
    data->m_categoryIDs = categoryIDs;
    data->m_hasCategoryIDs = true;
    return data;
}

std::shared_ptr<KXResourceData>
KXResourceData::resourceDataWithData(const QList<std::shared_ptr<KXPackage>>& basePackages,
                                     const QString& resInfo, const QList<qint64>& categoryIDs) {
    auto data = std::make_shared<KXResourceData>();
    data->m_basePackages = basePackages;
    data->m_resInfo = resInfo;
    data->m_categoryIDs = categoryIDs;
    data->m_hasCategoryIDs = true;
    return data;
}

const QList<std::shared_ptr<KXRes>>& KXResourceData::resArr() {
    // Cached after the first call, even when empty, so later changes to the package's resources
    // are not seen.
    if (m_resArr)
        return *m_resArr;
    QVariantList ids;
    for (const qint64 id : std::as_const(m_categoryIDs))
        ids.append(id);
    const Predicate inCategories = Predicate::in(QStringLiteral("category_id"), ids);
    QList<std::shared_ptr<KXRes>> items;
    // A package takes precedence over base packages.
    if (m_hasCategoryIDs && m_package) {
        items = m_package->resFilterWithPredicate(inCategories);
    } else if (m_hasCategoryIDs && m_basePackages) {
        // A resource shared by several base packages is kept once, at the first package that
        // yields it.
        QSet<ObjectID> seen;
        for (const auto& package : std::as_const(*m_basePackages)) {
            for (const auto& res : package->resFilterWithPredicate(inCategories)) {
                if (!seen.contains(res->objectID())) {
                    seen.insert(res->objectID());
                    items.append(res);
                }
            }
        }
    }
    // Any other state, such as no package and no base packages, or a subclass that never set
    // m_hasCategoryIDs, caches an empty list.
    m_resArr = items;
    return *m_resArr;
}

qint64 KXResourceData::resourcesCount() {
    return resArr().size();
}

QString KXResourceData::resourcesTitle() const {
    if (m_package)
        return m_package->name();
    if (m_basePackages)
        return KXLocalizedString("Base Pack");
    return QString();
}

QString KXResourceData::resourcesImage() const {
    if (m_package)
        return m_package->thumb();
    return QStringLiteral("basepackage");
}

QString KXResourceData::resourceImageAtIndex(qint64 index) {
    const auto& items = resArr();
    if (index < 0 || index >= items.size())
        return QString();
    const QString thumbnail = items.at(index)->thumbnailx2();
    if (thumbnail.isEmpty())
        return QString();
    // thumbnailx2 is treated as a path inside the resources directory.
    return QDir(Settings::getResourcesDirectory()).filePath(thumbnail);
}

// Local sections never load, so the completion is never called.
bool KXResourceData::loadDataFromServerWithCompletion(const LoadCompletion&) {
    return false;
}
