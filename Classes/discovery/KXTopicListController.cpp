/*
 * Lists drawing topics page by page in a table with pull-to-refresh and load-more.
 * getDrawTopicList asks m_paging for a request, calls the API, and only acts on responses m_paging
 * accepts. It then replaces or extends m_topics and settles the header and footer states. Each row
 * has a follow button that follows or unfollows its topic. Follow and unfollow notifications
 * posted elsewhere update the matching topic's has_follow here. Tapping a row pushes the topic
 * page built by route from the topic's id; a "TopicDetail" segue instead hands over the whole
 * topic.
 */
#include "discovery/KXTopicListController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryViews.h"
#include "discovery/KXTopicDetailViewController.h"
#include "ui/Fonts.h"
#include "ui/Storyboard.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace {

const QColor kTopicBrand(0xfc, 0x69, 0x70);
const QColor kTopicGrey(0x7e, 0x7e, 0x7e);

// Followed shows grey, otherwise the brand colour, for both the title and the 1-point border.
void styleTopicFollow(KXPlainButton* button, bool followed) {
    button->setText(KXLocalizedString(followed ? "Followed" : "Follow"));
    const QColor color = followed ? kTopicGrey : kTopicBrand;
    button->setTitleColor(color);
    button->setBorder(1, color);
    button->setBackgroundColor(Qt::transparent);
}

} // namespace

KXDrawTopicTableViewCell::KXDrawTopicTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, QString(), parent) {
    setSelectionStyle(SelectionStyle::None);
    m_card = new QWidget(contentView());
    m_card->setObjectName(QStringLiteral("bgView"));
    m_card->setAutoFillBackground(true);
    QPalette palette = m_card->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_card->setPalette(palette);
    m_banner = new ImageView(m_card);
    m_banner->setObjectName(QStringLiteral("bannerIcon"));
    m_title = KXDiscoveryViews::lightLabel(m_card, "titleLabel", 16, QColor(0x22, 0x22, 0x22));
    m_views = KXDiscoveryViews::lightLabel(m_card, "viewsLabel", 12, QColor(0x99, 0x99, 0x99));
    m_products = KXDiscoveryViews::lightLabel(m_card, "productsLabel", 12, QColor(0x99, 0x99, 0x99));
    m_follow = new KXPlainButton(QString(), m_card);
    m_follow->setObjectName(QStringLiteral("followBtn"));
    m_follow->setTitleFont("HelveticaNeue-Light", 13);
    m_follow->setCornerRadius(3.5);
    // Starts in the unfollowed look until fillCellWith sees the topic.
    styleTopicFollow(m_follow, false);
}

void KXDrawTopicTableViewCell::fillCellWith(const JSDrawTopic& topic) {
    const QString name = topic.topic_name.value_or(QString());
    // An empty or missing name leaves the title blank instead of showing "##".
    m_title->setText(name.isEmpty() ? QString() : QStringLiteral("#%1#").arg(name));
    m_views->setText(QString::number(topic.views.value_or(0)));
    m_products->setText(QString::number(topic.works.value_or(0)));
    KXUtil::setImageView(m_banner, topic.banner1.value_or(QString()), QStringLiteral("BannerLoading"));
    // Only a has_follow of exactly 1 shows as followed.
    styleTopicFollow(m_follow, topic.has_follow.value_or(0) == 1);
}

// The card is inset 13 points on each side and 5 points top and bottom, and the banner is 0.336 of
// the card's width. With a 320-wide content view: card width 294, banner 98 (98.784 truncated),
// title at y 106 and 194 wide, counts at y 132, follow button at x 214, y 114.
void KXDrawTopicTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect().adjusted(13, 5, -13, -5);
    m_card->setGeometry(r);
    const int bannerHeight = int(r.width() * 0.336);
    m_banner->setGeometry(0, 0, r.width(), bannerHeight);
    m_title->setGeometry(10, bannerHeight + 8, r.width() - 100, 22);
    m_views->setGeometry(10, bannerHeight + 34, 100, 18);
    m_products->setGeometry(120, bannerHeight + 34, 100, 18);
    m_follow->setGeometry(r.width() - 80, bannerHeight + 16, 70, 28);
}

KXDrawTopicTableViewController::KXDrawTopicTableViewController(QObject* parent)
    : BaseViewController(parent) {}

void KXDrawTopicTableViewController::loadView() {
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("topicTable"));
    setView(m_table);
}

void KXDrawTopicTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor(0xe9, 0xe9, 0xe9));
    m_table->setPalette(palette);
    m_table->registerCell(QStringLiteral("KXDrawTopicTableViewCell"),
                          [] { return new KXDrawTopicTableViewCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    setTitle(KXLocalizedString("TopicList"));
    m_header = new RefreshControl(m_table);
    m_footer = new LoadMoreControl(m_table, LoadMoreControl::Trigger::DragPastEnd);
    connect(m_header, &RefreshControl::refreshRequested, this, &KXDrawTopicTableViewController::refresh);
    connect(m_footer, &LoadMoreControl::loadMoreRequested, this, &KXDrawTopicTableViewController::loadMore);
    // Both observers only update has_follow if the notification carries a topic id; without one
    // they do nothing.
    NotificationCenter::defaultCenter().addObserver(this, KXDiscoveryNotification::TopicFollow,
                                                    [this](const Notification& n) {
                                                        if (n.object.isValid())
                                                            setFollowed(n.object.toLongLong(), true);
                                                    });
    NotificationCenter::defaultCenter().addObserver(this, KXDiscoveryNotification::TopicUnFollow,
                                                    [this](const Notification& n) {
                                                        if (n.object.isValid())
                                                            setFollowed(n.object.toLongLong(), false);
                                                    });
    // The spinner is started by hand because refresh() only fetches and does not start it.
    m_header->beginRefreshing();
    refresh();
}

void KXDrawTopicTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(QStringLiteral("画题列表"));
}

void KXDrawTopicTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(QStringLiteral("画题列表"));
}

void KXDrawTopicTableViewController::refresh() {
    getDrawTopicList(true);
}

void KXDrawTopicTableViewController::loadMore() {
    getDrawTopicList(false);
}

// A refresh and a load-more share this path; reload picks which request m_paging starts. With no
// request, a refresh returns silently, while a load-more ends the footer's spinner.
void KXDrawTopicTableViewController::getDrawTopicList(bool reload) {
    const auto request = reload ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        if (!reload)
            m_footer->endLoading(); // a page is on its way
        return;
    }
    KXAPI::getAllDrawTopics(
        {{"page", request->page}, {"pagesize", m_paging.pageSize()}}, {"page", "pagesize"},
        [this, request = *request](QList<std::shared_ptr<JSDrawTopic>> topics, std::optional<KXError> error) {
            // A response that m_paging rejects is dropped before either control is touched, so it
            // cannot change the list.
            if (!m_paging.take(request))
                return;
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
            } else {
                // Only a full page moves the counter on.
                const bool full = topics.size() >= m_paging.pageSize();
                m_paging.arrived(request, !full, full);
                // An empty page, even on refresh, keeps the rows already shown instead of clearing
                // them.
                if (!topics.isEmpty()) {
                    if (request.refresh)
                        m_topics.clear();
                    m_topics.append(topics);
                    m_table->reloadData();
                }
            }
            // This also runs after an error, so the spinners always stop. The footer shows "no
            // more" once paging is complete, is reset if it was stuck in that state from before,
            // and otherwise just stops loading.
            m_header->endRefreshing();
            if (m_paging.isAll())
                m_footer->setNoMoreData();
            else if (m_footer->state() == LoadMoreControl::State::NoMoreData)
                m_footer->reset();
            else
                m_footer->endLoading();
        },
        this);
}

TableViewCell* KXDrawTopicTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                     const IndexPath& indexPath) {
    // QList::value gives an empty pointer past the end, so such a row keeps whatever the reused
    // cell showed before.
    auto* cell = static_cast<KXDrawTopicTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("KXDrawTopicTableViewCell")));
    if (const auto topic = m_topics.value(indexPath.row))
        cell->fillCellWith(*topic);
    KXPlainButton* follow = cell->followBtn();
    follow->setTag(indexPath.row);
    // Cells are reused, so earlier connections to this controller are removed first. Without that,
    // one click would call tapFollow once for every row the button has served. The row is read
    // from the tag when the click happens.
    follow->disconnect(this);
    connect(follow, &QAbstractButton::clicked, this, [this, follow] { tapFollow(follow->tag()); });
    return cell;
}

double KXDrawTopicTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    return KXDiscoveryLogic::topicRowHeight(tableView->width());
}

// Opens the topic by route with only its id. Rows without a topic do nothing, and a route that
// builds no page pushes nothing.
void KXDrawTopicTableViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const auto topic = m_topics.value(indexPath.row);
    if (!topic)
        return;
    KXUtil::clickEvent(QStringLiteral("S_TAP_TOPIC"));
    ViewController* page = KXDiscoveryRoutes::make(KXScreenIds::kTopicDetailController);
    if (!page)
        return;
    KXScreenHandoff::handOff(page, &KXTopicReceiver::initWithTopicId, topic->id.value_or(0));
    KXDiscoveryRoutes::pushHidingTabBar(this, page);
}

void KXDrawTopicTableViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != KXScreenIds::kSegueTopicDetail)
        return;
    // The topic is handed over only when the sender is a KXTopicSegueSender holding a topic; any
    // other sender leaves the destination without one.
    if (const auto* topicSender = qobject_cast<const KXTopicSegueSender*>(sender);
        topicSender && topicSender->topic())
        KXScreenHandoff::handOff(segue.destinationViewController(), &KXDrawTopicReceiver::setTopic,
                                 topicSender->topic());
}

// The click is logged even when there is no topic or the user is not signed in. Whether to follow
// or unfollow is read from the topic's current has_follow, and nothing is sent unless positiveId
// yields an id.
void KXDrawTopicTableViewController::tapFollow(int row) {
    const auto topic = m_topics.value(row);
    if (topic && KXDiscoveryRoutes::signedInOrPresent(this)) {
        const bool unfollow = topic->has_follow.value_or(0) != 0;
        if (const auto id = KXDiscoveryLogic::positiveId(topic->id)) {
            const QVariantMap parameters{{"topic_id", *id}};
            // The topic and the daily tasks take the change even when the list has gone.
            auto model = [topic, unfollow](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
                if (error)
                    return;
                // Only a new follow asks the daily tasks to reload.
                if (!unfollow)
                    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
                topic->has_follow = unfollow ? 0 : 1;
            };
            // On success this shows a toast and redraws the table, so the row picks up the
            // has_follow that the model callback set.
            auto screen = [this, unfollow](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
                if (error)
                    return KXUtil::showAlertToastWithMessage(error->localizedDescription);
                KXUtil::showTostWithMessage(
                    KXLocalizedString(unfollow ? "Cancel follow success" : "Follow success"));
                m_table->reloadData();
            };
            if (unfollow)
                KXAPI::unFollowDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
            else
                KXAPI::followDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
        }
    }
    KXUtil::clickEvent(QStringLiteral("S_FOLLOW_TOPIC"));
}

// Only the first topic with that id is changed, followed by a reload of the whole table; an id
// that isn't listed changes nothing.
void KXDrawTopicTableViewController::setFollowed(qint64 topicId, bool followed) {
    for (const auto& topic : m_topics) {
        if (topic->id.value_or(0) == topicId) {
            topic->has_follow = followed ? 1 : 0;
            m_table->reloadData();
            return;
        }
    }
}
