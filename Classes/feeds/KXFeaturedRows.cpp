/*
 * Builds the table rows of the Featured page and the collection grids inside them. Three grid rows
 * derive from KXFeedGridRow, which sets up a grid with fixed item size, spacing and insets and
 * owns a separate data source; each row's setComics stores the list in that source and reloads the
 * grid from its first item. A tile tap in any grid, and in the activity row, posts the tapped
 * model through the default notification center as KXFeedsNotification::SelectCollectionView,
 * while the topic row instead calls a block handed to configCell. Item sizes and row heights are
 * derived from the screen width through KXFeaturedSizes. The banner row keeps a placeholder
 * picture above its carousel until removeBgView deletes it.
 */
#include "feeds/KXFeaturedRows.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeedActions.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXFeedsNotifications.h"
#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/Screen.h"
#include "uikit/AdView.h"
#include "uikit/KXImageCollectionCell.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXUtilUI.h"

using namespace KXFeedViews;

namespace {

// Read afresh on each call; grid rows use it once, for the item size fixed at construction, while
// the activity row asks again for every item.
double featuredScreenWidth() {
    return Screen::size().width();
}

// A null model posts nothing, so a tap whose index lies past the list's end, where QList::value
// returns an empty shared_ptr, is dropped.
template <class T> void postFeaturedSelection(const std::shared_ptr<T>& model) {
    if (model)
        NotificationCenter::defaultCenter().post(KXFeedsNotification::SelectCollectionView,
                                                 QVariant::fromValue(model));
}

// A comic with no like count shows "0".
QString likeCountText(const JSComic& comic) {
    return QString::number(comic.likes.value_or(0));
}

} // namespace

KXFeedGridRow::KXFeedGridRow(const QString& reuseIdentifier, const QSizeF& itemSize, double interitem,
                             double line, const QMarginsF& inset, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent),
      m_collection(new CollectionView(contentView())) {
    // Only scroll-to-top is switched off, so a status-bar tap does not scroll this grid; the
    // spacing and insets below stay fixed for the row's life.
    setSelectionStyle(SelectionStyle::None);
    m_collection->setScrollsToTop(false);
    m_collection->setItemSize(itemSize);
    m_collection->setMinimumInteritemSpacing(interitem);
    m_collection->setMinimumLineSpacing(line);
    m_collection->setSectionInset(inset);
}

// The same object is set as both data source and delegate, so it must implement both interfaces;
// adoptSource in the header is the usual caller.
void KXFeedGridRow::setDataSource(QObject* dataSource) {
    m_collection->setDataSource(dataSource);
    m_collection->setDelegate(dataSource);
}

void KXFeedGridRow::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The grid fills the whole content view, so the row's height decides how many grid lines show.
    m_collection->setGeometry(contentView()->rect());
}

void KXFeedGridRow::reloadFromStart() {
    // The offset is reset before reloading so a reused row given a new list starts at the first
    // item instead of keeping the previous scroll position.
    m_collection->setContentOffset(QPointF(0, 0));
    m_collection->reloadData();
}

// The comic grid with likes.

CollectionViewCell* KXComicCollectionDataSource::cellForItemAtIndexPath(CollectionView* view,
                                                                        const IndexPath& indexPath) {
    // The cast relies on this identifier being registered for KXComicCollectionCell by
    // adoptSource; a null cell is passed back unchanged.
    auto* cell = static_cast<KXComicCollectionCell*>(
        view->dequeueReusableCell(KXComicCollectionCell::kReuseIdentifier, indexPath));
    // An index beyond the list yields a null comic, and the dequeued cell is then returned
    // unfilled.
    const auto& comic = comics.value(indexPath.row);
    if (!cell || !comic)
        return cell;
    cell->titleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    cell->setBottomLine(comic->nickname.value_or(QString()), QString::number(comic->comments.value_or(0)),
                        likeCountText(*comic));
    // The row index travels in the button's tag, and earlier connections from this source are
    // dropped first: a recycled cell would otherwise call tapLike once for each time it had been
    // configured.
    cell->likeButton()->setTag(indexPath.row);
    cell->likeButton()->disconnect(this);
    connect(cell->likeButton(), &QAbstractButton::clicked, this,
            [this, button = cell->likeButton()] { tapLike(button->tag()); });
    cell->containerView()->setCornerRadius(5);
    cell->containerView()->setBorder(0.7, QColor("#e9e9e9"));
    // A non-zero has_like shows the filled heart, zero or absent the empty one.
    showPicture(cell->likeView(),
                comic->has_like.value_or(0) != 0 ? QStringLiteral("xin02") : QStringLiteral("xin01"));
    KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    return cell;
}

void KXComicCollectionDataSource::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    postFeaturedSelection(comics.value(indexPath.row));
}

void KXComicCollectionDataSource::tapLike(int index) {
    const std::shared_ptr<JSComic> comic = comics.value(index);
    // A liked comic sends nothing; the comic itself, not its index, is captured so the reply can
    // find it again.
    if (!comic || comic->has_like.value_or(0) != 0)
        return;
    KXFeedActions::like(
        comic, this,
        [this, comic](KXFeedActions::LikeOutcome outcome, auto) {
            // A Refused outcome leaves the cell as it was; any other outcome fills the heart and
            // shows the comic's likes field.
            if (outcome == KXFeedActions::LikeOutcome::Refused)
                return;
            // The reply names the comic, not the index it had: the grid may have been given other comics.
            if (collectionView) {
                // indexOf compares the shared pointers, so it finds this very object even if the
                // list was reordered: a comic moved from row 3 to row 0 updates row 0's cell, and
                // -1 (no longer listed) or a null cell updates nothing.
                const qsizetype at = comics.indexOf(comic);
                auto* cell =
                    at < 0 ? nullptr
                           : qobject_cast<KXComicCollectionCell*>(
                                 collectionView->cellForItemAtIndexPath(IndexPath::forItem(int(at), 0)));
                if (cell) {
                    showPicture(cell->likeView(), QStringLiteral("xin02"));
                    cell->setLikeCount(likeCountText(*comic));
                }
            }
        },
        KXFeedActions::LikeNotice::ComicBeLiked);
}

// Comic grid with likes: 5 between items, 8 between lines, 5 on the left and right; the static
// item size is computed before the base is built.
KXContainerCell::KXContainerCell(QWidget* parent)
    : KXFeedGridRow(kReuseIdentifier, collectionItemSize(), 5, 8, QMarginsF(5, 0, 5, 0), parent),
      m_source(adoptSource<KXComicCollectionCell>(new KXComicCollectionDataSource())) {}

QSizeF KXContainerCell::collectionItemSize() {
    return KXFeaturedSizes::containerItemSize(featuredScreenWidth());
}

// The list is copied into the source and the grid restarts at its first item.
void KXContainerCell::setComics(const KXComicList& comics) {
    m_source->comics = comics;
    reloadFromStart();
}

// The comic grid.

KXRecommendComicCell::KXRecommendComicCell(QWidget* parent)
    : CollectionViewCell(parent), m_background(new KXPanelView(Qt::white, 4, contentView())),
      m_image(new ImageView(m_background)), m_title(label(m_background, light(14), QColor("#2b2b2b"))) {
    setReuseIdentifier(kReuseIdentifier);
    m_background->setBorder(0.5, QColor("#E2E2E2"));
    m_background->setPassesTouches(true);                     // a tap on the tile selects it
    m_title->setProperty(LayoutAudit::kElidesByDesign, true); // one line: a long title ends in "…"
    // The cover is stretched to the image's frame, not cropped.
    m_image->setContentMode(ImageView::ContentMode::ScaleToFill);
}

void KXRecommendComicCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Cancelling the pending load keeps a picture requested for the tile's previous comic from
    // landing after the tile shows another.
    m_image->cancelCurrentImageLoad();
}

void KXRecommendComicCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_background->setGeometry(0, 0, w, h);
    // The bottom 33 points hold the title: a 150-high tile gives the image 117 and puts the
    // 26-high title at y 120; qMax keeps the image height from going negative on very short tiles.
    m_image->setGeometry(0, 0, w, qMax(0, h - 33));
    m_title->setGeometry(5, h - 30, w - 10, 26);
    // The title is elided again because the label's width has just changed.
    showTitle();
}

void KXRecommendComicCell::setTitle(const QString& title) {
    // The full title is kept so that a later resize elides from the original text, not from an
    // already shortened one.
    m_fullTitle = title;
    showTitle();
}

void KXRecommendComicCell::showTitle() {
    m_title->setText(m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, m_title->width()));
}

CollectionViewCell* KXRecomComicDataSource::cellForItemAtIndexPath(CollectionView* view,
                                                                   const IndexPath& indexPath) {
    auto* cell = static_cast<KXRecommendComicCell*>(
        view->dequeueReusableCell(KXRecommendComicCell::kReuseIdentifier, indexPath));
    const auto& comic = comics.value(indexPath.row);
    if (!cell || !comic)
        return cell;
    // setTitle rather than the label, so the title is elided to the tile's width.
    cell->setTitle(comic->title.value_or(QString()));
    KXUtil::setImageView(cell->comicImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    return cell;
}

void KXRecomComicDataSource::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // The analytics event is logged before the selection is posted.
    KXUtil::clickEvent(QStringLiteral("UM_H_BIG_TAPCOMIC"));
    postFeaturedSelection(comics.value(indexPath.row));
}

// Comic grid: 6.5 between items, 20 between lines, 10 on the left and right.
KXRecomComicContainCell::KXRecomComicContainCell(QWidget* parent)
    : KXFeedGridRow(kReuseIdentifier, collectionItemSize(), 6.5, 20, QMarginsF(10, 0, 10, 0), parent),
      m_source(adoptSource<KXRecommendComicCell>(new KXRecomComicDataSource())) {}

QSizeF KXRecomComicContainCell::collectionItemSize() {
    return KXFeaturedSizes::recomComicItemSize(featuredScreenWidth());
}

// The row height for count comics at the current screen width.
double KXRecomComicContainCell::calculateCellHeight(int count) {
    return KXFeaturedSizes::recomComicHeight(count, featuredScreenWidth());
}

void KXRecomComicContainCell::setComics(const KXComicList& comics) {
    m_source->comics = comics;
    reloadFromStart();
}

// The series grid.

KXComicNewCollectionViewCell::KXComicNewCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent), m_background(new KXPanelView(Qt::white, 6, contentView())),
      m_image(new ImageView(m_background)), m_title(label(m_background, light(13), QColor("#2b2b2b"))),
      m_intro(label(m_background, light(11), QColor("#939393"))) {
    setReuseIdentifier(kReuseIdentifier);
    m_background->setBorder(0.5, QColor("#E2E2E2"));
    m_background->setPassesTouches(true); // a tap on the tile selects it
    m_image->setContentMode(ImageView::ContentMode::ScaleToFill);
}

void KXComicNewCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // As in the comic tile, a load still pending for the previous series is cancelled.
    m_image->cancelCurrentImageLoad();
}

void KXComicNewCollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_background->setGeometry(0, 0, w, h);
    // The bottom 55 points hold two text lines: a 200-high tile gives the image 145, the title y
    // 150 and the summary y 172, each 20 high.
    m_image->setGeometry(0, 0, w, qMax(0, h - 55));
    m_title->setGeometry(6, h - 50, w - 12, 20);
    m_intro->setGeometry(6, h - 28, w - 12, 20);
}

CollectionViewCell* KXComicNewCollectionDataSource::cellForItemAtIndexPath(CollectionView* view,
                                                                           const IndexPath& indexPath) {
    auto* cell = static_cast<KXComicNewCollectionViewCell*>(
        view->dequeueReusableCell(KXComicNewCollectionViewCell::kReuseIdentifier, indexPath));
    // Items here are series, though the list is named comics.
    const auto& group = comics.value(indexPath.row);
    if (!cell || !group)
        return cell;
    cell->titleLabel()->setText(group->name.value_or(QString()));
    cell->introLabel()->setText(group->summary.value_or(QString()));
    KXUtil::setImageView(cell->comicImageView(), group->title_image.value_or(QString()),
                         QStringLiteral("Loading"));
    return cell;
}

void KXComicNewCollectionDataSource::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // The event depends on the category the row copied in setComics: a name containing "人气" logs
    // the HOTR event, while a null category or any other name logs the DR event.
    const bool hot = category && category->name.value_or(QString()).contains(QStringLiteral("人气"));
    KXUtil::clickEvent(hot ? QStringLiteral("UM_H_HOTR_TAPCOMIC") : QStringLiteral("UM_H_DR_TAPCOMIC"));
    postFeaturedSelection(comics.value(indexPath.row));
}

// Series grid: 15 between items, 20 between lines, 10 on the left and right.
KXSerialContainerCell::KXSerialContainerCell(QWidget* parent)
    : KXFeedGridRow(kReuseIdentifier, collectionItemSize(), 15, 20, QMarginsF(10, 0, 10, 0), parent),
      m_source(adoptSource<KXComicNewCollectionViewCell>(new KXComicNewCollectionDataSource())) {}

QSizeF KXSerialContainerCell::collectionItemSize() {
    return KXFeaturedSizes::serialItemSize(featuredScreenWidth());
}

double KXSerialContainerCell::calculateCellHeight(int count) {
    return KXFeaturedSizes::serialHeight(count, featuredScreenWidth());
}

void KXSerialContainerCell::setComics(const KXGroupList& groups) {
    // The category reaches the source only here, so setCategory must come before setComics; a
    // later setCategory has no effect until the next setComics.
    m_source->category = m_category;
    m_source->comics = groups;
    reloadFromStart();
}

// The activity tiles.

KXActivitySectionCell::KXActivitySectionCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent),
      m_collection(new CollectionView(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    m_collection->setScrollsToTop(false);
    // With scrolling off, tiles that do not fit the row's height cannot be reached.
    m_collection->setScrollEnabled(false);
    m_collection->setMinimumInteritemSpacing(15);
    m_collection->setMinimumLineSpacing(15);
    m_collection->setSectionInset(QMarginsF(10, 0, 10, 0));
    m_collection->registerCell(KXImageCollectionCell::kReuseIdentifier,
                               [] { return new KXImageCollectionCell(); });
    // Unlike the grid rows, this row is itself the grid's data source and delegate.
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
}

// The categories passed in are ignored; the height depends only on the screen width.
double KXActivitySectionCell::calculateCellHeightWith(const KXCategoryList&) {
    return KXFeaturedSizes::activityHeight(featuredScreenWidth());
}

void KXActivitySectionCell::setCategories(const KXCategoryList& categories) {
    m_categories = categories;
    // The grid counts, draws and selects by the derived tiles, so every index below refers to
    // m_tiles, not to m_categories.
    m_tiles = KXFeaturedSections::activityTiles(categories);
    m_collection->reloadData();
}

int KXActivitySectionCell::numberOfItemsInSection(CollectionView*, int) {
    return int(m_tiles.size());
}

CollectionViewCell* KXActivitySectionCell::cellForItemAtIndexPath(CollectionView* view,
                                                                  const IndexPath& indexPath) {
    auto* cell = static_cast<KXImageCollectionCell*>(
        view->dequeueReusableCell(KXImageCollectionCell::kReuseIdentifier, indexPath));
    const auto& tile = m_tiles.value(indexPath.row);
    // A missing cell or tile leaves the item blank.
    if (cell && tile)
        KXUtil::setImageView(cell->imageView(), tile->title_image.value_or(QString()),
                             QStringLiteral("BannerLoading"));
    return cell;
}

QSizeF KXActivitySectionCell::sizeForItemAtIndexPath(CollectionView*, const IndexPath&) {
    // Every tile has the same size.
    return KXFeaturedSizes::activityItemSize(featuredScreenWidth());
}

void KXActivitySectionCell::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    postFeaturedSelection(m_tiles.value(indexPath.row));
}

void KXActivitySectionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_collection->setGeometry(contentView()->rect());
}

// The drawing topics.

KXTopicContainerCell::KXTopicContainerCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    for (int i = 0; i < kSlots; ++i) {
        m_signs[i] = label(contentView(), light(16), QColor("#fc6970"));
        m_labels[i] = label(contentView(), light(16), QColor("#2b2b2b"));
        m_buttons[i] = new Button(Button::Type::Custom, contentView());
        m_buttons[i]->setObjectName(QStringLiteral("topicSlot%1").arg(i));
        m_buttons[i]->setTag(i);
        // The slot reads its tag at tap time; configCell sets the same value again.
        connect(m_buttons[i], &QAbstractButton::clicked, this,
                [this, i] { gotoDrawTopicVC(m_buttons[i]->tag()); });
        // All slots start hidden until configCell fills them.
        m_signs[i]->hide();
        m_labels[i]->hide();
        m_buttons[i]->hide();
    }
}

void KXTopicContainerCell::configCell(const QList<std::shared_ptr<JSDrawTopic>>& topics,
                                      SelectedBlock selectedBlock) {
    // An empty list returns early and keeps what the cell showed before, including the old topics
    // and block.
    if (topics.isEmpty())
        return;
    m_selectedBlock = std::move(selectedBlock);
    m_topics = topics;
    // Every slot is hidden first so a reused cell given fewer topics shows no stale slots: two
    // topics after four show slots 0 and 1 only.
    for (int i = 0; i < kSlots; ++i) {
        m_signs[i]->hide();
        m_labels[i]->hide();
        m_buttons[i]->hide();
    }
    for (int i = 0; i < kSlots && i < topics.size(); ++i) {
        m_signs[i]->show();
        m_labels[i]->show();
        m_buttons[i]->show();
        m_buttons[i]->setTag(i);
        // A null topic shows just "#".
        m_labels[i]->setText(
            QStringLiteral("#%1").arg(topics[i] ? topics[i]->topic_name.value_or(QString()) : QString()));
    }
}

void KXTopicContainerCell::gotoDrawTopicVC(int tag) {
    const std::shared_ptr<JSDrawTopic> topic = m_topics.value(tag);
    // A tag past the stored topics, or no block, does nothing.
    if (topic && m_selectedBlock)
        m_selectedBlock(topic);
}

void KXTopicContainerCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int half = contentView()->width() / 2;
    const int rowHeight = contentView()->height() / 2;
    // Slots: left top, left bottom, right top, right bottom.
    for (int i = 0; i < kSlots; ++i) {
        // Slots 0 and 1 form the left column, 2 and 3 the right: at 320 by 100, slot 3 sits at x
        // 160, y 50, its label at x 180, 130 wide, its 4×6 mark at (170, 72).
        const int x = (i < 2 ? 0 : half);
        const int y = (i % 2) * rowHeight;
        m_signs[i]->setGeometry(x + 10, y + rowHeight / 2 - 3, 4, 6);
        m_labels[i]->setGeometry(x + 20, y, half - 30, rowHeight);
        // The button, created after the labels, lies above them over the whole quadrant and takes
        // the tap.
        m_buttons[i]->setGeometry(x, y, half, rowHeight);
    }
}

// The banner.

KXAdvertisementCell::KXAdvertisementCell(QWidget* parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    // The carousel is built at the computed ad size, with an empty list and the values given here.
    const QSizeF size = getAdViewSize();
    m_adView = AdView::adScrollViewWithFrame(QRect(0, 0, int(size.width()), int(size.height())), {},
                                             QStringLiteral("BannerLoading"), 2, contentView());
    // Scroll-to-top is turned off only when the carousel has a scroll view.
    if (m_adView->adScrollView())
        m_adView->adScrollView()->setScrollsToTop(false);
    // bgView() creates the placeholder on this first call, and raise() puts it above the carousel.
    bgView()->raise();
}

QSizeF KXAdvertisementCell::getAdViewSize() {
    return KXFeaturedSizes::adViewSize(featuredScreenWidth());
}

ImageView* KXAdvertisementCell::bgView() {
    // Created on first call, sized to the content view and transparent to the mouse, so taps pass
    // to the carousel below.
    if (!m_bgView) {
        m_bgView = new ImageView(contentView());
        m_bgView->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        showPicture(m_bgView, QStringLiteral("BannerLoading"));
        m_bgView->setGeometry(contentView()->rect());
        m_bgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return m_bgView;
}

void KXAdvertisementCell::removeBgView() {
    if (m_bgView)
        m_bgView->deleteLater();
    // deleteLater defers destruction, so the pointer is cleared at once; layoutSubviews then skips
    // it and a later bgView() builds a fresh placeholder.
    m_bgView = nullptr;
}

void KXAdvertisementCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QSizeF size = getAdViewSize();
    // The carousel follows the computed ad size, not the content view, while the placeholder
    // follows the content view.
    m_adView->setGeometry(0, 0, int(size.width()), int(size.height()));
    if (m_bgView)
        m_bgView->setGeometry(contentView()->rect());
}
