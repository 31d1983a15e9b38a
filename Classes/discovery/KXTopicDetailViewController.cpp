// The older topic page's flow: life cycle, the header from the topic, the two feeds in the pager, follow
// and unfollow, the add-page chooser and its segues, back and sharing. The header's widgets and frames
// are KXTopicDetailViewParts.
#include "discovery/KXTopicDetailViewController.h"

#include "account/KXAccountScreens.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "api/NSURLKXServer.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryNotifications.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXRankingParts.h"
#include "feeds/KXFeedShare.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ResizeWatch.h"
#include "ui/Storyboard.h"
#include "ui/TableView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

// Only the base is set up here. Widgets wait for viewDidLoad, and the feeds are not built until
// the page first appears.
KXTopicDetailViewController::KXTopicDetailViewController(QObject* parent) : BaseViewController(parent) {}

// The popup is created with auto-delete off, so the page deletes it here. If it is already gone,
// the QPointer gives null and the delete does nothing.
KXTopicDetailViewController::~KXTopicDetailViewController() {
    // The chooser is kept for the page's life, shown or not.
    delete m_popView.data();
}

// ---- life cycle --------------------------------------------------------------------------------------

void KXTopicDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // This matches the segmented control, which starts on index 0, the hot feed.
    m_selectedIndex = 0;
    view()->setStyleSheet(QStringLiteral("background: #e9e9e9;"));
    // The chooser buttons are rebuilt on the next add tap.
    m_buttonArray.clear();
    setupNavigationBar();
    m_header = new KXTopicDetailViewHeader(view());
    connect(m_header->followBtn(), &QAbstractButton::clicked, this,
            &KXTopicDetailViewController::onFollowTopic);
    connect(m_header->addPageBtn(), &QAbstractButton::clicked, this,
            &KXTopicDetailViewController::tapAddPageBtn);
    m_header->show();
    setSegementedControl();
    // The topic may be handed in before the view loads. Without one, the header stays unfilled
    // here.
    if (m_topic)
        setSubViewDetail(*m_topic);
    layoutPage();
    // Every later resize of the view runs the same layout again.
    ResizeWatch::install(view(), [this] { layoutPage(); });
}

void KXTopicDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // This page-view log is closed in viewWillDisappear under the same kPageName.
    KXUtil::beginLogPageView(kPageName);
    KXNavigationBarStyle::showNavigationBar(this, animated);
}

void KXTopicDetailViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // This runs on every appearance. The feeds are created only the first time, but they are
    // attached and given their topic again each time.
    setScrollView();
}

void KXTopicDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kPageName);
}

void KXTopicDetailViewController::setupNavigationBar() {
    navigationItem()->setLeftBarButtonItem(
        KXAccountScreens::backItem(QStringLiteral("topicBack"), [this] { onBack(); }));
    navigationItem()->setRightBarButtonItem(
        KXRankingParts::imageItem("ShareButton", "topicShare", [this] { tapShare(); }));
}

void KXTopicDetailViewController::layoutPage() {
    const double width = view()->width();
    const double height = view()->height();
    const KXTopicDetailViewLayout::Frames frames = KXTopicDetailViewLayout::frames(width, height);
    m_header->layoutFor(width, height);
    m_segmentStrip->setGeometry(frames.segments.toRect());
    m_segmentedControl->setGeometry(frames.segmentBar.toRect());
    // The pager exists only once setScrollView has built it after the first appearance, so earlier
    // layouts leave it out.
    if (m_scrollView)
        m_scrollView->setGeometry(frames.pager.toRect());
}

// ---- header ------------------------------------------------------------------------------------------

void KXTopicDetailViewController::setSubViewDetail(const JSDrawTopic& topic) {
    // A topic without a name gives an empty title.
    setTitle(KXLocalizedString(topic.topic_name.value_or(QString())));
    m_header->fill(topic);
    // The button stays hidden until a server reply for this same topic reaches refreshDetailTopic,
    // which shows it again.
    m_header->followBtn()->hide();
    setFollowButton();
}

void KXTopicDetailViewController::setFollowButton() {
    // With no topic, the style is built from an empty JSInt.
    m_header->styleFollowButton(m_topic ? m_topic->has_follow : JSInt());
}

void KXTopicDetailViewController::refreshDetailTopic(const std::shared_ptr<JSDrawTopic>& topic) {
    // A reply without the topic record (an empty one) or for another topic says nothing about this one.
    if (!topic || !m_topic || !KXDiscoveryLogic::positiveId(topic->id) || topic->id != m_topic->id)
        return;
    // Only the counters and the follow flag are copied into the stored topic; the rest of the
    // reply is used for display only.
    m_topic->views = topic->views;
    m_topic->works = topic->works;
    m_topic->has_follow = topic->has_follow;
    // The header is filled from the reply itself. setFollowButton then reads the flag that was
    // just copied into m_topic.
    setSubViewDetail(*topic);
    m_header->followBtn()->show();
}

// ---- feeds -------------------------------------------------------------------------------------------

void KXTopicDetailViewController::setSegementedControl() {
    m_segmentStrip = new QWidget(view());
    m_segmentStrip->setObjectName(QStringLiteral("segmentStrip"));
    // The white strip lies behind the bar across the full width.
    m_segmentStrip->setStyleSheet(QStringLiteral("#segmentStrip { background: white; }"));
    m_segmentStrip->show();
    m_segmentedControl = SubSegmentedControl::createWithSectionTitles(
        {KXLocalizedString("Hotest"), KXLocalizedString("Latest")}, 0, view());
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    m_segmentedControl->setSelectionIndicatorHeight(2.5);
    m_segmentedControl->setSelectionIndicatorColor(QColor("#fc6970"));
    // Two segments of the bar's fixed width, centred in the strip.
    m_segmentedControl->setSegmentWidthStyle(SubSegmentedGeometry::Fixed);
    m_segmentedControl->setBackgroundColor(Qt::white);
    // The selected title is drawn at 15 points in the accent pink, and the others at 13 points in
    // grey.
    m_segmentedControl->setTitleFormatter([](SubSegmentedControl*, const QString&, int, bool selected) {
        const QString light = QStringLiteral("HelveticaNeue-Light");
        return selected ? SubSegmentedControl::TitleStyle{Fonts::font(light, 15), QColor("#fc6970")}
                        : SubSegmentedControl::TitleStyle{Fonts::font(light, 13), QColor("#767676")};
    });
    // The guard stops a tap that arrives after the page is gone from reaching it.
    const QPointer<KXTopicDetailViewController> self(this);
    m_segmentedControl->setIndexChangeBlock([self](int index) {
        if (self)
            self->segmentedControlChangedValue(index);
    });
    m_segmentedControl->show();
}

BrowseTableViewController* KXTopicDetailViewController::makeFeed(const QString& type) {
    // This returns null when the route gives no screen or one of another class.
    auto* feed = qobject_cast<BrowseTableViewController*>(
        KXDiscoveryRoutes::make(KXScreenIds::kBrowseTableViewController));
    if (!feed)
        return nullptr;
    feed->setTopicString(type);
    return feed;
}

void KXTopicDetailViewController::attachFeed(BrowseTableViewController* feed) {
    feed->setDelegate(this);
    feed->setHasFeature(false);
    // The topic is set again on each attach because m_topic may have been replaced since the feed
    // was made.
    feed->setTopicId(m_topic->id);
    // The parent check keeps repeated appearances from adding the same child twice.
    if (feed->parentViewController() != this)
        addChildViewController(feed);
    if (feed->tableView())
        feed->tableView()->setScrollsToTop(false);
    feed->didAppear();
}

void KXTopicDetailViewController::setScrollView() {
    // Without a topic the feeds would fall back to the latest comics of everybody.
    if (!m_topic || !KXDiscoveryLogic::positiveId(m_topic->id))
        return;
    // If either feed is missing, both are deleted and made again so the pair always belongs
    // together. Deleting a null pointer does nothing.
    if (!m_newstVC || !m_latestVC) {
        delete m_newstVC;
        delete m_latestVC;
        m_newstVC = makeFeed(QStringLiteral("hot"));
        m_latestVC = makeFeed(QStringLiteral("latest"));
        if (!m_newstVC || !m_latestVC)
            return;
        // The feeds must know their topic before their views load.
        m_newstVC->setTopicId(m_topic->id);
        m_latestVC->setTopicId(m_topic->id);
        // Reading view() loads each feed's view, which is why the topic id is set just before.
        m_scrollView = new KXTopicDetailBodyView(m_newstVC->view(), m_latestVC->view(), view());
        m_scrollView->setObjectName(QStringLiteral("scrollView"));
        m_scrollView->setBodyDelegate(this);
        m_scrollView->setStyleSheet(QStringLiteral("background: transparent;"));
        m_scrollView->show();
        // The pager needs a layout pass now, since the earlier ones ran before it existed.
        layoutPage();
    }
    attachFeed(m_newstVC);
    attachFeed(m_latestVC);
    takeScrollsToTop();
}

void KXTopicDetailViewController::takeScrollsToTop() {
    // Only the feed shown in the pager answers the status-bar tap: m_newstVC at index 0,
    // m_latestVC at index 1.
    if (m_newstVC && m_newstVC->tableView())
        m_newstVC->tableView()->setScrollsToTop(m_selectedIndex == 0);
    if (m_latestVC && m_latestVC->tableView())
        m_latestVC->tableView()->setScrollsToTop(m_selectedIndex == 1);
}

void KXTopicDetailViewController::segmentedControlChangedValue(int index) {
    // Any index other than 1 counts as 0; for example, -1 gives the hot feed.
    m_selectedIndex = index == 1 ? 1 : 0;
    takeScrollsToTop();
    if (!m_scrollView)
        return;
    if (m_selectedIndex == 1)
        m_scrollView->scrollToNewsView();
    else
        m_scrollView->scrollToHotsView();
}

void KXTopicDetailViewController::didScrolledToPageIndex(int index) {
    // The pager is already on its way to that page: only the bar and the status-bar tap follow.
    m_selectedIndex = index == 1 ? 1 : 0;
    // The bar is updated with animation to match a page change made by swiping.
    m_segmentedControl->setSelectedSegmentIndex(m_selectedIndex, true);
    takeScrollsToTop();
}

// ---- follow ------------------------------------------------------------------------------------------

void KXTopicDetailViewController::onFollowTopic() {
    // When signed out, this presents sign-in and returns false, so nothing more happens.
    if (!KXDiscoveryRoutes::signedInOrPresent(this))
        return;
    // The click is logged only for a signed-in user, before the topic check.
    KXUtil::clickEvent(QStringLiteral("S_D_TOPIC_FOLLOW"));
    if (!m_topic)
        return;
    // A missing or zero flag means follow; any other value means unfollow.
    followTopic(m_topic->has_follow.value_or(0) == 0);
}

void KXTopicDetailViewController::followTopic(bool follow) {
    const auto id = KXDiscoveryLogic::positiveId(m_topic->id);
    // A missing, zero or negative id sends no request.
    if (!id)
        return;
    // The callbacks hold this exact topic object, so a later change of m_topic does not redirect
    // the update.
    const std::shared_ptr<JSDrawTopic> topic = m_topic;
    // The topic, the user's profile and the topic lists take the change even when the page has gone.
    auto model = [topic, follow, id](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        // On failure nothing changes, neither the flag nor the notifications.
        if (error)
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (follow)
            center.post(KXAPINotification::ReloadDaily);
        // The flag changes only after the server agrees, so the button never shows a state the
        // server refused.
        topic->has_follow = follow ? 1 : 0;
        center.post(KXFoundationNotification::UserProfileChanged);
        center.post(follow ? KXDiscoveryNotification::TopicFollow : KXDiscoveryNotification::TopicUnFollow,
                    QVariant::fromValue(*id));
    };
    auto screen = [this, topic, follow](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
        // The error's own description is shown as an alert toast.
        if (error) {
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
            return;
        }
        KXUtil::showTostWithMessage(KXLocalizedString(follow ? "Follow success" : "Cancel follow success"));
        // The button is restyled only if the page still holds the same topic object.
        if (topic == m_topic)
            setFollowButton();
    };
    const QVariantMap parameters{{"topic_id", *id}};
    if (follow)
        KXAPI::followDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
    else
        KXAPI::unFollowDrawTopic(parameters, {"topic_id"}, {model, screen}, this);
}

// ---- adding a page -----------------------------------------------------------------------------------

void KXTopicDetailViewController::tapAddPageBtn() {
    KXUtil::clickEvent(QStringLiteral("SD_PUBLISH_TOPICCOMIC"));
    judgeLoginAndAddShowPage(kAddPageIdentifier);
}

void KXTopicDetailViewController::judgeLoginAndAddShowPage(const QString& identifier) {
    // Signed out: the sign-in screen without a delegate; the user taps again afterwards.
    if (KXDiscoveryRoutes::signedInOrPresent(this))
        gotoViewControllerWith(identifier);
}

void KXTopicDetailViewController::gotoViewControllerWith(const QString& identifier) {
    // Any identifier other than the add-page one is ignored.
    if (identifier != kAddPageIdentifier)
        return;
    // The two choices are built once. Each one's tap calls onCreate with its tag.
    if (m_buttonArray.isEmpty()) {
        auto choice = [this](int tag, const char* image, const char* title) {
            auto* button = new KXCenterButton();
            button->setObjectName(QStringLiteral("addPageChoice%1").arg(tag));
            button->resize(70, 100);
            button->setTag(tag);
            button->setImage(KXAppImage::named(QLatin1String(image)));
            button->setTitle(KXLocalizedString(title));
            button->setTitleColor(Qt::black);
            button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 13));
            button->titleLabel()->setAlignment(Qt::AlignCenter);
            connect(button, &QAbstractButton::clicked, this, [this, tag] { onCreate(tag); });
            return button;
        };
        m_buttonArray = {choice(kFinishComicTag, "S_have_work", "FinishComic"),
                         choice(kNewComicTag, "S_gocreate", "NewComic")};
    }
    if (!m_popView) {
        QList<QAbstractButton*> buttons;
        for (Button* button : m_buttonArray)
            buttons.append(button);
        // The popup is built once around those buttons and kept after closing, so every later tap
        // reuses it.
        m_popView = KXPopupView::initWithBigSizeButtons(buttons);
        m_popView->setObjectName(QStringLiteral("addPagePopup"));
        m_popView->setAutoDelete(false);
    }
    m_popView->popup();
}

void KXTopicDetailViewController::onCreate(int tag) {
    // The tag picks the segue: finishing an own comic goes to the collection, and a new comic goes
    // to drawing.
    if (tag == kFinishComicTag)
        performSegue(KXScreenIds::kSegueTopicCollectionSegue, this);
    else if (tag == kNewComicTag)
        performSegue(KXScreenIds::kSegueTopicToDraw, this);
}

void KXTopicDetailViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    // With no topic or no id, 0 is passed on.
    const qint64 topicId = m_topic ? m_topic->id.value_or(0) : 0;
    if (segue.identifier() == KXScreenIds::kSegueTopicToDraw) {
        // The drawing screen gets both the topic id and the flag to create directly, while the
        // collection screen gets only the id.
        KXScreenHandoff::handOff(destination, &KXTopicReceiver::initWithTopicId, topicId);
        KXScreenHandoff::handOff(destination, &KXCreateDirectlyReceiver::setCreateDirectly, true);
    } else if (segue.identifier() == KXScreenIds::kSegueTopicCollectionSegue) {
        KXScreenHandoff::handOff(destination, &KXTopicReceiver::initWithTopicId, topicId);
    }
}

// ---- back and sharing --------------------------------------------------------------------------------

void KXTopicDetailViewController::onBack() {
    KXUtil::dismissOrPop(this);
}

void KXTopicDetailViewController::tapShare() {
    KXFeedShare::popUpPanel(this, m_shareManager, m_sharePopView);
    // The delegate is set after the panel call so the chosen platform comes back through
    // managerWillShare.
    m_shareManager->setDelegate(this);
}

void KXTopicDetailViewController::managerWillShare(int shareType) {
    // Nothing is shared without a topic or a manager.
    if (!m_topic || !m_shareManager)
        return;
    // The link is built from the topic id, using 0 when the id is missing.
    const QString url = NSURLKXServer::urlOfQiniuShareTopicWithTopicID(m_topic->id.value_or(0)).toString();
    const QString title = KXLocalizedString(m_topic->topic_name.value_or(QString()));
    const QString content = KXLocalizedString(m_topic->intro.value_or(QString()));
    // The banner on the cloud file base, else the app's icon on the public base.
    const QString banner = m_topic->banner2.value_or(QString());
    const KXLinks::ServerLink& server = KXLinks::server();
    // A non-empty banner path is joined to the qiniuServer base. An empty one uses icon/87-87.png
    // on the public base, and a missing base function gives an empty base.
    const QUrl image =
        banner.isEmpty()
            ? QUrl(KXUtil::makeURL(QStringLiteral("icon/87-87.png"),
                                   server.qiniuPubilc ? server.qiniuPubilc() : QString()))
            : QUrl(KXUtil::makeURL(banner, server.qiniuServer ? server.qiniuServer() : QString()));
    // No image data is passed, only the image's URL.
    m_shareManager->shareContent(content, QImage(), image, title, url, 2, shareType, view(),
                                 [](int, int state, const QVariantMap&, std::optional<KXError> error, bool) {
                                     // The result is only logged: success logs the localized
                                     // message, failure logs the error's code and description only
                                     // when an error came, and other states log nothing.
                                     if (state == KXShareManager::Success)
                                         KXLog("%@", KXLocalizedString("TEXT_SHARE_SUC"));
                                     else if (state == KXShareManager::Failure && error)
                                         KXLog("topic share failed %@ %@", error->code,
                                               error->localizedDescription);
                                 });
}
