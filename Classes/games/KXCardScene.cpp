/*
 * Runs one card game as a frame-counted state machine. gotoGameState sets the state, restarts the
 * frame counter, switches which nodes take touches and runs that state's entry step. Play leads
 * from idle to looking, where callsAPI asks the draw source while the spin runs kLookingFrames;
 * choosing begins only once both the frames have passed and drawReplied has stored a usable
 * result, whichever comes last. A touched card starts revealing: for a win, update shows the faces
 * one by one and then counts the coin label up; for a loss, the empty big card shows and idle
 * returns after a delay. Idle is rebuilt by reset from the profile's play counts.
 */
#include "games/KXCardScene.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor/KXDrawAnimatedSprite.h"
#include "editor/KXDrawSpriteButton.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "games/KXCardRules.h"
#include "net/ImageLoad.h"
#include "scene/EmitterNode.h"
#include "scene/LabelNode.h"
#include "scene/SceneAction.h"
#include "store/JSUserProfile.h"
#include "uikit/KXUtilUI.h"

#include <QDateTime>
#include <QJsonDocument>

KXCardScene::KXCardScene(const QSizeF& size) : KXGameScene(size) {}

KXCardScene::~KXCardScene() {
    // QPointer turns null once the load object is gone, so only a load that still exists is
    // cancelled.
    if (m_avatarLoad)
        m_avatarLoad->cancel();
}

std::shared_ptr<JSUserProfile> KXCardScene::userProfile() const {
    const auto info = KXAccountManager::sharedManager().currentUserInfo();
    // No current user or no detail profile gives null; applyPlayTexts then treats the play counts
    // as 0, and updateUserProfile skips the profile fields.
    return info ? info->detailProfile() : nullptr;
}

void KXCardScene::initialize() {
    KXGameScene::initialize();
    // Scale against the 375-point design width: a 414-point-wide scene gives 1.104.
    m_worldScale = size().width() / KXCardRules::kDefaultGameWidth;
    m_increasePreFrame = 0;
    m_winning = 0;
    m_profileCoins = 0;
    m_winCoinNum = 0;
    m_finishCoin = 0;
    m_emblemSpeed = 0.003;
    m_state = -1;
    m_counter = 0;
    // The first reveal fires when the counter reaches this frame; revealStep moves it on by
    // kRevealStep per reveal.
    m_tempCounter = KXCardRules::kFirstReveal;
    m_cardPicked = 0;
    m_alldone = 0;
}

void KXCardScene::start() {
    KXGameScene::start();
    gotoGameState(0);
}

bool KXCardScene::validate() const {
    if (Settings::isLogin())
        return true;
    KXUtil::showTostWithMessage(KXLocalizedString("You need login first"));
    return false;
}

// --- Menu and buttons ---------------------------------------------------------------------

void KXCardScene::gotoCardGame() {
    KXUtil::clickEvent(QStringLiteral("UM_D_TOUCHCARD"));
    if (!validate())
        return;
    m_uiHolder->setHidden(false);
    m_gameKindHolder->setHidden(true);
    gameKindHolderRemove();
    // The play button may have been detached by applyPlayTexts when no game was left, so it is
    // re-attached for the card game to show it.
    if (m_playButton->parent() != m_uiHolder.get())
        m_uiHolder->addChild(m_playButton);
    m_backLabel->setText(KXLocalizedString("Exit to GameHouse"));
}

void KXCardScene::gotoHoroForturn() {
    KXUtil::clickEvent(QStringLiteral("UM_D_TOUCHDES"));
    KXGameViewDelegate* host = gameViewDelegate();
    if (!host)
        return;
    m_uiHolder->setHidden(true);
    m_contentHolder->setHidden(true);
    m_gameKindHolder->setHidden(true);
    gameKindHolderRemove();
    host->tapHoro();
}

void KXCardScene::onPlayTouched() {
    if (m_state == 0 && validate())
        gotoGameState(1);
}

void KXCardScene::onQuitTouched() {
    KXGameViewDelegate* host = gameViewDelegate();
    // Quitting is accepted only while idle, never in the middle of a game.
    if (!host || m_state != 0)
        return;
    // Keep the scene alive through the host's quit, which may unload it.
    const auto self = sharedAs<KXCardScene>();
    stopBackgroundMusic();
    host->quit();
    // reset runs after the host's quit, on the scene that self keeps alive.
    reset();
}

void KXCardScene::onCardTouched(int card) {
    // Cards answer only while choosing. The number is 1-based like card(n), so card − 1 indexes
    // m_cards.
    if (m_state != 2)
        return;
    m_cardPicked = card;
    transitionOut(m_cards.at(card - 1));
    gotoGameState(3);
}

// --- States -------------------------------------------------------------------------------

void KXCardScene::gotoGameState(int state) {
    // The state is stored before the entry step runs, so a nested gotoGameState inside one
    // (enterRevealing going to 4) leaves the later state in place.
    m_state = state;
    // Looking, revealing and counting each measure their own frames from zero.
    m_counter = 0;
    changeItemsInterfaceWithGameState(state);
    if (m_state == 0)
        reset();
    switch (state) {
    case 1:
        enterLooking();
        break;
    case 2:
        enterChoosing();
        break;
    case 3:
        enterRevealing();
        break;
    case 4:
        enterRewarding();
        break;
    default:
        break;
    }
}

void KXCardScene::changeItemsInterfaceWithGameState(int state) {
    // Only idle takes touches on the title and the play button, only choosing on the cards, and
    // only revealing on the faces. While choosing, the play button drops to z −1 behind the cards,
    // which rise to 10.
    m_titleLabel->setUserInteractionEnabled(state == 0);
    m_playButton->setUserInteractionEnabled(state == 0);
    m_playButton->setZPosition(state == 2 ? -1 : 10);
    for (const auto& card : m_cards) {
        card->setUserInteractionEnabled(state == 2);
        card->setZPosition(state == 2 ? 10 : 0);
    }
    for (const auto& face : m_resultCards)
        face->setUserInteractionEnabled(state == 3);
    m_resultCardSprite->setUserInteractionEnabled(state == 3);
}

void KXCardScene::enterLooking() {
    transitionOut(m_playButton);
    transitionOut(m_titleLabel);
    transitionOut(m_tipsLabel);
    startShine();
    // The negative speed spins the emblem fast the other way while looking; 0.003 is the idle
    // drift that choosing and reset restore.
    m_emblemSpeed = -0.1;
    m_helpLabel->setText(KXLocalizedString("LOOKING INTO YOUR DESTINY..."));
    m_helpLabel->setPosition(center().x(), m_tipsLabel->position().y());
    transitionIn(m_helpLabel, false);
    playSound(QStringLiteral("mysterious.mp3"));
    m_emitter = newExplosion();
    m_emitter->setPosition(m_shineSprite->position());
    m_contentHolder->addChild(m_emitter);
    updateCommonUI();
    // The request goes out after the spin starts, so frames and reply race. update and drawReplied
    // each advance to choosing only when the other condition already holds.
    callsAPI();
}

void KXCardScene::enterChoosing() {
    stopShine();
    m_emblemSpeed = 0.003;
    dropEmitter();
    m_helpLabel->setText(KXLocalizedString("PLEASE CHOOSE A CARD!"));
    m_helpLabel->setPosition(center().x(), m_tipsLabel->position().y());
    const auto self = sharedAs<KXCardScene>();
    void (KXCardScene::*handlers[4])() = {&KXCardScene::onCard1Touched, &KXCardScene::onCard2Touched,
                                          &KXCardScene::onCard3Touched, &KXCardScene::onCard4Touched};
    for (int i = 0; i < 4; ++i) {
        transitionIn(m_cards.at(i), true);
        // Each card calls its own numbered handler through a shared owner of the scene;
        // enterRevealing unbinds them all once a card is picked.
        m_cards.at(i)->setTouchUpTarget(self, handlers[i]);
    }
}

void KXCardScene::enterRevealing() {
    for (const auto& card : m_cards)
        card->setTouchUpTarget(std::shared_ptr<KXCardScene>(), static_cast<void (KXCardScene::*)()>(nullptr));
    // Both routes into choosing need a stored result, so this guard stops only a reveal that has
    // none.
    if (!m_hasResult)
        return;
    // A win leaves the showing to revealStep on later frames. updateCards puts the prize on the
    // big card and the other faces on the three unpicked cards.
    if (m_winning != 0) {
        m_helpLabel->setHidden(true);
        playSound(QStringLiteral("awesome.mp3"));
        updateCards();
        return;
    }
    m_helpLabel->setText(KXLocalizedString("BETTER LUCK NEXT GAME!"));
    // On a loss the help label moves so that it sits 16 points from the scene's y = 0 edge.
    m_helpLabel->setPosition(center().x(), m_helpLabel->frame().height() / 2 + 16);
    playSound(QStringLiteral("sucks.mp3"));
    updateBigCard(m_winCoinNum);
    transitionIn(m_resultCardSprite, true);
    // State 4 starts at once, but with m_winning 0 neither enterRewarding nor update acts in it.
    // The action waits 2 seconds, fades over 0.3, then hides the cards and returns to idle.
    gotoGameState(4);
    const std::weak_ptr<KXCardScene> weak = sharedAs<KXCardScene>();
    m_resultCardSprite->runAction(
        SceneAction::sequence({SceneAction::waitForDuration(2), SceneAction::fadeOutWithDuration(0.3)}),
        [weak]() {
            const auto self = weak.lock();
            // The weak pointer and the m_uiHolder check let the action end quietly once the scene
            // is gone or cleared.
            if (!self || !self->m_uiHolder)
                return;
            for (const auto& card : self->m_cards)
                self->transitionOut(card);
            self->gotoGameState(0);
        });
}

void KXCardScene::enterRewarding() {
    if (m_winning <= 0)
        return;
    // Rain only falls for a win, one particle per coin won: 20 coins emit 20 particles.
    m_emitter = newCoinRainWithParticleEmitNumber(int(m_winCoinNum));
    // The rain starts 20 points past the scene's height, so the coins enter from outside it.
    m_emitter->setPosition(center().x(), size().height() + 20);
    m_uiHolder->addChild(m_emitter);
}

// --- Frames -------------------------------------------------------------------------------

void KXCardScene::update(double) {
    if (isPaused() || !m_emblemSprite)
        return;
    // The emblem turns on every frame, in every state, by m_emblemSpeed.
    m_emblemSprite->setZRotation(m_emblemSprite->zRotation() + m_emblemSpeed);
    if (m_state == 1) {
        // This only trips at exactly kLookingFrames, while the counter keeps rising past it. A
        // reply arriving later makes the move itself in drawReplied.
        if (++m_counter == KXCardRules::kLookingFrames && m_hasResult) {
            m_counter = 0;
            gotoGameState(2);
        }
    } else if (m_state == 3 && m_winning > 0) {
        revealStep();
    } else if (m_state == 4 && m_winning > 0) {
        countUpStep();
    }
}

void KXCardScene::revealStep() {
    // Reveals fire at frames 10, 19, 28 and 37 of revealing. Each one shows the big card if it is
    // hidden; otherwise it swaps the first card still at full alpha for its face.
    if (++m_counter == m_tempCounter) {
        bool done = false;
        if (m_resultCardSprite->isHidden()) {
            transitionIn(m_resultCardSprite, true);
            done = true;
        } else {
            for (int n = 0; n < 4 && !done; ++n) {
                if (m_cards.at(n)->alpha() == 1.0) {
                    transitionOut(m_cards.at(n));
                    transitionIn(m_resultCards.at(n), true);
                    done = true;
                }
            }
        }
        if (done) {
            m_tempCounter += KXCardRules::kRevealStep;
            // Four reveals end this stage, the big card counting as one.
            ++m_alldone;
        }
    }
    if (m_alldone >= 4)
        gotoGameState(4);
}

void KXCardScene::countUpStep() {
    ++m_counter;
    // A prize of 20 sounds on every 4th frame, 100 on every frame, 1 on every 60th, and any other
    // prize never.
    const int rate = KXCardRules::coinHitRate(m_winCoinNum);
    if (rate != 0 && m_counter % rate == 0)
        playSound(QStringLiteral("coinHit.mp3"));
    // Each frame moves prize ÷ 90 from the remaining win to the shown balance, so 20 coins count
    // up at about 0.222 per frame over about 90 frames. The label shows only the whole part.
    m_winning -= m_increasePreFrame;
    m_profileCoins += m_increasePreFrame;
    if (m_winning <= 0) {
        m_counter = 0;
        // The final label comes from the server's balance, so rounding in the per-frame sum never
        // shows.
        m_myLabel->setText(QString::number(m_finishCoin));
        gotoGameState(0);
    } else {
        m_myLabel->setText(QString::number(qint64(m_profileCoins)));
        updateCommonUI();
    }
}

// --- The draw -----------------------------------------------------------------------------

namespace {

KXCardScene::DrawSource& drawSource() {
    // One function-local static is shared by every card scene; while it is empty, draws go to the
    // server.
    static KXCardScene::DrawSource source;
    return source;
}

} // namespace

void KXCardScene::setDrawSource(DrawSource source) {
    drawSource() = std::move(source);
}

void KXCardScene::callsAPI() {
    KXUtil::clickEvent(QStringLiteral("UM_JOIN_DRAW"));
    const std::weak_ptr<KXCardScene> weak = sharedAs<KXCardScene>();
    // Both sources end in drawReplied through this callback, which drops the reply once the scene
    // is gone or cleared.
    const DrawDone done = [weak](const QJsonValue& data, std::optional<KXError> error) {
        const auto self = weak.lock();
        if (!self || !self->m_uiHolder)
            return;
        if (error)
            return self->drawReplied({}, true, error->localizedDescription);
        self->drawReplied(data, false, {});
    };
    // An installed source replaces the server request entirely.
    if (drawSource())
        return drawSource()(done);
    KXAPI::getCardGameDrawWithParameter({}, [done](std::shared_ptr<JSResponse> response,
                                                   std::shared_ptr<JSAchievement>,
                                                   std::optional<KXError> error) {
        // A missing response or missing data arrives as an undefined value, which fails the usable
        // check in drawReplied.
        done(response && response->data ? *response->data : QJsonValue(), error);
    });
}

void KXCardScene::drawReplied(const QJsonValue& data, bool failed, const QString& message) {
    // Only the spin waits for a draw; a reply that finds the scene elsewhere changes nothing shown.
    if (m_state != 1)
        return;
    const QJsonObject object = data.toObject();
    const QJsonValue number = object.value(QStringLiteral("number"));
    // A reply counts only with a numeric "number" and an "asset" object:
    // {"number":20,"asset":{"coins":120}} is usable, but a string "20" is not.
    const bool usable = !failed && number.isDouble() && object.value(QStringLiteral("asset")).isObject();
    if (!usable) {
        // A transport error shows its own text and a malformed reply the generic one. Both return
        // to idle with no result stored.
        KXUtil::showTostWithMessage(failed ? message
                                           : KXLocalizedString("There is an error, please try again later."));
        gotoGameState(0);
        return;
    }
    m_result = object;
    m_hasResult = true;
    m_winCoinNum = number.toInteger();
    m_winning = double(m_winCoinNum);
    // This covers a reply that arrives after the spin's 90 frames, once update has passed its only
    // chance to move on.
    if (m_state == 1 && m_counter >= KXCardRules::kLookingFrames)
        gotoGameState(2);
    m_increasePreFrame = number.toDouble() / double(KXCardRules::kCountUpFrames);
    Settings::setLastPlayCardGameDate(QDateTime::currentDateTime());
    updateUserProfile();
}

void KXCardScene::updateUserProfile() {
    if (const auto profile = userProfile()) {
        // Counters may come as numbers or numeric strings. Anything else sets the field to
        // nullopt, which applyPlayTexts reads as 0.
        const auto counter = [this](const char* key) -> JSInt {
            const QJsonValue v = m_result.value(QLatin1String(key));
            if (v.isDouble())
                return v.toInteger();
            if (v.isString())
                return v.toString().toLongLong();
            return std::nullopt;
        };
        profile->lty_free_time = counter("lty_free_time");
        profile->lty_nxt_coin = counter("lty_nxt_coin");
        profile->lty_pay_time = counter("lty_pay_time");
        KXAccountManager::sharedManager().save();
    }
    const qint64 prize = m_result.value(QStringLiteral("number")).toInteger();
    const QJsonObject assets = m_result.value(QStringLiteral("asset")).toObject();
    const qint64 balance = assets.value(QStringLiteral("coins")).toVariant().toLongLong();
    KXUtil::clickEvent(QStringLiteral("UM_JOIN_DRAWANY"),
                       {{QStringLiteral("value"), QString::number(prize)}});
    // The server's coins are the balance after the prize, so the label starts at balance minus
    // prize and counts up: balance 120 and prize 20 start it at 100.
    m_myLabel->setText(QString::number(balance - prize));
    m_profileCoins = double(balance - prize);
    if (m_result.value(QStringLiteral("isFreeGame")).toBool())
        KXUtil::clickEvent(QStringLiteral("UM_FIRST_DRAW"));
    // This is the exact end value that countUpStep writes when the count finishes.
    m_finishCoin = balance;
    KXAccountManager::sharedManager().updateAssets(assets);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
}

void KXCardScene::updateCards() {
    // The picked card is skipped, so the three other cards take the first three faces left, in
    // shuffled order. A prize that equals no face leaves four faces, of which the fourth goes
    // unused.
    QList<qint64> left = KXCardRules::facesToDeal(m_winCoinNum);
    updateBigCard(m_winCoinNum);
    for (int n = 1; n <= 4; ++n) {
        if (n == m_cardPicked || left.isEmpty())
            continue;
        updateSmallCard(m_resultCards.at(n - 1), left.takeFirst());
    }
}

// --- Idle ---------------------------------------------------------------------------------

void KXCardScene::applyPlayTexts(bool animated) {
    const auto profile = userProfile();
    // Counts that are absent read as 0.
    const auto value = [](const JSInt& v) { return v.value_or(0); };
    const KXCardRules::PlayTexts texts =
        profile ? KXCardRules::playTexts(value(profile->lty_free_time), value(profile->lty_pay_time),
                                         value(profile->lty_nxt_coin))
                : KXCardRules::playTexts(0, 0, 0);
    m_helpLabel->setText(texts.help);
    m_playButtonLabel->setText(texts.button);
    if (texts.showButton) {
        if (animated)
            transitionIn(m_playButton, true);
    } else {
        // With no game left the button hides. When not animated it is also detached from the UI
        // layer; gotoCardGame attaches it again.
        m_playButton->setHidden(true);
        if (!animated && m_playButton->parent() == m_uiHolder.get())
            m_playButton->removeFromParent();
    }
}

void KXCardScene::reset() {
    KXGameScene::reset();
    if (!m_uiHolder)
        return;
    m_result = {};
    m_hasResult = false;
    m_cardPicked = 0;
    m_winning = 0;
    // The places first: the play button flies in to its place rather than 50 points below it.
    placeTitleAndPlayButton();
    applyPlayTexts(true);
    stopShine();
    m_emblemSpeed = 0.003;
    m_counter = 0;
    m_tempCounter = KXCardRules::kFirstReveal;
    m_alldone = 0;
    m_profileCoins = 0;
    fadeOutEmitter();
    // The help label sits 64 points past the play button's lower edge plus its own half height,
    // taken from the place set above.
    m_helpLabel->setPosition(center().x(), m_playButton->position().y() - m_playButton->size().height() / 2 -
                                               m_helpLabel->frame().height() / 2 - 64);
    transitionOut(m_resultCardSprite);
    for (const auto& face : m_resultCards)
        transitionOut(face);
    transitionIn(m_titleLabel, true);
    transitionIn(m_helpLabel, true);
    transitionIn(m_tipsLabel, true);
}

void KXCardScene::fadeOutEmitter() {
    if (!m_emitter)
        return;
    // Weak pointers let the 0.6-second fade finish after the emitter is replaced or the scene
    // destroyed. Only a scene emitter that is still this one is cleared, so a newer emitter
    // survives.
    const std::weak_ptr<EmitterNode> fading = m_emitter;
    const std::weak_ptr<KXCardScene> weak = sharedAs<KXCardScene>();
    m_emitter->runAction(SceneAction::fadeOutWithDuration(0.6), [fading, weak]() {
        const auto emitter = fading.lock();
        if (!emitter)
            return;
        emitter->removeFromParent();
        const auto self = weak.lock();
        if (self && self->m_emitter == emitter)
            self->m_emitter.reset();
    });
}

void KXCardScene::dropEmitter() {
    // Unlike fadeOutEmitter, this removes the emitter at once, with no fade.
    if (m_emitter)
        m_emitter->removeFromParent();
    m_emitter.reset();
}

void KXCardScene::startAnimation() {
    // State 10 matches no branch of update and neither touch handler, so only the emblem keeps
    // turning while the host works.
    m_state = 10;
    for (const auto& node :
         {std::static_pointer_cast<SceneNode>(m_playButton),
          std::static_pointer_cast<SceneNode>(m_titleLabel), std::static_pointer_cast<SceneNode>(m_tipsLabel),
          std::static_pointer_cast<SceneNode>(m_helpLabel)})
        node->setHidden(true);
    startShine();
    m_emblemSpeed = -0.1;
    dropEmitter();
    m_emitter = newExplosion();
    m_emitter->setPosition(m_shineSprite->position());
    m_contentHolder->addChild(m_emitter);
    m_uiHolder->setHidden(false);
    updateCommonUI();
}

void KXCardScene::stopAnimation() {
    stopShine();
    m_emblemSpeed = 0.003;
    dropEmitter();
    m_helpLabel->setHidden(true);
    // Idle is set directly, without gotoGameState, so neither reset nor the touch switch runs
    // here.
    m_state = 0;
}

void KXCardScene::clear() {
    KXGameScene::clear();
    m_state = 0;
    // Children and actions go first. The node pointers are released after that, and a null
    // m_uiHolder then tells reset and pending callbacks that the scene is cleared.
    removeAllChildren();
    removeAllActions();
    m_bgHolder.reset();
    m_contentHolder.reset();
    m_uiHolder.reset();
    m_gameKindHolder.reset();
    m_myLabel.reset();
    m_titleLabel.reset();
    m_tipsLabel.reset();
    m_helpLabel.reset();
    m_nicknameLabel.reset();
    m_backLabel.reset();
    m_playButton.reset();
    m_emitter.reset();
    m_emblemSprite.reset();
}
