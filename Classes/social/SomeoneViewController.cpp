#include "social/SomeoneViewController.h"

#include "account/KXLoginViewController.h"
#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/ConstellationManager.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "social/KXSocialViews.h"
#include "social/KXUserPageCells.h"
#include "social/UserWorksTableViewController.h"
#include "store/JSAvatarDecorate.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "ui/AnimationClock.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"
#include "uikit/ConfigureSettingCell.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXStyle.h"
#include "uikit/KXUtilUI.h"
#include "uikit/KXView.h"
#include <QPainter>

#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>

namespace {

const QString kUserPage = QStringLiteral("用户信息");
const QString kRightDetailCell = QStringLiteral("RightDetailCell");

QColor someoneGrey() {
    return QColor(126, 126, 126);
}

// A tap on a widget calls the block (the avatar, the enlarged picture's backdrop).
class SomeoneTapFilter : public QObject {
  public:
    SomeoneTapFilter(QWidget* target, std::function<void()> block)
        : QObject(target), m_block(std::move(block)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (m_block)
                m_block();
            return true;
        }
        return event->type() == QEvent::MouseButtonPress;
    }

  private:
    std::function<void()> m_block;
};

QRectF someoneLerp(const QRectF& a, const QRectF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

// Animates a widget's frame over 0.3 s on the animation clock.
void someoneAnimateFrame(QWidget* widget, const QRectF& to, std::function<void()> done = {}) {
    const QRectF from = widget->geometry();
    QPointer<QWidget> guard(widget);
    AnimationClock::instance()->start(
        widget,
        [guard, from, to](qint64 elapsed) {
            if (!guard)
                return false;
            const double t = std::min(1.0, double(elapsed) / 300.0);
            guard->setGeometry(someoneLerp(from, to, t).toRect());
            return t < 1.0;
        },
        [done](bool) {
            if (done)
                done();
        });
}

} // namespace

KXUserPageSegments::KXUserPageSegments(const QStringList& titles, QWidget* parent)
    : QWidget(parent), m_titles(titles) {}

void KXUserPageSegments::setSelectedSegmentIndex(int index, bool notify) {
    if (index < 0 || index >= m_titles.size())
        return;
    m_selected = index;
    update();
    if (notify && m_block)
        m_block(index);
}

void KXUserPageSegments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_titles.isEmpty())
        return;
    // Segment insets of 10 points left and right.
    const double inner = std::max(0, width() - 20);
    const double segment = inner / m_titles.size();
    painter.setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 17));
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRectF box(10 + i * segment, 0, segment, height() - 3);
        painter.setPen(i == m_selected ? KXStyle::confirmColor() : someoneGrey());
        painter.drawText(box, Qt::AlignCenter, m_titles.at(i));
        if (i == m_selected)
            painter.fillRect(QRectF(box.left(), height() - 3, segment, 3), KXStyle::confirmColor());
    }
}

void KXUserPageSegments::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void KXUserPageSegments::mouseReleaseEvent(QMouseEvent* event) {
    if (m_titles.isEmpty() || width() <= 20)
        return;
    const double segment = double(width() - 20) / m_titles.size();
    const int index = int((event->position().x() - 10) / segment);
    if (index != m_selected)
        setSelectedSegmentIndex(std::clamp(index, 0, int(m_titles.size()) - 1), true);
}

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

void SomeoneViewController::buildHeader() {
    QWidget* root = view();
    m_container = new QWidget(root);
    m_container->setObjectName(QStringLiteral("containerView"));
    m_container->setAutoFillBackground(true);
    QPalette header = m_container->palette();
    header.setColor(QPalette::Window, KXStyle::confirmColor());
    m_container->setPalette(header);

    m_back = new KXPlainButton(KXLocalizedString("Back"), m_container);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setTitleColor(Qt::white);
    connect(m_back, &QAbstractButton::clicked, this, [this] { onBack(); });

    m_avatar = new ImageView(m_container);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_decorate = new ImageView(m_container);
    m_decorate->setObjectName(QStringLiteral("avatarDecorate"));
    m_decorate->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_decorate->setAttribute(Qt::WA_TransparentForMouseEvents);
    new SomeoneTapFilter(m_avatar, [this] { enlargedHead(); });

    m_authorName = new QLabel(m_container);
    m_authorName->setObjectName(QStringLiteral("authorName"));
    m_authorName->setFont(Fonts::font(QString::fromLatin1(KXStyle::kMediumFont), 16));
    m_authorName->setAlignment(Qt::AlignCenter);
    QPalette white = m_authorName->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_authorName->setPalette(white);
    m_sex = new ImageView(m_container);
    m_sex->setObjectName(QStringLiteral("sexImageVIew"));
    m_intro = new QLabel(m_container);
    m_intro->setObjectName(QStringLiteral("introlLabel"));
    m_intro->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), 13));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setPalette(white);

    auto pill = [this](const QString& name) {
        auto* button = new KXPlainButton(QString(), m_container);
        button->setObjectName(name);
        button->setTitleFont(KXStyle::kLightFont, 12);
        button->setTitleColor(Qt::white);
        button->setDisabledTitleColor(Qt::white);
        button->setBorder(1, Qt::white);
        button->setCornerRadius(8);
        button->setEnabled(false);
        return button;
    };
    m_level = pill(QStringLiteral("levelButton"));
    m_followers = pill(QStringLiteral("followNumButton"));
    connect(m_followers, &QAbstractButton::clicked, this, [this] { getFollowersList(); });

    m_follow = new KXPlainButton(KXLocalizedString("Follow"), m_container);
    m_follow->setObjectName(QStringLiteral("followBtn"));
    m_follow->setTitleFont(KXStyle::kLightFont, 14);
    m_follow->setTitleColor(Qt::white);
    m_follow->setBackgroundColor(KXStyle::confirmColor());
    m_follow->setContentInsets(QMargins(10, 5, 10, 5));
    m_follow->setCornerRadius(5);
    m_follow->setBorder(1, Qt::white);
    m_follow->hide();
    connect(m_follow, &QAbstractButton::clicked, this, [this] { onFollow(); });

    m_segments =
        new KXUserPageSegments({KXLocalizedString("User Works"), KXLocalizedString("Gene")}, m_container);
    m_segments->setObjectName(QStringLiteral("segmentedControl"));
    m_segments->setIndexChangeBlock([this](int index) { selectPage(index); });

    m_pager = new ScrollView(root);
    m_pager->setObjectName(QStringLiteral("scrollView"));
    m_infoTable = new TableView(TableView::Style::Plain, m_pager->contentView());
    m_infoTable->setObjectName(QStringLiteral("infoTableView"));
    m_infoTable->registerCell(KXUserAbilityCell::kReuseIdentifier, [] { return new KXUserAbilityCell(); });
    m_infoTable->registerCell(KXShowLabelCell::kReuseIdentifier, [] { return new KXShowLabelCell(); });
    m_infoTable->registerCell(
        kRightDetailCell, [] { return new TableViewCell(TableViewCell::Style::Value1, kRightDetailCell); });
    layoutHeader();
}

void SomeoneViewController::layoutHeader() {
    QWidget* root = view();
    const int width = root->width();
    m_container->setGeometry(0, 0, width, int(kHeaderHeight));
    m_back->setGeometry(8, 24, 60, 28);
    m_avatar->setGeometry(width / 2 - 35, 30, 70, 70);
    KXView::circleMask(m_avatar);
    m_decorate->setGeometry(width / 2 - 45, 20, 90, 90);
    m_authorName->setGeometry(20, 104, width - 40, 22);
    m_sex->setGeometry(width / 2 + 60, 107, 16, 16);
    m_level->setGeometry(width / 2 - 105, 130, 100, 20);
    m_followers->setGeometry(width / 2 + 5, 130, 100, 20);
    m_intro->setGeometry(20, 152, width - 40, 20);
    m_follow->setGeometry(width - 86, 24, 78, 28);
    m_segments->setGeometry(0, int(kHeaderHeight - kSegmentHeight), width, int(kSegmentHeight));
    const int pagerHeight = std::max(0, root->height() - int(kHeaderHeight));
    m_pager->setGeometry(0, int(kHeaderHeight), width, pagerHeight);
    m_pager->setContentSize(QSizeF(2.0 * width, pagerHeight));
    m_infoTable->setGeometry(width, 0, width, pagerHeight);
    if (m_works)
        m_works->view()->setGeometry(0, 0, width, pagerHeight);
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

void SomeoneViewController::checkFollowChange() {
    if (m_followChangeReported || !m_userInfo || !m_userInfo->has_follow || m_followingStatus < 0)
        return;
    if (*m_userInfo->has_follow == m_followingStatus)
        return;
    m_followChangeReported = true;
    NotificationCenter::defaultCenter().post(KXSocialNotification::FollowStatusChanged,
                                             QVariant::fromValue(m_userInfo));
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
    QPointer<SomeoneViewController> self(this);
    KXAPI::followOrNot(
        follow ? KXAPIFollow::kFollowQuery : KXAPIFollow::kUnfollowQuery,
        {{QStringLiteral("following_id"), target}},
        [self, follow, target](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                               std::optional<KXError> error) {
            if (!self)
                return;
            self->m_follow->setEnabled(true);
            if (error) {
                KXUtil::showAlertToastWithMessage(KXSocialViews::failureText(error));
                return;
            }
            NotificationCenter& center = NotificationCenter::defaultCenter();
            if (const std::shared_ptr<JSUserProfile> profile = self->userProfile())
                profile->follows_count = profile->follows_count.value_or(0) + (follow ? 1 : -1);
            center.post(KXFoundationNotification::UserProfileChanged);
            center.post(follow ? KXFoundationNotification::FollowUser
                               : KXFoundationNotification::UnfollowUser,
                        QVariant(target));
            self->m_userInfo->has_follow = follow ? 1 : 0;
            self->checkFollowButtonStatus();
            self->changeFollowCount(follow ? 1 : -1);
            if (!follow) {
                KXUtil::showTostWithMessage(KXLocalizedString("Cancel follow success"));
                return;
            }
            QWidget* page = self->view();
            auto animation = KXRewardAnimationObject::initWithAchievement(reward);
            if (!animation || !animation->showAnimationInView(page, QRectF(page->rect()).center(), 0, 0))
                KXUtil::showTostWithMessage(KXLocalizedString("Follow success"));
        },
        this);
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

void SomeoneViewController::enlargedHead() {
    if (!m_userInfo || m_userInfo->avatar.value_or(QString()).isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("No picture can be enlarged"));
        return;
    }
    if (m_enlargeBackdrop)
        return;
    QWidget* page = view();
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QPoint centre = m_avatar->mapTo(page, m_avatar->rect().center());
    auto* backdrop = new QWidget(page);
    backdrop->setObjectName(QStringLiteral("enlargedBackdrop"));
    backdrop->setAutoFillBackground(true);
    QPalette black = backdrop->palette();
    black.setColor(QPalette::Window, QColor(0, 0, 0, 178));
    backdrop->setPalette(black);
    backdrop->setGeometry(QRect(centre, QSize(0, 0)));
    auto* image = new ImageView(page);
    image->setObjectName(QStringLiteral("enlargedAvatar"));
    image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(QRect(centre, QSize(0, 0)));
    KXUtil::setAvatarImageView(image, *m_userInfo->avatar, QString());
    backdrop->show();
    image->show();
    m_enlargeBackdrop = backdrop;
    m_enlargeImage = image;
    const double width = page->width();
    someoneAnimateFrame(backdrop, QRectF(page->rect()));
    someoneAnimateFrame(
        image, QRectF(0, (page->height() - width) / 2, width, width),
        [self = QPointer<SomeoneViewController>(this), backdrop = QPointer<QWidget>(backdrop)] {
            if (self && backdrop)
                new SomeoneTapFilter(backdrop, [self] {
                    if (self)
                        self->restore();
                });
        });
}

void SomeoneViewController::restore() {
    if (!m_enlargeBackdrop)
        return;
    const QRectF centre(QPointF(m_avatar->mapTo(view(), m_avatar->rect().center())), QSizeF(0, 0));
    QPointer<QWidget> backdrop = m_enlargeBackdrop;
    QPointer<ImageView> image = m_enlargeImage;
    m_enlargeBackdrop = nullptr;
    m_enlargeImage = nullptr;
    QPointer<ImageView> avatar = m_avatar;
    someoneAnimateFrame(backdrop, centre, [backdrop, image, avatar] {
        if (backdrop)
            backdrop->deleteLater();
        if (image)
            image->deleteLater();
        if (avatar)
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    });
    if (image)
        someoneAnimateFrame(image, centre);
}

void SomeoneViewController::rebuildTags() {
    m_someoneTags.clear();
    if (!m_userInfo)
        return;
    const std::shared_ptr<JSUserProfile> profile = userProfile();
    const bool own = m_type == 1 && profile;
    const QJsonValue userTags =
        own ? profile->user_tags.value_or(QJsonValue()) : m_userInfo->user_tags.value_or(QJsonValue());
    for (const QJsonValue& tag : userTags.toArray())
        if (tag.isString() && !tag.toString().isEmpty())
            m_someoneTags << tag.toString();
    const auto systemTags = own ? profile->sys_tags : m_userInfo->sys_tags;
    if (systemTags)
        for (const auto& tag : *systemTags)
            if (tag && !tag->t_name.value_or(QString()).isEmpty())
                m_someoneTags << *tag->t_name;
    // The row's height is known before it is first shown.
    m_showLabelHeight =
        KXShowLabelLayout::layout(m_someoneTags, Screen::size().width(), &KXShowLabelCell::measuredWidth)
            .height;
}

int SomeoneViewController::numberOfRowsInSection(TableView*, int) {
    return m_userInfo ? 6 : 0;
}

TableViewCell* SomeoneViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* ability = static_cast<KXUserAbilityCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXUserAbilityCell::kReuseIdentifier));
        ability->setProperties(m_userInfo && m_userInfo->user_property
                                   ? *m_userInfo->user_property
                                   : QList<std::shared_ptr<JSUserProperty>>());
        return ability;
    }
    if (indexPath.row == 1) {
        auto* tags = static_cast<KXShowLabelCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXShowLabelCell::kReuseIdentifier));
        rebuildTags();
        m_showLabelHeight = tags->createLabelsWith(m_someoneTags);
        tags->titleLabel()->setText(KXLocalizedString("Tags"));
        return tags;
    }
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kRightDetailCell);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    ConfigureSettingCell::configureTitle(cell, m_titles.value(indexPath.row));
    ConfigureSettingCell::configureDetail(cell, m_dataArray.value(indexPath.row));
    return cell;
}

double SomeoneViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.row == 0)
        return KXUserAbilityCell::cellHeight();
    if (indexPath.row == 1)
        return m_showLabelHeight > 40 ? m_showLabelHeight : 44;
    return 44;
}

double SomeoneViewController::heightForHeaderInSection(TableView*, int) {
    return 1;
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
