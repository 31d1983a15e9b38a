#pragma once
// The order form: one mall good turned into an order paid with coins. It shows the good, the quantity
// (+ and −), the delivery address for shipped goods (chosen in the address list, which answers with
// "SelectAddressNotification"), the phone (digits only, at most 11), a remark, the price and the coins
// held; "Submit Order" checks the input (KXOrderRules), asks for confirmation and sends ShopItem
// exg_item. While the order runs the button is disabled under the activity HUD, so it goes once; a
// shipped good without an address is refused before anything is sent. The result replaces the form in
// the navigation stack ("MallExcahngeSecceedSugue"). The balance the server answers (left_gold) becomes
// the account's, which every screen showing coins follows.
// Opened with the good (KXMallOrderReceiver) and the user (KXUserReceiver).
#include "mall_orders/KXAddressViewModel.h"
#include "mall_orders/KXMallOrderCells.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXScreenHandoff.h"

#include <QPointer>
#include <memory>
#include <optional>

class JSMItem;
class JSOrderBackInfo;
class KXPlainButton;

class KXMOrderListViewController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public TextViewCellDelegate,
                                   public KXMallOrderReceiver,
                                   public KXUserReceiver {
    Q_OBJECT
  public:
    explicit KXMOrderListViewController(QObject* parent = nullptr);

    void setItemModel(const std::shared_ptr<JSMItem>& item) override { m_item = item; }
    void setUserId(qint64 userId) override { m_userId = userId; }
    std::shared_ptr<JSMItem> itemModel() const { return m_item; }
    int exchangeCount() const { return m_exchangeCount; }
    int addressTag() const { return m_addressTag; }
    std::optional<KXAddressViewModel> addressViewModel() const { return m_address; }
    QString phone() const { return m_phone; }
    QString remark() const { return m_remark; }
    TableView* tableView() const { return m_table; }
    KXPlainButton* submitButton() const { return m_submit; }
    // Section indexes of the rows (none: the row is not there).
    int quantitySection() const { return 1; }
    std::optional<int> addressSection() const;
    int phoneSection() const { return 3 - m_addressTag; }
    int remarkSection() const { return 4 - m_addressTag; }
    int priceSection() const { return 5 - m_addressTag; }

    void addExchange();
    void reduceExchange();
    // "Submit Order": the checks, then the confirmation.
    void submit();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void textViewCellDidChangeText(TableViewCell* cell, const QString& text) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void send();
    void answered(const std::shared_ptr<JSOrderBackInfo>& info);
    void setSending(bool sending);

    std::shared_ptr<JSMItem> m_item;
    qint64 m_userId = 0;
    int m_exchangeCount = 0;
    int m_addressTag = 0;
    std::optional<KXAddressViewModel> m_address;
    QString m_phone;
    QString m_remark;
    std::shared_ptr<JSOrderBackInfo> m_backInfo;
    bool m_sending = false;
    TableView* m_table = nullptr;
    KXPlainButton* m_submit = nullptr;
};
