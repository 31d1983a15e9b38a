/*
 * Builds the cover, title, subtitle, group tag and selection mark inside the content view.
 * layoutSubviews places them by hand from the content size. setIsSelected changes the flag, the
 * mark's image and its "imageName" property together.
 */
#include "uikit/FixedImageCell.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXCellImages.h"
#include "uikit/KXStyle.h"

#include <QLabel>

FixedImageCell::FixedImageCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent), m_cover(new ImageView(contentView())),
      m_title(new QLabel(contentView())), m_subtitle(new QLabel(contentView())),
      m_mark(new ImageView(contentView())), m_group(new QLabel(contentView())) {
    m_cover->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_mark->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_title->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 15));
    m_subtitle->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_group->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 11));
    setIsSelected(false);
}

void FixedImageCell::setIsSelected(bool selected) {
    m_isSelected = selected;
    m_mark->setImage(KXCellImages::named(selected ? kSelectedImage : kUnselectImage));
    m_mark->setProperty("imageName", selected ? kSelectedImage : kUnselectImage);
}

void FixedImageCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Stops a cover load still running for the row this cell showed before, so that picture cannot
    // arrive in the reused cell.
    m_cover->cancelCurrentImageLoad();
}

void FixedImageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    const int side = std::max(0, area.height() - 16);
    // The cover is 4:3, 8 points in from the top and bottom. A 96-point-high content gives side 80
    // and a 106 × 80 cover.
    m_cover->setGeometry(8, 8, side * 4 / 3, side);
    // QRect::right() is x + width − 1, so with that cover the text starts at 8 + 106 − 1 + 10 =
    // 123.
    const int textLeft = m_cover->geometry().right() + 10;
    const int markSide = 22;
    const int textWidth = std::max(0, area.width() - textLeft - markSide - 16);
    m_title->setGeometry(textLeft, 8, textWidth, 22);
    m_subtitle->setGeometry(textLeft, 32, textWidth, 18);
    // The tag sits 26 above the bottom but never higher than 52, just below the subtitle, which
    // ends at 50.
    m_group->setGeometry(textLeft, std::max(52, area.height() - 26), textWidth, 18);
    m_mark->setGeometry(area.width() - markSide - 8, (area.height() - markSide) / 2, markSide, markSide);
}
