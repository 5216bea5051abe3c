/*
 * Checks the generated sound clips as raw WAV bytes, then the player that starts them by name. The
 * player is a singleton shared by its two tests: silent mode lets the first check the bookkeeping
 * through the started signal and playing(), while the second turns real output on and must switch
 * silent back on at the end.
 */
#include <gtest/gtest.h>

#include "art/SoundArt.h"
#include "platform/Audio.h"
#include "ui/common/SoundEffectPlayer.h"

#include <QSet>

using namespace qm;

TEST(SoundArt, EveryClipIsAValidWavAndStable)
{
    const QStringList names = art::soundNames();
    ASSERT_GE(names.size(), 20);
    for (const QString &name : names) {
        const QByteArray wav = art::soundWav(name);
        // 44 bytes of header plus at least 200 bytes of samples.
        ASSERT_GT(wav.size(), 44 + 200) << name.toStdString();
        EXPECT_TRUE(wav.startsWith("RIFF")) << name.toStdString();
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        // Data size in the header matches the bytes that follow.
        const auto u32 = [&wav](int at) {
            // WAV numbers are little-endian. Going through uchar keeps bytes above 127 from being
            // sign-extended.
            return quint32(uchar(wav[at])) | quint32(uchar(wav[at + 1])) << 8 | quint32(uchar(wav[at + 2])) << 16
                | quint32(uchar(wav[at + 3])) << 24;
        };
        EXPECT_EQ(u32(40), quint32(wav.size() - 44)) << name.toStdString();
        // Not silent.
        int loud = 0;
        // Samples are 16-bit; widening to int first lets abs(-32768) fit.
        for (int i = 44; i + 1 < wav.size(); i += 2)
            loud = std::max(loud, std::abs(int(int16_t(quint16(uchar(wav[i])) | quint16(uchar(wav[i + 1])) << 8))));
        EXPECT_GT(loud, 10000) << name.toStdString();
        EXPECT_EQ(art::soundWav(name), wav);
    }
    EXPECT_TRUE(art::soundWav("no such clip").isEmpty());
    EXPECT_TRUE(art::soundFile("../../etc/passwd").isEmpty());
}

TEST(SoundEffectPlayer, EachPlayReplacesTheLastAndNeighsPickEveryClip)
{
    QStringList started;
    SoundEffectPlayer *p = SoundEffectPlayer::instance();
    p->silent = true;
    // Destroyed before the list it protects, which cuts the connection while the singleton lives
    // on.
    QObject guard;
    QObject::connect(p, &SoundEffectPlayer::started, &guard, [&](const QString &clip) { started << clip; });
    p->PlayTap();
    p->PlayGatesOpen();
    EXPECT_EQ(started, QStringList({"tap", "gatesOpen"}));
    EXPECT_EQ(p->playing(), "gatesOpen");

    // With the sound setting off every operation still runs.
    Audio::instance().setMasterVolume(0);
    p->PlayCamera();
    EXPECT_EQ(p->playing(), "camera");
    Audio::instance().setMasterVolume(1);

    QSet<QString> heard;
    // With an even pick, missing one of three clips in 200 draws is practically impossible.
    for (int i = 0; i < 200; ++i) {
        p->PlayNeigh();
        heard.insert(p->playing());
    }
    EXPECT_EQ(heard, QSet<QString>({"neigh1", "neigh2", "neigh3"}));
    const QStringList saved = p->neighs;
    p->neighs = {"neigh"};
    p->PlayNeigh();
    EXPECT_EQ(p->playing(), "neigh");
    p->neighs = saved;
}

TEST(SoundEffectPlayer, RealOutputPlaysHeadlessWithoutTrouble)
{
    SoundEffectPlayer *p = SoundEffectPlayer::instance();
    p->silent = false;
    p->PlayTap();
    p->PlaySound("no such clip");
    // The name is recorded even though no clip exists for it.
    EXPECT_EQ(p->playing(), "no such clip");
    p->Release();
    p->PlayTap(); // made again after a release
    p->Release();
    p->silent = true;
}
