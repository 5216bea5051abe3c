/*
 * Drives the rewarded-advert wrapper and the panel that offers an advert for a reward, against a
 * simulated advert service and an HTTP layer that records requests. SetUp starts the game, which
 * begins loading an advert, and the tests then step the tweens by hand through loading, the
 * countdown and the panel's entrance. Skipping or finishing an advert decides whether the reward
 * callback runs, and for the panel that reward is a request to the server. The wrapper, the panel
 * and the message queue are shared singletons, so both SetUp and TearDown reset them.
 */
#include <gtest/gtest.h>

#include "core/AdOfferPanel.h"
#include "model/PlayerData.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/Tweens.h"
#include "support/CoreFixture.h"
#include "ui/common/GameMessage.h"
#include "ui/common/KvAdWrapper.h"
#include "util/Utils.h"

using namespace qm;

class AdvertTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Tweens::instance().clear();
        GameMessage::ResetForTests();
        AdOfferPanel::instance()->Close();
        KvAdWrapper::instance()->ResetForTests();
        gm->Start(); // makes the wrapper and starts the service
        ads = gm->kvAds;
    }
    void TearDown() override
    {
        AdOfferPanel::instance()->Close();
        Tweens::instance().clear();
        KvAdWrapper::isDev = false;
        KvAdWrapper::instance()->ResetForTests(); // the callbacks hold the test's locals
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    // The cast is unchecked, so it holds only while the platform's advert service is the simulated
    // one.
    SimulatedAdService &service() { return *static_cast<SimulatedAdService *>(Platform::get().ads.get()); }
    void advance(double seconds)
    {
        // Quarter seconds add up exactly in binary, so 0.5 gives two steps, while a length that is
        // no multiple of 0.25 runs on to the next one.
        for (double t = 0; t < seconds; t += 0.25)
            Tweens::instance().advance(0.25);
    }
    void watchToTheEnd()
    {
        // The extra half second carries the countdown past its end; before that, Finish leaves the
        // advert playing.
        advance(SimulatedAdService::kAdSeconds + 0.5);
        ads->Finish();
    }
    KvAdWrapper *ads = nullptr;
};

TEST_F(AdvertTest, CheckNumberMatchesTheServersTable)
{
    // The same table the server test checks.
    const std::pair<qint64, int> table[] = {{1, 41702200},          {1800000000, 2561352}, {1800003600, 96693224},
                                            {4294967295LL, 9763203}, {4294967303LL, 7630830}, {1234567890, 61879477}};
    // 4294967295 is the largest unsigned 32-bit value and 4294967303 lies 8 above it, so the table
    // also pins seeds that need the 64-bit argument.
    for (const auto &[seed, number] : table)
        EXPECT_EQ(AdOfferPanel::CheckNumber(seed), number) << seed;
}

TEST_F(AdvertTest, WrapperLoadsShowsCompletesAndSkips)
{
    ASSERT_EQ(ads, KvAdWrapper::instance());
    EXPECT_EQ(ads->_adUnitId, "rewardedVideo");
    EXPECT_TRUE(ads->isInitialised);
    EXPECT_EQ(ads->isLoaded, 1); // loading
    EXPECT_FALSE(ads->isReady());
    int rewards = 0;
    ads->ShowAd([&] { ++rewards; }); // still loading: nothing shows
    EXPECT_FALSE(ads->playing());
    int loaded = 0;
    ads->adLoadedCallback = [&] { ++loaded; };
    advance(1);
    EXPECT_EQ(ads->isLoaded, 2);
    EXPECT_TRUE(ads->isReady());
    EXPECT_EQ(loaded, 1);

    // Shown and skipped: no reward, the next advert loads.
    ads->ShowAd([&] { ++rewards; });
    ASSERT_TRUE(ads->playing());
    EXPECT_EQ(ads->secondsLeft(), SimulatedAdService::kAdSeconds);
    EXPECT_FALSE(ads->canClose());
    advance(2);
    ads->Finish(); // cannot close before the countdown ends
    EXPECT_TRUE(ads->playing());
    ads->Skip();
    EXPECT_FALSE(ads->playing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(ads->isLoaded, 1);

    // Watched to the end: the reward runs once.
    advance(1);
    ads->ShowAd([&] { ++rewards; });
    ASSERT_TRUE(ads->playing());
    advance(SimulatedAdService::kAdSeconds + 0.5);
    EXPECT_TRUE(ads->canClose());
    EXPECT_EQ(ads->countdownText(), "Reward earned!");
    ads->Finish();
    // One, though three callbacks were passed: those given to the refused show and the skipped one
    // must not run later.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ads->isLoaded, 1);
}

TEST_F(AdvertTest, FailuresAreSilentForPlayersAndAskToRetryInDevelopment)
{
    advance(1);
    service().failShow = true;
    ads->ShowAd();
    EXPECT_EQ(ads->isLoaded, -1);
    // A message can wait in the queue or already have become the current one, so both places are
    // checked.
    EXPECT_TRUE(GameMessage::messageQueue.empty() && GameMessage::currentMsg.body.isEmpty());

    KvAdWrapper::isDev = true;
    service().failLoad = true;
    ads->LoadAd();
    EXPECT_EQ(ads->isLoaded, -1);
    ASSERT_FALSE(GameMessage::messageQueue.empty() && GameMessage::currentMsg.body.isEmpty());
    const MessageData &m = GameMessage::messageQueue.empty() ? GameMessage::currentMsg : GameMessage::messageQueue.back();
    EXPECT_EQ(m.header, "Retry?");
    EXPECT_EQ(m.body, "Ad failed to load rewardedVideo: NO_FILL - no advert to show\n\nRetry?");
}

TEST_F(AdvertTest, OfferEntersWhenDueAndPaysThroughTheServer)
{
    AdOfferPanel *offer = AdOfferPanel::instance();
    const int now = Utils::GetTime();
    gm->player->nextAdReward = now + 100; // not yet due
    // Loads the advert first, so that the future due time is what keeps the panel hidden.
    advance(1);
    offer->CheckAdEligable();
    EXPECT_FALSE(offer->isVisible());

    // Five seconds overdue; the same value later seeds the check number in the reward request.
    gm->player->nextAdReward = now - 5;
    offer->CheckAdEligable();
    ASSERT_TRUE(offer->isVisible());
    EXPECT_DOUBLE_EQ(offer->opacity(), 0);
    EXPECT_FALSE(offer->avatarShown());
    advance(0.5);
    EXPECT_DOUBLE_EQ(offer->opacity(), 1);
    EXPECT_TRUE(offer->avatarShown());
    EXPECT_FALSE(offer->speechShown());
    advance(0.5);
    EXPECT_DOUBLE_EQ(offer->avatarY(), -10);
    EXPECT_TRUE(offer->speechShown());
    advance(0.5);
    EXPECT_DOUBLE_EQ(offer->speechScale(), 1);

    // Skipped: no reward, the offer stays.
    offer->Confirm();
    ads->Skip();
    EXPECT_TRUE(offer->isVisible());
    EXPECT_TRUE(http().sent().empty());

    // Skip began a new load, which has to finish before the offer can show an advert again.
    advance(1);
    offer->Confirm();
    watchToTheEnd();
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_TRUE(http().sent().back().url.toString().contains(
        "ad-reward.php?c=" + QString::number(AdOfferPanel::CheckNumber(now - 5))))
        << http().sent().back().url.toString().toStdString();
    advance(0.5);
    EXPECT_FALSE(offer->isVisible());
}

TEST_F(AdvertTest, DecliningKeepsTheOfferAwayForTenMinutes)
{
    AdOfferPanel *offer = AdOfferPanel::instance();
    advance(1);
    // A due time of 1 is long past, so the offer stays due and the rejection wait is what holds it
    // back below.
    gm->player->nextAdReward = 1;
    offer->CheckAdEligable();
    ASSERT_TRUE(offer->isVisible());
    offer->Cancel();
    EXPECT_EQ(gm->player->rejectedAdWait, Utils::GetTime() + AdOfferPanel::kRejectWait);
    advance(0.5);
    EXPECT_FALSE(offer->isVisible());
    offer->CheckAdEligable();
    EXPECT_FALSE(offer->isVisible());
    gm->player->rejectedAdWait = Utils::GetTime() - 1; // ten minutes later
    offer->CheckAdEligable();
    EXPECT_TRUE(offer->isVisible());
}
