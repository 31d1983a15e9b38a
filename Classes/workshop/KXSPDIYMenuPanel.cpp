/*
 * Connects the part panel to a KXSPDIYResViewModel. Tab taps select the model's tab and rebuild
 * the segments, and segment taps ask the model for that segment's source. Grid taps, empty-state
 * taps and scrolling go to whichever source is current. Only the current source has an onReload
 * tied to the grid.
 */
#include "workshop/KXSPDIYMenuPanel.h"

#include "workshop/KXSPDIYResViewModel.h"

KXSPDIYMenuPanel::KXSPDIYMenuPanel(const KXCharacterEntityPtr& character, ViewController* owner,
                                   QWidget* parent)
    : KXPartPanel(parent), m_model(new KXSPDIYResViewModel(character, this)) {
    setObjectName(QStringLiteral("spdiyMenuPanel"));
    m_model->setOwerVC(owner);
    setTabs(m_model->tabTitles());
    onTab = [this](int index) {
        m_model->selectTab(index);
        // selectTab sets the model's segment to 0, which matches the showSegment(0) done by
        // reloadSegments.
        reloadSegments();
    };
    onSegment = [this](int index) { showSegment(index); };
    grid()->onTap = [this](int index) {
        if (m_source)
            m_source->didSelectItemAtIndex(index);
    };
    grid()->onEmptyTap = [this] {
        // Only the failure state retries; a tap on the empty state while loading does nothing.
        if (m_source && m_source->status() == KXSPDIYLoadStatus::Failed)
            m_source->retry();
    };
    // Each segment's grid keeps its scroll position for the next time it is shown.
    grid()->onScroll = [this](const QPointF& offset) {
        if (m_source)
            m_source->contentOffset = offset;
    };
    reloadSegments();
}

KXCharacterEntityPtr KXSPDIYMenuPanel::character() const {
    return m_model->characterEntity();
}

void KXSPDIYMenuPanel::reloadSegments() {
    setSegments(m_model->segmentTitles());
    showSegment(0);
}

void KXSPDIYMenuPanel::showSegment(int index) {
    // The model records the segment and clears its NEW flag before the source is fetched and
    // shown.
    m_model->didSelectedSegment(index);
    showSource(m_model->dataSourceAtIndex(index));
}

void KXSPDIYMenuPanel::showSource(KXSPDIYSourceBase* source) {
    if (m_source && m_source != source)
        m_source->onReload = nullptr;
    m_source = source;
    if (!source) {
        grid()->showCells({}, QPointF());
        return;
    }
    QPointer<KXSPDIYMenuPanel> self(this);
    source->onReload = [self, source] {
        // The panel may be gone, or another source may have become current since this closure was
        // set.
        if (!self || self->m_source != source)
            return;
        const KXSPDIYEmptyState empty = source->emptyState();
        self->grid()->setEmptyText(empty.shown ? empty.title : QString());
        self->grid()->showCells(source->cells(), source->contentOffset);
    };
    // Draws once now; if prepareData started a load, this shows the loading state until the
    // callback reloads.
    source->onReload();
}
