#pragma once
// The editor scene's save-and-quit popup: dims the whole scene, drops a white panel in from above
// asking "Save your work before Quit?" and reports "SAVE & QUIT", "QUIT WITHOUT SAVING" or
// "CANCEL" to a delegate it does not own. The host puts it at the scene's top-left corner; a new
// popup is hidden (z −1) and its buttons unwired until it is shown.
#include "editor/KXDrawButton.h"

class KXDrawSettingsPopupDelegate {
  public:
    virtual ~KXDrawSettingsPopupDelegate() = default;
    virtual void onPopupSaveTouched() = 0;
    virtual void onPopupSFXToggle() = 0;
    virtual void onPopupCancelTouched() = 0;
    virtual void onPopupCloseTouched() = 0;
    virtual void onPopupQuitTouched() = 0;
};

class KXDrawSettingsPopup;
using KXDrawSettingsPopupPtr = std::shared_ptr<KXDrawSettingsPopup>;

class KXDrawSettingsPopup : public SceneNode {
  public:
    static constexpr double kPanelHeight = 350;
    static constexpr double kStepDuration = 0.3;
    static constexpr double kShownZ = 1000;
    static constexpr double kHiddenZ = -1;

    static KXDrawSettingsPopupPtr initWithName(const QString& name);
    KXDrawSettingsPopup() = default; // use the factory

    void addChildren();
    void setupEvents();
    void removeEvents();
    void reset();
    // At once: shown and wired, the children keep their alpha and places. Animated: the cover
    // fades in (0.3 s), then the panel drops to the middle (0.3 s), then the texts appear.
    void show(bool atOnce);
    // At once: hidden and unwired. Animated: the panel rises away, the cover fades out, then the
    // popup is hidden, unwired and its panel back in place.
    void hide(bool atOnce);
    void enableQuitButton() { m_quitButton->setIsEnabled(true); }
    void disableQuitButton() { m_quitButton->setIsEnabled(false); }
    void disablePublish() {}

    void onPopupSaveTouched();
    void onPopupSFXToggle();
    void onPopupCancelTouched();
    void onPopupCloseTouched();
    void onPopupQuitTouched();

    void setDelegate(const std::weak_ptr<KXDrawSettingsPopupDelegate>& delegate) { m_delegate = delegate; }
    QSizeF sceneBounds() const { return m_sceneBounds; }
    ShapeNodePtr cover() const { return m_cover; }
    ShapeNodePtr bg() const { return m_bg; }
    LabelNodePtr remindLabel() const { return m_remindLabel; }
    KXDrawButtonPtr cancelButton() const { return m_cancelButton; }
    KXDrawButtonPtr closeButton() const { return m_closeButton; }
    KXDrawButtonPtr quitButton() const { return m_quitButton; }
    bool isWired() const { return m_wired; }

  private:
    std::shared_ptr<KXDrawSettingsPopup> self() {
        return std::static_pointer_cast<KXDrawSettingsPopup>(shared_from_this());
    }
    void setTextsAlpha(double alpha);
    double panelAboveY() const { return m_sceneBounds.height() + kPanelHeight / 2; }

    QSizeF m_sceneBounds;
    std::weak_ptr<KXDrawSettingsPopupDelegate> m_delegate;
    ShapeNodePtr m_cover;
    ShapeNodePtr m_bg;
    LabelNodePtr m_remindLabel;
    KXDrawButtonPtr m_cancelButton;
    KXDrawButtonPtr m_closeButton;
    KXDrawButtonPtr m_quitButton;
    bool m_wired = false;
};
