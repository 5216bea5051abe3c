/*
 * Shared ground for the race panel tests: it puts the panels, caches, clock and dialog into a
 * known state before a test and clears them again afterwards. The panels are single instances that
 * outlive a test, so anything left in them would reach the next one. The helpers build server
 * answers as flat, prefixed string fields, count the requests that went out and move animations
 * forward by hand. A test usually opens a panel, answers its request with a body made here and
 * then reads the panel.
 */
#pragma once

#include "support/CoreFixture.h"

#include <map>
#include <string>
#include <vector>

#include <QDateTime>
#include <QQuickItem>

#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "race/BettingPanel.h"
#include "race/RaceList.h"
#include "race/RaceResults.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "util/Utils.h"
#include "world/MapPanel.h"

using Fields = std::map<std::string, std::string>;

// A signed-in player (id 500, in country 3) on the fake server, every race panel reset.
class RacePanelFixture : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        qm::GameMessage::ResetForTests();
        // Noon in the local time zone, so the millisecond value differs between machines and tests
        // should work with offsets from Clock::nowMs(). The clock stands still until a test sets
        // it again.
        qm::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0)).toMSecsSinceEpoch());
        qm::Tweens::instance().clear();
        qm::RunnerData::ResetCacheForTests();
        qm::RaceData::ResetCacheForTests();
        qm::MapPanel::ResetForTests();
        qm::Stables::ResetForTests();
        qm::RunnerDetail::ResetForTests();
        resetPanels();
        gm->player = std::make_shared<qm::PlayerData>();
        qm::PlayerData::SetSignedIn(gm->player);
        // Matches the uid "500" that addRace gives to the first runner, which makes that runner
        // the player's own.
        gm->player->id = 500;
        gm->player->cash = 1000;
        gm->player->countryID = 3;
        gm->player->countryName = "Lowmarsh";
        dialogView = std::make_unique<QQuickItem>();
        // The inner item is a child of dialogView and is deleted with it. GameMessage receives
        // plain pointers, so both items must outlive its use of them.
        qm::GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
    }
    void TearDown() override
    {
        // Stopped before the panels are reset, so that no running animation is left to act on
        // them.
        qm::Tweens::instance().clear();
        resetPanels();
        qm::Stables::ResetForTests();
        qm::RunnerDetail::ResetForTests();
        qm::MapPanel::ResetForTests();
        qm::GameMessage::ResetForTests();
        // Comes after GameMessage has been reset, since that held pointers to these items.
        dialogView.reset();
        qm::Clock::useSystem();
        CoreFixture::TearDown();
    }
    static void resetPanels()
    {
        qm::RaceUIPanel::instance()->ResetForTests();
        qm::RaceResults::instance()->ResetForTests();
        qm::RaceList::instance()->ResetForTests();
        qm::BettingPanel::instance()->ResetForTests();
        qm::HorseList::instance()->ResetForTests();
        qm::Races::instance()->ResetForTests();
    }

    // A race under pre: status, and a field of `horses` runners (ids 101..), horse i finishing
    // in time 30 + times[i] when times are given.
    static void addRace(qm::Json &j, const std::string &pre, qint64 id, int status, int horses = 0,
                        Fields extra = {}, std::vector<double> times = {})
    {
        // By default a race is 300 s away, unrestricted, and pays three prizes. sraceid is filled
        // with the whole id too, and panels still show race 4123 as #123.
        Fields f = {{"raceid", std::to_string(id)}, {"sraceid", std::to_string(id)}, {"trackname", "Fenmoor"},
                    {"racelength", "1200"}, {"horses", std::to_string(horses)}, {"trackcondition", "1"},
                    {"status", std::to_string(status)}, {"spec1", "0"}, {"spec2", "0"}, {"prize1", "5000"},
                    {"prize2", "2000"}, {"prize3", "1000"}, {"timetorace", "300"}, {"raceType", "normal"}};
        for (int i = 0; i < horses; ++i) {
            const std::string h = "h" + std::to_string(i);
            const qint64 hid = 101 + i;
            // times must be empty or hold at least one value per runner, as the index is not
            // checked. Each value is passed on as given, so 31.5 becomes "31.500000". The win odds
            // rise with the index: 2 for runner 101, 3 for 102.
            Fields hf = {{"id", std::to_string(hid)}, {"name", "Runner " + std::to_string(hid)},
                         {"col1", "9132587"}, {"col2", "2759184"}, {"col3", "1"}, {"col4", "2"}, {"col5", "3"},
                         {"win", std::to_string(2 + i)}, {"place", "1.5"}, {"show", "1.2"},
                         {"uid", i == 0 ? "500" : "77"}, {"uname", i == 0 ? "me" : "rival"},
                         {"time", times.empty() ? "0" : std::to_string(times[size_t(i)])}};
            for (auto &[k, v] : hf)
                f[h + k] = v;
        }
        // Merged last, so a test can replace race fields and single runner fields alike, for
        // example h0name.
        for (auto &[k, v] : extra)
            f[k] = v;
        for (auto &[k, v] : f)
            j.set(pre + k, qm::Json(v));
    }
    static qm::RacePtr makeRace(qint64 id, int status, int horses = 0, Fields extra = {}, std::vector<double> times = {})
    {
        qm::Json j = qm::Json::object();
        // The empty prefix puts the fields at the top level, where Create is told to look for
        // them.
        addRace(j, "", id, status, horses, std::move(extra), std::move(times));
        return qm::RaceData::Create("", j);
    }
    static QByteArray body(const qm::Json &j) { return QByteArray::fromStdString(j.dump()); }
    static QByteArray body(std::initializer_list<std::pair<const char *, const char *>> kv)
    {
        qm::Json j = qm::Json::object();
        for (auto &[k, v] : kv)
            j.set(k, qm::Json(v));
        return body(j);
    }

    int sentCount(const QString &fragment)
    {
        int n = 0;
        // Matches part of the encoded address, so a short fragment counts more than it names:
        // "r=800" also finds r=8001, and an entry request is found in its confirmed form too.
        for (const auto &r : http().sent())
            n += r.url.toString(QUrl::FullyEncoded).contains(fragment) ? 1 : 0;
        return n;
    }
    QString lastUrl() { return http().sent().empty() ? QString() : http().last().url.toString(QUrl::FullyEncoded); }

    static qm::MessageData shownMessage()
    {
        // currentMsg is used only while the dialog is visible; otherwise an empty message is
        // returned, so old text cannot satisfy a check.
        return qm::GameMessage::instance()->isVisible() ? qm::GameMessage::currentMsg : qm::MessageData();
    }
    static int messageCount()
    {
        return int(qm::GameMessage::messageQueue.size()) + (qm::GameMessage::instance()->isVisible() ? 1 : 0);
    }
    static void advance(double seconds, double step = 0.1)
    {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // which would otherwise cause an eleventh step. A part step is run in full, so 3.05 s
        // becomes 31 steps or 3.1 s. Only the animations move, not the clock.
        for (double t = 0; t < seconds - 1e-9; t += step)
            qm::Tweens::instance().advance(step);
    }

    std::unique_ptr<QQuickItem> dialogView;
};
