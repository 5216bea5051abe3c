/*
 * Checks how GameSettings turns its JSON file into fields, pushes the sound flag to the audio
 * master volume, and splits a save between that file, the key-value store and the credential
 * store. A test puts the file in place by hand or through Save, then loads it into a fresh object
 * and compares. Load is expected to fall back to defaults for whatever the file does not give, and
 * the password must end up outside the file.
 */
#include "support/CoreFixture.h"

#include "core/GameSettings.h"
#include "platform/Audio.h"

#include <QFile>

using namespace qm;

class SettingsTest : public CoreFixture
{
protected:
    // The ASSERT leaves only this helper, so a test goes on after a failed open. The file closes
    // on return, which flushes the text before Load reads it.
    void writeFile(const QByteArray &text)
    {
        QFile f(GameSettings::FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readFile()
    {
        QFile f(GameSettings::FilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SettingsTest, MissingEmptyOrBrokenFileKeepsDefaults)
{
    // QByteArray() is null and means no file at all, while QByteArray("") is an empty file. The
    // null case has to come first, because each later pass leaves a file behind.
    for (const QByteArray &text : {QByteArray(), QByteArray(""), QByteArray("not json"), QByteArray("[1,2]")}) {
        if (!text.isNull())
            writeFile(text);
        GameSettings s;
        s.Load();
        EXPECT_TRUE(s.gameSound);
        EXPECT_TRUE(s.isChatReversed);
        EXPECT_EQ(s.un, "");
        EXPECT_EQ(s.lastUserID, 0);
        EXPECT_EQ(GameSettings::current, &s);
        EXPECT_EQ(Audio::instance().masterVolume(), 1.0);
    }
}

TEST_F(SettingsTest, OnlySoundOffTurnsVolumeDownAndKeepsTheRest)
{
    writeFile(R"({"gameSound":false})");
    GameSettings s;
    s.Load();
    EXPECT_FALSE(s.gameSound);
    EXPECT_TRUE(s.isChatReversed);
    EXPECT_EQ(Audio::instance().masterVolume(), 0.0);
    s.gameSound = true;
    s.ApplyGameSettings();
    EXPECT_EQ(Audio::instance().masterVolume(), 1.0);
}

TEST_F(SettingsTest, SaveWritesKeysInOrderAndNoPassword)
{
    GameSettings s;
    s.un = "rider";
    s.pw = "hunter2";
    s.lastCountryType = 2;
    // Larger than 4294967295, so an id squeezed into 32 bits on either path would show.
    s.lastUserID = 9000000000LL;
    s.savedColors = "#ff0000 #00ff00 #0000ff #ffffff";
    s.isChatReversed = false;
    s.Save();
    const QByteArray text = readFile();
    EXPECT_EQ(text, R"({"gameSound":true,"un":"rider","pw":"","isChatReversed":false,"lastCountryType":2,)"
                    R"("lastUserID":9000000000,"savedColors":"#ff0000 #00ff00 #0000ff #ffffff"})");
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_EQ(credentials().m_secrets["player:rider"], "hunter2");
    // The fallback -1 is neither 0 nor 1, so a key that was never stored fails too.
    EXPECT_EQ(Platform::get().kv->getInt("isChatReversed", -1), 0);
    EXPECT_EQ(Platform::get().kv->getInt("gameSound", -1), 1);

    GameSettings back;
    back.Load();
    EXPECT_EQ(back.un, "rider");
    EXPECT_EQ(back.pw, "hunter2"); // from the credential store
    EXPECT_EQ(back.lastUserID, 9000000000LL);
    EXPECT_FALSE(back.isChatReversed);
}

TEST_F(SettingsTest, OldClearPasswordIsUsedThenMovedOut)
{
    writeFile(R"({"un":"old","pw":"clear"})");
    GameSettings s;
    s.Load();
    EXPECT_EQ(s.pw, "clear");
    s.Save();
    EXPECT_FALSE(readFile().contains("clear"));
    EXPECT_EQ(credentials().m_secrets["player:old"], "clear");
}

TEST_F(SettingsTest, WithoutCredentialStoreThePasswordIsNotRemembered)
{
    // With the store off, Save must drop the password rather than fall back to writing it in the
    // file.
    credentials().available = false;
    GameSettings s;
    s.un = "rider";
    s.pw = "hunter2";
    s.Save();
    EXPECT_FALSE(readFile().contains("hunter2"));
    GameSettings back;
    back.Load();
    EXPECT_EQ(back.pw, "");
}
