/*
 * Synthesises short sound effects into 16-bit mono WAV files. Each sound is a function of time
 * that synth samples at kRate with fades at both ends; wavOf wraps the samples in a RIFF header,
 * and writeSound saves the bytes through QSaveFile. writeAll and writeGameSounds each create the
 * "sounds" folder first, then chain writeSound calls with &&, so the first failure stops the rest
 * and returns false. The "woosh" lambda shares a fixed-seed generator and a running filter value
 * with writeAll.
 */
#include "EditorSounds.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <random>

namespace {

// Sample rate in Hz, used both for sample timing in synth and in the WAV header's rate fields.
constexpr int kRate = 22050;

QByteArray wavOf(const QList<qint16>& samples) {
    QByteArray bytes;
    const auto put32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    const auto put16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    // Two bytes per mono 16-bit sample; this is the size of the data chunk.
    const quint32 data = quint32(samples.size() * 2);
    bytes.append("RIFF");
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the data
    // chunk's 8-byte header (36 bytes in all), plus the samples.
    put32(36 + data);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    // Byte rate = rate × 1 channel × 2 bytes; the next two fields are the block align of 2 and 16
    // bits per sample.
    put32(kRate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(data);
    // The cast keeps the two's-complement bits, so negative samples are written as the matching
    // unsigned word.
    for (qint16 s : samples)
        put16(quint16(s));
    return bytes;
}

// `seconds` of samples from f(t) in [-1, 1], with a short fade at both ends.
QList<qint16> synth(double seconds, const std::function<double(double)>& f) {
    // Truncates toward zero: 0.35 s gives 7717 samples.
    const int count = int(seconds * kRate);
    QList<qint16> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // Linear fade-in over the first 10 ms and fade-out over the last 20 ms. At t = 5 ms the
        // factor is 0.5; mid-sound it is capped at 1.
        const double edge = std::min({1.0, t / 0.01, (seconds - t) / 0.02});
        // Clamping before scaling by 20000 keeps every sample within ±20000, inside the 16-bit
        // range, even when f overshoots 1.
        samples.append(qint16(std::clamp(f(t) * edge, -1.0, 1.0) * 20000));
    }
    return samples;
}

// The phase is the integral of a frequency that moves linearly from `from` to `to` over `seconds`.
// For "wuiii" the pitch is 400 Hz at t = 0 and 1400 Hz at t = 0.35.
double sweep(double t, double from, double to, double seconds) {
    // The phase of a linear sweep.
    return std::sin(2 * M_PI * (from * t + (to - from) * t * t / (2 * seconds)));
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so the result is
// commit's success.
bool writeSound(const QString& folder, const QString& name, const QList<qint16>& samples) {
    QSaveFile file(QDir(folder).filePath(name + QStringLiteral(".wav")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(wavOf(samples));
    return file.commit();
}

} // namespace

namespace EditorSounds {

// Returns false if the folder cannot be made or a sound cannot be saved; sounds after that one are
// not written.
bool writeAll(const QString& out) {
    const QString folder = QDir(out).filePath(QStringLiteral("sounds"));
    if (!QDir().mkpath(folder))
        return false;
    // A fixed seed, so every run starts the noise from the same generator state.
    std::mt19937 noise(20261213);
    std::uniform_real_distribution<double> unit(-1, 1);
    // Filter state captured by reference in the "woosh" lambda. synth calls f once per sample in
    // order of increasing t, so this value carries from one sample to the next.
    double lowPass = 0;
    const bool ok =
        writeSound(folder, "wuiii", synth(0.35, [](double t) { return 0.6 * sweep(t, 400, 1400, 0.35); })) &&
        writeSound(folder, "remove",
                   synth(0.25, [](double t) { return 0.6 * sweep(t, 900, 200, 0.25) * (1 - t / 0.25); })) &&
        writeSound(folder, "sparkle",
                   synth(0.5,
                         [](double t) {
                             // Time since the start of the current 0.125 s slot. Each slot is a
                             // new ping, decaying by exp(-30·ping), and over 0.5 s the pitch steps
                             // through 1800, 2200, 2600 and 3000 Hz.
                             const double ping = std::fmod(t, 0.125);
                             const double pitch = 1800 + 400 * std::floor(t / 0.125);
                             return 0.5 * std::sin(2 * M_PI * pitch * t) * std::exp(-ping * 30);
                         })) &&
        writeSound(folder, "savesuccess",
                   synth(0.5,
                         [](double t) {
                             // 660 Hz for the first 0.2 s, then 990 Hz; the decay restarts every
                             // 0.2 s, so each note gets its own attack.
                             const double pitch = t < 0.2 ? 660 : 990;
                             return 0.5 * std::sin(2 * M_PI * pitch * t) * std::exp(-std::fmod(t, 0.2) * 6);
                         })) &&
        writeSound(folder, "woosh", synth(0.45, [&](double t) {
                       // One-pole low-pass: each sample moves 8% of the way toward a new
                       // white-noise value, dulling the hiss. The 2.5 gain makes up for the lost
                       // level, and a half-sine over 0.45 s makes it swell and fade.
                       lowPass += 0.08 * (unit(noise) - lowPass);
                       return 2.5 * lowPass * std::sin(M_PI * t / 0.45);
                   }));
    return ok;
}

// Same folder rule as writeAll; these lambdas share no state.
bool writeGameSounds(const QString& out) {
    const QString folder = QDir(out).filePath(QStringLiteral("sounds"));
    if (!QDir().mkpath(folder))
        return false;
    // A gentle tune of eight notes for the game house's background.
    const double tune[8] = {523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46};
    return writeSound(folder, "theForestElf",
                      synth(4.0,
                            [&tune](double t) {
                                // Each note lasts 0.5 s, so 4 s plays the eight notes once.
                                // Example: t = 1.2 gives note 2 (783.99 Hz), 0.2 s into it.
                                const int note = int(t / 0.5) % 8;
                                const double inNote = std::fmod(t, 0.5);
                                return 0.3 * std::sin(2 * M_PI * tune[note] * t) * std::exp(-inNote * 3);
                            })) &&
           writeSound(folder, "mysterious",
                      synth(1.2,
                            [](double t) {
                                // Two sines 13 Hz apart beat against each other, under a half-sine
                                // envelope spanning the whole 1.2 s.
                                return 0.35 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 233 * t)) *
                                       std::sin(M_PI * t / 1.2);
                            })) &&
           writeSound(folder, "awesome",
                      synth(0.6,
                            [](double t) {
                                // Three rising steps of 0.2 s each.
                                const double pitch = t < 0.2 ? 523.25 : t < 0.4 ? 659.25 : 783.99;
                                return 0.5 * std::sin(2 * M_PI * pitch * t);
                            })) &&
           writeSound(folder, "sucks",
                      synth(0.7, [](double t) { return 0.5 * sweep(t, 330, 160, 0.7) * (1 - t / 0.7); })) &&
           writeSound(folder, "coinHit", synth(0.12, [](double t) {
                          // A high ping decaying by exp(-40t), down to about a third of its level
                          // after 25 ms.
                          return 0.5 * std::sin(2 * M_PI * 2400 * t) * std::exp(-t * 40);
                      }));
}

} // namespace EditorSounds
