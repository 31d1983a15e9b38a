/*
 * Two scroll-view attachments driven by the scroll view's signals. RefreshControl sits just above
 * the content and moves Idle → Pulling while the user drags far enough, then Refreshing on
 * release, widening the top inset so it stays visible; endRefreshing restores the saved inset.
 * LoadMoreControl is a footer placed at the content's end, watching moves and resizes to follow
 * it; reaching the end in Idle switches to Loading, adds a bottom inset once and emits the
 * request. Both keep their label in step with the state through setState.
 */
#include "ui/RefreshControl.h"

#include "ui/ScrollView.h"

#include <QEvent>
#include <QLabel>

RefreshControl::RefreshControl(ScrollView* scrollView) : QWidget(scrollView), m_scroll(scrollView) {
    setObjectName(QStringLiteral("refreshControl"));
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    // The control and its label let mouse events through, so a drag that starts on them still
    // scrolls the list.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTitles(tr("Pull down to refresh"), tr("Release to refresh"), tr("Loading..."));
    // The resting top inset; pulled distance and the refresh target are measured from it.
    m_baseInsetTop = scrollView->contentInset().top();
    // Lets short content be pulled down too, so refresh works with only a few rows.
    scrollView->setAlwaysBounceVertical(true);
    connect(scrollView, &ScrollView::didScroll, this, [this]() { onScroll(); });
    connect(scrollView, &ScrollView::willEndDragging, this,
            [this](const QPointF&, QPointF* target) { onWillEndDragging(target); });
    place();
    show();
}

void RefreshControl::setTitles(const QString& idle, const QString& pulling, const QString& refreshing) {
    m_titles[0] = idle;
    m_titles[1] = pulling;
    m_titles[2] = refreshing;
    m_label->setText(currentTitle());
}

QString RefreshControl::currentTitle() const {
    // Indexed by the enum's order Idle, Pulling, Refreshing, which matches the order setTitles
    // stores them in.
    return m_titles[int(m_state)];
}

void RefreshControl::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    m_label->setText(currentTitle());
    emit stateChanged(state);
}

void RefreshControl::place() {
    if (!m_scroll)
        return;
    // Just above the content's top edge, wherever the content is.
    const int top = qRound(-m_scroll->contentOffset().y() - kHeight);
    // Offset y = -40 gives top = 40 - 60 = -20, so 40 of the 60 pixels show.
    setGeometry(0, top, m_scroll->width(), int(kHeight));
    m_label->setGeometry(rect());
    raise();
}

void RefreshControl::onScroll() {
    place();
    // During a refresh or a momentum scroll (no drag) the state is left alone.
    if (!m_scroll || m_state == State::Refreshing || !m_scroll->isDragging())
        return;
    // Base inset 20 and offset -90 give pulled = 70 ≥ 60, so the control arms; pushing back under
    // 60 disarms it.
    const double pulled = -(m_scroll->contentOffset().y() + m_baseInsetTop);
    setState(pulled >= kHeight ? State::Pulling : State::Idle);
}

void RefreshControl::onWillEndDragging(QPointF* target) {
    if (m_state != State::Pulling || !m_scroll)
        return;
    // Must run before the target is set: it saves the current top inset, which the target is
    // computed from.
    beginRefreshing();
    // Come to rest with the control in view instead of bouncing back to the top.
    if (target)
        *target = QPointF(target->x(), -(m_baseInsetTop + kHeight));
    // Emitted only on this user path; beginRefreshing called from code emits nothing.
    emit refreshRequested();
}

void RefreshControl::beginRefreshing() {
    if (!m_scroll || m_state == State::Refreshing)
        return;
    QMarginsF inset = m_scroll->contentInset();
    // The inset before the extra height, restored by endRefreshing.
    m_baseInsetTop = inset.top();
    inset.setTop(m_baseInsetTop + kHeight);
    m_scroll->setContentInset(inset);
    setState(State::Refreshing);
}

void RefreshControl::endRefreshing() {
    if (!m_scroll || m_state != State::Refreshing)
        return;
    QMarginsF inset = m_scroll->contentInset();
    inset.setTop(m_baseInsetTop);
    m_scroll->setContentInset(inset);
    setState(State::Idle);
    // Only when the content rests above its resting top and no drag is under way is it scrolled
    // back: base 0, offset -60 animates to 0.
    if (m_scroll->contentOffset().y() < -m_baseInsetTop && !m_scroll->isDragging())
        m_scroll->setContentOffset(QPointF(m_scroll->contentOffset().x(), -m_baseInsetTop), true);
}

LoadMoreControl::LoadMoreControl(ScrollView* scrollView, Trigger trigger)
    : QWidget(scrollView), m_scroll(scrollView), m_trigger(trigger) {
    setObjectName(QStringLiteral("loadMoreControl"));
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTitles(tr("Load more"), tr("Loading..."), tr("No more data"));
    connect(scrollView, &ScrollView::didScroll, this, [this]() { onScroll(); });
    // The content view moves with the offset and is resized with the content size.
    scrollView->contentView()->installEventFilter(this);
    scrollView->installEventFilter(this);
    // Starts hidden, as Idle shows nothing until the owner or a state change shows it.
    hide();
}

bool LoadMoreControl::eventFilter(QObject* watched, QEvent* event) {
    // The scroll view may go before this footer (with its window): a dying widget still sends events,
    // but never a move or a resize, so the scroll view is looked at only for those.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) && m_scroll &&
        (watched == m_scroll || watched == m_scroll->contentView()))
        place();
    // Never consumes the event; the watched widgets still get it.
    return QWidget::eventFilter(watched, event);
}

void LoadMoreControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Re-placed on show, so a footer shown by its owner sits at the content's current end at once.
    place();
}

void LoadMoreControl::setTitles(const QString& idle, const QString& loading, const QString& noMoreData) {
    m_titles[0] = idle;
    m_titles[1] = loading;
    m_titles[2] = noMoreData;
    m_label->setText(currentTitle());
}

QString LoadMoreControl::currentTitle() const {
    return m_titles[int(m_state)];
}

void LoadMoreControl::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    m_label->setText(currentTitle());
    if (m_scroll) {
        // Room below the content for the footer while it has something to say.
        const bool wantInset = state != State::Idle;
        // m_insetAdded keeps the extra height added at most once: Idle → Loading adds 44, Loading
        // → NoMoreData leaves it, any return to Idle removes it.
        if (wantInset != m_insetAdded) {
            QMarginsF inset = m_scroll->contentInset();
            inset.setBottom(inset.bottom() + (wantInset ? kHeight : -kHeight));
            m_scroll->setContentInset(inset);
            m_insetAdded = wantInset;
        }
    }
    setVisible(state != State::Idle);
    place();
    emit stateChanged(state);
}

void LoadMoreControl::place() {
    if (!m_scroll)
        return;
    // The content's end in view coordinates: content height 1000 at offset 700 puts the footer's
    // top at 300.
    const int top = qRound(m_scroll->contentSize().height() - m_scroll->contentOffset().y());
    setGeometry(0, top, m_scroll->width(), int(kHeight));
    m_label->setGeometry(rect());
    raise();
}

void LoadMoreControl::onScroll() {
    place();
    // Only Idle can trigger, so each load asks once and NoMoreData blocks until reset.
    if (!m_scroll || m_state != State::Idle)
        return;
    const double content = m_scroll->contentSize().height();
    // Empty content never triggers a load.
    if (content <= 0)
        return;
    const double bottom = m_scroll->contentOffset().y() + m_scroll->height();
    // ReachEnd with content 1000, bottom inset 0 and height 600 triggers at offset ≥ 400;
    // DragPastEnd also needs a live drag strictly past the end and content at least as tall as the
    // view, so a short list never triggers.
    const bool reached = m_trigger == Trigger::ReachEnd
                             ? bottom >= content + m_scroll->contentInset().bottom()
                             : m_scroll->isDragging() &&
                                   bottom > content + m_scroll->contentInset().bottom() &&
                                   content + m_scroll->contentInset().bottom() >= m_scroll->height();
    if (!reached)
        return;
    setState(State::Loading);
    emit loadMoreRequested();
}

void LoadMoreControl::endLoading() {
    // NoMoreData and Idle are left as they are.
    if (m_state == State::Loading)
        setState(State::Idle);
}

void LoadMoreControl::setNoMoreData() {
    setState(State::NoMoreData);
}

void LoadMoreControl::reset() {
    // Leaves any state, including NoMoreData, for Idle.
    setState(State::Idle);
}
