/*
 * Builds the editor's top bar across the scene's width: a translucent black band, a centred title,
 * a back button at the left, a finish button at the right, and a hidden edit button beside the
 * title. initWithName reads the scene bounds before addChildren, which sizes everything from them,
 * and wires events only once the children exist. Every touch goes to a private handler that locks
 * the weakly held delegate and forwards the event, so a delegate that is gone silently drops it.
 * showButtons slides the side buttons down into place and wires their taps, and the hide calls
 * unwire them and hide them at once.
 */
#include "editor/KXDrawTopBar.h"

#include "core/Localization.h"
#include "editor/KXDrawUtil.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneAction.h"

namespace {
QColor topBarBlack() {
    QColor c(Qt::black);
    // Black at 90% opacity.
    c.setAlphaF(0.9f);
    return c;
}
using TopBarAction = void (KXDrawTopBar::*)();
} // namespace

KXDrawTopBarPtr KXDrawTopBar::initWithName(const QString& name) {
    auto bar = std::make_shared<KXDrawTopBar>();
    bar->m_sceneBounds = KXDrawUtil::getSceneBounds();
    bar->setName(name);
    bar->addChildren();
    bar->setupEvents();
    return bar;
}

void KXDrawTopBar::addChildren() {
    const double w = m_sceneBounds.width();
    const double s = statusBarHeight();
    const double t = getTopHeight();

    m_bg = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w, t));
    m_bg->setFillColor(topBarBlack());
    m_bg->setStrokeColor(topBarBlack());
    m_bg->setLineWidth(1);
    // Positions are worked out measuring down from the top-left, then inverted into scene
    // coordinates.
    m_bg->setPosition(KXDrawUtil::invertPosition(QPointF(w / 2, t / 2)));
    addChild(m_bg);

    m_titleLabel = KXTouchLabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-Medium"), true);
    m_titleLabel->setText(KXLocalizedString("TITLE"));
    m_titleLabel->setFontSize(16);
    m_titleLabel->setFontColor(Qt::white);
    m_titleLabel->setPosition(
        KXDrawUtil::invertPosition(QPointF(w / 2, s + 22 + KXNodeSpace::heightCenter(*m_titleLabel))));
    addChild(m_titleLabel);
    m_titleLabel->setZPosition(990);

    m_settingsButton = KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("C_BackButton"),
                                                                    QStringLiteral("C_BackButton"));
    m_settingsButton->setSize(QSizeF(40, 40));
    m_settingsButton->setPosition(
        KXDrawUtil::invertPosition(QPointF(KXNodeSpace::widthCenter(*m_settingsButton) + 8,
                                           t - 40 + KXNodeSpace::heightCenter(*m_settingsButton))));
    addChild(m_settingsButton);
    m_settingsButton->setZPosition(991);

    m_tickButton = KXDrawButton::initWithString(KXLocalizedString("Finish"), QSizeF(50, 30));
    // 25 is half of the button's width of 50, so with w = 375 its centre is at 342 and its right
    // edge sits 8 points from the bar's right side.
    m_tickButton->setPosition(
        KXDrawUtil::invertPosition(QPointF(w - 8 - 25, t - 40 + KXNodeSpace::heightCenter(*m_tickButton))));
    addChild(m_tickButton);
    m_tickButton->setZPosition(993);

    m_editButton = KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("top-bianji"),
                                                                QStringLiteral("top-bianji"));
    m_editButton->setPosition(
        KXDrawUtil::invertPosition(QPointF(w / 2, s + 22 + KXNodeSpace::heightCenter(*m_editButton))));
    addChild(m_editButton);
    m_editButton->setZPosition(994);
    m_editButton->setSize(QSizeF(25, 25));
    // Starts hidden. setTitle only moves it, and nothing here shows it again.
    m_editButton->setHidden(true);
}

// Touch-up, not touch-up-inside: lifting the finger anywhere after touching the title counts.
void KXDrawTopBar::setupEvents() {
    m_titleLabel->setTouchUpTarget(KXNodeTargetAction(self(), &KXDrawTopBar::onTitleTouched));
    m_editButton->setTouchUpTarget(self(), &KXDrawTopBar::onEditTouched);
}

void KXDrawTopBar::removeEvents() {
    m_titleLabel->setTouchUpTarget({});
    // Clears the target through the two-argument setter with a null bar and a null action.
    m_editButton->setTouchUpTarget(std::shared_ptr<KXDrawTopBar>(), TopBarAction(nullptr));
}

void KXDrawTopBar::setTitle(const QString& text) {
    m_titleLabel->setText(text);
    const QPointF title = m_titleLabel->position();
    // Sits 16 points past the title's half-width and 8 points higher, so it follows the title's
    // length each time the text changes.
    m_editButton->setPosition(title.x() + KXNodeSpace::widthCenter(*m_titleLabel) + 16, title.y() + 8);
}

void KXDrawTopBar::showButtons(int mode) {
    // Mode 0 shows both sides, mode 1 the left only, and mode 2 the right only. Any other value
    // leaves the buttons as they are.
    switch (mode) {
    case 0:
        showLeftButtons();
        showRightButtons();
        break;
    case 1:
        showLeftButtons();
        hideRightButtons();
        break;
    case 2:
        hideLeftButtons();
        showRightButtons();
        break;
    default:
        break;
    }
    // The bar is unhidden whatever the mode.
    setHidden(false);
}

// Both buttons centre on the middle line of the band below the status bar.
double KXDrawTopBar::slideTargetY() const {
    const double h = KXNodeSpace::height(*m_settingsButton);
    // With a status bar of 20, a band of 44 and a 40-point button, the target is -(20 + 2 + 20) =
    // -42.
    return -(statusBarHeight() + (kBandHeight - h) / 2 + h / 2);
}

void KXDrawTopBar::showLeftButtons() {
    // Rewired on each show, because hiding clears the target.
    m_settingsButton->setTouchUpInsideTarget(self(), &KXDrawTopBar::onSettingsTouched);
    m_settingsWired = true;
    m_settingsButton->setHidden(false);
    const double target = slideTargetY();
    m_settingsButton->setPosition(m_settingsButton->position().x(),
                                  target + KXNodeSpace::height(*m_settingsButton) + kBandHeight);
    auto move = SceneAction::moveToY(target, kSlideDuration);
    move->setTimingMode(SceneAction::TimingMode::EaseOut);
    m_settingsButton->runAction(move);
}

void KXDrawTopBar::showRightButtons() {
    m_tickButton->setTouchUpInsideTarget(KXNodeTargetAction(self(), &KXDrawTopBar::onTickTouched));
    m_tickWired = true;
    m_tickButton->setHidden(false);
    const double target = slideTargetY();
    // The button's own frame is empty, so it starts only the band's height above the line.
    m_tickButton->setPosition(m_tickButton->position().x(),
                              target + KXNodeSpace::height(*m_tickButton) + kBandHeight);
    auto move = SceneAction::moveToY(target, kSlideDuration);
    move->setTimingMode(SceneAction::TimingMode::EaseOut);
    m_tickButton->runAction(move);
}

void KXDrawTopBar::hideLeftButtons() {
    m_settingsButton->setTouchUpInsideTarget(std::shared_ptr<KXDrawTopBar>(), TopBarAction(nullptr));
    m_settingsWired = false;
    // Hides at once, with no slide out, and the cleared target stops taps from reaching the
    // delegate.
    m_settingsButton->setHidden(true);
}

void KXDrawTopBar::hideRightButtons() {
    m_tickButton->setTouchUpInsideTarget({});
    m_tickWired = false;
    // The flag tracks whether the tick's tap is wired, and is cleared together with the target.
    m_tickButton->setHidden(true);
}

void KXDrawTopBar::hideButtons() {
    hideLeftButtons();
    hideRightButtons();
}

void KXDrawTopBar::onTitleTouched() {
    // Each handler forwards only while the delegate is still alive.
    if (const auto d = m_delegate.lock())
        d->onTopBarTitleTouched();
}
void KXDrawTopBar::onSettingsTouched() {
    if (const auto d = m_delegate.lock())
        d->onTopBarSettingsTouched();
}
void KXDrawTopBar::onEditTouched() {
    if (const auto d = m_delegate.lock())
        d->onTopBarEditTouched();
}
void KXDrawTopBar::onHelpTouched() {
    if (const auto d = m_delegate.lock())
        d->onTopBarHelpTouched();
}
void KXDrawTopBar::onTickTouched() {
    if (const auto d = m_delegate.lock())
        d->onTopBarTickTouched();
}
