// The game house's horoscope road: the look-today check, the birthday panel, the 3 s spin,
// today's horoscope on its card, and the destined person's panel (unlock, follow, visit).
#include "games/KXBirthdayChooseView.h"
#include "games/KXCardScene.h"
#include "games/KXGameViewController.h"
#include "games/KXHoroscopeView.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "rewards/KXRewardAnimationObject.h"
#include "scene/SceneView.h"
#include "social/SomeoneViewController.h"
#include "store/JSHoroscope.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/GestureRecognizers.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>
#include <QLabel>
#include <QRegion>

namespace {

// How long the spin runs before the horoscope is fetched.
constexpr int kSpinMs = 3000;
// The base size of the destined person's panel; setUpFateManUI multiplies it by
// KXHoroscopeView::getScale().
constexpr double kPanelWidth = 256;
constexpr double kPanelHeight = 192.5;

// toAlignedRect rounds outward to whole pixels. A centre of (100, 50) with a size of 55×55 gives
// 72.5,22.5 → 127.5,77.5, which becomes 72,22 with a size of 56×56.
QRect centred(const QPointF& centre, const QSizeF& size) {
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height())
        .toAlignedRect();
}

} // namespace

// The stored user id as decimal text, sent as "user_id" in each request below.
QString KXGameViewController::userIdText() {
    return QString::number(Settings::getUserId());
}

// The QPointer drops the reply if the controller is gone. On an error or missing data nothing
// changes. Otherwise the menu is hidden, and a nonzero "has_look" fetches today's horoscope
// directly, with no picker and no spin. A zero or missing value (toLongLong gives 0) opens the
// birthday picker.
void KXGameViewController::checkTodayHaveLook() {
    QPointer<KXGameViewController> self(this);
    KXAPI::checkTodayHoroWithParameter(
        {{QStringLiteral("user_id"), userIdText()}}, {QStringLiteral("user_id")},
        [self](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
            if (!self || error || !response || !response->data || !self->m_scene)
                return;
            self->m_scene->setGameKindHolderState(true);
            if (response->data->toObject().value(QStringLiteral("has_look")).toVariant().toLongLong() != 0)
                self->getHoroInfo();
            else
                self->setChooseView();
        },
        this);
}

// The picker is made once, and later calls return at once. It is centred on the view's width with
// its bottom 5 points above the scene view's bottom.
void KXGameViewController::setChooseView() {
    if (m_chooseBtView)
        return;
    m_chooseBtView = new KXBirthdayChooseView(m_skView);
    const double scale = m_chooseBtView->getScale();
    const QSizeF size = m_chooseBtView->size();
    m_chooseBtView->move(
        centred(QPointF(view()->width() / 2.0, m_skView->height() - size.height() * 0.5 - 5), size)
            .topLeft());
    Q_UNUSED(scale)
    QObject::connect(m_chooseBtView->chooseBtn(), &QAbstractButton::clicked, this,
                     [this]() { tapShowHoroView(); });
    m_chooseBtView->show();
}

// The timer is made once and reused, so a repeated tap restarts it rather than connecting a second
// handler.
void KXGameViewController::tapShowHoroView() {
    if (m_chooseBtView && m_chooseBtView->birthdayLabel()->isHidden())
        m_chooseBtView->saveConstellation();
    if (m_chooseBtView)
        m_chooseBtView->hide();
    if (m_scene)
        m_scene->startAnimation();
    if (!m_delayTimer) {
        m_delayTimer = new ClockTimer(this);
        connect(m_delayTimer, &ClockTimer::timeout, this, [this]() { delayTime(); });
    }
    m_delayTimer->start(kSpinMs, false);
}

void KXGameViewController::delayTime() {
    getHoroInfo();
}

// On failure, the toast shows the error's description or a generic message, the spin stops, and
// the screen quits. On success, the card and panel are built (each only once), the horoscope is
// stored, and only then is the panel filled, because updateBomImageView returns early without
// m_horo.
void KXGameViewController::getHoroInfo() {
    QPointer<KXGameViewController> self(this);
    KXAPI::getHoroscopeInfoWithParameter(
        {{QStringLiteral("user_id"), userIdText()}}, {QStringLiteral("user_id")},
        [self](std::shared_ptr<JSHoroscope> horoscope, std::optional<KXError> error) {
            if (!self || !self->m_scene)
                return;
            if (error || !horoscope) {
                // Leave the spin: show why and go back to the menu.
                KXUtil::showTostWithMessage(
                    error ? error->localizedDescription
                          : KXLocalizedString("There is an error, please try again later."));
                self->m_scene->stopAnimation();
                self->quit();
                return;
            }
            self->m_scene->stopAnimation();
            self->setHoroscopeView();
            self->setUpFateManUI();
            self->m_horo = horoscope;
            self->m_horoscopeView->updateHoroscopeWith(horoscope);
            self->updateBomImageView();
        },
        this);
}

// Made once. Hiding the content layer removes the emblem, table, character and shine behind the
// horoscope card.
void KXGameViewController::setHoroscopeView() {
    if (!m_horoscopeView) {
        m_horoscopeView = new KXHoroscopeView(m_skView);
        m_horoscopeView->show();
    }
    if (m_scene)
        m_scene->setContentHolderState(true);
}

// Built once. Every child is placed in the 256×192.5 base space and then scaled: at a scale of
// 1.5, the title button's centre (128, 154) becomes (192, 231) and its size 211.2×57.75.
void KXGameViewController::setUpFateManUI() {
    if (m_bomImageView)
        return;
    const double scale = KXHoroscopeView::getScale();
    const QSizeF panelSize(kPanelWidth * scale, kPanelHeight * scale);
    m_bomImageView = new ImageView(m_skView);
    m_bomImageView->setImage(KXAppImage::named(QStringLiteral("G_bomfate")));
    // The panel takes mouse events itself rather than passing them to the scene view below.
    m_bomImageView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_bomImageView->resize(panelSize.toSize());

    m_titleButton = new Button(Button::Type::Custom, m_bomImageView);
    m_titleButton->setGeometry(centred(QPointF(128, 154) * scale, QSizeF(140.8, 38.5) * scale));
    m_titleButton->setTitle(KXLocalizedString("SEE TODAY PERSON"));
    m_titleButton->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14 * scale));
    m_titleButton->setTitleColor(Qt::white);
    connect(m_titleButton, &QAbstractButton::clicked, this, [this]() { tapToSomeOne(true); });

    m_fateManIcon = new ImageView(m_bomImageView);
    m_fateManIcon->setGeometry(centred(QPointF(128.5, 65.45) * scale, QSizeF(55, 55) * scale));
    m_fateManIcon->setMask(QRegion(m_fateManIcon->rect(), QRegion::Ellipse));
    m_fateManIcon->setImage(KXAppImage::named(QStringLiteral("LoadingAvatar")));
    auto* tap = new TapGestureRecognizer(m_fateManIcon);
    // Only a finished tap opens the destined person.
    tap->addTarget([this](GestureRecognizer* g) {
        if (g->state() == GestureRecognizer::State::Ended)
            tapToSomeOne(false);
    });

    m_fateManName = new QLabel(m_bomImageView);
    m_fateManName->setGeometry(centred(QPointF(128, 115.5) * scale, QSizeF(120, 20) * scale));
    m_fateManName->setAlignment(Qt::AlignCenter);
    m_fateManName->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 15 * scale));
    m_fateManName->setStyleSheet(QStringLiteral("color: #2ef2e6; background: transparent;"));

    const double width = view()->width();
    const QRect panel =
        centred(QPointF(width / 2, m_skView->height() - panelSize.height() * 0.5 - 12), panelSize);
    // The panel starts 1000 points below its place and springs up to it.
    m_bomImageView->setGeometry(panel.translated(0, 1000));
    m_bomImageView->show();
    ViewAnimation::animateWithSpring(1500, 800, 0.65, 1.0, {ViewAnimation::frameTo(m_bomImageView, panel)});

    if (m_horoscopeView) {
        const QSize card = m_horoscopeView->size();
        // The card's bottom lands 22×scale below the panel's top, so the two overlap. At scale 1,
        // a panel top of 400 and a card 300 high give a centre of 272 and a bottom of 422. raise()
        // keeps the panel drawn over that overlap.
        const QRect place = centred(QPointF(width / 2, panel.top() - card.height() / 2.0 + 22 * scale), card);
        m_horoscopeView->setGeometry(place.translated(0, -1000));
        ViewAnimation::animateWithSpring(600, 100, 1.0, 0, {ViewAnimation::frameTo(m_horoscopeView, place)});
        m_bomImageView->raise();
    }
    // The icon and name stay hidden until updateBomImageView has a horoscope to show.
    m_fateManIcon->hide();
    m_fateManName->hide();
}

// Does nothing until both the horoscope and the panel exist. Missing names or avatars show as
// empty. The button reads "HAVE A LOOK" once has_unlock is nonzero.
void KXGameViewController::updateBomImageView() {
    if (!m_horo || !m_bomImageView)
        return;
    m_fateManName->setText(m_horo->destine_nickname.value_or(QString()));
    m_fateManName->show();
    m_fateManIcon->show();
    KXUtil::setAvatarImageView(m_fateManIcon, m_horo->destine_avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    m_titleButton->setTitle(m_horo->has_unlock.value_or(0) != 0 ? KXLocalizedString("HAVE A LOOK")
                                                                : KXLocalizedString("SEE TODAY PERSON"));
}

void KXGameViewController::tapToSomeOne(bool fromButton) {
    // A locked person is unlocked first, and this tap ends there. With no horoscope at all, the
    // call falls through to followUser, which returns at once.
    if (m_horo && m_horo->has_unlock.value_or(0) == 0) {
        unLockDestinePerson();
        KXUtil::clickEvent(QStringLiteral("UM_D_UNLOCKPER"));
        return;
    }
    updateBomImageView();
    followUser();
    KXUtil::clickEvent(QStringLiteral("UM_D_TOUCHINTOSOMEON"));
    if (fromButton)
        KXUtil::clickEvent(QStringLiteral("UM_D_BUTTONGOTOSOME"));
}

// On success the returned fields replace the stored ones. destine_id changes only when it arrives
// as a number or string, while a missing nickname or avatar becomes empty. has_unlock is set to 1
// locally, so the next tap follows and opens the person. Errors are ignored silently.
void KXGameViewController::unLockDestinePerson() {
    QPointer<KXGameViewController> self(this);
    KXAPI::unlockDestineWithParameter(
        {{QStringLiteral("user_id"), userIdText()}}, {QStringLiteral("user_id")},
        [self](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
            if (!self || error || !response || !self->m_horo)
                return;
            const QJsonObject data = response->data ? response->data->toObject() : QJsonObject();
            const QJsonValue id = data.value(QStringLiteral("destine_id"));
            if (id.isDouble() || id.isString())
                self->m_horo->destine_id = id.toVariant().toLongLong();
            self->m_horo->destine_nickname = data.value(QStringLiteral("destine_nickname")).toString();
            self->m_horo->destine_avatar = data.value(QStringLiteral("destine_avatar")).toString();
            self->m_horo->has_unlock = 1;
            self->updateBomImageView();
        },
        this);
}

void KXGameViewController::followUser() {
    // There is nothing to follow without a nonzero destined id.
    if (!m_horo || !m_horo->destine_id || *m_horo->destine_id == 0)
        return;
    const QString id = QString::number(*m_horo->destine_id);
    QPointer<KXGameViewController> self(this);
    KXAPI::followOrNot(
        KXAPI::kFollowQuery, {{QStringLiteral("following_id"), id}},
        {[](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
             // This callback captures no controller, so it still bumps the current user's follows
             // count and posts the change after the screen is gone.
             if (error)
                 return;
             if (const auto info = KXAccountManager::sharedManager().currentUserInfo())
                 if (const auto profile = info->detailProfile())
                     profile->follows_count = profile->follows_count.value_or(0) + 1;
             NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
         },
         [self](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                std::optional<KXError> error) {
             if (!self)
                 return;
             // The person's page opens even when following failed. The reward animation is centred
             // in the view, and a toast is shown instead when the animation reports that it was
             // not shown.
             self->gotoSomoViewController();
             if (error)
                 return;
             QWidget* view = self->view();
             const bool shown = KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(
                 view, QPointF(view->width() / 2.0, view->height() / 2.0), 0);
             if (!shown)
                 KXUtil::showTostWithMessage(KXLocalizedString("Follow success"));
         }},
        this);
}

void KXGameViewController::gotoSomoViewController() {
    // The music stops before the page lookup, so it ends even if no page is found.
    if (m_scene)
        m_scene->stopBackgroundMusic();
    ViewController* page = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                   KXScreenIds::kSomeoneViewController);
    if (!page || !m_horo)
        return;
    // The page receives the destined id, or 0 when it is missing, and is presented modally inside
    // a navigation controller.
    KXScreenHandoff::handOff(page, &KXUserReceiver::setUserId, m_horo->destine_id.value_or(0));
    if (auto* someone = qobject_cast<SomeoneViewController*>(page))
        someone->setIsModalIn(true);
    presentViewController(new KXBaseNavigationController(page), true);
}
