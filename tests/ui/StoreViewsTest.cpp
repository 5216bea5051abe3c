/*
 * Shows the shop, the market and the lab in a window and feeds them canned JSON through the test's
 * HTTP double. SetUp resets the panels, gives the player money and builds the QML host; each test
 * then opens a panel, answers its request, checks the number of rows and takes a picture. Pictures
 * are compared with nothing, but one that can't be saved fails the test, and so does a QML
 * warning.
 */
#include "stable/StableFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "support/QmlHost.h"
#include "items/MarketPanel.h"
#include "items/ScienceLabPanel.h"
#include "items/ShopPanel.h"
#include "model/ItemData.h"
#include "stable/RunnerDetail.h"
#include "ui/common/PriceSlider.h"

using namespace qm;

// The shop, the market (results and a player's horse), the lab and its nag on screen, as
// pictures in QM_SHOT_DIR (or the temporary folder), with no QML warning on the way.
class StoreViewsTest : public StableFixture
{
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        ItemData::ResetCacheForTests();
        ShopPanel::ResetForTests();
        MarketPanel::ResetForTests();
        ScienceLabPanel::ResetForTests();
        gm->player->cash = 1482500;
        gm->player->cash2 = 240;
        gm->player->tokens = 3;
        // ShowQmlHost fills view and warnings and returns the error text, empty on success. The
        // ASSERT stands here and not in a helper because it leaves only the function it is in;
        // from SetUp it makes gtest skip the test body. The nag and the message dialog come last
        // in the source, so they are painted over the panels.
        const QString failed = test::ShowQmlHost(view, warnings,
            "import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "ShopPanelView {} MarketPanelView {} RunnerDetailView {} ScienceLabPanelView {}\n"
                           "ScienceNagView {} MessageDialog {} }",
            QUrl("qrc:/StoreViewsHost.qml"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    // The view is destroyed first, so no binding reacts to the resets that follow.
    void TearDown() override
    {
        view.reset();
        ShopPanel::ResetForTests();
        MarketPanel::ResetForTests();
        ScienceLabPanel::ResetForTests();
        StableFixture::TearDown();
    }
    void grab(const QString &file)
    {
        // Handling one event can post another, so a single round may leave the scene half updated.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        QString dir = qEnvironmentVariable("QM_SHOT_DIR");
        if (dir.isEmpty())
            dir = QDir::tempPath();
        QDir().mkpath(dir);
        // Saving a null image returns false, so this catches an empty grab as well as a folder
        // that can't be written to.
        EXPECT_TRUE(img.save(QDir(dir).filePath(file)));
    }
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(StoreViewsTest, ShopWithTheDaysStockAndATreatQuestion)
{
    ShopPanel *shop = ShopPanel::instance();
    shop->Init();
    // Items are numbered from si0 without a gap, five in all. They differ in type and level, and
    // the last one costs 0, so the picture also shows a free item.
    http().replyNext(R"({"si0id":"151","si0sid":"1","si0type":"3","si0level":"1","si0cost":"2500","si0desc":"A crunchy snack",
"si1id":"104","si1sid":"2","si1type":"2","si1level":"3","si1cost":"12500","si1desc":"Grips on heavy going",
"si2id":"405","si2sid":"3","si2type":"1","si2level":"1","si2cost":"40000","si2desc":"Light and fast",
"si3id":"300","si3sid":"4","si3type":"5","si3level":"1","si3cost":"90000","si3desc":"Sell horses for 7 days",
"si4id":"103","si4sid":"5","si4type":"2","si4level":"1","si4cost":"0","si4desc":"A gift for today"})");
    ASSERT_EQ(shop->rows()->count(), 5);
    grab("shop.png");
    shop->ClickCTA(0);
    // Clicking the treat in row 0 must open a question with a slider; the check also keeps the
    // next line from using a null pointer.
    ASSERT_NE(GameMessage::instance()->FindSlider(), nullptr);
    GameMessage::instance()->FindSlider()->setValue(4);
    grab("shop-treat.png");
    GameMessage::instance()->Button2Click();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(StoreViewsTest, MarketResultsAndAPlayersHorse)
{
    MarketPanel *market = MarketPanel::instance();
    market->Init();
    grab("market-empty.png");
    market->setHorseType(1);
    market->ClickSearch();
    // The three horses differ in what they leave out: the first has no name, wins or owner, and
    // only the second has breeding, strength and endurance. The rows must cope with missing keys
    // without a QML warning.
    http().replyNext(R"({"mh0id":"9001","mh0name":"","mh0breeder":"Quellmare","mh0gender":"1","mh0age":"0","mh0cost":"8000","mh0col1":"9127238","mh0col2":"3355443",
"mh1id":"9002","mh1name":"Moonbeam","mh1breeder":"Ann","mh1owner":"Ann","mh1gender":"3","mh1age":"4","mh1wins":"6","mh1dna":"1","mh1cost":"250000","mh1col1":"3355443","mh1col2":"1118481","mh1breeding":"14","mh1strength":"55","mh1endurance":"61",
"mh2id":"9003","mh2name":"Xanadu Dream","mh2breeder":"Bo","mh2gender":"2","mh2age":"2","mh2wins":"0","mh2dna":"2","mh2cost":"1500","mh2col1":"13408614","mh2col2":"16777215"})");
    ASSERT_EQ(market->rows()->count(), 3);
    grab("market-results.png");
    market->ClickItem(1);
    // Index 1 is the second row, mh1, so its id 9002 must be in the request. It is checked before
    // replyNext, which takes no URL and would not notice a wrong one.
    ASSERT_TRUE(lastUrl().contains("get-horse.php?h=9002")) << lastUrl().toStdString();
    http().replyNext(R"({"hid":"9002","hname":"Moonbeam","hbreeder":"Ann","howner":"Ann","huserid":"812","hgender":"3","hage":"4","hwins":"6","hdna":"1","hcost":"250000","hstud":"3","hcol1":"3355443","hcol2":"1118481","hbreeding":"14","hstrength":"55","hendurance":"61"})");
    ASSERT_TRUE(RunnerDetail::instance()->isVisible());
    grab("market-horse.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(StoreViewsTest, LabAndItsNag)
{
    ScienceLabPanel *lab = ScienceLabPanel::instance();
    // Init looks at vip: without it the nag appears, with it the lab fills its eleven rows. The
    // flag is therefore changed before each Init.
    gm->player->vip = false;
    lab->Init();
    ASSERT_TRUE(ScienceNag::instance()->isVisible());
    grab("lab-nag.png");
    ScienceNag::instance()->Close();
    gm->player->vip = true;
    lab->Init();
    ASSERT_EQ(lab->rows()->count(), 11);
    grab("lab.png");
    // A quote for an Evo horse's DNA test.
    RunnerPtr evo = RunnerData::GetCachedCreate(88);
    evo->breeding = 31;
    // The choice and the horse are set by hand and the answer is passed straight to ObtainedQuote,
    // so no request is involved. Both have to be in place first, as the quote itself holds nothing
    // but a number.
    lab->currentSelectionID = ScienceLabPanel::DnaTest;
    lab->selectedRunner = evo;
    lab->ObtainedQuote(Json::parse(R"({"quote":"180"})"));
    grab("lab-quote.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
