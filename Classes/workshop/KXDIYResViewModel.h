#pragma once
// The part menu of a classic character: the tabs and segments (three tabs in the builder, four with
// the body tab first in the editor's part panel), one part grid per segment built from the material
// library's packages, the resource filter for the part and the character's sex, and the fitting of a
// picked resource to the body the character wears through the library's binding rows. It changes the
// character element it is given directly. Main thread, the app's main context; no widgets.
#include "editor/KXCharacterEntity.h"
#include "editor_panels/KXResViewModel.h"
#include "store/ManagedObjectContext.h"
#include "workshop/KXLocalResDataSource.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KXResatom;

class KXDIYResViewModel : public KXResViewModel, public KXResDataDelegate {
    Q_OBJECT
  public:
    // "m" gives a male model, anything else a female one.
    explicit KXDIYResViewModel(const QString& sex, QObject* parent = nullptr);
    // The model of a placed character: its gender, and the character kept.
    static KXDIYResViewModel* initWithCharacterEntity(const KXCharacterEntityPtr& entity,
                                                      QObject* parent = nullptr);
    ~KXDIYResViewModel() override;

    // 0: the classic builder (head, clothes, hands); 1: the editor's part panel (bodies first).
    qint64 type() const { return m_type; }
    void setType(qint64 type);
    QString sex() const { return m_sex; }
    KXCharacterEntityPtr characterEntity() const { return m_character; }
    void setCharacterEntity(const KXCharacterEntityPtr& entity) { m_character = entity; }

    // ---- tabs ----
    QStringList tabInfo() const;
    QStringList tabTitles() override;
    QStringList tabIcons() override { return tabInfo(); }
    QStringList tabSelectedIcons() override;
    QString tabKey();
    void selectTab(int index) override;

    // ---- segments and pages ----
    QStringList segmentInfo() override;
    QStringList segmentIcons() override { return segmentInfo(); }
    QStringList segmentSelectedIcons();
    QStringList segmentTitles() override;
    int numberOfData() override;
    KXLocalResDataSource* dataSourceAtIndex(int index);
    // The resource browser's page of segment i: the segment's grid as tiles (kept per segment key).
    // The browse-update event (KXResViewModel) tells whenever a grid's content changes (a package
    // opened, Back).
    KXResBrowsePageData* pageDataAtIndex(int index) override;

    // ---- the default parts and the worn ids ----
    std::optional<QVariantMap> bodyData() const;
    std::optional<QVariantMap> faceData() const;
    std::optional<QVariantMap> handData() const;
    qint64 body_id();
    qint64 face_id();
    void setBody_id(std::optional<qint64> id) { m_bodyId = id; }
    void setFace_id(std::optional<qint64> id) { m_faceId = id; }

    ManagedObjectContextPtr managedObjectContext() const;
    std::shared_ptr<KXResatom> partResatomWith(qint64 dbId) const;
    std::optional<QVariantMap> partDataWith(qint64 dbId) const;

    // ---- list building ----
    std::unique_ptr<KXLocalResDataSource> generateDataSourceWith(const KXPartData& part) const;
    std::unique_ptr<KXLocalResDataSource> generateBodyDataSourceWith(const KXPartData& part) const;
    std::unique_ptr<KXLocalResDataSource> generateDirectionDataSource();
    static QList<KXPackageEntry> mergeBasePackage(const QList<std::shared_ptr<KXPackage>>& packages);
    QList<std::shared_ptr<KXRes>> filterPackageResources(const KXPackage& package,
                                                         const KXPartData& part) const;
    QList<std::shared_ptr<KXRes>> filterBasePackageResource(const QList<std::shared_ptr<KXPackage>>& group,
                                                            const KXPartData& part) const;
    QList<std::shared_ptr<KXRes>> filterEntry(const KXPackageEntry& entry, const KXPartData& part) const;

    // ---- fitting (KXDIYResFitting.cpp) ----
    std::shared_ptr<KXResatom> correctResAtomIn(const KXRes& res);
    std::shared_ptr<KXResatom> correctResAtomIn(const KXRes& res, std::optional<qint64> bodyId,
                                                std::optional<qint64> faceId);
    QList<std::shared_ptr<KXRes>> dualResourcesBy(const std::shared_ptr<KXRes>& res) const;
    std::shared_ptr<KXResatom> firstBodyAtomIn(const KXRes& res) const;
    static qint64 checkBodyDirection(const KXResatom& atom);
    std::shared_ptr<KXResatom> filterBodyAtoms(const KXRes& res, qint64 direction) const;
    // The atoms to wear with a new body atom (face, head parts, other parts, the body), or none when a
    // worn part has no atom for that body.
    std::optional<QList<std::shared_ptr<KXResatom>>> characterResourcesForCurrentBody(const KXResatom& body);
    void selectCharacterResourcesForBody(const std::shared_ptr<KXRes>& res);
    void selectCharacterResourcesForBodyAndTurnAround(std::shared_ptr<KXResatom> atom, qint64 direction);
    static QList<qint64> generateDirctionsForBody(const KXRes& res);
    void updateDirectionDataSource(KXLocalResDataSource& grid, const KXRes& body) const;

    // KXResDataDelegate
    void dataSourceDidSelectFunction(KXLocalResDataSource* source, const QString& key,
                                     const KXPartData& part) override;
    void dataSourceDidSelectPackageData(KXLocalResDataSource* source, const KXPackageEntry& entry,
                                        const KXPartData& part) override;
    void dataSourceDidSelectResData(KXLocalResDataSource* source, const std::shared_ptr<KXRes>& res,
                                    const KXPartData& part) override;

  private:
    QList<std::shared_ptr<KXRes>> filterWithPredicate(const KXPackage& package, const KXPartData& part) const;

    qint64 m_type = 0;
    QString m_sex;
    KXCharacterEntityPtr m_character;
    QString m_tabKey;
    std::optional<qint64> m_bodyId;
    std::optional<qint64> m_faceId;
    QHash<QString, std::shared_ptr<KXLocalResDataSource>> m_dataSources;
    QHash<QString, QPointer<KXResBrowsePageData>> m_pages;
};
