/*
 * Builds a white panel with camera and album buttons above a grid of previously used photos, and
 * reports the chosen source, with an index for history photos, to a weakly held delegate. Each
 * show() rebuilds the history buttons from the weakly held data source before revealing the panel,
 * and layoutParts places everything from the panel's width. The header's close button, a downward
 * swipe and hide() itself all end in didHideCameraPanel.
 */
#include "editor_panels/KXMaterialCameraPanel.h"

#include "editor_panels/KXMaterialPanelHeader.h"
#include "editor_panels/KXMaterialSelectPanel.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "uikit/KXAppImage.h"

#include <QMouseEvent>

namespace {
// The history grid starts below the header, a 9-point gap, one button row and a 10-point gap.
constexpr int cameraPanelGridTop =
    KXMaterialPanelHeader::kHeight + 9 + KXMaterialCameraPanel::kButtonSide + 10;
} // namespace

KXMaterialCameraPanel::KXMaterialCameraPanel(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cameraPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#cameraPanel { background: white; }"));
    m_header = new KXMaterialPanelHeader(
        title, [this] { hide(); }, this);
    m_camera = new Button(Button::Type::Custom, this);
    m_camera->setObjectName(QStringLiteral("cameraButton"));
    m_camera->setImage(KXAppImage::named(QStringLiteral("C_Photo")));
    m_camera->setImage(KXAppImage::named(QStringLiteral("C_Photo_s")), Button::Highlighted);
    // The desktop has no camera: the button is offered only where one exists.
    m_camera->setVisible(
        ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
    connect(m_camera, &Button::clicked, this, [this] { choose(KXMaterialCameraPanelDelegate::Camera, 0); });
    m_album = new Button(Button::Type::Custom, this);
    m_album->setObjectName(QStringLiteral("albumButton"));
    m_album->setImage(KXAppImage::named(QStringLiteral("C_Local")));
    m_album->setImage(KXAppImage::named(QStringLiteral("C_Local_s")), Button::Highlighted);
    connect(m_album, &Button::clicked, this, [this] { choose(KXMaterialCameraPanelDelegate::Album, 0); });
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("cameraHistoryGrid"));
    m_grid->setAttribute(Qt::WA_StyledBackground);
    m_grid->setStyleSheet(QStringLiteral("#cameraHistoryGrid { border: 1px solid rgb(229, 229, 229); }"));
    m_empty = new KXMaterialCollectionSectionEmptyCell(m_grid);
    QWidget::hide();
}

int KXMaterialCameraPanel::panelHeightForWidth(int width) {
    // The grid page is 0.4 of the width, so for a 375-wide panel the height is the grid top plus
    // 150 plus kPageBand, less 7.
    return cameraPanelGridTop + int(0.4 * width) + KXMaterialSelectPanel::kPageBand - 7;
}

void KXMaterialCameraPanel::choose(int type, qint64 index) {
    if (const auto delegate = m_delegate.lock())
        delegate->didSelectedCameraType(this, type, index);
}

void KXMaterialCameraPanel::show() {
    raise();
    reloadHistoryImages();
    QWidget::show();
}

void KXMaterialCameraPanel::hide() {
    QWidget::hide();
    if (const auto delegate = m_delegate.lock())
        delegate->didHideCameraPanel(this);
}

void KXMaterialCameraPanel::reloadHistoryImages() {
    qDeleteAll(m_history);
    m_history.clear();
    const auto source = m_dataSource.lock();
    // A missing data source counts as no history, so only the empty cell shows.
    const qint64 count = source ? source->numberOfHistoryMaterialImageInCameraPanel(this) : 0;
    for (qint64 i = 0; i < count; ++i) {
        auto* button = new Button(Button::Type::Custom, m_grid);
        button->setObjectName(QStringLiteral("historyPhoto%1").arg(i));
        // Each history entry is loaded as a QImage from the string the data source returns.
        button->setImage(QImage(source->historyMaterialImageAtIndex(this, i)));
        connect(button, &Button::clicked, this,
                [this, i] { choose(KXMaterialCameraPanelDelegate::History, i); });
        button->show();
        m_history.append(button);
    }
    // An empty list shows the empty look of the material grid.
    m_empty->setType(0, 0, {});
    m_empty->setVisible(count == 0);
    layoutParts();
}

void KXMaterialCameraPanel::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void KXMaterialCameraPanel::layoutParts() {
    const int w = width();
    m_header->setGeometry(0, 0, w, KXMaterialPanelHeader::kHeight);
    const int buttonsTop = KXMaterialPanelHeader::kHeight + 9;
    int x = 13;
    // isVisibleTo checks the camera button's own visibility relative to the panel, which holds
    // even while the panel itself is hidden; without a camera, the album button moves to x 13.
    if (m_camera->isVisibleTo(this)) {
        m_camera->setGeometry(x, buttonsTop, kButtonSide, kButtonSide);
        x += kButtonSide + 15;
    }
    m_album->setGeometry(x, buttonsTop, kButtonSide, kButtonSide);
    const int pageHeight = int(0.4 * w);
    m_grid->setGeometry(0, cameraPanelGridTop, w, pageHeight);
    m_empty->setGeometry(m_grid->rect());
    // Two lines of five, filled column by column like the material grid.
    const KXMaterialGridLayout layout;
    const double cellW = double(w) / double(layout.itemCountPerLine);
    const double cellH = pageHeight / double(layout.lineCount);
    for (qsizetype k = 0; k < m_history.size(); ++k) {
        const qsizetype column = k / layout.lineCount;
        const qsizetype line = k % layout.lineCount;
        m_history.at(k)->setGeometry(
            QRectF(column * cellW + 6, line * cellH + 6, cellW - 12, cellH - 12).toRect());
    }
}

void KXMaterialCameraPanel::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position().toPoint();
}

void KXMaterialCameraPanel::mouseReleaseEvent(QMouseEvent* event) {
    // A downward swipe closes the panel.
    const QPoint delta = event->position().toPoint() - m_pressAt;
    // A press at (100, 50) and release at (110, 90) gives a drop of 40, which is over 30 and more
    // than the sideways 10, so the panel hides.
    if (delta.y() > 30 && delta.y() > std::abs(delta.x()))
        hide();
}
