#pragma once
// The order result: shown in the form's place once the server took an order. It confirms the order,
// repeats the good with the quantity and the order number, shows the coins left as the server counts
// them (left_gold; the locally kept balance is neither read nor written), offers "Continue to
// Exchange>>" (back to the mall's first screen) and asks for goods related to the ordered one
// (relative_item) in the mall's grid row. Its item row opens the order detail once the order (order_info)
// arrived.
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <memory>

class JSMItem;
class JSOrder;
class JSOrderBackInfo;

class KXMallExchangeViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXMallExchangeViewController(QObject* parent = nullptr);

    void setItemModel(const std::shared_ptr<JSMItem>& item) { m_item = item; }
    void setUserId(qint64 userId) { m_userId = userId; }
    void setExchangeNum(int count) { m_exchangeNum = count; }
    void setBackInfo(const std::shared_ptr<JSOrderBackInfo>& info) { m_backInfo = info; }
    std::shared_ptr<JSOrderBackInfo> backInfo() const { return m_backInfo; }
    std::shared_ptr<JSOrder> order() const { return m_order; }
    const QList<std::shared_ptr<JSMItem>>& dataRelative() const { return m_relative; }
    TableView* tableView() const { return m_table; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    // A related good by its position in the grid, as the grid hands it: its detail is pushed.
    void openRelative(const QString& position);

    std::shared_ptr<JSMItem> m_item;
    qint64 m_userId = 0;
    int m_exchangeNum = 0;
    std::shared_ptr<JSOrderBackInfo> m_backInfo;
    std::shared_ptr<JSOrder> m_order;
    QList<std::shared_ptr<JSMItem>> m_relative;
    TableView* m_table = nullptr;
};
