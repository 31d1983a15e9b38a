/*
 * Shows a paged list of users, limited to m_userID when that is set. The title and the empty
 * placeholder depend on m_type, and the three-column SocialCell is defined here too. Pages are
 * asked for through m_paging: pull-to-refresh asks for the first page, reaching the footer asks
 * for the next, and each reply is used only if m_paging still takes it. m_data has no value until
 * the first reply, then holds every user loaded so far. Tapping a user passes its id to the
 * profile segue through m_segueUserId.
 */
#include "social/FollowListViewController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "social/KXSocialViews.h"
#include "store/JSUserInfo.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Storyboard.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXLeftImageViewCell.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"

#include <QLabel>

namespace {

// Page name given to the page-view log when the page appears and disappears.
const QString kFollowPage = QStringLiteral("我的关注");

} // namespace

// Three columns, each with a count label, a caption label and an untitled button.
SocialCell::SocialCell(QWidget* parent) : TableViewCell(Style::Default, kReuseIdentifier, parent) {
    for (int i = 0; i < 3; ++i) {
        m_counts[i] = new QLabel(contentView());
        m_counts[i]->setAlignment(Qt::AlignCenter);
        m_counts[i]->setFont(Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 16));
        m_captions[i] = new QLabel(contentView());
        m_captions[i]->setAlignment(Qt::AlignCenter);
        m_captions[i]->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 12));
        m_buttons[i] = new KXPlainButton(QString(), contentView());
    }
}

void SocialCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    // Each column is a third of the width; in a 300-wide, 60-high cell the counts sit at y 10 to
    // 30 and the captions at 30 to 48, in 100-wide columns.
    const int third = area.width() / 3;
    for (int i = 0; i < 3; ++i) {
        m_counts[i]->setGeometry(i * third, area.height() / 2 - 20, third, 20);
        m_captions[i]->setGeometry(i * third, area.height() / 2, third, 18);
        // The button covers its whole column and is raised above the labels, so taps reach it
        // rather than the labels.
        m_buttons[i]->setGeometry(i * third, 0, third, area.height());
        m_buttons[i]->raise();
    }
}

FollowListViewController::FollowListViewController(QObject* parent) : BaseViewController(parent) {}

void FollowListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // m_type 1 is titled Followers; any other value is titled Following.
    setTitle(m_type == 1 ? KXLocalizedString("Followers") : KXLocalizedString("Following"));
    m_table = KXSocialViews::fillingTable(view(), TableView::Style::Plain, QColor(QStringLiteral("#F2F2F2")),
                                          QStringLiteral("followTable"));
    // Both cell kinds the table dequeues are registered before any data arrives.
    m_table->registerCell(KXLeftImageViewCell::kReuseIdentifier, [] { return new KXLeftImageViewCell(); });
    m_table->registerCell(KXEmptyTableViewCell::kReuseIdentifier, [] { return new KXEmptyTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("followListBack"), [this] { onBack(); }));
    auto* search = new BarButtonItem(KXLocalizedString("Search"), [this] { onSearch(); });
    search->setObjectName(QStringLiteral("followListSearch"));
    navigationItem()->setRightBarButtonItem(search);
    // The load-more footer and pull-to-refresh both drive the paging below; the first refresh runs
    // at once.
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, [this] { reachedEnd(); });
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { refresh(); });
    refresh();
}

void FollowListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar is shown again on every appearance.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // Starts the page-view log; viewWillDisappear ends it.
    KXUtil::beginLogPageView(kFollowPage);
}

void FollowListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kFollowPage);
}

void FollowListViewController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void FollowListViewController::onSearch() {
    performSegue(KXScreenIds::kSegueSearchResultsSegue, this);
}

void FollowListViewController::refresh() {
    // The rows stay until the reply replaces them: the table never asks for rows that are gone.
    loadFollowList(true);
    // Re-arms the footer, so a list that earlier reached its end can load more again.
    m_footerHidden = false;
    if (m_loadMore) {
        m_loadMore->show();
        m_loadMore->reset();
    }
}

void FollowListViewController::loadFollowList(bool reset) {
    // When no request comes back, nothing is sent; m_paging decides when that happens.
    const auto request = reset ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A page is on its way: the footer that asked stops at once.
        if (!reset && m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
            m_loadMore->endLoading();
        return;
    }
    // Page and size are sent as strings. keys lists the names in order, and user_id is added only
    // when m_userID is set.
    QVariantMap parameters = {{QStringLiteral("page"), QString::number(request->page)},
                              {QStringLiteral("pagesize"), QString::number(kPageSize)}};
    QStringList keys = {QStringLiteral("page"), QStringLiteral("pagesize")};
    if (m_userID) {
        parameters.insert(QStringLiteral("user_id"), QString::number(*m_userID));
        keys << QStringLiteral("user_id");
    }
    KXAPI::getListOf(
        m_type, parameters, keys,
        [this, request = *request](QList<std::shared_ptr<JSUserInfo>> users, std::optional<KXError> error) {
            // A reply that m_paging no longer takes is dropped without touching the list or the
            // controls.
            if (!m_paging.take(request))
                return;
            // Only a successful reply is recorded with its user count.
            if (!error)
                m_paging.arrived(request, users.size());
            // Both spinners stop before the error check, so a failure never leaves one running.
            if (m_refresh)
                m_refresh->endRefreshing();
            if (m_loadMore && m_loadMore->state() == LoadMoreControl::State::Loading)
                m_loadMore->endLoading();
            if (error) {
                KXUtil::showAlertToastWithMessage(KXSocialViews::failureText(error));
                return;
            }
            // A refresh or the first reply starts a new list; a next page appends. Even an empty
            // first page gives m_data a value, so the placeholder row shows.
            if (!m_data || request.refresh)
                m_data = QList<std::shared_ptr<JSUserInfo>>();
            m_data->append(users);
            m_table->reloadData();
        },
        this);
}

void FollowListViewController::reachedEnd() {
    // m_paging chooses what reaching the end means: load the next page, announce the end, or only
    // mark that there is no more data.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        loadFollowList(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        // Hides the footer at the end; refresh shows it again.
        m_footerHidden = true;
        if (m_loadMore) {
            m_loadMore->setNoMoreData();
            m_loadMore->hide();
        }
        return;
    case KXListPaging::EndAction::Nothing:
        if (m_loadMore)
            m_loadMore->setNoMoreData();
        return;
    }
}

std::optional<qint64> FollowListViewController::rowUserId(int row) const {
    // A missing list, a row out of range or a null user gives no id.
    if (!m_data || row < 0 || row >= m_data->size() || !m_data->at(row))
        return std::nullopt;
    // Ids are used only as positive numbers.
    const std::optional<qint64> id = m_data->at(row)->listedUserId();
    return id && *id > 0 ? id : std::nullopt;
}

// No rows before the first reply, and one placeholder row for an empty list.
int FollowListViewController::numberOfRowsInSection(TableView*, int) {
    if (!m_data)
        return 0;
    return m_data->isEmpty() ? 1 : int(m_data->size());
}

TableViewCell* FollowListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    if (m_data && m_data->isEmpty()) {
        auto* empty = static_cast<KXEmptyTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        // The placeholder tag follows the same m_type rule as the title.
        empty->setWhichTestTag(m_type == 1 ? kNoFollowersTag : kNotFollowingTag);
        empty->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return empty;
    }
    auto* cell = static_cast<KXLeftImageViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXLeftImageViewCell::kReuseIdentifier));
    const std::shared_ptr<JSUserInfo> user = m_data ? m_data->value(indexPath.row) : nullptr;
    // A row without a user gets the dequeued cell as it comes.
    if (!user)
        return cell;
    const QString nickname = user->nickname.value_or(QString());
    // An empty or missing nickname shows as Anonymous. The subtitle puts the comic count, 0 when
    // missing, in place of %d.
    cell->titleLabel()->setText(nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname);
    cell->subtitleLabel()->setText(
        KXLocalizedString("Total %d comics")
            .replace(QLatin1String("%d"), QString::number(user->comic_count.value_or(0))));
    // Masks the avatar round, then loads it with a loading placeholder image.
    KXView::circleMask(cell->avatar());
    KXUtil::setAvatarImageView(cell->avatar(), user->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    return cell;
}

// The placeholder row uses the empty cell's height; user rows use a fixed kRowHeight.
double FollowListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    if (m_data && m_data->isEmpty())
        return KXEmptyTableViewCell::cellHeight();
    return kRowHeight;
}

// A 10 gap above the list.
double FollowListViewController::heightForHeaderInSection(TableView*, int) {
    return 10;
}

void FollowListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Taps on the placeholder or past the end of the list do nothing.
    if (!m_data || m_data->isEmpty() || indexPath.row >= m_data->size())
        return;
    const std::optional<qint64> id = rowUserId(indexPath.row);
    if (!id) {
        KXProgressHUD::showErrorWithMessage(KXLocalizedString("User Info Error"));
        return;
    }
    // The id waits in m_segueUserId until prepareForSegue passes it on.
    m_segueUserId = id;
    performSegue(KXScreenIds::kSegueSomeoneSegue, this);
}

void FollowListViewController::didEndDisplayingCell(TableView*, TableViewCell* cell, const IndexPath&) {
    // An avatar load still running when its cell leaves the screen is cancelled, so it does not go
    // on for a row that is no longer shown.
    if (auto* row = qobject_cast<KXLeftImageViewCell*>(cell))
        row->avatar()->cancelCurrentImageLoad();
}

void FollowListViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    // The id is handed over once and then cleared, so a later segue can't reuse it; the search
    // segue gets the list type "user".
    if (segue.identifier() == KXScreenIds::kSegueSomeoneSegue && m_segueUserId) {
        KXScreenHandoff::handOff(destination, &KXUserReceiver::setUserId, *m_segueUserId);
        m_segueUserId.reset();
    } else if (segue.identifier() == KXScreenIds::kSegueSearchResultsSegue) {
        KXScreenHandoff::handOff(destination, &KXSearchListTypeReceiver::setListType, QStringLiteral("user"));
    }
}
