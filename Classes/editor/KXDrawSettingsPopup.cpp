/*
 * Builds and animates the save-and-quit popup: a translucent cover over the whole scene, a white
 * panel, a prompt label, and three buttons stacked downward, each placed from the bottom of the
 * node above. show() and hide() either switch state at once or chain two 0.3 s steps. Each chained
 * step holds the popup only weakly, so a popup released mid-animation simply stops. Button wiring
 * follows visibility: setupEvents() runs on show and removeEvents() on hide, and isWired() reports
 * which applies. Touches are forwarded to the delegate while it still exists.
 */
#include "editor/KXDrawSettingsPopup.h"

#include "core/Localization.h"
#include "editor/KXDrawUtil.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneAction.h"

namespace {
// Sets the easing on the action and returns the same action, so it can be passed straight to
// runAction().
SceneActionPtr popupStep(SceneActionPtr action, SceneAction::TimingMode mode) {
    action->setTimingMode(mode);
    return action;
}
// The next button's centre: the given gap below the bottom edge of the node above.
double popupBelow(const SceneNode& above, double gap, const SceneNode& node) {
    // Example: a label with top y −300 and height 20, gap 44, and a button with heightCenter 22
    // give a centre y of −300 − 20 − 44 − 22 = −386. y falls going down the scene.
    return KXNodeSpace::topLeft(above).y() - KXNodeSpace::height(above) - gap -
           KXNodeSpace::heightCenter(node);
}
} // namespace

KXDrawSettingsPopupPtr KXDrawSettingsPopup::initWithName(const QString& name) {
    auto popup = std::make_shared<KXDrawSettingsPopup>();
    // The bounds are read before addChildren(), which sizes everything from them.
    popup->m_sceneBounds = KXDrawUtil::getSceneBounds();
    popup->setName(name);
    popup->addChildren();
    // Wiring needs shared_from_this(), so it can only happen after make_shared. hide(true) then
    // unwires the buttons and parks the popup at z −1 until the first show().
    popup->setupEvents();
    popup->hide(true);
    return popup;
}

void KXDrawSettingsPopup::addChildren() {
    const double w = m_sceneBounds.width();
    const double h = m_sceneBounds.height();
    setZPosition(kShownZ);

    QColor dim(Qt::black);
    dim.setAlphaF(0.8f);
    m_cover = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w, h));
    m_cover->setFillColor(dim);
    m_cover->setStrokeColor(dim);
    m_cover->setLineWidth(1);
    // The origin is at the scene's top-left and y is negative going down, so (w/2, −h/2) centres
    // the cover. The panel uses the same centre.
    m_cover->setPosition(w / 2, -h / 2);
    // A modal cover: touches on it do not reach the page underneath.
    m_cover->setUserInteractionEnabled(true);
    addChild(m_cover);

    // The panel sits 16 in from each scene edge and is kPanelHeight tall.
    m_bg = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w - 32, kPanelHeight), 10);
    m_bg->setFillColor(Qt::white);
    m_bg->setStrokeColor(Qt::black);
    m_bg->setLineWidth(1);
    m_bg->setPosition(w / 2, -h / 2);
    addChild(m_bg);

    m_remindLabel = LabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-Light"));
    m_remindLabel->setText(KXLocalizedString("Save your work before Quit?"));
    m_remindLabel->setFontSize(16);
    m_remindLabel->setFontColor(Qt::black);
    // The label's y is the panel's top minus the label's own height minus 60. This is measured
    // from the panel's resting place, before any show() moves it.
    m_remindLabel->setPosition(w / 2, KXNodeSpace::topLeft(*m_bg).y() - KXNodeSpace::height(*m_remindLabel) -
                                          16 - 44);
    addChild(m_remindLabel);

    // All three buttons share one size, 44 narrower on each side than the panel; for example, a
    // 768-wide scene gives 648 × 44.
    const QSizeF size(w - 32 - 88, 44);
    m_closeButton = KXDrawButton::initWithColorNormal(QColor("#ff3300"), QColor("#fc6970"), size);
    m_closeButton->setLabel(KXLocalizedString("SAVE & QUIT"));
    m_closeButton->setPosition(w / 2, popupBelow(*m_remindLabel, 44, *m_closeButton));
    addChild(m_closeButton);

    m_quitButton = KXDrawButton::initWithColorNormal(QColor("#777777"), QColor("#fc6970"), size);
    m_quitButton->setLabel(KXLocalizedString("QUIT WITHOUT SAVING"));
    m_quitButton->setPosition(w / 2, popupBelow(*m_closeButton, 66, *m_quitButton));
    addChild(m_quitButton);

    m_cancelButton = KXDrawButton::initWithColorNormal(QColor("#777777"), QColor("#777777"), size);
    m_cancelButton->setLabel(KXLocalizedString("CANCEL"));
    m_cancelButton->setPosition(w / 2, popupBelow(*m_quitButton, 66, *m_cancelButton));
    addChild(m_cancelButton);
}

void KXDrawSettingsPopup::setupEvents() {
    m_closeButton->setTouchUpInsideTarget(
        KXNodeTargetAction(self(), &KXDrawSettingsPopup::onPopupCloseTouched));
    m_cancelButton->setTouchUpInsideTarget(
        KXNodeTargetAction(self(), &KXDrawSettingsPopup::onPopupCancelTouched));
    m_quitButton->setTouchUpInsideTarget(
        KXNodeTargetAction(self(), &KXDrawSettingsPopup::onPopupQuitTouched));
    // The flag tracks wiring for isWired(). show() calls this on every showing, setting the same
    // targets again.
    m_wired = true;
}

void KXDrawSettingsPopup::removeEvents() {
    // Each button gets an empty target while the popup is hidden.
    m_closeButton->setTouchUpInsideTarget({});
    m_cancelButton->setTouchUpInsideTarget({});
    m_quitButton->setTouchUpInsideTarget({});
    m_wired = false;
}

void KXDrawSettingsPopup::reset() {
    // Undoes disableQuitButton() and any alpha set by setTextsAlpha(), for the quit button only.
    m_quitButton->setIsEnabled(true);
    m_quitButton->setAlpha(1);
}

void KXDrawSettingsPopup::setTextsAlpha(double alpha) {
    m_remindLabel->setAlpha(alpha);
    m_closeButton->setAlpha(alpha);
    m_quitButton->setAlpha(alpha);
    m_cancelButton->setAlpha(alpha);
}

void KXDrawSettingsPopup::show(bool atOnce) {
    setZPosition(kShownZ);
    setHidden(false);
    setupEvents();
    // Showing at once keeps the children's current alpha and positions. Only the animated path
    // below resets them.
    if (atOnce)
        return;
    // Running fades and moves are stopped first, so the animated show starts from a known state.
    m_cover->removeAllActions();
    m_bg->removeAllActions();
    m_cover->setAlpha(0);
    setTextsAlpha(0);
    const double middle = -m_sceneBounds.height() / 2;
    // The panel starts above the top edge and drops to −h/2. panelAboveY() is the scene height
    // plus half the panel, e.g. 1024 + 175 = 1199.
    m_bg->setPosition(m_bg->position().x(), panelAboveY());
    // The steps capture the popup weakly, so the actions held by its children do not keep it
    // alive. If the popup is gone, the chain stops.
    const std::weak_ptr<KXDrawSettingsPopup> weak = self();
    m_cover->runAction(
        popupStep(SceneAction::fadeInWithDuration(kStepDuration), SceneAction::TimingMode::EaseIn),
        [weak, middle] {
            const auto popup = weak.lock();
            if (!popup)
                return;
            popup->m_bg->runAction(
                popupStep(SceneAction::moveToY(middle, kStepDuration), SceneAction::TimingMode::EaseOut),
                [weak] {
                    if (const auto p = weak.lock())
                        p->setTextsAlpha(1);
                });
        });
}

void KXDrawSettingsPopup::hide(bool atOnce) {
    if (atOnce) {
        setZPosition(kHiddenZ);
        setHidden(true);
        removeEvents();
        return;
    }
    // The texts vanish at once, before the panel moves.
    setTextsAlpha(0);
    m_cover->removeAllActions();
    m_bg->removeAllActions();
    // The panel's place is saved so it can be restored once the popup is hidden, which leaves the
    // panel where show(true) expects it.
    const QPointF kept = m_bg->position();
    const std::weak_ptr<KXDrawSettingsPopup> weak = self();
    m_bg->runAction(
        popupStep(SceneAction::moveToY(panelAboveY(), kStepDuration), SceneAction::TimingMode::EaseOut),
        [weak, kept] {
            const auto popup = weak.lock();
            if (!popup)
                return;
            popup->m_cover->runAction(
                popupStep(SceneAction::fadeOutWithDuration(kStepDuration), SceneAction::TimingMode::EaseOut),
                [weak, kept] {
                    const auto p = weak.lock();
                    if (!p)
                        return;
                    // The popup drops behind the page and loses its wiring only after both steps,
                    // so the buttons stay wired during the rise and the fade.
                    p->setZPosition(kHiddenZ);
                    p->setHidden(true);
                    p->m_bg->setPosition(kept);
                    p->removeEvents();
                });
        });
}

// Each forwarder passes the event on only while the delegate still exists; otherwise the touch is
// dropped.
void KXDrawSettingsPopup::onPopupSaveTouched() {
    if (const auto d = m_delegate.lock())
        d->onPopupSaveTouched();
}
void KXDrawSettingsPopup::onPopupSFXToggle() {
    if (const auto d = m_delegate.lock())
        d->onPopupSFXToggle();
}
void KXDrawSettingsPopup::onPopupCancelTouched() {
    if (const auto d = m_delegate.lock())
        d->onPopupCancelTouched();
}
void KXDrawSettingsPopup::onPopupCloseTouched() {
    if (const auto d = m_delegate.lock())
        d->onPopupCloseTouched();
}
void KXDrawSettingsPopup::onPopupQuitTouched() {
    if (const auto d = m_delegate.lock())
        d->onPopupQuitTouched();
}
