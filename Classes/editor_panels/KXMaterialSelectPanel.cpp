/*
 * Drives the material panel: a header, a grid showing one page of reused cells, and a horizontal
 * strip with one button per section. All sections are laid end to end as a single run of global
 * pages computed by KXMaterialGridLayout::pageStarts from the data source's item counts;
 * m_globalPage picks the page shown, and rebuildPage maps it back to a section and a page within
 * it, then fills the cells or shows the empty cell with that section's status. The grid's event
 * filter turns presses into swipes that page or close the panel and taps that pick an item. Strip
 * taps, selectSection and scrolling into another section all keep the header title, the strip
 * highlight and m_currentSection in step and tell the delegate, which like the data source is held
 * weakly and locked before each use.
 */
#include "editor_panels/KXMaterialSelectPanel.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "editor_panels/KXMaterialPanelHeader.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXMaterialPageControl.h"
#include "uikit/KXUtilUI.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

namespace KXMaterialImageRef {
// Tests run in order: an address loads from the network with a loading placeholder, an absolute
// path loads from disk, any other non-empty text is an app picture name, and empty clears the
// image.
void show(ImageView* view, const QString& reference) {
    if (!view)
        return;
    if (reference.contains(QLatin1String("http://")) || reference.contains(QLatin1String("https://")))
        view->setImageWithURL(QUrl(reference), KXAppImage::named(QStringLiteral("resloading")));
    else if (!reference.isEmpty() && QDir::isAbsolutePath(reference))
        view->setImage(QImage(reference));
    else if (!reference.isEmpty())
        view->setImage(KXAppImage::named(reference));
    else
        view->setImage(QImage());
}
} // namespace KXMaterialImageRef

namespace {
// Shared grey of the grid, its cells and the empty cell.
const char* const materialPanelGrey = "background: rgb(241, 242, 243);";
// Pixels a release must move from its press to count as a swipe rather than a tap.
constexpr int materialSwipeSlop = 30;
} // namespace

// ---- empty cell

KXMaterialCollectionSectionEmptyCell::KXMaterialCollectionSectionEmptyCell(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("materialEmptyCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(materialPanelGrey));
    m_image = new ImageView(this);
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_info = new QLabel(this);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setFont(Fonts::systemFont(11));
    m_info->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); background: transparent;"));
    m_button = new Button(Button::Type::Custom, this);
    m_button->setObjectName(QStringLiteral("reloadSectionButton"));
    m_button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection")));
    m_button->setImage(KXAppImage::named(QStringLiteral("C_reloadSection_s")), Button::Highlighted);
    // The reload function is copied first because setType moves its argument into m_reload; the
    // copy keeps it alive while the cell switches to the loading look (status 1) and then asks for
    // the reload.
    connect(m_button, &Button::clicked, this, [this] {
        if (!m_reload)
            return;
        const auto reload = m_reload;
        setType(1, m_section, reload);
        reload(m_section);
    });
}

// Status indexes the looks as KXSectionStatus does: 0 empty, 1 loading, 2 failed with the reload
// button. Values outside 0 to 2 keep the current look and m_status but still store the section and
// reload function.
void KXMaterialCollectionSectionEmptyCell::setType(qint64 status, qint64 section,
                                                   std::function<void(qint64)> reload) {
    struct Look {
        const char* image;
        const char* text;
        bool button;
    };
    static const Look looks[] = {{"C_LoadMaterialEmpty", KX_TEXT("PLEASE_ADD_MATERIAL"), false},
                                 {"C_loadingMterial", KX_TEXT("LOADING_MATERIAL"), false},
                                 {"C_LoadMaterialFail", KX_TEXT("LOAD_MATERIAL_ERROR"), true}};
    if (status >= 0 && status <= 2) {
        const Look& look = looks[status];
        m_image->setImage(KXAppImage::named(QString::fromLatin1(look.image)));
        m_info->setText(KXLocalizedString(look.text));
        m_button->setVisible(look.button);
        m_status = status;
    }
    m_section = section;
    m_reload = std::move(reload);
}

void KXMaterialCollectionSectionEmptyCell::resizeEvent(QResizeEvent*) {
    const int w = width();
    // Parts stack upward from the bottom: with height 160 the button starts at y 134, the label at
    // 106 and the 60 x 60 image at 45.
    const int buttonTop = height() - 1 - 25;
    m_button->setGeometry((w - 81) / 2, buttonTop, 81, 25);
    m_info->setGeometry(0, buttonTop - 1 - 27, w, 27);
    m_image->setGeometry((w - 60) / 2, m_info->y() - 1 - 60, 60, 60);
}

// ---- panel

KXMaterialSelectPanel::KXMaterialSelectPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("materialSelectPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#materialSelectPanel { background: white; }"));
    // The dismiss closure calls this class's hide(), so the delegate also hears of the close.
    m_header = new KXMaterialPanelHeader(
        QStringLiteral("Header"),
        [this] {
            KXUtil::clickEvent(QStringLiteral("UM_C_PACKAGE_CLOSE_TAP"));
            hide();
        },
        this);
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("materialGrid"));
    m_grid->setAttribute(Qt::WA_StyledBackground);
    m_grid->setStyleSheet(QStringLiteral("#materialGrid { %1 }").arg(QLatin1String(materialPanelGrey)));
    // Cells and images ignore the mouse, so every press reaches the grid and its event filter.
    m_grid->installEventFilter(this);
    // Only one page of cells exists (10 with the default 2 x 5 layout), reused for every page;
    // m_cellItems runs parallel to them, with -1 meaning no item.
    for (qint64 i = 0; i < m_layout.pageSize(); ++i) {
        auto* cell = new QWidget(m_grid);
        cell->setObjectName(QStringLiteral("materialCell%1").arg(i));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setAttribute(Qt::WA_StyledBackground);
        cell->setStyleSheet(QStringLiteral("#materialCell%1 { %2 border: 0.5px solid rgb(229, 229, 229); }")
                                .arg(i)
                                .arg(QLatin1String(materialPanelGrey)));
        auto* image = new ImageView(cell);
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_cells.append(cell);
        m_cellImages.append(image);
        m_cellItems.append(-1);
    }
    m_emptyCell = new KXMaterialCollectionSectionEmptyCell(m_grid);
    m_emptyCell->hide();
    m_pageControl = new KXMaterialPageControl(m_grid);
    m_pageControl->setNumberOfPages(1);
    m_pageControl->setPageIndicatorTintColor(Qt::white);
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(174, 174, 174));
    m_pageControl->setUserInteractionEnabled(false);
    m_stripArea = new QScrollArea(this);
    m_stripArea->setFrameShape(QFrame::NoFrame);
    m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("materialStrip"));
    m_strip->setStyleSheet(QStringLiteral("#materialStrip { background: white; }"));
    m_stripArea->setWidget(m_strip);
    // The base hide is used so that construction neither tells the delegate nor logs a close.
    QWidget::hide();
}

KXMaterialSelectPanel::~KXMaterialSelectPanel() = default;

QString KXMaterialSelectPanel::headerTitle() const {
    return m_header->title();
}

void KXMaterialSelectPanel::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void KXMaterialSelectPanel::layoutParts() {
    const int w = width();
    // The page is 0.4 of the width, e.g. 150 high on a 375 wide panel; the grid adds kPageBand
    // below for the page dots and starts 1 pixel up, over the header's last line.
    const int pageHeight = int(0.4 * w);
    m_header->setGeometry(0, 0, w, KXMaterialPanelHeader::kHeight);
    m_grid->setGeometry(0, KXMaterialPanelHeader::kHeight - 1, w, pageHeight + kPageBand);
    m_stripArea->setGeometry(0, m_grid->geometry().bottom() + 1, w, kStripHeight);
    for (qint64 i = 0; i < m_cells.size(); ++i) {
        m_cells.at(i)->setGeometry(cellRect(i));
        m_cellImages.at(i)->setGeometry(m_cells.at(i)->rect().adjusted(6, 6, -6, -6));
    }
    m_emptyCell->setGeometry(0, 0, w, pageHeight);
    const QSizeF dots = KXMaterialPageControl::sizeForNumberOfPages(m_pageControl->numberOfPages());
    const int dotsHeight = int(KXMaterialPageControl::kHeight);
    // The dots control is centred, with 10 pixels of extra width on each side of the dots.
    m_pageControl->setGeometry(int((w - dots.width()) / 2) - 10, m_grid->height() + 11 - dotsHeight,
                               int(dots.width()) + 20, dotsHeight);
    // The strip is at least as wide as the panel, wider when the section buttons need it.
    m_strip->resize(std::max<int>(w, int(m_stripCells.size()) * kStripItemWidth), kStripHeight);
}

QRect KXMaterialSelectPanel::cellRect(qint64 cellOnPage) const {
    const int w = width();
    const double cellW = double(w) / double(m_layout.itemCountPerLine);
    const double cellH = 0.4 * w / double(m_layout.lineCount);
    const qint64 column = cellOnPage / m_layout.lineCount;
    const qint64 line = cellOnPage % m_layout.lineCount;
    return QRectF(column * cellW, line * cellH, cellW, cellH).toRect();
}

QList<qint64> KXMaterialSelectPanel::itemCounts() const {
    QList<qint64> counts;
    const auto source = m_dataSource.lock();
    if (!source)
        return counts;
    // The data source takes a non-const panel, hence the cast; negative counts become 0 and so get
    // one empty page, like an empty section.
    auto* self = const_cast<KXMaterialSelectPanel*>(this);
    const qint64 sections = source->numberOfMaterialTypeInMaterialSelectPanel(self);
    for (qint64 s = 0; s < sections; ++s)
        counts.append(std::max<qint64>(0, source->numberOfMaterialItemInSection(self, s)));
    return counts;
}

// The first section whose next start lies past the page owns it. With counts {3, 12, 0} and 10 per
// page the starts are {0, 1, 3, 4}, so page 2 is section 1, page 1; a page beyond the total, or no
// sections, gives {0, 0}.
std::pair<qint64, qint64> KXMaterialSelectPanel::sectionOfPage(qint64 page) const {
    for (qint64 s = 0; s + 1 < m_pageStarts.size(); ++s) {
        if (page < m_pageStarts.at(s + 1))
            return {s, page - m_pageStarts.at(s)};
    }
    return {0, 0};
}

QString KXMaterialSelectPanel::titleFor(qint64 section) const {
    const auto source = m_dataSource.lock();
    return source ? source->titleForSection(const_cast<KXMaterialSelectPanel*>(this), section) : QString();
}

void KXMaterialSelectPanel::setDataSource(const std::weak_ptr<KXMaterialSelectPanelDataSource>& dataSource) {
    // The strip is rebuilt before the grid so its buttons exist when a section is highlighted, and
    // reloadAllData runs before loadSection because loadSection does nothing until the first load
    // is done.
    m_dataSource = dataSource;
    m_currentSection = 0;
    reloadStrip(false);
    reloadAllData();
    loadSection(0);
    m_header->setTitle(titleFor(0));
}

void KXMaterialSelectPanel::show() {
    // The panel is raised only when it becomes visible; the open event is logged on every call.
    if (!isVisible()) {
        raise();
        QWidget::show();
    }
    KXUtil::clickEvent(QStringLiteral("UM_C_OPEN_RES_DETAIL"));
}

void KXMaterialSelectPanel::hide() {
    QWidget::hide();
    if (const auto delegate = m_delegate.lock())
        delegate->didHideMaterialSelectPanel(this);
    KXUtil::clickEvent(QStringLiteral("UM_C_CLOSE_RES_DETAIL"));
}

void KXMaterialSelectPanel::reloadMaterialsAtSection(qint64 section) {
    loadSection(section);
    // The strip is rebuilt but keeps its highlighted section when that section still exists.
    reloadStrip(true);
}

void KXMaterialSelectPanel::selectSection(qint64 section) {
    m_currentSection = section;
    loadSection(section);
    reloadStrip(false);
    selectStripSection(section);
    m_header->setTitle(titleFor(section));
    if (const auto delegate = m_delegate.lock())
        delegate->didSelectSection(this, section);
}

void KXMaterialSelectPanel::reloadAllData() {
    m_pageStarts = KXMaterialGridLayout::pageStarts(itemCounts(), m_layout);
    // The first-load flag clears only once at least one section exists; until then loadSection
    // ignores calls, and the first page built reports section 0 to the header, strip and delegate.
    if (m_firstLoad && m_pageStarts.size() > 1) {
        // The first cells built report section 0.
        m_firstLoad = false;
        m_globalPage = 0;
        rebuildPage();
        didScrollToSection(0);
        return;
    }
    rebuildPage();
}

void KXMaterialSelectPanel::loadSection(qint64 section) {
    if (m_firstLoad)
        return;
    m_pageStarts = KXMaterialGridLayout::pageStarts(itemCounts(), m_layout);
    // A section out of range keeps the current page; the page starts are recomputed first because
    // item counts may have changed.
    if (section >= 0 && section + 1 < m_pageStarts.size())
        m_globalPage = m_pageStarts.at(section);
    rebuildPage();
}

void KXMaterialSelectPanel::rebuildPage() {
    const auto source = m_dataSource.lock();
    const qint64 pages = m_pageStarts.isEmpty() ? 0 : m_pageStarts.last();
    // Without a data source or any page, the grid shows nothing at all.
    if (!source || pages == 0) {
        for (QWidget* cell : std::as_const(m_cells))
            cell->hide();
        m_emptyCell->hide();
        m_pageControl->hide();
        return;
    }
    // The clamp keeps the page in range after the counts shrink.
    m_globalPage = std::clamp<qint64>(m_globalPage, 0, pages - 1);
    const auto [section, page] = sectionOfPage(m_globalPage);
    const qint64 n = source->numberOfMaterialItemInSection(this, section);
    if (n <= 0) {
        for (QWidget* cell : std::as_const(m_cells))
            cell->hide();
        const qint64 status = source->statusOfSection(this, section);
        std::weak_ptr<KXMaterialSelectPanelDelegate> weakDelegate = m_delegate;
        QPointer<KXMaterialSelectPanel> self(this);
        // The closure holds only a weak delegate and a guarded panel, so a reload tap after either
        // is gone does nothing.
        m_emptyCell->setType(status, section, [weakDelegate, self](qint64 s) {
            if (const auto delegate = weakDelegate.lock(); delegate && self)
                delegate->didTapReloadAtSectionIndex(self, s);
        });
        m_emptyCell->show();
    } else {
        m_emptyCell->hide();
        for (qint64 k = 0; k < m_cells.size(); ++k) {
            // Items beyond n leave their cells hidden. With n = 7 on page 0 of the default layout,
            // cell 1 shows item 5, cell 3 item 6, and cells 5, 7 and 9 would show items 7 to 9 and
            // so stay hidden.
            const qint64 item = m_layout.itemForCell(page * m_layout.pageSize() + k);
            if (item < n) {
                m_cellItems[k] = item;
                KXMaterialImageRef::show(m_cellImages.at(k),
                                         source->materialImageAtIndexPath(this, section, item));
                m_cells.at(k)->show();
            } else {
                m_cellItems[k] = -1;
                m_cells.at(k)->hide();
            }
        }
    }
    // The dots count only this section's pages (one for an empty section) and appear only when
    // there are two or more.
    const qint64 sectionPages = m_layout.pagesInSection(n);
    m_pageControl->setNumberOfPages(int(sectionPages));
    m_pageControl->setCurrentPage(int(page));
    m_pageControl->setVisible(sectionPages >= 2);
    layoutParts();
}

QList<qint64> KXMaterialSelectPanel::visibleItems() const {
    QList<qint64> items;
    for (qint64 k = 0; k < m_cells.size(); ++k)
        items.append(m_cells.at(k)->isVisibleTo(m_grid) ? m_cellItems.at(k) : -1);
    return items;
}

void KXMaterialSelectPanel::scrollByPages(int delta) {
    const qint64 pages = m_pageStarts.isEmpty() ? 0 : m_pageStarts.last();
    if (pages == 0)
        return;
    // Paging stops at the ends without wrapping, yet the section is still reported at an end.
    m_globalPage = std::clamp<qint64>(m_globalPage + delta, 0, pages - 1);
    rebuildPage();
    didScrollToSection(sectionOfPage(m_globalPage).first);
}

void KXMaterialSelectPanel::didScrollToSection(qint64 section) {
    m_header->setTitle(titleFor(section));
    selectStripSection(section);
    // The delegate hears of a new section only after 500 ms, while the title and highlight change
    // at once; each change of section schedules its own call.
    if (section != m_currentSection) {
        KXUtil::clickEvent(QStringLiteral("UM_C_SCROLL_RES_SECTION"));
        QPointer<KXMaterialSelectPanel> self(this);
        AnimationClock::after(this, 500, [self, section] {
            if (!self)
                return;
            if (const auto delegate = self->m_delegate.lock())
                delegate->didSelectSection(self, section);
        });
    }
    m_currentSection = section;
}

void KXMaterialSelectPanel::gridTappedAt(const QPoint& point) {
    const auto source = m_dataSource.lock();
    // Taps on the empty cell, or with no data source, pick nothing.
    if (!source || m_emptyCell->isVisibleTo(m_grid))
        return;
    const auto section = sectionOfPage(m_globalPage).first;
    for (qint64 k = 0; k < m_cells.size(); ++k) {
        // The tap point is tested against each visible cell that holds an item, and the first
        // match is picked.
        if (m_cellItems.at(k) >= 0 && m_cells.at(k)->isVisibleTo(m_grid) &&
            m_cells.at(k)->geometry().contains(point)) {
            if (const auto delegate = m_delegate.lock())
                delegate->didSelectMaterialItemAtIndexPath(this, section, m_cellItems.at(k));
            return;
        }
    }
}

bool KXMaterialSelectPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press is swallowed and only recorded; all decisions wait for the release.
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_pressed = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QPoint delta = at - m_pressAt;
            // Movement decides the gesture: down 35, sideways 40 fails the first test and pages;
            // down 50, sideways 40 closes; a total move within 30 is a tap at the press point;
            // other moves, such as straight up by more than 30, do nothing.
            if (delta.y() > materialSwipeSlop && delta.y() > std::abs(delta.x())) {
                // A downward swipe closes the panel.
                KXUtil::clickEvent(QStringLiteral("UM_C_PACKAGE_CLOSE_SWIPE"));
                hide();
            } else if (std::abs(delta.x()) > materialSwipeSlop) {
                // A leftward swipe shows the next page, a rightward one the previous page.
                scrollByPages(delta.x() < 0 ? 1 : -1);
            } else if (delta.manhattanLength() <= materialSwipeSlop) {
                gridTappedAt(m_pressAt);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- strip

void KXMaterialSelectPanel::reloadStrip(bool keepSelected) {
    // The highlight is read before the cells and m_stripSelected are reset.
    const qint64 selected = m_stripSelected;
    // Deleting each button also deletes its image, dot and divider, which are its children.
    qDeleteAll(m_stripCells);
    m_stripCells.clear();
    m_stripSelected = -1;
    const auto source = m_dataSource.lock();
    const qint64 sections = source ? source->numberOfMaterialTypeInMaterialSelectPanel(this) : 0;
    for (qint64 s = 0; s < sections; ++s) {
        auto* cell = new Button(Button::Type::Custom, m_strip);
        cell->setObjectName(QStringLiteral("materialSectionCell%1").arg(s));
        cell->setGeometry(int(s) * kStripItemWidth, 0, kStripItemWidth, kStripHeight);
        auto* image = new ImageView(cell);
        image->setObjectName(QStringLiteral("sectionImageView"));
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(10, 8, kStripItemWidth - 20, kStripHeight - 16);
        KXMaterialImageRef::show(image, source->sectionImageForSection(this, s));
        auto* dot = new QWidget(cell);
        dot->setObjectName(QStringLiteral("redDot"));
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setStyleSheet(
            QStringLiteral("background: rgb(255, 28, 60); border-radius: 5px; border: 1.5px solid white;"));
        // The dot overlaps the image's top-right corner by a few pixels.
        dot->setGeometry(image->geometry().right() + 1 - 7, image->y() - 3, 10, 10);
        dot->setVisible(source->sectionShowRedDotForSection(this, s));
        auto* line = new QWidget(cell);
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("background: rgb(220, 220, 220);"));
        line->setGeometry(kStripItemWidth - 1, (kStripHeight - 45) / 2, 1, 45);
        // Unlike selectSection, a strip tap moves the grid without rebuilding the strip.
        connect(cell, &Button::clicked, this, [this, s] {
            // A strip tap moves the grid to the section.
            m_currentSection = s;
            selectStripSection(s);
            loadSection(s);
            m_header->setTitle(titleFor(s));
            if (const auto delegate = m_delegate.lock())
                delegate->didSelectSection(this, s);
        });
        cell->show();
        m_stripCells.append(cell);
    }
    m_strip->resize(std::max<int>(width(), int(sections) * kStripItemWidth), kStripHeight);
    // Without keepSelected the first section is highlighted, or none when there are no sections;
    // with it, a previous highlight that no longer exists leaves none.
    if (!keepSelected)
        selectStripSection(sections > 0 ? 0 : -1);
    else if (selected >= 0 && selected < sections)
        selectStripSection(selected);
}

void KXMaterialSelectPanel::selectStripSection(qint64 section) {
    m_stripSelected = section;
    for (qint64 s = 0; s < m_stripCells.size(); ++s)
        static_cast<Button*>(m_stripCells.at(s))
            ->setBackgroundColor(s == section ? QColor(241, 242, 243) : QColor(Qt::white));
    // The one-item margin keeps a neighbouring button in view next to the highlighted one.
    if (section >= 0 && section < m_stripCells.size())
        m_stripArea->ensureWidgetVisible(m_stripCells.at(section), kStripItemWidth, 0);
}
