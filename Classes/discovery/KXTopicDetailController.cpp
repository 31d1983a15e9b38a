/*
 * Shows a drawing topic in one scroll view: a header with the topic's details and an optional
 * package strip, then a body holding two feeds, hot and latest, with a footer button for adding a
 * comic. Both feeds are KXBrowseViewControllers that ask this controller for their pages, and each
 * reply passes its topic to setTopic. The feeds' scroll callbacks move the outer scroll view
 * through KXTopicPageLayout, and a release past its threshold reloads both feeds the way the
 * page's own pull does. Following and sharing need the topic itself; opened by id alone, they wait
 * for the first feed reply.
 */
#include "discovery/KXTopicDetailController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXTopicPageLayout.h"
#include "feeds/KXFeedShare.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopResListController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/ResizeWatch.h"
#include "ui/TableView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace {

// The latest feed asks for "latest", and any other feed asks for "hot".
QString topicFeedType(bool latest) {
    return latest ? QStringLiteral("latest") : QStringLiteral("hot");
}

// When the image is missing, the button falls back to a text item titled with the image name.
BarButtonItem* topicBarItem(const char* image, std::function<void()> action) {
    const QImage picture = KXAppImage::named(QLatin1String(image));
    return picture.isNull() ? new BarButtonItem(QLatin1String(image), std::move(action))
                            : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
}

// A DIY clothes package opens its own page in the shop.
constexpr qint64 kDIYPackageCategory = 6;

} // namespace

KXTopicDetailController::KXTopicDetailController(QObject* parent) : BaseViewController(parent) {}

// A null topic is ignored. Otherwise the id is stored first, then the topic.
void KXTopicDetailController::initWithTopic(const std::shared_ptr<JSDrawTopic>& topic) {
    if (!topic)
        return;
    initWithTopicId(topic->id.value_or(0));
    setTopic(topic);
}

// A null topic, as a reply may carry, keeps the one already shown. The header is only updated once
// it exists; viewDidLoad applies a topic set earlier.
void KXTopicDetailController::setTopic(const std::shared_ptr<JSDrawTopic>& topic) {
    if (!topic)
        return;
    m_topic = topic;
    setTitle(topic->topic_name.value_or(QString()));
    if (m_header)
        m_header->headerInfoView()->configTopicInfo(*topic);
}

// Each feed has no pull header of its own, since the page's refresh control reloads both. It keeps
// its paging footer and does not scroll to top, leaving that to the main scroll view.
KXBrowseViewController* KXTopicDetailController::makeFeed() {
    auto* feed = new KXBrowseViewController();
    feed->setBrowseType(1);
    feed->setDataSource(this);
    feed->setScrollDelegate(this);
    feed->setHasRefreshHeader(false);
    feed->setHasRefreshFooter(true);
    addChildViewController(feed);
    feed->tableView()->setScrollsToTop(false);
    return feed;
}

void KXTopicDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // A palette, not a style sheet: a sheet would paint every child white too (the bands, the button).
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    navigationItem()->setLeftBarButtonItem(
        topicBarItem("C_Back", [this] { dismissCurrentViewController(); }));
    navigationItem()->setRightBarButtonItem(topicBarItem("ShareButton", [this] { tapShare(); }));

    m_main = new ScrollView(view());
    m_main->setObjectName(QStringLiteral("mainScrollView"));
    m_main->setDelegate(this);
    m_main->setScrollsToTop(true);
    m_refresh = new RefreshControl(m_main);
    // Pulling the page reloads both feeds.
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXTopicDetailController::reloadBothFeeds);

    m_header = new KXTopicDetailHeaderView(m_main->contentView());
    m_header->setDelegate(this);
    m_header->headerInfoView()->setDelegate(this);
    m_header->headerPackageView()->setDelegate(this);
    // Any change in header height lays the page out again, moving the body below it.
    connect(m_header, &KXTopicDetailHeaderView::heightChanged, this, [this] { layoutPage(); });

    m_hot = makeFeed();
    m_news = makeFeed();
    m_body = new KXTopicDetailBodyView(m_hot->view(), m_news->view(), m_main->contentView());
    m_body->setBodyDelegate(this);
    buildFooter();
    m_main->show();
    m_header->show();
    m_body->show();
    if (m_topic)
        m_header->headerInfoView()->configTopicInfo(*m_topic);
    layoutPage();
    ResizeWatch::install(view(), [this] { layoutPage(); });

    // Without a topic id nothing is asked: there is nothing to ask about.
    if (m_topicId > 0) {
        // The package list is kept in m_packages so that a strip button's index picks its package.
        KXAPI::getTopicItemsByTopicId(
            m_topicId,
            [this](QList<std::shared_ptr<JSCloudPackage>> packages, std::optional<KXError> error) {
                // A failed or empty list leaves the strip hidden.
                if (error || packages.isEmpty())
                    return;
                m_packages = packages;
                m_header->headerPackageView()->configItems(packages);
                m_header->showPackages(true);
            },
            this);
    }
    if (m_topicId > 0)
        KXProgressHUD::show(); // the first reply takes it away
    // Index 0 loads the hot feed and index 1 the latest feed.
    refreshDrawTopicsAtIndex(0);
    refreshDrawTopicsAtIndex(1);
}

void KXTopicDetailController::buildFooter() {
    m_footer = new QWidget(view());
    m_footer->setObjectName(QStringLiteral("topicFooter"));
    m_footer->setStyleSheet(QStringLiteral("#topicFooter { background: white; border: 1px solid #EEEEEE; }"));
    m_addButton = new Button(Button::Type::Custom, m_footer);
    m_addButton->setObjectName(QStringLiteral("topicAddButton"));
    m_addButton->setTitle(KXLocalizedString("Show Onepage"));
    m_addButton->setTitleColor(QColor("#FFFFFF"));
    m_addButton->setBackgroundColor(QColor("#fc6970"));
    m_addButton->setCornerRadius(4);
    connect(m_addButton, &QAbstractButton::clicked, this, &KXTopicDetailController::didTappedAddButton);
    m_footer->show();
}

void KXTopicDetailController::layoutPage() {
    using namespace KXTopicPageLayout;
    if (!m_main || !m_body)
        return;
    // The footer takes kFooterHeight at the bottom, and the main scroll view gets the rest, never
    // below 0. The header height is rounded up and the body starts right under it.
    const int width = view()->width();
    const int mainHeight = std::max(0, view()->height() - int(kFooterHeight));
    m_main->setGeometry(0, 0, width, mainHeight);
    const int headerHeight = int(std::ceil(m_header->headerHeight()));
    m_header->setGeometry(0, 0, width, headerHeight);
    m_body->setGeometry(0, headerHeight, width, int(bodyHeight(mainHeight)));
    m_main->setContentSize(QSizeF(width, contentHeight(headerHeight, mainHeight)));
    m_footer->setGeometry(0, mainHeight, width, int(kFooterHeight));
    // The add button is inset 6 on every side of the footer.
    m_addButton->setGeometry(6, 6, std::max(0, width - 12), int(kFooterHeight) - 12);
}

void KXTopicDetailController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXTopicDetailController::reloadBothFeeds() {
    refreshDrawTopicsAtIndex(0);
    refreshDrawTopicsAtIndex(1);
}

void KXTopicDetailController::refreshDrawTopicsAtIndex(int index) {
    // Index 1 picks the latest feed; every other index picks the hot feed.
    if (KXBrowseViewController* feed = index == 1 ? m_news : m_hot)
        feed->reloadFromDataSource();
}

void KXTopicDetailController::browseViewControllerDidPullToReloadData(
    KXBrowseViewController* feed, KXBrowseViewControllerDataSource::Completion completion) {
    // Without a topic id nothing is asked: there is nothing to ask about.
    if (!feed || m_topicId <= 0) {
        m_refresh->endRefreshing();
        completion({}, true, std::nullopt);
        return;
    }
    // A reload always asks for page 1 of the feed's own type.
    KXAPI::getDrawTopicComicList(
        {{"topic_id", m_topicId},
         {"page", 1},
         {"pagesize", kPageSize},
         {"type", topicFeedType(feed == m_news)}},
        {"topic_id", "page", "pagesize", "type"},
        [this, completion](QList<std::shared_ptr<JSComic>> comics, std::shared_ptr<JSDrawTopic> topic,
                           std::optional<KXError> error) {
            if (error) {
                m_refresh->endRefreshing();
                completion({}, false, error); // the feed shows it
                return;
            }
            KXProgressHUD::hide();
            // A successful reload of either feed puts both feeds back at their top.
            m_hot->tableView()->setContentOffset(QPointF(0, 0), false);
            m_news->tableView()->setContentOffset(QPointF(0, 0), false);
            m_refresh->endRefreshing();
            setTopic(topic);
            // A short first page does not end the feed; the next pull finds out.
            completion(comics, false, std::nullopt);
        },
        this);
}

// A page shorter than kPageSize tells the feed its paging has ended.
void KXTopicDetailController::browseViewControllerDidPullToNextPage(
    KXBrowseViewController* feed, qint64 page, KXBrowseViewControllerDataSource::Completion completion) {
    if (!feed || m_topicId <= 0) {
        completion({}, true, std::nullopt); // nothing to page through: the footer ends
        return;
    }
    KXAPI::getDrawTopicComicList(
        {{"topic_id", m_topicId},
         {"page", page},
         {"pagesize", kPageSize},
         {"type", topicFeedType(feed == m_news)}},
        {"topic_id", "page", "pagesize", "type"},
        [this, completion](QList<std::shared_ptr<JSComic>> comics, std::shared_ptr<JSDrawTopic> topic,
                           std::optional<KXError> error) {
            if (error) {
                // A paging error shows in the HUD and is also passed to the feed.
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                completion({}, false, error);
                return;
            }
            setTopic(topic);
            completion(comics, comics.size() < kPageSize, std::nullopt);
        },
        this);
}

// The outer offset follows only when the layout helper returns a value; otherwise it stays.
void KXTopicDetailController::browseScrollViewDidScrollToPosition(ScrollView* scrollView, const QPointF&) {
    if (!scrollView || !m_main)
        return;
    const auto y = KXTopicPageLayout::offsetFollowingFeed(
        scrollView->contentOffset().y(), scrollView->contentSize().height(), scrollView->height());
    if (y)
        m_main->setContentOffset(QPointF(0, *y), false);
}

void KXTopicDetailController::browseScrollViewDidEndDraggingToPositionY(ScrollView* scrollView, double) {
    if (!scrollView || !m_refresh || !KXTopicPageLayout::releaseReloads(scrollView->contentOffset().y()))
        return;
    // As if the page itself had been pulled: its control shows, both feeds reload.
    if (m_refresh->isRefreshing())
        return;
    m_refresh->beginRefreshing();
    reloadBothFeeds();
}

// Only the main scroll view is clamped; its offset is rewritten only when the helper gives a new
// value.
void KXTopicDetailController::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView != m_main)
        return;
    const QPointF offset = m_main->contentOffset();
    if (const auto y =
            KXTopicPageLayout::clampedOffset(offset.y(), m_main->contentSize().height(), m_main->height()))
        m_main->setContentOffset(QPointF(offset.x(), *y), false);
}

// A scroll-to-top on the page also brings both feeds to their top, with animation.
bool KXTopicDetailController::scrollViewShouldScrollToTop(ScrollView* scrollView) {
    if (scrollView == m_main) {
        m_hot->tableView()->setContentOffset(QPointF(0, 0), true);
        m_news->tableView()->setContentOffset(QPointF(0, 0), true);
    }
    return true;
}

// Segment 0 shows the hot feed, and any other segment shows the latest feed.
void KXTopicDetailController::segmentedControlChangedValueToIndex(int index) {
    if (index == 0)
        m_body->scrollToHotsView();
    else
        m_body->scrollToNewsView();
}

// Paging the body by hand moves the header's segmented control along, when the header has one.
void KXTopicDetailController::didScrolledToPageIndex(int index) {
    if (SubSegmentedControl* segmented = headerSegmentedControl())
        segmented->setSelectedSegmentIndex(index, true);
}

void KXTopicDetailController::didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView*) {
    if (!KXDiscoveryRoutes::signedInOrPresent(this))
        return;
    // Opened by id, the topic is unknown until the first page arrives: nothing to follow yet.
    const std::shared_ptr<JSDrawTopic> topic = m_topic;
    const auto id = topic ? KXDiscoveryLogic::positiveId(topic->id) : std::nullopt;
    if (!id)
        return;
    // The current has_follow decides the direction: set means unfollow, else follow.
    const bool unfollow = topic->has_follow.value_or(0) != 0;
    // The topic, the user's profile and the topic lists take the change even when the page has gone.
    auto model = [topic, unfollow, id](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        if (error)
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (!unfollow)
            center.post(KXAPINotification::ReloadDaily);
        topic->has_follow = unfollow ? 0 : 1;
        center.post(KXFoundationNotification::UserProfileChanged);
        center.post(unfollow ? KXDiscoveryNotification::TopicUnFollow : KXDiscoveryNotification::TopicFollow,
                    QVariant::fromValue(*id));
    };
    // The topic object was already flipped, so setTopic redraws the header with the new follow
    // state.
    auto screen = [this, topic](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        if (error) {
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            return;
        }
        setTopic(topic);
    };
    const QVariantMap parameters{{"topic_id", *id}};
    if (unfollow)
        KXAPI::unFollowDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
    else
        KXAPI::followDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
}

void KXTopicDetailController::headerPackageViewDidTappedButtonAtIndex(KXTopicDetailHeaderPackageView*,
                                                                      int index) {
    // An index outside the package list does nothing.
    if (index < 0 || index >= m_packages.size())
        return;
    const std::shared_ptr<JSCloudPackage> package = m_packages.at(index);
    const qint64 packageId = package->package_id.value_or(0);
    // A DIY package opens the DIY shop page under its own name; any other package opens the
    // resource list.
    if (package->category_id.value_or(0) == kDIYPackageCategory) {
        auto* page = new KXShopDIYViewController();
        page->setPackageId(packageId);
        page->setTitle(package->name.value_or(QString()));
        KXDiscoveryRoutes::push(this, page);
        return;
    }
    auto* page = new KXShopResListController();
    page->setPackageId(packageId);
    KXDiscoveryRoutes::push(this, page);
}

void KXTopicDetailController::tapShare() {
    KXFeedShare::popUpPanel(this, m_shareManager, m_sharePopView);
}

void KXTopicDetailController::managerWillShare(int shareType) {
    // Opened by id, there is nothing to share until the first reply brought the topic.
    const std::shared_ptr<JSDrawTopic> topic = m_topic;
    const auto id = topic ? KXDiscoveryLogic::positiveId(topic->id) : std::nullopt;
    if (!id || !m_shareManager)
        return;
    const QString url = NSURLKXServer::urlOfQiniuShareTopicWithTopicID(*id).toString();
    const QString title = KXLocalizedString(topic->topic_name.value_or(QString()));
    const QString intro = KXLocalizedString(topic->intro.value_or(QString()));
    const QString banner = topic->banner2.value_or(QString());
    // The server's qiniuServer callable is checked before the call; without it the banner path is
    // joined with an empty base.
    const QString userFiles = KXLinks::server().qiniuServer ? KXLinks::server().qiniuServer() : QString();
    const QUrl image = banner.isEmpty()
                           ? NSURLKXServer::urlWithQiniuPublicImagePath(QStringLiteral("icon/87-87.png"))
                           : QUrl(KXUtil::makeURL(banner, userFiles));
    // Share type 1 sends "#title# intro url"; any other type sends the intro alone.
    const QString text = shareType == 1 ? QStringLiteral("#%1# %2 %3").arg(title, intro, url) : intro;
    m_shareManager->shareContent(text, QImage(), image, title, url, 2, shareType, view(),
                                 [](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
                                     if (state == KXShareManager::Success)
                                         KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                                     else if (state == KXShareManager::Failure)
                                         KXLog("发布失败!error code == %ld, error code == %@",
                                               error ? error->code : 0,
                                               error ? error->localizedDescription : QString());
                                 });
}

void KXTopicDetailController::dismissCurrentViewController() {
    KXUtil::dismissOrPop(this);
}

void KXTopicDetailController::didTappedAddButton() {
    if (!KXDiscoveryRoutes::signedInOrPresent(this))
        return;
    // The two-choice popup is built on the first tap and reused after that; each choice calls its
    // member function.
    if (!m_popupView) {
        auto makeChoice = [this](const char* title, const char* image,
                                 void (KXTopicDetailController::*action)()) {
            auto* button = new KXCenterButton();
            button->resize(70, 100);
            button->setTitle(KXLocalizedString(title));
            button->setTitleColor(QColor("#666666"));
            button->setImage(KXAppImage::named(QLatin1String(image)));
            connect(button, &QAbstractButton::clicked, this, action);
            return static_cast<QAbstractButton*>(button);
        };
        m_popupView = KXPopupView::initWithBigSizeButtons(
            {makeChoice("FinishComic", "S_have_work", &KXTopicDetailController::didTappedAddComicButton),
             makeChoice("NewComic", "S_gocreate", &KXTopicDetailController::didTappedCreateComicButton)});
    }
    m_popupView->popup();
}

void KXTopicDetailController::didTappedAddComicButton() {
    // A screen the routes cannot make stops here. Otherwise the topic id is handed over through
    // KXTopicReceiver before the push.
    ViewController* grid = KXDiscoveryRoutes::make(KXScreenIds::kTopicComicCollectionViewController);
    if (!grid)
        return;
    KXScreenHandoff::handOff(grid, &KXTopicReceiver::initWithTopicId, m_topicId);
    KXDiscoveryRoutes::push(this, grid);
}

void KXTopicDetailController::didTappedCreateComicButton() {
    KXDiscoveryRoutes::openEditorForTopic(this, m_topicId);
}
