#pragma once
// A horizontal bar of icon-over-title buttons that scrolls sideways when they do not fit. It
// keeps one item selected and reports taps (and notified selections) to one callback.
#include "uikit/KXScrollableSegmentBarFlowLayout.h"
#include "uikit/KXScrollableSegmentBarItem.h"

#include "ui/CollectionView.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class KXScrollableSegmentBarCell;

class KXScrollableSegmentBar : public QWidget,
                               public CollectionViewDataSource,
                               public CollectionViewDelegate {
    Q_OBJECT
  public:
    using Callback = std::function<void(qint64 index)>;
    static QColor borderColor() { return QColor::fromRgbF(0.933f, 0.933f, 0.933f, 1.0f); }

    // A bar without a layout of its own: every setItems() shows all its items at once.
    explicit KXScrollableSegmentBar(QWidget* parent = nullptr);
    static KXScrollableSegmentBar* createWithItemWidth(double width, QWidget* parent = nullptr);
    static KXScrollableSegmentBar* createWithItemsPerPage(qint64 count, QWidget* parent = nullptr);

    const QList<KXScrollableSegmentBarItemPtr>& items() const { return m_items; }
    const std::optional<KXScrollableSegmentBarFlowLayout>& flowLayout() const { return m_flowLayout; }
    // The layout in use now (the bar's own, or the one the last setItems() made).
    const KXScrollableSegmentBarFlowLayout& activeLayout() const { return m_activeLayout; }
    CollectionView* collectionView() const { return m_collectionView; }
    const Callback& block() const { return m_block; }

    // Stores the items and the callback, selects item 0 without calling it, reloads.
    void setItems(const QList<KXScrollableSegmentBarItemPtr>& items, Callback callback);
    // Selects an item and centres it; notify calls the callback. An index outside the items does nothing.
    void selectIndex(qint64 index, bool notify);
    void showResNewImageView(bool show, qint64 index);
    void showRedDot(bool show, qint64 index);

    // The item selected now, or -1 when there is none.
    qint64 selectedIndex() const;
    KXScrollableSegmentBarCell* cellAt(qint64 index) const;

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setUp();
    void selectItemAtIndex(qint64 index);
    void replaceItem(qint64 index, const KXScrollableSegmentBarItemPtr& replacement);
    void reload();

    QList<KXScrollableSegmentBarItemPtr> m_items;
    std::optional<KXScrollableSegmentBarFlowLayout> m_flowLayout;
    KXScrollableSegmentBarFlowLayout m_activeLayout;
    CollectionView* m_collectionView = nullptr;
    QWidget* m_border = nullptr;
    Callback m_block;
};
