#include "discovery/KXTopicDetailController.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXFoundationNotifications.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"

#include <QPointer>

namespace {

QString topicFeedType(int index) {
    return index == 1 ? QStringLiteral("latest") : QStringLiteral("hot");
}

} // namespace

KXTopicDetailController::KXTopicDetailController(QObject* parent) : BaseViewController(parent) {}

void KXTopicDetailController::initWithTopic(const std::shared_ptr<JSDrawTopic>& topic) {
    if (!topic)
        return;
    initWithTopicId(topic->id.value_or(0));
    setTopic(topic);
}

void KXTopicDetailController::setTopic(const std::shared_ptr<JSDrawTopic>& topic) {
    if (!topic)
        return;
    m_topic = topic;
    setTitle(topic->topic_name.value_or(QString()));
    if (m_info)
        m_info->configTopicInfo(*topic);
}

KXBrowseViewController* KXTopicDetailController::makeFeed() {
    auto* feed = new KXBrowseViewController();
    feed->setBrowseType(1);
    feed->setDataSource(this);
    feed->setHasRefreshHeader(false);
    feed->setHasRefreshFooter(true);
    addChildViewController(feed);
    feed->tableView()->setScrollsToTop(false);
    return feed;
}

void KXTopicDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral("background: white;"));
    const QImage back = KXAppImage::named(QStringLiteral("C_Back"));
    auto backAction = [this] { dismissCurrentViewController(); };
    navigationItem()->setLeftBarButtonItem(
        back.isNull() ? new BarButtonItem(QStringLiteral("C_Back"), backAction)
                      : new BarButtonItem(QIcon(QPixmap::fromImage(back)), backAction));

    m_info = new KXTopicDetailHeaderInfoView(view());
    m_info->setDelegate(this);
    connect(m_info, &KXTopicDetailHeaderInfoView::heightChanged, this, [this] { layoutPage(); });
    m_segmented = SubSegmentedControl::createWithSectionTitles(
        {KXLocalizedString("Hotest"), KXLocalizedString("Latest")}, 0, view());
    m_segmented->setObjectName(QStringLiteral("topicSegments"));
    m_segmented->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    m_segmented->setSelectionIndicatorColor(QColor("#fc6970"));
    const QPointer<KXTopicDetailController> self(this);
    m_segmented->setIndexChangeBlock([self](int index) {
        if (self)
            self->segmentedControlChangedValueToIndex(index);
    });

    m_hot = makeFeed();
    m_news = makeFeed();
    m_body = new KXTopicDetailBodyView(m_hot->view(), m_news->view(), view());
    m_body->setBodyDelegate(this);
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
    m_info->show();
    m_segmented->show();
    m_body->show();
    if (m_topic)
        m_info->configTopicInfo(*m_topic);
    layoutPage();
    KXFeedViews::onResize(view(), [this] { layoutPage(); });

    KXProgressHUD::show();
    refreshDrawTopicsAtIndex(0);
    refreshDrawTopicsAtIndex(1);
}

void KXTopicDetailController::layoutPage() {
    const int width = view()->width();
    const int infoHeight = m_info->sizeHint().height();
    m_info->setGeometry(0, 0, width, infoHeight);
    m_segmented->setGeometry(0, infoHeight, width, kSegmentBarHeight);
    const int top = infoHeight + kSegmentBarHeight;
    const int footerTop = std::max(top, view()->height() - kFooterHeight);
    m_body->setGeometry(0, top, width, footerTop - top);
    m_footer->setGeometry(0, footerTop, width, kFooterHeight);
    m_addButton->setGeometry(6, 6, std::max(0, width - 12), kFooterHeight - 12);
}

void KXTopicDetailController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXTopicDetailController::refreshDrawTopicsAtIndex(int index) {
    KXBrowseViewController* feed = index == 1 ? m_news : m_hot;
    if (!feed || m_topicId <= 0)
        return;
    const QPointer<KXBrowseViewController> target(feed);
    KXAPI::getDrawTopicComicList(
        {{"topic_id", m_topicId}, {"page", 1}, {"pagesize", kPageSize}, {"type", topicFeedType(index)}},
        {"topic_id", "page", "pagesize", "type"},
        [this, target](QList<std::shared_ptr<JSComic>> comics, std::shared_ptr<JSDrawTopic> topic,
                       std::optional<KXError> error) {
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                return;
            }
            KXProgressHUD::hide();
            m_hot->tableView()->setContentOffset(QPointF(0, 0), false);
            m_news->tableView()->setContentOffset(QPointF(0, 0), false);
            setTopic(topic);
            if (!target)
                return;
            target->setLoadedPage(1);
            target->updateComics(comics, true);
        },
        this);
}

void KXTopicDetailController::browseViewControllerDidPullToReloadData(
    KXBrowseViewController*, KXBrowseViewControllerDataSource::Completion) {
    // The page's own reload serves both feeds.
}

void KXTopicDetailController::browseViewControllerDidPullToNextPage(
    KXBrowseViewController* feed, KXBrowseViewControllerDataSource::Completion completion) {
    if (!feed || m_topicId <= 0)
        return;
    const QPointer<KXBrowseViewController> target(feed);
    KXAPI::getDrawTopicComicList(
        {{"topic_id", m_topicId},
         {"page", feed->loadedPage() + 1},
         {"pagesize", kPageSize},
         {"type", topicFeedType(feed == m_hot ? 0 : 1)}},
        {"topic_id", "page", "pagesize", "type"},
        [this, target, completion](QList<std::shared_ptr<JSComic>> comics, std::shared_ptr<JSDrawTopic> topic,
                                   std::optional<KXError> error) {
            if (error) {
                KXProgressHUD::showErrorWithMessage(error->localizedDescription);
                completion({}, false, error);
                return;
            }
            setTopic(topic);
            if (comics.size() < kPageSize) {
                completion(comics, true, std::nullopt);
                return;
            }
            if (target)
                target->setLoadedPage(target->loadedPage() + 1);
            completion(comics, false, std::nullopt);
        },
        this);
}

void KXTopicDetailController::segmentedControlChangedValueToIndex(int index) {
    if (index == 0)
        m_body->scrollToHotsView();
    else
        m_body->scrollToNewsView();
}

void KXTopicDetailController::didScrolledToPageIndex(int index) {
    if (m_segmented)
        m_segmented->setSelectedSegmentIndex(index, true);
}

void KXTopicDetailController::didTappedFollowButtonInHeaderInfo(KXTopicDetailHeaderInfoView*) {
    if (!KXDiscoveryRoutes::signedInOrPresent(this))
        return;
    // Opened by id, the topic is unknown until the first page arrives: nothing to follow yet.
    const std::shared_ptr<JSDrawTopic> topic = m_topic;
    const auto id = topic ? KXDiscoveryLogic::positiveId(topic->id) : std::nullopt;
    if (!id)
        return;
    const bool unfollow = topic->has_follow.value_or(0) != 0;
    auto done = [this, topic, unfollow, id](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        if (error) {
            KXProgressHUD::showErrorWithMessage(error->localizedDescription);
            return;
        }
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (!unfollow)
            center.post(KXAPINotification::ReloadDaily);
        topic->has_follow = unfollow ? 0 : 1;
        center.post(KXFoundationNotification::UserProfileChanged);
        center.post(unfollow ? KXDiscoveryNotification::TopicUnFollow : KXDiscoveryNotification::TopicFollow,
                    QVariant::fromValue(*id));
        setTopic(topic);
    };
    const QVariantMap parameters{{"topic_id", *id}};
    if (unfollow)
        KXAPI::unFollowDrawTopic(parameters, {"topic_id"}, done, this);
    else
        KXAPI::followDrawTopic(parameters, {"topic_id"}, done, this);
}

void KXTopicDetailController::dismissCurrentViewController() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (navigation->viewControllers().size() == 1)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}

void KXTopicDetailController::didTappedAddButton() {
    if (!KXDiscoveryRoutes::signedInOrPresent(this))
        return;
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
    ViewController* grid = KXDiscoveryRoutes::make(KXScreenIds::kTopicComicCollectionViewController);
    if (!grid)
        return;
    KXScreenHandoff::handOff(grid, &KXTopicReceiver::initWithTopicId, m_topicId);
    KXDiscoveryRoutes::push(this, grid);
}

void KXTopicDetailController::didTappedCreateComicButton() {
    KXDiscoveryRoutes::openEditorForTopic(this, m_topicId);
}
