// The game scene base: its construction chain and the music and sounds gated by the sound
// setting.
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "games/KXGameScene.h"
#include "scene/SceneAudio.h"
#include "scene/SceneMusicPlayer.h"

#include <gtest/gtest.h>

namespace {

// StepsScene records each overridable step into steps as the base class calls it, so a test can
// read the construction chain back as an ordered list.
class StepsScene : public KXGameScene {
  public:
    using KXGameScene::KXGameScene;
    void initialize() override {
        // The base initialize runs before the step is recorded, so the base class's own setup is
        // kept and "initialize" is entered after it.
        KXGameScene::initialize();
        steps << "initialize";
    }
    void addChildren() override { steps << "addChildren"; }
    void setupEvents() override { steps << "setupEvents"; }
    void removeEvents() override { steps << "removeEvents"; }
    QStringList steps;
};

class GameSceneTest : public ::testing::Test {
  protected:
    // The sound setting, the audio request list and the music play log are reached through the
    // class, not an instance, so each test turns sound on and empties both lists before building
    // the scene.
    void SetUp() override {
        Settings::setSettingsSFX(true);
        SceneAudio::clearRequests();
        SceneMusicPlayer::clearPlayLog();
        scene = KXGameScene::create<StepsScene>(QStringLiteral("TestScene"), QSizeF(375, 667));
    }
    // The setting is removed rather than switched back on.
    void TearDown() override { Settings::removeSettingsSFX(); }
    std::shared_ptr<StepsScene> scene;
};

TEST_F(GameSceneTest, ConstructionRunsTheSubclassStepsInOrderBeforeItReturns) {
    // create has run all three steps, in this order, before it returns the scene.
    EXPECT_EQ(scene->steps, QStringList({"initialize", "addChildren", "setupEvents"}));
    EXPECT_EQ(scene->name(), "TestScene");
    EXPECT_TRUE(scene->isUserInteractionEnabled());
    // The center is half the size: 375 / 2 = 187.5 and 667 / 2 = 333.5.
    EXPECT_EQ(scene->center(), QPointF(187.5, 333.5));
    // clear ends with removeEvents, so the last recorded step shows the events were taken down.
    scene->clear();
    EXPECT_EQ(scene->steps.last(), "removeEvents");
}

TEST_F(GameSceneTest, MusicSplitsTheNameAtItsFirstDotAndLoopsAHundredTimes) {
    scene->playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
    ASSERT_NE(scene->musicPlayer(), nullptr);
    EXPECT_EQ(scene->musicPlayer()->resourceName(), "theForestElf.mp3");
    EXPECT_FALSE(scene->musicPlayer()->path().isEmpty()) << "the resource is shipped";
    EXPECT_EQ(scene->musicPlayer()->numberOfLoops(), 100);
    EXPECT_TRUE(scene->musicPlayer()->isPlaying());

    // Split at its first dot, "a.b.mp3" gives "a" and "b.mp3". The player is still made and
    // logged, but the resource is not found, so its path is empty and it does not play.
    scene->playBackgroundMusic(QStringLiteral("a.b.mp3"));
    EXPECT_EQ(scene->musicPlayer()->resourceName(), "a.b.mp3");
    EXPECT_TRUE(scene->musicPlayer()->path().isEmpty()) << "no such resource: nothing is heard";
    EXPECT_FALSE(scene->musicPlayer()->isPlaying());
    EXPECT_EQ(SceneMusicPlayer::playLog(), QStringList({"theForestElf.mp3", "a.b.mp3"}));
}

TEST_F(GameSceneTest, NamesWithoutBothPartsPlayNothingAndKeepTheMusic) {
    scene->playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
    SceneMusicPlayer* before = scene->musicPlayer();
    // Each name has no dot, nothing before the dot or nothing after it, so the call is ignored:
    // the same player goes on playing and nothing is logged.
    for (const char* name : {"x", ".mp3", "x.", ""}) {
        scene->playBackgroundMusic(QString::fromLatin1(name));
        EXPECT_EQ(scene->musicPlayer(), before) << name;
        EXPECT_TRUE(scene->musicPlayer()->isPlaying()) << name;
    }
    EXPECT_EQ(SceneMusicPlayer::playLog().size(), 1);
}

TEST_F(GameSceneTest, TwoCallsLeaveOnePlayerAndStopEndsIt) {
    // liveCount is read through the class and may carry players from earlier tests, so the test
    // compares against the count at its start.
    const int alive = SceneMusicPlayer::liveCount();
    scene->playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
    scene->playBackgroundMusic(QStringLiteral("mysterious.mp3"));
    // The second call replaces the first player, so only one player is added.
    EXPECT_EQ(SceneMusicPlayer::liveCount(), alive + 1);
    EXPECT_EQ(scene->musicPlayer()->resourceName(), "mysterious.mp3");
    scene->stopBackgroundMusic();
    EXPECT_FALSE(scene->musicPlayer()->isPlaying());
    // Dropping the test's only reference to the scene also brings the live count back, so the
    // player goes with the scene.
    scene.reset();
    EXPECT_EQ(SceneMusicPlayer::liveCount(), alive);
}

TEST_F(GameSceneTest, SoundSettingOffSilencesMusicAndSoundsAtEachCall) {
    scene->playBackgroundMusic(QStringLiteral("theForestElf.mp3"));
    // The setting is read at each call, not when the music starts, so turning it off later leaves
    // the playing music alone.
    Settings::setSettingsSFX(false);
    scene->playBackgroundMusic(QStringLiteral("mysterious.mp3"));
    scene->playSound(QStringLiteral("coinHit.mp3"));
    // The sound request list is checked only after a tick.
    scene->tick(1.0 / 30);
    EXPECT_EQ(scene->musicPlayer()->resourceName(), "theForestElf.mp3") << "music already playing goes on";
    EXPECT_TRUE(SceneAudio::requests().isEmpty());
    scene->stopBackgroundMusic();
    EXPECT_FALSE(scene->musicPlayer()->isPlaying()) << "stopping works whatever the setting";

    Settings::setSettingsSFX(true);
    scene->playSound(QStringLiteral("coinHit.mp3"));
    scene->tick(1.0 / 30);
    EXPECT_EQ(SceneAudio::requests(), QStringList({"coinHit.mp3"}));
    // resolve finds the sound when asked by its .mp3 name, though the message says it is shipped
    // as a WAV.
    EXPECT_FALSE(SceneAudio::resolve(QStringLiteral("coinHit.mp3")).isEmpty()) << "shipped as a WAV";
}

} // namespace
