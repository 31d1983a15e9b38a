#pragma once
// The reward HUD: a modal overlay over the whole host (the key window) that celebrates a big
// reward. It asks its delegate for the entity and the kind of content (0 coins, 1 sign-in, anything
// else the bare backdrop), fades in over 0.3 s and plays the content's coin sack. The main and
// detail buttons are reported; the close button is reported and then hides the HUD, which fades
// out over 0.3 s, lets go of its delegate and leaves the host. The HUD holds its delegate (the
// reward presenter) until then, so the pair lives exactly as long as the HUD is on screen.
#include "rewards/WZRewardEntity.h"
#include "rewards/WZRewardView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class WZRewardHUD;

class WZRewardHUDDelegate {
  public:
    virtual ~WZRewardHUDDelegate() = default;
    virtual std::shared_ptr<WZRewardEntity> rewardEntityForHUD() = 0;
    virtual qint64 rewardHudType() = 0;
    virtual void rewardHudDidSelectMainButton() = 0;
    virtual void rewardHudDidSelectDetailButton() {}
    virtual void rewardHudDidSelectCancelButton() {}
};

class WZRewardHUD : public QWidget, public WZRewardViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kShowHideMs = 300;
    static constexpr int kHideAllMs = 800;

    // A HUD over the host's bounds with the delegate's content, shown.
    static WZRewardHUD* showRewardHUDForView(QWidget* host, std::shared_ptr<WZRewardHUDDelegate> delegate,
                                             bool animation);
    // Every reward HUD on the host goes, the topmost first.
    static void hideRewardHUDForView(QWidget* host, bool animation);

    explicit WZRewardHUD(const QRect& frame, QWidget* parent = nullptr);

    qint64 hudType() const { return m_hudType; }
    std::shared_ptr<WZRewardEntity> rewardEntity() const { return m_entity; }
    WZRewardView* rewardView() const { return m_rewardView; }
    std::shared_ptr<WZRewardHUDDelegate> delegate() const { return m_delegate; }
    // Stores the delegate, takes its entity and type, and builds the content.
    void setDeleagte(std::shared_ptr<WZRewardHUDDelegate> delegate);
    // Only stores it.
    void setDelegate(std::shared_ptr<WZRewardHUDDelegate> delegate) { m_delegate = std::move(delegate); }

    void show(bool animated);
    void hide(bool animated);

    void rewardMainButtonDidClick() override;
    void rewardCancelButtonDidClick() override;
    void rewardDetailButtonDidClick() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void configureRewardView();
    void leaveHost();

    qint64 m_hudType = 0;
    std::shared_ptr<WZRewardEntity> m_entity;
    QPointer<WZRewardView> m_rewardView;
    std::shared_ptr<WZRewardHUDDelegate> m_delegate;
    bool m_hiding = false;
};
