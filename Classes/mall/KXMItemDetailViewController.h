#pragma once
// One mall good: its pictures, name, prices and count (KXMItemDetailTableViewCell), its description
// (KXMallDescription) and the recommended goods of its type, over a bar with the exchange button and,
// for the limited exchange, the "Time To End" countdown on a 1 s clock timer. It is opened with the
// good a list showed (or only its id), the user and the remaining seconds (KXMallItemReceiver); it
// fetches the full record, and the bar is rebuilt from it when it arrives. The button leads to the
// order form after the sign-in gate (KXMallOrderReceiver and KXUserReceiver hand it the record and the
// user); a recommended good opens its own detail.
#include "account/KXLoginViewController.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXMallHandoff.h"
#include "uikit/KXScreenHandoff.h"

#include <QPointer>
#include <memory>
#include <optional>

class Button;
class ClockTimer;
class JSMItem;
class KXMallDescription;
class QLabel;

class KXMItemDetailViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public KXLoginViewControllerProtocol,
                                    public KXMallItemReceiver,
                                    public KXMallItemIdReceiver,
                                    public KXUserReceiver {
    Q_OBJECT
  public:
    static constexpr int kExchangeButtonTag = 5000;
    static constexpr int kBarHeight = 50;

    explicit KXMItemDetailViewController(QObject* parent = nullptr);
    ~KXMItemDetailViewController() override;

    void setMallItem(const KXMallItemHandoff& handoff) override;
    void setItemModel(const std::shared_ptr<JSMItem>& item) { m_item = item; }
    // An order's good is opened by its id alone (KXMallItemIdReceiver) for the user (KXUserReceiver).
    void setUserId(qint64 userId) override { m_userId = userId; }
    void setItemId(qint64 itemId) override { m_itemId = itemId; }
    void setLeftTime(qint64 seconds) { m_leftTime = seconds; }

    std::shared_ptr<JSMItem> itemModel() const { return m_item; }
    qint64 userId() const { return m_userId; }
    qint64 itemId() const { return m_itemId; }
    qint64 leftTime() const { return m_leftTime; }
    QList<std::shared_ptr<JSMItem>> dataRelative() const { return m_relative; }
    TableView* tableView() const { return m_table; }
    KXMallDescription* description() const;
    QWidget* exchangeBar() const { return m_bar; }
    Button* exchangeButton() const { return m_button; }
    QLabel* timeLabel() const { return m_timeLabel; }
    bool isCountingDown() const;

    // The exchange button's tap.
    void goEchange();
    void openRelative(const QString& position);

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;

    void userLoginSuccessWith(const QString& identifier) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void requestRecord();
    void requestRelative();
    void buildBar();
    void countDown();
    void showDescription();
    void layout();

    std::shared_ptr<JSMItem> m_item;
    qint64 m_userId = 0;
    qint64 m_itemId = 0;
    qint64 m_leftTime = 0;
    // Whether the opener counted the remaining seconds for this screen (else the record's own count).
    bool m_leftTimeHanded = false;
    // The countdown reached 0: the bar, rebuilt on a resize or a record, keeps the button closed.
    bool m_countdownEnded = false;
    QList<std::shared_ptr<JSMItem>> m_relative;
    TableView* m_table = nullptr;
    QPointer<KXMallDescription> m_description;
    QWidget* m_bar = nullptr;
    Button* m_button = nullptr;
    QLabel* m_timeLabel = nullptr;
    ClockTimer* m_timer = nullptr;
};
