#pragma once
// The task strip above the older comic feed: a 32-point pink bar naming the first of today's four
// feed tasks (publish, comment, share, like) that is not done yet and its coins, with a cancel
// button the host owns. When all four are done it says so and hides its bar for good. The host
// asks (getDayTaskFromNet) once per appearance and gives its strips the last answer.
#include <QJsonObject>
#include <QStringList>
#include <QWidget>
#include <functional>

class Button;
class QLabel;

class KXBrowseSectionView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 32;
    explicit KXBrowseSectionView(const QRect& frame, QWidget* parent = nullptr);

    QWidget* taskView() const { return m_taskView; }
    QLabel* taskLabel() const { return m_taskLabel; }
    QLabel* rewardLabel() const { return m_rewardLabel; }
    Button* cancelTaskBtn() const { return m_cancel; }
    QStringList dataKeys() const { return m_dataKeys; }

    // Fetches today's task states (User/my_task) and shows them.
    void reloadSubView();
    // One User/my_task question for an owner (its answer is dropped when the owner is gone); no
    // answer on a failure or a reply without states.
    static void getDayTaskFromNet(const QObject* owner, std::function<void(const QJsonObject&)> arrived);
    // Applies one reply's task states (type to state; "0"/0 is not done).
    void refreshTaskView(const QJsonObject& states);

  private:
    void setTaskViewLabelTiltle(const QString& task, const QString& reward);

    QStringList m_dataKeys;
    QJsonObject m_taskDict;
    QWidget* m_taskView;
    QLabel* m_taskLabel;
    QLabel* m_rewardLabel;
    Button* m_cancel;
};
