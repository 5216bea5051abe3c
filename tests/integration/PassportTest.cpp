#include "support/LiveServer.h"

#include "Db.h"
#include "GameServer.h"
#include "app/Wiring.h"
#include "ui/common/Navigator.h"
#include "world/CityHall.h"

using namespace qm;

// The passport address reaches the server exactly as typed, "+" and "&" included.
class PassportTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        LiveServerTest::SetUp();
        Navigator::instance()->resetForTests();
        WireGame();
        CityHall::ResetForTests();
        signInAsDemo();
    }
    void TearDown() override
    {
        CityHall::ResetForTests();
        LiveServerTest::TearDown();
    }
    QString storedEmail()
    {
        QString email;
        server.runOnServer([&](qms::GameServer &g) {
            email = g.db().text("SELECT email FROM players WHERE username=?", server.demoUser());
        });
        return email;
    }
};

TEST_F(PassportTest, AddressWithPlusAndAmpersandArrivesIntact)
{
    CityHall *hall = CityHall::instance();
    hall->Init();
    hall->ClickCTA(CityHall::Passport);
    hall->setEmailAddress(QStringLiteral("ann+horses&co@example.com"));
    hall->SendPassport();
    ASSERT_TRUE(waitFor([&] { return !hall->passportShown(); })) << GameMessage::instance()->body().toStdString();
    EXPECT_EQ(storedEmail(), QStringLiteral("ann+horses&co@example.com"));

    // A refused address keeps the dialog open with the server's reason.
    EXPECT_TRUE(GameMessage::instance()->body().contains(QLatin1String("ann+horses&co@example.com")));
    while (GameMessage::instance()->isVisible())
        GameMessage::instance()->Button1Click();
    hall->OpenPassport();
    hall->setEmailAddress(QStringLiteral("not an address"));
    hall->SendPassport();
    ASSERT_TRUE(waitFor([] { return GameMessage::instance()->isVisible() && GameMessage::currentMsg.body.contains("valid"); }));
    EXPECT_TRUE(hall->passportShown());
    EXPECT_EQ(storedEmail(), QStringLiteral("ann+horses&co@example.com"));
}
