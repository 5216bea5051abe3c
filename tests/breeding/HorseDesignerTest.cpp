/*
 * Drives the horse designer from opening to the server's answer, with a fake HTTP layer that
 * records requests and replies on demand. The designer edits a copy of the horse, and its colour
 * swatches feed that copy. Which panel is showing when it opens decides the way out: over the
 * stables OK sends the request at once, over the city hall it first asks for a token. Only a
 * successful answer closes it, after which the stables are loaded again. Colours can also be kept
 * as a favourite set in the game settings.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <memory>

#include <QQuickItem>
#include <QSignalSpy>

#include "breeding/HorseDesigner.h"
#include "core/GameSettings.h"
#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "ui/common/GameMessage.h"
#include "ui/widgets/RandomColorSelector.h"

using namespace qm;

// Designer, picker and message dialog are single shared instances, so they are reset around the
// tests; otherwise an open dialog or a rolled colour would carry over.
class HorseDesignerTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, as gm and http() come from it and gm is used a few lines below.
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        HorseDesigner::ResetForTests();
        gm->Start();
        dialogView = std::make_unique<QQuickItem>();
        // The inner item is a child of dialogView and is freed with it. dialogView itself outlasts
        // TearDown, so the dialog is reset while its items still exist.
        GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        horse = std::make_shared<RunnerData>();
        horse->id = 812;
        horse->col1 = QColor(10, 20, 30);
        horse->col5 = QColor(1, 2, 3);
        d = HorseDesigner::instance();
        // The city hall and the stables stand in; the test says which one shows.
        for (const QString &name : {QStringLiteral("CityHall"), QStringLiteral("Stables")})
            Navigator::instance()->registerPanel(
                name, PanelRoute {[](const NavArgs &) {}, {}, [this, name] { return showing == name; }});
    }
    void TearDown() override
    {
        HorseDesigner::ResetForTests();
        RandomColorSelector::ResetForTests();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    QString lastUrl() { return http().last().url.toString(); }

    std::unique_ptr<QQuickItem> dialogView;
    RunnerPtr horse;
    HorseDesigner *d = nullptr;
    QString showing = QStringLiteral("Stables");
};

TEST_F(HorseDesignerTest, NewbornFromTheStablesSendsNameAndColoursAtOnce)
{
    Navigator::instance()->open(QStringLiteral("HorseDesigner"), NavArgs::Horse(horse, 0));
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(d->renamingShown());
    EXPECT_NE(d->runner(), horse); // a working copy, the horse itself stays as it is
    d->bodyColor()->setColor(QColor::fromRgbF(1, 0.5f, 0));
    d->UpdateColors();
    EXPECT_EQ(horse->col1, QColor(10, 20, 30));
    d->setHorseName(QStringLiteral("Copper & Sage"));
    d->ClickOK();
    const QString url = lastUrl();
    // 16744192 is 255 * 65536 + 127 * 256: the half green, 127.5 of 255, is cut down to 127 and
    // not rounded up to 128.
    EXPECT_TRUE(url.contains(QStringLiteral("name-horse.php?h=812&col1=16744192&col2="))) << url.toStdString();
    EXPECT_FALSE(url.contains(QStringLiteral("rename"))) << url.toStdString();
    // The name holds an & on purpose: unescaped it would end the form field after "Copper ". Both
    // usual spellings of a space are accepted.
    EXPECT_TRUE(http().last().body.contains("name=Copper%20%26%20Sage") || http().last().body.contains("name=Copper+%26+Sage"))
        << http().last().body.toStdString();
    EXPECT_FALSE(GameMessage::instance()->isVisible());
}

TEST_F(HorseDesignerTest, FromTheCityHallAsksForATokenFirst)
{
    showing = QStringLiteral("CityHall");
    d->Init(horse, 0);
    EXPECT_TRUE(d->renamingShown());
    const size_t before = http().sent().size();
    d->ClickOK();
    EXPECT_EQ(http().sent().size(), before); // nothing before YES
    ASSERT_TRUE(GameMessage::instance()->isVisible());
    EXPECT_EQ(GameMessage::currentMsg.header, QStringLiteral("Use Token?"));
    EXPECT_EQ(GameMessage::currentMsg.body, QStringLiteral("Use <sprite name=tokens>1 to rename your horse?"));
    // The first button is YES. Only now does the request leave, marked with rename=1, which the
    // newborn's request lacks.
    GameMessage::instance()->Button1Click();
    EXPECT_TRUE(lastUrl().contains(QStringLiteral("name-horse.php?rename=1&h=812&col1="))) << lastUrl().toStdString();
}

TEST_F(HorseDesignerTest, OnlySuccessClosesAndReloadsTheStables)
{
    NavRecorder detail;
    detail.add(QStringLiteral("RunnerDetail"));
    // Makes the horse's detail panel count as open, so that closing it can be counted after the
    // success.
    detail.shown = true;
    QSignalSpy named(d, &HorseDesigner::horseNamed);
    d->Init(horse, 0);
    d->ClickOK();
    // An answer without success leaves the designer open and sends no horseNamed, so the player
    // can try another name.
    http().replyNext(R"({"message":"That name is already taken."})");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(named.count(), 0);
    d->ClickOK();
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(named.count(), 1);
    EXPECT_EQ(detail.closes, 1);
    // The latest request is no longer the naming but the reload that follows it.
    EXPECT_TRUE(lastUrl().contains(QStringLiteral("get-stable-horses.php"))) << lastUrl().toStdString();
}

TEST_F(HorseDesignerTest, NameIsLimitedAndRandomNameFillsIt)
{
    d->Init(horse, 0);
    d->setHorseName(QString(50, QLatin1Char('x')));
    EXPECT_EQ(d->horseName().size(), 35);
    d->ClickRandomName();
    EXPECT_TRUE(lastUrl().contains(QStringLiteral("random-name.php")));
    // Clicking only sends the request; the field is filled when the answer arrives.
    http().replyNext(R"({"hname":"Meadow Lark"})");
    EXPECT_EQ(d->horseName(), QStringLiteral("Meadow Lark"));
    d->Close();
    d->Init(horse, 0);
    EXPECT_TRUE(d->horseName().isEmpty()); // every opening starts blank
}

TEST_F(HorseDesignerTest, FavouriteColoursRoundTripAndBadSetsAreIgnored)
{
    d->Init(horse, 0);
    EXPECT_FALSE(d->loadFavouriteShown());
    d->bodyColor()->setColor(QColor(0xab, 0xcd, 0xef));
    d->hairColor()->setColor(QColor(1, 2, 3));
    d->saddleColor()->setColor(QColor(255, 0, 0));
    d->numberColor()->setColor(QColor(0, 0, 0));
    d->UpdateColors();
    d->clickSaveColours();
    GameSettings *s = gm->gameSettings;
    EXPECT_EQ(s->savedColors, QStringLiteral("#ABCDEF #010203 #FF0000 #000000"));
    // Four colours of seven characters and three spaces: 4 * 7 + 3 = 31.
    EXPECT_EQ(s->savedColors.size(), 31);
    EXPECT_TRUE(d->loadFavouriteShown());

    d->Init(horse, 0); // the horse's own colours again
    EXPECT_TRUE(d->loadFavouriteShown());
    EXPECT_EQ(d->col1(), QColor(10, 20, 30));
    d->loadSavedColours();
    EXPECT_EQ(d->col1(), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(d->bodyColor()->color(), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(d->col5(), QColor(1, 2, 3)); // not editable here

    d->Init(horse, 0);
    // Three colours where four are needed: the whole set is refused, and even the readable first
    // one is not applied.
    s->savedColors = QStringLiteral("#ABCDEF #010203 #FF0000");
    d->loadSavedColours();
    EXPECT_EQ(d->col1(), QColor(10, 20, 30));
    // With four parts the set is taken colour by colour. The second and fourth cannot be read, so
    // those two keep the horse's own colours while the first and third change.
    s->savedColors = QStringLiteral("#ABCDEF nonsense #FF0000 #00000G");
    d->loadSavedColours();
    EXPECT_EQ(d->col1(), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(d->col2(), horse->col2);
    EXPECT_EQ(d->col3(), QColor(255, 0, 0));
    EXPECT_EQ(d->col4(), horse->col4);
}

TEST_F(HorseDesignerTest, PickerAndRandomReachTheVisibleDesignerOnly)
{
    d->Init(horse, 0);
    RandomColorSelector *picker = RandomColorSelector::instance();
    // Opens the picker on behalf of the saddle swatch, so its OK goes to col3 and to no other
    // colour.
    d->saddleColor()->ClickColor();
    ASSERT_TRUE(picker->isVisible());
    picker->setHexCode(QStringLiteral("ff8000"));
    picker->ClickOK();
    EXPECT_EQ(d->col3(), QColor(255, 128, 0));
    // Rolling a swatch reaches the designer by itself, with no call to UpdateColors.
    d->numberColor()->Random();
    EXPECT_EQ(d->col4(), d->numberColor()->color());
    d->Close();
    EXPECT_TRUE(picker->colors().isEmpty()); // the next picker rolls new colours
    const QColor before = d->col1();
    d->bodyColor()->Random();
    EXPECT_EQ(d->col1(), before); // a hidden designer is not told
}
