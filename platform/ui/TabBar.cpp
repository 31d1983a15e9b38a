/*
 * TabBarButton paints one TabBarItem and repaints itself from the item's changed signal. TabBar
 * owns one button per item, lays them out in equal slices and reports taps by index through
 * itemTapped. Selection here is only the painted state: the owner answers a tap by calling
 * setSelectedIndex. setItems rebuilds every button, which keeps the indices captured by the click
 * handlers in step with the list.
 */
#include "ui/TabBar.h"

#include "ui/TabBarItem.h"

#include <QAbstractButton>
#include <QPainter>

// One tab: image above title, the badge at the image's top right.
class TabBarButton : public QAbstractButton {
  public:
    TabBarButton(TabBarItem* item, TabBar* bar) : QAbstractButton(bar), m_item(item), m_bar(bar) {
        refresh();
        // The button is the connection's context, so the connection ends when the button is
        // destroyed.
        QObject::connect(item, &TabBarItem::changed, this, [this]() { refresh(); });
    }
    TabBarItem* item() const { return m_item; }
    void setSelected(bool selected) {
        m_selected = selected;
        update();
    }
    void refresh() {
        // m_item is a QPointer: once the item is destroyed, the button keeps its last text and
        // paints nothing.
        if (!m_item)
            return;
        setText(m_item->title());
        setEnabled(m_item->isEnabled());
        setObjectName(m_item->objectName());
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_item)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The selected image is used only while selected and only when it is set.
        const QIcon icon =
            m_selected && !m_item->selectedImage().isNull() ? m_item->selectedImage() : m_item->image();
        // A 30 × 30 icon centred horizontally, 4 from the top.
        const QRect iconRect(width() / 2 - 15, 4, 30, 30);
        if (!icon.isNull())
            icon.paint(&p, iconRect);
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(m_selected ? m_bar->tintColor() : QColor(146, 146, 146));
        const QPointF adjust = m_item->titlePositionAdjustment();
        // The title band is 12 high and ends 2 above the bottom, shifted by the item's adjustment.
        p.drawText(QRectF(0, height() - 14 + adjust.y(), width(), 12).translated(adjust.x(), 0),
                   Qt::AlignHCenter | Qt::AlignVCenter, m_item->title());
        const QString badge = m_item->badgeValue();
        if (!badge.isEmpty()) {
            QFont bf = m_item->badgeFont();
            // A badge font with no size set gets 12 pixels.
            if (bf.pixelSize() <= 0 && bf.pointSizeF() <= 0)
                bf.setPixelSize(12);
            p.setFont(bf);
            const QFontMetrics fm(bf);
            const int h = fm.height() + 2;
            // The width is never less than the height, so a short badge is a circle and a longer
            // one a pill. Example: a height of 16 and text 4 wide give max(16, 14) = 16.
            const int w = qMax(h, fm.horizontalAdvance(badge) + 10);
            // The badge overlaps the icon's top right corner by 6.
            const QRect r(iconRect.right() - 6, iconRect.top() - 2, w, h);
            p.setPen(Qt::NoPen);
            p.setBrush(m_item->badgeColor());
            p.drawRoundedRect(r, h / 2.0, h / 2.0);
            p.setPen(m_item->badgeTextColor());
            p.drawText(r, Qt::AlignCenter, badge);
        }
    }

  private:
    QPointer<TabBarItem> m_item;
    TabBar* m_bar;
    bool m_selected = false;
};

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabBar"));
}

void TabBar::setItems(const QList<TabBarItem*>& items) {
    // Items may change from a tap's own handler: the old buttons go at the next turn of the loop.
    for (TabBarButton* b : std::as_const(m_buttons)) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new TabBarButton(items.at(i), this);
        // i is copied in, so each button reports the index it was created at.
        connect(button, &QAbstractButton::clicked, this, [this, i]() { emit itemTapped(i); });
        button->show();
        m_buttons.append(button);
    }
    // The selection stays while it is still in range, else it moves to the first item, or to −1
    // with no items.
    if (m_selected >= items.size())
        m_selected = items.isEmpty() ? -1 : 0;
    setSelectedIndex(m_selected);
    layoutButtons();
}

QList<TabBarItem*> TabBar::items() const {
    QList<TabBarItem*> list;
    for (TabBarButton* b : m_buttons)
        list.append(b->item());
    return list;
}

void TabBar::setSelectedIndex(int index) {
    m_selected = index;
    // An index out of range, such as −1, leaves every button unselected.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setSelected(i == index);
}

QWidget* TabBar::buttonAt(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void TabBar::setTintColor(const QColor& color) {
    m_tint = color;
    update();
    for (TabBarButton* b : m_buttons)
        b->update();
}

void TabBar::setBackgroundImage(const QImage& image) {
    m_background = image;
    update();
}

void TabBar::setShadowImage(const QImage& image) {
    m_shadow = image;
    // The flag lets a null image be chosen on purpose: it then draws nothing and suppresses the
    // default line.
    m_hasShadowImage = true;
    update();
}

void TabBar::layoutButtons() {
    const int n = m_buttons.size();
    for (int i = 0; i < n; ++i) {
        // Integer slicing tiles the width exactly. Example: 320 wide with 3 items gives edges 0,
        // 106, 213, 320.
        const int x0 = width() * i / n;
        const int x1 = width() * (i + 1) / n;
        m_buttons.at(i)->setGeometry(x0, 0, x1 - x0, height());
    }
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Translucency only changes the alpha of the default fill; a background image is drawn as it
    // is.
    if (!m_background.isNull())
        p.drawImage(rect(), m_background);
    else
        p.fillRect(rect(), m_translucent ? QColor(248, 248, 248, 240) : QColor(248, 248, 248));
    // Without a shadow image, a faint 1-high line marks the top edge.
    if (m_hasShadowImage)
        p.drawImage(QRect(0, 0, width(), m_shadow.height()), m_shadow);
    else
        p.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 60));
}
