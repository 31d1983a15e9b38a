#pragma once
// The account page ("KXMyAccountTableViewController" of "Main", title "MyAccount"): the coin and
// diamond counts of the signed-in profile, then the exchange tiers User/my_account lists (loaded when
// the page loads and on each pull). An "Exchange" tap asks for confirmation; "OK" with enough diamonds
// sends the exchange (KXWalletExchange, which takes the server's balances into the profile), then shows
// the tier's coins as a reward and reloads the rows; with too few it offers the task page
// ("AccountToTask") and sends nothing. The rows also reload when the profile changes.
#include "ui/AlertController.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class JSMyAccountEg;
class RefreshControl;

class KXMyAccountTableViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXMyAccountTableViewController(QObject* parent = nullptr);
    ~KXMyAccountTableViewController() override;

    TableView* tableView() const { return m_table; }
    QList<std::shared_ptr<JSMyAccountEg>> dataArray() const { return m_dataArray; }
    std::shared_ptr<JSMyAccountEg> selectedModel() const { return m_selectedModel; }
    AlertController* alertController() const { return m_alertController; }

    void loadTiers();
    // A tier's "Exchange" button (tag row + 100).
    void doExchangeWith(int tag);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void confirmExchange();
    void showShortage();
    void exchangeSucceeded(qint64 coins);

    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    QList<std::shared_ptr<JSMyAccountEg>> m_dataArray;
    std::shared_ptr<JSMyAccountEg> m_selectedModel;
    QPointer<AlertController> m_alertController;
};
