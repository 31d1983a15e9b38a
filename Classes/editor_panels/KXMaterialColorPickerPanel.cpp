/*
 * Builds a bottom colour picker panel: a header whose close action hides it, a horizontally
 * scrolling CollectionView of swatch cells, and a downward swipe that also hides it.
 * KXColorSwatchSource serves the grid from the static colorArray() and sends a tapped item to
 * selectSwatch, which range-checks it and passes the colour to the weakly held delegate. show()
 * pins the panel to the bottom of its parent and rewinds the grid. resizeEvent lays out the header
 * and gives the row equal top and bottom insets from KXPanelGeometry.
 */
#include "editor_panels/KXMaterialColorPickerPanel.h"

#include "editor_panels/KXColorHex.h"
#include "editor_panels/KXMaterialPanelHeader.h"
#include "editor_panels/KXPanelGeometry.h"
#include "ui/CollectionView.h"
#include "ui/GestureRecognizers.h"

#include <QPainter>

namespace {

// A swatch: the plain one leaves a 12-point strip at the top, the selected one lifts by 12.
class KXColorSwatchCell : public CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    // Set by the source each time the cell is dequeued for an index, so a reused cell never keeps
    // an old colour.
    QColor colour;
    void setSelected(bool selected) override {
        CollectionViewCell::setSelected(selected);
        // Repaint at once, so the swatch jumps between its plain and lifted positions.
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // With the grid's 87-point item height, a plain swatch spans y 12 to 86, leaving white
        // above. A selected swatch spans y 0 to 74, so it looks lifted, with white below.
        const QRect swatch = isSelected() ? rect().adjusted(0, 0, 0, -12) : rect().adjusted(0, 12, 0, 0);
        painter.fillRect(swatch, colour);
        // A white swatch would vanish on the white fill, so it gets a light grey outline. The -1
        // keeps the pen's right and bottom edges inside the rect.
        if (colour == QColor(Qt::white)) {
            painter.setPen(QColor::fromRgbF(0.863, 0.863, 0.863));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

// One object serves as both the grid's data source and its delegate. It is parented to the panel,
// so Qt deletes it with the panel.
class KXColorSwatchSource : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    explicit KXColorSwatchSource(KXMaterialColorPickerPanel* panel) : QObject(panel), m_panel(panel) {}
    int numberOfItemsInSection(CollectionView*, int) override {
        return int(KXMaterialColorPickerPanel::colorArray().size());
    }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        // The static_cast is only valid because "cell" is registered in the constructor with a
        // KXColorSwatchCell factory.
        auto* cell =
            static_cast<KXColorSwatchCell*>(view->dequeueReusableCell(QStringLiteral("cell"), indexPath));
        // value() yields an invalid QColor instead of failing if the index is past the list.
        cell->colour = KXMaterialColorPickerPanel::colorArray().value(indexPath.item());
        // Each cell gets a per-index name, e.g. "swatch2" for the third colour.
        cell->setObjectName(QStringLiteral("swatch%1").arg(indexPath.item()));
        cell->update();
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        m_panel->selectSwatch(indexPath.item());
    }

  private:
    KXMaterialColorPickerPanel* m_panel;
};

const QList<QColor>& KXMaterialColorPickerPanel::colorArray() {
    // Built once, on the first call, from the 31 hex strings, which are parsed in display order.
    static const QList<QColor> colours = [] {
        QList<QColor> list;
        for (const char* hex :
             {"000000", "FFFFFF", "21d4d8", "1292b3", "00BEF2", "69CEF5", "4993C8", "0062B8",
              "6666FF", "7749F5", "9621C1", "CC29B1", "F41484", "F074AC", "F16C74", "E01E36",
              "FC532B", "F97F2D", "CC6D1F", "DDB208", "F7DF00", "F4F47A", "B7D989", "7ED321",
              "17A53C", "0C9467", "42C2B3", "48E0C3", "E3E4E5", "A8A8A8", "545454"})
            list.append(KXColorHex::colorFromHex(QLatin1String(hex)));
        return list;
    }();
    return colours;
}

KXMaterialColorPickerPanel::KXMaterialColorPickerPanel(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("colorPickerPanel"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_header = new KXMaterialPanelHeader(
        title, [this] { hide(); }, this);
    m_grid = new CollectionView(this);
    m_grid->setScrollDirection(FlowLayout::Direction::Horizontal);
    m_grid->setItemSize(QSizeF(45, 87));
    m_grid->setMinimumInteritemSpacing(0);
    m_grid->setMinimumLineSpacing(0);
    // The grid calls this factory whenever it needs a new cell for the "cell" identifier.
    m_grid->registerCell(QStringLiteral("cell"), [] { return new KXColorSwatchCell; });
    m_source = new KXColorSwatchSource(this);
    m_grid->setDataSource(m_source);
    m_grid->setDelegate(m_source);
    auto* swipe = new SwipeGestureRecognizer(this);
    swipe->setDirection(SwipeGestureRecognizer::Down);
    swipe->addTarget([this](GestureRecognizer*) { hide(); });
    // The plain QWidget::hide() hides the panel without sending a hide notice, since construction
    // is not a user dismissal.
    QWidget::hide();
}

KXMaterialColorPickerPanel::~KXMaterialColorPickerPanel() = default;

void KXMaterialColorPickerPanel::show() {
    m_shown = true;
    if (QWidget* host = parentWidget()) {
        // The height depends only on the host's width. The panel spans the full width, and its top
        // is host height minus that height.
        const double h = KXPanelGeometry::panelHeight(host->width());
        setGeometry(0, int(host->height() - h), host->width(), int(h));
    }
    QWidget::show();
    raise();
    // The grid reloads on every show, and the content offset is reset to the first swatch.
    m_grid->reloadData();
    m_grid->setContentOffset(QPointF(0, 0), false);
}

void KXMaterialColorPickerPanel::hide() {
    m_shown = false;
    QWidget::hide();
    // The delegate is held weakly, so the notice is skipped once it has been destroyed.
    if (const auto d = m_delegate.lock())
        d->didHideMaterialColorPickerPanel(this);
}

void KXMaterialColorPickerPanel::selectSwatch(int index) {
    // The method is public, so an index outside 0..30 is ignored here instead of reaching at().
    if (index < 0 || index >= colorArray().size())
        return;
    if (const auto d = m_delegate.lock())
        d->materialColorPickerPanelDidSelectColor(this, colorArray().at(index));
}

void KXMaterialColorPickerPanel::resizeEvent(QResizeEvent*) {
    m_header->setGeometry(0, 0, width(), KXMaterialPanelHeader::kHeight);
    // Clamped at 0, so a panel shorter than the header gives an empty row instead of a negative
    // height.
    const int rowHeight = std::max(0, height() - KXMaterialPanelHeader::kHeight);
    const double inset = KXPanelGeometry::colorRowInset(rowHeight);
    m_grid->setSectionInset(QMarginsF(0, inset, 0, inset));
    m_grid->setGeometry(0, KXMaterialPanelHeader::kHeight, width(), rowHeight);
}
