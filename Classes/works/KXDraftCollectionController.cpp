/*
 * Runs the "My Draft" grid. Drafts are read from the local store, and server pages are fetched and
 * written into that store, after which the list is read from the store again. The right bar button
 * moves between browsing and a selection mode. In selection mode the chosen drafts are deleted on
 * the server, but only those the server knows; they are then removed from the device, the
 * profile's comic count is lowered and a profile-change notification is posted. A tap while
 * browsing first merges the built-in packages if needed, then fetches the draft's document, then
 * performs the draw segue, whose preparation hands the draft to the editor.
 */
#include "works/KXDraftCollectionController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksCells.h"
#include "works/KXWorksDocument.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksScreens.h"
#include "works/KXWorksStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>

KXDraftCollectionController::KXDraftCollectionController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("My Draft"));
}

// The layout handler both places the grid and reloads it, because every cell size is computed from
// the grid's width and must be asked again after a resize.
void KXDraftCollectionController::loadView() {
    auto* root = new LayoutView;
    m_grid = new CollectionView(root);
    m_grid->setObjectName(QStringLiteral("draftGrid"));
    m_grid->setAutoFillBackground(true);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_grid->setPalette(palette);
    root->setLayoutHandler([this, root] {
        m_grid->setGeometry(root->rect());
        m_grid->reloadData();
    });
    setView(root);
}

// The refresh control asks for the first server page, while the load-more control asks for the
// page after the drafts already listed.
void KXDraftCollectionController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_grid->registerCell(KXComicManageCollectionCell::kIdentifier,
                         [] { return new KXComicManageCollectionCell; });
    m_grid->registerCell(KXEmptyCollectionCell::kIdentifier, [] { return new KXEmptyCollectionCell; });
    m_grid->setMinimumInteritemSpacing(10);
    m_grid->setMinimumLineSpacing(10);
    m_grid->setSectionInset(QMarginsF(10, 10, 10, 0));
    m_grid->setAlwaysBounceVertical(true);
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    m_refresh = new RefreshControl(m_grid);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { loadUserDraftComicList(true); });
    m_loadMore = new LoadMoreControl(m_grid);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { loadUserDraftComicList(false); });
    updateBarButtonStatus();
}

// Called after every change of m_editingMode, so the pull-to-refresh and load-more controls cannot
// start a server load while drafts are being chosen.
void KXDraftCollectionController::updateControls() {
    // The controls belong to browsing; the selection mode hides them.
    m_refresh->setVisible(!m_editingMode);
    m_loadMore->setVisible(!m_editingMode);
}

// Each appearance rereads the store, so drafts saved or deleted elsewhere show without a server
// round trip.
void KXDraftCollectionController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    fetchDraftDataLocal(false);
}

// With fromServer false, fewer drafts than one page (kPageSize is 100) also triggers a server
// load. The server callback passes true, so reading the store after a page arrives never chains
// into another load.
void KXDraftCollectionController::fetchDraftDataLocal(bool fromServer) {
    m_draftComics = KXWorksStore::drafts();
    m_countOfOnlyInLocal = KXWorksStore::countOnlyInLocal(m_draftComics);
    m_grid->reloadData();
    updateBarButtonStatus();
    if (!fromServer && m_draftComics.size() < kPageSize)
        loadUserDraftComicList(false);
}

void KXDraftCollectionController::loadUserDraftComicList(bool refresh) {
    // Only a load-more request that finds nothing left and no page in flight ends here with the
    // "That's all." toast; a refresh always goes on.
    if (!refresh && !m_paging.isLoading() && m_paging.isAll()) {
        m_loadMore->endLoading();
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        return;
    }
    // A refresh drops a page still on its way; a next page waits for the one out.
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    // No request object means the paging refused to start one, for example a next page while
    // another is still out, so nothing is sent.
    if (!request)
        return;
    // The offset depends on whether this is a refresh, how many drafts are listed and how many of
    // them exist only on this device.
    const qint64 offset = KXWorksRules::draftOffset(refresh, m_draftComics.size(), m_countOfOnlyInLocal);
    QPointer<KXDraftCollectionController> self(this);
    KXAPI::getUserComicsData(
        [self, request = *request](QJsonValue data, std::optional<KXError> error) {
            // Drops the answer if the screen is gone or the paging no longer accepts this request,
            // such as a next page overtaken by a refresh.
            if (!self || !self->m_paging.take(request))
                return;
            const QJsonArray list = data.toObject().value("comic_list").toArray();
            // Only a successful answer counts towards paging; a failed page leaves the paging
            // state as it was, apart from take, so the same page can be asked again.
            if (!error)
                self->m_paging.arrived(request, list.size());
            if (request.refresh)
                self->m_refresh->endRefreshing();
            self->m_loadMore->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // The load-more footer stays only while full pages come.
            self->m_loadMore->setHidden(self->m_paging.isAll() || self->m_editingMode);
            // Received drafts go into the store first, then the grid is rebuilt from the store, so
            // server and device-only drafts appear in one list.
            if (!list.isEmpty()) {
                KXComic::updateWithData(list, KXCoreDataController::mainContext());
                self->fetchDraftDataLocal(true);
            }
        },
        {{"group_id", "0"},
         {"offset", QString::number(offset)},
         {"order", "DESC"},
         {"page", "1"},
         {"pagesize", QString::number(kPageSize)},
         {"state", "0"}},
        {"group_id", "offset", "order", "page", "pagesize", "state"}, this);
}

// Browsing shows "Select"; in selection mode the title is "Cancel" with nothing chosen and
// "Delete" with at least one draft chosen.
QString KXDraftCollectionController::rightBarTitle() const {
    if (!m_editingMode)
        return KXLocalizedString("Select");
    return KXLocalizedString(m_selected.isEmpty() ? "Cancel" : "Delete");
}

// With no drafts the button is disabled, so selection mode cannot be entered on an empty grid.
bool KXDraftCollectionController::rightBarEnabled() const {
    return !m_draftComics.isEmpty();
}

// A new bar item replaces the old one on every call; this is how the title and the enabled state
// follow the current mode and selection.
void KXDraftCollectionController::updateBarButtonStatus() {
    auto* item = new BarButtonItem(
        rightBarTitle(), [this] { onEdit(); }, this);
    item->setObjectName(QStringLiteral("draftEditButton"));
    item->setEnabled(rightBarEnabled());
    navigationItem()->setRightBarButtonItem(item);
}

// Covers three cases: entering selection mode, deleting the chosen drafts, or, in selection mode
// with nothing chosen, leaving it. The delete path returns early because deleteSelectedModels
// rebuilds the grid and bar itself after it succeeds.
void KXDraftCollectionController::onEdit() {
    if (!m_editingMode) {
        KXUtil::clickEvent(QStringLiteral("UM_C_DR_SELECTED"));
        m_editingMode = true;
    } else if (!m_selected.isEmpty()) {
        KXUtil::clickEvent(QStringLiteral("UM_C_DR_DELETE"));
        deleteSelectedComics();
        return;
    } else {
        m_editingMode = false;
    }
    m_grid->reloadData();
    updateBarButtonStatus();
    updateControls();
}

// Only drafts the server knows are sent: not device-only and with a positive id. For example,
// three chosen drafts where one is device-only send "12,15". If no draft qualifies, the drafts are
// deleted on the device at once.
void KXDraftCollectionController::deleteSelectedComics() {
    QStringList ids;
    for (const auto& comic : m_selected)
        if (!comic->onlyInLocal() && comic->comic_id().toLongLong() > 0)
            ids.append(QString::number(comic->comic_id().toLongLong()));
    if (ids.isEmpty()) {
        deleteSelectedModels();
        return;
    }
    QPointer<KXDraftCollectionController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_del"), {{"id", ids.join(QLatin1Char(','))}},
        [self](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                // Nothing is deleted here; the selection stays for another try.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // Device deletion happens only after the server accepted the request, so the server
            // never keeps a draft the device has dropped.
            self->deleteSelectedModels();
        },
        this);
}

void KXDraftCollectionController::deleteSelectedModels() {
    // The selection is copied before it is cleared, and that copy drives both the list removal and
    // the store deletion.
    const QList<std::shared_ptr<KXComic>> gone = m_selected;
    for (const auto& comic : gone)
        m_draftComics.removeAll(comic);
    m_countOfOnlyInLocal = KXWorksStore::countOnlyInLocal(m_draftComics);
    KXWorksStore::deleteComics(gone);
    if (auto profile = Settings::getUserProfile())
        profile->comic_count = qMax<qint64>(0, profile->comic_count.value_or(0) - gone.size());
    m_selected.clear();
    m_editingMode = false;
    m_grid->reloadData();
    updateBarButtonStatus();
    updateControls();
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

int KXDraftCollectionController::numberOfItemsInSection(CollectionView*, int) {
    // An empty list still yields one item, the placeholder cell built in cellForItemAtIndexPath.
    return m_draftComics.isEmpty() ? 1 : int(m_draftComics.size());
}

CollectionViewCell* KXDraftCollectionController::cellForItemAtIndexPath(CollectionView* view,
                                                                        const IndexPath& indexPath) {
    if (m_draftComics.isEmpty())
        return view->dequeueReusableCell(KXEmptyCollectionCell::kIdentifier, indexPath);
    auto* cell = static_cast<KXComicManageCollectionCell*>(
        view->dequeueReusableCell(KXComicManageCollectionCell::kIdentifier, indexPath));
    // Each cell's mode and check mark are set again here, because cells are reused and may carry
    // the state of another draft.
    const auto& comic = m_draftComics.at(indexPath.row);
    cell->titleLabel()->setText(comic->title());
    KXUtil::setCoverImageView(cell->titleImageView(), comic->title_image(), QString());
    cell->setSelectingMode(m_editingMode, false);
    cell->setSelectedStatus(m_selected.contains(comic));
    // The pressed cell is found again through its current item.
    cell->setLongPressBlock([this, cell] {
        if (const auto ip = m_grid->indexPathForItemAtPoint(cell->geometry().center()))
            draftLongPress(ip->row);
    });
    return cell;
}

QSizeF KXDraftCollectionController::sizeForItemAtIndexPath(CollectionView* view, const IndexPath&) {
    // The placeholder is 20 narrower than the grid, matching the 10-point left and right section
    // insets set in viewDidLoad.
    return m_draftComics.isEmpty() ? KXWorksRules::emptyCellSize(view->width() - 20)
                                   : KXWorksRules::comicCellSize(view->width());
}

void KXDraftCollectionController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    // Taps on the placeholder, or on a row the list no longer holds, do nothing.
    if (m_draftComics.isEmpty() || indexPath.row >= m_draftComics.size())
        return;
    const auto& comic = m_draftComics.at(indexPath.row);
    if (m_editingMode) {
        if (m_selected.contains(comic))
            m_selected.removeAll(comic);
        else
            m_selected.append(comic);
        // Only the tapped cell is updated, not the whole grid. The bar is rebuilt because its
        // title switches between "Cancel" and "Delete" as the selection empties or fills.
        if (auto* cell =
                qobject_cast<KXComicManageCollectionCell*>(m_grid->cellForItemAtIndexPath(indexPath)))
            cell->setSelectedStatus(m_selected.contains(comic));
        updateBarButtonStatus();
        return;
    }
    KXUtil::clickEvent(QStringLiteral("UM_C_DR_TAPCOMIC"));
    // Drafts cannot be opened while an import is running.
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(
            KXLocalizedString("Packages are still being downloaded, please wait ..."));
        return;
    }
    if (m_opening || isMergingPackages())
        return; // a second tap while the first one opens
    // The draft is kept in m_editModel so that a retry after the package merge, and the segue
    // preparation, use the same model.
    m_editModel = comic;
    openEditModel();
}

void KXDraftCollectionController::openEditModel() {
    // Until the built-in packages are merged, the merge cover and merger are created once, and
    // openEditModel is called again from the merge's completion.
    if (!Settings::getDIYMergeStatus()) {
        if (!m_packageMerge) {
            m_mergeCover = new KXPackageMergeCover(this);
            m_packageMerge = new KXPackageMerge(*m_mergeCover, this);
        }
        // The editor needs the built-in packages merged; it opens once they are.
        QPointer<KXDraftCollectionController> self(this);
        m_packageMerge->merge([self] {
            if (self)
                self->openEditModel();
        });
        return;
    }
    // m_opening stays true until the document fetch answers, which blocks further taps in
    // didSelectItemAtIndexPath. A failed fetch clears the flag without leaving the screen.
    m_opening = true;
    QPointer<KXDraftCollectionController> self(this);
    KXWorksDocument::fetch(this, m_editModel ? m_editModel->data_json() : QString(), [self](bool fetched) {
        self->m_opening = false;
        if (fetched)
            self->performSegue(KXWorksScreens::kSegueDraw, self);
    });
}

void KXDraftCollectionController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    // The draw screen receives the draft through its record-receiver entry; with no model set,
    // nothing is handed over.
    if (m_editModel)
        KXScreenHandoff::handOff(segue.destinationViewController(),
                                 &KXDrawRecordReceiver::onComicModelUpdated, m_editModel);
}

void KXDraftCollectionController::draftLongPress(int item) {
    if (m_editingMode)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_C_DR_LONGTAP"));
    // Index bounds are checked after the click event is logged, so a press on the placeholder is
    // still counted.
    if (item < 0 || item >= m_draftComics.size())
        return;
    // The draft itself is captured rather than its index, so if the list changes before the alert
    // is answered, the wrong draft cannot be hit.
    const std::shared_ptr<KXComic> comic = m_draftComics.at(item);
    QPointer<KXDraftCollectionController> self(this);
    KXUtil::showBAlertWith(KXLocalizedString("Delete the comic?"), QString(), KXLocalizedString("Cancel"),
                           KXLocalizedString("OK"), [self, comic](int index, const QString&, bool) {
                               if (!self)
                                   return;
                               // Button index 1 is "OK"; any other answer counts as a cancel.
                               if (index != 1) {
                                   KXUtil::clickEvent(QStringLiteral("UM_C_DR_CANCELD"));
                                   return;
                               }
                               KXUtil::clickEvent(QStringLiteral("UM_CREATE_DELE"));
                               KXUtil::clickEvent(QStringLiteral("UM_C_DR_SURED"));
                               // The draft still listed, and it alone.
                               if (!self->m_draftComics.contains(comic))
                                   return;
                               // Any earlier selection is replaced, so the shared delete path
                               // removes exactly this draft.
                               self->m_selected = {comic};
                               self->deleteSelectedComics();
                           });
}
