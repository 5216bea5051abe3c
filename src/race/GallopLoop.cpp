/*
 * Synthesises a hoofbeat loop, keeps it as a WAV file in the cache folder and plays it in step
 * with the race view. Sync is meant to be called repeatedly: it creates the effect the first time
 * sound is wanted, then passes on only changes of volume and of playing or stopped.
 */
#include "race/GallopLoop.h"

#include <cmath>
#include <vector>

#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include "art/SoundArt.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "race/Races.h"

namespace qm {

GallopLoop::GallopLoop(QObject *parent) : QObject(parent) {}

GallopLoop::~GallopLoop() = default;

QByteArray GallopLoop::MakeWav(int rate)
{
    const int n = rate * 2;
    std::vector<float> mix(size_t(n), 0.0f);
    // The fixed seed makes the same sound each time; adding or reordering random draws changes
    // every later strike.
    MT19937 mt(20261223u);
    // Each horse strikes four beats per stride (about 0.42 s), slightly out of step with the others.
    const double stride = 0.42;
    for (int horse = 0; horse < 6; ++horse) {
        const double phase = mt.MT_rand(0, 1000) / 1000.0 * stride;
        const double beats[] = {0.0, 0.09, 0.17, 0.25};
        // Starting up to one stride before zero keeps the opening of the loop as full as the rest.
        for (double t0 = phase - stride; t0 < 2.0; t0 += stride)
            for (double b : beats) {
                const double start = t0 + b;
                const double pitch = 70 + mt.MT_rand(0, 40);
                const float gain = float(0.35 + mt.MT_rand(0, 30) / 100.0);
                // A strike lasts a twelfth of a second. At 22050 Hz n is 44100, so a strike
                // starting at -0.1 s has index -2205, which wraps to 41895.
                for (int i = 0; i < rate / 12; ++i) {
                    // Wrap around so the loop has no seam.
                    const int at = ((int(std::lround(start * rate)) + i) % n + n) % n;
                    const double t = double(i) / rate;
                    const double env = std::exp(-t * 55.0);
                    const double thud = std::sin(2 * 3.14159265 * pitch * t) * env;
                    const double grit = (mt.MT_rand(-1000, 1000) / 1000.0) * std::exp(-t * 140.0) * 0.35;
                    mix[size_t(at)] += gain * float(thud + grit);
                }
            }
    }
    // The small floor avoids dividing by zero on a silent mix. The loudest sample ends up at 0.8
    // of full scale, about 26214.
    float peak = 0.001f;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    QByteArray pcm;
    pcm.resize(n * 2);
    for (int i = 0; i < n; ++i) {
        const int16_t s = int16_t(std::lround(mix[size_t(i)] / peak * 0.8f * 32767.0f));
        // WAV stores 16-bit samples low byte first.
        pcm[2 * i] = char(s & 0xff);
        pcm[2 * i + 1] = char((s >> 8) & 0xff);
    }
    return art::wavFromPcm16(pcm, rate);
}

QString GallopLoop::FilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(dir.isEmpty() ? QDir::tempPath() : dir).filePath(QStringLiteral("gallop.wav"));
}

void GallopLoop::Sync(const GallopSound &state, bool soundOn)
{
    const bool want = soundOn && state.playing && !state.paused;
    const float volume = float(state.volume * Audio::instance().masterVolume());
    if (want && !m_effect) {
        const QString path = FilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // An existing file is reused, so a change to MakeWav is heard only once the cached file is
        // gone.
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(MakeWav());
        // Closing flushes the samples to disk before the effect loads them.
        f.close();
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl::fromLocalFile(path));
        m_effect->setLoopCount(QSoundEffect::Infinite);
    }
    if (!m_effect)
        return;
    // m_volume starts at -1, so the first real volume is applied, and before playback begins.
    if (volume != m_volume) {
        m_volume = volume;
        m_effect->setVolume(volume);
    }
    if (want != m_playing) {
        m_playing = want;
        if (want)
            m_effect->play();
        else
            m_effect->stop();
    }
}

} // namespace qm
