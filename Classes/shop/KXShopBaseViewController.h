#pragma once
// The material shop: eight tab pages under a scrolling title bar, a search field in the navigation
// bar that opens the search page, and the floating coin badge while the shop shows.
#include "ui/PagedContainerController.h"
#include "ui/SearchBar.h"

#include <QPointer>

#include "materials/KXShopCoins.h"

class KXShopCoins;

class KXShopBaseViewController : public PagedContainerController, public SearchBarDelegate {
    Q_OBJECT
  public:
    explicit KXShopBaseViewController(QObject* parent = nullptr);
    ~KXShopBaseViewController() override;

    SearchBar* searchBar() const { return m_searchBar; }
    KXShopCoins* shopCoins() const { return m_coins; }
    void onBack();
    void setFloatViewInWindow();
    // Opens a package from a banner: the clothes detail or the resource list.
    void jumpToResListVcWith(qint64 packageId, bool fromBanner, bool isDIYPackage);

    bool searchBarShouldBeginEditing(SearchBar* bar) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    QPointer<SearchBar> m_searchBar;
    QPointer<KXShopCoins> m_coins;
};
