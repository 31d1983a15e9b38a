/*
 * Shows a row of page titles in a horizontally scrolling bar above a content area, with one child
 * view controller's view below at a time. rebuildTitles makes a button per child page, and
 * titleLayout measures the titles and hands their widths to PagedTitleLayout. layoutAll places the
 * bar, buttons, underline and selected page from that layout. selectIndex switches pages with
 * appearance calls around the swap; title taps, Left and Right keys on the focused bar, and
 * viewDidLoad all go through it. Resizes of the root view reach layoutAll through the event
 * filter.
 */
#include "ui/PagedContainerController.h"

#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ScrollView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

namespace {

void fillWith(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill, the palette's window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

} // namespace

PagedContainerController::PagedContainerController(QObject* parent) : ViewController(parent) {}

void PagedContainerController::setTitleColors(const QColor& normal, const QColor& selected) {
    m_normal = normal;
    m_selectedColour = selected;
}

ViewController* PagedContainerController::selectedViewController() const {
    const QList<ViewController*> pages = childViewControllers();
    // Any index outside the children, including -1 for no selection, gives null.
    return m_selected >= 0 && m_selected < pages.size() ? pages.at(m_selected) : nullptr;
}

QList<Button*> PagedContainerController::titleButtons() const {
    QList<Button*> out;
    for (const auto& b : m_buttons)
        out.append(b);
    return out;
}

void PagedContainerController::loadView() {
    auto* root = new QWidget;
    // The root is watched for resizes and the title bar for arrow keys; see eventFilter.
    root->installEventFilter(this);
    m_titleBar = new ScrollView(root);
    m_titleBar->setObjectName(QStringLiteral("pagedTitleBar"));
    m_titleBar->setAlwaysBounceVertical(false);
    m_titleBar->setBounces(false);
    m_titleBar->installEventFilter(this);
    // Strong focus lets the bar receive the arrow keys. Title buttons take no focus, so they do
    // not take the keys away.
    m_titleBar->setFocusPolicy(Qt::StrongFocus);
    // The underline lives inside the scrolled content, so it scrolls with the titles.
    m_underline = new QWidget(m_titleBar->contentView());
    m_content = new QWidget(root);
    m_content->setObjectName(QStringLiteral("pagedContent"));
    setView(root);
}

void PagedContainerController::viewDidLoad() {
    fillWith(m_titleBar, m_barBackground);
    fillWith(m_content, m_contentBackground);
    fillWith(m_underline, m_underlineColour);
    rebuildTitles();
    // The first page is selected only when no index was chosen before the view loaded.
    if (m_selected < 0 && !childViewControllers().isEmpty())
        selectIndex(0);
    layoutAll();
}

QList<ViewController*> PagedContainerController::childViewControllersForAppearance() const {
    ViewController* page = selectedViewController();
    return page ? QList<ViewController*>{page} : QList<ViewController*>{};
}

void PagedContainerController::rebuildTitles() {
    // Old buttons are deleted later. Their title-change connections use the button as context, so
    // those end with them.
    for (const auto& b : m_buttons)
        if (b)
            b->deleteLater();
    m_buttons.clear();
    const QList<ViewController*> pages = childViewControllers();
    for (int i = 0; i < pages.size(); ++i) {
        auto* button = new Button(Button::Type::Custom, m_titleBar->contentView());
        button->setObjectName(QStringLiteral("pageTitle%1").arg(i));
        button->setTitle(pages.at(i)->title());
        button->setTitleColor(m_normal);
        button->setTitleColor(m_selectedColour, Button::Selected);
        button->setFont(Fonts::systemFont(m_fontSize));
        button->setFocusPolicy(Qt::NoFocus);
        // Each button captures its own index i, so a click selects that page.
        button->setTag(i);
        connect(button, &Button::clicked, this, [this, i] { selectIndex(i); });
        button->show();
        m_buttons.append(button);
        connect(pages.at(i), &ViewController::titleChanged, button, [this, button](const QString& title) {
            button->setTitle(title);
            layoutAll();
        });
    }
    // Raised so the underline draws above the newly made buttons.
    m_underline->raise();
}

PagedTitleLayout PagedContainerController::titleLayout() const {
    QList<double> widths;
    const QFontMetricsF metrics(Fonts::systemFont(m_fontSize));
    for (ViewController* page : childViewControllers())
        widths.append(metrics.horizontalAdvance(page->title()));
    // Before the view loads, the available width is zero.
    const double width = isViewLoaded() ? m_titleBar->parentWidget()->width() : 0;
    return PagedTitleLayout(widths, width, m_barHeight, m_padding, m_underlineHeight);
}

void PagedContainerController::layoutAll() {
    if (!isViewLoaded() || !m_titleBar)
        return;
    QWidget* root = m_titleBar->parentWidget();
    m_titleBar->setGeometry(0, 0, root->width(), int(m_barHeight));
    // The content takes the rest below the bar and never goes negative: a 375 by 600 root with a
    // 44-high bar gives content at (0, 44, 375, 556).
    m_content->setGeometry(0, int(m_barHeight), root->width(),
                           std::max(0, root->height() - int(m_barHeight)));
    const PagedTitleLayout layout = titleLayout();
    m_titleBar->setContentSize(QSizeF(layout.contentWidth(), m_barHeight));
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i))
            m_buttons.at(i)->setGeometry(layout.titleFrame(i).toRect());
    m_underline->setGeometry(layout.underlineFrame(m_selected).toRect());
    // With no selection the underline is hidden.
    m_underline->setVisible(m_selected >= 0);
    // The bar scrolls to the offset the layout gives for showing the selected title.
    m_titleBar->setContentOffset(QPointF(layout.offsetToShow(m_selected), 0));
    if (ViewController* page = selectedViewController())
        page->view()->setGeometry(m_content->rect());
}

void PagedContainerController::showPage(ViewController* page) {
    QWidget* pageView = page->view();
    if (pageView->parentWidget() != m_content)
        pageView->setParent(m_content);
    pageView->setGeometry(m_content->rect());
    pageView->show();
    // Raised so the new page sits above any other page view in the content area.
    pageView->raise();
}

void PagedContainerController::selectIndex(int index) {
    const QList<ViewController*> pages = childViewControllers();
    // Out-of-range indexes and the current index are ignored; from the first page, Left asks for
    // -1 and nothing happens.
    if (index < 0 || index >= pages.size() || index == m_selected)
        return;
    ViewController* old = selectedViewController();
    ViewController* next = pages.at(index);
    // Read once, before the swap, so both the begin and the end calls follow the same answer.
    const bool onScreen = isVisible();
    if (!isViewLoaded()) {
        // Before the view loads, only the index is stored.
        m_selected = index;
        return;
    }
    if (onScreen && old)
        old->beginAppearanceTransition(false, false);
    if (onScreen)
        next->beginAppearanceTransition(true, false);
    m_selected = index;
    showPage(next);
    if (old && old->isViewLoaded())
        old->view()->hide();
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)) {
            // The checked state marks the chosen title; buttons become checkable only once a page
            // is selected here.
            m_buttons.at(i)->setCheckable(true);
            m_buttons.at(i)->setChecked(i == index);
        }
    layoutAll();
    if (onScreen && old)
        old->endAppearanceTransition();
    if (onScreen)
        next->endAppearanceTransition();
    // Emitted after the end calls, once per actual change.
    emit selectedIndexChanged(index);
}

bool PagedContainerController::eventFilter(QObject* watched, QEvent* event) {
    // The title bar may die outside the controller's teardown (with its window): a dying widget sends
    // neither a resize nor a key, so the bar is looked at only for those.
    if (event->type() == QEvent::Resize && m_titleBar && watched == m_titleBar->parentWidget())
        layoutAll();
    if (event->type() == QEvent::KeyPress && m_titleBar && watched == m_titleBar) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            selectIndex(m_selected + (key == Qt::Key_Left ? -1 : 1));
            // The arrow key is consumed even when selectIndex ignores it at either end.
            return true;
        }
    }
    return ViewController::eventFilter(watched, event);
}
