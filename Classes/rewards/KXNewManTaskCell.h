#pragma once
// The newcomer row of the Daily tab: "新手任务" over a horizontal strip of tiles, one per newcomer
// task still to do or to claim. A tile (KXNewManTaskView) of a done task shows "领取", which claims
// its coins itself (Task task_receive, no sign-in asked); only when the claim went through does a
// "+N" badge rise and the tile fade out (1.5 s on the animation clock), after which the row tells its
// delegate (getMoneyWithItemNumber). A failed claim shows the error and keeps the tile. A tap
// elsewhere on a tile that cannot be claimed asks the delegate to open the task
// (didFinshNewManTask); on a claimable tile it does nothing. The tab makes a new row on every load.
#include "ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class Button;
class KXTask;
class ScrollView;

class KXNewManTaskDelegate {
  public:
    virtual ~KXNewManTaskDelegate() = default;
    virtual void getMoneyAndRemoveWith(qint64 kind) = 0;
};

class KXNewManTaskCellDelegate {
  public:
    virtual ~KXNewManTaskCellDelegate() = default;
    virtual void getMoneyWithItemNumber(qint64 kind) = 0;
    virtual void didFinshNewManTask(qint64 kind) = 0;
};

class KXNewManTaskView : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize kTileSize{130, 86};
    static constexpr int kFadeMs = 1500;

    explicit KXNewManTaskView(const std::shared_ptr<KXTask>& task, QWidget* parent = nullptr);

    std::shared_ptr<KXTask> taskModel() const { return m_task; }
    void setDelegate(KXNewManTaskDelegate* delegate) { m_delegate = delegate; }
    Button* backgroundImageButton() const { return m_background; }
    Button* titleButton() const { return m_title; }
    Button* coinButton() const { return m_coin; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

  private:
    void getMoneyAndRemoveFromSubViews();
    void showClaimed();

    std::shared_ptr<KXTask> m_task;
    KXNewManTaskDelegate* m_delegate = nullptr;
    Button* m_background;
    Button* m_title;
    Button* m_coin;
    int m_tag = 0;
};

class KXNewManTaskCell : public TableViewCell, public KXNewManTaskDelegate {
    Q_OBJECT
  public:
    KXNewManTaskCell(const QList<std::shared_ptr<KXTask>>& tasks, QWidget* parent = nullptr);

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QLabel* titleLabel() const { return m_titleLabel; }
    ScrollView* taskScrollView() const { return m_scroll; }
    QList<KXNewManTaskView*> tiles() const;

    void getMoneyAndRemoveWith(qint64 kind) override;

  protected:
    void layoutSubviews() override;

  private:
    void tapTheItemWith(KXNewManTaskView* tile);
    KXNewManTaskCellDelegate* cellDelegate() const;

    QList<std::shared_ptr<KXTask>> m_taskData;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_cutView = nullptr;
    ScrollView* m_scroll = nullptr;
    QPointer<QObject> m_delegate;
};
