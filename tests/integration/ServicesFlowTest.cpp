/*
 * Two checks drive the game's client code against a live server. One gathers the web addresses the
 * client builds and expects each to begin with the configured base and answer 200. The other makes
 * an advert due in the database, mirrors that due time in the client, plays the offer through by
 * moving tween time by hand, and expects exactly one token.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "Db.h"
#include "GameServer.h"
#include "core/AdOfferPanel.h"
#include "core/WebLinks.h"
#include "model/PlayerData.h"
#include "platform/Tweens.h"
#include "protocol/ServicesScripts.h"
#include "race/Races.h"
#include "support/LiveServer.h"
#include "ui/common/KvAdWrapper.h"
#include "world/CityHall.h"
#include "world/MapPanel.h"

using namespace qm;

class ServicesFlowTest : public LiveServerTest
{
protected:
    // The offer panel and the tweens are shared by the whole process, so they are cleared here to
    // keep them out of the next test.
    void TearDown() override
    {
        AdOfferPanel::instance()->Close();
        Tweens::instance().clear();
        LiveServerTest::TearDown();
    }
    // A request without an HTTP answer has no status attribute, so the result is 0 and the
    // comparison with 200 fails.
    int status(const QString &url)
    {
        QNetworkAccessManager nam;
        QNetworkReply *r = nam.get(QNetworkRequest(QUrl(url)));
        waitFor([r] { return r->isFinished(); });
        const int code = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r->deleteLater();
        return code;
    }
    // Time moves in quarter-second steps, so advance(1) makes four calls and advance(6)
    // twenty-four. 0.25 is exact in binary, so the count does not drift.
    void advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25)
            Tweens::instance().advance(0.25);
    }
};

TEST_F(ServicesFlowTest, EveryLinkTheGameOpensAnswers)
{
    QStringList urls = WebLinks::AllUrls();
    for (int b : {0, 5, 6})
        urls << Races::BillboardAddress(b);
    urls << Races::PerformanceGuideURL() << MapPanel::WikiURL()
         << WebLinks::Url(proto::services::site::WikiPassport) << WebLinks::Url(proto::services::site::WikiBetting)
         << CityHall::PrivacyURL() << Config::baseURL + QStringLiteral("profile-management.php?tok=")
                                          + server.issueDemoToken();
    for (const QString &u : urls) {
        EXPECT_TRUE(u.startsWith(Config::baseURL)) << u.toStdString();
        EXPECT_EQ(status(u), 200) << u.toStdString();
    }
}

TEST_F(ServicesFlowTest, AWatchedAdvertIsPaidOnce)
{
    signInAsDemo();
    qint64 due = 0, id = 0;
    server.runOnServer([&](qms::GameServer &g) {
        id = g.db().value(0, "SELECT id FROM players WHERE username=?", server.demoUser());
        // Ten seconds in the past by the server's clock means already due. With hbucks at 0, the
        // final balance is the amount paid.
        due = g.context().clock.now() - 10;
        g.db().exec("UPDATE players SET next_ad_reward=?, hbucks=0 WHERE id=?", due, id);
    });
    gm->player->nextAdReward = int(due);
    advance(1); // the advert loads
    AdOfferPanel *offer = AdOfferPanel::instance();
    offer->CheckAdEligable();
    ASSERT_TRUE(offer->isVisible());
    offer->Confirm();
    KvAdWrapper *ads = KvAdWrapper::instance();
    ASSERT_TRUE(ads->playing());
    advance(6);
    ads->Finish();
    qint64 tokens = 0;
    // Waits for the database and the client, since the payment is stored before its answer
    // arrives.
    ASSERT_TRUE(waitFor([&] {
        server.runOnServer([&](qms::GameServer &g) { tokens = g.db().value(0, "SELECT hbucks FROM players WHERE id=?", id); });
        return tokens == 1 && gm->player->nextAdReward > due; // the new due time comes back in the answer
    }));
    EXPECT_EQ(tokens, 1);
}
