#pragma once
// The daily card game of the game house. The flow (KXCardScene.cpp): play limits, the state
// machine of one game, the draw request and what its reply changes, the dealt faces and the
// frame-counted spin, reveal and coin count-up. The nodes (KXCardSceneNodes.cpp): four layers
// (background, decor, the game's controls, the game-house menu), the header, the cards and the
// layer operations of the host. Effects (KXCardSceneEffects.cpp): transitions, card faces, the
// sparkle and the coin rain. Time is counted in frames of the scene (update), so tests step it
// frame by frame; the shuffle and the particles draw from the injectable Random source.
// States: -1 built, 0 idle, 1 looking (spin and draw), 2 choosing, 3 revealing, 4 rewarding,
// 10 busy while the host loads the horoscope.
#include "games/KXGameScene.h"

#include "core/KXError.h"

#include <QJsonObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class EmitterNode;
class ImageLoad;
class JSUserProfile;
class KXDrawAnimatedSprite;
class KXDrawSpriteButton;
class LabelNode;
class SpriteNode;

class KXCardScene : public KXGameScene {
  public:
    static inline const QString kSceneName = QStringLiteral("CardGameScene");
    explicit KXCardScene(const QSizeF& size);
    ~KXCardScene() override;

    // --- Steps of the scene
    void initialize() override;
    void addChildren() override;
    void setupEvents() override;
    void removeEvents() override;
    void reset() override;
    void clear() override;
    void start() override;
    void update(double currentTime) override;

    // --- The host's calls
    void startAnimation();
    void stopAnimation();
    void setContentHolderState(bool hidden);
    void setGameKindHolderState(bool hidden);
    bool getGameKindHolderHidden() const;
    void gameKindHolderRemove();
    void gameKindHolderAddIn();
    void setUiHolderState(bool hidden);

    // --- Button handlers
    void onPlayTouched();
    void onQuitTouched();
    void gotoCardGame();
    void gotoHoroForturn();
    void onCard1Touched() { onCardTouched(1); }
    void onCard2Touched() { onCardTouched(2); }
    void onCard3Touched() { onCardTouched(3); }
    void onCard4Touched() { onCardTouched(4); }

    // --- What tests and the host read
    int state() const { return m_state; }
    int counter() const { return m_counter; }
    int cardPicked() const { return m_cardPicked; }
    double worldScale() const { return m_worldScale; }
    double emblemSpeed() const { return m_emblemSpeed; }
    const QJsonObject& result() const { return m_result; }
    bool hasResult() const { return m_hasResult; }
    std::shared_ptr<EmitterNode> emitter() const { return m_emitter; }
    std::shared_ptr<LabelNode> helpLabel() const { return m_helpLabel; }
    std::shared_ptr<LabelNode> coinLabel() const { return m_myLabel; }
    std::shared_ptr<LabelNode> playButtonLabel() const { return m_playButtonLabel; }
    std::shared_ptr<LabelNode> backLabel() const { return m_backLabel; }
    std::shared_ptr<KXDrawSpriteButton> playButton() const { return m_playButton; }
    std::shared_ptr<LabelNode> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<KXDrawSpriteButton> quitButton() const { return m_quitSprite; }
    std::shared_ptr<KXDrawSpriteButton> horoButton() const { return m_horoButton; }
    std::shared_ptr<KXDrawSpriteButton> cardButton() const { return m_cardButton; }
    std::shared_ptr<KXDrawSpriteButton> card(int n) const { return m_cards.at(n - 1); }
    std::shared_ptr<SpriteNode> resultCard(int n) const { return m_resultCards.at(n - 1); }
    std::shared_ptr<SpriteNode> bigCard() const { return m_resultCardSprite; }
    std::shared_ptr<SpriteNode> avatarSprite() const { return m_avatarSprite; }
    std::shared_ptr<SpriteNode> emblem() const { return m_emblemSprite; }
    std::shared_ptr<SceneNode> uiHolder() const { return m_uiHolder; }
    std::shared_ptr<SceneNode> contentHolder() const { return m_contentHolder; }
    std::shared_ptr<SceneNode> gameKindHolder() const { return m_gameKindHolder; }
    std::shared_ptr<KXDrawAnimatedSprite> shine() const { return m_shineSprite; }
    // Where draws come from: the server's card_game_draw unless replaced (benchmarks replace it to
    // play without a server). The source calls done once with the reply's data or an error.
    using DrawDone = std::function<void(const QJsonValue& data, std::optional<KXError> error)>;
    using DrawSource = std::function<void(DrawDone done)>;
    static void setDrawSource(DrawSource source);
    // The face a card shows ("big-label" or "sml-label"), empty when it has none.
    static QString faceText(const std::shared_ptr<SpriteNode>& card);

  private:
    // Flow (KXCardScene.cpp)
    void onCardTouched(int card);
    void gotoGameState(int state);
    void changeItemsInterfaceWithGameState(int state);
    void enterLooking();
    void enterChoosing();
    void enterRevealing();
    void enterRewarding();
    void revealStep();
    void countUpStep();
    void callsAPI();
    void drawReplied(const QJsonValue& data, bool failed, const QString& message);
    void updateUserProfile();
    void updateCards();
    bool validate() const;
    void applyPlayTexts(bool animated);
    void fadeOutEmitter();
    void dropEmitter();
    std::shared_ptr<JSUserProfile> userProfile() const;

    // Nodes (KXCardSceneNodes.cpp)
    void setupBG();
    void setupGame();
    void setupUI();
    void createAvatar();
    void setupgameKindButton();
    void updateCommonUI();
    double statusBarHeight() const;
    void placeTitleAndPlayButton();

    // Effects (KXCardSceneEffects.cpp)
    void transitionIn(const std::shared_ptr<SceneNode>& node, bool fly);
    void transitionOut(const std::shared_ptr<SceneNode>& node);
    void updateBigCard(qint64 number);
    void updateSmallCard(const std::shared_ptr<SpriteNode>& card, qint64 number);
    std::shared_ptr<EmitterNode> newExplosion() const;
    std::shared_ptr<EmitterNode> newCoinRainWithParticleEmitNumber(int count) const;
    void startShine();
    void stopShine();

    // Flow fields
    double m_worldScale = 1;
    double m_increasePreFrame = 0;
    double m_winning = 0;
    double m_profileCoins = 0;
    qint64 m_winCoinNum = 0;
    qint64 m_finishCoin = 0;
    double m_emblemSpeed = 0.003;
    int m_state = -1;
    int m_counter = 0;
    int m_tempCounter = 10;
    int m_cardPicked = 0;
    int m_alldone = 0;
    QJsonObject m_result;
    bool m_hasResult = false;

    // Nodes
    std::shared_ptr<SceneNode> m_bgHolder;
    std::shared_ptr<SceneNode> m_contentHolder;
    std::shared_ptr<SceneNode> m_uiHolder;
    std::shared_ptr<SceneNode> m_gameKindHolder;
    std::shared_ptr<SpriteNode> m_coinSprite;
    std::shared_ptr<SpriteNode> m_bgSprite;
    std::shared_ptr<SpriteNode> m_emblemSprite;
    std::shared_ptr<SpriteNode> m_tableSprite;
    std::shared_ptr<SpriteNode> m_girlSprite;
    std::shared_ptr<KXDrawAnimatedSprite> m_shineSprite;
    std::shared_ptr<KXDrawSpriteButton> m_quitSprite;
    std::shared_ptr<LabelNode> m_myLabel;
    std::shared_ptr<LabelNode> m_titleLabel;
    std::shared_ptr<LabelNode> m_playButtonLabel;
    std::shared_ptr<LabelNode> m_tipsLabel;
    std::shared_ptr<KXDrawSpriteButton> m_playButton;
    std::shared_ptr<LabelNode> m_nicknameLabel;
    std::shared_ptr<SpriteNode> m_avatarSprite;
    std::shared_ptr<KXDrawSpriteButton> m_horoButton;
    std::shared_ptr<KXDrawSpriteButton> m_cardButton;
    std::shared_ptr<LabelNode> m_backLabel;
    std::shared_ptr<LabelNode> m_helpLabel;
    std::shared_ptr<EmitterNode> m_emitter;
    std::array<std::shared_ptr<KXDrawSpriteButton>, 4> m_cards;
    std::array<std::shared_ptr<SpriteNode>, 4> m_resultCards;
    std::shared_ptr<SpriteNode> m_resultCardSprite;
    QPointer<ImageLoad> m_avatarLoad;
};
