// The card scene's effects: fade-and-fly transitions, the card faces, the shine, the sparkle and
// the coin rain.
#include "games/KXCardRules.h"
#include "games/KXCardScene.h"

#include "editor/KXDrawAnimatedSprite.h"
#include "editor/KXDrawSpriteButton.h"
#include "scene/EmitterNode.h"
#include "scene/LabelNode.h"
#include "scene/SceneAction.h"
#include "scene/SpriteNode.h"

namespace {

// Every fade lasts 0.3 seconds; a flying node starts 50 points up on y and moves back by the same
// amount.
constexpr double kTransition = 0.3;
constexpr double kFly = 50;

} // namespace

void KXCardScene::transitionIn(const std::shared_ptr<SceneNode>& node, bool fly) {
    if (!node)
        return;
    // Pending actions are dropped, so a transitionOut still running can't hide the node after it
    // reappears.
    node->removeAllActions();
    node->setAlpha(0);
    node->setHidden(false);
    if (!fly) {
        node->runAction(SceneAction::fadeInWithDuration(kTransition));
        return;
    }
    // The node ends exactly where it stood at the call, so its place must be set beforehand.
    node->setPosition(node->position().x(), node->position().y() + kFly);
    node->runAction(SceneAction::group(
        {SceneAction::fadeInWithDuration(kTransition), SceneAction::moveBy(0, -kFly, kTransition)}));
}

void KXCardScene::transitionOut(const std::shared_ptr<SceneNode>& node) {
    if (!node)
        return;
    // The node is hidden only after its alpha has faded to 0. Its position is left unchanged.
    node->runAction(
        SceneAction::sequence({SceneAction::fadeOutWithDuration(kTransition), SceneAction::hide()}));
}

QString KXCardScene::faceText(const std::shared_ptr<SpriteNode>& card) {
    if (!card)
        return {};
    // The big card's label is looked for first, then the small card's.
    for (const char* name : {"big-label", "sml-label"})
        if (const auto node = card->childNodeWithName(QLatin1String(name)))
            if (const auto* label = node->as<LabelNode>())
                return label->text();
    return {};
}

namespace {

void putFace(SpriteNode& card, qint64 number, bool big) {
    const QString icon = big ? QStringLiteral("big-icon") : QStringLiteral("sml-icon");
    const QString text = big ? QStringLiteral("big-label") : QStringLiteral("sml-label");
    // Old icons and labels of this size are removed first, so repeated faces on one card never
    // stack.
    for (const QString& name : {icon, text})
        while (const auto child = card.childNodeWithName(name))
            child->removeFromParent();
    // The icon is a square half the card's width: a 90-point card gets a 45-point icon.
    const double side = card.size().width() / 2;
    auto sprite = SpriteNode::spriteNodeWithImageNamed(KXCardRules::iconNameWithNumber(number));
    sprite->setName(icon);
    sprite->setSize(QSizeF(side, side));
    card.addChild(sprite);
    auto label = LabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-CondensedBold"));
    label->setName(text);
    label->setFontSize(big ? 45 : 14);
    label->setFontColor(QColor(QStringLiteral("#ffffff")));
    label->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    // Big faces carry 45-point text 115 points from the card's centre; small ones carry 14-point
    // text 45 points from it.
    label->setPosition(0, big ? 115 : 45);
    label->setText(KXCardRules::faceText(number));
    card.addChild(label);
}

} // namespace

void KXCardScene::updateBigCard(qint64 number) {
    putFace(*m_resultCardSprite, number, true);
    const double half = m_resultCardSprite->size().height() / 2;
    const double tableY = m_tableSprite->position().y();
    // The big card stands half its height above the table's centre, 35 points lower for a zero
    // prize and 35 higher for a win, so the two differ by 70.
    m_resultCardSprite->setPosition(center().x(), number == 0 ? tableY + half - 35 : tableY + half + 35);
}

void KXCardScene::updateSmallCard(const std::shared_ptr<SpriteNode>& card, qint64 number) {
    putFace(*card, number, false);
}

void KXCardScene::startShine() {
    if (m_shineSprite)
        m_shineSprite->start();
}

void KXCardScene::stopShine() {
    if (m_shineSprite)
        m_shineSprite->stop();
}

std::shared_ptr<EmitterNode> KXCardScene::newExplosion() const {
    auto e = EmitterNode::emitterNode();
    e->particleTexture = SceneTexture::textureWithImageNamed(QStringLiteral("starwhite"));
    e->particleColor = QColor(153, 102, 51); // brown
    e->particleColorBlendFactor = 0.2;
    e->numParticlesToEmit = 80;
    e->particleBirthRate = 20;
    e->particleLifetime = 10;
    e->emissionAngleRange = 360;
    e->particleSpeed = 120;
    e->particleSpeedRange = 50;
    e->yAcceleration = 5;
    e->particleScale = 0.75;
    e->particleScaleRange = 2;
    e->particleScaleSpeed = -0.5;
    e->particleRotation = 2;
    e->particleRotationRange = 360;
    e->particleRotationSpeed = 6;
    e->particleBlendMode = SceneBlendMode::Add;
    return e;
}

std::shared_ptr<EmitterNode> KXCardScene::newCoinRainWithParticleEmitNumber(int count) const {
    auto e = EmitterNode::emitterNode();
    e->setName(QStringLiteral("coin"));
    e->particleTexture = SceneTexture::textureWithImageNamed(QStringLiteral("jinbi001"));
    e->numParticlesToEmit = count;
    // A birth rate of a third of the count spreads the coins over about three time units: 20 coins
    // give a rate of about 6.87. The 0.2 keeps the rate above zero when the count is 0.
    e->particleBirthRate = count / 3.0 + 0.2;
    e->particleLifetime = 1.5;
    e->particleSpeed = -300;
    e->particleSpeedRange = 50;
    e->yAcceleration = -400;
    // Coins start anywhere across the scene's full width, all at one height.
    e->particlePositionRange = QSizeF(size().width(), 0);
    e->particleRotation = 2;
    e->particleRotationRange = 360;
    e->particleRotationSpeed = 6;
    return e;
}
