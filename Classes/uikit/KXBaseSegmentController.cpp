/*
 * Keeps one target and action plus the segment titles, icons and info entries. sendActionForIndex
 * reports a chosen segment by passing its info entry to the action.
 */
#include "uikit/KXBaseSegmentController.h"

KXBaseSegmentController::KXBaseSegmentController(QObject* parent) : QObject(parent) {}

void KXBaseSegmentController::addTarget(QObject* target, Action action) {
    // A null target or an empty action is ignored, and the earlier pair is kept.
    if (!target || !action)
        return;
    m_target = target;
    m_action = std::move(action);
}

void KXBaseSegmentController::updateSegmentWithTitles(const std::optional<QStringList>& titles,
                                                      const std::optional<QStringList>& icons,
                                                      const std::optional<QVariantList>& info) {
    // A list left out keeps its current contents; an empty list passed in clears it.
    if (titles)
        m_titles = *titles;
    if (icons)
        m_icons = *icons;
    if (info)
        m_infoArray = *info;
}

QWidget* KXBaseSegmentController::segmentControl() {
    // Returns a fresh, unparented widget on each call, owned by the caller.
    return new QWidget;
}

void KXBaseSegmentController::updateSegmentFrame(const QRect& frame) {
    Q_UNUSED(frame)
}

void KXBaseSegmentController::selectIndex(qint64 index) {
    Q_UNUSED(index)
}

void KXBaseSegmentController::setNewStatus(bool status, qint64 index) {
    Q_UNUSED(status)
    Q_UNUSED(index)
}

void KXBaseSegmentController::sendActionForIndex(qint64 index) {
    // A segment without an info entry is not reported (never read past the list).
    if (index < 0 || index >= m_infoArray.size())
        return;
    // The action receives the info entry at that index, not the index itself.
    if (m_target && m_action)
        m_action(m_infoArray.at(index));
}
