#pragma once
// The part that table and grid views share: a scroll view that shows only the elements (cells,
// headers, footers) that meet the visible rect, asks for them when they come in, and pools the
// reusable ones when they go out. Subclasses describe elements from their layout model.
#include "ui/IndexPath.h"
#include "ui/ReusableView.h"
#include "ui/ScrollView.h"

#include <QHash>
#include <QMap>
#include <functional>

class ReusingScrollView : public ScrollView {
    Q_OBJECT
  public:
    enum ElementKind { Cell = 0, Header = 1, Footer = 2, TableHeader = 3, TableFooter = 4 };
    struct Element {
        ElementKind kind;
        IndexPath indexPath;
        QRectF frame; // content coordinates
    };
    using Factory = std::function<ReusableView*()>;

    explicit ReusingScrollView(QWidget* parent = nullptr);
    ~ReusingScrollView() override;

    // Factories by reuse identifier: a dequeue with an empty pool makes a new view.
    void registerReusableView(const QString& identifier, Factory factory);
    // A pooled view (prepared for reuse) or a new one from the factory; null when neither.
    ReusableView* dequeueReusableView(const QString& identifier);
    int pooledCount(const QString& identifier) const;

    // The view shown for an element now, if any.
    QWidget* visibleView(ElementKind kind, const IndexPath& indexPath) const;
    QList<IndexPath> visibleIndexPaths(ElementKind kind) const;

  protected:
    // Elements that meet a rect, in content coordinates.
    virtual QList<Element> elementsInRect(const QRectF& rect) const = 0;
    // A view for an element coming into view (null: nothing shown there).
    virtual QWidget* viewForElement(const Element& element) = 0;
    virtual void willDisplay(const Element& element, QWidget* view) { (void)element, (void)view; }
    virtual void didEndDisplaying(const Element& element, QWidget* view) { (void)element, (void)view; }
    // Where an element is shown (a pinned header moves with the offset).
    virtual QRectF displayFrame(const Element& element) const { return element.frame; }

    void layoutContent() override;
    // Drops shown views (all, or those the predicate picks); the next layout asks again.
    void discardVisible(const std::function<bool(ElementKind, const IndexPath&)>& which = {});
    // Gives a view back: pooled when reusable, deleted otherwise.
    void recycle(QWidget* view);

  private:
    using Key = QPair<int, IndexPath>;
    QMap<Key, QWidget*> m_visible;
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<ReusableView*>> m_pool;
    bool m_laying = false;
};
