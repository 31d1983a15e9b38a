#pragma once
// The presentation of one reward record after a rewarded action: a big reward (more than 10 coins,
// any gems, or an avatar, intro or nickname edit) opens the reward HUD over the key window; a
// small coin reward flies as "+N" from the point of the action; anything else shows nothing.
// Callers make one, show it at once and need not keep it: in the HUD path the HUD holds it until
// the HUD has gone.
//
//   KXRewardAnimationObject::initWithAchievement(reward)->showAnimationInView(view, point, 0);
//
// installAsAccountRewardPresenter() makes it the account manager's reward presenter (the reward of
// an accepted phone registration), at launch.
#include "rewards/WZRewardHUD.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>

class JSAchievement;

// The publishing screen's rating and feedback prompt after a first comic.
class KXAchievementPopviewDelegate {
  public:
    virtual ~KXAchievementPopviewDelegate() = default;
    virtual void setUpAPPStoreOrFeedBackPopView() = 0;
};

class KXRewardAnimationObject : public WZRewardHUDDelegate,
                                public std::enable_shared_from_this<KXRewardAnimationObject> {
  public:
    static std::shared_ptr<KXRewardAnimationObject>
    initWithAchievement(std::shared_ptr<JSAchievement> achievement);
    static void installAsAccountRewardPresenter();

    std::shared_ptr<JSAchievement> achievement() const { return m_achievement; }
    WZRewardHUD* rewardHUD() const { return m_hud; }
    // A QObject implementing KXAchievementPopviewDelegate, held weakly.
    void setPopDelegate(QObject* delegate) { m_popDelegate = delegate; }
    bool firstPublish() const { return m_firstPublish; }
    void setFirstPublish(bool first) { m_firstPublish = first; }
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }

    // False when there is no record (callers then confirm the action themselves); true otherwise,
    // also when nothing is shown. The point is in the view's coordinates.
    bool showAnimationInView(QWidget* view, const QPointF& point, int direction, qint64 type = 2);
    // A flying coin of that amount, whatever the record.
    void showHoveringCoinInView(QWidget* view, const QPointF& center, int direction, qint64 coins,
                                qint64 type);
    void setCoinSizeOfLength(int length, int labelFontSize) { (void)length, (void)labelFontSize; }

    std::shared_ptr<WZRewardEntity> rewardEntityForHUD() override;
    qint64 rewardHudType() override;
    void rewardHudDidSelectMainButton() override;
    void rewardHudDidSelectCancelButton() override;

  private:
    KXRewardAnimationObject() = default;

    std::shared_ptr<JSAchievement> m_achievement;
    QPointer<WZRewardHUD> m_hud;
    QPointer<QObject> m_popDelegate;
    bool m_firstPublish = false;
    int m_direction = 0;
};
