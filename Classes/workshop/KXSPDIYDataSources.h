#pragma once
// The pages of the beauty menu in the editor: a package source lists the server's beauty packages of
// one category for the character's gender after the shop's function cell; a pose source lists the poses
// of the clothes the character wears. A tap hands the chosen package's or pose's part records to the
// delegate (the beauty menu's view model). Both load on demand, show loading and failure in their grid
// and keep what they loaded. No widgets: a page reads `cells()` and `emptyState()` and reloads when
// `onReload` is called.
#include "workshop/KXPartGridView.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class JSSPDIYPackage;
class JSSPDIYResInfo;
class QObject;

using KXSPDIYRecords = QList<std::shared_ptr<JSSPDIYResInfo>>;

class KXSPDIYResDataDelegate {
  public:
    virtual ~KXSPDIYResDataDelegate() = default;
    virtual void dataSourceDidSelectFunction(QObject* source, const QString& key, qint64 category) = 0;
    virtual void dataSourceDidSelectResData(QObject* source, const KXSPDIYRecords& records,
                                            qint64 category) = 0;
    virtual void dataSourceDidSelectActionResData(QObject* source, const KXSPDIYRecords& records) = 0;
};

// 0 idle or loaded, 1 loading, 2 failed.
enum class KXSPDIYLoadStatus { Idle = 0, Loading = 1, Failed = 2 };

struct KXSPDIYEmptyState {
    bool shown = false;
    QString image;
    QString title;
    QString buttonImage; // the retry button; none while loading
};

// Shared by both sources: the status, the empty state it gives, the delegate and the page's reload.
class KXSPDIYSourceBase : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    KXSPDIYLoadStatus status() const { return m_status; }
    KXSPDIYEmptyState emptyState() const;
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QPointF contentOffset;
    std::function<void()> onReload;
    virtual void prepareData() = 0;
    virtual int numberOfItems() const = 0;
    virtual QList<KXPartGridView::Cell> cells() const = 0;
    virtual void didSelectItemAtIndex(int index) = 0;
    // The empty state's button: fetches at once.
    virtual void retry() = 0;

  protected:
    KXSPDIYResDataDelegate* delegate() const {
        return dynamic_cast<KXSPDIYResDataDelegate*>(m_delegate.data());
    }
    void reload() {
        if (onReload)
            onReload();
    }
    KXSPDIYLoadStatus m_status = KXSPDIYLoadStatus::Idle;

  private:
    QPointer<QObject> m_delegate;
};

class KXSPDIYPackagesDataSource : public KXSPDIYSourceBase {
    Q_OBJECT
  public:
    static inline const QString kButtonAdd = QStringLiteral("KeyButtonAdd");
    using KXSPDIYSourceBase::KXSPDIYSourceBase;

    QStringList functionsData;
    qint64 type = 0;   // 1 hair, 2 face, 3 facial set, 4 clothes
    qint64 gender = 0; // 1 man, 0 woman
    bool needToUpdate = true;
    QList<std::shared_ptr<JSSPDIYPackage>> packagesData() const { return m_packages; }

    void prepareData() override;
    void fetchPackageList();
    int numberOfItems() const override;
    QList<KXPartGridView::Cell> cells() const override;
    void didSelectItemAtIndex(int index) override;
    void retry() override { fetchPackageList(); }

  private:
    QList<std::shared_ptr<JSSPDIYPackage>> m_packages;
};

class KXSPDIYActionResDataSource : public KXSPDIYSourceBase {
    Q_OBJECT
  public:
    using KXSPDIYSourceBase::KXSPDIYSourceBase;

    qint64 clothResID = 0; // the clothes whose poses to list (0: none worn)
    std::optional<qint64> currentResID;
    KXSPDIYRecords resourcesData() const { return m_poses; }
    bool hasLoadedPose(qint64 resId) const { return m_actionDict.contains(resId); }

    void prepareData() override;
    void fetchActionList();
    int numberOfItems() const override;
    QList<KXPartGridView::Cell> cells() const override;
    void didSelectItemAtIndex(int index) override;
    void retry() override { fetchActionList(); }

  private:
    KXSPDIYRecords m_poses;
    QHash<qint64, KXSPDIYRecords> m_actionDict;
};
