#pragma once
// Today's row of the Daily tab: a table of its own that does not scroll, a header and one line per
// task. A line (KXTodayCollectionViewCell) shows its icon (by position: line i shows
// "creation_<i+1>"), the task's name, its coins and a button whose look follows the task
// (KXDailyTaskRules::lineLook). A tapped button is disabled and the row hands the task to
// didTodayCellBtn. The sign-in and the share page come back at once (the button works again); a
// claim hands a block the tab calls with its outcome: claimed, the line's coins fly from the button
// (lines 1 to 5 also take the done look); refused, the button works again.
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QLabel>
#include <functional>
#include <memory>

class Button;
class ImageView;
class KXTask;

class KXTodayCollectionViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXTodayCollectionCell");

    explicit KXTodayCollectionViewCell(QWidget* parent = nullptr);

    ImageView* iconView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* addMoneyLabel() const { return m_coins; }
    Button* reqeustBtn() const { return m_button; }
    // Shows the task on line `index` and sets the block the button calls.
    void layoutCellSubviewData(const KXTask& task, int index,
                               std::function<void(Button*, QPointF)> completeBlock);

  protected:
    void layoutSubviews() override;

  private:
    void didClickReqeustBtn();

    ImageView* m_icon;
    QLabel* m_name;
    QLabel* m_coins;
    Button* m_button;
    QWidget* m_line;
    std::function<void(Button*, QPointF)> m_completeBlock;
};

class KXDailyTodayCell : public TableViewCell, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXDailyTodayCell");
    // What the tab does with a tapped line: `claimed` is set for a claim, and the tab calls it
    // with the claim's outcome.
    using Action = std::function<void(std::shared_ptr<KXTask>, QPointF, std::function<void(bool)> claimed)>;

    explicit KXDailyTodayCell(QWidget* parent = nullptr);

    TableView* customTableView() const { return m_table; }
    void setTask(const QList<std::shared_ptr<KXTask>>& tasks);
    QList<std::shared_ptr<KXTask>> task() const { return m_tasks; }
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }
    void setDidTodayCellBtn(Action block) { m_didTodayCellBtn = std::move(block); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

  protected:
    void layoutSubviews() override;

  private:
    void lineTapped(int index, Button* button, QPointF point);

    TableView* m_table;
    QList<std::shared_ptr<KXTask>> m_tasks;
    bool m_isLogin = true;
    Action m_didTodayCellBtn;
};
