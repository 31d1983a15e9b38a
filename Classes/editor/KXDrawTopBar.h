#pragma once
// The editor scene's top bar: a dark band across the top with a touchable title, a back button on
// the left, a "Finish" text button on the right and a small edit button beside the title. Its
// children are placed with y measured down from the bar's origin, which the host puts at the
// scene's top-left corner. Touches go to a delegate the bar does not own.
#include "editor/KXDrawButton.h"
#include "editor/KXDrawSpriteButton.h"

class KXDrawTopBarDelegate {
  public:
    virtual ~KXDrawTopBarDelegate() = default;
    virtual void onTopBarSettingsTouched() = 0;
    virtual void onTopBarHelpTouched() = 0;
    virtual void onTopBarTitleTouched() = 0;
    virtual void onTopBarTickTouched() = 0;
    virtual void onTopBarEditTouched() = 0;
};

class KXDrawTopBar;
using KXDrawTopBarPtr = std::shared_ptr<KXDrawTopBar>;

class KXDrawTopBar : public SceneNode {
  public:
    static constexpr double kBandHeight = 44;
    static constexpr double kSlideDuration = 0.3;

    static KXDrawTopBarPtr initWithName(const QString& name);
    KXDrawTopBar() = default; // use the factory

    // Status bar + 44. The window draws its status bar outside the screens' views, so the
    // scene's status part is 0.
    static double statusBarHeight() { return 0; }
    static double getTopHeight() { return statusBarHeight() + kBandHeight; }

    void addChildren();
    void setupEvents();
    void removeEvents();
    void reset() { hideButtons(); }

    void setTitle(const QString& text);
    // 0: both buttons slide in; 1: back only; 2: "Finish" only; any other: unchanged. The bar
    // is shown in every case.
    void showButtons(int mode);
    void showLeftButtons();
    void showRightButtons();
    void hideLeftButtons();
    void hideRightButtons();
    void hideButtons();
    void showEditButton() { m_editButton->setHidden(false); }
    void hideEditButton() { m_editButton->setHidden(true); }

    void onTitleTouched();
    void onSettingsTouched();
    void onEditTouched();
    void onHelpTouched();
    void onTickTouched();

    void setDelegate(const std::weak_ptr<KXDrawTopBarDelegate>& delegate) { m_delegate = delegate; }
    QSizeF sceneBounds() const { return m_sceneBounds; }
    ShapeNodePtr bg() const { return m_bg; }
    KXDrawSpriteButtonPtr settingsButton() const { return m_settingsButton; }
    KXDrawButtonPtr tickButton() const { return m_tickButton; }
    KXDrawSpriteButtonPtr editButton() const { return m_editButton; }
    KXTouchLabelNodePtr titleLabel() const { return m_titleLabel; }
    // Whether the back or "Finish" button answers a tap.
    bool settingsWired() const { return m_settingsWired; }
    bool tickWired() const { return m_tickWired; }

  private:
    std::shared_ptr<KXDrawTopBar> self() {
        return std::static_pointer_cast<KXDrawTopBar>(shared_from_this());
    }
    double slideTargetY() const;

    QSizeF m_sceneBounds;
    std::weak_ptr<KXDrawTopBarDelegate> m_delegate;
    ShapeNodePtr m_bg;
    KXDrawSpriteButtonPtr m_settingsButton;
    KXDrawButtonPtr m_tickButton;
    KXDrawSpriteButtonPtr m_editButton;
    KXTouchLabelNodePtr m_titleLabel;
    bool m_settingsWired = false;
    bool m_tickWired = false;
};
