#pragma once
// The exchange records: the signed-in user's mall orders, ten a page as the server sends them (ShopItem
// exg_record), newest first; a page without records ends the list ("That's all." once). A row opens the
// order detail ("OrderDetailSegue"). Signed out, the page shows a sign-in prompt and sends nothing.
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QPointer>
#include <memory>

class JSOrder;
class KXPlainButton;

class KXExchangeRecordController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 10;

    explicit KXExchangeRecordController(QObject* parent = nullptr);

    const QList<std::shared_ptr<JSOrder>>& recordArray() const { return m_records; }
    const KXListPaging& paging() const { return m_paging; }
    TableView* tableView() const { return m_table; }
    // The sign-in prompt (signed out only).
    QWidget* signInPrompt() const { return m_prompt; }

    void loadRecords(bool refresh);
    void reachedEnd();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void showSignInPrompt();

    QList<std::shared_ptr<JSOrder>> m_records;
    KXListPaging m_paging{kPageSize};
    std::shared_ptr<JSOrder> m_segueOrder;
    TableView* m_table = nullptr;
    QPointer<LoadMoreControl> m_loadMore;
    QPointer<QWidget> m_prompt;
};
