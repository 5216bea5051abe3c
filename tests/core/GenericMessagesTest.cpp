/*
 * Checks how the common fields of a server answer reach the player's data, the chat and the
 * message dialog. Answers go straight into HandleGenericMessages or, in one case, through a
 * request, and the tests then read the player, count signals or close dialogs one by one. The
 * dialog is a singleton and needs a registered view, which the fixture supplies after starting the
 * manager.
 */
#include "support/CoreFixture.h"

#include "model/PlayerData.h"
#include "ui/common/GameMessage.h"

#include <QQuickItem>

using namespace qm;

class GenericMessagesTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        content = new QQuickItem(dialogView.get());
        // The dialog gets plain pointers, while the fixture keeps ownership of the view.
        GameMessage::instance()->Register(dialogView.get(), content, nullptr);
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown, so the view still exists while the dialog is
        // reset.
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    // Closes the message on screen with its first button; returns its body.
    QString dismiss()
    {
        // Read before the click, because closing one message may bring up the next and change the
        // body.
        const QString body = GameMessage::instance()->body();
        GameMessage::instance()->Button1Click();
        return body;
    }
    std::unique_ptr<QQuickItem> dialogView;
    // Owned by dialogView as its parent, so it needs no delete of its own.
    QQuickItem *content = nullptr;
};

TEST_F(GenericMessagesTest, BalancesFlagsAndBadNumbers)
{
    PlayerData &p = *gm->player;
    // Starting values that differ from the expected ones, so a field that was not written shows
    // up.
    p.cash = 7;
    p.tokens = 3;
    int cashRefreshes = 0;
    QObject guard;
    QObject::connect(gm, &GameManager::cashChanged, &guard, [&] { ++cashRefreshes; });

    gm->HandleGenericMessages(Json::parse(R"({"cash":"1250.00","cash2":"99.99","hbucks":"12","pid":"9000000001",
        "vip":"1","agerest":"1","cname":"Veld","nextAdReward":"1700000000","token":"T1"})"));
    // Decimals are cut, not rounded: 99.99 becomes 99. The player id is larger than 32 bits can
    // hold.
    EXPECT_EQ(p.cash, 1250);
    EXPECT_EQ(p.cash2, 99);
    EXPECT_EQ(p.tokens, 12);
    EXPECT_EQ(p.id, 9000000001LL);
    EXPECT_TRUE(p.vip);
    EXPECT_EQ(p.ageRestricted, 1);
    EXPECT_EQ(p.countryName, "Veld");
    EXPECT_EQ(p.nextAdReward, 1700000000);
    EXPECT_EQ(p.auth_token, "T1");
    // Three balances changed in one answer, yet the refresh signal fires once.
    EXPECT_EQ(cashRefreshes, 1);

    // Just "1" means vip; "0" and other text clear it. The flag is set to true before each try so
    // that the clearing is visible.
    for (const char *vip : {"0", "yes"}) {
        p.vip = true;
        Json j = Json::object();
        j.add("vip", Json(vip));
        gm->HandleGenericMessages(j);
        EXPECT_FALSE(p.vip) << vip;
    }

    // Non-numbers leave the fields as they were.
    EXPECT_TRUE(gm->HandleGenericMessages(Json::parse(R"({"cash":"lots","hbucks":"x","pid":"","cid":"home"})")));
    EXPECT_EQ(p.cash, 1250);
    EXPECT_EQ(p.tokens, 12);
    EXPECT_EQ(p.id, 9000000001LL);

    // An answer with nothing in it is handled as well: it returns true, changes no balance and
    // raises no dialog.
    EXPECT_TRUE(gm->HandleGenericMessages(Json::object()));
    EXPECT_EQ(p.cash, 1250);
    EXPECT_TRUE(GameMessage::messageQueue.empty());
    EXPECT_FALSE(GameMessage::instance()->isVisible());
}

TEST_F(GenericMessagesTest, MessagesAreFilteredAndShownInOrder)
{
    gm->HandleGenericMessages(Json::parse(R"({"message":"Well done&#44; rider","msgtype":""})"));
    GameMessage *d = GameMessage::instance();
    ASSERT_TRUE(d->isVisible());
    // The entity &#44; arrives as a comma. The body can hold no-break spaces, so they are turned
    // into plain ones before comparing.
    EXPECT_EQ(d->body().replace(QChar(0x00A0), ' '), "Well done, rider");
    EXPECT_FALSE(d->headerShown());
    EXPECT_EQ(d->button1Text(), "OK");
    EXPECT_FALSE(d->button2Shown());
    dismiss();
    EXPECT_FALSE(d->isVisible());

    // Query-style answer with two of each, through the request layer.
    gm->RequestAPI("x.php");
    // Repeated keys in query text become lists, which gives two messages; closing the first shows
    // the second.
    http().replyNext("cash=5&message=first&message=second&msgtype=&msgtype=");
    EXPECT_EQ(gm->player->cash, 5);
    EXPECT_EQ(dismiss().replace(QChar(0x00A0), ' '), "first");
    EXPECT_EQ(dismiss().replace(QChar(0x00A0), ' '), "second");
    EXPECT_FALSE(d->isVisible());

    // Lists of different lengths, or no codes at all, still show every text.
    gm->HandleGenericMessages(Json::parse(R"({"message":["a","b"],"msgtype":["1"]})"));
    // Arrives while "a" is still on screen, so it must queue behind "b" although it comes from
    // another answer.
    gm->HandleGenericMessages(Json::parse(R"({"message":"c"})"));
    EXPECT_EQ(dismiss(), "a");
    EXPECT_EQ(dismiss(), "b");
    EXPECT_EQ(dismiss(), "c");
}

TEST_F(GenericMessagesTest, CountryChangeResetsChatOnlyWhenItChanges)
{
    PlayerData &p = *gm->player;
    gm->HandleGenericMessages(Json::parse(R"({"cid":"4"})"));
    EXPECT_EQ(p.countryID, 4); // no chat panel yet: only stored

    // The chat hears every country set and clears its room only on a change.
    int clears = 0, refreshes = 0;
    QObject guard;
    // The signal carries the old and the new country, and the listener compares them. Setting 4
    // again counts as a refresh but not a clear; going from 4 to 7 counts as both.
    QObject::connect(gm, &GameManager::countrySet, &guard, [&](int previous, int now) {
        clears += previous != now;
        ++refreshes;
    });

    gm->HandleGenericMessages(Json::parse(R"({"cid":"4"})"));
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(refreshes, 1);
    gm->HandleGenericMessages(Json::parse(R"({"cid":"7"})"));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(p.countryID, 7);
}
