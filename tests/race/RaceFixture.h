/*
 * Drives the race controller through scripted server answers and hand-made frames, so a test
 * decides when a request returns and how much time passes. The usual path is to let the controller
 * send a request, reply through Answer with a body from RaceAnswer, then move on with Frame or
 * RunWhile. Wall-clock time and frame time are separate: Frame leaves the fixed Clock where it is,
 * so polls and other waits on the Clock need it moved as well. The services are shared by the
 * whole process, so they are reset both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ui/common/Navigator.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "support/FakeHttpClient.h"
#include "platform/FrameTicker.h"
#include "platform/Json.h"
#include "platform/Platform.h"
#include "platform/Tweens.h"
#include "platform/UrlOpener.h"
#include "race/CameraModes.h"
#include "race/RaceBackground.h"
#include "race/Races.h"
#include "race/WeatherController.h"
#include "support/FakePlatform.h"

// One horse of a race card for the fixture answers.
struct Entry
{
    // Tests fill this by position, so the member order matters: {30, 1} is a time of 30 with
    // scenario 1, and {} keeps 60 and zeros.
    float time = 60;
    int scenario = 0;
    int fx = 0;
    int saddle = 0;
    int boosters = 0;
};

// A race view on fake services, a fixed clock and hand-driven frames.
class RaceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because http() and urls() cast whatever the platform holds to the fake
        // types.
        qm::installFakePlatform(dir.path());
        qm::Config::SetServer("http://game.test/");
        qm::GameManager::ResetForTests();
        gm = qm::GameManager::instance();
        // A whole number of seconds, so countdowns start without a fraction.
        qm::Clock::setFixed(1'800'000'000'000LL);
        qm::Tweens::instance().clear();
        qm::RaceData::ResetCacheForTests();
        qm::RunnerData::ResetCacheForTests();
        qm::RaceBackground::Reset();
        qm::Config::lowFPSDetected = 0;
        // The race view alone: no other panel is registered.
        qm::Navigator::instance()->resetForTests();
        races = qm::Races::instance();
        races->ResetForTests();
        qm::CameraModes::instance()->InitPosition(0);
    }
    void TearDown() override
    {
        races->ResetForTests();
        qm::Navigator::instance()->resetForTests();
        qm::Tweens::instance().clear();
        qm::GameManager::ResetForTests();
        // The fixed time is global and would otherwise stay frozen for tests outside this fixture.
        qm::Clock::useSystem();
    }

    // The cast is unchecked and holds just while the fake platform is installed. The reference
    // outlives the temporary pointer because the platform keeps its own.
    qm::FakeHttpClient &http() { return *std::static_pointer_cast<qm::FakeHttpClient>(qm::Platform::get().http); }
    qm::RecordingUrlOpener &urls() { return *std::static_pointer_cast<qm::RecordingUrlOpener>(qm::Platform::get().urls); }

    // A "get-next-race.php" answer. Horse ids are raceId * 100 + i + 1.
    static QByteArray RaceAnswer(qint64 raceId, int status, int timeToRace, const std::vector<Entry> &field,
                                 int raceLength = 1200, const QString &track = "Willowmere Downs", int trackStyle = 0)
    {
        qm::Json j = qm::Json::object();
        auto put = [&j](const std::string &k, const QString &v) { j.add(k, qm::Json(v)); };
        put("raceid", QString::number(raceId));
        put("sraceid", QString::number(raceId));
        put("trackname", track);
        put("racelength", QString::number(raceLength));
        put("horses", QString::number(field.size()));
        put("trackcondition", "2");
        put("status", QString::number(status));
        put("spec1", "1");
        put("spec2", "0");
        put("prize1", "1000");
        put("prize2", "500");
        put("prize3", "250");
        put("timetorace", QString::number(timeToRace));
        put("trackstyle", QString::number(trackStyle));
        put("weather", "0");
        for (size_t i = 0; i < field.size(); ++i) {
            // Keys count from 0 while names and ids count from 1: in race 700, "h0id" is 70001 and
            // "h0name" is "Runner 1".
            const std::string p = "h" + std::to_string(i);
            put(p + "id", QString::number(raceId * 100 + qint64(i) + 1));
            put(p + "name", QStringLiteral("Runner %1").arg(i + 1));
            put(p + "col1", "9127979");
            put(p + "col2", "2759184");
            put(p + "col3", "14039599");
            put(p + "col4", "16777215");
            put(p + "col5", "16765503");
            put(p + "win", "3.5");
            put(p + "place", "1.8");
            put(p + "show", "1.2");
            put(p + "sad", QString::number(field[i].saddle));
            put(p + "boosters", QString::number(field[i].boosters));
            put(p + "fx", QString::number(field[i].fx));
            put(p + "scen", QString::number(field[i].scenario));
            // Nine significant digits bring a float back unchanged. The default six would turn
            // 20.0078125 into 20.0078 and spoil tests that compare finishing times exactly.
            put(p + "time", QString::number(double(field[i].time), 'g', 9));
        }
        return j.toBytes();
    }

    // Answers the open "get-next-race.php" request.
    void Answer(const QByteArray &body) { ASSERT_EQ(http().replyMatching("get-next-race.php", body), 1); }
    int NextRaceRequests() const
    {
        int n = 0;
        for (const auto &r : std::static_pointer_cast<qm::FakeHttpClient>(qm::Platform::get().http)->sent())
            n += r.url.toString().contains("get-next-race.php");
        return n;
    }

    static void Frame(double dt) { qm::FrameTicker::instance().advance(dt); }
    // Frames of dt until the phase is left or the frame budget runs out; returns the frames run.
    int RunWhile(qm::Races::Phase p, double dt, int maxFrames = 100000)
    {
        // Stays 0 if the phase is already another one. A result equal to maxFrames may mean that
        // the phase was not left, so callers check the phase afterwards.
        int n = 0;
        while (races->phase == p && n < maxFrames) {
            Frame(dt);
            ++n;
        }
        return n;
    }

    QTemporaryDir dir;
    qm::GameManager *gm = nullptr;
    qm::Races *races = nullptr;
};
