#pragma once
// The My Tasks page: the days signed in a row with a bar over the seven-day run, today's seven
// tasks with their coins and a done mark, and a picture of what tasks bring. It reads: the stored
// "todayTaskDict" (marks only when it is today's) until User/my_task answers on every appearance;
// "KeySignDayCount"'s day_num; the month's sign-in records (User/achievement_list) only while
// "taskSignDays" holds nothing. Reached by the segues "MytaskSegue", "AvatarToTaskSegue" and
// "AccountToTask"; presented alone its back dismisses, pushed it pops. daySign presents a pending
// one-day sign-in reward and marks "day_sign" done.
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QLabel>
#include <QVariantMap>
#include <memory>

class ImageView;
class JSAchievement;
class ProgressView;

class KXSignDaysTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("signCell");
    explicit KXSignDaysTableViewCell(QWidget* parent = nullptr);
    ProgressView* signDayProgress() const { return m_progress; }
    QLabel* signDayLabel() const { return m_label; }
    void setCellSignDaysWith(qint64 days);

  protected:
    void layoutSubviews() override;

  private:
    ProgressView* m_progress;
    QLabel* m_label;
};

class KXTodayTaskTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("taskCell");
    explicit KXTodayTaskTableViewCell(QWidget* parent = nullptr);
    QLabel* taskLabel() const { return m_title; }
    QLabel* goldNumLabel() const { return m_gold; }
    ImageView* finishImageView() const { return m_finish; }
    void setCellWithImageNameAndTitleAndGoldNum(const QString& image, const QString& title,
                                                const QString& gold);

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_image;
    QLabel* m_title;
    ImageView* m_goldImage;
    QLabel* m_gold;
    ImageView* m_finish;
};

class KXBenefitTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("benefitCell");
    explicit KXBenefitTableViewCell(QWidget* parent = nullptr);
    void setCellWithGoldImageNameAndLevelImageName(const QString& gold, const QString& level);

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_gold;
    ImageView* m_level;
};

class KXMyTaskTableViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kPageName = QStringLiteral("我的任务");
    // Today's rows: picture, title key, coin text, task type.
    struct Row {
        const char* image;
        const char* title;
        const char* gold;
        const char* type;
    };
    static const Row kRows[7];

    explicit KXMyTaskTableViewController(QObject* parent = nullptr);

    TableView* tableView() const { return m_table; }
    QVariantMap taskObject() const { return m_taskObject; }
    qint64 numberOfSignDays() const { return m_signDays; }
    QList<std::shared_ptr<JSAchievement>> signDataArray() const { return m_signData; }
    // Whether row `row` of today's tasks shows as done.
    bool isDone(int row) const;

    void onBack();
    void daySign();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void getTodayAchievementData();
    void getDayTaskFromNet();
    void getSignData();

    TableView* m_table = nullptr;
    QVariantMap m_taskObject;
    qint64 m_signDays = 0;
    QList<std::shared_ptr<JSAchievement>> m_signData;
};
