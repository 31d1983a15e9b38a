/*
 * Drives a paged comic grid for one position ID. viewDidLoad builds the grid and asks for the
 * first page, and the load-more control asks for each later one. KXListPaging decides whether a
 * page may be requested and whether a reply still counts. Accepted pages are split into day
 * sections and appended to m_comics, which the data-source methods read by section and row.
 * Selection opens the reader or the cloud-comic page, and the heart sends a like, then repaints
 * whichever visible cell holds that comic.
 */
#include "feeds/KXSubfieldController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "feeds/KXFeedActions.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsLogic.h"
#include "ui/Button.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "uikit/KXCollectionReusableView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QPalette>

using namespace KXFeedViews;

KXSubfieldController::KXSubfieldController(QObject* parent) : BaseViewController(parent) {}

QSizeF KXSubfieldController::collectionItemSize() {
    // The item size follows the whole screen's width, not this view's width.
    return KXFeaturedSizes::containerItemSize(Screen::size().width());
}

void KXSubfieldController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_collection = new CollectionView(view());
    m_collection->setObjectName(QStringLiteral("subfieldGrid"));
    fill(view(), m_collection);
    m_collection->setAutoFillBackground(true);
    QPalette palette = m_collection->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_collection->setPalette(palette);
    m_collection->setItemSize(collectionItemSize());
    m_collection->setMinimumInteritemSpacing(5);
    m_collection->setMinimumLineSpacing(8);
    m_collection->setSectionInset(QMarginsF(5, 0, 5, 0));
    // Day headers are 50 high and take the view's width as it is at load time.
    m_collection->setHeaderReferenceSize(QSizeF(view()->width(), 50));
    m_collection->registerCell(KXComicCollectionCell::kReuseIdentifier,
                               [] { return new KXComicCollectionCell(); });
    m_collection->registerSupplementaryView(CollectionView::kSectionHeader,
                                            KXCollectionReusableView::kReuseIdentifier,
                                            [] { return new KXCollectionReusableView(); });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    m_collection->show();
    m_comics.clear();
    m_loadMore = new LoadMoreControl(m_collection);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &KXSubfieldController::loadNextPage);
    // The first page is requested at once. Later pages come from the load-more control when the
    // grid reaches its end.
    loadNextPage();
}

void KXSubfieldController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXSubfieldController::loadNextPage() {
    // Without a position, or after the last page, the footer's loading state is still ended so it
    // does not wait on a request that never goes out.
    if (m_categoryID.isEmpty() || m_paging.isAll()) {
        if (m_loadMore)
            m_loadMore->endLoading();
        return;
    }
    const auto request = m_paging.startNext();
    if (!request)
        return; // the page on its way ends the footer
    // The request is copied into the callback so the reply can be matched against what the paging
    // expects when it returns.
    auto done = [this, request = *request](QList<std::shared_ptr<JSComic>> comics,
                                           std::optional<KXError> error) {
        pageArrived(request, comics, error);
    };
    const QString page = QString::number(request->page);
    const QString size = QString::number(kPageSize);
    // Cloud grids query by pos_id and the others by id. Both send the same page number and a page
    // size of 5.
    if (m_isClound)
        KXAPI::getCloundComicList({{"pos_id", m_categoryID}, {"page", page}, {"pagesize", size}}, done, this);
    else
        KXAPI::getMoreComicOfCategoryWith({{"id", m_categoryID}, {"page", page}, {"pagesize", size}}, done,
                                          this);
}

void KXSubfieldController::pageArrived(const KXListPaging::Request& request,
                                       const QList<std::shared_ptr<JSComic>>& comics,
                                       const std::optional<KXError>& error) {
    // A reply the paging no longer accepts is dropped before it touches the grid.
    if (!m_paging.take(request))
        return;
    // Only an empty page ends the grid.
    if (!error)
        m_paging.arrived(request, comics.isEmpty(), !comics.isEmpty());
    m_loadMore->endLoading();
    // On failure only the error is shown; the paging has not been told that the page arrived.
    if (error) {
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
        return;
    }
    if (!comics.isEmpty()) {
        m_loadMore->show();
        // Each page's day groups are added as new sections after those already shown. None of them
        // is merged into the last existing section.
        m_comics.append(KXDaySections::group(comics));
        m_collection->reloadData();
        return;
    }
    // An empty page ends the grid: the note shows once and the footer is switched off.
    KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
    KXFeedViews::switchLoadMore(m_loadMore, false);
}

int KXSubfieldController::numberOfSectionsInCollectionView(CollectionView*) {
    return int(m_comics.size());
}

int KXSubfieldController::numberOfItemsInSection(CollectionView*, int section) {
    // value() turns a section out of range into an empty list, so that section has zero items.
    return int(m_comics.value(section).size());
}

CollectionViewCell* KXSubfieldController::cellForItemAtIndexPath(CollectionView* view,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<KXComicCollectionCell*>(
        view->dequeueReusableCell(KXComicCollectionCell::kReuseIdentifier, indexPath));
    const auto comic = m_comics.value(indexPath.section).value(indexPath.row);
    // If the cell or the comic is missing, the cell is returned as dequeued and left unfilled.
    if (!cell || !comic)
        return cell;
    cell->titleLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
    cell->setBottomLine(comic->nickname.value_or(QString()), QString::number(comic->comments.value_or(0)),
                        QString::number(comic->likes.value_or(0)));
    showPicture(cell->likeView(),
                comic->has_like.value_or(0) != 0 ? QStringLiteral("xin02") : QStringLiteral("xin01"));
    // Without this, a reused cell would keep its earlier connections and call tapLike once for
    // each time it was filled.
    cell->likeButton()->disconnect(this);
    // The button names its comic by the cell's place when it is tapped, not when it was filled.
    connect(cell->likeButton(), &QAbstractButton::clicked, this, [this, cell] {
        for (const IndexPath& path : m_collection->indexPathsForVisibleItems())
            if (m_collection->cellForItemAtIndexPath(path) == cell)
                tapLike(path);
    });
    KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    return cell;
}

ReusableView* KXSubfieldController::viewForSupplementaryElementOfKind(CollectionView* view,
                                                                      const QString& kind,
                                                                      const IndexPath& indexPath) {
    auto* header = static_cast<KXCollectionReusableView*>(
        view->dequeueReusableSupplementaryView(kind, KXCollectionReusableView::kReuseIdentifier, indexPath));
    if (!header)
        return nullptr;
    showPicture(header->iconView(), QStringLiteral("标题线"));
    styleLabel(header->titleLAbel(), Fonts::systemFont(12), QColor("#939393"));
    header->titleLAbel()->setText(KXDaySections::heading(m_comics.value(indexPath.section)));
    return header;
}

void KXSubfieldController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // Taps are ignored while a selection is being handled. Both paths below clear it again.
    if (m_selectedIndexPath)
        return;
    const auto comic = m_comics.value(indexPath.section).value(indexPath.row);
    if (!comic)
        return;
    m_selectedIndexPath = indexPath;
    KXUtil::clickEvent(QStringLiteral("UM_RECOM_TO_COMIC"));
    // A comic with data_json opens straight in the reader. One without it is handed by ID to the
    // cloud-comic page. The choice rests on data_json, not on isClound.
    if (!comic->data_json.value_or(QString()).isEmpty()) {
        m_selectedIndexPath.reset();
        KXFeedRoutes::openReader(this, comic->comicId());
        return;
    }
    ViewController* page = KXFeedRoutes::make(KXScreenIds::kNetCloudViewController);
    KXScreenHandoff::handOff(page, &KXComicReceiver::onJSComicIDUpdated, comic->comicId());
    KXFeedRoutes::push(this, page);
    m_selectedIndexPath.reset();
}

void KXSubfieldController::tapLike(const IndexPath& indexPath) {
    const auto comic = m_comics.value(indexPath.section).value(indexPath.row);
    // A comic that is already liked, or a place with no comic, sends nothing.
    if (!comic || comic->has_like.value_or(0) != 0)
        return;
    KXFeedActions::like(
        comic, this,
        [this, comic](KXFeedActions::LikeOutcome outcome, auto) {
            // Only a refused like leaves the cells alone; every other outcome repaints the heart.
            if (outcome == KXFeedActions::LikeOutcome::Refused)
                return;
            // When the reply comes, the comic is found by pointer across every section instead of
            // relying on the place that was tapped.
            for (int s = 0; s < m_comics.size(); ++s) {
                const qsizetype at = m_comics[s].indexOf(comic);
                if (at < 0)
                    continue;
                // A comic with no cell on screen is skipped here.
                if (auto* cell = qobject_cast<KXComicCollectionCell*>(
                        m_collection->cellForItemAtIndexPath(IndexPath::forItem(int(at), s)))) {
                    showPicture(cell->likeView(), QStringLiteral("xin02"));
                    cell->setLikeCount(QString::number(comic->likes.value_or(0)));
                }
            }
        },
        KXFeedActions::LikeNotice::ComicBeLiked);
}
