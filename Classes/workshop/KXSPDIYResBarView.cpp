/*
 * Builds the part bar's widgets once and positions them in layoutParts on every resize, which also
 * rebuilds the strip's cells. Tab positions map to categories through categoryForTab. A tab tap
 * stores both the position and its category, repaints the tabs and tells the delegate. The owner
 * is looked up as data source or delegate by dynamic_cast on each use, so an owner that is
 * neither, or is gone, gives zero or false answers and taps do nothing.
 */
#include "workshop/KXSPDIYResBarView.h"

#include "api/NSURLKXServer.h"
#include "core/Localization.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "workshop/WorkshopStyle.h"

#include <QLabel>
#include <QResizeEvent>
#include <cmath>

namespace {

constexpr int kRefreshHeight = 24;
constexpr int kMaxTabWidth = 100;

} // namespace

// Tab 0 also falls to the default branch, so the initial m_tab 0 and m_category 4 agree.
qint64 KXSPDIYResBarView::categoryForTab(int tab) {
    switch (tab) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 4;
    }
}

QString KXSPDIYResBarView::iconForTab(int tab) {
    static const QStringList icons{"DIY_N_Tab_Cloth", "DIY_N_Tab_Hair", "DIY_N_Tab_Face",
                                   "DIY_N_Tab_Expression"};
    // Out-of-range positions give an empty name instead of reading past the list.
    return tab >= 0 && tab < icons.size() ? icons.at(tab) : QString();
}

QString KXSPDIYResBarView::titleForTab(int tab) {
    static const char* const titles[] = {"DIY Cloth", "DIY Hair", "DIY Face", "DIY Feature"};
    return tab >= 0 && tab < kTabCount ? KXLocalizedString(titles[tab]) : QString();
}

int KXSPDIYResBarView::tabRowHeight(double width) {
    // Rounded up, so a row is never shorter than 1.15 times the column width.
    return int(std::ceil(float(width) * 1.15f));
}

int KXSPDIYResBarView::stripRowHeight(double width) {
    // Cells are square and 10 pixels narrower than the strip, leaving 5-pixel margins: a 200-pixel
    // strip gives 190 by 190 cells.
    return int(width - 10);
}

KXSPDIYResBarView::KXSPDIYResBarView(QWidget* parent) : QWidget(parent) {
    m_shop = new KXPlainButton(KXLocalizedString("Cloth Shop"), this);
    m_shop->setObjectName(QStringLiteral("spdiyShop"));
    // A plain button shrinks a title wider than the button ("Cloth Shop" on a phone's narrow list).
    m_shop->setTitleFont("HelveticaNeue-Light", 13);
    m_shop->setTitleColor(WorkshopStyle::bubbleText());
    m_shop->setBackgroundColor(Qt::white);
    m_shop->setCornerRadius(6);
    for (int i = 0; i < kTabCount; ++i) {
        auto* tab = new KXPlainButton(titleForTab(i), this);
        tab->setObjectName(QStringLiteral("spdiyTab%1").arg(i));
        tab->setTitleFont("HelveticaNeue-Light", 13);
        // Each tab captures its position i, not a category; tapTab does the mapping.
        connect(tab, &QAbstractButton::clicked, this, [this, i] { tapTab(i); });
        // The NEW mark is a child of the tab so it moves with it, and it ignores the mouse so taps
        // reach the tab.
        auto* mark = new QLabel(QStringLiteral("NEW"), tab);
        mark->setObjectName(QStringLiteral("spdiyTabNew%1").arg(i));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
        m_tabs.append(tab);
        m_tabMarks.append(mark);
    }
    m_strip = new ScrollView(this);
    m_strip->setAlwaysBounceVertical(true);
    m_strip->setAutoFillBackground(true);
    QPalette p = m_strip->palette();
    // An alpha of 77 out of 255 gives the strip a dark translucent backdrop.
    p.setColor(QPalette::Window, QColor(0, 0, 0, 77));
    m_strip->setPalette(p);
    m_refresh = new KXPlainButton(QStringLiteral("↻"), this);
    m_refresh->setObjectName(QStringLiteral("spdiyRefresh"));
    m_refresh->setTitleColor(Qt::white);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { refresh(); });
    // The empty label is a child of the strip, so its geometry is set in strip coordinates.
    m_empty = new QLabel(m_strip);
    m_empty->setAlignment(Qt::AlignCenter);
    // A missing image leaves the label blank instead of setting a null pixmap.
    const QImage empty = KXAppImage::named(QStringLiteral("C_LoadMaterialEmpty"));
    if (!empty.isNull())
        m_empty->setPixmap(QPixmap::fromImage(empty.scaledToWidth(60, Qt::SmoothTransformation)));
    m_empty->setObjectName(QStringLiteral("spdiyEmpty"));
    // No owner is set yet, so dataSource() is null and every NEW mark starts hidden; marks appear
    // only when reloadTypes runs after setOwner.
    reloadTypes();
}

KXSPDIYResBarDataSource* KXSPDIYResBarView::dataSource() const {
    return dynamic_cast<KXSPDIYResBarDataSource*>(m_owner.data());
}

KXSPDIYResBarDelegate* KXSPDIYResBarView::delegate() const {
    return dynamic_cast<KXSPDIYResBarDelegate*>(m_owner.data());
}

void KXSPDIYResBarView::tapTab(int tab) {
    m_tab = tab;
    // The category is updated before the delegate is called, so the delegate receives the new one.
    setSelectedCategoryIndex(tab);
    // Only the tabs are repainted here; the strip keeps the old category's cells until
    // reloadPackages runs.
    reloadTypes();
    if (auto* d = delegate())
        d->didSelectResCategory(this, m_category);
}

void KXSPDIYResBarView::tapPackage(int row) {
    if (auto* d = delegate())
        d->didSelectResItem(this, row, m_category);
}

void KXSPDIYResBarView::refresh() {
    if (auto* d = delegate())
        d->refreshResCategory(this, m_category);
}

bool KXSPDIYResBarView::isRowWorn(int row) const {
    // Reads the property stored on the cell when it was built, so it reflects the last
    // reloadPackages, not the data source's current answer.
    return row >= 0 && row < m_rows.size() && m_rows.at(row)->property("worn").toBool();
}

bool KXSPDIYResBarView::isStripEmpty() const {
    return m_rows.isEmpty();
}

void KXSPDIYResBarView::reloadTypes() {
    KXSPDIYResBarDataSource* source = dataSource();
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = i == m_tab;
        m_tabs.at(i)->setTitleColor(selected ? QColor(Qt::white) : WorkshopStyle::bubbleText());
        m_tabs.at(i)->setBackgroundColor(selected ? WorkshopStyle::pink() : QColor(Qt::white));
        m_tabMarks.at(i)->setVisible(source && source->shouldShowCategoryNew(this, categoryForTab(i)));
    }
}

void KXSPDIYResBarView::reloadPackages() {
    // Old cells are deleted first, and their click connections, which capture row numbers, go with
    // them.
    qDeleteAll(m_rows);
    m_rows.clear();
    KXSPDIYResBarDataSource* source = dataSource();
    // Without a data source the count is 0, so no cell is built and the empty label shows.
    const int count = source ? source->numberOfResItemsInCategory(this, m_category) : 0;
    // For example, with a 200-pixel strip each cell is 190 pixels tall and row 2 starts at 10 + 2
    // * 190 = 390.
    const int side = stripRowHeight(m_strip->width());
    for (int row = 0; row < count; ++row) {
        auto* cell = new KXPlainButton(QString(), m_strip->contentView());
        cell->setObjectName(QStringLiteral("spdiyPackage%1").arg(row));
        cell->setGeometry(5, 10 + row * side, std::max(0, m_strip->width() - 10), side);
        auto* icon = new ImageView(cell);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        icon->setGeometry(10, 10, std::max(0, cell->width() - 20), std::max(0, side - 20));
        const QUrl url =
            NSURLKXServer::urlWithQiniuPublicImagePath(source->imagePathForResItem(this, row, m_category));
        icon->setImageWithURL(url, KXAppImage::named(QStringLiteral("resloading")));
        // The mark is created only when asked for; it goes away only when the strip is rebuilt.
        if (source->shouldShowResNew(this, row, m_category)) {
            auto* mark = new QLabel(QStringLiteral("NEW"), cell);
            mark->setObjectName(QStringLiteral("spdiyPackageNew"));
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            mark->setGeometry(cell->width() - 40, 2, 36, 15);
        }
        const bool worn = source->shouldShowResWorn(this, row, m_category);
        // Stored on the widget so that isRowWorn can answer later.
        cell->setProperty("worn", worn);
        if (worn)
            cell->setBorder(2, WorkshopStyle::pink());
        connect(cell, &QAbstractButton::clicked, this, [this, row] { tapPackage(row); });
        cell->show();
        m_rows.append(cell);
    }
    m_empty->setVisible(count == 0);
    // The content height covers every row plus the 10-pixel top margin, so the last row can scroll
    // fully into view.
    m_strip->setContentSize(QSizeF(m_strip->width(), 10 + count * side));
}

void KXSPDIYResBarView::resizeEvent(QResizeEvent* event) {
    // Cell sizes depend on the strip's width, so each resize rebuilds the strip through
    // layoutParts.
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXSPDIYResBarView::layoutParts() {
    const int w = width();
    const int h = height();
    // The strip takes the right 60% below the refresh button, and the left part, capped at
    // kMaxTabWidth, holds the shop and tabs. For example, at width 300 the strip is 180 wide from
    // x 120 and the tabs are 100 wide.
    const int stripWidth = int(w * 0.6);
    m_strip->setGeometry(w - stripWidth, kRefreshHeight, stripWidth, std::max(0, h - kRefreshHeight));
    m_refresh->setGeometry(w - stripWidth, 0, stripWidth, kRefreshHeight);
    m_empty->setGeometry(0, 0, stripWidth, std::max(0, h - kRefreshHeight));
    const int tabWidth = std::min(kMaxTabWidth, w - stripWidth);
    const int shopWidth = std::max(0, tabWidth - 12);
    // For example, a 100-pixel tab column gives a shop button 88 wide and 114 tall, centred at x
    // 6.
    const int shopHeight = int(shopWidth * 1.3);
    m_shop->setGeometry((tabWidth - shopWidth) / 2, 10, shopWidth, shopHeight);
    const int rowHeight = tabRowHeight(tabWidth);
    for (int i = 0; i < m_tabs.size(); ++i) {
        // Tabs start 5 pixels below the shop, and each leaves a 10-pixel gap at the bottom of its
        // row.
        m_tabs.at(i)->setGeometry(0, 10 + shopHeight + 5 + i * rowHeight, tabWidth, rowHeight - 10);
        m_tabMarks.at(i)->setGeometry(tabWidth - 40, 4, 36, 15);
    }
    // Called last so the cells use the strip's new width.
    reloadPackages();
}
