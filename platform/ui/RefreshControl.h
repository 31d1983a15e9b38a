#pragma once
// Pull-to-refresh and load-more controls attached to a scroll view (a table or grid).
// RefreshControl: dragging the content down past the threshold arms it (Pulling); releasing
// there starts refreshing: the control stays visible above the content (the top inset grows
// by its height) and refreshRequested is emitted once; endRefreshing puts everything back.
// LoadMoreControl: when the end of the content comes into view it emits loadMoreRequested
// once and shows its footer until endLoading; with no more data it shows its end state and
// never asks again until reset. In DragPastEnd mode it only triggers while the user drags the
// content past its last row. The footer always sits right under the content's end: it follows the
// content as it scrolls, grows or shrinks, and the list as it is resized, also while its owner
// shows it in the idle state.
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

class ScrollView;
class QLabel;

class RefreshControl : public QWidget {
    Q_OBJECT
  public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr double kHeight = 60;

    explicit RefreshControl(ScrollView* scrollView);
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    // Starts refreshing from code (shown, no signal).
    void beginRefreshing();
    void endRefreshing();
    // Texts for the three states.
    void setTitles(const QString& idle, const QString& pulling, const QString& refreshing);
    QString currentTitle() const;

  signals:
    void refreshRequested();
    void stateChanged(RefreshControl::State state);

  private:
    void onScroll();
    void onWillEndDragging(QPointF* target);
    void setState(State state);
    void place();

    QPointer<ScrollView> m_scroll;
    State m_state = State::Idle;
    double m_baseInsetTop = 0;
    QLabel* m_label;
    QString m_titles[3];
};

class LoadMoreControl : public QWidget {
    Q_OBJECT
  public:
    enum class State { Idle, Loading, NoMoreData };
    enum class Trigger { ReachEnd, DragPastEnd };
    static constexpr double kHeight = 44;

    explicit LoadMoreControl(ScrollView* scrollView, Trigger trigger = Trigger::ReachEnd);
    State state() const { return m_state; }
    void endLoading();
    void setNoMoreData();
    void reset();
    void setTitles(const QString& idle, const QString& loading, const QString& noMoreData);
    QString currentTitle() const;

  signals:
    void loadMoreRequested();
    void stateChanged(LoadMoreControl::State state);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void onScroll();
    void setState(State state);
    void place();

    QPointer<ScrollView> m_scroll;
    Trigger m_trigger;
    State m_state = State::Idle;
    bool m_insetAdded = false;
    QLabel* m_label;
    QString m_titles[3];
};
