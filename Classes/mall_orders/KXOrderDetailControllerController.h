#pragma once
// The order detail: one order as handed over (no server call) in three sections: its state, number
// and date; the ordered good (tapping it opens the good's item detail, which loads the good by its id);
// the delivery model, consignee, destination and phone.
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QMap>
#include <QStringList>
#include <memory>

class JSOrder;

class KXOrderDetailControllerController : public BaseViewController,
                                          public TableViewDataSource,
                                          public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXOrderDetailControllerController(QObject* parent = nullptr);

    void setOrder(const std::shared_ptr<JSOrder>& order) { m_order = order; }
    std::shared_ptr<JSOrder> order() const { return m_order; }
    TableView* tableView() const { return m_table; }
    // The titles (English keys, in order) and values of the order section (0) and the delivery section (2).
    QStringList titlesOf(int section) const;
    QMap<QString, QString> valuesOf(int section) const;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void openItem();

    std::shared_ptr<JSOrder> m_order;
    QStringList m_headerTitles;
    TableView* m_table = nullptr;
};
