// Another user's page: what it decides and asks for. The record (given, or fetched with
// User/user_info), the header's texts, follow and unfollow with their counts and notifications, the
// works list on the pager's first page, the pager's two pages and the hand-offs of its segues. The
// widgets are built in SomeoneViewControllerViews.cpp.
#include "social/SomeoneViewController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/ConstellationManager.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "social/KXSocialViews.h"
#include "social/UserWorksTableViewController.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

namespace {

const QString kUserPage = QStringLiteral("用户信息");

} // namespace

SomeoneViewController::SomeoneViewController(QObject* parent) : BaseViewController(parent) {}

std::shared_ptr<JSUserProfile> SomeoneViewController::userProfile() const {
    return Settings::getUserProfile();
}

qint64 SomeoneViewController::shownUserId() const {
    if (m_userInfo && m_userInfo->user_id.value_or(0) > 0)
        return *m_userInfo->user_id;
    return m_userId;
}

void SomeoneViewController::judgeIsLoginUser() {
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    const qint64 own = profile ? profile->user_id.value_or(0) : 0;
    m_type = own > 0 && own == shownUserId() ? 1 : 0;
}

void SomeoneViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildHeader();
    judgeIsLoginUser();
    m_followingStatus = -1;
    m_someoneTags.clear();
    m_titles = {KXLocalizedString("Ability"),       KXLocalizedString("Tags"),
                KXLocalizedString("Constellation"), KXLocalizedString("Blood Type"),
                KXLocalizedString("Sex"),           KXLocalizedString("Area")};
    m_dataArray = QStringList(6, QString());
    if (m_userInfo) {
        initDataArray();
        initUserView();
    } else if (m_userId > 0) {
        getUserInfo();
    } else {
        KXLog("SomeOneViewController Can't Work Without UserInfo Or UserId");
        KXUtil::showTostWithMessage(KXLocalizedString("Something went wrong."));
    }
}

void SomeoneViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    Screen::setStatusBarStyle(Screen::StatusBarStyle::LightContent);
    layoutHeader();
    KXUtil::beginLogPageView(kUserPage);
    // The load asked already; a later appearance asks again while no record has come.
    if (m_userInfo)
        initDataArray();
    else if (m_userId > 0 && m_appearedBefore)
        getUserInfo();
    m_appearedBefore = true;
    getMyAvatarDecorate();
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    if (m_userInfo && profile && profile->user_id.value_or(0) > 0 &&
        m_userInfo->user_id.value_or(0) == profile->user_id.value_or(0))
        m_userInfo->user_property = profile->user_property;
    m_infoTable->reloadData();
}

void SomeoneViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (m_pagerReady)
        return;
    m_pagerReady = true;
    m_pager->setPagingEnabled(true);
    m_pager->setBounces(false);
    m_pager->setDelegate(this);
    layoutHeader();
}

void SomeoneViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kUserPage);
    Screen::setStatusBarStyle(Screen::StatusBarStyle::Default);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void SomeoneViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    NavigationController* navigation = navigationController();
    if (!navigation || !navigation->viewControllers().contains(this))
        checkFollowChange();
}

void SomeoneViewController::reportFollowChange(const std::shared_ptr<JSUserInfo>& record,
                                               FollowReport& report) {
    if (!record || !record->has_follow || report.told < 0 || *record->has_follow == report.told)
        return;
    report.told = int(*record->has_follow);
    NotificationCenter::defaultCenter().post(KXSocialNotification::FollowStatusChanged,
                                             QVariant::fromValue(record));
}

void SomeoneViewController::checkFollowChange() {
    m_followReport->left = true;
    reportFollowChange(m_userInfo, *m_followReport);
}

void SomeoneViewController::onBack() {
    if (m_isModalIn) {
        checkFollowChange();
        dismissViewController(true);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void SomeoneViewController::initDataArray() {
    if (!m_userInfo)
        return;
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    if (m_type == 1 && profile) {
        m_userInfo->birthday = profile->birthday;
        m_userInfo->wear_p_url = profile->wear_p_url;
    }
    const QString birthday = m_userInfo->birthday.value_or(QString());
    QString sign = QStringLiteral(" ");
    if (!birthday.isEmpty()) {
        sign = ConstellationManager::shareManager().judgeConstellationBy(birthday);
        if (sign.isEmpty())
            sign = KXLocalizedString("Capricorn");
    }
    if (!m_userInfo->wear_p_url.value_or(QString()).isEmpty())
        KXUtil::setImageView(m_decorate, *m_userInfo->wear_p_url, QString());
    const QString location = m_userInfo->location.value_or(QString());
    m_dataArray = {QString(),
                   QString(),
                   sign,
                   m_userInfo->blood_type.value_or(QString()),
                   m_userInfo->sex.value_or(0) != 0 ? KXLocalizedString("Male") : KXLocalizedString("Female"),
                   location.isEmpty() ? KXLocalizedString("Unknown") : location};
}

void SomeoneViewController::getUserInfo() {
    QPointer<SomeoneViewController> self(this);
    KXAPI::getUserInfo(
        [self](std::shared_ptr<JSUserInfo> user, std::optional<KXError> error) {
            if (!self)
                return;
            if (error || !user) {
                KXUtil::showAlertToastWithMessage(KXSocialViews::failureText(error));
                return;
            }
            self->m_userInfo = user;
            self->judgeIsLoginUser();
            self->initDataArray();
            self->initUserView();
        },
        {{QStringLiteral("user_id"), m_userId}}, this);
}

void SomeoneViewController::initUserView() {
    if (!m_userInfo)
        return;
    const QString nickname = m_userInfo->nickname.value_or(QString());
    m_authorName->setText(nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname);
    m_sex->setImage(KXAppImage::named(m_userInfo->sex.value_or(0) != 0 ? QStringLiteral("NanIcon")
                                                                       : QStringLiteral("NvIcon")));
    updateFollowCount(m_userInfo->fans_count.value_or(0));
    m_intro->setText(m_userInfo->intro.value_or(QString()));
    m_level->setText(QStringLiteral("Lv%1 %2").arg(m_userInfo->level.value_or(QString()),
                                                   m_userInfo->level_name.value_or(QString())));
    KXUtil::setAvatarImageView(m_avatar, m_userInfo->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    if (m_type == 0) {
        checkFollowButtonStatus();
        m_follow->show();
        if (m_userInfo->has_follow)
            m_followingStatus = int(*m_userInfo->has_follow);
        m_followReport->told = m_followingStatus;
    } else {
        // Nobody follows themselves: the own page has no follow button.
        m_follow->hide();
    }
    initWorksTableViewController();
    m_infoTable->setDataSource(this);
    m_infoTable->setDelegate(this);
    rebuildTags();
    m_infoTable->reloadData();
}

void SomeoneViewController::updateFollowCount(qint64 count) {
    m_followers->setText(QStringLiteral("%1:%2").arg(KXLocalizedString("Followers")).arg(count));
    m_followers->setEnabled(true);
}

void SomeoneViewController::changeFollowCount(int delta) {
    // The shown count is read back from the title: the number after its last ":".
    const QString title = m_followers->text();
    const qint64 shown = title.mid(title.lastIndexOf(QLatin1Char(':')) + 1).toLongLong();
    updateFollowCount(std::max<qint64>(0, shown + delta));
}

void SomeoneViewController::checkFollowButtonStatus() {
    m_follow->setEnabled(true);
    m_follow->show();
    if (m_userInfo->allow_favorite && *m_userInfo->allow_favorite == 0) {
        m_follow->hide();
        m_follow->setEnabled(false);
        return;
    }
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    if (profile && profile->user_id.value_or(0) > 0 && profile->user_id == m_userInfo->user_id) {
        m_follow->hide();
        m_follow->setEnabled(false);
        return;
    }
    if (!m_userInfo->has_follow)
        return;
    const bool following = *m_userInfo->has_follow == 1;
    m_follow->setText(following ? KXLocalizedString("Unfollow") : KXLocalizedString("Follow"));
    m_follow->setBackgroundColor(following ? QColor(Qt::transparent) : KXStyle::confirmColor());
    m_follow->setTitleColor(Qt::white);
    m_follow->setBorder(following ? 1 : 0, Qt::white);
}

void SomeoneViewController::initWorksTableViewController() {
    if (m_works) {
        m_works->view()->hide();
        m_works->view()->deleteLater();
        m_works->deleteLater();
    }
    m_works = new UserWorksTableViewController(this);
    m_works->setOuterVC(this);
    QWidget* table = m_works->view();
    table->setParent(m_pager->contentView());
    table->setGeometry(0, 0, m_pager->width(), m_pager->height());
    table->show();
    const qint64 listed = m_userInfo->following_id.value_or(0) > 0 ? *m_userInfo->following_id
                                                                   : m_userInfo->user_id.value_or(0);
    m_works->startWithUserID(listed);
}

void SomeoneViewController::getMyAvatarDecorate() {
    const qint64 id = shownUserId();
    if (id <= 0)
        return;
    QPointer<SomeoneViewController> self(this);
    KXAPI::getMyAvatarDecorate(
        [self](QList<std::shared_ptr<JSAvatarDecorate>> list, std::optional<KXError>) {
            if (!self)
                return;
            const std::shared_ptr<JSUserProfile> profile = self->userProfile();
            const bool own = self->m_type == 1 && profile;
            const qint64 worn = own ? profile->wear_p_id.value_or(0)
                                    : (self->m_userInfo ? self->m_userInfo->wear_p_id.value_or(0) : 0);
            for (const auto& decoration : list) {
                if (!decoration || decoration->p_id.value_or(0) != worn)
                    continue;
                if (own)
                    profile->wear_p_url = decoration->p_url;
                else if (self->m_userInfo)
                    self->m_userInfo->wear_p_url = decoration->p_url;
            }
            const QString url =
                own ? profile->wear_p_url.value_or(QString())
                    : (self->m_userInfo ? self->m_userInfo->wear_p_url.value_or(QString()) : QString());
            if (!url.isEmpty())
                KXUtil::setImageView(self->m_decorate, url, QString());
        },
        {{QStringLiteral("user_id"), id}, {QStringLiteral("page_id"), QStringLiteral("1")}}, this);
}

void SomeoneViewController::onFollow() {
    if (!Settings::isLogin()) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new KXLoginViewController(), true);
        return;
    }
    if (!m_userInfo)
        return;
    const bool following = m_userInfo->has_follow.value_or(0) == 1;
    KXUtil::clickEvent(following ? QStringLiteral("UM_COMIC_UNFOLLOW") : QStringLiteral("UM_COMIC_FOLLOW"));
    follow(!following);
}

void SomeoneViewController::follow(bool follow) {
    // The id is checked as a number: nothing goes out for a missing or non-positive one.
    const qint64 target = m_userInfo->user_id.value_or(0);
    if (target <= 0)
        return;
    m_follow->setEnabled(false);
    // The user's count, the other screens and the user's record take the change even when the page
    // has gone; left before the answer, the page has told its state already, so the change tells itself.
    auto model = [record = m_userInfo, report = m_followReport, follow,
                  target](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>,
                          std::optional<KXError> error) {
        if (error)
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        if (const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile())
            profile->follows_count = profile->follows_count.value_or(0) + (follow ? 1 : -1);
        center.post(KXFoundationNotification::UserProfileChanged);
        center.post(follow ? KXFoundationNotification::FollowUser : KXFoundationNotification::UnfollowUser,
                    QVariant(target));
        record->has_follow = follow ? 1 : 0;
        if (report->left)
            reportFollowChange(record, *report);
    };
    auto screen = [this, follow](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                                 std::optional<KXError> error) {
        m_follow->setEnabled(true);
        if (error) {
            KXUtil::showAlertToastWithMessage(KXSocialViews::failureText(error));
            return;
        }
        checkFollowButtonStatus();
        changeFollowCount(follow ? 1 : -1);
        if (!follow) {
            KXUtil::showTostWithMessage(KXLocalizedString("Cancel follow success"));
            return;
        }
        QWidget* page = view();
        auto animation = KXRewardAnimationObject::initWithAchievement(reward);
        if (!animation || !animation->showAnimationInView(page, QRectF(page->rect()).center(), 0, 0))
            KXUtil::showTostWithMessage(KXLocalizedString("Follow success"));
    };
    KXAPI::followOrNot(follow ? KXAPIFollow::kFollowQuery : KXAPIFollow::kUnfollowQuery,
                       {{QStringLiteral("following_id"), target}}, {model, screen}, this);
}

void SomeoneViewController::getFollowersList() {
    performSegue(KXScreenIds::kSegueFollowListSegue, m_followers);
}

void SomeoneViewController::selectPage(int index) {
    const int width = m_pager->width();
    m_pager->setContentSize(QSizeF(2.0 * width, m_pager->height()));
    m_pager->setContentOffset(QPointF(index * width, 0), true);
}

void SomeoneViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView != m_pager)
        return;
    m_segments->setSelectedSegmentIndex(m_pager->contentOffset().x() != 0 ? 1 : 0, true);
}

void SomeoneViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    BaseViewController::prepareForSegue(segue, sender);
    ViewController* destination = segue.destinationViewController();
    if (segue.identifier() == KXScreenIds::kSegueFollowListSegue) {
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setType, 1);
        const qint64 id = shownUserId();
        KXScreenHandoff::handOff(destination, &KXFollowListReceiver::setUserID,
                                 id > 0 ? std::optional<qint64>(id) : std::nullopt);
        return;
    }
    if (segue.identifier() == KXScreenIds::kSegueShowMangaScreen) {
        destination->setHidesBottomBarWhenPushed(true);
        const std::shared_ptr<JSComic> comic = m_works ? m_works->selectedModel() : nullptr;
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicIDUpdated,
                                 comic ? comic->comic_id.value_or(0) : 0);
        KXScreenHandoff::handOff(destination, &KXComicReceiver::onJSComicModeUpdated,
                                 QStringLiteral("published"));
        if (NavigationController* navigation = navigationController()) {
            // Older readers leave the stack before the new one is pushed.
            QList<ViewController*> stack;
            for (ViewController* screen : navigation->viewControllers())
                if (screen->storyboardIdentifier() != KXScreenIds::kH5ViewController)
                    stack << screen;
            if (stack.size() != navigation->viewControllers().size())
                navigation->setViewControllers(stack, false);
        }
    }
}
