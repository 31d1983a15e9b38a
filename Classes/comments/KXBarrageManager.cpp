/*
 * Runs a loop driven by one ClockTimer and the bubbles' delegate callbacks. showBarrage puts the
 * next comment into a pooled or new bubble and calls appear; that bubble's barrageViewWillShow
 * restarts the timer, and its barrageViewDidHide returns it to the pool. m_usingViews holds
 * bubbles on screen and m_dequeueViews holds bubbles ready for reuse. QPointer entries let a
 * bubble deleted elsewhere turn null instead of dangling.
 */
#include "comments/KXBarrageManager.h"

#include "comments/KXBarrageLayout.h"
#include "core/ClockTimer.h"
#include "foundation/Settings.h"
#include "store/JSComicComment.h"

KXBarrageManager::KXBarrageManager(QObject* parent)
    : QObject(parent), m_timer(new ClockTimer(this)), m_random(QRandomGenerator::global()->generate()) {
    connect(m_timer, &ClockTimer::timeout, this, &KXBarrageManager::showBarrage);
}

KXBarrageManager::~KXBarrageManager() {
    // Bubbles are deleted here whether or not they sit in a container; entries already deleted
    // elsewhere are null, and deleting null does nothing.
    for (const auto& list : {m_usingViews, m_dequeueViews})
        for (const QPointer<KXBarrageView>& view : list)
            delete view.data();
}

QList<KXBarrageView*> KXBarrageManager::usingViews() const {
    QList<KXBarrageView*> views;
    for (const QPointer<KXBarrageView>& view : m_usingViews)
        if (view)
            views.append(view);
    return views;
}

QList<KXBarrageView*> KXBarrageManager::dequeueViews() const {
    QList<KXBarrageView*> views;
    for (const QPointer<KXBarrageView>& view : m_dequeueViews)
        if (view)
            views.append(view);
    return views;
}

bool KXBarrageManager::startBarrage() {
    if (!Settings::getDanMaKuStatus() || m_isShowing || m_commentArr.isEmpty())
        return false;
    // The first bubble is shown at once; the timer only starts when that bubble reports it is
    // about to show.
    m_index = 0;
    m_isShowing = true;
    showBarrage();
    return true;
}

void KXBarrageManager::stopBarrage() {
    if (!m_isShowing)
        return;
    m_isShowing = false;
    // Cleared so that a later start goes back to cycling.
    m_singleDanMaKu = false;
    m_timer->stop();
    const QList<QPointer<KXBarrageView>> cancelled = m_usingViews;
    m_usingViews.clear();
    // Cancelled bubbles never return to the pool: they go once faded out.
    for (const QPointer<KXBarrageView>& view : cancelled) {
        if (!view)
            continue;
        // Detached so the manager hears nothing more from these bubbles.
        view->setDelegate(nullptr);
        connect(view, &KXBarrageView::removed, view, &QObject::deleteLater);
        view->cancel();
    }
}

QPointF KXBarrageManager::randomPoint() {
    const QSizeF size = m_containerView ? QSizeF(m_containerView->size()) : QSizeF();
    const quint32 r1 = m_random.generate();
    const quint32 r2 = m_random.generate();
    const quint32 r3 = m_random.generate();
    return KXBarrageLayout::randomPoint(size, r1, r2, r3);
}

KXBarrageView* KXBarrageManager::dequeueBarrageViewWith(const JSComicComment& comment, const QPointF& point) {
    while (!m_dequeueViews.isEmpty()) {
        QPointer<KXBarrageView> view = m_dequeueViews.takeLast();
        if (!view)
            continue;
        view->setComicComment(comment, point);
        return view;
    }
    return new KXBarrageView(comment, point, m_containerView ? m_containerView->width() : 0);
}

void KXBarrageManager::showBarrage() {
    if (!Settings::getDanMaKuStatus()) {
        stopBarrage();
        return;
    }
    if (m_commentArr.isEmpty() || !m_isShowing || !m_containerView)
        return;
    // Wraps the position, also when the list was replaced by a shorter one: after 3 of 3 comments
    // m_index is 3, and the next step shows comment 0.
    m_index %= m_commentArr.size();
    const qsizetype shownIndex = m_index;
    std::shared_ptr<JSComicComment> comment = m_commentArr.at(m_index);
    if (!comment)
        comment = std::make_shared<JSComicComment>();
    comment->checkValueNull();
    const QPointF point = randomPoint();
    KXBarrageView* view = dequeueBarrageViewWith(*comment, point);
    view->setDelegate(this);
    // A new bubble has no parent, and a pooled one left its container when it faded out, so either
    // one is normally parented again here and moved to its frame.
    if (view->parentWidget() != m_containerView) {
        view->setParent(m_containerView);
        view->move(view->frameInContainer().topLeft().toPoint());
    }
    ++m_index;
    // Example: with 3 comments the steps show 0, 1 and 2; after the third, m_index is 3, single
    // mode begins, and this bubble's barrageViewWillShow no longer restarts the timer.
    if (m_commentArr.size() <= kSingleModeMaxComments && m_index >= m_commentArr.size())
        m_singleDanMaKu = true;
    m_usingViews.append(view);
    emit bubbleShown(shownIndex, view);
    view->appear();
}

void KXBarrageManager::barrageViewWillShow(KXBarrageView*) {
    if (m_singleDanMaKu)
        return;
    m_timer->start(kCycleMs, false);
}

void KXBarrageManager::barrageViewDidHide(KXBarrageView* view) {
    m_usingViews.removeAll(QPointer<KXBarrageView>(view));
    m_dequeueViews.append(view);
    if (m_singleDanMaKu)
        m_timer->start(kSingleGapMs, false);
}
