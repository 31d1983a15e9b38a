#include "uikit/KXCenterButton.h"

#include "ui/ImageView.h"

#include <QLabel>
#include <cmath>

KXCenterButton::KXCenterButton(QWidget* parent) : Button(Type::Custom, parent) {
    imageView()->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    titleLabel()->setAlignment(Qt::AlignCenter);
}

void KXCenterButton::setSpacing(double spacing) {
    m_spacing = spacing;
    setNeedsLayout();
}

double KXCenterButton::effectiveSpacing() const {
    return m_spacing <= 0 ? kDefaultSpacing : std::ceil(m_spacing);
}

void KXCenterButton::layoutSubviews() {
    Button::layoutSubviews();
    const double w = width();
    const double h = height();
    const double t = titleSize().height();
    const double s = effectiveSpacing();
    imageView()->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // Side content insets narrow the image's room only: a button wider than its picture gives a long
    // title the room it needs.
    const QMarginsF insets = contentEdgeInsets();
    imageView()->setGeometry(
        QRectF(insets.left(), 0, std::max(0.0, w - insets.left() - insets.right()), std::max(0.0, h - t - s))
            .toRect());
    titleLabel()->setGeometry(QRectF(0, h - t, w, t).toRect());
}
