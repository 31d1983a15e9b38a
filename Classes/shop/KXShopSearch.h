/*
 * Declares the search page's parts: a keyword store, a history table, a result table, and the
 * controller that owns the store and both tables. The history table reads the store's list and
 * reports taps through onKeyword. The result table holds the packages from the last search and
 * reports taps through onPackage, onDIYPackage and onRes. The controller sets those callbacks in
 * viewDidLoad; until then they are empty and taps do nothing.
 */
#pragma once
// The material shop's search: a keyword field in the navigation bar, the list of earlier keywords
// (newest first, at most kLimit, stored under "KXShopUserHistory"), and the results in two groups:
// clothes packages and all others.
#include "shop/KXShopCells.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class KXShopPurchaseManager;

class KXShopSearchHistoryManager {
  public:
    // The most keywords kept; loading and saving both trim to it.
    static constexpr int kLimit = 20;
    KXShopSearchHistoryManager(); // loads the stored keywords
    // Makes the keyword the newest (once), drops the oldest beyond the limit, stores the list.
    void saveKeyword(const QString& keyword);
    // Empties the list and stores the empty list.
    void clearAllHistories();
    // Oldest first.
    QStringList histories() const { return m_histories; }

  private:
    void saveHistories() const;
    // Oldest first, and at most kLimit long after any load or save.
    QStringList m_histories;
};

class KXShopSearchHistoryView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXShopSearchHistoryView(KXShopSearchHistoryManager* manager, QWidget* parent = nullptr);
    // Reloads the table after the manager's list has changed.
    void reloadHistories();
    // Clears the stored keywords, with a toast only if there were any, and reloads.
    void clearAndReload();
    TableView* tableView() const { return m_table; }
    // Called with a tapped row's keyword after that keyword has been made the newest.
    std::function<void(const QString&)> onKeyword;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // Fixed 40 for the title header and 35 for the footer with the clear button.
    double heightForHeaderInSection(TableView*, int) override { return 40; }
    double heightForFooterInSection(TableView*, int) override { return 35; }
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Not owned.
    KXShopSearchHistoryManager* m_manager;
    TableView* m_table;
};

class KXShopSearchResultView : public QWidget,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public KXRecommendProtocol {
    Q_OBJECT
  public:
    explicit KXShopSearchResultView(QWidget* parent = nullptr);
    // Replaces both groups with one search's packages and reloads.
    void loadReuslts(const QList<std::shared_ptr<JSCloudPackage>>& results);
    QList<std::shared_ptr<JSCloudPackage>> diyPackageArr() const { return m_diy; }
    QList<std::shared_ptr<JSCloudPackage>> packageArr() const { return m_other; }
    // Count text for the first section's header.
    QString headerText() const;
    TableView* tableView() const { return m_table; }

    std::function<void(const std::shared_ptr<JSCloudPackage>&)> onPackage;
    std::function<void(const std::shared_ptr<JSCloudPackage>&)> onDIYPackage;
    // Called with a tapped resource and its package from a second-section row.
    std::function<void(const std::shared_ptr<JSCloudPackage>&, const std::shared_ptr<JSCloudRes>&)> onRes;

    // Always two sections, even when one or both are empty.
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // Only section 0 has a header; every section ends with a 10 gap.
    double heightForHeaderInSection(TableView*, int section) override { return section == 0 ? 40 : 0; }
    double heightForFooterInSection(TableView*, int) override { return 10; }
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void recommendCellDidTapSubBtnWithIndex(const std::shared_ptr<JSCloudPackage>& package,
                                            const std::shared_ptr<JSCloudRes>& res) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    TableView* m_table;
    // Total of both groups, shown in the header.
    int m_total = 0;
    // Packages whose category_id is 6; m_other holds all the rest.
    QList<std::shared_ptr<JSCloudPackage>> m_diy;
    QList<std::shared_ptr<JSCloudPackage>> m_other;
};

// Owns the search page, of which one of its two views shows at a time.
class KXShopSearchViewController : public BaseViewController, public SearchBarDelegate {
    Q_OBJECT
  public:
    explicit KXShopSearchViewController(QObject* parent = nullptr);
    ~KXShopSearchViewController() override;

    void searchKeyword(const QString& keyword);
    void dismissSearchViewController();
    SearchBar* searchBar() const { return m_searchBar; }
    KXShopSearchHistoryView* historyView() const { return m_history; }
    KXShopSearchResultView* resultView() const { return m_results; }
    KXShopSearchHistoryManager* manager() const { return m_manager.get(); }
    // Which of the two views shows.
    bool showsResults() const;

    void searchBarTextDidBeginEditing(SearchBar* bar) override;
    void searchBarSearchButtonClicked(SearchBar* bar) override;
    void searchBarCancelButtonClicked(SearchBar* bar) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    // Shows the results view when true, else the history view.
    void showResults(bool results);

    // Guarded pointer that reads null once the bar is destroyed; viewDidAppear and
    // dismissSearchViewController check it.
    QPointer<SearchBar> m_searchBar;
    std::unique_ptr<KXShopSearchHistoryManager> m_manager;
    KXShopSearchHistoryView* m_history = nullptr;
    KXShopSearchResultView* m_results = nullptr;
    // The purchase started by the latest resource tap, kept alive until the next tap or until the
    // page goes.
    std::unique_ptr<KXShopPurchaseManager> m_purchase;
};
