/*
 * Background music player that builds a QMediaPlayer only while something can be heard.
 * withResource resolves the file once through SceneAudio::resolve, and live instances are counted
 * from the factory to the destructor. play logs the resource name first, then stops any previous
 * playback, so calling it again restarts the music.
 */
#include "scene/SceneMusicPlayer.h"

#include "scene/SceneAudio.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

int g_live = 0;

QStringList& log() {
    static QStringList entries;
    return entries;
}

} // namespace

std::unique_ptr<SceneMusicPlayer> SceneMusicPlayer::withResource(const QString& name,
                                                                 const QString& extension) {
    std::unique_ptr<SceneMusicPlayer> player(new SceneMusicPlayer());
    player->m_name = name;
    player->m_extension = extension;
    player->m_path = SceneAudio::resolve(name + QLatin1Char('.') + extension);
    ++g_live;
    return player;
}

SceneMusicPlayer::~SceneMusicPlayer() {
    stop();
    --g_live;
}

void SceneMusicPlayer::play() {
    log().append(resourceName());
    stop();
    // True whenever a file was found, even while muted or without a device, so isPlaying reports
    // what would be heard.
    m_playing = !m_path.isEmpty();
    if (!m_playing || SceneAudio::isMuted() || !QCoreApplication::instance())
        return;
    // Asked once: probing the audio system is slow and its answer does not change for us.
    static const bool hasOutput = !QMediaDevices::audioOutputs().isEmpty();
    if (!hasOutput)
        return;
    // Has no parent and is owned through m_player; stop releases it. The output is a child of the
    // player.
    m_player = new QMediaPlayer();
    auto* output = new QAudioOutput(m_player);
    m_player->setAudioOutput(output);
    // m_loops is at least 1, because setNumberOfLoops clamps it.
    m_player->setLoops(m_loops);
    m_player->setSource(QUrl::fromLocalFile(m_path));
    m_player->play();
}

void SceneMusicPlayer::stop() {
    m_playing = false;
    if (!m_player)
        return;
    m_player->stop();
    // Deletion is deferred to the event loop rather than done here.
    m_player->deleteLater();
    m_player = nullptr;
}

int SceneMusicPlayer::liveCount() {
    return g_live;
}
QStringList SceneMusicPlayer::playLog() {
    return log();
}
void SceneMusicPlayer::clearPlayLog() {
    log().clear();
}
