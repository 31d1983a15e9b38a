/*
 * Lists the user's favourite comics in a paged table with pull-to-refresh, and loads the next page
 * when the list is dragged past its end. m_paging issues each request and must accept its answer.
 * An answer appends the page's ordinary comics, then its cloud comics, whose pointers go into
 * m_cloudComics so that removal picks the matching server call. A swipe removes the row at once
 * and puts it back if the server refuses. A tap opens the reader through a segue for comics with
 * document data, and otherwise the cloud comic screen. m_selectedIndexPath blocks taps while one
 * is being handled.
 */
#include "profile/FavouriteViewController.h"

#include "account/KXAccountManager.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "materials/KXDownloadManager.h"
#include "reader/H5ViewController.h"
#include "store/JSComic.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

// The test tag given to the empty-list cell.
constexpr int kEmptyTag = 6;
const QString kSegueShowManga = QStringLiteral("showMangaScreen");

} // namespace

FavouriteViewController::FavouriteViewController(QObject* parent) : BaseViewController(parent) {}

// With offset 500, visible height 600, inset 50 and content 1000, the left side is 1050; it counts
// as past the end only when kPullDistance is below 50.
bool FavouriteViewController::pulledPastEnd(double offsetY, double visibleHeight, double bottomInset,
                                            double contentHeight) {
    // Single precision, as the list's own arithmetic.
    return float(offsetY) + float(visibleHeight) - float(bottomInset) >
           float(contentHeight) + float(kPullDistance);
}

void FavouriteViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(KXLocalizedString("Favourite"));
    const QImage back = KXAppImage::named(QStringLiteral("BackButton"));
    // The back item uses its picture when that loads, and the localized "Back" text otherwise.
    auto pop = [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    };
    auto* item = back.isNull() ? new BarButtonItem(KXLocalizedString("Back"), pop)
                               : new BarButtonItem(QIcon(QPixmap::fromImage(back)), pop);
    item->setObjectName(QStringLiteral("favouriteBack"));
    navigationItem()->setLeftBarButtonItem(item);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("favouriteTable"));
    m_table->setGeometry(view()->rect());
    m_table->registerCell(FixedImageCell::kReuseIdentifier, [] { return new FixedImageCell(); });
    m_table->registerCell(KXEmptyTableViewCell::kReuseIdentifier, [] { return new KXEmptyTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // A pull asks for the first page again; the last call of this method does the same.
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { refresh(); });
    refresh();
}

void FavouriteViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(QStringLiteral("我的收藏"));
}

void FavouriteViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Each time the screen appears, the list jumps back to the top without animation.
    if (m_table)
        m_table->setContentOffset(QPointF(0, 0), false);
}

void FavouriteViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("我的收藏"));
}

void FavouriteViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Popped: the comic document it may have started is not wanted any more.
    if (!navigationController() || !navigationController()->viewControllers().contains(this))
        KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
}

void FavouriteViewController::refresh() {
    // When the paging gives no request, loadFavouriteComicList does nothing.
    loadFavouriteComicList(m_paging.startRefresh());
}

void FavouriteViewController::more() {
    // Once every page is in, no further request goes out.
    if (!m_paging.isAll())
        loadFavouriteComicList(m_paging.startNext());
}

void FavouriteViewController::loadFavouriteComicList(std::optional<KXListPaging::Request> request) {
    if (!request)
        return;
    // The page number comes from the paging, and the page size is kPageSize.
    const QVariantMap parameters{{QStringLiteral("page"), QString::number(request->page)},
                                 {QStringLiteral("pagesize"), QString::number(kPageSize)}};
    QPointer<FavouriteViewController> self = this;
    KXAPI::getFavouriteComicsData(
        [self, request = *request](QList<std::shared_ptr<JSComic>> comics,
                                   QList<std::shared_ptr<JSComic>> cloud, std::optional<KXError> error) {
            // An answer the paging does not take for this request is dropped without touching the
            // list.
            if (!self || !self->m_paging.take(request))
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                // On failure the list is left as it was, and only the refresh spinner stops.
                if (self->m_refresh)
                    self->m_refresh->endRefreshing();
                return;
            }
            // The end counts the page's comics only; its cloud comics ride along.
            self->m_paging.arrived(request, comics.size());
            // A refresh or the first answer starts a new list, and the cloud set is cleared with
            // it.
            if (request.refresh || !self->m_comics) {
                self->m_comics = QList<std::shared_ptr<JSComic>>();
                self->m_cloudComics.clear();
            }
            self->m_comics->append(comics);
            self->m_comics->append(cloud);
            // The set holds raw pointers; they stay valid while m_comics holds the shared
            // pointers.
            for (const std::shared_ptr<JSComic>& comic : std::as_const(cloud))
                self->m_cloudComics.insert(comic.get());
            self->reloadData();
        },
        parameters, {QStringLiteral("page"), QStringLiteral("pagesize")}, this);
}

void FavouriteViewController::reloadData() {
    if (m_table)
        m_table->reloadData();
    if (m_refresh) {
        // The refresh title shows the time of this reload.
        m_refresh->setTitles(QStringLiteral("%1 %2").arg(
                                 KXLocalizedString("Last Update:"),
                                 QDateTime::currentDateTime().toString(QStringLiteral("MMM d, h:mm ap"))),
                             QString(), QString());
        m_refresh->endRefreshing();
    }
}

int FavouriteViewController::numberOfRowsInSection(TableView*, int) {
    if (!m_comics)
        return 0;
    // Before the first answer there are no rows; a loaded empty list shows one placeholder row.
    return m_comics->isEmpty() ? 1 : int(m_comics->size());
}

TableViewCell* FavouriteViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (!m_comics || m_comics->isEmpty()) {
        auto* empty = qobject_cast<KXEmptyTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        if (empty)
            empty->setWhichTestTag(kEmptyTag);
        return empty;
    }
    auto* cell = qobject_cast<FixedImageCell*>(
        tableView->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
    // value() gives a null pointer for a row out of range, and the cell is then returned unfilled.
    const std::shared_ptr<JSComic> comic = m_comics->value(indexPath.row);
    if (!cell || !comic)
        return cell;
    cell->titleLabel()->setText(comic->title.value_or(QString()));
    const QString published = comic->published.value_or(QString());
    // The created date stands in when the published date is empty.
    cell->subtitileLabel()->setText(published.isEmpty() ? comic->created.value_or(QString()) : published);
    KXUtil::setImageView(cell->fixedImageView(), comic->title_image.value_or(QString()),
                         QStringLiteral("LoadingImage"));
    return cell;
}

double FavouriteViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder height is used only for a loaded empty list.
    return m_comics && m_comics->isEmpty() ? KXEmptyTableViewCell::cellHeight() : kRowHeight;
}

double FavouriteViewController::heightForHeaderInSection(TableView*, int) {
    return kHeaderHeight;
}

bool FavouriteViewController::canEditRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder row cannot be swiped.
    return m_comics && !m_comics->isEmpty();
}

QString FavouriteViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*,
                                                                                   const IndexPath&) {
    return KXLocalizedString("Unfavorite");
}

void FavouriteViewController::commitDeleteForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    removeComicFromFavorites(indexPath);
}

void FavouriteViewController::removeComicFromFavorites(const IndexPath& indexPath) {
    if (!m_comics || indexPath.row < 0 || indexPath.row >= m_comics->size())
        return;
    // The row goes away before the server answers.
    const std::shared_ptr<JSComic> comic = m_comics->takeAt(indexPath.row);
    const int row = indexPath.row;
    if (m_table)
        m_table->reloadData();
    // What the server accepted reaches the profile even when the list is gone.
    auto model = [comic](std::optional<KXError> error) {
        // Only a success clears the flag and lowers the profile's favourite count by one.
        if (error)
            return;
        comic->has_favorite = 0;
        KXAccountManager::moveFavoriteCount(-1);
    };
    QPointer<FavouriteViewController> self = this;
    auto screen = [self, comic, row](std::optional<KXError> error) {
        // Nothing is done on success or when the screen is gone.
        if (!error || !self)
            return;
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
        // The comic is still a favourite: it comes back where it was.
        if (self->m_comics) {
            // The row index is clamped, so with row 5 and a list now of 3 the comic goes to the
            // end.
            self->m_comics->insert(std::min<qsizetype>(row, self->m_comics->size()), comic);
            if (self->m_table)
                self->m_table->reloadData();
        }
    };
    const QVariantMap parameters{{QStringLiteral("comic_id"), QString::number(comic->comicId())}};
    // A cloud comic's favourite is kept apart on the server and has its own removal.
    if (m_cloudComics.contains(comic.get())) {
        // The comic leaves the cloud set now and returns to it in the second callback if the
        // removal fails.
        m_cloudComics.remove(comic.get());
        // Both callbacks get the same error: the first updates the model, the second the screen.
        KXAPI::CloundComicUnFavorite(parameters,
                                     {[model](auto, std::optional<KXError> error) { model(error); },
                                      [screen, self, comic](auto, std::optional<KXError> error) {
                                          if (error && self)
                                              self->m_cloudComics.insert(comic.get());
                                          screen(error);
                                      }},
                                     this);
        return;
    }
    // An ordinary comic is removed through the favourite_remove route.
    KXAPI::updateComicStauts(QStringLiteral("?m=Api&c=Comic&a=favorite_remove"), parameters,
                             {[model](auto, auto, std::optional<KXError> error) { model(error); },
                              [screen](auto, auto, std::optional<KXError> error) { screen(error); }},
                             this);
}

void FavouriteViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    // A selection that is still being handled blocks more taps, as do an unloaded or empty list.
    if (!m_comics || m_comics->isEmpty() || m_selectedIndexPath)
        return;
    m_selectedModel = m_comics->value(indexPath.row);
    if (!m_selectedModel)
        return;
    m_selectedIndexPath = indexPath;
    // Comics with document data open in the reader; the rest go to the cloud comic screen.
    if (!m_selectedModel->data_json.value_or(QString()).isEmpty()) {
        jumpToReadManga();
        return;
    }
    ViewController* page = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kNetCloudViewController);
    // Cleared before the push, so taps work again right away.
    m_selectedIndexPath.reset();
    if (!page || !navigationController())
        return;
    KXScreenHandoff::handOff(page, &KXComicReceiver::onJSComicIDUpdated, m_selectedModel->comicId());
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(page, true);
}

void FavouriteViewController::jumpToReadManga() {
    // Cleared before the segue, for the same reason.
    m_selectedIndexPath.reset();
    performSegue(kSegueShowManga, this);
}

void FavouriteViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != kSegueShowManga || !m_selectedModel)
        return;
    ViewController* reader = segue.destinationViewController();
    reader->setHidesBottomBarWhenPushed(true);
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicIDUpdated, m_selectedModel->comicId());
    // The reader is told to open the comic in "published" mode.
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicModeUpdated, QStringLiteral("published"));
    // One reader on the stack: an older one goes.
    if (NavigationController* navigation = navigationController()) {
        const QList<ViewController*> stack =
            KXUtil::filterClass(&H5ViewController::staticMetaObject, navigation->viewControllers());
        // The stack is replaced, without animation, only when the filter changed it.
        if (stack != navigation->viewControllers())
            navigation->setViewControllers(stack, false);
    }
}

void FavouriteViewController::scrollViewDidEndDragging(ScrollView* scrollView, bool) {
    // Only the list's own drags count, and only while pages remain.
    if (!m_table || scrollView != m_table || m_paging.isAll())
        return;
    if (pulledPastEnd(m_table->contentOffset().y(), m_table->height(), m_table->contentInset().bottom(),
                      m_table->contentSize().height()))
        more();
}
