/*
 * Shows a list of the user's published comics in one of two modes, chosen with setType before the
 * view loads. Pages are requested through KXSeriesStore and written into the main object context.
 * After each page, the visible list is read back from the store: the series' comics in sort mode,
 * or the comics in no series in add mode. In add mode, taps toggle entries in two parallel lists,
 * ids and comics, kept at matching indices. In sort mode, drags move m_sortIds and m_comics
 * together. Done sends the add or sort request; m_sending blocks repeats, and on success the
 * delegate reloads and the screen pops.
 */
#include "series/GroupTableViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor_screen/KXEditorNotifications.h"
#include "foundation/Settings.h"
#include "series/KXSeriesNotifications.h"
#include "series/KXSeriesStore.h"
#include "series/KXSeriesWidgets.h"
#include "store/JSUserProfile.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <QVBoxLayout>

GroupTableViewController::GroupTableViewController(QObject* parent) : BaseViewController(parent) {}

GroupTableViewController::~GroupTableViewController() = default;

QString GroupTableViewController::pageName() const {
    // Used as the page name for the appear and disappear logging calls.
    return m_type == kSortMode ? KXLocalizedString("作品排序") : KXLocalizedString("添加到集");
}

void GroupTableViewController::loadView() {
    BaseViewController::loadView();
    // The table fills the whole view with zero margins.
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("groupTable"));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void GroupTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The cell factory is registered before the data source is set, so the first reload can
    // dequeue FixedImageCell rows.
    m_table->registerCell(FixedImageCell::kReuseIdentifier, [] { return new FixedImageCell(); });
    m_table->setSectionHeaderHeight(15);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    auto* done = new BarButtonItem(KXLocalizedString("Done"), [this] { onRightBarBtn(); });
    done->setObjectName(QStringLiteral("doneButton"));
    navigationItem()->setRightBarButtonItem(done);
    if (m_type == kSortMode) {
        setTitle(KXLocalizedString("Drag To Sort"));
    } else {
        setTitle(KXLocalizedString("Add To Group"));
        // Add mode always opens with an empty selection.
        m_selected.clear();
        m_selectedComics.clear();
    }
    // The first page is requested before the load-more footer exists, so the callback checks
    // m_loadMore before using it.
    loadUserComicList(true);
    m_loadMore = KXSeriesLook::pagedFooter(this, m_table, m_paging, [this] { loadUserComicList(false); });
}

void GroupTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(pageName());
}

void GroupTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(pageName());
}

void GroupTableViewController::loadUserComicList(bool fromStart) {
    // An unset user id falls back to the id stored in Settings.
    if (m_userID.isEmpty())
        m_userID = QString::number(Settings::getUserId());
    // Sort mode asks for the group's comics, while add mode passes group "0"; the offset is the
    // number of comics already listed.
    const bool asked = KXSeriesStore::requestPublishedPage(
        m_paging, fromStart, m_type == kSortMode ? m_groupID : QStringLiteral("0"), m_comics.size(), m_userID,
        [this](const QJsonArray& list, std::optional<KXError> error) {
            // Loading ends on both the error and the success path.
            if (m_loadMore)
                m_loadMore->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            KXUtil::hideActivityToastInView(view());
            if (m_paging.isAll() && m_loadMore)
                m_loadMore->setNoMoreData();
            // An empty page stores nothing and leaves the list as it was.
            if (list.isEmpty())
                return;
            // The page is merged into the store, and the list is then re-queried from the store,
            // so m_comics becomes the whole query result, not just this page.
            KXComic::updateWithData(list, KXCoreDataController::mainContext());
            if (m_type == kSortMode) {
                fetchSeriesComics();
            } else {
                fetchComicsWithoutSeries();
                // The new-comic notification is posted only in add mode.
                NotificationCenter::defaultCenter().post(KXEditorNotification::FetchNewComic);
            }
        },
        this);
    if (!asked && !fromStart && m_loadMore)
        m_loadMore->endLoading(); // a page is on its way
}

void GroupTableViewController::fetchSeriesComics() {
    const auto comics =
        KXSeriesStore::publishedComicsOfSeries(m_groupID.toLongLong(), KXCoreDataController::mainContext());
    // An empty query keeps the previous comics and sort ids.
    if (comics.isEmpty())
        return;
    m_comics = comics;
    // The sort ids are rebuilt in store order, so any drag order not yet sent is lost on reload.
    m_sortIds.clear();
    for (const auto& comic : m_comics)
        m_sortIds.append(comic->comic_idValue());
    m_table->reloadData();
}

void GroupTableViewController::fetchComicsWithoutSeries() {
    const auto comics = KXSeriesStore::publishedComicsWithoutSeries(KXCoreDataController::mainContext());
    if (comics.isEmpty())
        return;
    m_comics = comics;
    m_table->reloadData();
}

int GroupTableViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_comics.size());
}

TableViewCell* GroupTableViewController::cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    auto* cell = static_cast<FixedImageCell*>(
        table->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
    // A row past the list returns the dequeued cell without configuring it.
    if (indexPath.row >= m_comics.size())
        return cell;
    const auto& comic = m_comics.at(indexPath.row);
    cell->setAccessoryType(TableViewCell::Accessory::None);
    // The selection mark appears only in add mode.
    cell->selectedMark()->setVisible(m_type != kSortMode);
    cell->setIsSelected(m_selected.contains(QString::number(comic->comic_idValue())));
    cell->titleLabel()->setText(comic->title());
    cell->subtitileLabel()->setText(comic->published().toString(QStringLiteral("MM-dd HH:mm")));
    KXUtil::setImageView(cell->fixedImageView(), comic->title_image(), QStringLiteral("LoadingImage"));
    // In sort mode the "≡" is the row's drag handle.
    cell->groupTag()->setText(m_type == kSortMode ? QStringLiteral("≡") : QString());
    cell->setReorderHandle(m_type == kSortMode ? cell->groupTag() : nullptr);
    return cell;
}

double GroupTableViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 80;
}

void GroupTableViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath) {
    // The table's own selection is cleared at once; which rows are chosen is tracked only in
    // m_selected.
    table->deselectRowAtIndexPath(indexPath, true);
    if (m_type == kSortMode || indexPath.row < 0 || indexPath.row >= m_comics.size())
        return;
    const auto& comic = m_comics.at(indexPath.row);
    const QString id = QString::number(comic->comic_idValue());
    if (m_selected.contains(id)) {
        // The ids and comics were appended together, so the id's index also locates its comic.
        const qsizetype at = m_selected.indexOf(id);
        m_selected.removeAt(at);
        m_selectedComics.removeAt(at);
    } else {
        m_selected.append(id);
        m_selectedComics.append(comic);
    }
    // The visible cell is updated in place; an off-screen row has no cell, so the cast yields null
    // and the update is skipped.
    if (auto* cell = qobject_cast<FixedImageCell*>(table->cellForRowAtIndexPath(indexPath)))
        cell->setIsSelected(m_selected.contains(id));
}

void GroupTableViewController::moveRow(int from, int to) {
    // Both lists are checked, and from == to does nothing.
    if (from < 0 || to < 0 || from >= m_sortIds.size() || to >= m_sortIds.size() || from == to ||
        from >= m_comics.size() || to >= m_comics.size())
        return;
    // For ids [a, b, c], move(0, 2) gives [b, c, a].
    m_sortIds.move(from, to);
    m_comics.move(from, to);
    m_table->reloadData();
}

bool GroupTableViewController::canMoveRowAtIndexPath(TableView*, const IndexPath&) {
    return m_type == kSortMode;
}

void GroupTableViewController::moveRowAtIndexPath(TableView*, const IndexPath& from, const IndexPath& to) {
    moveRow(from.row, to.row);
}

void GroupTableViewController::onRightBarBtn() {
    // While a request is pending, Done is ignored.
    if (m_sending)
        return;
    if (m_type == kSortMode) {
        postGroupComicSortList();
        return;
    }
    // With nothing ticked, Done just leaves without sending a request.
    if (m_selected.isEmpty()) {
        if (NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    m_sending = true;
    // The callback works from this copy, so it posts exactly the comics that were sent.
    const QList<std::shared_ptr<KXComic>> added = m_selectedComics;
    KXAPI::addToGroup(
        {QStringLiteral("group_id"), QStringLiteral("ids")},
        {{QStringLiteral("group_id"), m_groupID}, {QStringLiteral("ids"), m_selected.join(QLatin1Char(','))}},
        [this, added](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            // The flag is cleared on both outcomes, so Done works again after an error.
            m_sending = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            JSUserProfile::updateComicGroupCountFromNet();
            QVariantList ids;
            for (const auto& comic : added)
                ids.append(comic->comic_idValue());
            NotificationCenter::defaultCenter().post(KXSeriesNotification::AddToGroup, ids);
            finished();
        },
        this);
}

void GroupTableViewController::postGroupComicSortList() {
    // The ids are taken in the current drag order.
    QStringList ids;
    for (qint64 id : m_sortIds)
        ids.append(QString::number(id));
    // With no ids, no request is sent and m_sending stays false.
    if (ids.isEmpty())
        return;
    m_sending = true;
    KXAPI::groupComicSortWithParameter(
        {{QStringLiteral("ids"), ids.join(QLatin1Char(','))},
         {QStringLiteral("start"), QString::number(ids.size())},
         {QStringLiteral("group_id"), m_groupID},
         {QStringLiteral("order"), QStringLiteral("DESC")}},
        {QStringLiteral("ids"), QStringLiteral("start"), QStringLiteral("group_id"), QStringLiteral("order")},
        [this](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            m_sending = false;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            NotificationCenter::defaultCenter().post(KXSeriesNotification::SortGroupComicList);
            finished();
        },
        this);
}

void GroupTableViewController::finished() {
    // The delegate is weak and is told to reload only if it implements
    // KXComicGroupEditViewUpdateDelegate; the screen then pops.
    if (auto* delegate = dynamic_cast<KXComicGroupEditViewUpdateDelegate*>(m_delegate.data()))
        delegate->reloadComicList();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
