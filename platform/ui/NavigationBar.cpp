/*
 * Draws the navigation bar and places its children by hand. The back button and the left items run
 * in from the left edge, the right items run in from the right edge, and the title label or a
 * title view is centred in the space between them. setItems points the bar at the top and previous
 * NavigationItem and follows their changed signals. Every change goes through rebuild, which drops
 * the old item widgets, makes new ones with makeItemWidget and then calls layoutContents. Tint
 * changes rebuild so the buttons pick up the colour, while bar tint, background and shadow changes
 * only repaint. All rows sit below the status bar strip, whose height Screen reports.
 */
#include "ui/NavigationBar.h"

#include "ui/NavigationItem.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// The size a title view asked for when it was first shown.
constexpr const char* kTitleViewSizeProperty = "navigationTitleSize";
// These are the gap at each end of the bar, the gap between neighbouring items, and the widest any
// item or the back button may be laid out.
constexpr int kBarMargin = 8;
constexpr int kBarItemSpacing = 6;
constexpr int kItemWidthMax = 120;
} // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    m_titleFont = font();
    m_titleFont.setPixelSize(17);
    m_titleFont.setWeight(QFont::DemiBold);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigation.title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("navigation.back"));
    m_back->setAutoRaise(true);
    // The back button only re-emits backRequested; popping is left to whoever listens.
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backRequested);
    // Pushes the default title font and colour onto the label before the first rebuild.
    setTitleTextAttributes(m_titleFont, m_titleColor);
    rebuild();
}

int NavigationBar::barHeight() const {
    // The status bar strip plus the fixed bar row; layoutContents places every child inside the
    // row that starts at the strip's height.
    return Screen::statusBarHeight() + Screen::kNavigationBarHeight;
}

void NavigationBar::setItems(NavigationItem* top, NavigationItem* previous, bool showBack) {
    // The old items lose their connections to this bar first, so a change to an item no longer
    // shown does not rebuild the bar.
    if (m_top)
        disconnect(m_top, nullptr, this, nullptr);
    if (m_previous)
        disconnect(m_previous, nullptr, this, nullptr);
    m_top = top;
    m_previous = previous;
    m_showBack = showBack;
    if (top)
        connect(top, &NavigationItem::changed, this, &NavigationBar::rebuild);
    if (previous)
        connect(previous, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

QString NavigationBar::titleText() const {
    // While a title view is showing, the label is hidden and no text is reported.
    return m_title->isVisible() ? m_title->text() : QString();
}

void NavigationBar::setTintColor(const QColor& color) {
    m_tint = color;
    rebuild();
}

void NavigationBar::setBarTintColor(const QColor& color) {
    m_barTint = color;
    // The bar tint and background only affect painting, so a repaint is enough and nothing is
    // rebuilt.
    update();
}

void NavigationBar::setBackgroundImage(const QImage& image) {
    m_background = image;
    update();
}

void NavigationBar::setTitleTextAttributes(const QFont& font, const QColor& color) {
    m_titleFont = font;
    m_titleColor = color;
    m_title->setFont(font);
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, color);
    m_title->setPalette(pal);
}

void NavigationBar::setShadowHidden(bool hidden) {
    m_shadowHidden = hidden;
    update();
}

QWidget* NavigationBar::makeItemWidget(BarButtonItem* item) {
    if (QWidget* custom = item->customView()) {
        custom->setParent(this);
        custom->setEnabled(item->isEnabled());
        custom->show();
        return custom;
    }
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // Marks the button as made by the bar, so rebuild deletes it. Custom views carry no mark and
    // are only hidden, since their items own them.
    button->setProperty("_barOwned", true);
    button->setText(item->title());
    button->setIcon(item->image());
    button->setObjectName(item->objectName());
    button->setEnabled(item->isEnabled());
    // An icon wins: with an image the button shows only the icon, otherwise only the title.
    button->setToolButtonStyle(item->image().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, m_tint);
    button->setPalette(pal);
    // The button may outlive the item, so the guard turns a click after the item is gone into
    // nothing.
    QPointer<BarButtonItem> guard(item);
    connect(button, &QToolButton::clicked, this, [guard]() {
        if (guard)
            guard->trigger();
    });
    button->show();
    return button;
}

void NavigationBar::rebuild() {
    // Custom views belong to their items: take them off the bar before dropping our buttons.
    for (QList<QWidget*>* list : {&m_leftWidgets, &m_rightWidgets}) {
        for (QWidget* w : *list) {
            w->hide();
            if (w->property("_barOwned").toBool())
                w->deleteLater();
        }
        list->clear();
    }
    // A title view is hidden unless the new top item still uses it, so a view that stays on the
    // bar is not hidden and shown again.
    if (m_titleView && (!m_top || m_top->titleView() != m_titleView))
        m_titleView->hide();
    m_titleView = nullptr;

    const bool hasLeft = m_top && !m_top->leftBarButtonItems().isEmpty();
    // The back button shows only when back is wanted, a top item exists, and that item neither
    // hides it nor brings its own left items.
    const bool back = m_showBack && m_top && !m_top->hidesBackButton() && !hasLeft;
    // The title comes from the item below: its back button title, else its title, else "Back".
    // Example: a previous item titled "Inbox" with no back title gives "‹ Inbox".
    QString backTitle;
    if (m_previous)
        backTitle =
            !m_previous->backButtonTitle().isEmpty() ? m_previous->backButtonTitle() : m_previous->title();
    if (backTitle.isEmpty())
        backTitle = tr("Back");
    m_back->setText(QStringLiteral("‹ ") + backTitle);
    m_back->setVisible(back);
    QPalette pal = m_back->palette();
    pal.setColor(QPalette::ButtonText, m_tint);
    m_back->setPalette(pal);

    if (m_top) {
        for (BarButtonItem* item : m_top->leftBarButtonItems()) {
            QWidget* w = makeItemWidget(item);
            m_leftWidgets.append(w);
        }
        for (BarButtonItem* item : m_top->rightBarButtonItems()) {
            QWidget* w = makeItemWidget(item);
            m_rightWidgets.append(w);
        }
        if (QWidget* tv = m_top->titleView()) {
            // The size it asks for, kept: a narrow bar shrinks the view, and a wider one must not keep
            // the shrunk size.
            if (!tv->property(kTitleViewSizeProperty).isValid())
                tv->setProperty(kTitleViewSizeProperty, tv->size().isEmpty() ? tv->sizeHint() : tv->size());
            tv->setParent(this);
            tv->show();
            m_titleView = tv;
        }
    }
    m_title->setText(m_top ? m_top->title() : QString());
    // The label and a title view never show together.
    m_title->setVisible(!m_titleView);
    layoutContents();
    update();
}

void NavigationBar::layoutContents() {
    const int top = Screen::statusBarHeight();
    const int h = Screen::kNavigationBarHeight;
    int left = kBarMargin;
    if (m_back->isVisible()) {
        const int w = qMin(kItemWidthMax, m_back->sizeHint().width());
        m_back->setGeometry(left, top, w, h);
        left += w + kBarItemSpacing;
    }
    for (QWidget* w : m_leftWidgets) {
        // Widgets with no valid size hint use their current size. Height is kept between 1 and the
        // bar row and centred in it: a 30-pixel item in a 44-pixel row starts 7 pixels below the
        // strip.
        const QSize s = w->sizeHint().isValid() ? w->sizeHint() : w->size();
        const int width = qMin(kItemWidthMax, s.width());
        const int height = qMin(h, qMax(s.height(), 1));
        w->setGeometry(left, top + (h - height) / 2, width, height);
        left += width + kBarItemSpacing;
    }
    // Right items are laid out from the right edge inwards in list order, so the first right item
    // is the outermost.
    int right = width() - kBarMargin;
    for (QWidget* w : m_rightWidgets) {
        const QSize s = w->sizeHint().isValid() ? w->sizeHint() : w->size();
        const int width = qMin(kItemWidthMax, s.width());
        const int height = qMin(h, qMax(s.height(), 1));
        right -= width;
        w->setGeometry(right, top + (h - height) / 2, width, height);
        right -= kBarItemSpacing;
    }
    // The title stays centred on the bar, as wide as the items on both sides allow.
    const int half = qMax(0, qMin(width() / 2 - left, right - width() / 2));
    const QRect titleRect(width() / 2 - half, top, 2 * half, h);
    if (m_titleView) {
        const QVariant asked = m_titleView->property(kTitleViewSizeProperty);
        QSize s = asked.isValid()
                      ? asked.toSize()
                      : (m_titleView->size().isEmpty() ? m_titleView->sizeHint() : m_titleView->size());
        // The stored size is clipped to the title rectangle, then centred on the rectangle's
        // centre.
        s = s.boundedTo(titleRect.size());
        m_titleView->setGeometry(
            QRect(QPoint(0, 0), s).translated(titleRect.center() - QPoint(s.width() / 2, s.height() / 2)));
    }
    m_title->setGeometry(titleRect);
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Width changes move the right items and the title, so every resize lays out again.
    layoutContents();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A background image, when set, is stretched over the whole bar in place of the tint.
    if (!m_background.isNull())
        p.drawImage(rect(), m_background);
    else
        p.fillRect(rect(), m_barTint);
    // The shadow is a one-pixel translucent black line along the bottom edge.
    if (!m_shadowHidden)
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
}
