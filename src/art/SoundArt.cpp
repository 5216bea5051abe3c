/*
 * Builds short sound effects as float sample buffers from sine partials and filtered noise, then
 * packs them as WAV bytes. A name selects a recipe, the recipe mixes its layers into one Synth
 * buffer, and toWav levels that buffer, converts it to 16-bit samples and passes them to
 * wavFromPcm16 for the header. soundFile follows the same path when its versioned cache file is
 * missing. Each soundWav call synthesises the clip afresh, and fixed noise seeds keep the result
 * repeatable.
 */
#include "art/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Random.h"

namespace qm::art {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
// Bumped whenever a clip's sound changes, so cached files are rewritten.
constexpr int kVersion = 1;

using Samples = std::vector<float>;

struct Synth
{
    Samples s;
    MT19937 rng;
    // The length is fixed here: 0.5 seconds gives 11025 zeroed samples. Layers that run past the
    // end are cut off and do not grow the buffer.
    explicit Synth(double seconds, uint32_t seed) : s(size_t(seconds * kRate), 0.f), rng(seed) {}

    // Each call advances the clip's one generator, so adding or reordering hiss layers changes the
    // noise in the layers after them.
    double noise() { return rng.MT_rand(-10000, 10000) / 10000.0; }

    // A decaying tone with a few partials; `bend` glides the pitch by that factor over the note.
    void tone(double at, double len, double freq, double gain, double decay, std::vector<double> partials = {1},
              double bend = 1.0)
    {
        const int from = int(at * kRate), n = int(len * kRate);
        double phase = 0;
        for (int i = 0; i < n && from + i < int(s.size()); ++i) {
            const double t = double(i) / kRate;
            const double f = freq * std::pow(bend, t / len);
            // Phase is summed sample by sample because the frequency moves; f * t would distort
            // the glide. A bend of 2 reaches about 1.41 times freq halfway through.
            phase += kTau * f / kRate;
            // The ramp reaches full level after 2.5 ms, about 55 samples, so the note does not
            // start with a click.
            const double attack = std::min(1.0, t * 400.0);
            double v = 0;
            for (size_t k = 0; k < partials.size(); ++k)
                v += std::sin(phase * partials[k]) / double(k + 1);
            s[size_t(from + i)] += float(gain * attack * std::exp(-t * decay) * v);
        }
    }
    // Noise shaped by a one-pole low-pass (`smooth` near 1 is darker).
    void hiss(double at, double len, double gain, double decay, double smooth, double swell = 0)
    {
        const int from = int(at * kRate), n = int(len * kRate);
        double lp = 0;
        for (int i = 0; i < n && from + i < int(s.size()); ++i) {
            const double t = double(i) / kRate;
            lp = smooth * lp + (1 - smooth) * noise();
            // swell acts as a switch: above zero, a half sine rises and falls over len and decay
            // is ignored.
            const double env = swell > 0 ? std::sin(3.14159265 * std::min(1.0, t / len)) : std::exp(-t * decay);
            // Heavier smoothing weakens the noise, so this factor grows with smooth: 0.1 gives
            // about 0.21 and 0.75 about 0.67. Unfiltered noise keeps a factor of 1.
            s[size_t(from + i)] += float(gain * env * lp * (smooth > 0 ? 1.0 / (1 - smooth + 0.05) * 0.2 : 1.0));
        }
    }
    // A horse's call: a buzzy voice with vibrato, rising then falling.
    void whinny(double at, double len, double base, double gain)
    {
        const int from = int(at * kRate), n = int(len * kRate);
        double phase = 0;
        for (int i = 0; i < n && from + i < int(s.size()); ++i) {
            const double t = double(i) / kRate, u = t / len;
            // With a base of 380 the call starts at 380 Hz, climbs to about 566 Hz near a third of
            // its length and ends near 247 Hz, before vibrato.
            const double contour = 1.0 + 0.6 * std::sin(3.14159265 * std::min(1.0, u * 1.6)) - 0.35 * u;
            const double vibrato = 1.0 + 0.06 * std::sin(kTau * (18 + 10 * u) * t);
            phase += kTau * base * contour * vibrato / kRate;
            double v = 0;
            for (int k = 1; k <= 6; ++k)
                v += std::sin(phase * k) / k;
            // u stays below 1 inside the loop, so the fractional power gets a positive base.
            const double env = std::min(1.0, t * 30) * std::pow(1 - u, 1.5);
            s[size_t(from + i)] += float(gain * env * v * 0.6);
        }
    }
};

QByteArray toWav(const Samples &mix)
{
    // The tiny floor keeps a silent or empty mix from dividing by zero below.
    float peak = 0.0001f;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    // Because of this levelling, gains in a recipe only set the balance between its layers. A peak
    // of 2.0 gives a scale of about 13926, which puts that sample near 27852.
    const float scale = 0.85f / peak * 32767.f; // every clip at the same peak level
    QByteArray pcm;
    pcm.resize(qsizetype(mix.size() * 2));
    for (size_t i = 0; i < mix.size(); ++i) {
        const int16_t v = int16_t(std::lround(std::clamp(mix[i] * scale, -32767.f, 32767.f)));
        // Low byte first, as WAV requires, whatever the byte order of the host.
        pcm[qsizetype(2 * i)] = char(v & 0xff);
        pcm[qsizetype(2 * i + 1)] = char((v >> 8) & 0xff);
    }
    return wavFromPcm16(pcm, kRate);
}

// Note frequencies of a bright major scale.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5, E6 = 1318.5, G6 = 1568.0;

// The map is built on the first call and holds functions, so no clip is synthesised until its
// entry is called. A changed recipe needs a new kVersion, or existing cache files keep the old
// sound.
const std::map<QString, std::function<Samples()>> &recipes()
{
    static const std::map<QString, std::function<Samples()>> r = {
        {"tap", [] { Synth x(0.06, 1); x.tone(0, 0.06, 1400, 0.8, 90, {1, 2.7}); x.hiss(0, 0.02, 0.3, 200, 0); return x.s; }},
        {"whip", [] { Synth x(0.25, 2); x.hiss(0, 0.04, 0.4, 20, 0.3); x.hiss(0.05, 0.2, 1.0, 35, 0); return x.s; }},
        {"whinny", [] { Synth x(1.1, 3); x.whinny(0, 1.05, 380, 1.0); return x.s; }},
        {"neigh", [] { Synth x(0.9, 4); x.whinny(0, 0.85, 300, 1.0); return x.s; }},
        {"neigh1", [] { Synth x(0.8, 5); x.whinny(0, 0.75, 340, 1.0); return x.s; }},
        {"neigh2", [] { Synth x(0.9, 6); x.whinny(0, 0.55, 420, 1.0); x.whinny(0.5, 0.35, 360, 0.6); return x.s; }},
        {"neigh3", [] { Synth x(1.0, 7); x.whinny(0, 0.95, 260, 1.0); return x.s; }},
        {"cashRegister", [] {
             Synth x(0.9, 8);
             x.hiss(0, 0.12, 0.5, 30, 0.2);
             x.tone(0.12, 0.75, G6, 0.5, 5, {1, 2.01, 3.2});
             x.tone(0.2, 0.7, C6 * 2, 0.3, 6, {1, 2.5});
             return x.s; }},
        {"brushing", [] { Synth x(0.5, 9); x.hiss(0, 0.22, 0.8, 0, 0.75, 1); x.hiss(0.25, 0.22, 0.7, 0, 0.75, 1); return x.s; }},
        {"eatTreat", [] {
             Synth x(0.6, 10);
             for (int i = 0; i < 5; ++i)
                 x.hiss(0.1 * i, 0.06, 0.9, 60, 0.1);
             return x.s; }},
        {"trashCan", [] { Synth x(0.6, 11); x.tone(0, 0.5, 90, 1.0, 12); x.hiss(0, 0.3, 0.6, 18, 0.5); x.tone(0.05, 0.4, 780, 0.3, 14, {1, 2.3, 3.9}); return x.s; }},
        {"anvil", [] { Synth x(1.0, 12); x.tone(0, 0.95, 880, 1.0, 5, {1, 2.76, 5.4, 8.93}); x.hiss(0, 0.03, 0.6, 120, 0); return x.s; }},
        {"snip", [] { Synth x(0.3, 13); x.tone(0, 0.04, 3200, 0.7, 120, {1, 1.9}); x.tone(0.14, 0.04, 3600, 0.7, 120, {1, 1.9}); return x.s; }},
        {"camera", [] { Synth x(0.3, 14); x.hiss(0, 0.05, 0.9, 80, 0); x.tone(0, 0.03, 2400, 0.4, 150); x.hiss(0.12, 0.06, 0.6, 60, 0.2); return x.s; }},
        {"gatesOpen", [] { Synth x(0.9, 15); x.tone(0, 0.8, 180, 0.8, 7, {1, 2.4, 4.1}); x.hiss(0, 0.1, 0.8, 30, 0.4); x.tone(0.02, 0.7, 620, 0.4, 8, {1, 2.9}); return x.s; }},
        {"raceWin", [] {
             // The first three notes are short and start 0.13 seconds apart. The fourth starts at
             // 0.39 and rings for a second, joined by E6 at the same moment; both end at 1.39,
             // inside the buffer.
             Synth x(1.5, 16);
             const double notes[] = {C5, E5, G5, C6};
             for (int i = 0; i < 4; ++i)
                 x.tone(0.13 * i, i == 3 ? 1.0 : 0.3, notes[i], 0.7, i == 3 ? 3 : 8, {1, 2, 3});
             x.tone(0.39, 1.0, E6, 0.3, 3, {1, 2});
             return x.s; }},
        {"betWin", [] {
             Synth x(1.0, 17);
             const double notes[] = {G5, C6, E6, G6, E6, G6};
             for (int i = 0; i < 6; ++i)
                 x.tone(0.07 * i, 0.5, notes[i], 0.5, 9, {1, 3.1});
             return x.s; }},
        {"achievement", [] {
             Synth x(1.4, 18);
             x.tone(0, 1.3, C5, 0.5, 2.5, {1, 2});
             x.tone(0.08, 1.2, E5, 0.5, 2.5, {1, 2});
             x.tone(0.16, 1.1, G5, 0.5, 2.5, {1, 2});
             x.tone(0.24, 1.0, C6, 0.5, 2.5, {1, 2});
             return x.s; }},
        {"haySearch", [] { Synth x(0.45, 19); x.hiss(0, 0.42, 0.9, 0, 0.55, 1); return x.s; }},
        {"haySearchComplete", [] { Synth x(0.9, 20); x.hiss(0, 0.3, 0.8, 0, 0.55, 1); x.tone(0.25, 0.6, C6, 0.5, 6, {1, 2.01}); return x.s; }},
        {"hayShortRustle", [] { Synth x(0.2, 21); x.hiss(0, 0.18, 0.9, 0, 0.55, 1); return x.s; }},
        {"shortAchieve", [] { Synth x(0.6, 22); x.tone(0, 0.3, G5, 0.6, 8, {1, 2}); x.tone(0.1, 0.5, C6, 0.6, 6, {1, 2}); return x.s; }},
    };
    return r;
}

} // namespace

// The samples are copied as they are, so the caller must supply mono 16-bit little-endian data and
// the rate it was made at.
QByteArray wavFromPcm16(const QByteArray &pcm, int rate)
{
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&wav](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
    // the samples. For 22050 sample bytes it is 22086.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    // Bytes per second: one channel of two bytes per sample, so 22050 Hz gives 44100.
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// Names come out in the map's key order, not in the order the recipes are written.
QStringList soundNames()
{
    QStringList names;
    for (const auto &[name, make] : recipes())
        names << name;
    return names;
}

QByteArray soundWav(const QString &name)
{
    const auto it = recipes().find(name);
    return it == recipes().end() ? QByteArray() : toWav(it->second());
}

QString soundFile(const QString &name)
{
    // Checked first so that an unknown name cannot leave an empty file in the cache.
    if (!recipes().count(name))
        return {};
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QString path = QDir(dir).filePath(QStringLiteral("sounds/%1-v%2.wav").arg(name).arg(kVersion));
    // Existence is the whole test; the contents are not compared, which is why the version is part
    // of the name.
    if (QFileInfo::exists(path))
        return path;
    // QSaveFile does not create missing folders, so this must come before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole or not at all, so a second copy of the game never reads half a clip.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(soundWav(name)) < 0 || !f.commit())
        return {};
    return path;
}

} // namespace qm::art
