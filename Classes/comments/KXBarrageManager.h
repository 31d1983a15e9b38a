#pragma once
// Schedules the bullet comments of one list of comments over one container view, reusing bubbles
// that faded out. With more than 4 comments a bubble starts every 1.5 s, cycling through the list
// without end; with 4 or fewer each is shown once that way, then a bubble follows 1.0 s after one
// faded out. The user's bullet-comment switch (Settings::getDanMaKuStatus) is obeyed at the start
// and at every step. Timers run on the animation clock.
//
// A feed cell: manager->setContainerView(coverView); manager->setCommentArr(comments);
// manager->startBarrage() when filled; stopBarrage() and an empty list when reused.
#include "comments/KXBarrageView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <memory>

class ClockTimer;
class JSComicComment;

class KXBarrageManager : public QObject, public KXBarrageViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kCycleMs = 1500;
    static constexpr int kSingleGapMs = 1000;
    static constexpr int kSingleModeMaxComments = 4;

    explicit KXBarrageManager(QObject* parent = nullptr);
    ~KXBarrageManager() override;

    QList<std::shared_ptr<JSComicComment>> commentArr() const { return m_commentArr; }
    void setCommentArr(const QList<std::shared_ptr<JSComicComment>>& comments) { m_commentArr = comments; }
    QWidget* containerView() const { return m_containerView; }
    void setContainerView(QWidget* view) { m_containerView = view; }
    // Start points come from this seed from now on (tests).
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    // False (and nothing happens) when switched off, already running or without comments.
    bool startBarrage();
    void stopBarrage();
    void showBarrage();
    QPointF randomPoint();

    bool isShowing() const { return m_isShowing; }
    bool singleDanMaKu() const { return m_singleDanMaKu; }
    qsizetype index() const { return m_index; }
    QList<KXBarrageView*> usingViews() const;
    QList<KXBarrageView*> dequeueViews() const;

    void barrageViewWillShow(KXBarrageView* view) override;
    void barrageViewDidHide(KXBarrageView* view) override;

  signals:
    // A bubble was given a comment and starts to appear (position in the list, bubble).
    void bubbleShown(qsizetype commentIndex, KXBarrageView* view);

  private:
    KXBarrageView* dequeueBarrageViewWith(const JSComicComment& comment, const QPointF& point);

    QList<std::shared_ptr<JSComicComment>> m_commentArr;
    QPointer<QWidget> m_containerView;
    QList<QPointer<KXBarrageView>> m_usingViews;
    QList<QPointer<KXBarrageView>> m_dequeueViews;
    qsizetype m_index = 0;
    bool m_singleDanMaKu = false;
    bool m_isShowing = false;
    ClockTimer* m_timer;
    QRandomGenerator m_random;
};
