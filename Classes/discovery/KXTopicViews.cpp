/*
 * Builds the widgets of a topic page and the small pure functions that size them. The info view
 * places its parts by fixed coordinates in layoutParts, which runs on every resize and after new
 * topic data. Folding or opening the summary recomputes the heights through summaryHeights,
 * resizes the view and emits heightChanged, so a listener can re-lay the header. The pager holds
 * the hot and latest views side by side in a content twice its width and reports to its body
 * delegate the page a drag will settle on. The two collection cells only build and place their
 * subviews; the package cell takes its price label from priceTag.
 */
#include "discovery/KXTopicViews.h"

#include "core/Localization.h"
#include "discovery/KXDiscoveryViews.h"
#include "store/JSServerBases.h"
#include "ui/Fonts.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QTextDocument>

namespace KXTopicHeaderLayout {

// Folded heights are container 40, label 40, view 110. Open with a measured text of 56, the label
// is 76, the container 96 and the view 166. Text measuring under 20 is raised to 20, so one short
// line opens to a view of 130.
SummaryHeights summaryHeights(bool open, double measuredTextHeight) {
    if (!open)
        return {40, 40, kFoldedHeight};
    const double h = std::max(20.0, measuredTextHeight);
    return {h + 40, h + 20, kFoldedHeight + h};
}

// Any target at or past one page width is page 1, the latest view. At width 320, a target of 320
// gives 1 and a target of 319 gives 0.
int pageIndexForTarget(double targetX, double pageWidth) {
    return targetX >= pageWidth ? 1 : 0;
}

PriceTag priceTag(const JSCloudPackage& package) {
    // A bought package shows "Use" whatever its price. A missing has_buy counts as not bought, and
    // a missing or non-positive price also gives "Use". An unbought package at 30 gets " 30" with
    // the coin.
    if (package.has_buy.value_or(0) == 1)
        return {KXLocalizedString("Use"), false};
    const qint64 price = package.price.value_or(0);
    if (price > 0)
        return {QStringLiteral(" %1").arg(price), true};
    return {KXLocalizedString("Use"), false};
}

} // namespace KXTopicHeaderLayout

namespace {

QLabel* topicIcon(QWidget* parent, const char* image) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(QPixmap::fromImage(KXAppImage::named(QLatin1String(image))));
    icon->setScaledContents(true);
    return icon;
}

// The summary's height at a width: the text in its font with 4 points between lines.
double measuredSummaryHeight(const QString& text, double width, const QFont& font) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    // A width of zero or less, as width() - 20 gives on a view narrower than 20, is raised to 1 so
    // the text still wraps.
    document.setTextWidth(std::max(1.0, width));
    document.setPlainText(text);
    // Empty text reports no lines and is counted as one, so no negative spacing is added; three
    // lines add 8 points to the document height.
    const int lines = std::max(1, document.lineCount());
    return document.size().height() + 4.0 * (lines - 1);
}

} // namespace

// ---- info view -------------------------------------------------------------------------------------

KXTopicDetailHeaderInfoView::KXTopicDetailHeaderInfoView(QWidget* parent) : QWidget(parent) {
    m_cover = new ImageView(this);
    m_cover->setObjectName(QStringLiteral("coverImageView"));
    m_title = KXDiscoveryViews::lightLabel(this, "titleLabel", 18, QColor(0x66, 0x66, 0x66));
    m_follow = new KXPlainButton(QString(), this);
    m_follow->setObjectName(QStringLiteral("followButton"));
    m_follow->setTitleFont("HelveticaNeue-Light", 14);
    m_follow->setTitleColor(Qt::white);
    m_follow->setCornerRadius(3);
    m_imagesIcon = topicIcon(this, "T_picture");
    m_images = KXDiscoveryViews::lightLabel(this, "imagesCountLabel", 12, QColor(0x99, 0x99, 0x99));
    m_watchIcon = topicIcon(this, "G_eye");
    m_watch = KXDiscoveryViews::lightLabel(this, "watchLabel", 12, QColor(0x99, 0x99, 0x99));
    m_summaryContainer = new QWidget(this);
    m_summary =
        KXDiscoveryViews::lightLabel(m_summaryContainer, "summaryLabel", 14, QColor(0x99, 0x99, 0x99));
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summary->hide(); // folded: alpha 0
    auto* toggle = new QPushButton(m_summaryContainer);
    toggle->setObjectName(QStringLiteral("showSummaryButton"));
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("background: transparent; border: none; padding-top: 10px;"));
    toggle->setIcon(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("C_DownArrow")))));
    m_toggle = toggle;
    // The tap reaches the delegate only while it still exists and implements
    // KXTopicDetailHeaderInfoViewDelegate; otherwise the click does nothing.
    connect(m_follow, &QAbstractButton::clicked, this, [this] {
        if (auto* d = dynamic_cast<KXTopicDetailHeaderInfoViewDelegate*>(m_delegate.data()))
            d->didTappedFollowButtonInHeaderInfo(this);
    });
    connect(m_toggle, &QAbstractButton::clicked, this, &KXTopicDetailHeaderInfoView::didTappedToggleSummary);
    // The view starts with the invitation to follow and the folded height until configTopicInfo or
    // a toggle changes them.
    setFollowed(true);
    resize(320, int(KXTopicHeaderLayout::kFoldedHeight));
}

void KXTopicDetailHeaderInfoView::configTopicInfo(const JSDrawTopic& topic) {
    KXUtil::setImageView(m_cover, topic.banner2.value_or(QString()), 3, QStringLiteral("Loading"));
    m_title->setText(topic.topic_name.value_or(QString()));
    m_images->setText(QString::number(topic.works.value_or(0)));
    m_watch->setText(QString::number(topic.views.value_or(0)));
    // Only an explicit has_follow of 0 invites following; a missing value or any other number
    // shows "Followed".
    setFollowed(topic.has_follow.has_value() && *topic.has_follow == 0);
    // An empty introduction keeps the one shown before.
    if (!topic.intro.value_or(QString()).isEmpty())
        m_summary->setText(*topic.intro);
    layoutParts(); // the counts are sized to their numbers
}

void KXTopicDetailHeaderInfoView::setFollowed(bool inviteToFollow) {
    if (inviteToFollow) {
        m_follow->setBackgroundColor(QColor(0xfc, 0x69, 0x70));
        m_follow->setHighlightedBackgroundColor(QColor(0xe2, 0x5e, 0x65));
        m_follow->setIcon(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("T_Plus")))));
        m_follow->setText(QStringLiteral(" %1").arg(KXLocalizedString("Follow")));
    } else {
        m_follow->setBackgroundColor(QColor(0x99, 0x99, 0x99));
        m_follow->setHighlightedBackgroundColor(QColor(0x66, 0x66, 0x66));
        m_follow->setIcon(QIcon());
        m_follow->setText(KXLocalizedString("Followed"));
    }
    m_follow->setProperty("invitesToFollow", inviteToFollow);
}

void KXTopicDetailHeaderInfoView::didTappedToggleSummary() {
    // An empty summary is replaced by a space, so the opened label has one line to measure and
    // show.
    if (m_summary->text().isEmpty())
        m_summary->setText(QStringLiteral(" "));
    m_open = !m_open;
    double measured = 0;
    if (m_open) {
        // The text is measured at the container's width, the view's width less 10 on each side,
        // which is also the label's width.
        const double textWidth = width() - 20;
        measured = m_measure ? m_measure(m_summary->text(), textWidth)
                             : measuredSummaryHeight(m_summary->text(), textWidth, m_summary->font());
    }
    // Closing skips measuring: measured stays 0 and the folded heights come back.
    m_heights = KXTopicHeaderLayout::summaryHeights(m_open, measured);
    m_summary->setVisible(m_open);
    m_toggle->setIcon(m_open ? QIcon()
                             : QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("C_DownArrow")))));
    // The resize triggers resizeEvent and so layoutParts with the new heights. The signal carries
    // the unrounded height, while the widget itself is rounded up.
    resize(width(), int(std::ceil(m_heights.view)));
    updateGeometry();
    emit heightChanged(m_heights.view);
}

QSize KXTopicDetailHeaderInfoView::sizeHint() const {
    return QSize(320, int(std::ceil(m_heights.view)));
}

void KXTopicDetailHeaderInfoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXTopicDetailHeaderInfoView::layoutParts() {
    const int w = width();
    m_cover->setGeometry(10, 10, 60, 60);
    // The follow button is pinned 10 points from the right edge. The title fills from x 82 to 4
    // points before the button, and is never narrower than 10.
    m_follow->setGeometry(w - 10 - 55, 14, 55, 24);
    m_title->setGeometry(82, 14, std::max(10, m_follow->x() - 4 - 82), 24);
    m_watchIcon->setGeometry(82, 46, 20, 20);
    m_watch->adjustSize();
    // Each count is sized to its text and centred vertically on its 20-point icon. The images icon
    // starts 26 points after the watch count ends, so a longer view count pushes it right.
    m_watch->move(107, 46 + (20 - m_watch->height()) / 2);
    m_imagesIcon->setGeometry(m_watch->geometry().right() + 26, 46, 20, 20);
    m_images->adjustSize();
    m_images->move(m_imagesIcon->geometry().right() + 6, 46 + (20 - m_images->height()) / 2);
    // The container starts under the cover at y 70 and takes the current folded or open heights.
    // The toggle covers the whole container and is raised above the label, so a tap anywhere on
    // the summary folds or opens it.
    m_summaryContainer->setGeometry(10, 70, std::max(10, w - 20), int(std::ceil(m_heights.container)));
    m_summary->setGeometry(0, 20, m_summaryContainer->width(), int(std::ceil(m_heights.label)));
    m_toggle->setGeometry(m_summaryContainer->rect());
    m_toggle->raise();
}

// ---- pager -----------------------------------------------------------------------------------------

KXTopicDetailBodyView::KXTopicDetailBodyView(QWidget* hotsView, QWidget* newsView, QWidget* parent)
    : ScrollView(parent), m_hots(hotsView), m_news(newsView) {
    setBounces(false);
    setPagingEnabled(true);
    setDelegate(this);
    // Both pages are reparented into the content view, which then owns them.
    m_hots->setParent(contentView());
    m_news->setParent(contentView());
}

void KXTopicDetailBodyView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // The content is two widths wide, with hots at x 0 and latest at x width. At width 320 the
    // latest page starts at 320, the same offset scrollToNewsView goes to.
    setContentSize(QSizeF(2.0 * width(), height()));
    m_hots->setGeometry(0, 0, width(), height());
    m_news->setGeometry(width(), 0, width(), height());
}

void KXTopicDetailBodyView::scrollToHotsView() {
    setContentOffset(QPointF(0, 0), true);
}

void KXTopicDetailBodyView::scrollToNewsView() {
    setContentOffset(QPointF(width(), 0), true);
}

void KXTopicDetailBodyView::scrollViewWillEndDragging(ScrollView*, const QPointF&, QPointF* target) {
    // The page comes from the drag's resting target, before scrolling ends. A null target reports
    // page 0, and a delegate that doesn't implement the interface is told nothing.
    if (auto* d = dynamic_cast<KXTopicDetailBodyViewDelegate*>(m_bodyDelegate.data()))
        d->didScrolledToPageIndex(KXTopicHeaderLayout::pageIndexForTarget(target ? target->x() : 0, width()));
}

// ---- cells -----------------------------------------------------------------------------------------

KXTopicDetailHeaderPackageViewCell::KXTopicDetailHeaderPackageViewCell(QWidget* parent)
    : CollectionViewCell(parent) {
    setObjectName(QStringLiteral("packageCell"));
    setStyleSheet(QStringLiteral("#packageCell { border: 1px solid #eeeeee; border-radius: 3px; }"));
    m_cover = new ImageView(contentView());
    m_cover->setObjectName(QStringLiteral("coverImageView"));
    m_title = KXDiscoveryViews::lightLabel(contentView(), "titleLabel", 11, QColor(0x66, 0x66, 0x66));
    m_purchase = new KXPlainButton(QString(), contentView());
    m_purchase->setObjectName(QStringLiteral("purchaseButton"));
    m_purchase->setAttribute(Qt::WA_TransparentForMouseEvents); // the tile takes the tap
    m_purchase->setContentInsets(QMargins(10, 0, 10, 0));
    m_purchase->setCornerRadius(3);
    m_purchase->setTitleFont("HelveticaNeue-Light", 11);
}

void KXTopicDetailHeaderPackageViewCell::configJSCloudPackage(const JSCloudPackage& package) {
    m_title->setText(package.name.value_or(QString()));
    // Package covers live on the public file base, not the image host.
    const QString cover = package.title_image.value_or(QString());
    KXUtil::setImageView(m_cover,
                         cover.isEmpty() ? QString() : KXUtil::makeURL(cover, JSServerBases::qiniuPubilc()),
                         3, QStringLiteral("resloading"));
    m_purchase->setBorder(1, QColor(0xfc, 0x69, 0x70));
    m_purchase->setTitleColor(QColor(0xfc, 0x69, 0x70));
    // The border and title colour are set on every configure. priceTag decides only the text and
    // whether the coin icon shows, which is kept in m_coin for showsCoin.
    const KXTopicHeaderLayout::PriceTag tag = KXTopicHeaderLayout::priceTag(package);
    m_coin = tag.coin;
    m_purchase->setIcon(tag.coin ? QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("gold"))))
                                 : QIcon());
    m_purchase->setText(tag.title);
    m_purchase->sizeToFit();
}

void KXTopicDetailHeaderPackageViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_cover->setGeometry(10, 10, 45, 45);
    m_title->setGeometry(63, 14, std::max(10, width() - 73), 16);
    // sizeToFit runs again on resize so the width follows the current text. The button ends 4
    // points above the cover's bottom edge at 55, so its y is 33.
    m_purchase->sizeToFit();
    m_purchase->setGeometry(63, 55 - 4 - 18, m_purchase->width(), 18);
}

KXTopicAddCollectionCell::KXTopicAddCollectionCell(QWidget* parent) : CollectionViewCell(parent) {
    m_bg = new QWidget(contentView());
    m_bg->setObjectName(QStringLiteral("bgView"));
    m_bg->setStyleSheet(
        QStringLiteral("#bgView { background: white; border: 1px solid #fc6970; border-radius: 6px; }"));
    m_icon = new QLabel(m_bg);
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = KXDiscoveryViews::lightLabel(m_bg, "titleLabel", 14, QColor(0xfc, 0x69, 0x70));
    m_title->setAlignment(Qt::AlignCenter);
}

void KXTopicAddCollectionCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_bg->setGeometry(contentView()->rect());
    // The icon takes the top two thirds and the title the bottom third. With integer division, a
    // tile 100 high gives an icon 66 high and a title at y 66 that is 33 high.
    m_icon->setGeometry(0, 0, m_bg->width(), m_bg->height() * 2 / 3);
    m_title->setGeometry(0, m_bg->height() * 2 / 3, m_bg->width(), m_bg->height() / 3);
}
