/*
 * Plays short sounds without waiting for them. play() checks the mute flag, the calling thread and
 * the audio output, and resolves the name to a bundled file. It then starts a QSoundEffect for
 * .wav files or a QMediaPlayer for anything else; either one is parented to the application and
 * deletes itself when it finishes or fails. The mute flag and the output probe are process-wide
 * statics shared by every call.
 */
#include "services/SoundPlayer.h"

#include "core/Bundle.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <atomic>

namespace {

std::atomic<bool>& muted() {
    // Starts muted when TESSEL_MUTE holds a nonzero integer. The flag is atomic, so setMuted and
    // play may run on different threads.
    static std::atomic<bool> m{qEnvironmentVariableIntValue("TESSEL_MUTE") != 0};
    return m;
}

bool hasOutput() {
    // Probing the audio system is slow; the answer does not change for us.
    static const bool has = !QMediaDevices::audioOutputs().isEmpty();
    return has;
}

} // namespace

void SoundPlayer::setMuted(bool m) {
    muted() = m;
}
bool SoundPlayer::isMuted() {
    return muted();
}

QString SoundPlayer::resolve(const QString& resourceName) {
    const QString name = QFileInfo(resourceName).fileName(); // a name, never a path
    // Refuses anything with a directory part: "a/b.mp3" has the fileName "b.mp3", which differs
    // from the input, so the result is empty.
    if (name.isEmpty() || name != resourceName)
        return {};
    // The plain name is tried before sounds/name; the first that is an existing regular file wins.
    for (const QString& candidate : {name, QStringLiteral("sounds/") + name}) {
        const QString path = Bundle::pathForResource(candidate);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool SoundPlayer::play(const QString& resourceName) {
    QCoreApplication* app = QCoreApplication::instance();
    // Refuses to play off the application's thread, because the objects created below take the
    // application as their parent.
    if (muted() || !app || QThread::currentThread() != app->thread())
        return false;
    const QString path = resolve(resourceName);
    if (path.isEmpty() || !hasOutput())
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    if (path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) {
        auto* effect = new QSoundEffect(app);
        // Deleted once playback stops, but not while still loading, when the effect is not playing
        // yet.
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect]() {
            if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
                effect->deleteLater();
        });
        // Playback starts here, once loading reaches Ready, rather than right after setSource; a
        // load error deletes the effect instead.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect]() {
            if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
            else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
                effect->play();
        });
        effect->setSource(url);
        // True means loading has started; a later load failure is not reported to the caller.
        return true;
    }
    auto* player = new QMediaPlayer(app);
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    // The player frees itself at the end of the media, on invalid media or on any error; the audio
    // output is its child and goes with it.
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [player](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                             player->deleteLater();
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player]() { player->deleteLater(); });
    player->setSource(url);
    player->play();
    return true;
}
