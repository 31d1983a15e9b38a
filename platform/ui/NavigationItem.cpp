/*
 * Holds a screen's bar content: a title, an optional title view, and left and right lists of
 * BarButtonItems. Each BarButtonItem is an action with a title, an icon or a custom view. Every
 * setter stores the value and emits changed. Item changes are forwarded to the navigation item's
 * own changed signal, which is what a NavigationBar listens to. Both classes delete the widgets
 * they were given when they go.
 */
#include "ui/NavigationItem.h"

BarButtonItem::BarButtonItem(const QString& title, std::function<void()> action, QObject* parent)
    : QObject(parent), m_title(title), m_action(std::move(action)) {}

BarButtonItem::BarButtonItem(const QIcon& image, std::function<void()> action, QObject* parent)
    : QObject(parent), m_image(image), m_action(std::move(action)) {}

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent), m_customView(customView) {}

BarButtonItem::~BarButtonItem() {
    // The item owns its custom view, so the view is deleted along with the item.
    delete m_customView.data();
}

void BarButtonItem::setTitle(const QString& title) {
    m_title = title;
    emit changed();
}

void BarButtonItem::setImage(const QIcon& image) {
    m_image = image;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_customView)
        m_customView->setEnabled(enabled);
    emit changed();
}

void BarButtonItem::trigger() {
    if (!m_enabled)
        return;
    // The action may delete this item; the guard skips triggered() when it has.
    QPointer<BarButtonItem> self(this);
    if (m_action)
        m_action();
    if (self)
        emit triggered();
}

NavigationItem::~NavigationItem() {
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString& title) {
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    // The old view is deleted later, unless the same view is set again.
    if (m_titleView && m_titleView != view)
        m_titleView->deleteLater();
    m_titleView = view;
    emit changed();
}

void NavigationItem::adopt(const QList<BarButtonItem*>& items, QList<BarButtonItem*>& slot) {
    for (BarButtonItem* old : slot) {
        // Old items missing from the new list are deleted later; items kept over are simply added
        // again.
        if (!items.contains(old))
            old->deleteLater();
    }
    slot.clear();
    for (BarButtonItem* item : items) {
        // Null entries are skipped.
        if (!item)
            continue;
        item->setParent(this);
        // UniqueConnection keeps an item that is set again from forwarding changed twice.
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
        slot.append(item);
    }
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item) {
    adopt(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{}, m_left);
}
void NavigationItem::setRightBarButtonItem(BarButtonItem* item) {
    adopt(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{}, m_right);
}
void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items, m_left);
}
void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items) {
    adopt(items, m_right);
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBack = hides;
    emit changed();
}

void NavigationItem::setBackButtonTitle(const QString& title) {
    m_backTitle = title;
    emit changed();
}
