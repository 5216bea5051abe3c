/*
 * Shows the race list and the race notice above the stables and checks the drawn result. For each
 * of two window sizes the test loads the view, fills the stables from a hand-made reply, opens the
 * list and answers its request first with four races and then with none. The notice gets its races
 * by a direct call instead, and its card has to lie inside the window. At the end of a pass the
 * view, the notice, the stables and the warnings are cleared, so that the second size starts
 * afresh.
 */
#include "racepanels/RacePanelFixture.h"

#include <memory>

#include <QDir>
#include <QQuickItem>
#include <QQuickView>

#include "race/MyRacesPanel.h"
#include "race/RaceNotice.h"
#include "support/QmlHost.h"

using namespace qm;

// The my-races list (with races and empty) and the race notice over the stables, wide and tall.
// Any QML warning fails; the pictures go to QM_SHOT_DIR (or a temporary folder) for a look.
class MyRacesViewsTest : public RacePanelFixture
{
protected:
    // No view is created here, because the test loads one for each window size through load().
    void SetUp() override
    {
        RacePanelFixture::SetUp();
        MyRacesPanel::instance()->ResetForTests();
        RaceNotice::instance()->ResetForTests();
    }
    void TearDown() override
    {
        view.reset();
        MyRacesPanel::instance()->ResetForTests();
        RaceNotice::instance()->ResetForTests();
        RacePanelFixture::TearDown();
    }
    // Has to return void, because gtest's ASSERT_ macros leave the function with a plain return.
    void load(QSize size)
    {
        const QString failed = test::ShowQmlHost(view, warnings,
            "import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
            "Item { anchors.fill: parent\nStablesView {}\nMyRacesView {}\n"
            // the always-on-top layers of the panel layer
            "Item {}\nItem {}\nItem {} }\n"
            "RaceNoticeView {} }",
            QUrl("qrc:/MyRacesHost.qml"), size);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    QImage shot(const QString &name)
    {
        // Handling one event may post another, as when a binding changes the layout, so three
        // rounds run before the window is grabbed.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        QString dir = qEnvironmentVariable("QM_SHOT_DIR");
        if (dir.isEmpty())
            dir = QDir::temp().filePath("quellmare-shots");
        QDir().mkpath(dir);
        img.save(QDir(dir).filePath(name + ".png"));
        return img;
    }
    // The first shown item of that name. Repeater rows hang under the column they are drawn in,
    // not under the view's objects.
    static QQuickItem *findItem(QQuickItem *in, const QString &name)
    {
        return test::FindItem(in, name, true);
    }
    // Counts distinct colours on every ninth pixel in both directions, 143 by 80 samples for a
    // 1280x720 image. A blank or single-coloured picture gives 1, so the result tells whether
    // something was drawn at all.
    static int colours(const QImage &img)
    {
        QSet<QRgb> set;
        for (int y = 0; y < img.height(); y += 9)
            for (int x = 0; x < img.width(); x += 9)
                set.insert(img.pixel(x, y));
        return int(set.size());
    }
    // Puts three horses with the ids 41, 42 and 43 in a stable of size 4 and shows it without a
    // request. The coat colour moves by a fixed step, 0x8a4f2a, 0xaa7f3a and 0xcaaf4a, and is sent
    // as decimal text like the other numbers.
    void stables()
    {
        Json j = Json::object();
        j.set("stablesize", Json("4"));
        const char *names[] = {"Copper Kettle", "Brass Bell", "Ashfoot"};
        for (int i = 0; i < 3; ++i) {
            const std::string p = "myh" + std::to_string(i);
            for (auto &[k, v] : Fields {{"id", std::to_string(41 + i)}, {"name", names[i]}, {"age", "4"},
                     {"gender", std::to_string(1 + i % 2)}, {"breeding", "8"}, {"uid", "500"},
                     {"colored", "1"}, {"col1", std::to_string(0x8a4f2a + i * 0x203010)}, {"col2", "2759184"},
                     {"feed", "1"}, {"train", "0"}})
                j.set(p + k, Json(v));
        }
        // Ties the first horse to race 9101, the same id that the test gives its first race in the
        // list and in the notice.
        j.set("myh0rid", Json("9101"));
        j.set("myh0srid", Json("101"));
        Stables::instance()->GetStablesReturn(j);
        Stables::instance()->show();
    }
    // Writes one race with one entered horse under the keys r0..., r1... and so on, so each call
    // on the same object needs its own n. A negative toStart stands for a race already run: the
    // test pairs -600 and -4000 with status 4. Place and prize stay 0 where there is no result
    // yet.
    static void addMine(Json &j, int n, qint64 id, int status, int toStart, qint64 country,
        const char *countryName, const char *horse, int place = 0, qint64 prize = 0)
    {
        const std::string p = "r" + std::to_string(n);
        for (const auto &[k, v] : Fields {{"raceid", std::to_string(id)}, {"sraceid", std::to_string(id)},
                 {"trackname", "Fenmoor Park"}, {"racelength", "1600"}, {"horses", "10"},
                 {"trackcondition", "2"}, {"status", std::to_string(status)}, {"spec1", "1"}, {"spec2", "0"},
                 {"prize1", "5000"}, {"prize2", "2000"}, {"prize3", "1000"},
                 {"timetorace", std::to_string(toStart)}, {"countryid", std::to_string(country)},
                 {"countryname", countryName}, {"e0id", "41"}, {"e0name", horse},
                 {"e0place", std::to_string(place)}, {"e0prize", std::to_string(prize)}})
            j.set(p + k, Json(v));
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(MyRacesViewsTest, ListEmptyListAndNoticeOverTheStables)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        const QString tag = size.width() > size.height() ? "wide" : "tall";
        load(size);
        stables();

        MyRacesPanel *panel = MyRacesPanel::instance();
        panel->Init();
        Json j = Json::object();
        addMine(j, 0, 9101, 2, 95, 3, "Lowmarsh", "Copper Kettle");
        addMine(j, 1, 9202, 1, 1900, 8, "Farland", "Ashfoot");
        addMine(j, 2, 8999, 4, -600, 3, "Lowmarsh", "Brass Bell", 1, 5000);
        addMine(j, 3, 8871, 4, -4000, 3, "Lowmarsh", "Copper Kettle", 6);
        // The reply can be given only after Init, which sends the request it answers.
        http().replyMatching("get-my-races.php", body(j));
        const QImage list = shot("myraces-" + tag);
        EXPECT_GT(colours(list), 20);
        QQuickItem *root = view->rootObject();
        auto *replay = findItem(root, "replayButton");
        ASSERT_TRUE(replay);
        EXPECT_TRUE(replay->isVisible());

        // Opening the list again while it is still filled shows that an empty reply clears the
        // earlier rows and brings up the empty text.
        panel->Init();
        http().replyMatching("get-my-races.php", body(Json::object()));
        shot("myraces-empty-" + tag);
        auto *empty = findItem(root, "myRacesEmpty");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible());
        panel->Close();

        // The notice over the stables, clear of the stalls' buttons at the top.
        Json soon = Json::object();
        addMine(soon, 0, 9101, 2, 30, 3, "Lowmarsh", "Copper Kettle");
        RaceNotice::instance()->GotMyRaces(soon);
        ASSERT_TRUE(RaceNotice::instance()->isVisible());
        shot("notice-stables-" + tag);
        auto *card = findItem(root, "raceNoticeCard");
        ASSERT_TRUE(card);
        // The card's rectangle is taken in scene coordinates because its own x and y are relative
        // to its parent. The scene has the window's size, so left, right and bottom can be
        // compared with it directly.
        const QRectF at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        EXPECT_GE(at.left(), 0);
        EXPECT_LE(at.right(), size.width());
        EXPECT_LE(at.bottom(), size.height());
        Json abroad = Json::object();
        addMine(abroad, 0, 9202, 2, 25, 8, "Farland", "Ashfoot");
        // Without this reset the notice would still hold the race at home, and the picture might
        // not show the one in the other country.
        RaceNotice::instance()->ResetForTests();
        RaceNotice::instance()->GotMyRaces(abroad);
        shot("notice-abroad-" + tag);

        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        view.reset();
        RaceNotice::instance()->ResetForTests();
        Stables::ResetForTests();
        // Cleared only after the check above, so each pass answers for its own warnings.
        warnings.clear();
    }
}
