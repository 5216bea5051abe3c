/*
 * Shows the stables, the horse panel and the trainers in a real window, while the tests drive the
 * models that StableFixture supplies. A test opens a stable or a horse, answers the request with
 * JSON built by the fixture's helpers, calls grab to let the scene catch up, and then looks items
 * up by name to check what is visible, how many were built and where they lie. The order matters:
 * items are counted or measured after a grab, because the lists build their stalls during an
 * update. QML warnings gather in one list that each test expects to be empty at its end.
 */
#include "stable/StableFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app/AppMain.h"
#include "support/QmlHost.h"

using namespace qm;

// The stables, the horse panel and the trainers on screen, driven by canned answers; each
// state is saved as a picture in the temporary folder for looking at.
class StableViewsTest : public StableFixture
{
protected:
    // The base SetUp comes first, then the window onto its models. A failed ASSERT in here makes
    // gtest skip the test body but still run TearDown, so the tests can count on a root object.
    void SetUp() override
    {
        StableFixture::SetUp();
        view = std::make_unique<QQuickView>();
        PrepareEngine(*view->engine());
        view->engine()->setOutputWarningsToStandardError(false);
        // Connected before the component is compiled, so warnings from creating the items count
        // too.
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nItem { StablesView {} RunnerDetailView {} TrainerSelectionView {} Item {} Item {} Item {} }",
                           QUrl("qrc:/StableViewsHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        // The three always-on-top layers of the main scene follow the panels.
        view->setContent(component->url(), component, component->create());
        view->resize(1280, 720);
        // Resizing the view leaves the root item as it was, since QQuickView by default follows
        // the root and not the other way round. The two sizes are therefore set together here and
        // in the tests.
        view->rootObject()->setSize(QSizeF(1280, 720));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The items bound to the fixture's models are destroyed before the base class takes those
    // models' state down.
    void TearDown() override
    {
        view.reset();
        StableFixture::TearDown();
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name);
    }
    // Walks the visual tree and counts the item itself and its descendants that carry the name and
    // are visible. Visibility in Qt Quick includes the parents', so an item under a hidden panel
    // adds nothing. Stalls a list has not built are not in the tree and are not counted either.
    int countIn(QQuickItem *item, const QString &name)
    {
        int n = item->objectName() == name && item->isVisible() ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            n += countIn(child, name);
        return n;
    }
    // One tick and one round of events let pending changes reach the items, and grabWindow then
    // renders them. The result of save is ignored, so a folder that can't be written to fails no
    // test.
    QImage grab(const QString &file)
    {
        FrameTicker::instance().advance(0.02);
        QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        img.save(QDir::temp().filePath(file));
        return img;
    }
    // A stable of six: a fed horse, a hungry one, one in a race, one at stud, a foal on the way,
    // an unnamed youngster; painted with a banner.
    Json sixHorses()
    {
        // The 8 is the size of the stable: six horses leave two stalls empty, and the stall for
        // expanding makes a row of nine.
        Json j = stableReply(8, 0, {{"pattern", "4"}, {"scol1", "3355545"}, {"scol2", "16766720"}, {"scol3", "12603456"},
                                    {"scol4", "16119285"}});
        // The extra fields are what tells the cases apart: feed 0 for the hungry horse, rid for
        // the one in a race, stud for the one at stud, age 0 with a studfarm for the foal, colored
        // 0 for the youngster.
        addHorse(j, "myh0", 100, {{"name", "Bramble Star"}, {"gender", "1"}, {"group", "2"}});
        addHorse(j, "myh1", 101, {{"name", "Copper Kettle"}, {"feed", "0"}, {"train", "0"}, {"col1", "5592405"}, {"col2", "15658734"}});
        addHorse(j, "myh2", 102, {{"name", "Night Owl"}, {"rid", "901"}, {"srid", "123"}});
        addHorse(j, "myh3", 103, {{"name", "Old Major"}, {"stud", "1"}});
        addHorse(j, "myh4", 104, {{"age", "0"}, {"studfarm", "300"}});
        addHorse(j, "myh5", 105, {{"colored", "0"}, {"age", "1"}, {"col1", "15124096"}, {"col2", "9127187"}});
        return j;
    }

    std::unique_ptr<QQuickView> view;
    // Filled through the engine's signal; gtest makes a new fixture object for each test, so it
    // starts empty.
    QStringList warnings;
};

TEST_F(StableViewsTest, StablesShowStallsHorsesAndPaint)
{
    openStables(sixHorses());
    const QImage img = grab("quellmare-stables.png");
    ASSERT_FALSE(img.isNull());
    QQuickItem *root = view->rootObject();
    ASSERT_TRUE(findIn(root, "stablesView")->isVisible());
    // Stalls exist only near the screen: on a screen wide enough for all nine, every one is built.
    view->resize(2800, 720);
    // At the 298 a stall that the test of the big stable reckons with, nine stalls take 2682 and
    // fit into 2800.
    root->setSize(QSizeF(2800, 720));
    grab("quellmare-stables-wide.png");
    // Heads look out of the stalls of horses at home only: fed, hungry, unnamed.
    EXPECT_EQ(countIn(root, "slotPortrait"), 3);
    EXPECT_EQ(countIn(root, "slotOverlay"), 3 + 3); // away horses + empty stalls (2 buy, 1 expand)
    // Empty stalls carry a banner too, so the banners add up to the whole row: 3 portraits and 6
    // overlays make 9.
    EXPECT_EQ(countIn(root, "stableBanner"), stables->slotCount());
    // Back to a width that holds about four stalls, since the arrows have work to do only when the
    // row is longer than the screen.
    view->resize(1280, 720);
    root->setSize(QSizeF(1280, 720));
    grab("quellmare-stables.png");
    EXPECT_TRUE(findIn(root, "mapButton")->isVisible());
    EXPECT_FALSE(findIn(root, "backButton")->isVisible());

    // Scrolled to the end by the arrows.
    ASSERT_TRUE(stables->rightArrowShown());
    // The arrow hides at the end of the row, and that is what ends the loop.
    while (stables->rightArrowShown())
        stables->clickRightArrow();
    grab("quellmare-stables-end.png");
    EXPECT_TRUE(stables->leftArrowShown());

    // In December the stalls wear snow and lights.
    Stables::ResetForTests();
    // The clock is set before the stables are opened again, so they are built with the December
    // date already in force.
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(12, 0)).toMSecsSinceEpoch());
    openStables(sixHorses());
    grab("quellmare-stables-december.png");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A big stable builds the stalls near the screen only, and the stalls scrolled to are built then.
TEST_F(StableViewsTest, ABigStableBuildsOnlyTheStallsNearTheScreen)
{
    // Size and number of horses are both 400, so no stall is left empty, and the expected
    // slotCount has no extra stall for expanding as the stable of eight has.
    Json reply = stableReply(400, 0, {{"pattern", "4"}, {"scol1", "3355545"}, {"scol2", "16766720"}});
    for (int i = 0; i < 400; ++i)
        addHorse(reply, "myh" + std::to_string(i), 1000 + i);
    openStables(reply);
    grab("quellmare-stables-400.png");
    QQuickItem *root = view->rootObject();
    ASSERT_EQ(stables->slotCount(), 400);
    // Each built stall has one banner, so the banners count the stalls. About 1280 / 298 = 4.3
    // stalls fit on the screen, which gives the lower bound; 20 leaves room for some built ahead,
    // yet is far from 400.
    const int built = countIn(root, "stableBanner");
    EXPECT_GE(built, 4);
    EXPECT_LE(built, 20);
    while (stables->rightArrowShown())
        stables->clickRightArrow();
    grab("quellmare-stables-400-end.png");
    // The same limit holds after the whole row has passed by, so stalls left behind must not pile
    // up.
    EXPECT_LE(countIn(root, "stableBanner"), 20);
    auto *list = qobject_cast<QQuickItem *>(findIn(root, "stableScroll"));
    ASSERT_TRUE(list);
    // The whole row is 400 * 298 = 119200 long, so 29800 is passed only if the arrows really moved
    // the list.
    EXPECT_GT(list->property("contentX").toDouble(), 100 * 298.0); // far along the row
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(StableViewsTest, HorsePanelForOwnVisitedAndUnbornHorses)
{
    openStables(sixHorses());
    stables->ClickStable(0);
    ASSERT_TRUE(detail->isVisible());
    QQuickItem *root = view->rootObject();
    grab("quellmare-horse-own.png");
    EXPECT_FALSE(findIn(root, "ownerName")->isVisible());
    // A changed stables answer (the timed reload) redraws the stalls behind the open panel.
    Json changed = sixHorses();
    // The size goes from 8 to 9, so the answer differs from the one on screen and the row gains a
    // stall.
    changed.set("stablesize", Json("9"));
    stables->GetStables("");
    http().replyMatching("get-stable-horses.php", body(changed));
    const QList<QQuickItem *> order = root->childItems();
    // Siblings of equal z are painted in child order, so the higher index means that the horse
    // panel still covers the redrawn stalls.
    EXPECT_GT(order.indexOf(findIn(root, "runnerDetailView")), order.indexOf(findIn(root, "stablesView")));

    detail->SelectTab(RunnerDetail::PedigreeTab);
    Json ped = Json::object();
    // Keys give generation and place: the parents of place n sit at places 2n and 2n + 1 one level
    // up. Thunder Road, l0h0, has 300 and 301 at l1h0 and l1h1; Willow, l0h1, has no known sire,
    // so l1h2 is left out and her dam 302 is l1h3.
    for (auto [key, id, name, sire, dam] : {std::tuple{"l0h0", 200, "Thunder Road", 300, 301}, std::tuple{"l0h1", 201, "Willow", 0, 302},
                                            std::tuple{"l1h0", 300, "Iron Duke", 0, 0}, std::tuple{"l1h1", 301, "Misty", 0, 0},
                                            std::tuple{"l1h3", 302, "Bluebell", 0, 0}}) {
        addHorse(ped, key, id, {{"name", name}, {"sire", std::to_string(sire)}, {"dam", std::to_string(dam)}});
        ped.set(std::string(key) + "hid", Json(std::to_string(id)));
    }
    Json reply = ped;
    // Set before the answer is delivered, so the horse's parents match the ids at l0h0 and l0h1
    // when the tree comes in.
    detail->runner->sire = 200;
    detail->runner->dam = 201;
    http().replyMatching("get-horse-pedigree-tree.php", body(reply));
    grab("quellmare-horse-pedigree.png");
    EXPECT_TRUE(findIn(root, "pedigreeTree")->isVisible());

    // Someone else's horse, seen in their stables.
    detail->Close();
    stables->GetFriendsStables(42, "");
    Json theirs = stableReply(3, 0, {{"stablename", "Robin's Meadow"}});
    addHorse(theirs, "myh0", 300, {{"name", "Sunny Dancer"}, {"mine", "0"}, {"uid", "42"}, {"uname", "Robin"}, {"gender", "1"}});
    // The match includes the owner's id, so this answer can't go to a request for the player's own
    // stables.
    http().replyMatching("get-stable-horses.php?u=42", body(theirs));
    grab("quellmare-stables-visiting.png");
    EXPECT_TRUE(findIn(root, "backButton")->isVisible());
    stables->ClickStable(0);
    grab("quellmare-horse-visited.png");
    EXPECT_TRUE(findIn(root, "ownerName")->isVisible());

    // A foal not yet born, opened by id.
    detail->Close();
    Json foal = Json::object();
    // A single horse's answer uses the bare prefix h, where a stable's list uses myh and a number.
    addHorse(foal, "h", 400, {{"age", "0"}, {"studfarm", "600"}, {"colored", "0"}, {"name", ""}});
    foal.set("huserid", Json("500"));
    detail->GetHorse(400);
    http().replyMatching("get-horse.php?h=400", body(foal));
    grab("quellmare-horse-foal.png");
    EXPECT_FALSE(detail->feedButton()->shown());

    trainers->Init();
    grab("quellmare-trainers.png");
    EXPECT_TRUE(findIn(root, "trainerSelectionView")->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The horse panel's form chart with runs and without, a pedigree of unknowns and a horse with
// no foals, at a wide and a tall window.
TEST_F(StableViewsTest, FormChartAndEmptyStates)
{
    // Both passes run in one fixture, so each opens the stables afresh and closes the horse panel
    // at its end. The tag keeps the pictures apart and names the window in a failure.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = size.width() > size.height() ? "wide" : "tall";
        view->resize(size);
        view->rootObject()->setSize(QSizeF(size));
        openStables(sixHorses());
        stables->ClickStable(0);
        ASSERT_TRUE(detail->isVisible());
        QQuickItem *root = view->rootObject();
        grab("quellmare-horse-info-" + tag + ".png");

        detail->SelectTab(RunnerDetail::FormTab);
        Json form = Json::object();
        form.set("horseid", Json("100"));
        const int places[][2] = {{3, 8}, {1, 10}, {5, 9}, {2, 8}, {7, 12}, {1, 6}, {4, 8}};
        for (int i = 0; i < 7; ++i) {
            const std::string f = "f" + std::to_string(i);
            // Each key is the run's prefix and the field name. For i = 1 that gives f1raceid 7193,
            // f1place 1, f1field 10, f1length 1200 and f1time 65.400000, as std::to_string writes
            // six decimals; it is also the one run with a prize.
            for (auto &[k, v] : Fields{{"raceid", std::to_string(7200 - i * 7)}, {"place", std::to_string(places[i][0])},
                                       {"field", std::to_string(places[i][1])}, {"length", std::to_string(1000 + 200 * i)},
                                       {"going", std::to_string(1 + i % 5)}, {"weather", std::to_string(i % 4)},
                                       {"time", std::to_string(58.3 + 7.1 * i)}, {"prize", i == 1 ? "4000" : "0"},
                                       {"date", "1800000000"}})
                form.set(f + k, Json(v));
        }
        // Stops the test here if selecting the tab left no request to answer, instead of failing
        // later on a chart without data.
        ASSERT_EQ(1, http().replyMatching("get-horse-form.php?h=100", body(form)));
        grab("quellmare-horse-form-" + tag + ".png");
        ASSERT_TRUE(findIn(root, "formChart"));
        EXPECT_TRUE(findIn(root, "formChart")->isVisible());
        EXPECT_FALSE(findIn(root, "formEmpty")->isVisible());
        // The page keeps inside the card.
        QQuickItem *page = findIn(root, "formPage");
        // The page's own rectangle is mapped to the root's coordinates, which makes its edges
        // comparable with the window size. The lower bound on the height matters as well, because
        // a page squeezed to nothing would pass the other two checks.
        const QRectF inCard = page->mapRectToItem(root, QRectF(0, 0, page->width(), page->height()));
        EXPECT_LE(inCard.right(), size.width()) << tag.toStdString();
        EXPECT_LE(inCard.bottom(), size.height()) << tag.toStdString();
        EXPECT_GT(page->height(), 150) << tag.toStdString();

        detail->Init(RunnerData::GetCachedCreate(101));
        detail->SelectTab(RunnerDetail::FormTab);
        // An answer with the horse's id and no f0 entry is how a horse without runs looks.
        ASSERT_EQ(1, http().replyMatching("get-horse-form.php?h=101", R"({"horseid":"101"})"));
        grab("quellmare-horse-form-empty-" + tag + ".png");
        EXPECT_TRUE(findIn(root, "formEmpty")->isVisible());
        EXPECT_FALSE(findIn(root, "formChart")->isVisible());

        detail->SelectTab(RunnerDetail::ProgenyTab);
        ASSERT_EQ(1, http().replyMatching("get-horse-progeny.php", "{}"));
        grab("quellmare-horse-no-foals-" + tag + ".png");
        EXPECT_TRUE(findIn(root, "progenyEmpty")->isVisible());

        // A sire known by name, his parents unknown; no dam at all.
        detail->runner->sire = 200;
        detail->runner->dam = 0;
        detail->SelectTab(RunnerDetail::PedigreeTab);
        Json ped = Json::object();
        addHorse(ped, "l0h0", 200, {{"name", "Iron Duke"}, {"sire", "0"}, {"dam", "0"}});
        ped.set("l0h0hid", Json("200"));
        ASSERT_EQ(1, http().replyMatching("get-horse-pedigree-tree.php", body(ped)));
        grab("quellmare-horse-pedigree-unknown-" + tag + ".png");
        // The 13 fits a tree of three generations: 2 + 4 + 8 = 14 ancestors, less the one sire
        // that is known.
        EXPECT_EQ(countIn(root, "unknownAncestor"), 13) << tag.toStdString();
        detail->Close();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
