#pragma once
// A background music player: one sound resource played a given number of times in a row (not
// endless), stopped on demand or when the player goes away. Made from a resource name and an
// extension; a missing file gives a player that plays nothing (no error is reported). Silent
// while SceneAudio is muted or without an audio device, and then still recorded: every play()
// is logged ("name.ext") and the live players are counted, so tests see what would be heard.
// Owned by whoever made it (a scene keeps one at a time).
#include <QString>
#include <QStringList>
#include <memory>

class QMediaPlayer;

class SceneMusicPlayer {
  public:
    static std::unique_ptr<SceneMusicPlayer> withResource(const QString& name, const QString& extension);
    ~SceneMusicPlayer();
    SceneMusicPlayer(const SceneMusicPlayer&) = delete;
    SceneMusicPlayer& operator=(const SceneMusicPlayer&) = delete;

    QString resourceName() const { return m_name + QLatin1Char('.') + m_extension; }
    // The file found among the resources; empty when there is none.
    QString path() const { return m_path; }
    int numberOfLoops() const { return m_loops; }
    void setNumberOfLoops(int loops) { m_loops = loops < 1 ? 1 : loops; }
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }

    // Players alive now, and the resources every play() was asked for since the last clear.
    static int liveCount();
    static QStringList playLog();
    static void clearPlayLog();

  private:
    SceneMusicPlayer() = default;

    QString m_name;
    QString m_extension;
    QString m_path;
    int m_loops = 1;
    bool m_playing = false;
    QMediaPlayer* m_player = nullptr; // only while something is heard
};
