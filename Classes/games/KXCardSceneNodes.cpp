// The card scene's nodes: the four layers, the decor, the controls and header, the menu, and the
// layer operations of the host.
#include "games/KXCardRules.h"
#include "games/KXCardScene.h"

#include "account/KXAccountManager.h"
#include "core/Localization.h"
#include "editor/KXDrawAnimatedSprite.h"
#include "editor/KXDrawSpriteButton.h"
#include "net/ImageDownloader.h"
#include "scene/LabelNode.h"
#include "scene/SpriteNode.h"
#include "store/JSUserProfile.h"
#include "ui/Screen.h"
#include "uikit/KXUtilUI.h"

namespace {

// Builds a label whose vertical centre sits on its position, so every y passed to setPosition
// below is the label's middle; the font and colour names are read as Latin-1, and the colour is
// any string QColor parses, such as "#6e6ac5".
LabelNodePtr label(const char* font, double size, const char* color) {
    auto node = LabelNode::labelNodeWithFontNamed(QString::fromLatin1(font));
    node->setFontSize(size);
    node->setFontColor(QColor(QString::fromLatin1(color)));
    node->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    return node;
}

} // namespace

// The four holders become children of the scene in the order background, content, UI, menu. The
// setup steps after them must keep their order: setupUI reads the table sprite that setupGame
// places, and setupgameKindButton reads the table's height.
void KXCardScene::addChildren() {
    KXGameScene::addChildren();
    // The scene's own scale stays 1: every place below is worked out from the scene's size.
    setBgColor(QColor(QStringLiteral("#000000")));
    setBackgroundColor(bgColor());
    m_bgHolder = SceneNode::node();
    m_contentHolder = SceneNode::node();
    m_uiHolder = SceneNode::node();
    // The UI layer starts hidden; setUiHolderState is how the host shows it.
    m_uiHolder->setHidden(true);
    m_gameKindHolder = SceneNode::node();
    for (const auto& layer : {m_bgHolder, m_contentHolder, m_uiHolder, m_gameKindHolder})
        addChild(layer);
    setupBG();
    setupGame();
    setupUI();
    setupgameKindButton();
}

// The background is sized by KXCardRules::backgroundSize from the scene's size and centred. The
// music starts only while the sound setting is on, and its name is split at the dot into
// "theForestElf" and "mp3".
void KXCardScene::setupBG() {
    m_bgSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("G_bgIma"));
    m_bgSprite->setSize(KXCardRules::backgroundSize(size()));
    m_bgSprite->setPosition(center());
    m_bgHolder->addChild(m_bgSprite);
    playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
}

// Stacks the content from the bottom up. The table's centre sits half its own height above the
// scene's bottom, the character rests on the table, and the shine follows the character, so each
// position depends on the sprite placed before it.
void KXCardScene::setupGame() {
    const double cx = center().x();
    m_emblemSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("cg_emblem"));
    m_emblemSprite->setPosition(cx, center().y() + 20);
    m_emblemSprite->setBlendMode(SceneBlendMode::Add);
    m_emblemSprite->setColorBlendFactor(0.8);
    m_contentHolder->addChild(m_emblemSprite);

    m_tableSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("cg_table"));
    m_tableSprite->setName(QStringLiteral("cg_table"));
    m_tableSprite->setPosition(cx, m_tableSprite->size().height() / 2);
    m_contentHolder->addChild(m_tableSprite);
    const double tableY = m_tableSprite->position().y();

    m_girlSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("cg_character"));
    // The character's centre is tableY + half its height + half the table's height − 50, so it
    // overlaps the table's top by 50 points. With a table 200 high (tableY 100) and a character
    // 400 high: 100 + 200 + 100 − 50 = 350.
    m_girlSprite->setPosition(cx, tableY + m_girlSprite->size().height() / 2 +
                                      m_tableSprite->size().height() / 2 - 50);
    m_contentHolder->addChild(m_girlSprite);

    m_shineSprite = KXDrawAnimatedSprite::initWithTextureName(QStringLiteral("cg_sprite_shine"),
                                                              QSizeF(237, 525), 3, 7, true, 21, 10);
    m_shineSprite->setFps(50);
    // Stopped right after it is made, so the shine does not play until something starts it.
    m_shineSprite->stop();
    m_shineSprite->setPosition(cx, m_girlSprite->position().y() - 103);
    m_contentHolder->addChild(m_shineSprite);
}

// The question stands 55 points above the table; the play button under it, its top 4 points below the
// question's lowest stroke. (The button's centre 10 points under the question's baseline, as the table's
// old art had it, laid the button over the question.)
void KXCardScene::placeTitleAndPlayButton() {
    // Needs the table sprite, the title with its text already set, and the play button, because
    // the question's frame is measured here. With the question's frame top at 300 and a button 40
    // high, the button's centre is 300 − 4 − 20 = 276, and its top is 296.
    const double cx = center().x();
    m_titleLabel->setPosition(cx, m_tableSprite->position().y() + 55);
    const double questionBottom = m_titleLabel->frame().top(); // y grows upwards: the lowest stroke
    m_playButton->setPosition(cx, questionBottom - 4 - m_playButton->size().height() / 2);
}

// setupUI uses this to keep the quit button below the status bar.
double KXCardScene::statusBarHeight() const {
    return Screen::statusBarHeight();
}

// The quit button and the back label are children of the scene itself, not of the UI layer, so
// they stay visible while that layer is hidden. Most other places are measured from the table's y,
// which setupGame sets.
void KXCardScene::setupUI() {
    const double cx = center().x();
    const double H = size().height();
    const double tableY = m_tableSprite->position().y();

    m_quitSprite = KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("cg_quit_button"),
                                                                QStringLiteral("cg_quit_button_s"));
    m_quitSprite->setName(QStringLiteral("cg_quit_button"));
    m_quitSprite->setSize(QSizeF(35, 35));
    // The button is 35 points square: an x of 33.5 puts its left edge at 16, and its top sits 8
    // points under the status bar. With H 667 and a 20-point bar, the centre is at 667 − 20 − 8 −
    // 17.5 = 621.5. A z of 2000 lifts it above nodes with lower z.
    m_quitSprite->setPosition(33.5, H - statusBarHeight() - 8 - 17.5);
    m_quitSprite->setZPosition(2000);
    addChild(m_quitSprite);

    m_backLabel = label("HelveticaNeue-CondensedBold", 16, "#6e6ac5");
    m_backLabel->setHorizontalAlignmentMode(LabelNode::HorizontalAlignment::Left);
    m_backLabel->setText(KXLocalizedString("Exit"));
    // The left-aligned text starts 7 points right of the button's right edge (half-width 17.5 + 7)
    // and sits 7 points below the button's centre.
    m_backLabel->setPosition(m_quitSprite->position().x() + 17.5 + 7, m_quitSprite->position().y() - 7);
    addChild(m_backLabel);

    const auto profile = userProfile();
    m_myLabel = label("HelveticaNeue-CondensedBold", 16, "#fffd02");
    // A missing profile or a missing coin count shows "0". The text is set now because
    // updateCommonUI measures this label's width.
    m_myLabel->setText(QString::number(profile ? profile->coins.value_or(0) : 0));
    m_uiHolder->addChild(m_myLabel);
    m_coinSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("Gold"));
    m_uiHolder->addChild(m_coinSprite);
    m_nicknameLabel = label("HelveticaNeue-CondensedBold", 16, "#ffffff");
    const QString nickname = profile ? profile->nickname.value_or(QString()) : QString();
    // An empty or missing nickname falls back to the localised "Anonymous".
    m_nicknameLabel->setText(nickname.isEmpty() ? KXLocalizedString("Anonymous") : nickname);
    m_uiHolder->addChild(m_nicknameLabel);
    // Must come after the coin label, coin sprite and nickname label exist, because createAvatar
    // runs updateCommonUI, which measures and moves them.
    createAvatar();

    m_titleLabel = label("HelveticaNeue-Thin", 16, "#ffffff");
    m_titleLabel->setText(KXLocalizedString("How is your fortune today?"));
    m_titleLabel->setUserInteractionEnabled(false);
    m_uiHolder->addChild(m_titleLabel);

    m_playButton = KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("cg_button"),
                                                                QStringLiteral("cg_button"));
    m_playButton->setName(QStringLiteral("cg_button"));
    // The button must exist before this call, because its size decides where its centre goes under
    // the question.
    placeTitleAndPlayButton();
    m_uiHolder->addChild(m_playButton);
    m_playButtonLabel = label("HelveticaNeue-CondensedBold", 22, "#ffffff");
    // Offsets are relative to the button's centre: the text sits to the left and the coin icon 28
    // points to the right. The text is not set here.
    m_playButtonLabel->setPosition(-14, -7);
    m_playButton->addChild(m_playButtonLabel);
    auto coin = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("jinbi001"));
    coin->setSize(QSizeF(25, 25));
    coin->setPosition(28, 0);
    m_playButton->addChild(coin);

    m_tipsLabel = label("HelveticaNeue-Bold", 16, "#ccff00");
    m_tipsLabel->setText(KXLocalizedString("TIP: FIRST GAME EACH DAY IS FREE!"));
    // The label's centre is half its height + 16, so its bottom edge is 16 points above the
    // scene's bottom. A label 20 high is centred at 26.
    m_tipsLabel->setPosition(cx, m_tipsLabel->frame().height() / 2 + 16);
    m_tipsLabel->setUserInteractionEnabled(false);
    m_uiHolder->addChild(m_tipsLabel);
    m_helpLabel = label("HelveticaNeue-Thin", 16, "#ffffff");
    m_helpLabel->setUserInteractionEnabled(false);
    m_uiHolder->addChild(m_helpLabel);

    // Four card buttons sit symmetrically about the centre, and the middle two stand 1 point
    // higher than the outer two. With cx 160 the xs are 55, 118, 202 and 265, and each y is tableY
    // + offset + the card's full height. "cg_card_1" to "cg_card_4" serve as both images and node
    // names, and every card starts hidden.
    const double xs[4] = {cx - 105, cx - 42, cx + 42, cx + 105};
    const double ys[4] = {1, 2, 2, 1};
    for (int i = 0; i < 4; ++i) {
        const QString image = QStringLiteral("cg_card_%1").arg(i + 1);
        auto card = KXDrawSpriteButton::initWithImageNamedNormal(image, image);
        card->setName(image);
        card->setPosition(xs[i], tableY + ys[i] + card->size().height());
        card->setHidden(true);
        m_uiHolder->addChild(card);
        m_cards.at(i) = card;
    }
    // The result faces are spaced 70 points apart in the middle (the cards above use 84) and sit
    // 120 points lower, hidden until they are used.
    const double faceXs[4] = {cx - 105, cx - 35, cx + 35, cx + 105};
    for (int i = 0; i < 4; ++i) {
        auto face = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("cg_card_deselect"));
        face->setPosition(faceXs[i], tableY - 120 + face->size().height());
        face->setHidden(true);
        m_uiHolder->addChild(face);
        m_resultCards.at(i) = face;
    }
    m_resultCardSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("cg_card_front"));
    // The single result card's centre is half its height + 35 above the table's y.
    m_resultCardSprite->setPosition(cx, tableY + m_resultCardSprite->size().height() / 2 + 35);
    m_resultCardSprite->setHidden(true);
    m_uiHolder->addChild(m_resultCardSprite);

    // The help label is placed only after applyPlayTexts, so its frame height is measured after
    // that call. Its top then sits 16 points under the play button's bottom edge.
    applyPlayTexts(false);
    m_helpLabel->setPosition(cx, m_playButton->position().y() - m_playButton->size().height() / 2 -
                                     m_helpLabel->frame().height() / 2 - 16);
}

// Shows a 40×40 placeholder and lays out the header at once. When the profile has an avatar, the
// image is downloaded and swapped in. With no avatar, the placeholder stays.
void KXCardScene::createAvatar() {
    m_avatarSprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("LoadingAvatar"));
    m_avatarSprite->setSize(QSizeF(40, 40));
    m_uiHolder->addChild(m_avatarSprite);
    updateCommonUI();
    const auto profile = userProfile();
    const QString avatar = profile ? profile->avatar.value_or(QString()) : QString();
    if (avatar.isEmpty())
        return;
    // sharedAs needs the scene to be held by a shared_ptr, which create<T> gives through
    // make_shared. The callback holds only a weak reference, so a scene freed before the download
    // ends is left untouched.
    const std::weak_ptr<KXCardScene> weak = sharedAs<KXCardScene>();
    m_avatarLoad = ImageDownloader::shared().download(
        QUrl(KXUtil::imageURLFor(avatar, false)), ImageDownloader::NoOptions,
        [weak](const QImage& image, std::optional<KXError> error, bool) {
            const auto self = weak.lock();
            if (!self || !self->m_uiHolder)
                return;
            // On failure the placeholder stays and only a toast is shown.
            if (error || image.isNull()) {
                KXUtil::showTostWithMessage(KXLocalizedString("There is an error, please try again later."));
                return;
            }
            self->m_avatarSprite->setTexture(SceneTexture::textureWithImage(image));
            // The header is laid out again because the avatar's texture has changed.
            self->updateCommonUI();
        });
}

// Lays out the header's right-hand block from the scene's right edge. It returns early until both
// the avatar and the quit button exist, and expects the coin label, coin sprite and nickname label
// to exist by then. It runs when the avatar is created and again when its image arrives.
void KXCardScene::updateCommonUI() {
    if (!m_avatarSprite || !m_quitSprite)
        return;
    const double W = size().width();
    const QPointF quit = m_quitSprite->position();
    const QSizeF avatar = m_avatarSprite->size();
    // The avatar's right edge is 8 points from the scene's edge, and its top is 12 points above
    // the quit button's centre.
    m_avatarSprite->setPosition(W - avatar.width() / 2 - 8, quit.y() - avatar.height() / 2 + 12);
    const double coinHalfWidth = m_myLabel->frame().width() / 2;
    const double coinHalfHeight = m_myLabel->frame().height() / 2;
    // The coin label's right edge is 8 points left of the avatar's left edge. With W 375 and a
    // 40-wide avatar, the avatar spans 327–367 and the label ends at 319.
    m_myLabel->setPosition(W - 8 - coinHalfWidth - avatar.width() - 8, quit.y() - 7);
    const QRectF nickname = m_nicknameLabel->frame();
    // The nickname is right-aligned with the coin label and sits 4 points below it.
    m_nicknameLabel->setPosition(W - 8 - nickname.width() / 2 - avatar.width() - 8,
                                 m_myLabel->position().y() - coinHalfHeight - nickname.height() / 2 - 4);
    // The coin icon ends 8 points left of the coin label and sits 5 points above its centre.
    m_coinSprite->setPosition(m_myLabel->position().x() - coinHalfWidth - m_coinSprite->size().width() / 2 -
                                  8,
                              m_myLabel->position().y() + 5);
}

void KXCardScene::setupgameKindButton() {
    // KXCardRules::menuButtons takes the scene's width and half the table's height. Each button
    // takes its size and centre from its frame and lives in the menu layer, so hiding that layer
    // hides both buttons.
    const KXCardRules::MenuButtons menu =
        KXCardRules::menuButtons(size().width(), m_tableSprite->size().height() / 2);
    m_horoButton =
        KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("G_horo"), QStringLiteral("G_horo_s"));
    m_horoButton->setName(QStringLiteral("G_horo"));
    m_cardButton =
        KXDrawSpriteButton::initWithImageNamedNormal(QStringLiteral("G_card"), QStringLiteral("G_card_s"));
    m_cardButton->setName(QStringLiteral("G_card"));
    for (const auto& [button, frame] :
         {std::pair{m_horoButton, menu.horoscope}, {m_cardButton, menu.cardGame}}) {
        button->setSize(frame.size());
        button->setPosition(frame.center());
        button->setZPosition(2000);
        m_gameKindHolder->addChild(button);
    }
}

// Each handler is a member function called on the shared scene, so the scene must come from
// create<T>.
void KXCardScene::setupEvents() {
    KXGameScene::setupEvents();
    const auto self = sharedAs<KXCardScene>();
    m_quitSprite->setTouchUpTarget(self, &KXCardScene::onQuitTouched);
    m_playButton->setTouchUpTarget(self, &KXCardScene::onPlayTouched);
    m_horoButton->setTouchUpTarget(self, &KXCardScene::gotoHoroForturn);
    m_cardButton->setTouchUpTarget(self, &KXCardScene::gotoCardGame);
}

// An empty target with a null member pointer detaches each handler. The null checks let this run
// even if some nodes were never made.
void KXCardScene::removeEvents() {
    KXGameScene::removeEvents();
    const std::shared_ptr<KXCardScene> none;
    void (KXCardScene::*noAction)() = nullptr;
    if (m_quitSprite)
        m_quitSprite->setTouchUpTarget(none, noAction);
    if (m_playButton)
        m_playButton->setTouchUpTarget(none, noAction);
    for (const auto& card : m_cards)
        if (card)
            card->setTouchUpTarget(none, noAction);
}

// --- Layers for the host ---------------------------------------------------------------------

void KXCardScene::setContentHolderState(bool hidden) {
    // Does nothing before addChildren has created the layer.
    if (m_contentHolder)
        m_contentHolder->setHidden(hidden);
}

// Hiding the menu also relabels the exit text as "Exit to GameHouse", and showing it restores
// "Exit".
void KXCardScene::setGameKindHolderState(bool hidden) {
    if (!m_gameKindHolder)
        return;
    m_gameKindHolder->setHidden(hidden);
    m_backLabel->setText(hidden ? KXLocalizedString("Exit to GameHouse") : KXLocalizedString("Exit"));
}

// Returns false when the layer does not exist yet.
bool KXCardScene::getGameKindHolderHidden() const {
    return m_gameKindHolder && m_gameKindHolder->isHidden();
}

void KXCardScene::gameKindHolderRemove() {
    // The parent check makes repeated calls harmless.
    if (m_gameKindHolder && m_gameKindHolder->parent() == this)
        m_gameKindHolder->removeFromParent();
}

void KXCardScene::gameKindHolderAddIn() {
    // The parent check keeps the layer from being added twice. When re-added, it becomes the
    // scene's last child.
    if (m_gameKindHolder && m_gameKindHolder->parent() != this)
        addChild(m_gameKindHolder);
}

// Besides hiding or showing the UI layer, any call with either value takes the play button out of
// that layer while the button is still in it.
void KXCardScene::setUiHolderState(bool hidden) {
    if (!m_uiHolder)
        return;
    m_uiHolder->setHidden(hidden);
    if (m_playButton && m_playButton->parent() == m_uiHolder.get())
        m_playButton->removeFromParent();
}
