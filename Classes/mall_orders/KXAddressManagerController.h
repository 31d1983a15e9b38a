#pragma once
// The delivery addresses: the signed-in user's addresses, ten a page (ShopItem exg_info; a page of ten
// asks for the next at the end of the list, a shorter one ends it), with a row that adds a new one and
// an edit button on each ("AddressEditSegue" to the editor). A tapped address becomes the choice and
// enables Done, which hands it to the order form ("SelectAddressNotification", a KXAddressViewModel)
// and goes back; deleting the chosen address disables Done again. After the editor saved, the list
// starts again from page 1 whenever it shows.
#include "mall_orders/KXMallOrderCells.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QPointer>
#include <memory>

class BarButtonItem;
class JSAddress;

class KXAddressManagerController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 10;
    static constexpr int kAddSection = 0;
    static constexpr int kAddressSection = 1;

    explicit KXAddressManagerController(QObject* parent = nullptr);

    const QList<std::shared_ptr<JSAddress>>& addressList() const { return m_addresses; }
    std::shared_ptr<JSAddress> selectedAddress() const { return m_selected; }
    const KXListPaging& paging() const { return m_paging; }
    bool needToRefresh() const { return m_needToRefresh; }
    TableView* tableView() const { return m_table; }
    BarButtonItem* doneItem() const { return m_done; }

    void getAddressList(bool reload);
    void done();
    // Asks "Delete the address?" and deletes the row's address on "OK".
    void askToDelete(int row);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void remove(const std::shared_ptr<JSAddress>& address);
    void edit(const std::shared_ptr<JSAddress>& address);

    QList<std::shared_ptr<JSAddress>> m_addresses;
    std::shared_ptr<JSAddress> m_selected;
    // The row that carries the mark: the one tapped since the last reload.
    std::optional<int> m_markedRow;
    std::shared_ptr<JSAddress> m_editing;
    KXListPaging m_paging{kPageSize};
    bool m_needToRefresh = false;
    TableView* m_table = nullptr;
    BarButtonItem* m_done = nullptr;
    QPointer<LoadMoreControl> m_loadMore;
};
