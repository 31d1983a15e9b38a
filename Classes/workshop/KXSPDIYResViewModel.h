#pragma once
// The beauty menu of a placed beauty character in the editor: three tabs (poses, clothes, head with
// hair, facial set and face), one page source per segment (KXSPDIYDataSources), the part and pose
// exchange on the character, the beauty shop behind the "add" cell, and the "new" marks from the
// server's flags (KXSPDIYMenuStatusManager, process-wide, in memory). No widgets.
#include "editor/KXCharacterEntity.h"
#include "editor_panels/KXResViewModel.h"
#include "workshop/KXSPDIYDataSources.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class ViewController;

// One menu entry: a tab or a segment.
struct KXResMenuConfig {
    QString title; // localised
    QString icon;
    QString selectedIcon;
    QString info; // "action", "clothes", "head", "bodies", "hairs", "facialsets", "faces"
    QList<KXResMenuConfig> menuList;
};

namespace KXSPDIYResMenuGenerater {
const QList<KXResMenuConfig>& tabList();
}

class KXSPDIYMenuStatusManager {
  public:
    static KXSPDIYMenuStatusManager& sharedInstance();
    void updateWithStatusDict(const QMap<int, qint64>& flags) { m_flags = flags; }
    // A key with a category whose flag is 1.
    bool newStatusForKey(const QString& key) const;
    void resetNewStatusForKey(const QString& key);
    // "hairs" 1, "faces" 2, "facialsets" 3, "bodies" and "clothes" 4, "head" 5; none for "action".
    static std::optional<int> categoryOfMenuKey(const QString& key);

  private:
    QMap<int, qint64> m_flags;
};

class KXSPDIYMenuStatusUpdateProtocol {
  public:
    virtual ~KXSPDIYMenuStatusUpdateProtocol() = default;
    virtual void spdiyMenuStatusDidUpdate() = 0;
};

class KXSPDIYResViewModel : public KXResViewModel, public KXSPDIYResDataDelegate {
    Q_OBJECT
  public:
    // Asks the server for the "new" flags at once.
    explicit KXSPDIYResViewModel(const KXCharacterEntityPtr& character, QObject* parent = nullptr);

    KXCharacterEntityPtr characterEntity() const { return m_character; }
    void setOwerVC(ViewController* controller) { m_owner = controller; }
    void setMenuStatusDelegate(QObject* delegate) { m_statusDelegate = delegate; }

    QStringList tabTitles() override;
    QStringList tabIcons() override;
    QStringList tabSelectedIcons() override;
    QStringList tabInfo() const;
    int selectedIndex() const { return m_selectedIndex; }
    void selectTab(int index) override;
    bool tabNewStatusAtIndex(int index) override;

    QStringList segmentTitles() override;
    QStringList segmentIcons() override;
    QStringList segmentSelectedIcons() const;
    QStringList segmentInfo() override;
    int numberOfData() override { return int(segmentInfo().size()); }
    bool segmentNewStatusAtIndex(int index) override;
    int selectedSegment() const { return m_segment; }
    void didSelectedSegment(int index) override;
    KXSPDIYSourceBase* dataSourceAtIndex(int index);
    // The resource browser's page of segment i (its source prepared each time, as dataSourceAtIndex).
    KXResBrowsePageData* pageDataAtIndex(int index) override;
    // The beauty lists reload their own pages; the browse-update registration is ignored.
    void addTargetForResBrowseUpdateEvent(QObject*, std::function<void()>) override {}
    KXSPDIYActionResDataSource* resDataSource();
    KXSPDIYPackagesDataSource* packageSourceForKey(const QString& key) const { return m_sources.value(key); }

    // "hairs" 1, "faces" 2, "facialsets" 3, anything else 4; and back (none past 4).
    static qint64 categoryOfKey(const QString& key);
    static QString keyForCategory(qint64 category);
    qint64 genderOfCharacter() const;

    void updateCategoriesStatus();
    void jumpToSPDIYShop();
    // The beauty shop's reports: a purchase, and the shop left by its back button.
    void rebackDelegateForKXSPDIYShopViewControllerWithCategoryIDAndPackageID(qint64 categoryId,
                                                                              qint64 packageId);
    void spdiyShopViewWillDisappear();

    // KXSPDIYResDataDelegate
    void dataSourceDidSelectFunction(QObject* source, const QString& key, qint64 category) override;
    void dataSourceDidSelectResData(QObject* source, const KXSPDIYRecords& records, qint64 category) override;
    void dataSourceDidSelectActionResData(QObject* source, const KXSPDIYRecords& records) override;

  private:
    const QList<KXResMenuConfig>& tabs() const { return KXSPDIYResMenuGenerater::tabList(); }
    QList<KXResMenuConfig> segments() const;
    QHash<KXSPDIYSourceBase*, QPointer<KXResBrowsePageData>> m_pages;

    KXCharacterEntityPtr m_character;
    QPointer<ViewController> m_owner;
    QPointer<QObject> m_statusDelegate;
    int m_selectedIndex = 0;
    int m_segment = 0;
    KXSPDIYActionResDataSource* m_poses = nullptr;
    QHash<QString, KXSPDIYPackagesDataSource*> m_sources;
};
