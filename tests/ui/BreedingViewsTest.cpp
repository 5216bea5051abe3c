/*
 * Shows the stud farm, the stable painter and the saddle designer in one host scene, together with
 * the panels they open on top of themselves. Each test opens the stables with a canned answer,
 * opens its panel by name through the navigator, then calls the panel's methods and answers the
 * requests they cause. What is on screen is checked by object name, and grab() moves time on
 * before it takes each picture. The panels are singletons, so SetUp resets them before the scene
 * is built.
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
#include "breeding/SaddleDesigner.h"
#include "model/ItemData.h"
#include "breeding/StablePainter.h"
#include "breeding/StudFarmPanel.h"
#include "stable/HorsePicker.h"
#include "ui/widgets/RandomColorSelector.h"

using namespace qm;

// The stud farm, the picker for a mare and the stable painter over the stables, on screen with
// canned answers; each state is saved in the temporary folder for looking at.
class BreedingViewsTest : public StableFixture
{
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        StudFarmPanel::instance()->ResetForTests();
        StablePainter::instance()->ResetForTests();
        HorseList::instance()->ResetForTests();
        RandomColorSelector::ResetForTests();
        qm::WireGame();
        gm->player->cash = 182450;
        gm->player->cash2 = 36;
        gm->player->tokens = 4;
        // Order matters in this host: siblings are drawn in the order listed until a panel is
        // raised. The message dialog and two empty items come last, as the three layers that
        // raised panels stay below.
        const QString failed = test::ShowQmlHost(view, warnings,
            "import QtQuick\nimport Quellmare\nItem { StablesView {} RunnerDetailView {} StudFarmView {} "
            "StablePainterView {} SaddleDesignerView {} HorsePickerView {} RandomColorSelectorView {} "
            "MessageDialog {} Item {} "
            "Item {} }",
            QUrl("qrc:/BreedingViewsHost.qml"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    void TearDown() override
    {
        // The window goes before the panels are reset, so no view reacts to the resets, and while
        // the warnings list its handler writes to still exists.
        view.reset();
        StudFarmPanel::instance()->ResetForTests();
        StablePainter::instance()->ResetForTests();
        HorseList::instance()->ResetForTests();
        StableFixture::TearDown();
    }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name);
    }
    int countIn(QQuickItem *item, const QString &name)
    {
        // A hidden parent makes its children report as not visible, so items inside a closed panel
        // add nothing. The search goes on below a match, so nested items of the same name count
        // too.
        int n = item->objectName() == name && item->isVisible() ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            n += countIn(child, name);
        return n;
    }
    QImage grab(const QString &file)
    {
        // The tests' ticker is manual, so nothing moves by itself. Three steps of 0.02 give 0.06
        // seconds, and the events handled after each let bindings and layout catch up before the
        // picture.
        for (int i = 0; i < 3; ++i) {
            FrameTicker::instance().advance(0.02);
            QCoreApplication::processEvents();
        }
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }
    Json stallions()
    {
        Json j = Json::object();
        // The columns are id, name, breeding, cost, dna, owner and age, as text except the id,
        // since the answer carries strings. The tests pick by row, counted from 0: row 0 has dna
        // "1", and row 3 is the player's own with dna "0".
        const std::tuple<qint64, const char *, const char *, const char *, const char *, const char *,
            const char *>
            rows[] = {
                {27, "Midnight Comet", "14", "12500", "1", "Robin", "4"},
                {31, "Copper Baron", "12", "8800", "0", "Ada", "7"},
                {44, "Silver Lining", "15", "24000", "1", "Quellmare", "3"},
                {52, "Old Major", "10", "0", "0", "me", "9"},
                {61, "Thistle Down", "13", "9900", "0", "Jun", "5"},
                {77, "Bright Spark", "16", "42000", "1", "Robin", "6"},
            };
        int i = 0;
        for (auto [id, name, ped, cost, dna, owner, age] : rows) {
            // The conversion to std::string makes this compare the letters; two plain char
            // pointers would compare addresses.
            const bool mine = std::string(owner) == "me";
            addHorse(j, "sth" + std::to_string(i++), id,
                {{"name", name}, {"breeding", ped}, {"cost", cost}, {"dna", dna}, {"uname", owner},
                    {"mine", mine ? "1" : "0"}, {"uid", mine ? "500" : "42"}, {"age", age}, {"group", "2"},
                    {"races", "23"}, {"wins", "7"}, {"places", "5"}, {"shows", "3"}, {"prize", "184500"},
                    {"col1", std::to_string(0x6b4423 + i * 0x101010)}, {"col2", "2759184"},
                    {"col3", "12603456"}});
        }
        return j;
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(BreedingViewsTest, StudFarmSearchResultsAndAStallion)
{
    openStables(stableReply(5, 3));
    RunnerPtr mare = horse(100);
    mare->name = "Bramble Star";
    // Gender 1 is the value the rows of the mares' answer carry too.
    mare->gender = 1;
    StudFarmPanel *farm = StudFarmPanel::instance();
    Navigator::instance()->open("StudFarmPanel", NavArgs::Horse(mare));
    QQuickItem *root = view->rootObject();
    grab("quellmare-studfarm-search.png");
    EXPECT_TRUE(findIn(root, "studSearch")->isVisible());
    EXPECT_FALSE(findIn(root, "studResults")->isVisible());

    // The horse type drop-down, open.
    QQuickItem *types = findIn(findIn(root, "ddHorseType"), "choiceBox");
    ASSERT_TRUE(types);
    // The popup is no child item of the box, so FindItem cannot reach it. It is read as a property
    // and opened by method name, which needs no private header.
    QObject *popup = types->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    grab("quellmare-studfarm-dropdown.png");
    QMetaObject::invokeMethod(popup, "close");

    farm->ClickSearch();
    // The search must already have sent its request, as the answer is matched against what is
    // waiting.
    ASSERT_EQ(1, http().replyMatching("get-stud-horses.php", body(stallions())));
    grab("quellmare-studfarm-results.png");
    EXPECT_TRUE(findIn(root, "studResults")->isVisible());
    // One standing for each of the six rows in stallions().
    EXPECT_EQ(countIn(root, "studStanding"), 6);
    // The display stays hidden until a stallion is picked from the results.
    EXPECT_FALSE(findIn(root, "runnerDisplay")->isVisible());

    farm->ClickItem(0);
    grab("quellmare-studfarm-stallion.png");
    EXPECT_TRUE(findIn(root, "runnerDisplay")->isVisible());
    EXPECT_TRUE(findIn(root, "dnaIcon")->isVisible());
    // More information: the horse panel over the farm; closing it comes back to the farm.
    farm->ClickMoreInfo();
    Json one = Json::object();
    addHorse(one, "h", 27, {{"name", "Midnight Comet"}, {"mine", "0"}, {"uid", "42"}, {"uname", "Robin"}});
    // The 27 is the id in row 0, so this also proves that ClickItem(0) picked Midnight Comet.
    ASSERT_EQ(1, http().replyMatching("get-horse.php?h=27", body(one)));
    grab("quellmare-studfarm-more-info.png");
    const QList<QQuickItem *> order = root->childItems();
    // The order of child items is the drawing order. The host lists the detail view at 1 and the
    // farm at 2, so this holds only if opening the details raised them over the farm.
    EXPECT_GT(order.indexOf(findIn(root, "runnerDetailView")), order.indexOf(findIn(root, "studFarmView")));
    detail->Close();
    EXPECT_TRUE(farm->isVisible());
    farm->ClickItem(3);
    grab("quellmare-studfarm-own-stallion.png");
    EXPECT_FALSE(findIn(root, "dnaIcon")->isVisible());

    // From the map: the mare is picked after the stallion.
    farm->Close();
    farm->Close();
    // No horse in the arguments this time, so accepting a stallion has to ask the server for mares
    // before it can go on.
    Navigator::instance()->open("StudFarmPanel", NavArgs {});
    farm->setEvo(true);
    grab("quellmare-studfarm-evo-search.png");
    farm->ClickSearch();
    // The new search sends its own request; the earlier answer is not used again.
    ASSERT_EQ(1, http().replyMatching("get-stud-horses.php", body(stallions())));
    farm->ClickItem(1);
    farm->ClickAccept();
    Json mares = Json::object();
    addHorse(
        mares, "myh0", 300, {{"name", "Daisy Chain"}, {"gender", "1"}, {"age", "4"}, {"breeding", "11"}});
    addHorse(mares, "myh1", 301, {{"name", "Clover Hill"}, {"gender", "1"}, {"age", "2"}, {"breeding", "9"}});
    ASSERT_EQ(1, http().replyMatching("get-breedable-mares.php", body(mares)));
    grab("quellmare-studfarm-mare-picker.png");
    EXPECT_TRUE(HorseList::instance()->isVisible());
    // Picks the first mare, Daisy Chain, which leads to the question in the next picture.
    HorseList::instance()->ClickItem(0);
    grab("quellmare-studfarm-confirm.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(BreedingViewsTest, PainterOverTheStables)
{
    openStables(stableReply(8, 4,
        {{"pattern", "3"}, {"scol1", "3355545"}, {"scol2", "16766720"}, {"scol3", "12603456"},
            {"scol4", "16119285"}}));
    Navigator::instance()->open("StablePainter");
    QQuickItem *root = view->rootObject();
    grab("quellmare-painter-open.png");
    EXPECT_TRUE(findIn(root, "stablePainterView")->isVisible());
    StablePainter *painter = StablePainter::instance();
    painter->col1()->setColor(QColor(0x2e, 0x7d, 0x32));
    painter->col2()->setColor(QColor(0xff, 0xf1, 0x76));
    painter->col3()->setColor(QColor(0x1e, 0x3a, 0x8a));
    painter->col4()->setColor(QColor(0xff, 0xff, 0xff));
    // Nothing is confirmed yet: the picture below shows the new pattern and colours as a preview
    // only.
    painter->SelectPattern(5);
    grab("quellmare-painter-preview.png");
    painter->col1()->ClickColor();
    grab("quellmare-painter-picker.png");
    // The colour picker is one panel shared by all the colour fields; it is closed before the
    // painter's own button is pressed.
    RandomColorSelector::instance()->Close();
    painter->ClickOK();
    grab("quellmare-painter-confirm.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(BreedingViewsTest, SaddleDesignerPreviewsTheColours)
{
    openStables(stableReply(4, 2));
    // The test keeps its own pointer to the item it hands to the designer, so it can read the
    // designer's changes straight from it below.
    auto saddle = std::make_shared<ItemData>();
    saddle->itemID = 401;
    saddle->itemType = ItemData::Saddle;
    saddle->itemName = "Racing Saddle";
    saddle->special1 = 0xd63a2f;
    saddle->special2 = 0xffffff;
    saddle->special3 = 0xffd23f;
    Navigator::instance()->open("SaddleDesigner", NavArgs::Item(saddle));
    QQuickItem *root = view->rootObject();
    grab("quellmare-saddle-designer.png");
    EXPECT_TRUE(findIn(root, "saddleDesignerView")->isVisible());
    SaddleDesigner::instance()->saddleColor()->setColor(QColor(0x1e, 0x3a, 0x8a));
    SaddleDesigner::instance()->saddleAltColor()->setColor(QColor(0xff, 0xf1, 0x76));
    SaddleDesigner::instance()->numberColor()->setColor(QColor(0xff, 0xff, 0xff));
    SaddleDesigner::instance()->UpdateColors();
    grab("quellmare-saddle-designer-blue.png");
    // The three parts of the colour are packed as red, green, blue: 0x1e, 0x3a and 0x8a give
    // 0x1e3a8a, or 1981066. The field held 0xd63a2f before, so the designer has written to the
    // very item it was given.
    EXPECT_EQ(saddle->special1, 0x1e3a8a);
    // The item icon follows: the number in special2, the picture in the saddle's colours.
    ASSERT_TRUE(findIn(root, "saddleIcon")->isVisible());
    QObject *icon = SaddleDesigner::instance()->icon();
    // This is the pick made through saddleAltColor(), not the white given to numberColor().
    EXPECT_EQ(icon->property("numberColor").value<QColor>(), QColor(0xff, 0xf1, 0x76));
    // The picture's address carries the saddle colour as lower-case hex, so a new colour means a
    // new address.
    EXPECT_TRUE(icon->property("pictureSource").toString().contains("1e3a8a"))
        << icon->property("pictureSource").toString().toStdString();
    SaddleDesigner::instance()->Close();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
