/*
 * Builds a table row with an aspect-filled avatar at the left and, to its right, a title above a
 * grey subtitle. The constructor sets the fonts and colours, and layoutSubviews places all three
 * from the content view's size on each layout.
 */
#include "uikit/KXLeftImageViewCell.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXStyle.h"

#include <QLabel>

KXLeftImageViewCell::KXLeftImageViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_avatar(new ImageView(contentView())),
      m_title(new QLabel(contentView())), m_subtitle(new QLabel(contentView())) {
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // Its size from the start: the lists mask it to a circle before the row's first layout.
    m_avatar->resize(40, 40);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 15));
    m_subtitle->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    QPalette palette = m_subtitle->palette();
    palette.setColor(QPalette::WindowText, KXStyle::greyText());
    m_subtitle->setPalette(palette);
}

void KXLeftImageViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Cancelling the load keeps an avatar requested for the previous row from appearing in the
    // reused one.
    m_avatar->cancelCurrentImageLoad();
}

void KXLeftImageViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // The avatar is 40 square but shrinks to leave 4 above and below on short rows: a 44-high row
    // gives 36, and rows 8 high or less give 0.
    const int side = std::max(0, std::min(40, area.height() - 8));
    m_avatar->setGeometry(10, (area.height() - side) / 2, side, side);
    const int left = 10 + side + 10;
    const int width = std::max(0, area.width() - left - 10);
    // The title ends 1 above the vertical centre and the subtitle starts 1 below it; on a 60-high
    // row the title spans 10 to 30 and the subtitle 31 to 49.
    m_title->setGeometry(left, area.height() / 2 - 20, width, 20);
    m_subtitle->setGeometry(left, area.height() / 2 + 1, width, 18);
}
