/*
 * Keeps the views of the elements meeting the visible rect in an ordered map keyed by kind and
 * index path. Each layout asks the subclass which elements are wanted, retires the rest first
 * (didEndDisplaying, then pooled by identifier or deleted), then creates views for new elements,
 * places every wanted one and shows the new ones after willDisplay. Dequeue takes the newest
 * pooled view of an identifier, preparing it for reuse, or builds one with the registered factory.
 * A flag stops a layout from re-entering itself.
 */
#include "ui/ReusingScrollView.h"

ReusingScrollView::ReusingScrollView(QWidget* parent) : ScrollView(parent) {}

ReusingScrollView::~ReusingScrollView() = default;

void ReusingScrollView::registerReusableView(const QString& identifier, Factory factory) {
    m_factories.insert(identifier, std::move(factory));
}

ReusableView* ReusingScrollView::dequeueReusableView(const QString& identifier) {
    // Taking a reference inserts an empty pool for an unknown identifier.
    QList<ReusableView*>& pool = m_pool[identifier];
    while (!pool.isEmpty()) {
        ReusableView* view = pool.takeLast();
        if (!view)
            continue;
        // Only pooled views are prepared; a freshly made one is handed out as built.
        view->prepareForReuse();
        return view;
    }
    const Factory factory = m_factories.value(identifier);
    if (!factory)
        return nullptr;
    ReusableView* view = factory();
    if (view) {
        view->setReuseIdentifier(identifier);
        // New views live in the content view and stay hidden until a layout shows them.
        view->setParent(contentView());
        view->hide();
    }
    return view;
}

int ReusingScrollView::pooledCount(const QString& identifier) const {
    return int(m_pool.value(identifier).size());
}

QWidget* ReusingScrollView::visibleView(ElementKind kind, const IndexPath& indexPath) const {
    return m_visible.value(Key(int(kind), indexPath));
}

QList<IndexPath> ReusingScrollView::visibleIndexPaths(ElementKind kind) const {
    QList<IndexPath> list;
    for (auto it = m_visible.constBegin(); it != m_visible.constEnd(); ++it) {
        if (it.key().first == int(kind))
            list.append(it.key().second);
    }
    return list; // ordered by index path (the map's order)
}

void ReusingScrollView::recycle(QWidget* view) {
    if (!view)
        return;
    view->hide();
    auto* reusable = qobject_cast<ReusableView*>(view);
    // Views without a reuse identifier cannot be pooled and are deleted once control returns to
    // the event loop.
    if (reusable && !reusable->reuseIdentifier().isEmpty()) {
        QList<ReusableView*>& pool = m_pool[reusable->reuseIdentifier()];
        // Guards against pooling the same view twice, which would let two elements dequeue it.
        if (!pool.contains(reusable))
            pool.append(reusable);
        return;
    }
    view->deleteLater();
}

void ReusingScrollView::discardVisible(const std::function<bool(ElementKind, const IndexPath&)>& which) {
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // A null predicate picks every shown view.
        if (which && !which(ElementKind(it.key().first), it.key().second)) {
            ++it;
            continue;
        }
        QWidget* view = it.value();
        const Element element{ElementKind(it.key().first), it.key().second, {}};
        // Erased before the callbacks, so didEndDisplaying no longer finds the view as visible.
        it = m_visible.erase(it);
        didEndDisplaying(element, view);
        recycle(view);
    }
}

void ReusingScrollView::layoutContent() {
    if (m_laying)
        return; // a data source that scrolls from inside cellFor… must not recurse
    m_laying = true;
    const QList<Element> elements = elementsInRect(visibleRect());
    QMap<Key, Element> wanted;
    for (const Element& e : elements)
        wanted.insert(Key(int(e.kind), e.indexPath), e);
    // Out first, so their views can serve the ones coming in.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        QWidget* view = it.value();
        const Element element{ElementKind(it.key().first), it.key().second, {}};
        it = m_visible.erase(it);
        didEndDisplaying(element, view);
        recycle(view);
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        // Views already shown are kept and only repositioned.
        QWidget* view = m_visible.value(it.key());
        const bool fresh = !view;
        if (fresh) {
            view = viewForElement(it.value());
            if (!view)
                continue;
            if (view->parentWidget() != contentView())
                view->setParent(contentView());
            // viewForElement may hand back a view still in a pool; it is removed so it cannot be
            // dequeued again while shown.
            if (auto* reusable = qobject_cast<ReusableView*>(view))
                m_pool[reusable->reuseIdentifier()].removeAll(reusable);
            m_visible.insert(it.key(), view);
        }
        // Set on every pass, since displayFrame can change with the offset (pinned headers).
        view->setGeometry(displayFrame(it.value()).toAlignedRect());
        if (fresh) {
            // New views get their geometry and willDisplay before they appear.
            willDisplay(it.value(), view);
            view->show();
        }
        if (it.key().first == Header || it.key().first == Footer)
            view->raise(); // headers float above the rows they pin over
    }
    m_laying = false;
}
