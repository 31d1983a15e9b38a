#pragma once
// The model behind the editor's material chrome: which tabs and segments exist, in which order,
// with which titles, icons and analytics ids; one data source per material kind; and what a pick,
// a cleared layer, a new or duplicated page, the overview and a tap beside the canvas do to the
// page. It never draws: the layout helper builds the chrome from it.
#include "editor_panels/KXCreateMenuView.h"
#include "editor_panels/KXMaterialColorPickerPanel.h"
#include "editor_panels/KXMaterialPanelProtocols.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class DrawViewController;
class JSCloudPackage;
class JSCloudRes;
class KXCreateLayoutHelper;
class KXDrawBlockCanvas;
class KXDrawScene;
class KXDrawWizard;
class KXMaterialCameraDataSource;
class KXMaterialDataSource;

class KXLocalResViewModel : public KXMaterialDataSourceProtocol,
                            public KXMaterialColorPickerPanelDelegate,
                            public std::enable_shared_from_this<KXLocalResViewModel> {
  public:
    static constexpr qint64 kNotFound = -1;

    void setOwerVC(DrawViewController* controller) { m_owerVC = controller; }
    DrawViewController* owerVC() const { return m_owerVC; }
    void setDrawScene(const std::weak_ptr<KXDrawScene>& scene) { m_drawScene = scene; }
    void setLayoutHelper(KXCreateLayoutHelper* helper) { m_layoutHelper = helper; }
    KXCreateLayoutHelper* layoutHelper() const { return m_layoutHelper; }
    std::shared_ptr<KXDrawWizard> drawWizard() const;
    std::shared_ptr<KXDrawBlockCanvas> blockCanvas() const;

    // ---- tabs
    QString tabKey() const { return m_tabKey.value_or(QStringLiteral("BG")); }
    QStringList tabTitles() const;
    QStringList tabIcons() const;
    QStringList tabSelectedIcons() const;
    QStringList tabInfo() const;
    QString analyticsKeyAtIndex(qint64 index) const;
    void selectTab(qint64 index);
    qint64 indexOfTabInfo(const QString& info) const;

    // ---- segments of the selected tab
    QStringList segmentTitles() const;
    QStringList segmentIcons() const;
    QStringList segmentSelectedIcons() const;
    QStringList segmentInfo() const;
    QList<KXCreateMenuItem> menuItems() const;

    // The material data source of a kind, made on first request and kept; none for no kind and for
    // "PHOTO" and "COLOR", which have panels of their own.
    std::shared_ptr<KXMaterialDataSource> dataSourceForInfo(const QString& info);
    // The photo background road of the PHOTO segment, made on first request and kept.
    std::shared_ptr<KXMaterialCameraDataSource> cameraDataSource();

    // ---- page changes
    void didSelectedDrawEntity(const QVariant& record, const QString& info) override;
    void clearCanvasLayer(quint64 layer);
    void presaveAndAddOnePage();
    void presaveAndCopyCurrentPage();
    void addCloudRes(const std::shared_ptr<JSCloudRes>& res, const std::shared_ptr<JSCloudPackage>& package);
    void showOverviewPanel();
    void blankViewTap();
    void updateBlockIndex();
    void showUIComponentsAnimated(bool animated);
    void hideUIComponentsAnimated(bool animated);

    // ---- the background colour panel
    void materialColorPickerPanelDidSelectColor(KXMaterialColorPickerPanel* panel,
                                                const QColor& colour) override;
    void didHideMaterialColorPickerPanel(KXMaterialColorPickerPanel*) override {}

  private:
    struct Segment {
        const char* info;
        const char* title;
        const char* icon;
    };
    struct Tab {
        const char* info;
        const char* title;
        const char* icon;
        const char* analytics;
        QList<Segment> segments;
    };
    static const QList<Tab>& tabs();
    const Tab* selectedTab() const;
    void presaveThen(const QString& hudText, std::function<void(bool)> done);

    std::optional<QString> m_tabKey;
    QPointer<DrawViewController> m_owerVC;
    std::weak_ptr<KXDrawScene> m_drawScene;
    QPointer<KXCreateLayoutHelper> m_layoutHelper;
    QHash<QString, std::shared_ptr<KXMaterialDataSource>> m_dataSourceMap;
    std::shared_ptr<KXMaterialCameraDataSource> m_cameraDataSource;
};
