#pragma once
// The part menu of a classic character: the tabs and segments (three tabs in the builder, four with
// the body tab first in the editor's part panel), one part grid per segment built from the material
// library's packages, the resource filter for the part and the character's sex, and the fitting of a
// picked resource to the body the character wears through the library's binding rows. It changes the
// character element it is given directly. Main thread, the app's main context; no widgets.
#include "editor/KXCharacterEntity.h"
#include "store/ManagedObjectContext.h"
#include "workshop/KXLocalResDataSource.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KXResatom;

class KXDIYResViewModel : public QObject, public KXResDataDelegate {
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
    QStringList tabTitles() const;
    QStringList tabIcons() const { return tabInfo(); }
    QStringList tabSelectedIcons() const;
    QString tabKey();
    void selectTab(int index);
    bool tabNewStatusAtIndex(int) const { return false; }
    bool segmentNewStatusAtIndex(int) const { return false; }

    // ---- segments and pages ----
    QStringList segmentInfo();
    QStringList segmentIcons() { return segmentInfo(); }
    QStringList segmentSelectedIcons();
    QStringList segmentTitles();
    int numberOfData();
    KXLocalResDataSource* dataSourceAtIndex(int index);
    // Called whenever a grid's content changes (a package opened, Back).
    void addTargetForResBrowseUpdateEvent(std::function<void()> update) {
        m_browseUpdate = std::move(update);
    }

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
    void sendBrowseUpdate();
    QList<std::shared_ptr<KXRes>> filterWithPredicate(const KXPackage& package, const KXPartData& part) const;

    qint64 m_type = 0;
    QString m_sex;
    KXCharacterEntityPtr m_character;
    QString m_tabKey;
    std::optional<qint64> m_bodyId;
    std::optional<qint64> m_faceId;
    QHash<QString, std::shared_ptr<KXLocalResDataSource>> m_dataSources;
    std::function<void()> m_browseUpdate;
};
