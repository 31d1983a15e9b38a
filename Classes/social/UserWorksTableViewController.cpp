/*
 * Loads one user's series and comics page by page through KXAPI::getUserComicsData and shows them
 * as up to two sections: series first when there are any, then comics. m_paging decides whether a
 * request may start, whether a reply still counts, and when the list is complete. The
 * pull-to-refresh header drives refresh and the footer drives reachedEnd. Taps hand control to the
 * outer view controller: a comic row through a segue that reads selectedModel, a series row
 * through a pushed series page. m_comics stays unset until startWithUserID first runs, and its
 * presence is what makes later starts keep the current rows.
 */
#include "social/UserWorksTableViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "foundation/KXNumber.h"
#include "social/KXSocialViews.h"
#include "store/JSComic.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/RefreshControl.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Keeps only the object entries. A missing or non-array value gives an empty list.
QList<QJsonObject> worksObjects(const QJsonValue& value) {
    QList<QJsonObject> out;
    for (const QJsonValue& entry : value.toArray())
        if (entry.isObject())
            out.append(entry.toObject());
    return out;
}

} // namespace

UserWorksTableViewController::UserWorksTableViewController(QObject* parent) : ViewController(parent) {}

void UserWorksTableViewController::loadView() {
    auto* table = new TableView(TableView::Style::Grouped);
    table->setObjectName(QStringLiteral("worksTableView"));
    m_table = table;
    setView(table);
}

// Forces the view to load so m_table is set before it is returned.
TableView* UserWorksTableViewController::tableView() {
    loadViewIfNeeded();
    return m_table;
}

// Wires the table to this controller. A pull calls refresh, and the footer reaching the end calls
// reachedEnd.
void UserWorksTableViewController::viewDidLoad() {
    m_table->setAutoFillBackground(false);
    m_table->registerCell(FixedImageCell::kReuseIdentifier, [] { return new FixedImageCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { refresh(); });
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { reachedEnd(); });
}

// Only the first call resets paging, sets an empty comic list and asks for the first page as a
// refresh. Later calls update m_userID and clear the tap guard but keep the rows and the counter.
void UserWorksTableViewController::startWithUserID(qint64 userId) {
    loadViewIfNeeded();
    m_userID = userId;
    m_tapInHand = false;
    if (m_comics)
        return; // the counter stays with the rows on screen
    m_paging.reset();
    m_comics = QList<QJsonObject>();
    loadUserComicList(true);
}

void UserWorksTableViewController::refresh() {
    loadUserComicList(true);
}

// The pager hands out a request (page number and refresh flag) or nothing. Every parameter is sent
// as a string.
void UserWorksTableViewController::loadUserComicList(bool refresh) {
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A page is on its way: the footer that asked stops at once; a pull waits for that reply.
        if (!refresh && m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
            m_loadMore->endLoading();
        return;
    }
    const QVariantMap parameters = {{QStringLiteral("page"), QString::number(request->page)},
                                    {QStringLiteral("pagesize"), QString::number(kPageSize)},
                                    {QStringLiteral("state"), QStringLiteral("1")},
                                    {QStringLiteral("group_id"), QStringLiteral("0")},
                                    {QStringLiteral("user_id"), QString::number(m_userID)}};
    const QStringList keys = {QStringLiteral("group_id"), QStringLiteral("page"), QStringLiteral("pagesize"),
                              QStringLiteral("state"), QStringLiteral("user_id")};
    KXAPI::getUserComicsData(
        [this, request = *request](QJsonValue data, std::optional<KXError> error) {
            if (!m_paging.take(request))
                return;
            if (error) {
                // On error only a toast is shown; the rows stay, and the controls below still stop
                // loading.
                KXUtil::showAlertToastWithMessage(KXSocialViews::failureText(error));
            } else {
                const QJsonObject reply = data.toObject();
                const QList<QJsonObject> comics = worksObjects(reply.value(QStringLiteral("comic_list")));
                const QJsonValue groupList = reply.value(QStringLiteral("group_list"));
                const QList<QJsonObject> groups = worksObjects(groupList);
                // A reply without rows leaves the table as it was, the series rows too.
                const bool anything = !comics.isEmpty() || !groups.isEmpty();
                m_paging.arrived(request, comics.size() < kPageSize, anything);
                if (anything) {
                    // Series rows are replaced only when the reply carries a group_list array, so
                    // a reply without one keeps the old series.
                    if (groupList.isArray())
                        m_groups = groups;
                    // A refresh, or the very first page, starts a new list; a next page appends.
                    if (request.refresh || !m_comics)
                        m_comics = QList<QJsonObject>();
                    m_comics->append(comics);
                }
                // While pages remain, the footer is reset so it can fire again.
                if (!m_paging.isAll() && m_loadMore)
                    m_loadMore->reset();
                m_table->reloadData();
            }
            if (request.refresh && m_refresh)
                m_refresh->endRefreshing();
            if (m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
                m_loadMore->endLoading();
        },
        parameters, keys, this);
}

// LoadNext asks for the next page. ShowEnd shows "That's all." and stops the footer. Nothing stops
// the footer silently.
void UserWorksTableViewController::reachedEnd() {
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        loadUserComicList(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        if (m_loadMore)
            m_loadMore->setNoMoreData();
        return;
    case KXListPaging::EndAction::Nothing:
        if (m_loadMore)
            m_loadMore->setNoMoreData();
        return;
    }
}

// The guard is cleared even when there is no outer page to perform the segue.
void UserWorksTableViewController::jumpToReadManga() {
    m_tapInHand = false;
    if (m_outer)
        m_outer->performSegue(KXScreenIds::kSegueShowMangaScreen, this);
}

// The series section is counted only when m_groups has rows, and the comics section only when
// m_comics has rows. For example, 2 series and no comics give one section, the series. No series
// and 5 comics give one section, the comics, at index 0.
int UserWorksTableViewController::numberOfSectionsInTableView(TableView*) {
    const bool comics = m_comics && !m_comics->isEmpty();
    return (m_groups.isEmpty() ? 0 : 1) + (comics ? 1 : 0);
}

// Section 0 holds comics when there are no series, because isSeriesSection is false then.
int UserWorksTableViewController::numberOfRowsInSection(TableView*, int section) {
    if (isSeriesSection(section))
        return int(m_groups.size());
    return m_comics ? int(m_comics->size()) : 0;
}

TableViewCell* UserWorksTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    auto* cell = static_cast<FixedImageCell*>(
        tableView->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
    // Cells are reused, so the series badge is hidden each time and shown again only for series
    // rows.
    cell->groupTag()->hide();
    cell->selectedMark()->hide(); // the shared row's choice mark belongs to pickers, not to this list
    QJsonObject row;
    if (isSeriesSection(indexPath.section)) {
        row = m_groups.value(indexPath.row);
        cell->titleLabel()->setText(row.value(QStringLiteral("name")).toString());
        // The subtitle is built from localized pieces around the count. For example, a count of 3
        // gives "Total " + "3" + " comics".
        cell->subtitileLabel()->setText(QStringLiteral("%1%2%3")
                                            .arg(KXLocalizedString("Total "))
                                            .arg(KXNumber::integerValue(row.value(QStringLiteral("count"))))
                                            .arg(KXLocalizedString(" comics")));
        cell->groupTag()->setText(KXLocalizedString("Group_Comic"));
        cell->groupTag()->show();
    } else if (m_comics) {
        row = m_comics->value(indexPath.row);
        cell->titleLabel()->setText(row.value(QStringLiteral("title")).toString());
        cell->subtitileLabel()->setText(row.value(QStringLiteral("published")).toString());
    }
    // Both row kinds read title_image. An empty one shows the "Loading" image instead of fetching.
    const QString image = row.value(QStringLiteral("title_image")).toString();
    if (!image.isEmpty())
        KXUtil::setImageView(cell->fixedImageView(), image, QStringLiteral("LoadingImage"));
    else
        cell->fixedImageView()->setImage(KXAppImage::named(QStringLiteral("Loading")));
    return cell;
}

// The "Comics:" title goes on section 0, whichever kind of rows it holds.
QString UserWorksTableViewController::titleForHeaderInSection(TableView*, int section) {
    return section == 0 ? KXLocalizedString("Comics:") : QString();
}

double UserWorksTableViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

double UserWorksTableViewController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 30 : 10;
}

// A series row opens only with a valid index, a group id above 0, a navigation controller on the
// outer page and a series view controller from the storyboard. A comic row needs a valid index and
// no tap already in hand. Its JSComic is built from the row object and stored as m_selectedModel
// before jumpToReadManga runs the segue.
void UserWorksTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (isSeriesSection(indexPath.section)) {
        if (indexPath.row < 0 || indexPath.row >= m_groups.size())
            return;
        const qint64 groupId = KXNumber::integerValue(m_groups.at(indexPath.row).value(QStringLiteral("id")));
        NavigationController* navigation = m_outer ? m_outer->navigationController() : nullptr;
        if (groupId <= 0 || !navigation)
            return;
        ViewController* series = KXUtil::getViewControllerFromStoryboard(
            KXScreenIds::kMainStoryboard, KXScreenIds::kComicGroupViewController);
        if (!series)
            return;
        KXScreenHandoff::handOff(series, &KXComicGroupReceiver::initWithGroupId, groupId);
        navigation->pushViewController(series, true);
        return;
    }
    if (m_tapInHand || !m_comics || indexPath.row < 0 || indexPath.row >= m_comics->size())
        return;
    auto model = std::make_shared<JSComic>();
    model->loadFromDictionary(m_comics->at(indexPath.row));
    m_selectedModel = model;
    m_tapInHand = true;
    jumpToReadManga();
}
