/*
 * Puts the shared game objects into a known state before each stable or horse panel test and
 * clears them afterwards. The static builders make server answers: addHorse writes one horse under
 * a key prefix, stableReply puts several into a stables answer, and body turns it into bytes for
 * the fake server. The remaining helpers read the sent requests and the current message or press
 * its buttons, so a test can follow an action from click to request to reply.
 */
#pragma once

#include "support/CoreFixture.h"

#include <map>
#include <string>

#include <QDateTime>
#include <QQuickItem>

#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Tweens.h"
#include "stable/RunnerDetail.h"
#include "stable/StableListItem.h"
#include "stable/Stables.h"
#include "stable/TrainerSelection.h"
#include "ui/common/GameMessage.h"
#include "world/MapPanel.h"

using Fields = std::map<std::string, std::string>;

// A signed-in player on the fake server, with the stables, horse panel and dialog reset.
class StableFixture : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage_reset();
        // A fixed noon keeps date-bound features the same on every run; a test that needs another
        // day sets the clock itself.
        qm::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0)).toMSecsSinceEpoch());
        qm::RunnerData::ResetCacheForTests();
        qm::RaceData::ResetCacheForTests();
        qm::MapPanel::ResetForTests();
        qm::Stables::ResetForTests();
        qm::RunnerDetail::ResetForTests();
        qm::Tweens::instance().clear();
        // Tests call Stables::ResetForTests() midway and go on using this pointer, so a reset has
        // to keep the instance alive.
        stables = qm::Stables::instance();
        detail = qm::RunnerDetail::instance();
        trainers = qm::TrainerSelection::instance();
        trainers->Close();
        gm->player = std::make_shared<qm::PlayerData>();
        // Signing in reads the player back from the game manager, so the new record must be in
        // place first.
        qm::PlayerData::SetSignedIn(qm::GameManager::instance()->player);
        // The same id as the default uid in addHorse, which makes those horses the player's own.
        gm->player->id = 500;
        gm->player->vip = true;
        gm->player->hardcore = 0;
        dialogView = std::make_unique<QQuickItem>();
        // The dialog gets raw pointers. The second item is a child of dialogView and is deleted
        // with it.
        qm::GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
    }
    void TearDown() override
    {
        qm::Tweens::instance().clear();
        qm::Stables::ResetForTests();
        qm::RunnerDetail::ResetForTests();
        qm::MapPanel::ResetForTests();
        GameMessage_reset();
        // The items go only after the dialog has been reset, since it was handed pointers to them.
        dialogView.reset();
        qm::Clock::useSystem();
        CoreFixture::TearDown();
    }
    static void GameMessage_reset() { qm::GameMessage::ResetForTests(); }

    // One horse's keys under a prefix: a named, fed and trained five-year-old stallion of the
    // player, with the given fields on top.
    static void addHorse(qm::Json &j, const std::string &pre, qint64 id, Fields extra = {})
    {
        Fields f = {{"id", std::to_string(id)}, {"name", "Horse " + std::to_string(id)}, {"colored", "1"},
                    {"age", "5"}, {"gender", "3"}, {"breeding", "12"}, {"feed", "1"}, {"train", "1"},
                    {"brush", "1"}, {"feedt", "0"}, {"traint", "0"}, {"brusht", "0"}, {"salet", "0"},
                    {"purchaset", "0"}, {"str", "20"}, {"end", "20"}, {"stud", "0"}, {"studfarm", "0"},
                    {"alive", "1"}, {"uid", "500"}, {"uname", "me"}, {"mine", "1"}, {"rid", "0"},
                    {"col1", "9132587"}, {"col2", "2759184"}};
        // Given fields replace the defaults before the keys are written.
        for (auto &[k, v] : extra)
            f[k] = v;
        for (auto &[k, v] : f)
            j.set(pre + k, qm::Json(v));
    }
    // Horses get the ids 100, 101 and so on under myh0, myh1: stableReply(3, 1) is three stalls
    // with horse 100 in one of them.
    static qm::Json stableReply(int size, int horses, const Fields &extra = {})
    {
        qm::Json j = qm::Json::object();
        j.set("stablename", qm::Json("me"));
        j.set("stablesize", qm::Json(std::to_string(size)));
        j.set("expansion", qm::Json("40000"));
        for (int i = 0; i < horses; ++i)
            addHorse(j, "myh" + std::to_string(i), 100 + i);
        for (auto &[k, v] : extra)
            j.set(k, qm::Json(v));
        return j;
    }
    static QByteArray body(const qm::Json &j) { return QByteArray::fromStdString(j.dump()); }

    // Requests sent whose URL contains the fragment.
    int sentCount(const QString &fragment)
    {
        // Answered requests stay in the list, so the count covers the whole test and not just what
        // is waiting.
        int n = 0;
        for (const auto &r : http().sent())
            n += r.url.toString().contains(fragment) ? 1 : 0;
        return n;
    }
    QString lastUrl() { return http().sent().empty() ? QString() : http().last().url.toString(); }

    // The own stables drawn from a reply, as the server would answer them.
    void openStables(const qm::Json &reply)
    {
        stables->Init();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(1, http().replyMatching("get-stable-horses.php", body(reply)));
    }
    qm::RunnerPtr horse(qint64 id) { return qm::RunnerData::GetCachedCreate(id); }
    // The message on screen, and how many are on screen or waiting.
    static qm::MessageData shownMessage()
    {
        // With no message on screen an empty one is returned, so the text of a closed message
        // cannot satisfy a check.
        return qm::GameMessage::instance()->isVisible() ? qm::GameMessage::currentMsg : qm::MessageData();
    }
    static int messageCount()
    {
        return int(qm::GameMessage::messageQueue.size()) + (qm::GameMessage::instance()->isVisible() ? 1 : 0);
    }
    // The first button is the agreeing one, whether it reads yes, OK or Private.
    static void pressYes() { qm::GameMessage::instance()->Button1Click(); }
    static void pressNo() { qm::GameMessage::instance()->Button2Click(); }

    // The only object the fixture owns; the pointers below belong to singletons and must not be
    // deleted here.
    std::unique_ptr<QQuickItem> dialogView;
    qm::Stables *stables = nullptr;
    qm::RunnerDetail *detail = nullptr;
    qm::TrainerSelection *trainers = nullptr;
};
