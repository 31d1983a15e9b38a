#include "discovery/KXPositionScreens.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXUtilUI.h"

// ---- rows ------------------------------------------------------------------------------------------

KXTopicComicCell::KXTopicComicCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
    m_book = KXDiscoveryViews::lightLabel(contentView(), "bookName", 15, QColor(0x22, 0x22, 0x22));
    m_author = KXDiscoveryViews::lightLabel(contentView(), "author", 14, Qt::gray);
    m_time = KXDiscoveryViews::lightLabel(contentView(), "createdTime", 14, Qt::gray);
}

void KXTopicComicCell::fillCellWith(const JSComic& comic) {
    m_book->setText(KXLocalizedString("《%1》").arg(comic.title.value_or(QString())));
    m_author->setText(
        QStringLiteral("by:%1").arg(KXDiscoveryLogic::displayName(comic.nickname.value_or(QString()))));
    m_time->setText(KXDiscoveryLogic::shortPublished(comic.published.value_or(QString())));
    KXUtil::setImageView(m_icon, comic.title_image.value_or(QString()), QStringLiteral("loading"));
}

void KXTopicComicCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_icon->setGeometry(10, 8, 102, r.height() - 16);
    m_book->setGeometry(122, 8, r.width() - 132, 22);
    m_author->setGeometry(122, 32, r.width() - 132, 18);
    m_time->setGeometry(122, 52, r.width() - 132, 18);
}

KXTopicActivityCell::KXTopicActivityCell(QWidget* parent) : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_icon = new ImageView(contentView());
    m_icon->setObjectName(QStringLiteral("iconView"));
}

void KXTopicActivityCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    m_icon->setGeometry(contentView()->rect().adjusted(8, 4, -8, -4));
}

// ---- the shared frame ------------------------------------------------------------------------------

KXPositionListController::KXPositionListController(QObject* parent) : BaseViewController(parent) {}

void KXPositionListController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("positionTable"));
    setView(m_table);
}

void KXPositionListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xe9, 0xe9));
    m_table->setPalette(palette);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget);
    m_refresh = new RefreshControl(m_table);
    m_more = new LoadMoreControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXPositionListController::refresh);
    connect(m_more, &LoadMoreControl::loadMoreRequested, this, &KXPositionListController::loadMore);
    // Back goes to the root of the stack, however deep the page was pushed.
    navigationItem()->setLeftBarButtonItem(KXAccountScreens::backItem(QStringLiteral("positionBack"), [this] {
        if (navigationController())
            navigationController()->popToRootViewController(true);
    }));
}

bool KXPositionListController::pagingShown() const {
    return m_more && m_more->state() != LoadMoreControl::State::NoMoreData;
}

void KXPositionListController::refresh() {
    m_page = 1;
    downloadData(true);
}

void KXPositionListController::loadMore() {
    if (m_isAll) {
        m_more->setNoMoreData();
        return;
    }
    downloadData(false);
}

void KXPositionListController::finishPage(qsizetype count, int threshold) {
    m_refresh->endRefreshing();
    if (m_more->state() == LoadMoreControl::State::Loading)
        m_more->endLoading();
    if (count < 0) // a failure changes nothing
        return;
    if (count > threshold) {
        m_isAll = false;
        ++m_page;
        if (m_more->state() == LoadMoreControl::State::NoMoreData)
            m_more->reset();
    } else {
        m_isAll = true;
        m_more->setNoMoreData();
    }
}

// ---- comic special ---------------------------------------------------------------------------------

KXTopicComicViewController::KXTopicComicViewController(QObject* parent) : KXPositionListController(parent) {
    m_isAll = true; // nothing to page before the first reply
}

void KXTopicComicViewController::viewDidLoad() {
    KXPositionListController::viewDidLoad();
    m_table->registerCell(QStringLiteral("TopicComicCell"), [] { return new KXTopicComicCell; });
    const int width = Screen::size().width();
    auto* header = new ImageView;
    header->setObjectName(QStringLiteral("positionBanner"));
    header->resize(width, int(width / 750.0 * 320));
    KXUtil::setImageView(header, m_banner, QStringLiteral("BannerLoading"));
    m_table->setTableHeaderView(header);
    downloadData(true);
}

void KXTopicComicViewController::viewWillAppear(bool animated) {
    KXPositionListController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(QStringLiteral("漫画专题"));
}

void KXTopicComicViewController::viewWillDisappear(bool animated) {
    KXPositionListController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("漫画专题"));
}

void KXTopicComicViewController::downloadData(bool reload) {
    KXAPI::getTopicComicListWithParameter(
        {{"id", m_positionId}, {"page", m_page}, {"pagesize", m_pageSize}, {"comic_id", QString()}},
        [this, reload](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            if (error) {
                finishPage(-1, 5);
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            }
            finishPage(comics.size(), 5);
            if (comics.isEmpty())
                return;
            if (reload)
                m_comics.clear();
            m_comics.append(comics);
            m_table->reloadData();
        },
        this);
}

TableViewCell* KXTopicComicViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<KXTopicComicCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TopicComicCell")));
    if (const auto comic = m_comics.value(indexPath.row))
        cell->fillCellWith(*comic);
    return cell;
}

void KXTopicComicViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto comic = m_comics.value(indexPath.row);
    if (!comic)
        return;
    KXUtil::clickEvent(QStringLiteral("UM_ACTIVITY_TO_COMIC"));
    KXDiscoveryRoutes::openReader(this, comic->comic_id.value_or(0));
}

// ---- activities ------------------------------------------------------------------------------------

KXTopicActivityViewController::KXTopicActivityViewController(QObject* parent)
    : KXPositionListController(parent) {}

void KXTopicActivityViewController::viewDidLoad() {
    KXPositionListController::viewDidLoad();
    m_table->registerCell(QStringLiteral("TopicActivityCell"), [] { return new KXTopicActivityCell; });
    downloadData(true);
}

void KXTopicActivityViewController::viewWillAppear(bool animated) {
    KXPositionListController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("活动专题"));
}

void KXTopicActivityViewController::viewWillDisappear(bool animated) {
    KXPositionListController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("活动专题"));
}

void KXTopicActivityViewController::downloadData(bool reload) {
    KXAPI::getTopicActivityListWithParameter(
        {{"page", m_page}, {"pagesize", m_pageSize}, {"pos_id", m_positionId}},
        [this, reload](QList<std::shared_ptr<JSTopicActivityModel>> items, std::optional<KXError> error) {
            if (error) {
                finishPage(-1, 7);
                return KXUtil::showAlertToastWithMessage(error->localizedDescription);
            }
            finishPage(items.size(), 7);
            if (items.isEmpty())
                return;
            if (reload)
                m_items.clear();
            m_items.append(items);
            m_table->reloadData();
        },
        this);
}

TableViewCell* KXTopicActivityViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<KXTopicActivityCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("TopicActivityCell")));
    if (const auto item = m_items.value(indexPath.row))
        KXUtil::setImageView(cell->iconView(), item->thumb.value_or(QString()), 10,
                             QStringLiteral("LoadingImage"));
    return cell;
}

double KXTopicActivityViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return Screen::size().width() * 308.0 / 720.0;
}

void KXTopicActivityViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto item = m_items.value(indexPath.row);
    if (!item)
        return;
    KXDiscoveryRoutes::openWebContent(
        this, {{"body", item->body.value_or(QString())}, {"title", item->title.value_or(QString())}});
}
