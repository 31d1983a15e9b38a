/*
 * Implements the base scene's lifecycle and audio. start and reset begin and end the page-view log
 * under the scene's name, clear detaches handlers through removeEvents, and center gives the
 * middle of the scene's size. Music and sounds check the sound setting on every call.
 */
#include "games/KXGameScene.h"

#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "scene/SceneAction.h"
#include "uikit/KXUtilUI.h"

KXGameScene::KXGameScene(const QSizeF& size) : Scene(size) {}

KXGameScene::~KXGameScene() = default;

void KXGameScene::initialize() {
    setUserInteractionEnabled(true);
}

void KXGameScene::reset() {
    KXUtil::endLogPageView(name());
}

void KXGameScene::clear() {
    removeEvents();
}

void KXGameScene::preload() {
    start();
}

void KXGameScene::start() {
    KXUtil::beginLogPageView(name());
}

QPointF KXGameScene::center() const {
    return {size().width() * 0.5, size().height() * 0.5};
}

void KXGameScene::playBackgroundMusic(const QString& fileName) {
    if (!Settings::getSettingsSFX() || fileName.isEmpty())
        return;
    // The name splits at its first dot: "a.b.mp3" gives "a" and "b.mp3". With no dot, or an empty
    // side such as ".mp3", nothing plays and the current music continues.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString resource = fileName.left(dot);
    const QString extension = fileName.mid(dot + 1);
    if (resource.isEmpty() || extension.isEmpty())
        return;
    // The old player goes first, so its music ends even when the new file is missing.
    m_musicPlayer.reset();
    m_musicPlayer = SceneMusicPlayer::withResource(resource, extension);
    m_musicPlayer->setNumberOfLoops(kMusicLoops);
    m_musicPlayer->play();
}

void KXGameScene::stopBackgroundMusic() {
    if (m_musicPlayer)
        m_musicPlayer->stop();
}

void KXGameScene::playSound(const QString& fileName) {
    if (Settings::getSettingsSFX()) {
        KXLog("%@ plays the sound %@", name(), fileName);
        runAction(SceneAction::playSoundFileNamed(fileName, true));
    } else {
        KXLog("%@ skips the sound %@: sound is off", name(), fileName);
    }
}
