/*
 * Builds a section header: an aspect-fit icon and a light 15-point title. It lays them out in a
 * row on each resize and stops any pending icon load when the view is reused.
 */
#include "uikit/KXCollectionReusableView.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXCollectionReusableView::KXCollectionReusableView(const QString& reuseIdentifier, QWidget* parent)
    : ReusableView(reuseIdentifier, parent), m_icon(new ImageView(this)), m_title(new QLabel(this)) {
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 15));
}

// A load started for an earlier section cannot land in the reused header after this.
void KXCollectionReusableView::prepareForReuse() {
    m_icon->cancelCurrentImageLoad();
}

void KXCollectionReusableView::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    // The icon is a square of at most 20 points, centred vertically and placed 10 points from the
    // left. The title starts 6 points after the icon and ends 10 points before the right edge (10
    // + 6 + 10 = 26, the amount subtracted).
    const int side = std::min(20, height());
    m_icon->setGeometry(10, (height() - side) / 2, side, side);
    m_title->setGeometry(10 + side + 6, 0, std::max(0, width() - side - 26), height());
}
