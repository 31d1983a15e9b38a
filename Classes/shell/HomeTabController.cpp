/*
 * Runs the root tab bar: on load it styles the five tab items, builds the centre button,
 * subscribes to the jump notifications and may show the daily gift. Each jump handler reads an id
 * from the notification's userInfo, builds a screen from the main storyboard, passes it the id
 * through KXScreenHandoff, then either pushes it on the selected tab's navigation stack or
 * presents it wrapped in a navigation controller. A push message saved in preferences is routed
 * when the bar appears, and the saved value is cleared both when routing and on disappearance, so
 * it is acted on once. The unread badge sits on the last tab and is cleared when that tab is
 * selected.
 */
#include "shell/HomeTabController.h"

#include "account/KXAccountNotifications.h"
#include "api/KXAchievementManager.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "rewards/KXDailyLoginGiftView.h"
#include "rewards/KXRewardNotifications.h"
#include "shell/KXShellNotifications.h"
#include "social/KXMessageManager.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXTabBarSwipe.h"
#include "uikit/KXUtilUI.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// Analytics event names indexed by tab position (0 to 4, same order as the styles table);
// didSelectViewController sends the one for the tapped tab.
const char* const kTabEvents[] = {"UM_TABBAR_PRODUCT", "TAB_TAP_SQUARE", "UM_TABBAR_CREATE", "TAB_TAP_DAILY ",
                                  "UM_TABBAR_ME"};

// A missing image gives an empty QIcon, so the tab shows no picture.
QIcon iconNamed(const QString& name) {
    const QImage image = KXAppImage::named(name);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

HomeTabController::HomeTabController(QObject* parent) : TabBarController(parent) {}

// The observers added in observeJumps capture this, so they must be removed before the object goes
// or a later notification would call into a destroyed controller.
HomeTabController::~HomeTabController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Push messages carry ids as text; one whose integer value is 0 opens nothing (never id 0).
static std::optional<qint64> numericId(const QVariant& value) {
    // A value of 0 and any value integerValue reads as 0 both come back as nullopt, so callers
    // treat them as "no id".
    const qint64 id = KXNumber::integerValue(value);
    if (id != 0)
        return id;
    return std::nullopt;
}

int HomeTabController::integerOf(const QVariant& value) {
    return KXNumber::integerValue<int>(value);
}

void HomeTabController::viewDidLoad() {
    TabBarController::viewDidLoad();
    // Becomes its own tab delegate, so tab taps reach didSelectViewController.
    setDelegate(this);
    styleItems();
    setupCenterButton();
    observeJumps();
    // The gift is shown on load only when a day-sign reward is waiting and the user is logged in;
    // otherwise it can still come later through ShowDailyGiftView.
    const QVariantMap reward = KXAchievementManager::getDaySignCoins();
    if (!reward.isEmpty() && Settings::isLogin())
        showDailyGiftView();
    updateBadge();
    // Swiping past the last tab wraps round to the first, and the other way.
    KXTabBarSwipe::setupSwipeGestureRecognizersAllowCyclingThroughTabs(this, true);
    KXLog("HomeTabController viewDidLoad %@", QStringLiteral("%1").arg(quintptr(m_context.get()), 0, 16));
}

void HomeTabController::styleItems() {
    TabBar* bar = tabBar();
    bar->setTintColor(QColor(QStringLiteral("#fc6970")));
    bar->setBackgroundImage(KXAppImage::named(QStringLiteral("C_centerNav")));
    // A fully transparent image one pixel high as wide as the view replaces the bar's shadow line;
    // qMax keeps the width at least 1 so a zero-width view still gives a valid image.
    QImage shadow(qMax(1, view()->width()), 1, QImage::Format_ARGB32);
    shadow.fill(Qt::transparent);
    bar->setShadowImage(shadow);
    bar->setTranslucent(false);

    struct ItemStyle {
        const char* image;
        const char* selected;
        const char* title;
    };
    // Indexed by tab position; the null entry at index 2 marks the centre tab, whose item is
    // disabled and left unstyled.
    static const ItemStyle styles[] = {
        {"tab_choice_a", "tab_choice_b", "Home"},
        {"tab_square_a", "tab_square_b", "Square"},
        {nullptr, nullptr, nullptr},
        {"tab_daily_a", "tab_daily_b", "Daily"},
        {"tab_me_a", "tab_me_b", "Me"},
    };
    const QList<ViewController*> tabs = viewControllers();
    // Stops at 5 tabs and at the real tab count: with fewer tabs only the first ones are styled,
    // and any extra tabs keep their defaults.
    for (int i = 0; i < tabs.size() && i < 5; ++i) {
        TabBarItem* item = tabs.at(i)->tabBarItem();
        if (!styles[i].image) {
            item->setEnabled(false); // the centre button covers it
            continue;
        }
        item->setImage(iconNamed(QString::fromLatin1(styles[i].image)));
        item->setSelectedImage(iconNamed(QString::fromLatin1(styles[i].selected)));
        // Titles go through tr so they can be translated.
        item->setTitle(tr(styles[i].title));
        item->setTitlePositionAdjustment(QPointF(0, -1));
    }
}

void HomeTabController::observeJumps() {
    auto& center = NotificationCenter::defaultCenter();
    // Binds a notification name to a member handler that receives the notification's userInfo; the
    // center reference is used only while this function runs.
    auto on = [this, &center](const QString& name, void (HomeTabController::*handler)(const QVariantMap&)) {
        center.addObserver(this, name,
                           [this, handler](const Notification& n) { (this->*handler)(n.userInfo); });
    };
    on(KXMessageNotification::JumpToComic, &HomeTabController::handleJumpToComic);
    on(KXMessageNotification::JumpToShop, &HomeTabController::handleJumpToShop);
    on(KXMessageNotification::JumpToNews, &HomeTabController::handleJumpToNews);
    on(KXMessageNotification::JumpToMall, &HomeTabController::handleJumpToMall);
    on(KXRewardNotification::JumpToGame, &HomeTabController::handleJumpToGame);
    on(KXMessageNotification::JumpToItemDetail, &HomeTabController::handleJumpToItemDetail);
    on(KXMessageNotification::JumpToDrawTopic, &HomeTabController::handleJumpToDrawTopic);
    on(KXMessageNotification::JumpToMessageList, &HomeTabController::handleJumpToMessageList);
    center.addObserver(this, KXFoundationNotification::UpdateBadge,
                       [this](const Notification&) { updateBadge(); });
    center.addObserver(this, KXAccountNotification::ShowDailyGiftView,
                       [this](const Notification&) { showDailyGiftView(); });
    center.addObserver(this, KXShellNotification::JumpToCharacters,
                       [this](const Notification&) { handleJumpToCuteCharacterViewController(); });
    center.addObserver(this, KXShellNotification::JumpToBeautyCharacters,
                       [this](const Notification&) { handleJumpToBeautyCharacterViewController(); });
}

// ---- jumps ---------------------------------------------------------------------------------------

void HomeTabController::handleJumpToComic(const QVariantMap& info) {
    // A missing or zero comic_id opens nothing.
    if (numericId(info.value(QStringLiteral("comic_id"))))
        jumpToComicView(info.value(QStringLiteral("comic_id")));
}
void HomeTabController::handleJumpToShop(const QVariantMap&) {}
void HomeTabController::handleJumpToItemDetail(const QVariantMap&) {}

void HomeTabController::jumpToComicView(const QVariant& comicId) {
    // The comic opens in the H5 reader, given the numeric id and the "published" mode before it is
    // shown.
    ViewController* reader =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController);
    if (!reader)
        return;
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicIDUpdated, numericId(comicId).value_or(0));
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicModeUpdated, QStringLiteral("published"));
    reader->setHidesBottomBarWhenPushed(true);
    // The reader goes onto the selected tab's own navigation stack; if that tab is not a
    // NavigationController the reader has no home and is scheduled for deletion.
    auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
    if (!navigation) {
        reader->deleteLater();
        return;
    }
    // The new stack is what KXUtil::filterClass keeps from the current one for the reader's class,
    // with the reader on top, set animated.
    const QList<ViewController*> kept =
        KXUtil::filterClass(reader->metaObject(), navigation->viewControllers());
    QList<ViewController*> stack = kept;
    stack.append(reader);
    navigation->setViewControllers(stack, true);
}

void HomeTabController::getComic(const QVariant& comicId) {
    jumpToComicView(comicId);
}

void HomeTabController::presentWrapped(ViewController* controller) {
    // Null from a failed storyboard lookup is ignored; any other screen is wrapped in a
    // KXBaseNavigationController and presented modally from the tab bar.
    if (!controller)
        return;
    presentViewController(new KXBaseNavigationController(controller), true);
}

void HomeTabController::handleJumpToNews(const QVariantMap& info) {
    // Only a non-zero news_id opens the web page.
    const std::optional<qint64> newsId = numericId(info.value(QStringLiteral("news_id")));
    if (!newsId)
        return;
    ViewController* news = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kWebViewController);
    if (!news)
        return;
    KXScreenHandoff::handOff(news, &KXNewsReceiver::setNews_id, *newsId);
    presentWrapped(news);
}

void HomeTabController::handleJumpToMall(const QVariantMap&) {
    // The userInfo is not read; the mall controller is presented as returned, without extra
    // wrapping.
    if (ViewController* mall = KXUtil::getMallNavigationController())
        presentViewController(mall, true);
}

void HomeTabController::handleJumpToGame(const QVariantMap&) {
    if (ViewController* game = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                       KXScreenIds::kGameViewController))
        presentViewController(game, true);
}

void HomeTabController::handleJumpToDrawTopic(const QVariantMap& info) {
    // Only a non-zero topic_id opens the topic detail.
    const std::optional<qint64> topicId = numericId(info.value(QStringLiteral("topic_id")));
    if (!topicId)
        return;
    ViewController* topic = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                    KXScreenIds::kTopicDetailController);
    if (!topic)
        return;
    KXScreenHandoff::handOff(topic, &KXTopicReceiver::initWithTopicId, *topicId);
    presentWrapped(topic);
}

void HomeTabController::handleJumpToMessageList(const QVariantMap& info) {
    // The notification's numeric messageType is mapped by KXMessageManager before it picks the
    // list.
    jumpToMessageList(
        KXMessageManager::cloudTypeForTpye(integerOf(info.value(QStringLiteral("messageType")))));
}

void HomeTabController::jumpToMessageList(int messageType) {
    // The list is pushed on the selected tab's stack rather than presented, so nothing happens
    // when that tab is not a NavigationController; this is checked before any screen is built.
    auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
    if (!navigation)
        return;
    ViewController* list = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kMessageTableController);
    if (!list)
        return;
    KXScreenHandoff::handOff(list, &KXMessageTypeReceiver::setMessageType, messageType);
    navigation->pushViewController(list, true);
}

// ---- stored push message -------------------------------------------------------------------------

void HomeTabController::viewDidAppear(bool animated) {
    TabBarController::viewDidAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    // Checked on every appearance; only a non-empty map counts, and handleMessage clears it, so
    // the same message is not routed twice.
    const QVariant stored =
        Preferences::standard().value(QString::fromLatin1(SettingsKey::LocalNotificationSave));
    if (stored.typeId() == QMetaType::QVariantMap && !stored.toMap().isEmpty())
        handleMessage(stored.toMap());
}

void HomeTabController::viewDidDisappear(bool animated) {
    TabBarController::viewDidDisappear(animated);
    // Clearing on disappearance means a message saved earlier is not routed on a later appearance.
    Preferences::standard().setValue(QString::fromLatin1(SettingsKey::LocalNotificationSave), QVariantMap());
    Preferences::standard().synchronize();
}

void HomeTabController::handleMessage(const QVariantMap& message) {
    // The stored message is cleared before any check, so even an empty or rejected message is
    // removed; synchronize writes that out at once.
    Preferences::standard().setValue(QString::fromLatin1(SettingsKey::LocalNotificationSave), QVariantMap());
    Preferences::standard().synchronize();
    if (message.isEmpty() || !KXMessageManager::valueNotNull(message))
        return;
    auto hasId = [&message](const char* key) {
        return numericId(message.value(QString::fromLatin1(key))).has_value();
    };
    // The checks run in this order, so a message matching more than one kind goes to the first
    // match, comic before news before mall before topic.
    if (KXMessageManager::shouldJumpToComic(message)) {
        if (hasId("comic_id"))
            getComic(message.value(QStringLiteral("comic_id")));
    } else if (KXMessageManager::shouldJumpToShop(message)) {
    } else if (KXMessageManager::shouldJumpToNews(message)) {
        if (hasId("news_id"))
            handleJumpToNews(message);
    } else if (KXMessageManager::shouldJumpToMall(message)) {
        handleJumpToMall(message);
    } else if (KXMessageManager::shouldJumpToPackageItem(message)) {
    } else if (KXMessageManager::shouldJumpToDrawTopic(message)) {
        if (hasId("topic_id"))
            handleJumpToDrawTopic(message);
    }
}

// ---- badge and gift ------------------------------------------------------------------------------

void HomeTabController::updateBadge() {
    const QList<ViewController*> tabs = viewControllers();
    if (tabs.isEmpty())
        return;
    // The badge lives on the last tab (Me).
    TabBarItem* item = tabs.last()->tabBarItem();
    const qint64 unread = Settings::getUnreadNumberWith(QString::fromLatin1(SettingsKey::UnreadNumber));
    item->setBadgeStyle(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 12), Qt::white,
                        QColor(QStringLiteral("#fc6970")));
    // A count of 1 or more shows as its number (3 shows "3"); 0 or less removes the badge.
    item->setBadgeValue(unread >= 1 ? QString::number(unread) : QString());
}

void HomeTabController::setBadgeZero() {
    // The stored count is reset as well as the badge, so the next updateBadge does not bring it
    // back.
    Settings::unreadNumberZeroWith(QString::fromLatin1(SettingsKey::UnreadNumber));
    const QList<ViewController*> tabs = viewControllers();
    if (!tabs.isEmpty())
        tabs.last()->tabBarItem()->setBadgeValue(QString());
}

void HomeTabController::showDailyGiftView() {
    KXDailyLoginGiftView::showWithAnimation(true);
}

// ---- tab selection -------------------------------------------------------------------------------

void HomeTabController::didSelectViewController(TabBarController* tabs, ViewController* controller) {
    Q_UNUSED(tabs)
    const int index = int(viewControllers().indexOf(controller));
    // Any tab tap closes the centre's spring menu first.
    if (isMenuOpen())
        dismissMenu();
    KXLog("HomeTabController selected %@ with context %@",
          controller ? controller->storyboardIdentifier() : QString(),
          QStringLiteral("%1").arg(quintptr(m_context.get()), 0, 16));
    ViewController* root = controller;
    // For a navigation tab the screen that matters is the bottom of its stack; an empty stack
    // gives null.
    if (auto* navigation = qobject_cast<NavigationController*>(controller))
        root = navigation->viewControllers().isEmpty() ? nullptr : navigation->viewControllers().first();
    // The centre create tab returns here, so it sends no click event, receives no context and
    // never resets the badge.
    if (root && root->storyboardIdentifier() == KXScreenIds::kCreateViewController)
        return;
    if (index >= 0 && index < 5)
        KXUtil::clickEvent(QString::fromLatin1(kTabEvents[index]));
    // The object-store context is passed only to a root that accepts it, and only if this
    // controller has one.
    if (m_context)
        if (auto* receiver = dynamic_cast<KXManagedObjectContextReceiver*>(root))
            receiver->setManagedObjectContext(m_context);
    // With five tabs, index 4 (Me) resets the unread count; an empty list gives -1 == -1, which
    // setBadgeZero tolerates.
    if (index == int(viewControllers().size()) - 1)
        setBadgeZero();
}
