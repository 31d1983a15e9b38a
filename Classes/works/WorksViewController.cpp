// The works list's life, its two pages loaded from the store and the server, the tables' rows and
// the swipe actions (delete a draft or a series, unpublish a comic). Row taps, sheets, sync and
// shares are WorksViewControllerActions.cpp; series names and covers WorksViewControllerSeries.cpp.
#include "works/WorksViewController.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "ui/Button.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/LayoutView.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksListLayout.h"
#include "works/KXWorksRules.h"
#include "works/KXWorksStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

// Sets only the title; the segment buttons and both tables are built later, in loadView.
WorksViewController::WorksViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("My Works"));
}

// Builds two segment buttons (index 0 Draft, index 1 Published) and two tables that share one
// frame. No geometry is set here: the layout handler runs layoutPages on each layout pass, so
// frames follow the root's size.
void WorksViewController::loadView() {
    auto* root = new LayoutView;
    for (int i = 0; i < 2; ++i) {
        auto* button = new Button(Button::Type::Custom, root);
        button->setObjectName(i == 0 ? QStringLiteral("worksDraftSegment")
                                     : QStringLiteral("worksPublishedSegment"));
        button->setTitle(KXLocalizedString(i == 0 ? "Draft" : "Published"));
        // The index is captured by value, so each button selects its own page.
        connect(button, &Button::clicked, this, [this, i] { selectPage(i); });
        m_segments.append(button);
    }
    m_draftTable = new TableView(TableView::Style::Plain, root);
    m_draftTable->setObjectName(QStringLiteral("worksDraftTable"));
    m_publishedTable = new TableView(TableView::Style::Plain, root);
    m_publishedTable->setObjectName(QStringLiteral("worksPublishedTable"));
    root->setLayoutHandler([this] { layoutPages(); });
    setView(root);
}

// Both tables get the same page frame, and only the one matching m_page is visible, so switching
// pages just swaps visibility. The selected segment's title is #fc6970 and the other's is #999999.
void WorksViewController::layoutPages() {
    QWidget* root = view();
    const int w = root->width();
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments.at(i)->setGeometry(KXWorksListLayout::segmentFrame(i, w));
        m_segments.at(i)->setTitleColor(
            QColor(i == m_page ? QStringLiteral("#fc6970") : QStringLiteral("#999999")));
    }
    const QRect page = KXWorksListLayout::pageFrame(root->size());
    m_draftTable->setGeometry(page);
    m_publishedTable->setGeometry(page);
    m_draftTable->setVisible(m_page == 0);
    m_publishedTable->setVisible(m_page == 1);
}

void WorksViewController::selectPage(int page) {
    // Any value other than 0 becomes 1, so m_page is always 0 or 1. That holds for the visibility
    // checks in layoutPages and the Published-only rule in updateAddGroupButton.
    m_page = page == 0 ? 0 : 1;
    KXUtil::clickEvent(m_page == 0 ? QStringLiteral("UM_ME_PRECLIKE") : QStringLiteral("UM_ME_DONE_CLICK"));
    layoutPages();
    // Runs after m_page changes, so the New Group button follows the page just shown.
    updateAddGroupButton();
}

void WorksViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Both tables are wired the same way. drafts picks which load method, paging state and control
    // members each table's refresh and load-more controls drive.
    for (TableView* table : {m_draftTable, m_publishedTable}) {
        table->registerCell(FixedImageCell::kReuseIdentifier, [] { return new FixedImageCell; });
        table->setDataSource(this);
        table->setDelegate(this);
        const bool drafts = table == m_draftTable;
        table->setAlwaysBounceVertical(true); // a short list is pulled too
        auto* refresh = new RefreshControl(table);
        connect(refresh, &RefreshControl::refreshRequested, this,
                [this, drafts] { drafts ? loadUserDraftComicList(true) : loadUserPublishedComicList(true); });
        auto* more = new LoadMoreControl(table);
        connect(more, &LoadMoreControl::loadMoreRequested, this, [this, drafts, more] {
            // Once the paging state reports everything loaded, no request is sent. The spinner is
            // stopped and a toast is shown instead.
            if ((drafts ? m_draftPaging : m_publishedPaging).isAll()) {
                more->endLoading();
                KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
                return;
            }
            drafts ? loadUserDraftComicList(false) : loadUserPublishedComicList(false);
        });
        (drafts ? m_draftRefresh : m_publishedRefresh) = refresh;
        (drafts ? m_draftMore : m_publishedMore) = more;
    }
    // The button is created before its enabled state is set from the current page by
    // updateAddGroupButton.
    m_addGroupBtn = new BarButtonItem(
        KXLocalizedString("New Group"), [this] { onAdd(); }, this);
    m_addGroupBtn->setObjectName(QStringLiteral("addGroupBtn"));
    navigationItem()->setRightBarButtonItem(m_addGroupBtn);
    updateAddGroupButton();
    // Called with false, so a store holding fewer than kPageSize items also asks the server for a
    // first page on load.
    fetchDraftDataLocal(false);
    fetchPublishDataLocal(false);
}

// A series is made from the Published page only.
void WorksViewController::updateAddGroupButton() {
    if (m_addGroupBtn)
        m_addGroupBtn->setEnabled(m_page == 1);
}

void WorksViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("我的作品"));
    // A comic changed in the editor or the series screens shows when the user comes back.
    fetchDraftDataLocal(true);
    // true means the store is re-read without asking the server, so each return to the screen
    // costs no request.
    fetchPublishDataLocal(true);
}

// ---- the store and the server ----

void WorksViewController::stopListControls(RefreshControl* refresh, LoadMoreControl* more) {
    // Either control may be null. A refresh is ended only while it is spinning; a load-more is
    // always told to end.
    if (refresh && refresh->isRefreshing())
        refresh->endRefreshing();
    if (more)
        more->endLoading();
}

// Re-reads the drafts from the store and counts the ones that exist only locally (that count feeds
// the next page's offset). When called from a server reply, afterServer is true, so a short reply
// cannot start another request.
void WorksViewController::fetchDraftDataLocal(bool afterServer) {
    m_draftComics = KXWorksStore::drafts();
    m_countOfOnlyInLocal = KXWorksStore::countOnlyInLocal(m_draftComics);
    m_draftTable->reloadData();
    if (!afterServer && m_draftComics.size() < kPageSize)
        loadUserDraftComicList(false);
}

void WorksViewController::fetchPublishDataLocal(bool afterServer) {
    // The Published page lists only comics outside any series; the series themselves are read
    // separately into m_groups.
    m_publishedComics = KXWorksStore::publishedOutsideSeries();
    m_groups = KXWorksStore::series();
    m_publishedTable->reloadData();
    if (!afterServer && m_publishedComics.size() < kPageSize)
        loadUserPublishedComicList(false);
}

void WorksViewController::loadUserDraftComicList(bool refresh) {
    // A refresh drops a page still on its way; a next page waits for the one out.
    const auto request = refresh ? m_draftPaging.startRefresh() : m_draftPaging.startNext();
    // No request token means the paging state refused this load, and nothing is sent.
    if (!request)
        return;
    // The offset comes from KXWorksRules::draftOffset, using the listed drafts and the local-only
    // count. A refresh and a next page get their offsets from it alike.
    const qint64 offset = KXWorksRules::draftOffset(refresh, m_draftComics.size(), m_countOfOnlyInLocal);
    // Held weakly, so a reply that arrives after the controller is gone does nothing.
    QPointer<WorksViewController> self(this);
    KXAPI::getUserComicsData(
        [self, request = *request](QJsonValue data, std::optional<KXError> error) {
            // A reply the paging state no longer accepts for this request is dropped before it
            // touches the controls or the list.
            if (!self || !self->m_draftPaging.take(request))
                return;
            const QJsonArray list = data.toObject().value("comic_list").toArray();
            // The page's size is recorded only on success. A failed page is not counted, so the
            // end of the list is judged only from real replies.
            if (!error)
                self->m_draftPaging.arrived(request, list.size());
            // The spinners stop on success and on failure alike, before the error check.
            self->stopListControls(self->m_draftRefresh, self->m_draftMore);
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // An empty page leaves the table as it is. Otherwise the comics are merged into the
            // main context and re-read with afterServer true.
            if (!list.isEmpty()) {
                KXComic::updateWithData(list, KXCoreDataController::mainContext());
                self->fetchDraftDataLocal(true);
            }
        },
        {{"group_id", "0"},
         {"offset", QString::number(offset)},
         {"page", "1"},
         {"pagesize", QString::number(kPageSize)},
         {"state", "0"}},
        {"group_id", "offset", "page", "pagesize", "state"}, this);
}

// Works like the draft load, but with state 1. The reply may also carry the series list.
void WorksViewController::loadUserPublishedComicList(bool refresh) {
    const auto request = refresh ? m_publishedPaging.startRefresh() : m_publishedPaging.startNext();
    if (!request)
        return;
    // The offset is just the number of loose published comics listed: with 20 listed, the next
    // page asks for offset 20; a refresh asks for 0.
    const qint64 offset = refresh ? 0 : m_publishedComics.size();
    QPointer<WorksViewController> self(this);
    KXAPI::getUserComicsData(
        [self, request = *request](QJsonValue data, std::optional<KXError> error) {
            if (!self || !self->m_publishedPaging.take(request))
                return;
            const QJsonObject reply = data.toObject();
            const QJsonArray list = reply.value("comic_list").toArray();
            if (!error)
                self->m_publishedPaging.arrived(request, list.size());
            self->stopListControls(self->m_publishedRefresh, self->m_publishedMore);
            if (error)
                return; // the Published page fails quietly
            // Only a reply that carries a series list replaces the listed series.
            if (reply.value("group_list").isArray())
                self->replaceSeries(reply.value("group_list").toArray());
            if (!list.isEmpty())
                KXComic::updateWithData(list, KXCoreDataController::mainContext());
            // The store is re-read even when no comics came back, because the series may have been
            // replaced just above.
            self->fetchPublishDataLocal(true);
        },
        {{"group_id", "0"},
         {"offset", QString::number(offset)},
         {"page", "1"},
         {"pagesize", QString::number(kPageSize)},
         {"state", "1"}},
        {"group_id", "offset", "page", "pagesize", "state"}, this);
}

// The series are replaced as a whole by the server's list (an empty one removes them all).
void WorksViewController::replaceSeries(const QJsonArray& list) {
    // Without a main context nothing is deleted or inserted.
    const auto context = KXCoreDataController::mainContext();
    if (!context)
        return;
    // Every stored series is deleted and saved first; a failed save is only logged, and the
    // insertions still go ahead.
    for (const auto& group : KXWorksStore::series())
        context->deleteObject(group);
    KXError error;
    if (!context->save(&error))
        KXLog("delete error %@", error);
    // Cleared now so the table holds no deleted series until the caller's fetchPublishDataLocal
    // re-reads them.
    m_groups.clear();
    for (const QJsonValue& value : list) {
        auto group = context->insertNewObject<KXGroup>(KXGroup::entityName());
        // Each entry becomes one new KXGroup; an entry that fails to insert is skipped.
        if (group)
            group->loadFromDictionary(value.toObject());
    }
    // With an empty list there is nothing new to save; the deletions were already saved above.
    if (!list.isEmpty() && !context->save(&error))
        KXLog("replace error %@", error);
}

// ---- the tables ----

int WorksViewController::numberOfSectionsInTableView(TableView* table) {
    // The draft table always has one section. The published table has zero to two: series first if
    // there are any, then loose comics if there are any.
    if (table == m_draftTable)
        return 1;
    return (m_groups.isEmpty() ? 0 : 1) + (m_publishedComics.isEmpty() ? 0 : 1);
}

int WorksViewController::numberOfRowsInSection(TableView* table, int section) {
    if (table == m_draftTable)
        return int(m_draftComics.size());
    // isSeriesRow, asked with row 0, tells whether this section holds series or comics.
    return isSeriesRow(IndexPath{section, 0}) ? int(m_groups.size()) : int(m_publishedComics.size());
}

TableViewCell* WorksViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    // Every row of both tables uses the FixedImageCell registered in viewDidLoad, so the cast
    // relies on that registration.
    auto* cell = static_cast<FixedImageCell*>(
        table->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
    if (table == m_publishedTable && isSeriesRow(indexPath)) {
        const auto& group = m_groups.at(indexPath.row);
        cell->titleLabel()->setText(group->name());
        cell->subtitileLabel()->setText(KXWorksRules::rowDate(group->created()));
        const QString cover = group->title_image();
        // A series with no cover shows the select-image background. Otherwise the cover URL loads,
        // with LoadingImage as the placeholder.
        if (cover.isEmpty())
            cell->fixedImageView()->setImage(KXSeriesLook::appImage(QStringLiteral("selectImageBackground")));
        else
            KXUtil::setImageView(cell->fixedImageView(), cover, QStringLiteral("LoadingImage"));
        // One cover button and one long press per cell; both find the row the cell shows now.
        if (!cell->property("groupRowControls").toBool()) {
            // Cells are reused, so this flag keeps a second cover button and a second long press
            // from being added to the same cell.
            cell->setProperty("groupRowControls", true);
            QPointer<FixedImageCell> weakCell(cell);
            // The row is looked up at tap time. It is -1 if the cell is gone, not in the table, or
            // now reused for a comic row, and then the handlers do nothing.
            const auto rowOf = [this, weakCell]() -> int {
                if (!weakCell)
                    return -1;
                const auto ip = m_publishedTable->indexPathForCell(weakCell);
                return ip && isSeriesRow(*ip) ? ip->row : -1;
            };
            auto* coverButton = new Button(Button::Type::Custom, cell->fixedImageView());
            coverButton->setObjectName(QStringLiteral("groupTitleImageButton"));
            coverButton->setGeometry(cell->fixedImageView()->rect());
            coverButton->setAutoFillBackground(false);
            connect(coverButton, &Button::clicked, this, [this, rowOf] {
                if (const int row = rowOf(); row >= 0)
                    groupTitleImageDidClick(row);
            });
            auto* press = new LongPressGestureRecognizer(cell);
            // The press must be held 800 ms.
            press->setMinimumPressDuration(800);
            press->addTarget([this, rowOf](GestureRecognizer* recognizer) {
                // Only the end of the gesture acts, so one press runs groupLongPress once.
                if (recognizer->state() != GestureRecognizer::State::Ended)
                    return;
                if (const int row = rowOf(); row >= 0)
                    groupLongPress(row);
            });
        }
        // The button is resized on every configure, so it keeps covering the image view's current
        // rect.
        if (auto* coverButton =
                cell->fixedImageView()->findChild<Button*>(QStringLiteral("groupTitleImageButton")))
            coverButton->setGeometry(cell->fixedImageView()->rect());
        return cell;
    }
    // Comic rows, from the draft list or the loose published list, show last_updated where series
    // rows show their created date.
    const auto& comic = (table == m_draftTable ? m_draftComics : m_publishedComics).at(indexPath.row);
    cell->titleLabel()->setText(comic->title());
    cell->subtitileLabel()->setText(KXWorksRules::rowDate(comic->last_updated()));
    KXUtil::setCoverImageView(cell->fixedImageView(), comic->title_image(), QStringLiteral("LoadingImage"));
    return cell;
}

// All rows of both tables have one fixed height.
double WorksViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return KXWorksListLayout::kRowHeight;
}

// Every row in both tables can be swiped.
bool WorksViewController::canEditRowAtIndexPath(TableView*, const IndexPath&) {
    return true;
}

QString WorksViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* table,
                                                                               const IndexPath& indexPath) {
    // Only loose published comics say Unpublish; drafts and series rows say Delete.
    const bool published = table == m_publishedTable && !isSeriesRow(indexPath);
    return KXLocalizedString(published ? "Unpublish" : "Delete");
}

// Picks the question, the analytics event and the action from the row's kind. A row index outside
// its list returns with no question asked.
void WorksViewController::commitDeleteForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    QString message;
    QString event;
    std::function<void()> action;
    // The row's comic or series is taken now: a reload while the question is open moves the rows.
    const int row = indexPath.row;
    if (table == m_draftTable) {
        if (row < 0 || row >= m_draftComics.size())
            return;
        message = KXLocalizedString("Delete the comic?");
        event = QStringLiteral("UM_CREATE_DELE");
        action = [this, comic = m_draftComics.at(row)] { deleteComic(comic); };
    } else if (isSeriesRow(indexPath)) {
        if (row < 0 || row >= m_groups.size())
            return;
        message = KXLocalizedString("Delete the group?");
        event = QStringLiteral("UM_CARETE_DELEGROUP");
        action = [this, group = m_groups.at(row)] { deleteGroup(group); };
    } else {
        if (row < 0 || row >= m_publishedComics.size())
            return;
        message = KXLocalizedString("Unpublish the comic?");
        event = QStringLiteral("UM_CREATE_CANCELPB");
        action = [this, comic = m_publishedComics.at(row)] { unpublishComic(comic); };
    }
    QPointer<WorksViewController> self(this);
    KXUtil::showBAlertWith(message, QString(), KXLocalizedString("Cancel"), KXLocalizedString("OK"),
                           [self, event, action](int index, const QString&, bool) {
                               // Index 1 is the OK button. Cancel, or a dismissal after the
                               // controller is gone, does nothing.
                               if (!self || index != 1)
                                   return;
                               KXUtil::clickEvent(event);
                               action();
                           });
}

// A comic no longer in the draft list is ignored. removeHere updates the list, the store, the
// counters and the table in one step.
void WorksViewController::deleteComic(const std::shared_ptr<KXComic>& comic) {
    if (!m_draftComics.contains(comic))
        return; // gone meanwhile
    const auto removeHere = [this, comic]() {
        // Read before the store deletion, since the deleted comic can no longer be asked.
        const bool local = comic->onlyInLocal();
        m_draftComics.removeAll(comic);
        KXWorksStore::deleteComics({comic});
        if (local) {
            // A local-only draft lowers the local counter and the saved local count. A server
            // draft lowers the profile's comic_count (an unset count counts as 0). Both are
            // clamped at 0.
            m_countOfOnlyInLocal = qMax<qint64>(0, m_countOfOnlyInLocal - 1);
            Settings::OnlyInLocalDraftCountMinus();
        } else if (auto profile = Settings::getUserProfile()) {
            profile->comic_count = qMax<qint64>(0, profile->comic_count.value_or(0) - 1);
        }
        m_draftTable->reloadData();
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    };
    // A local-only comic, or one with an id of 0 or less, is removed without a server call.
    if (comic->onlyInLocal() || comic->comic_id().toLongLong() <= 0) {
        removeHere(); // never on the server: nothing to ask
        return;
    }
    QPointer<WorksViewController> self(this);
    // The server deletes first. Only on success is the comic removed here; on error a toast shows
    // and the row stays.
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=comic_del"),
        {{"id", QString::number(comic->comic_id().toLongLong())}},
        [self, removeHere](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            removeHere();
        },
        this);
}

void WorksViewController::unpublishComic(const std::shared_ptr<KXComic>& comic) {
    // A comic no longer in the published list is ignored, so a stale confirmation sends nothing.
    if (!m_publishedComics.contains(comic))
        return; // gone meanwhile
    QPointer<WorksViewController> self(this);
    KXAPI::updateComicStauts(
        QStringLiteral("?m=Api&c=Comic&a=publish_remove"),
        {{"comic_id", QString::number(comic->comic_id().toLongLong())}},
        [self, comic](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // On success the comic moves in memory from the published list to the end of the draft
            // list, is marked a draft, and both tables reload without a store re-read.
            self->m_publishedComics.removeAll(comic);
            comic->goToDraft();
            self->m_draftComics.append(comic);
            self->m_publishedTable->reloadData();
            self->m_draftTable->reloadData();
        },
        this);
}

// The series is deleted on the server first. On success it leaves m_groups and the store, and a
// refresh of the Published page follows. That refresh also replaces the series when the reply
// carries group_list.
void WorksViewController::deleteGroup(const std::shared_ptr<KXGroup>& group) {
    if (!m_groups.contains(group))
        return; // gone meanwhile
    QPointer<WorksViewController> self(this);
    KXAPI::groupOperation(
        QStringLiteral("?m=Api&c=Comic&a=group_del"),
        {{"id", QString::number(group->group_id().toLongLong())}},
        [self, group](auto, auto, std::optional<KXError> error) {
            if (!self)
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            self->m_groups.removeAll(group);
            KXGroup::deleteGroup(group);
            self->m_publishedTable->reloadData();
            self->loadUserPublishedComicList(true); // the series' comics come back as loose ones
        },
        this);
}
