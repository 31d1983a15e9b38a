/*
 * Turns one reward record into on-screen feedback and serves as the reward HUD's delegate.
 * showAnimationInView picks the HUD for a huge reward, or a hovering coin for one or more coins.
 * While the HUD is up, it asks this object for its entity and kind and reports button taps back.
 * Those taps post a navigation notification or, after a first comic publish, ask the pop delegate
 * for its prompt.
 */
#include "rewards/KXRewardAnimationObject.h"

#include "account/KXAccountManager.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "rewards/HoveringCoin.h"
#include "rewards/KXRewardNotifications.h"
#include "store/JSAchievement.h"
#include "uikit/KXModalHost.h"

std::shared_ptr<KXRewardAnimationObject>
KXRewardAnimationObject::initWithAchievement(std::shared_ptr<JSAchievement> achievement) {
    // Constructed with new because the constructor is private. The object must be owned by a
    // shared_ptr before showAnimationInView calls shared_from_this.
    std::shared_ptr<KXRewardAnimationObject> presenter(new KXRewardAnimationObject());
    presenter->m_achievement = std::move(achievement);
    return presenter;
}

void KXRewardAnimationObject::installAsAccountRewardPresenter() {
    KXAccountManager::setRewardPresenter([](const std::shared_ptr<JSAchievement>& reward) {
        QWidget* window = KXModalHost::keyWindow();
        // Without a key window the reward is dropped.
        if (!window)
            return;
        initWithAchievement(reward)->showAnimationInView(window, QRectF(window->rect()).center(), 0, 2);
    });
}

bool KXRewardAnimationObject::showAnimationInView(QWidget* view, const QPointF& point, int direction,
                                                  qint64 type) {
    if (!m_achievement)
        return false;
    // A huge reward ignores the given view and point and goes to the key window.
    if (m_achievement->isHugeReward()) {
        QWidget* host = KXModalHost::keyWindow();
        m_hud = WZRewardHUD::showRewardHUDForView(host, shared_from_this(), true);
        return true;
    }
    // Zero or missing coins show nothing, but the call still returns true.
    if (m_achievement->coins.value_or(0) >= 1)
        showHoveringCoinInView(view, point, direction, *m_achievement->coins, type);
    return true;
}

void KXRewardAnimationObject::showHoveringCoinInView(QWidget* view, const QPointF& center, int direction,
                                                     qint64 coins, qint64 type) {
    if (!view)
        return;
    auto* coin = new HoveringCoin(coins, type, view);
    KXModalHost::setFrame(coin, KXModalHost::centredAt(WZRewardLayout::kHoveringCoinSize, center));
    coin->show();
    coin->raise();
    // Direction 1 makes the coin fall; any other value passes false.
    coin->runHoveringAnimationWithFallDown(direction == 1);
}

qint64 KXRewardAnimationObject::rewardHudType() {
    const QString type = m_achievement && m_achievement->type ? *m_achievement->type : QString();
    // For example, type "day_sign" gives 1 and so the sign-in entity; a missing type gives 0.
    return type.contains(QLatin1String("_sign")) ? 1 : 0;
}

std::shared_ptr<WZRewardEntity> KXRewardAnimationObject::rewardEntityForHUD() {
    if (rewardHudType() == 1)
        return WZRewardSignInEntity::signInEntityWith(m_achievement);
    return WZRewardCoinEntity::coinEntityWith(m_achievement);
}

void KXRewardAnimationObject::rewardHudDidSelectMainButton() {
    if (m_hud)
        m_hud->hide(true);
    // Only a published comic leads to the shop; every other record leads to the game.
    const bool publish = m_achievement && m_achievement->type == QStringLiteral("comic_publish");
    NotificationCenter::defaultCenter().post(publish ? KXRewardNotification::JumpToShop
                                                     : KXRewardNotification::JumpToGame);
}

void KXRewardAnimationObject::rewardHudDidSelectCancelButton() {
    if (!m_achievement || m_achievement->type != QStringLiteral("comic_publish"))
        return;
    if (!m_firstPublish) {
        KXLog("it is not first comic");
        return;
    }
    if (auto* delegate = dynamic_cast<KXAchievementPopviewDelegate*>(m_popDelegate.data()))
        delegate->setUpAPPStoreOrFeedBackPopView();
}
