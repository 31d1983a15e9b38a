/*
 * Shows the comic's pages as a reorderable grid of numbered thumbnails and routes taps through a
 * four-button tool row to a weakly held delegate. KXOverviewGridSource serves the grid as data
 * source, delegate and reorder source, reading the page count and image paths from the panel's
 * weakly held data source on every call. A tap stores the selected index and shows the tool row;
 * tool actions and moves tell the delegate first and then schedule a delayed grid reload that also
 * hides the row. Closing with the dismiss button finds the page whose image matches the one
 * recorded on opening and asks the delegate to edit it.
 */
#include "editor_panels/KXDrawOverviewPanel.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "editor_panels/KXPanelGeometry.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// A page thumbnail cell: the image fills the cell, a page number badge sits in the top-right
// corner, and a red-bordered dark mask covers the image while the cell is selected.
class KXOverviewPageCell : public CollectionViewCell {
  public:
    KXOverviewPageCell() {
        imageView = new ImageView(contentView());
        imageView->setContentMode(ImageView::ContentMode::ScaleToFill);
        pageLabel = new QLabel(contentView());
        pageLabel->setAlignment(Qt::AlignCenter);
        pageLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
        pageLabel->setStyleSheet(
            QStringLiteral("color: white; background: rgba(0,0,0,128); border-radius: 3px;"));
        mask = new QWidget(contentView());
        mask->setStyleSheet(QStringLiteral("background: rgba(0,0,0,102); border: 2px solid #fc6970;"));
        mask->hide();
    }
    void setSelected(bool selected) override {
        CollectionViewCell::setSelected(selected);
        mask->setVisible(selected);
    }
    ImageView* imageView;
    QLabel* pageLabel;
    QWidget* mask;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        CollectionViewCell::resizeEvent(event);
        imageView->setGeometry(contentView()->rect());
        mask->setGeometry(contentView()->rect());
        // The badge is 28 by 17 with a 5-point margin from the top and right edges.
        pageLabel->setGeometry(contentView()->width() - 5 - 28, 5, 28, 17);
    }
};

} // namespace

class KXOverviewGridSource : public QObject,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public CollectionViewReorderDataSource {
  public:
    explicit KXOverviewGridSource(KXDrawOverviewPanel* panel) : QObject(panel), m_panel(panel) {}
    int numberOfItemsInSection(CollectionView*, int) override {
        const auto s = m_panel->source();
        // With the data source gone the grid shows no items.
        return s ? int(s->numberOfPagesInOverview(m_panel)) : 0;
    }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        // The cast holds because the panel's constructor registers "cell" with a factory that
        // makes KXOverviewPageCell.
        auto* cell =
            static_cast<KXOverviewPageCell*>(view->dequeueReusableCell(QStringLiteral("cell"), indexPath));
        const auto s = m_panel->source();
        KXMaterialImageRef::show(cell->imageView,
                                 s ? s->drawOverviewImageAtIndex(m_panel, indexPath.item()) : QString());
        cell->pageLabel->setText(KXDrawOverviewPanel::pageNumberText(indexPath.item()));
        cell->setObjectName(QStringLiteral("page%1").arg(indexPath.item()));
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        m_panel->selectPage(indexPath.item());
    }
    void moveItemAtIndexPath(CollectionView*, const IndexPath& from, const IndexPath& to) override {
        // The delegate moves the page; the grid is then reloaded only after the delay, from the
        // source's new order.
        if (const auto d = m_panel->m_delegate.lock())
            d->drawOverviewMovePage(m_panel, from.item(), to.item());
        m_panel->reloadAllPages();
    }

  private:
    KXDrawOverviewPanel* m_panel;
};

KXDrawOverviewPanel::KXDrawOverviewPanel() : QWidget(nullptr) {
    setObjectName(QStringLiteral("drawOverviewPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#drawOverviewPanel { background: rgba(27,28,29,230); }"));
    m_toolView = new QWidget(this);
    // The four entries follow ToolTag order, so each button's tag (0 to 3) is the value
    // didClickToolButton switches on.
    const char* names[] = {"C_Overview_Edit", "C_Overview_Copy", "C_Overview_Delete", "C_Overview_Cancel"};
    const char* texts[] = {"Edit", "Copy", "Delete", "Cancel"};
    for (int tag = 0; tag < 4; ++tag) {
        auto* button = new Button(Button::Type::Custom, m_toolView);
        button->setTag(tag);
        button->setObjectName(QStringLiteral("overviewTool%1").arg(texts[tag]));
        const QImage image = KXAppImage::named(QLatin1String(names[tag]));
        // Without the image the button falls back to a white localised caption; with it, the
        // highlighted image is the same name with "_s" appended.
        if (image.isNull()) {
            button->setTitle(KXLocalizedString(texts[tag]));
            button->setTitleColor(Qt::white);
        } else {
            button->setImage(image);
            button->setImage(KXAppImage::named(QLatin1String(names[tag]) + QStringLiteral("_s")),
                             Button::Highlighted);
        }
        connect(button, &Button::clicked, this, [this, tag] { didClickToolButton(tag); });
        m_toolButtons.append(button);
    }
    m_toolView->hide();
    m_grid = new CollectionView(this);
    m_grid->setObjectName(QStringLiteral("overviewGrid"));
    m_grid->setMinimumLineSpacing(12);
    m_grid->setMinimumInteritemSpacing(12);
    m_grid->registerCell(QStringLiteral("cell"), [] { return new KXOverviewPageCell; });
    m_gridSource = new KXOverviewGridSource(this);
    m_grid->setDataSource(m_gridSource);
    m_grid->setDelegate(m_gridSource);
    m_grid->setReorderEnabled(true);
    m_infoLabel = new QLabel(KXLocalizedString("·LONG_PRESS_TO_SORT"), this);
    m_infoLabel->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
    m_infoLabel->setStyleSheet(QStringLiteral("color: #BBBBBB;"));
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_dismissButton = new Button(Button::Type::Custom, this);
    m_dismissButton->setObjectName(QStringLiteral("overviewClose"));
    const QImage close = KXAppImage::named(QStringLiteral("C_Overview_Close"));
    if (close.isNull()) {
        m_dismissButton->setTitle(QStringLiteral("✕"));
        m_dismissButton->setTitleColor(Qt::white);
    } else {
        m_dismissButton->setImage(close);
    }
    connect(m_dismissButton, &Button::clicked, this, [this] { hideAndCallback(); });
    QWidget::hide();
}

KXDrawOverviewPanel::~KXDrawOverviewPanel() = default;

QString KXDrawOverviewPanel::pageNumberText(qint64 index) {
    const qint64 number = index + 1;
    // Index 0 gives "01", 8 gives "09" and 9 gives "10": only numbers up to 9 get a leading zero.
    return number > 9 ? QString::number(number) : QStringLiteral("0") + QString::number(number);
}

void KXDrawOverviewPanel::showFromPageIndex(QWidget* host, qint64 index) {
    // The index is used only to record the start image path; no page is selected on opening.
    m_selectedIndex = -1;
    const auto s = source();
    m_startImagePath = s ? s->drawOverviewImageAtIndex(this, index) : QString();
    // Reparenting into host and taking its full rect makes the panel cover the host.
    if (host && parentWidget() != host)
        setParent(host);
    if (host)
        setGeometry(host->rect());
    m_open = true;
    QWidget::show();
    raise();
    m_toolShown = false;
    m_toolView->hide();
    // Both a deferred and an immediate reload run, so the grid fills at once and refreshes again
    // after the delay.
    reloadAllPages();
    m_grid->reloadData();
}

void KXDrawOverviewPanel::hide() {
    KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_CLOSE"));
    m_open = false;
    QWidget::hide();
}

void KXDrawOverviewPanel::hideAndCallback() {
    hide();
    const auto s = source();
    // If no page's image matches the recorded path, the delegate is asked to edit page 0; if
    // several match, the last one wins.
    qint64 chosen = 0;
    if (s) {
        const qint64 count = s->numberOfPagesInOverview(this);
        for (qint64 i = 0; i < count; ++i)
            if (s->drawOverviewImageAtIndex(this, i) == m_startImagePath)
                chosen = i;
    }
    if (const auto d = m_delegate.lock())
        d->drawOverviewEditPage(this, chosen);
}

void KXDrawOverviewPanel::selectPage(qint64 index) {
    KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_SEL"));
    m_selectedIndex = index;
    showToolView();
}

void KXDrawOverviewPanel::didClickToolButton(int tag) {
    const auto d = m_delegate.lock();
    const auto s = source();
    switch (tag) {
    case Edit:
        KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_EDIT"));
        if (d && m_selectedIndex >= 0)
            d->drawOverviewEditPage(this, m_selectedIndex);
        // Edit closes through hide(), not hideAndCallback(), so only the chosen page goes to the
        // delegate.
        hide();
        return;
    case Copy: {
        KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_COPY"));
        hideToolView();
        // The count is read before the copy: at kPageLimit (20) or more pages the grid is not
        // reloaded, while at 19 it is.
        const qint64 before = s ? s->numberOfPagesInOverview(this) : 0;
        if (d && m_selectedIndex >= 0)
            d->drawOverviewCopyPage(this, m_selectedIndex);
        if (before < kPageLimit)
            reloadAllPages();
        return;
    }
    case Delete: {
        KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_DEL"));
        hideToolView();
        // The grid follows the wizard's answer, so a refused delete (the last page, a text or link
        // page) keeps its thumbnail.
        if (d && m_selectedIndex >= 0 && d->drawOverviewDeletePage(this, m_selectedIndex))
            reloadAllPages();
        return;
    }
    case Cancel:
        KXUtil::clickEvent(QStringLiteral("UM_S_OVERVIEW_TOOL_CLOSE"));
        hideToolView();
        reloadAllPages();
        return;
    default:
        return;
    }
}

void KXDrawOverviewPanel::showToolView() {
    m_toolShown = true;
    m_toolView->show();
    m_toolView->raise();
}

void KXDrawOverviewPanel::hideToolView() {
    m_toolShown = false;
    m_toolView->hide();
}

void KXDrawOverviewPanel::reloadAllPages() {
    // The grid reloads a moment later, after the move or the change has settled; a pending reload
    // then also drops the tool row.
    QPointer<CollectionView> grid(m_grid);
    // The grid is held by a QPointer so the delayed call does nothing if the grid has been
    // destroyed by then.
    AnimationClock::after(this, kReloadDelayMs, [this, grid] {
        if (!grid)
            return;
        grid->reloadData();
        hideToolView();
    });
}

void KXDrawOverviewPanel::resizeEvent(QResizeEvent*) {
    const int w = width();
    // The tool row is four 25-point buttons with 43-point gaps: 229 wide, with buttons at x 0, 68,
    // 136 and 204.
    const int toolWidth = 4 * 25 + 3 * 43;
    m_toolView->setGeometry((w - toolWidth) / 2, 45, toolWidth, 25);
    for (int i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setGeometry(i * (25 + 43), 0, 25, 25);
    // The grid starts at 101 and leaves a 199-point block below it; for an 800-high panel the grid
    // is 500 high, the hint label sits at y 637 and the 33-point close button at y 707.
    const int gridTop = 45 + 25 + 25 + 1 + 5;
    const int bottomBlock = 5 + 1 + 30 + 20 + 50 + 33 + 60;
    const int gridHeight = std::max(0, height() - gridTop - bottomBlock);
    m_grid->setGeometry(16, gridTop, w - 32, gridHeight);
    // Item size follows the grid's width, which is 32 less than the panel's because of the
    // 16-point side insets.
    m_grid->setItemSize(KXPanelGeometry::overviewItemSize(w - 32));
    m_infoLabel->setGeometry(0, gridTop + gridHeight + 5 + 1 + 30, w, 20);
    m_dismissButton->setGeometry((w - 33) / 2, height() - 60 - 33, 33, 33);
}
