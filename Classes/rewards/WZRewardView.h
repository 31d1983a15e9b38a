#pragma once
// The reward HUD's content views over a dark backdrop: the base WZRewardView (backdrop only), the
// coin content WZRewardCoinView and the sign-in content WZRewardSignInView (with the month's
// sign-in progress). Both play the coin sack first; when it ends, their texts and buttons fade in.
// Given an entity of the wrong kind, a content view logs so and stays a bare backdrop.
#include "rewards/WZCoinAnimationView.h"
#include "rewards/WZRewardEntity.h"
#include "rewards/WZRewardLayout.h"
#include "ui/Button.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>

// The HUD behind a content view (a QObject implementing it, held weakly); the detail is optional.
class WZRewardViewDelegate {
  public:
    virtual ~WZRewardViewDelegate() = default;
    virtual void rewardMainButtonDidClick() = 0;
    virtual void rewardCancelButtonDidClick() = 0;
    virtual void rewardDetailButtonDidClick() {}
};

class WZRewardView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kBackdropAlpha = 0.8;

    WZRewardView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity, QWidget* parent = nullptr);

    std::shared_ptr<WZRewardEntity> entity() const { return m_entity; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QWidget* backgroundView() const { return m_backdrop; }

    void rewardMainButtonDidClick();
    void rewardDetailButtonDidClick();
    void rewardCancelButtonDidClick();

  protected:
    void prepareForReward();
    static QColor rewardTextColor() { return QColor(QStringLiteral("#fff655")); }

    std::shared_ptr<WZRewardEntity> m_entity;
    QPointer<QObject> m_delegate;
    QWidget* m_backdrop = nullptr;
};

// What the two content views share: the sack, the texts, the three buttons, and the fade-in.
class WZRewardContentView : public WZRewardView, public WZCoinAnimationDelegate {
    Q_OBJECT
  public:
    WZCoinAnimationView* animationView() const { return m_animation; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* rewardLabel() const { return m_reward; }
    KXPlainButton* rewardButton() const { return m_main; }
    KXPlainButton* detailButton() const { return m_detail; }
    Button* cancelButton() const { return m_cancel; }
    // The texts and buttons that were built (they start transparent).
    QList<QWidget*> items() const;

    // Every built item to full opacity over 1 s, then didShowItems.
    void showItems();
    void coinAnimationDidBegin() override {}
    void coinAnimationDidEnd() override { showItems(); }

  protected:
    using WZRewardView::WZRewardView;
    virtual void didShowItems() {}
    void buildContent(const WZRewardLayout::Content& frames, const QString& title, const QString& content,
                      const QString& mainTitle, const QString& detailTitle, const char* textFont,
                      const char* detailFont);
    QLabel* addItemLabel(const QRectF& frame, const QString& text, const char* font, double size,
                         const QColor& color, Qt::Alignment alignment);
    void addItem(QWidget* item);

    QPointer<WZCoinAnimationView> m_animation;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_reward;
    QPointer<KXPlainButton> m_main;
    QPointer<KXPlainButton> m_detail;
    QPointer<Button> m_cancel;
    QList<QPointer<QWidget>> m_items;
};

class WZRewardCoinView : public WZRewardContentView {
    Q_OBJECT
  public:
    WZRewardCoinView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity, QWidget* parent = nullptr);
    std::shared_ptr<WZRewardCoinEntity> coinEntity() const { return m_coinEntity; }
    void configureSubViewsByEntity(const WZRewardCoinEntity& entity);

  private:
    std::shared_ptr<WZRewardCoinEntity> m_coinEntity;
};

class WZRewardSignInView : public WZRewardContentView {
    Q_OBJECT
  public:
    WZRewardSignInView(const QRect& frame, std::shared_ptr<WZRewardEntity> entity, QWidget* parent = nullptr);
    std::shared_ptr<WZRewardSignInEntity> signEntity() const { return m_signEntity; }
    void configureSubViewsByEntity(const WZRewardSignInEntity& entity);

    QLabel* sevenDayLabel() const { return m_sevenDay; }
    QLabel* sevenDayRewardLabel() const { return m_sevenDayReward; }
    QLabel* thirtyDayLabe() const { return m_month; }
    QLabel* thirtyDayRewardLabe() const { return m_monthReward; }
    QWidget* signFullProgressView() const { return m_track; }
    QWidget* signCurrentProgressView() const { return m_fill; }

  protected:
    // Once the items are in, the progress fill grows to the days signed (1.5 s).
    void didShowItems() override;

  private:
    std::shared_ptr<WZRewardSignInEntity> m_signEntity;
    QPointer<QLabel> m_sevenDay;
    QPointer<QLabel> m_sevenDayReward;
    QPointer<QLabel> m_month;
    QPointer<QLabel> m_monthReward;
    QPointer<QWidget> m_track;
    QPointer<QWidget> m_fill;
};
