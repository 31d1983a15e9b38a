/*
 * Centres a square aspect-fit picture above a 40-point wrapped title on a plain background.
 * Colours are set through the palettes: WindowText for the title and Window for the view itself.
 */
#include "uikit/KXEmptyView.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXStyle.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kEmptyImageSide = 120;
constexpr int kEmptyTitleHeight = 40;

} // namespace

KXEmptyView::KXEmptyView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KXEmptyView"));
    // Autofill makes the Window colour set by setBackgroundColor actually paint.
    setAutoFillBackground(true);
    m_image = new ImageView(this);
    m_image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 14));
    setTitleColor(KXStyle::greyText());
}

void KXEmptyView::setImageName(const QString& name) {
    m_image->setImage(KXAppImage::named(name));
}

void KXEmptyView::setTitle(const QString& title) {
    m_title->setText(title);
}

QString KXEmptyView::title() const {
    return m_title->text();
}

void KXEmptyView::setTitleColor(const QColor& color) {
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, color);
    m_title->setPalette(p);
}

void KXEmptyView::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void KXEmptyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture side is at most 120 and never more than the height left after the title. For
    // example, a height of 300 gives side 120, top (300 − 120 − 40) / 2 = 70 and the title at 190.
    // A height of 100 gives side 60 and top 0.
    const int side = std::min(kEmptyImageSide, std::max(0, height() - kEmptyTitleHeight));
    const int top = std::max(0, (height() - side - kEmptyTitleHeight) / 2);
    m_image->setGeometry((width() - side) / 2, top, side, side);
    // The title spans the width less 10 points on each side.
    m_title->setGeometry(10, top + side, std::max(0, width() - 20), kEmptyTitleHeight);
}
