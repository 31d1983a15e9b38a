#pragma once
// The beauty shop: packages of parts for beauty characters. A preview-and-purchase bar at the top
// (KXSPDIYShopTopView), five category tabs, and a grid of packages paged sideways at the bottom
// (KXSPDIYShopCollectionView). Lists are fetched whole per tab and kept for the visit; a package's
// parts are fetched when it is first selected.
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXScreenHandoff.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class ImageView;
class JSSPDIYPackage;
class JSSPDIYResInfo;
class KXPlainButton;
class QLabel;

class KXSPDIYShopTopView : public QWidget {
    Q_OBJECT
  public:
    explicit KXSPDIYShopTopView(QWidget* parent = nullptr);

    void reloadTopViewWithPackage(const std::shared_ptr<JSSPDIYPackage>& package);
    // -1 steps back, +1 forward; the end of the list stops it.
    void changeNextImage(int step);
    void buyMaterialPackage();

    qint64 packageID() const { return m_packageId; }
    int showImageFlag() const { return m_index; }
    bool isBuying() const { return m_buying; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* amountLabel() const { return m_amount; }
    QLabel* priceLabel() const { return m_price; }
    KXPlainButton* buyButton() const { return m_buy; }
    KXPlainButton* leftButton() const { return m_left; }
    KXPlainButton* rightButton() const { return m_right; }
    QLabel* walletLabel() const { return m_wallet; }
    KXPlainButton* changeClothesButton() const { return m_changeClothes; }

    // After a purchase: the bought package's category and id.
    std::function<void(qint64 category, qint64 packageId)> onBought;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showAction(int index);
    void setHiddenOrShow();

    qint64 m_packageId = 0;
    qint64 m_category = 0;
    QList<std::shared_ptr<JSSPDIYResInfo>> m_actions;
    int m_index = 0;
    bool m_buying = false;
    QLabel* m_title;
    QLabel* m_amount;
    ImageView* m_image;
    KXPlainButton* m_left;
    KXPlainButton* m_right;
    QLabel* m_price;
    KXPlainButton* m_buy;
    QLabel* m_wallet;
    KXPlainButton* m_changeClothes;
};

class KXSPDIYShopCollectionView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
  public:
    explicit KXSPDIYShopCollectionView(QWidget* parent = nullptr);

    // Shows a list: back to the first page and the first slot, unless keepPlace (after a purchase).
    void showPackages(const QList<std::shared_ptr<JSSPDIYPackage>>& packages, bool keepPlace);
    QList<std::shared_ptr<JSSPDIYPackage>> dataArray() const { return m_data; }
    int selectedIndex() const { return m_selected; }
    int currentPage() const;
    int pageCount() const;
    void tapSlot(int page, int slot);
    ScrollView* scrollView() const { return m_scroll; }
    QWidget* cellForPackage(int index) const { return m_cells.value(index); }

    std::function<void(const std::shared_ptr<JSSPDIYPackage>&)> onSelect;

    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuild();
    void markSelection();

    ScrollView* m_scroll;
    QList<std::shared_ptr<JSSPDIYPackage>> m_data;
    QList<QWidget*> m_cells;
    int m_selected = 0;
};

class KXSPDIYShopViewController : public BaseViewController, public KXClothesShopReceiver {
    Q_OBJECT
  public:
    explicit KXSPDIYShopViewController(QObject* parent = nullptr);
    ~KXSPDIYShopViewController() override;

    void setIsNeedChangeClothesButton(bool needed) override { m_needChangeClothes = needed; }
    void setSPDIYBeautyShopSex(qint64 sex) override { m_sex = sex; }
    // The server's "sex" for the opener's choice: 1 → 0, 2 → 1, anything else → 2.
    static int serverSex(qint64 shopSex);

    // Category ids of the tabs: 0 recommended, 1 hair, 2 face, 3 expression, 4 clothes.
    void selectTab(int category);
    int currentCategory() const { return m_category; }
    QList<std::shared_ptr<JSSPDIYPackage>> cachedList(int category) const {
        return m_lists.value(clampCategory(category));
    }
    KXSPDIYShopTopView* topView() const { return m_top; }
    KXSPDIYShopCollectionView* grid() const { return m_grid; }
    void clickToBack();

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    static int clampCategory(int category) { return category >= 0 && category <= 3 ? category : 4; }
    void requestList(int category, bool afterPurchase);
    void preview(const std::shared_ptr<JSSPDIYPackage>& package, bool useCache);
    void markBought(qint64 category, qint64 packageId);
    void layoutParts();

    bool m_needChangeClothes = false;
    qint64 m_sex = 0;
    int m_category = 0;
    QHash<int, QList<std::shared_ptr<JSSPDIYPackage>>> m_lists;
    QHash<qint64, std::shared_ptr<JSSPDIYPackage>> m_packageDic;
    KXSPDIYShopTopView* m_top = nullptr;
    QList<KXPlainButton*> m_tabs;
    KXSPDIYShopCollectionView* m_grid = nullptr;
    KXPlainButton* m_back = nullptr;
};
