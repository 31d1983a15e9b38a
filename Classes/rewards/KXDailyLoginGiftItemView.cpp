/*
 * Builds one day tile of the sign-in gift and animates its tick. The constructor reads each lazily
 * made part in back-to-front order, because later siblings draw on top, and layoutParts sizes all
 * parts from the tile's height on each resize. m_tickPlace records where the tick belongs.
 * showTickWithAnimation moves the tick into the tile's parent, grows it there as AreaCentre, then
 * springs it onto the tile as OnTile, and placeTick snaps it to the frame for whichever place is
 * current.
 */
#include "rewards/KXDailyLoginGiftItemView.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPanelView.h"

#include <QLabel>

namespace {

ImageView* makeImageView(QWidget* parent, const QImage& image, ImageView::ContentMode mode) {
    auto* view = new ImageView(parent);
    view->setContentMode(mode);
    view->setImage(image);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shown at once, because a child added to a parent that is already visible stays hidden until
    // it is shown.
    view->show();
    return view;
}

// Returns a rect of the given size around a centre: centre (50, 40) with size 20 × 10 gives x 40,
// y 35.
QRectF centredRect(const QPointF& centre, const QSizeF& size) {
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

KXDailyLoginGiftItemView::KXDailyLoginGiftItemView(const QImage& backgroundImage, const QString& title,
                                                   bool tick, QWidget* parent)
    : QWidget(parent) {
    // Made in stacking order, back to front.
    backgroundImageView()->setImage(backgroundImage);
    centerImageView();
    centerCoverImageView();
    titleLabel()->setText(title);
    // The mask and the tick start fully shown for a ticked day and fully hidden otherwise.
    ViewAnimation::setAlpha(maskView(), tick ? 1 : 0);
    ViewAnimation::setAlpha(tickImageView(), tick ? 1 : 0);
}

KXDailyLoginGiftItemView::~KXDailyLoginGiftItemView() {
    // The tick lives in the tile area once it has played its animation.
    if (m_tick && m_tick->parentWidget() != this)
        delete m_tick.data();
}

ImageView* KXDailyLoginGiftItemView::backgroundImageView() {
    if (!m_background)
        m_background = makeImageView(this, QImage(), ImageView::ContentMode::ScaleToFill);
    return m_background;
}

ImageView* KXDailyLoginGiftItemView::centerImageView() {
    if (!m_center)
        m_center = makeImageView(this, KXAppImage::named(QStringLiteral("D_Gift_Star")),
                                 ImageView::ContentMode::ScaleAspectFit);
    return m_center;
}

ImageView* KXDailyLoginGiftItemView::centerCoverImageView() {
    if (!m_cover) {
        m_cover = makeImageView(this, KXAppImage::named(QStringLiteral("D_Gift_Box")),
                                ImageView::ContentMode::ScaleAspectFit);
        // The chest cover starts invisible, and nothing in this class raises its alpha.
        ViewAnimation::setAlpha(m_cover, 0);
    }
    return m_cover;
}

QLabel* KXDailyLoginGiftItemView::titleLabel() {
    if (!m_title) {
        m_title = new QLabel(this);
        m_title->setFont(Fonts::font(QStringLiteral("DFPFangYuanW7-GB"), 13));
        m_title->setAlignment(Qt::AlignCenter);
        // Plain text, so a title containing markup characters is shown as written.
        m_title->setTextFormat(Qt::PlainText);
        m_title->setAttribute(Qt::WA_TranslucentBackground);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        KXModalHost::setLabelColor(m_title, QColor(QStringLiteral("#666666")));
        m_title->show();
    }
    return m_title;
}

QWidget* KXDailyLoginGiftItemView::maskView() {
    if (!m_mask) {
        m_mask = new KXPanelView(QColor(0, 0, 0, 102), 3, this);
        m_mask->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_mask->show();
    }
    return m_mask;
}

ImageView* KXDailyLoginGiftItemView::tickImageView() {
    if (!m_tick)
        m_tick = makeImageView(this, KXAppImage::named(QStringLiteral("D_Gift_check")),
                               ImageView::ContentMode::ScaleAspectFit);
    return m_tick;
}

void KXDailyLoginGiftItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXDailyLoginGiftItemView::layoutParts() {
    const QRectF bounds(QPointF(0, 0), KXModalHost::frame(this).size());
    const double h = bounds.height();
    const QPointF lifted(bounds.center().x(), bounds.center().y() - kCentreLift);
    KXModalHost::setFrame(backgroundImageView(), bounds);
    // The star and the chest scale with the height and sit 3 above the centre: for an 80-high tile
    // the star is 29.6 square and the chest 38.4 square.
    KXModalHost::setFrame(centerImageView(), centredRect(lifted, QSizeF(kStarFactor * h, kStarFactor * h)));
    KXModalHost::setFrame(centerCoverImageView(),
                          centredRect(lifted, QSizeF(kChestFactor * h, kChestFactor * h)));
    QLabel* title = titleLabel();
    // The title spans the full width at its hint height, with its bottom edge 5 above the tile's
    // bottom.
    const QSizeF titleSize(bounds.width(), title->sizeHint().height());
    KXModalHost::setFrame(title, QRectF((bounds.width() - titleSize.width()) / 2,
                                        h - kTitleBottom - titleSize.height(), titleSize.width(),
                                        titleSize.height()));
    KXModalHost::setFrame(maskView(), bounds);
    placeTick();
}

void KXDailyLoginGiftItemView::placeTick() {
    ImageView* tick = tickImageView();
    const QRectF tile = KXModalHost::frame(this);
    switch (m_tickPlace) {
    case TickPlace::Tile: {
        // In the Tile place the tick is still a child of the tile, so it is centred in the tile's
        // own bounds at 0.6 of its height, which is 48 for an 80-high tile.
        const double side = kTickFactor * tile.height();
        KXModalHost::setFrame(tick,
                              centredRect(QPointF(tile.width() / 2, tile.height() / 2), QSizeF(side, side)));
        break;
    }
    case TickPlace::AreaCentre: {
        const QWidget* area = tick->parentWidget();
        // Without a parent the area is empty, and the big tick is centred on the origin.
        const QRectF areaBounds(QPointF(0, 0), area ? KXModalHost::frame(area).size() : QSizeF());
        KXModalHost::setFrame(tick, centredRect(areaBounds.center(), QSizeF(kBigTick, kBigTick)));
        break;
    }
    case TickPlace::OnTile:
        // The tick now lives in the area, so it is centred on the tile's frame centre rather than
        // on the tile's own bounds.
        KXModalHost::setFrame(tick, centredRect(tile.center(), kSmallTick));
        break;
    }
}

void KXDailyLoginGiftItemView::showTickWithAnimation() {
    QWidget* area = parentWidget();
    // Raised so the tile's neighbours do not cover the falling tick or the darkening tile.
    raise();
    ImageView* tick = tickImageView();
    // A widget is clipped by its parent, so the tick moves up to the tile area to be seen at full
    // size; it stays there, above the tile, once it has fallen onto it.
    if (area && tick->parentWidget() != area) {
        tick->setParent(area);
        tick->show();
    }
    tick->raise();
    // With no parent the tick stays inside the tile and only fades and settles there.
    m_tickPlace = area ? TickPlace::AreaCentre : TickPlace::Tile;
    placeTick();
    // The tick starts appearing 200 ms later and reaches 0.6 over 300 ms before the fall starts.
    ViewAnimation::setAlpha(tick, 0);

    QPointer<KXDailyLoginGiftItemView> self(this);
    ViewAnimation::animate(
        kGrowMs, {ViewAnimation::alphaTo(tick, 0.6)},
        [self](bool) {
            if (!self)
                return;
            ImageView* tick = self->tickImageView();
            // Only the first completion turns AreaCentre into OnTile. A tile without an area keeps
            // Tile, and the spring targets its own centred tick.
            if (self->m_tickPlace == TickPlace::AreaCentre)
                self->m_tickPlace = TickPlace::OnTile;
            const QRectF tile = KXModalHost::frame(self);
            const QRectF target =
                self->m_tickPlace == TickPlace::OnTile
                    ? centredRect(tile.center(), kSmallTick)
                    : centredRect(QPointF(tile.width() / 2, tile.height() / 2),
                                  QSizeF(kTickFactor * tile.height(), kTickFactor * tile.height()));
            // The frame animation takes whole pixels, so the target is rounded.
            const QRect pixels(qRound(target.x()), qRound(target.y()), qRound(target.width()),
                               qRound(target.height()));
            ViewAnimation::animateWithSpring(kFallMs, 0, 0.8, 10,
                                             {ViewAnimation::alphaTo(self->maskView(), 1),
                                              ViewAnimation::alphaTo(tick, 1),
                                              ViewAnimation::frameTo(tick, pixels)},
                                             [self](bool) {
                                                 // Snapping to the exact placement afterwards removes
                                                 // any offset left by the rounding.
                                                 if (self)
                                                     self->placeTick();
                                             });
        },
        kGrowDelayMs, ViewAnimation::Curve::EaseInOut);
}
