/*
 * Builds the avatar decoration grid's cell and section header, and works out the gap between grid
 * items. The cell fills itself from the signed-in profile's avatar and one decoration (its image
 * and price). It recolours the price when selected and lays out its three parts from its own width
 * on each resize. The header takes a title, an icon name and a colour in fill. It paints the side
 * band and bottom line through their palettes and the title through a style sheet, and places all
 * four parts on each resize.
 */
#include "profile/KXDecorateCells.h"

#include "core/Localization.h"
#include "foundation/Settings.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSUserProfile.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <algorithm>

namespace KXDecorateLayout {

// Worked number: a 375-wide view gives (375 − 240 − 10) / 4 = 31.25. Any view narrower than 250
// would give a negative gap, which max turns into 0.
double interitemSpacing(double viewWidth) {
    return std::max(0.0, (viewWidth - 4 * kCellWidth - 10) / 4);
}

} // namespace KXDecorateLayout

KXAavaterDecorateCollectionViewCell::KXAavaterDecorateCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent), m_avatar(new ImageView(contentView())),
      m_decorate(new ImageView(contentView())), m_price(new QLabel(contentView())) {
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_decorate->setObjectName(QStringLiteral("decorateView"));
    m_price->setObjectName(QStringLiteral("priceLabel"));
    m_price->setAlignment(Qt::AlignCenter);
    m_price->setFont(Fonts::systemFont(11));
}

void KXAavaterDecorateCollectionViewCell::fillWith(const std::shared_ptr<JSAvatarDecorate>& decorate) {
    const auto profile = Settings::getUserProfile();
    // The avatar is set before the null check, so a null decoration still shows the user's avatar,
    // while the price and decoration image keep whatever the cell showed before.
    KXUtil::setAvatarImageView(m_avatar, profile ? profile->avatar.value_or(QString()) : QString(),
                               QStringLiteral("LoadingAvatar"));
    if (!decorate)
        return;
    // The same words whatever the pay type.
    m_price->setText(KXLocalizedString("%1金币").arg(decorate->pay_price.value_or(0)));
    // Cleared first so a reused cell starts from no image rather than the decoration it showed
    // before.
    m_decorate->setImage(QImage());
    KXUtil::setImageView(m_decorate, decorate->p_url.value_or(QString()), QString());
}

void KXAavaterDecorateCollectionViewCell::setSelected(bool selected) {
    CollectionViewCell::setSelected(selected);
    m_price->setStyleSheet(selected ? QStringLiteral("color:#fc6970;") : QStringLiteral("color:#767676;"));
}

void KXAavaterDecorateCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    // Worked number: in the 60-wide cell the avatar is 44 × 44 at (8, 18), the decoration 60 × 60
    // at (0, 4) lying over it, and the price 20 high at y = 76.
    m_avatar->setGeometry(8, 18, w - 16, w - 16);
    m_decorate->setGeometry(0, 4, w, w);
    m_price->setGeometry(0, w + 16, w, 20);
}

KXDecorateHeadView::KXDecorateHeadView(QWidget* parent)
    : ReusableView(kReuseIdentifier, parent), m_backView(new QWidget(this)), m_icon(new ImageView(this)),
      m_title(new QLabel(this)), m_line(new QWidget(this)) {
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setFont(Fonts::systemFont(14));
    m_backView->setAutoFillBackground(true);
    m_line->setAutoFillBackground(true);
}

void KXDecorateHeadView::fill(const QString& title, const QString& icon, const QColor& colour) {
    m_title->setText(title);
    m_icon->setImage(KXAppImage::named(icon));
    // Both the side band and the bottom line take the colour as their window colour;
    // setAutoFillBackground in the constructor is what makes that colour paint.
    for (QWidget* part : {m_backView, m_line}) {
        QPalette palette = part->palette();
        palette.setColor(QPalette::Window, colour);
        part->setPalette(palette);
    }
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
}

void KXDecorateHeadView::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    // The band is 4 wide and inset 8 from top and bottom, the icon 18 × 18 centred on the height,
    // and the title fills the rest from x = 36 with 10 pixels spare on the right.
    m_backView->setGeometry(0, 8, 4, height() - 16);
    m_icon->setGeometry(12, (height() - 18) / 2, 18, 18);
    m_title->setGeometry(36, 0, width() - 46, height());
    m_line->setGeometry(0, height() - 1, width(), 1);
}
