/*
 * Plays one-shot sounds, each through its own Qt media player, and finds sound files through the
 * resource bundle. It also reads a sound's length from its WAV header without playing it. Every
 * play request is counted and logged before the mute and device checks, so tests see requests even
 * when nothing is heard. Muting starts from the TESSEL_MUTE environment variable and can be
 * changed later with setMuted. A player is parented to the application object and deletes itself
 * once its media ends, proves invalid or fails.
 */
#include "scene/SceneAudio.h"

#include "core/Bundle.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtEndian>

namespace SceneAudio {

namespace {

// A function-local static, so the environment variable is read on first use only; setMuted later
// overwrites the same flag.
bool& muted() {
    static bool m = qEnvironmentVariableIntValue("TESSEL_MUTE") != 0;
    return m;
}

// Never reset: clearRequests empties only the name log, so this keeps counting across clears.
int g_requests = 0;

QStringList& requestLog() {
    static QStringList log;
    return log;
}

bool hasOutput() {
    // Asked once: probing the audio system is slow and its answer does not change for us.
    static const bool has = !QMediaDevices::audioOutputs().isEmpty();
    return has;
}

} // namespace

void setMuted(bool m) {
    muted() = m;
}
bool isMuted() {
    return muted();
}
int requestCount() {
    return g_requests;
}
QStringList requests() {
    return requestLog();
}
void clearRequests() {
    requestLog().clear();
}

// Lookup order: an empty name gives empty; an absolute path is taken only if the file exists;
// otherwise the bundle is asked for the name, then for "sounds/" plus the name. An absolute ".mp3"
// path that is missing gets no ".wav" fallback, because it returns before that step.
QString resolve(const QString& nameOrPath) {
    if (nameOrPath.isEmpty())
        return {};
    if (QDir::isAbsolutePath(nameOrPath))
        return QFileInfo::exists(nameOrPath) ? nameOrPath : QString();
    for (const QString& candidate : {nameOrPath, QStringLiteral("sounds/") + nameOrPath}) {
        const QString path = Bundle::pathForResource(candidate);
        if (!path.isEmpty())
            return path;
    }
    // Example: "pop.mp3" not found becomes resolve("pop.wav"), which tries "pop.wav" then
    // "sounds/pop.wav". The recursion ends there because ".wav" never matches ".mp3".
    if (nameOrPath.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        return resolve(nameOrPath.chopped(4) + QStringLiteral(".wav"));
    return {};
}

bool play(const QString& nameOrPath) {
    // Recorded before any check, so muted or device-less requests still show up in the count and
    // the log.
    ++g_requests;
    requestLog().append(nameOrPath);
    if (muted() || !QCoreApplication::instance())
        return false;
    const QString path = resolve(nameOrPath);
    if (path.isEmpty() || !hasOutput())
        return false;
    // Parented to the application so it outlives this call; the audio output is a child of the
    // player and goes with it.
    auto* player = new QMediaPlayer(QCoreApplication::instance());
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    // The player is also the connection context, so these connections end when it is deleted.
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [player](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                             player->deleteLater();
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player]() { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
    return true;
}

// Expects a RIFF/WAVE file: 12 bytes "RIFF", size, "WAVE", then chunks, each with a 4-byte id and
// a little-endian 4-byte size. Length is data size over byte rate, e.g. 88200 data bytes at 44100
// bytes per second gives 2.0 s. If "data" comes before "fmt ", the byte rate is still 0 and the
// result is 0.
double duration(const QString& nameOrPath) {
    const QString path = resolve(nameOrPath);
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = file.read(size);
            if (fmt.size() < 12)
                return 0;
            // The byte rate sits 8 bytes into the fmt body, after the 2-byte format tag, 2-byte
            // channel count and 4-byte sample rate.
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            // RIFF pads odd-sized chunks to an even length, so one pad byte follows.
            if (size % 2)
                file.read(1);
        } else if (chunk.startsWith("data")) {
            return byteRate > 0 ? double(size) / byteRate : 0;
        } else if (!file.seek(file.pos() + size + (size % 2))) {
            return 0;
        }
    }
    return 0;
}

} // namespace SceneAudio
