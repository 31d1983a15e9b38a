#pragma once
// The material select panel's data source and delegate for one material kind: builds the kind's
// sections (recent picks, built-in ones, then the user's server packages), answers the panel from
// them, starts a section's load when it is reached, and turns a tap into a material record handed
// to the delegate after fetching what the record needs and recording the pick.
#include "editor_panels/KXMaterialPanelProtocols.h"
#include "materials/KXResourceData.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class JSCloudPackage;
class JSCloudRes;

class KXCloudResFetcher {
  public:
    using Sections = QList<std::shared_ptr<KXResourceData>>;
    using Completion = std::function<void(std::optional<Sections> sections, std::optional<KXError> error)>;

    // The sections that need no server call: "Recent", then the character or effect sections.
    static Sections initializeResourcesWithInfo(const QString& info);
    // [category_id, sp_type] of the user's package list of a kind; none for a kind without one.
    static std::optional<QList<qint64>> fetchParamForInfo(const QString& info);
    // The immediate sections; the completion gets the full list (with the server packages) or an error.
    static Sections resourcesArrayWithInfo(const QString& info, const Completion& completion);
};

class KXMaterialDataSource : public KXMaterialSelectPanelDataSource,
                             public KXMaterialSelectPanelDelegate,
                             public std::enable_shared_from_this<KXMaterialDataSource> {
  public:
    static constexpr qint64 kNone = std::numeric_limits<qint64>::max();

    explicit KXMaterialDataSource(const QString& info) : m_info(info) {}

    QString info() const { return m_info; }
    void setDelegate(const std::weak_ptr<KXMaterialDataSourceProtocol>& delegate) { m_delegate = delegate; }
    void setSelectPanel(KXMaterialSelectPanel* panel) { m_selectPanel = panel; }
    KXMaterialSelectPanel* selectPanel() const { return m_selectPanel; }
    const QList<std::shared_ptr<KXResourceData>>& resourceArr() const { return m_resourceArr; }
    bool prepareDataComplete() const { return m_prepareDataComplete; }
    qint64 willSelectIndex() const { return m_willSelectIndex; }

    void prepareData();
    void updateCloudPackage(const std::shared_ptr<JSCloudPackage>& package);
    void addResToCanvas(const std::shared_ptr<JSCloudRes>& res, const QString& info);
    qint64 searchForCloudPackage(const std::shared_ptr<JSCloudPackage>& package) const;
    qint64 insertNewDataWithCloudPackage(const std::shared_ptr<JSCloudPackage>& package);

    // ---- KXMaterialSelectPanelDataSource
    qint64 numberOfMaterialTypeInMaterialSelectPanel(KXMaterialSelectPanel*) override;
    qint64 numberOfMaterialItemInSection(KXMaterialSelectPanel*, qint64 section) override;
    QString titleForSection(KXMaterialSelectPanel*, qint64 section) override;
    QString sectionImageForSection(KXMaterialSelectPanel*, qint64 section) override;
    bool sectionShowRedDotForSection(KXMaterialSelectPanel*, qint64 section) override;
    QString materialImageAtIndexPath(KXMaterialSelectPanel*, qint64 section, qint64 item) override;
    qint64 statusOfSection(KXMaterialSelectPanel*, qint64 section) override;

    // ---- KXMaterialSelectPanelDelegate
    void didSelectMaterialItemAtIndexPath(KXMaterialSelectPanel*, qint64 section, qint64 item) override;
    void didSelectSection(KXMaterialSelectPanel* panel, qint64 section) override;
    void didHideMaterialSelectPanel(KXMaterialSelectPanel*) override;
    void didTapReloadAtSectionIndex(KXMaterialSelectPanel* panel, qint64 section) override;

  private:
    std::shared_ptr<KXResourceData> sectionAt(qint64 section) const;
    void handleRecentData(const QVariantMap& entry);
    void handleCloudData(const std::shared_ptr<JSCloudRes>& res, const QString& info);
    void downloadJsonWith(const QString& path);
    void hand(const QVariant& record, const QString& info);
    void reloadPanel(qint64 section);
    // Starts the section's server load (if it has one); returns whether one started.
    bool loadSection(qint64 section);

    QString m_info;
    bool m_prepareDataComplete = false;
    QList<std::shared_ptr<KXResourceData>> m_resourceArr;
    std::weak_ptr<KXMaterialDataSourceProtocol> m_delegate;
    QPointer<KXMaterialSelectPanel> m_selectPanel;
    qint64 m_willSelectIndex = 0;
    std::shared_ptr<JSCloudPackage> m_willSelectPackage;
};
