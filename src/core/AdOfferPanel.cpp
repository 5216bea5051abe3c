/*
 * Offers an advert in exchange for a reward and animates the panel that asks. CheckAdEligable
 * compares the clock with the player's two waiting times and calls Init when the advert wrapper is
 * ready. Confirm plays the advert and RewardPlayer then sends the claim, while Cancel postpones
 * the next offer; both paths leave through fadeOut, which ends in Close. Entrance and fade run
 * under one tween name, so Close can cancel by that name whichever is running.
 */
#include "core/AdOfferPanel.h"

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tweens.h"
#include "protocol/ServicesScripts.h"
#include "ui/common/KvAdWrapper.h"
#include "util/Utils.h"

namespace qm {

namespace {
const std::string kTween = "adOffer";
}

// The draw is seeded from the low 32 bits of the timestamp, so one nextAdReward value gives the
// same number on every call.
int AdOfferPanel::CheckNumber(qint64 nextAdReward)
{
    MT19937 mt{uint32_t(quint64(nextAdReward) & 0xffffffffu)};
    return mt.MT_rand(proto::services::kAdCheckMin, proto::services::kAdCheckMax);
}

QString AdOfferPanel::offerText() const
{
    return QStringLiteral("Watch a short advert and earn a free token?");
}

void AdOfferPanel::CheckAdEligable()
{
    GameManager *gm = GameManager::current;
    if (!gm || !gm->player)
        return;
    const PlayerData &p = *gm->player;
    const int now = Utils::GetTime();
    qCInfo(lcCore) << "Ad Status" << now << p.nextAdReward << p.rejectedAdWait;
    // With nextAdReward 900 and rejectedAdWait 1200, a check at 1000 stops here and one at 1200
    // goes on; a nextAdReward of zero or less means nothing is due.
    if (p.nextAdReward <= 0 || now < p.nextAdReward || now < p.rejectedAdWait)
        return;
    KvAdWrapper *ads = gm->kvAds ? gm->kvAds : KvAdWrapper::instance();
    qCInfo(lcCore) << "Ad Status" << "ready" << ads->isReady();
    if (ads->isReady())
        Init();
}

void AdOfferPanel::Init()
{
    Tweens &tw = Tweens::instance();
    m_speechShown = false;
    m_avatarShown = false;
    m_opacity = 0;
    m_avatarY = -350;
    m_speechScale = 0.1;
    show();
    MoveToTop();
    emit animated();
    // The next step starts from the finish callback of the one before, which keeps the three in
    // sequence.
    tw.start(kTween, 0, 1, kStepSeconds, [this](float v) { m_opacity = v; emit animated(); }, [this] {
        m_avatarShown = true;
        Tweens::instance().start(kTween, -350, -10, kStepSeconds, [this](float v) { m_avatarY = v; emit animated(); },
            [this] {
                m_speechShown = true;
                Tweens::instance().start(kTween, 0.1f, 1, kStepSeconds,
                                         [this](float v) { m_speechScale = v; emit animated(); }, {},
                                         QEasingCurve::OutBack);
            }, QEasingCurve::OutQuart);
    });
}

void AdOfferPanel::Confirm()
{
    KvAdWrapper *ads = KvAdWrapper::instance();
    ads->ShowAd([this] { RewardPlayer(); });
}

void AdOfferPanel::fadeOut()
{
    // Starting from the present opacity avoids a jump when the entrance is still running: a panel
    // at 0.4 fades from 0.4.
    Tweens::instance().start(kTween, float(m_opacity), 0, kStepSeconds, [this](float v) { m_opacity = v; emit animated(); },
                             [this] { Close(); });
}

void AdOfferPanel::RewardPlayer()
{
    fadeOut();
    GameManager *gm = GameManager::current;
    if (!gm || !gm->player)
        return;
    const QString url = QString::fromLatin1(proto::services::AdReward) + QStringLiteral("?c=")
                        + QString::number(CheckNumber(gm->player->nextAdReward));
    gm->RequestAPI(url, [this](const Json &j) { RewardedPlayer(j); });
}

void AdOfferPanel::RewardedPlayer(const Json &)
{
    // Values sent with the answer are already stored, since RequestAPI runs HandleGenericMessages
    // before this callback.
    qCInfo(lcCore) << "rewarded";
}

void AdOfferPanel::Cancel()
{
    if (GameManager *gm = GameManager::current; gm && gm->player)
        gm->player->rejectedAdWait = Utils::GetTime() + kRejectWait;
    fadeOut();
}

void AdOfferPanel::Close()
{
    Tweens::instance().cancel(kTween);
    hide();
    m_opacity = 0;
    m_speechShown = false;
    emit animated();
}

} // namespace qm
