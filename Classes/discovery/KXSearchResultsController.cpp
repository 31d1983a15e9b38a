/*
 * Searches comics and users by keyword and, before any search, shows hot keywords and recommended
 * users. A keyword enters through startKeyword, which empties both result lists and the paging
 * before search() sends one request for the selected segment. A reply is kept only while the
 * paging still accepts its request. rowKind() decides from the segment, the result lists, the
 * keyword and the hot lists what the table shows, and the row count, cell and tap handlers all
 * switch on it. The section header draws the two segment buttons, which switch lists through
 * selectSegment.
 */
#include "discovery/KXSearchResultsController.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "foundation/KXUtil.h"
#include "materials/KXDownloadManager.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/FixedImageCell.h"
#include "uikit/KXLeftImageViewCell.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

#include <QJsonArray>
#include <QLabel>
#include <QResizeEvent>

namespace {

// The brand colour marks the first three hot keywords and the selected segment with its underline.
const QColor kSearchBrand(0xfc, 0x69, 0x70);

// Works and fans may arrive as strings or numbers. A number prints as an integer, so 12 shows
// "12", and a missing value shows "0".
QString searchUserLine(const QJsonValue& works, const QJsonValue& fans) {
    const auto text = [](const QJsonValue& v) {
        return v.isString() ? v.toString() : QString::number(v.toInteger());
    };
    return QStringLiteral("%1%2    %3%4")
        .arg(KXLocalizedString("product :"), text(works), KXLocalizedString("flowers :"), text(fans));
}

} // namespace

KXSamleUseCell::KXSamleUseCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {}

// Numbering starts at 1: index 0 holding "hero" reads "1.hero". The palette is set on each fill
// because cells are reused.
void KXSamleUseCell::fillCellwithModel(const QStringList& keywords, qint64 index) {
    textLabel()->setText(QStringLiteral("%1.%2").arg(index + 1).arg(keywords.value(index)));
    QPalette palette = textLabel()->palette();
    palette.setColor(QPalette::WindowText, kSearchBrand);
    textLabel()->setPalette(palette);
}

KXSearchResultsController::KXSearchResultsController(QObject* parent) : BaseViewController(parent) {}

void KXSearchResultsController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("searchTable"));
    setView(m_table);
}

void KXSearchResultsController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(233, 233, 233));
    m_table->setPalette(palette);
    // One identifier exists for each kind of row. DefaultCell also serves keywords after the third
    // and an empty kind.
    m_table->registerCell(FixedImageCell::kReuseIdentifier, [] { return new FixedImageCell; });
    m_table->registerCell(KXLeftImageViewCell::kReuseIdentifier, [] { return new KXLeftImageViewCell; });
    m_table->registerCell(QStringLiteral("KXSamleUseCell"), [] { return new KXSamleUseCell; });
    m_table->registerCell(QStringLiteral("DefaultCell"), [] { return new TableViewCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_searchBar = new SearchBar;
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(KXLocalizedString("Please input words to search comic or user"));
    // As the phone's search controller: Cancel shows while the search is in use, in white on the bar,
    // so the hint has the bar's width until then.
    m_searchBar->cancelButton()->setTitleColor(Qt::white);
    m_searchBar->setDelegate(this);
    // The bar is 60 points narrower than the screen, leaving room for the bar's other items.
    m_searchBar->resize(Screen::size().width() - 60, 30);
    navigationItem()->setTitleView(m_searchBar);

    // Hot keywords load once, ten from page 1. Empty or missing keywords are dropped. An error
    // only shows a toast and leaves the list as it was.
    KXAPI::getKeywordListWithParameter(
        {{"hot", QStringLiteral("0")}, {"page", QStringLiteral("1")}, {"pagesize", QStringLiteral("10")}},
        [this](QList<std::shared_ptr<JSKeyWord>> keywords, std::optional<KXError> error) {
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            for (const auto& keyword : keywords)
                if (keyword && !keyword->keyword.value_or(QString()).isEmpty())
                    m_hotKeywords.append(*keyword->keyword);
            m_table->reloadData();
        },
        this);
    KXAPI::getRecommendHotUsersListWithParameter(
        {},
        [this](QList<std::shared_ptr<JSRecommendUserModel>> users, std::optional<KXError> error) {
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            // Recommended users are appended as they come, null entries included. The cell and tap
            // code check each entry before use.
            m_hotUsers.append(users);
            m_table->reloadData();
        },
        this);
    m_more = new LoadMoreControl(m_table);
    // The load-more control calls loadNextPage when the list is scrolled to its end.
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXSearchResultsController::loadNextPage);
    m_table->reloadData();
}

void KXSearchResultsController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    if (navigationController())
        navigationController()->setNavigationBarHidden(false, animated);
    // Page logging begins here and ends in viewWillDisappear under the same name, so the two stay
    // paired.
    KXUtil::beginLogPageView(QStringLiteral("搜索"));
}

void KXSearchResultsController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("搜索"));
}

void KXSearchResultsController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The running JSON download is cancelled only once the screen has left the navigation stack,
    // not when another screen merely covers it.
    if (!navigationController() || !navigationController()->viewControllers().contains(this))
        KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
}

void KXSearchResultsController::searchBarSearchButtonClicked(SearchBar* bar) {
    searchFromBar(bar->text());
}

void KXSearchResultsController::searchFromBar(const QString& text) {
    // searchKeyword cleans the typed text. An empty result starts nothing, and the current results
    // stay.
    const QString keyword = KXDiscoveryLogic::searchKeyword(text);
    KXLog("keyWords %@", keyword);
    if (!keyword.isEmpty())
        startKeyword(keyword);
}

void KXSearchResultsController::startKeyword(const QString& keyword) {
    // A new keyword pages from its start, and whatever an older keyword still has in flight is
    // dropped when it answers.
    m_keyWord = keyword;
    // The lists and paging are cleared before search(), so the first page starts fresh. A reply
    // for an older keyword then fails m_paging.take and is dropped.
    m_comics.clear();
    m_users.clear();
    m_paging.reset();
    m_more->reset();
    search();
}

bool KXSearchResultsController::search() {
    // Returns false without a keyword or when the paging hands out no request. loadNextPage then
    // stops the spinner itself.
    if (m_keyWord.isEmpty())
        return false;
    // One request at a time for both lists; only the comics page on, users come on one page.
    const auto request = m_paging.startNext();
    if (!request)
        return false;
    const bool comics = m_segment == 0;
    const QString list = comics ? QStringLiteral("comic") : QStringLiteral("user");
    QVariantMap parameters{{"catecory", QStringLiteral("all")},
                           {"page", QString::number(comics ? request->page : 1)},
                           {"size", QStringLiteral("20")},
                           {"list", list},
                           {"keyword", m_keyWord}};
    // Records which list was last asked for.
    setProperty("listType", list);
    // Set on each search. loadNextPage pages only after a first search.
    m_isSearching = true;
    KXAPI::searchWithParameter(
        parameters, {"catecory", "page", "size", "list", "keyword"},
        [this, request = *request, comics](QList<std::shared_ptr<JSComic>> found, QJsonValue users,
                                           std::optional<KXError> error) {
            // A reply whose request the paging no longer holds, after a reset or cancel, is
            // dropped before anything changes.
            if (!m_paging.take(request))
                return;
            const QJsonArray userList = users.toArray();
            const qsizetype count = comics ? found.size() : userList.size();
            // Only the list asked for can end: a user search says nothing about the comics.
            if (!error && comics)
                m_paging.arrived(request, found.size() < KXDiscoveryLogic::kPageSize, count > 0);
            // The spinner stops on every accepted reply, error or not.
            if (m_more->state() == LoadMoreControl::State::Loading)
                m_more->endLoading();
            if (error)
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            // Users are taken only into an empty list, so no reply adds a second copy of them.
            if (count > 0) {
                m_comics.append(found);
                if (m_users.isEmpty())
                    for (const QJsonValue& user : userList)
                        if (user.isObject())
                            m_users.append(user.toObject());
            }
            m_table->reloadData();
            // Only a first page with results scrolls back to the top. Comics page 3 keeps the
            // reader's place.
            if ((comics ? request.page : 1) == 1 && count > 0)
                m_table->setContentOffset(QPointF(0, 0), true);
            // The toast shows for any empty reply, whatever the page.
            if (count == 0)
                KXUtil::showTostWithMessage(KXLocalizedString("We got nothing."));
        },
        this);
    return true;
}

void KXSearchResultsController::loadNextPage() {
    // Before any search there is nothing to page, so the control shows its end.
    if (!m_isSearching) {
        m_more->setNoMoreData();
        return;
    }
    if (m_segment == 1) { // users come on one page
        m_more->endLoading();
        return;
    }
    // reachEnd chooses between loading the next page, telling that the list is complete, or doing
    // nothing.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        // When the paging refuses a request, the spinner stops so it does not hang.
        if (!search())
            m_more->endLoading();
        return;
    case KXListPaging::EndAction::ShowEnd:
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        m_more->setNoMoreData();
        return;
    case KXListPaging::EndAction::Nothing:
        m_more->endLoading();
        return;
    }
}

void KXSearchResultsController::selectSegment(int index) {
    // Re-selecting the current segment or an index other than 0 or 1 changes nothing.
    if (index == m_segment || index < 0 || index > 1)
        return;
    m_segment = index;
    // A new request goes out when either list is still empty under a keyword. The cancel makes the
    // other segment's pending reply fail take.
    if ((m_comics.isEmpty() || m_users.isEmpty()) && !m_keyWord.isEmpty()) {
        // The other list's in-flight request is the older one: this segment asks anew.
        m_paging.cancel();
        search();
    }
    m_table->reloadData();
    // Hides the keyboard when the segment changes.
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

void KXSearchResultsController::searchBarTextDidBeginEditing(SearchBar* bar) {
    bar->setShowsCancelButton(true);
}

// With the keyword cleared, rowKind falls back to the hot keywords or the recommended users.
void KXSearchResultsController::searchBarCancelButtonClicked(SearchBar* bar) {
    bar->setText(QString());
    bar->resignFirstResponder();
    bar->setShowsCancelButton(false);
    m_comics.clear();
    m_users.clear();
    m_keyWord.clear();
    m_paging.reset();
    m_table->reloadData();
}

// With segment 1, a keyword and no user results, the kind is None and the table is empty. Without
// a keyword, the recommended users show instead.
KXSearchResultsController::RowKind KXSearchResultsController::rowKind() const {
    if (m_segment == 0)
        return !m_comics.isEmpty()        ? RowKind::Comics
               : !m_hotKeywords.isEmpty() ? RowKind::Keywords
                                          : RowKind::None;
    // Recommended users only before a search: under a keyword they would read as its results.
    if (!m_users.isEmpty())
        return RowKind::Users;
    return m_keyWord.isEmpty() && !m_hotUsers.isEmpty() ? RowKind::Recommended : RowKind::None;
}

int KXSearchResultsController::numberOfRowsInSection(TableView*, int) {
    switch (rowKind()) {
    case RowKind::Comics:
        return int(m_comics.size());
    case RowKind::Users:
        return int(m_users.size());
    case RowKind::Keywords:
        return int(m_hotKeywords.size());
    case RowKind::Recommended:
        return int(m_hotUsers.size());
    case RowKind::None:
        break;
    }
    return 0;
}

TableViewCell* KXSearchResultsController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    const int row = indexPath.row;
    switch (rowKind()) {
    case RowKind::Comics: {
        auto* cell = static_cast<FixedImageCell*>(
            tableView->dequeueReusableCellWithIdentifier(FixedImageCell::kReuseIdentifier));
        // Past the end, value() gives a null pointer and the cell is returned without being
        // filled.
        const auto comic = m_comics.value(row);
        cell->groupTag()->hide();
        if (comic) {
            cell->titleLabel()->setText(comic->title.value_or(QString()));
            cell->subtitileLabel()->setText(
                KXDiscoveryLogic::displayName(comic->nickname.value_or(QString())));
            KXUtil::setImageView(cell->fixedImageView(), comic->title_image.value_or(QString()),
                                 QStringLiteral("LoadingImage"));
        }
        return cell;
    }
    case RowKind::Users:
    case RowKind::Recommended: {
        auto* cell = static_cast<KXLeftImageViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXLeftImageViewCell::kReuseIdentifier));
        // rowKind is asked again here because users and recommended users share this cell.
        if (rowKind() == RowKind::Users) {
            // Past the end, value() gives an empty object, so every field reads empty.
            const QJsonObject user = m_users.value(row);
            cell->titleLabel()->setText(KXDiscoveryLogic::displayName(user.value("nickname").toString()));
            cell->subtitleLabel()->setText(searchUserLine(user.value("comic_count"), user.value("f_fans")));
            KXUtil::setAvatarImageView(cell->avatar(), user.value("avatar").toString(),
                                       QStringLiteral("LoadingAvatar"));
        } else if (const auto user = m_hotUsers.value(row)) {
            cell->titleLabel()->setText(user->nickname.value_or(QString()));
            cell->subtitleLabel()->setText(searchUserLine(QJsonValue(user->comic_count.value_or(0)),
                                                          QJsonValue(user->f_fans.value_or(0))));
            KXUtil::setAvatarImageView(cell->avatar(), user->avatar.value_or(QString()),
                                       QStringLiteral("LoadingAvatar"));
        }
        return cell;
    }
    case RowKind::Keywords:
        // The first three keywords use the brand-coloured cell. Later ones use DefaultCell with
        // the default palette.
        if (row < 3) {
            auto* cell = static_cast<KXSamleUseCell*>(
                tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXSamleUseCell")));
            cell->fillCellwithModel(m_hotKeywords, row);
            return cell;
        } else {
            TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("DefaultCell"));
            cell->textLabel()->setText(QStringLiteral("%1.%2").arg(row + 1).arg(m_hotKeywords.value(row)));
            cell->textLabel()->setPalette(QPalette());
            return cell;
        }
    case RowKind::None:
        break;
    }
    // An empty kind, where the row count is 0, falls back to a plain cell.
    return tableView->dequeueReusableCellWithIdentifier(QStringLiteral("DefaultCell"));
}

// A new header is built on each call from m_segment. Each button is (width - 20) / 2 wide: a 320
// table gives two 150-wide buttons at x 10 and 160. The selected button gets a 3-high bar at y 41.
QWidget* KXSearchResultsController::viewForHeaderInSection(TableView* tableView, int) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("segmentedControl"));
    bar->setAutoFillBackground(true);
    bar->resize(tableView->width(), 44);
    const QStringList titles = {KXLocalizedString("Manga"), KXLocalizedString("Users")};
    const int half = (tableView->width() - 20) / 2;
    for (int i = 0; i < 2; ++i) {
        auto* button = new KXPlainButton(titles.at(i), bar);
        button->setObjectName(i == 0 ? QStringLiteral("segmentManga") : QStringLiteral("segmentUsers"));
        button->setTitleFont("HelveticaNeue-Light", 17);
        button->setTitleColor(i == m_segment ? kSearchBrand : QColor(126, 126, 126));
        button->setGeometry(10 + i * half, 0, half, 41);
        // The index is captured by value, so each button selects its own segment.
        connect(button, &QAbstractButton::clicked, this, [this, i] { selectSegment(i); });
        if (i == m_segment) {
            auto* indicator = new QWidget(bar);
            indicator->setAutoFillBackground(true);
            QPalette palette = indicator->palette();
            palette.setColor(QPalette::Window, kSearchBrand);
            indicator->setPalette(palette);
            indicator->setGeometry(10 + i * half, 41, half, 3);
        }
    }
    return bar;
}

void KXSearchResultsController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const int row = indexPath.row;
    switch (rowKind()) {
    case RowKind::Comics:
        if (const auto comic = m_comics.value(row))
            KXDiscoveryRoutes::openReader(this, comic->comic_id.value_or(0));
        break;
    case RowKind::Keywords:
        // The bar shows the tapped keyword. startKeyword takes it as is, without the cleaning
        // searchFromBar applies.
        if (row < m_hotKeywords.size()) {
            if (m_searchBar)
                m_searchBar->setText(m_hotKeywords.at(row));
            startKeyword(m_hotKeywords.at(row));
        }
        break;
    case RowKind::Users:
        // The id may be a number or a numeric string. A missing id becomes 0.
        KXDiscoveryRoutes::openUserPage(this, m_users.value(row).value("id").toVariant().toLongLong());
        break;
    case RowKind::Recommended:
        if (const auto user = m_hotUsers.value(row))
            KXDiscoveryRoutes::openUserPage(this, user->id.value_or(0));
        break;
    case RowKind::None:
        break;
    }
}
