#pragma once
// The material shop's tab pages. The front page (banner, featured clothes and material packages)
// is one table; the category, my-packages and clothes tabs share KXShopTwoTablePage: a narrow
// column of categories on the left and the packages grouped by category on the right, kept in step
// (a tap on a category scrolls the packages to it; scrolling the packages moves the selection until
// the next tap). Each page loads on its first showing and again on "updateMyPackage".
#include "core/KXError.h"
#include "shop/KXShopCells.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "uikit/AdView.h"

class AdView;
class JSCloudBanner;
class JSCloudFullModel;
class JSCloudMyInFo;
class KXShopPurchaseManager;

namespace KXShopNavigation {
// Pushes the resource list of a package (titled when a title is given) on the screen's navigation.
void openResList(ViewController* from, qint64 packageId, const QString& title = {});
// Pushes the clothes package detail.
void openDIYPackage(ViewController* from, qint64 packageId, const QString& title = {});
// Starts buy-and-use for one resource; the screen keeps the flow.
std::unique_ptr<KXShopPurchaseManager> buyAndUse(ViewController* from,
                                                 const std::shared_ptr<JSCloudPackage>& package,
                                                 const std::shared_ptr<JSCloudRes>& res);
} // namespace KXShopNavigation

class KXShopRecommendController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public KXRecommendProtocol {
    Q_OBJECT
  public:
    explicit KXShopRecommendController(QObject* parent = nullptr);
    ~KXShopRecommendController() override;

    void loadData();
    TableView* tableView() const { return m_table; }
    AdView* loop() const { return m_loop; }
    QList<std::shared_ptr<JSCloudPackage>> diyData() const { return m_diy; }
    QList<std::shared_ptr<JSCloudPackage>> packageData() const { return m_packages; }
    KXShopPurchaseManager* purchaseManager() const { return m_purchase.get(); }
    // Opens a banner's target (resource list for kinds 1 to 5, else the clothes detail).
    void recommendCellDidTapMoreBtnWithIndex(qint64 index) override;
    void recommendCellDidTapSubBtnWithIndex(const std::shared_ptr<JSCloudPackage>& package,
                                            const std::shared_ptr<JSCloudRes>& res) override;

    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int) override { return KXShopTitleView::kHeight; }
    double heightForFooterInSection(TableView*, int section) override { return section == 0 ? 10 : 0; }
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void setupKXLoopScrollView();

    TableView* m_table = nullptr;
    QPointer<AdView> m_loop;
    QList<std::shared_ptr<JSCloudBanner>> m_banners;
    QList<std::shared_ptr<JSCloudPackage>> m_diy;
    QList<std::shared_ptr<JSCloudPackage>> m_packages;
    std::unique_ptr<KXShopPurchaseManager> m_purchase;
};

class KXShopTwoTablePage : public BaseViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public KXRecommendProtocol {
    Q_OBJECT
  public:
    static constexpr double kCategoryWidth = 72;
    explicit KXShopTwoTablePage(QObject* parent = nullptr);
    ~KXShopTwoTablePage() override;

    virtual void loadData() = 0;
    TableView* categoryTableView() const { return m_categories; }
    TableView* materialTableView() const { return m_materials; }
    bool isForCategoryTalbView() const { return m_followTap; }
    KXShopPurchaseManager* purchaseManager() const { return m_purchase.get(); }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void recommendCellDidTapSubBtnWithIndex(const std::shared_ptr<JSCloudPackage>& package,
                                            const std::shared_ptr<JSCloudRes>& res) override;

  protected:
    // What a page lists.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QList<std::shared_ptr<JSCloudPackage>> packagesOf(int column) const = 0;
    // Clothes rows instead of package rows for this column.
    virtual bool isClothesColumn(int column) const = 0;
    virtual bool showsEmptyRow() const { return false; }
    virtual void packageTapped(int column, const std::shared_ptr<JSCloudPackage>& package) = 0;
    virtual QString thumbnailEvent() const { return {}; }
    virtual QString scrollEvent() const { return {}; }
    virtual QString categoryTapEvent() const { return {}; }
    // Shows what was loaded: both tables reload, the first category selected.
    void showLoaded();
    void loadView() override;
    void viewDidLoad() override;

  private:
    TableView* m_categories = nullptr;
    TableView* m_materials = nullptr;
    bool m_followTap = false;
    std::unique_ptr<KXShopPurchaseManager> m_purchase;
};

// A page of the server's material columns (JSCloudFullModel), each with its packages.
class KXShopColumnsPage : public KXShopTwoTablePage {
    Q_OBJECT
  public:
    explicit KXShopColumnsPage(QObject* parent = nullptr) : KXShopTwoTablePage(parent) {}

  protected:
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override;
    QList<std::shared_ptr<JSCloudPackage>> packagesOf(int column) const override;
    // The completion of a columns request: the loading message ends; a failure is shown, an empty
    // answer keeps what the page shows, any other is shown.
    std::function<void(QList<std::shared_ptr<JSCloudFullModel>>, std::optional<KXError>)> columnsReply();

  private:
    QList<std::shared_ptr<JSCloudFullModel>> m_columns;
};

// One material category (1 backgrounds … 5 foregrounds): its columns of packages.
class KXShopFullChildViewController : public KXShopColumnsPage {
    Q_OBJECT
  public:
    explicit KXShopFullChildViewController(QObject* parent = nullptr) : KXShopColumnsPage(parent) {}
    void setIndexPath(qint64 categoryId) { m_categoryId = categoryId; }
    qint64 indexPath() const { return m_categoryId; }
    void loadData() override;
    // The analytics ids of the tab: appear, row tap, scroll, thumbnail.
    static QStringList eventIds(qint64 categoryId);

  protected:
    bool isClothesColumn(int) const override { return false; }
    void packageTapped(int column, const std::shared_ptr<JSCloudPackage>& package) override;
    QString thumbnailEvent() const override { return eventIds(m_categoryId).value(3); }
    QString scrollEvent() const override { return eventIds(m_categoryId).value(2); }
    void viewDidAppear(bool animated) override;

  private:
    qint64 m_categoryId = 0;
};

// The signed-in user's packages by material category; clothes open their detail.
class KXShopMyInfoTableViewController : public KXShopTwoTablePage {
    Q_OBJECT
  public:
    explicit KXShopMyInfoTableViewController(QObject* parent = nullptr) : KXShopTwoTablePage(parent) {}
    void loadData() override;
    QList<std::shared_ptr<JSCloudMyInFo>> categories() const { return m_groups; }

  protected:
    int columnCount() const override { return int(m_groups.size()); }
    QString columnName(int column) const override;
    QList<std::shared_ptr<JSCloudPackage>> packagesOf(int column) const override;
    bool isClothesColumn(int column) const override;
    bool showsEmptyRow() const override { return true; }
    void packageTapped(int column, const std::shared_ptr<JSCloudPackage>& package) override;
    QString thumbnailEvent() const override { return QStringLiteral("UM_S_BACKGROUND_RES_TAP"); }
    QString categoryTapEvent() const override { return QStringLiteral("UM_S_BACKGRONND_SCROLL"); }
    void viewDidAppear(bool animated) override;

  private:
    QList<std::shared_ptr<JSCloudMyInFo>> m_groups;
};

// The clothes packages the server offers, by column; each opens its detail.
class KXShopClothesViewController : public KXShopColumnsPage {
    Q_OBJECT
  public:
    explicit KXShopClothesViewController(QObject* parent = nullptr) : KXShopColumnsPage(parent) {}
    void loadData() override;

  protected:
    bool isClothesColumn(int) const override { return true; }
    void packageTapped(int column, const std::shared_ptr<JSCloudPackage>& package) override;
    void viewDidAppear(bool animated) override;
};
