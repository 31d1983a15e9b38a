#pragma once
// All resources of one cloud package as a grid of round thumbnails, four a row, titled with the
// package's name once it arrives. A tap buys and uses the resource (signed in) or asks to sign in.
#include "shop/KXShopRecommendLayout.h"
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"

#include <memory>

class JSCloudPackage;
class KXShopPurchaseManager;

class KXShopResListController : public BaseViewController,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kCellIdentifier = QStringLiteral("KXShopResListController");
    explicit KXShopResListController(QObject* parent = nullptr);
    ~KXShopResListController() override;

    void setPackageId(qint64 packageId) { m_packageId = packageId; }
    qint64 packageId() const { return m_packageId; }
    std::shared_ptr<JSCloudPackage> package() const { return m_package; }
    CollectionView* collectionView() const { return m_grid; }
    KXShopPurchaseManager* purchaseManager() const { return m_purchase.get(); }
    // The grid's metrics for a width.
    static KXShopRecommendLayout::Metrics gridMetrics(double width);

    void loadData();
    void onBack();

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    void applyMetrics();

    qint64 m_packageId = 0;
    std::shared_ptr<JSCloudPackage> m_package;
    CollectionView* m_grid = nullptr;
    std::unique_ptr<KXShopPurchaseManager> m_purchase;
};
