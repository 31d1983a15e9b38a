/*
 * Builds the topic page's header widgets and lays them out by hand from the sizes in
 * KXTopicPageLayout: the info view sits on top at its own preferred height, then a separator, then
 * the package strip with its separator, then the segment bar. The strip keeps a fixed place under
 * the info, and only the bar moves: m_packageOffset pushes it down to uncover the strip, or leaves
 * it covering the strip at 0. The offset changes frame by frame on the animation clock, and each
 * change lays the parts out again and emits heightChanged so the page can follow. Segment picks
 * and strip taps are passed on only to a delegate that implements the matching interface.
 */
#include "discovery/KXTopicDetailHeaderView.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXTopicPageLayout.h"
#include "ui/Fonts.h"
#include "uikit/KXUtilUI.h"
#include "uikit/SubSegmentedControl.h"

#include <QPointer>

namespace {

// Makes a light grey band used for the separators and the bar's bottom line, given an object name
// so it can be found by name.
QWidget* topicHeaderBand(QWidget* parent, const char* name) {
    auto* band = new QWidget(parent);
    band->setObjectName(QLatin1String(name));
    // Without auto-fill the palette's Window colour is never painted and the band would show
    // through as transparent.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    band->setPalette(palette);
    return band;
}

} // namespace

// ---- package strip ---------------------------------------------------------------------------------

KXTopicDetailHeaderPackageView::KXTopicDetailHeaderPackageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("headerPackageView"));
    // Auto-fill is needed so the white palette colour actually covers whatever lies behind the
    // strip.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_title = KXDiscoveryViews::lightLabel(this, "titleLabel", 14, QColor(0x99, 0x99, 0x99));
    m_title->setText(KXLocalizedString("Topic items"));
    m_collection = new CollectionView(this);
    m_collection->setObjectName(QStringLiteral("packageCollection"));
    m_collection->setScrollDirection(FlowLayout::Direction::Horizontal);
    // Tiles are 150 by 64 in one horizontal row, 10 apart, with a 10 point left inset.
    m_collection->setItemSize(QSizeF(150, 64));
    m_collection->setMinimumLineSpacing(10);
    m_collection->setMinimumInteritemSpacing(0);
    m_collection->setSectionInset(QMarginsF(10, 0, 0, 0));
    // The strip does not take the status-bar tap, which leaves it to the page's own scroll views.
    m_collection->setScrollsToTop(false);
    // The factory is stored under "cell", the same identifier cellForItemAtIndexPath dequeues
    // with, so cells are created once and then reused.
    m_collection->registerCell(QStringLiteral("cell"), [] { return new KXTopicDetailHeaderPackageViewCell; });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
}

void KXTopicDetailHeaderPackageView::configItems(const QList<std::shared_ptr<JSCloudPackage>>& items) {
    m_items = items;
    // Reloading makes the collection ask numberOfItemsInSection and cellForItemAtIndexPath again
    // against the new list.
    m_collection->reloadData();
}

CollectionViewCell* KXTopicDetailHeaderPackageView::cellForItemAtIndexPath(CollectionView* view,
                                                                           const IndexPath& indexPath) {
    auto* cell = static_cast<KXTopicDetailHeaderPackageViewCell*>(
        view->dequeueReusableCell(QStringLiteral("cell"), indexPath));
    // QList::value returns a null pointer for an index out of range, and in that case the cell is
    // returned unconfigured.
    if (const auto package = m_items.value(indexPath.item()))
        cell->configJSCloudPackage(*package);
    return cell;
}

void KXTopicDetailHeaderPackageView::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // The event is logged on every tap, even when there is no delegate to act on it.
    KXUtil::clickEvent(QStringLiteral("UM_T_BUY_RES"));
    // A destroyed delegate (the QPointer is null) or one without this interface fails the cast,
    // and the tap is then dropped.
    if (auto* d = dynamic_cast<KXTopicDetailHeaderPackageViewDelegate*>(m_delegate.data()))
        d->headerPackageViewDidTappedButtonAtIndex(this, indexPath.item());
}

void KXTopicDetailHeaderPackageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Width 320 gives a 300 point title, and the width never drops below 10 on very narrow views.
    m_title->setGeometry(10, 15, std::max(10, width() - 20), 20);
    // The 65 point band starting at y 50 holds the 64 point tiles.
    m_collection->setGeometry(0, 50, width(), 65);
}

// ---- header ----------------------------------------------------------------------------------------

KXTopicDetailHeaderView::KXTopicDetailHeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topicHeader"));
    // Added in this order so that the bar covers the strip while it is hidden.
    m_packages = new KXTopicDetailHeaderPackageView(this);
    m_packages->hide();
    // The separator is hidden together with the strip so nothing shows beneath the bar before
    // showPackages.
    m_packageSeparator = topicHeaderBand(this, "headerPackageSeparatorView");
    m_packageSeparator->hide();
    m_info = new KXTopicDetailHeaderInfoView(this);
    m_infoSeparator = topicHeaderBand(this, "headerInfoSeparatorView");
    m_segmentContainer = new QWidget(this);
    m_segmentContainer->setObjectName(QStringLiteral("headerSegmentedContainer"));
    m_segmentContainer->setAutoFillBackground(true);
    QPalette palette = m_segmentContainer->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_segmentContainer->setPalette(palette);

    // The spaces around each title widen the segments. Index 0, "Hotest", starts selected.
    m_segmented = SubSegmentedControl::createWithSectionTitles(
        {QStringLiteral("  %1  ").arg(KXLocalizedString("Hotest")),
         QStringLiteral("  %1  ").arg(KXLocalizedString("Latest"))},
        0, m_segmentContainer);
    m_segmented->setObjectName(QStringLiteral("topicSegments"));
    m_segmented->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    m_segmented->setSelectionIndicatorColor(QColor(0xfc, 0x69, 0x70));
    m_segmented->setSelectionIndicatorHeight(4);
    m_segmented->setSelectionIndicatorEdgeInsets(0, 4, 0, -4);
    m_segmented->setTitleTextAttributes(
        {Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14), QColor(0x76, 0x76, 0x76)});
    m_segmented->setSelectedTitleTextAttributes(
        {Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15), QColor(0x22, 0x22, 0x22)});
    // The control can outlive the header, so the callback checks the guard before it reaches the
    // delegate.
    const QPointer<KXTopicDetailHeaderView> self(this);
    m_segmented->setIndexChangeBlock([self](int index) {
        if (!self)
            return;
        if (auto* d = dynamic_cast<KXTopicDetailHeaderViewDelegate*>(self->m_delegate.data()))
            d->segmentedControlChangedValueToIndex(index);
    });
    m_segmentLine = topicHeaderBand(m_segmentContainer, "headerSegmentedSeparatorLine");
    // When the summary opens or closes, the info's height changes, so everything below it moves
    // and the page is told.
    connect(m_info, &KXTopicDetailHeaderInfoView::heightChanged, this, [this] {
        layoutParts();
        emit heightChanged();
    });
    // The starting width is 320, and the height is rounded up so no fraction of the header is cut
    // off.
    resize(320, int(std::ceil(headerHeight())));
}

double KXTopicDetailHeaderView::headerHeight() const {
    return KXTopicPageLayout::headerHeight(m_info->sizeHint().height(), m_packageOffset);
}

QSize KXTopicDetailHeaderView::sizeHint() const {
    return QSize(320, int(std::ceil(headerHeight())));
}

void KXTopicDetailHeaderView::showPackages(bool show) {
    // The request is stored first so the finish handler sets visibility from the latest call, not
    // from the one that started its slide.
    m_showPackages = show;
    // A slide already running is cancelled. The new one starts from the current offset, so
    // reversing halfway continues from where the bar is.
    if (m_slide)
        AnimationClock::instance()->cancel(m_slide);
    const double from = m_packageOffset;
    const double to = show ? KXTopicPageLayout::kPackageOffset : 0;
    // The strip must be visible during either direction of the slide, since the bar moving over it
    // reveals it.
    m_packages->show();
    m_packageSeparator->show();
    m_slide = AnimationClock::instance()->start(
        this,
        [this, from, to](qint64 elapsed) {
            setPackageOffset(KXTopicPageLayout::packageOffsetAt(from, to, elapsed));
            // The clock keeps ticking while this returns true, which is until the elapsed time
            // reaches kShowPackagesMs.
            return elapsed < KXTopicPageLayout::kShowPackagesMs;
        },
        [this](bool finished) {
            // A cancelled slide leaves m_slide and visibility alone, because the slide that
            // replaced it now owns them.
            if (!finished)
                return;
            m_slide = 0;
            // After sliding out the strip is hidden again under the bar, and after sliding in it
            // stays shown.
            m_packages->setVisible(m_showPackages);
            m_packageSeparator->setVisible(m_showPackages);
        });
}

void KXTopicDetailHeaderView::setPackageOffset(double offset) {
    // Skipping an unchanged offset avoids a needless layout and heightChanged on repeated ticks.
    if (offset == m_packageOffset)
        return;
    m_packageOffset = offset;
    layoutParts();
    // This tells Qt layouts to read the new sizeHint.
    updateGeometry();
    emit heightChanged();
}

void KXTopicDetailHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void KXTopicDetailHeaderView::layoutParts() {
    using namespace KXTopicPageLayout;
    const int w = width();
    const int infoHeight = m_info->sizeHint().height();
    m_info->setGeometry(0, 0, w, infoHeight);
    m_infoSeparator->setGeometry(0, infoHeight, w, int(kSeparatorHeight));
    const int stripTop = infoHeight + int(kSeparatorHeight);
    m_packages->setGeometry(0, stripTop, w, int(kPackageStripHeight));
    m_packageSeparator->setGeometry(0, stripTop + int(kPackageStripHeight), w, int(kSeparatorHeight));
    // Only the bar depends on the offset. At 0 it lies over the strip, and at the full offset it
    // sits below the strip's separator.
    m_segmentContainer->setGeometry(0, int(std::round(segmentTop(infoHeight, m_packageOffset))), w,
                                    int(kSegmentBarHeight));
    // The control is 300 wide and centred. For a width of 320 it starts at x 10.
    m_segmented->setGeometry((w - 300) / 2, 0, 300, int(kSegmentBarHeight));
    // The line fills the bar's bottom pixel row.
    m_segmentLine->setGeometry(0, int(kSegmentBarHeight) - 1, w, 1);
}
