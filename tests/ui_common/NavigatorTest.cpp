#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <memory>

#include <QQuickItem>
#include <QSignalSpy>

#include "model/PlayerData.h"
#include "platform/Tweens.h"
#include "race/Races.h"
#include "stable/RunnerDetail.h"
#include "stable/StableListItem.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "world/MapPanel.h"

using namespace qm;

class NavigatorTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        nav = Navigator::instance();
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        Races::instance()->ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        MapPanel::ResetForTests();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    std::unique_ptr<QQuickItem> dialogView;
    Navigator *nav = nullptr;
};

TEST_F(NavigatorTest, EveryRegisteredPanelOpensByNameAndCloseAllPanelsClosesThemAll)
{
    const QStringList names = nav->registeredPanels();
    for (const char *n : {"MapPanel", "Stables", "RunnerDetail", "TrainerSelection", "RaceList", "BettingPanel",
                          "HorseList", "RaceResults", "Races", "SettingsPanel"})
        EXPECT_TRUE(names.contains(n)) << n;

    QSignalSpy soon(nav, &Navigator::comingSoon);
    for (const QString &name : names) {
        EXPECT_TRUE(nav->open(name, NavArgs::Id(7))) << name.toStdString();
        // Panels that fetch first show with their answer; an empty one is enough.
        while (http().replyNext("{}")) {
        }
    }
    EXPECT_EQ(soon.count(), 0);
    QStringList open;
    for (const QString &name : names)
        if (nav->isOpen(name))
            open << name;
    // The panels that could show without real data did.
    for (const char *n : {"Stables", "HorseList", "TrainerSelection", "SettingsPanel", "RaceResults"})
        EXPECT_TRUE(open.contains(n)) << n << " open: " << open.join(' ').toStdString();

    MapPanel::instance()->CloseAllPanels();
    for (const QString &name : names) {
        if (Navigator::ClosableNames().contains(name)) {
            EXPECT_FALSE(nav->isOpen(name)) << name.toStdString();
        }
    }
    EXPECT_TRUE(MapPanel::instance()->isVisible());
    // Every closable name the game has is one the sweep knows; the items tab closes with the
    // horse panel it lives in, and "TeamInvite" is a request, no panel.
    for (const QString &name : names) {
        if (name != "MapPanel" && name != "SettingsPanel" && name != "EquipmentPanel" && name != "TeamInvite") {
            EXPECT_TRUE(Navigator::ClosableNames().contains(name)) << name.toStdString();
        }
    }
}

TEST_F(NavigatorTest, AnUnregisteredNameShowsComingSoon)
{
    // Stand-ins for places not built: the shop and the market, unregistered.
    nav->unregisterPanel("ShopPanel");
    nav->unregisterPanel("MarketPanel");
    QSignalSpy soon(nav, &Navigator::comingSoon);
    EXPECT_FALSE(nav->open("ShopPanel"));
    ASSERT_EQ(soon.count(), 1);
    EXPECT_EQ(soon.at(0).at(0).toString(), "ShopPanel");
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    // The dialog keeps the last two words together with a no-break space.
    EXPECT_EQ(GameMessage::instance()->body().replace(QChar(0xa0), ' '), Navigator::ComingSoonText("ShopPanel"));
    EXPECT_FALSE(nav->isOpen("ShopPanel"));
    EXPECT_FALSE(nav->close("ShopPanel"));

    // The empty stall's "Buy Horse" names the market.
    GameMessage::instance()->Button1Click();
    soon.clear();
    gm->player->stableSize = 3;
    nav->open("Stables");
    http().replyMatching("get-stable-horses.php", R"({"stablesize":"3"})");
    ASSERT_TRUE(Stables::instance()->isVisible());
    Stables::instance()->slotAt(0)->ClickStable();
    ASSERT_EQ(soon.count(), 1);
    EXPECT_EQ(soon.at(0).at(0).toString(), "MarketPanel");
}

TEST_F(NavigatorTest, ArgumentsReachThePanelAndLinksOpenByVerb)
{
    NavRecorder panels;
    panels.add(QStringList {"StudFarmPanel", "PlayerProfile"});
    auto mare = std::make_shared<RunnerData>();
    nav->open("StudFarmPanel", NavArgs::Horse(mare, 2));
    nav->openWith("PlayerProfile", {{"id", 9000000001LL}, {"tab", "friends"}});
    ASSERT_EQ(panels.calls.size(), 2u);
    EXPECT_EQ(panels.calls[0].args.horse, mare);
    EXPECT_EQ(panels.calls[0].args.mode, 2);
    EXPECT_EQ(panels.calls[1].args.id, 9000000001LL);
    EXPECT_EQ(panels.calls[1].args.extra.value("tab").toString(), "friends");

    EXPECT_TRUE(nav->followLink("event:ViewUser 12"));
    EXPECT_EQ(panels.last("PlayerProfile")->args.id, 12);
    EXPECT_FALSE(nav->followLink("event:ViewUser twelve"));
    EXPECT_FALSE(nav->followLink("event:Dance 3"));
    EXPECT_EQ(panels.count("PlayerProfile"), 2);

    // A second registration replaces the first; the sweep asks is-open before it closes.
    int closes = 0;
    nav->registerPanel("PlayerProfile", PanelRoute {[](const NavArgs &) {}, [&] { ++closes; }, [] { return false; }});
    nav->closeAll();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(panels.closes, 1); // the stud farm was open
}
