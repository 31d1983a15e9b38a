/*
 * Builds the older topic page's header widget and computes, without any widgets, the frames and
 * texts it uses. frames() stacks the parts top to bottom from the page width and gives whatever
 * height is left to the pager. layoutFor() sizes the header so it ends where the segment strip
 * begins. The constructor creates the follow button hidden; fill() writes the topic's texts and
 * banner, and styleFollowButton() applies followLook(). Neither of those two calls shows the
 * follow button again.
 */
#include "discovery/KXTopicDetailViewParts.h"

#include "core/Localization.h"
#include "discovery/KXDiscoveryViews.h"
#include "ui/Fonts.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXUtilUI.h"

#include <algorithm>

namespace KXTopicDetailViewLayout {

// Everything hangs off the banner height, so each frame depends on the one above it. For a 320×568
// page: banner 128 high, title (10,138,230×24), follow (250,137), counts row at y 168 (icons at x
// 10 and 121, numbers at x 31 and 142), message at y 192, add-page button at y 236, strip at y 282
// (bar x 100, width 120), and pager (0,323) 245 high.
Frames frames(double width, double height) {
    Frames f;
    const double bannerHeight = std::round(width * kBannerRatio);
    f.banner = QRectF(0, 0, width, bannerHeight);
    const double top = bannerHeight + kMargin;
    f.follow = QRectF(QPointF(width - kMargin - kFollowSize.width(), top - 1), kFollowSize);
    // The title stops one margin short of the follow button; the max keeps its width from going
    // negative on very narrow pages.
    f.title = QRectF(kMargin, top, std::max(0.0, f.follow.left() - 2 * kMargin), kTitleHeight);
    const double countsTop = f.title.bottom() + 6;
    f.viewsIcon = QRectF(kMargin, countsTop, kCountHeight, kCountHeight);
    f.viewsCount = QRectF(f.viewsIcon.right() + 5, countsTop, kCountWidth, kCountHeight);
    f.imagesIcon = QRectF(f.viewsCount.right() + 10, countsTop, kCountHeight, kCountHeight);
    f.imagesCount = QRectF(f.imagesIcon.right() + 5, countsTop, kCountWidth, kCountHeight);
    const double inner = std::max(0.0, width - 2 * kMargin);
    f.message = QRectF(kMargin, f.viewsIcon.bottom() + 8, inner, kMessageHeight);
    f.addPage = QRectF(kMargin, f.message.bottom() + 8, inner, kAddPageHeight);
    f.segments = QRectF(0, f.addPage.bottom() + kMargin, width, kSegmentHeight);
    f.segmentBar =
        QRectF((width - 2 * kSegmentWidth) / 2, f.segments.top(), 2 * kSegmentWidth, kSegmentHeight);
    // If the header is taller than the page, the pager gets zero height rather than a negative
    // one.
    f.pager = QRectF(0, f.segments.bottom(), width, std::max(0.0, height - f.segments.bottom()));
    return f;
}

QString titleText(const JSDrawTopic& topic) {
    // A missing name still produces "##", unlike the list cell, which leaves the title empty.
    return QStringLiteral("#%1#").arg(topic.topic_name.value_or(QString()));
}

QString countText(const JSInt& count) {
    return QString::number(count.value_or(0));
}

// Any non-zero has_follow counts as followed here, while the list cell treats only 1 as followed.
FollowLook followLook(const JSInt& hasFollow) {
    if (hasFollow.value_or(0) != 0)
        return {KXLocalizedString("Followed"), QColor("#7e7e7e")};
    return {KXLocalizedString("Follow"), QColor("#fc6970")};
}

} // namespace KXTopicDetailViewLayout

namespace {

QLabel* olderTopicIcon(QWidget* parent, const char* image) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(QPixmap::fromImage(KXAppImage::named(QLatin1String(image))));
    icon->setScaledContents(true);
    return icon;
}

} // namespace

KXTopicDetailViewHeader::KXTopicDetailViewHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topView"));
    m_icon = new ImageView(this);
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_icon->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = KXDiscoveryViews::lightLabel(this, "titleLabel", 17, QColor("#333333"));
    m_viewsIcon = olderTopicIcon(this, "G_eye");
    m_views = KXDiscoveryViews::lightLabel(this, "viewsCount", 12, QColor("#999999"));
    m_imagesIcon = olderTopicIcon(this, "T_picture");
    m_images = KXDiscoveryViews::lightLabel(this, "imagesCount", 12, QColor("#999999"));
    m_follow = new Button(Button::Type::Custom, this);
    m_follow->setObjectName(QStringLiteral("followBtn"));
    m_follow->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
    m_message = KXDiscoveryViews::lightLabel(this, "messageLabel", 13, QColor("#767676"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_addPage = new Button(Button::Type::Custom, this);
    m_addPage->setObjectName(QStringLiteral("addPageBtn"));
    m_addPage->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15));
    m_addPage->setTitleColor(Qt::white);
    // Hidden until the first feed page with comics tells the follow state.
    m_follow->hide();
}

// Restyles the add-page button on every call and resets the follow title to "Follow" without
// changing its colours or visibility. The banner comes from banner2, with "Loading" shown until it
// arrives.
void KXTopicDetailViewHeader::fill(const JSDrawTopic& topic) {
    m_addPage->setCornerRadius(4);
    m_addPage->setBackgroundColor(QColor("#fc6970"));
    m_addPage->setTitle(KXLocalizedString("Show Onepage"));
    m_follow->setCornerRadius(4);
    m_follow->setTitle(KXLocalizedString("Follow"));
    m_title->setText(KXTopicDetailViewLayout::titleText(topic));
    KXUtil::setImageView(m_icon, topic.banner2.value_or(QString()), QStringLiteral("Loading"));
    m_views->setText(KXTopicDetailViewLayout::countText(topic.views));
    m_images->setText(KXTopicDetailViewLayout::countText(topic.works));
    m_message->setText(topic.intro.value_or(QString()));
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void KXTopicDetailViewHeader::styleFollowButton(const JSInt& hasFollow) {
    const KXTopicDetailViewLayout::FollowLook look = KXTopicDetailViewLayout::followLook(hasFollow);
    m_follow->setTitle(look.title);
    m_follow->setTitleColor(look.color);
    m_follow->setBorderColor(look.color);
    m_follow->setBackgroundColor(Qt::transparent);
    m_follow->setBorderWidth(1);
}

// The header's own height is the strip's top (282 for a width of 320), so the height argument only
// matters for the pager frame. The int() casts truncate the sizes.
void KXTopicDetailViewHeader::layoutFor(double width, double height) {
    const KXTopicDetailViewLayout::Frames f = KXTopicDetailViewLayout::frames(width, height);
    setGeometry(0, 0, int(width), int(f.segments.top()));
    m_icon->setGeometry(f.banner.toRect());
    m_title->setGeometry(f.title.toRect());
    m_follow->setGeometry(f.follow.toRect());
    m_viewsIcon->setGeometry(f.viewsIcon.toRect());
    m_views->setGeometry(f.viewsCount.toRect());
    m_imagesIcon->setGeometry(f.imagesIcon.toRect());
    m_images->setGeometry(f.imagesCount.toRect());
    m_message->setGeometry(f.message.toRect());
    m_addPage->setGeometry(f.addPage.toRect());
}
