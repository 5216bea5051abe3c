/*
 * Drives the horse panel against the fake server and checks what its form, progeny and pedigree
 * pages show for full, empty and late answers. A test hands a record to Init, picks a page with
 * SelectTab, which asks the server for that page's data, and then feeds a hand-built answer
 * through http().replyMatching before it reads the page. That order is needed: an answer can only
 * be matched to a request that is already out. makeHorse supplies the record and addRun writes the
 * numbered runs of a form answer.
 */
#include "StableFixture.h"

#include "util/Utils.h"

using namespace qm;

// The horse panel's form page and the empty states of its progeny and pedigree pages.
class RunnerDetailFormTest : public StableFixture
{
protected:
    // Create must be given the same "h" prefix that addHorse wrote the keys under; the fields in f
    // replace the defaults of addHorse.
    RunnerPtr makeHorse(qint64 id, Fields f = {})
    {
        Json j = Json::object();
        addHorse(j, "h", id, std::move(f));
        return RunnerData::Create("h", j, false, false);
    }
    // One run under "f" + i, as our server writes it.
    static void addRun(Json &j, int i, qint64 race, int place, int field, Fields extra = {})
    {
        Fields f = {{"raceid", std::to_string(race)}, {"place", std::to_string(place)}, {"field", std::to_string(field)},
                    {"length", "1600"}, {"going", "2"}, {"weather", "1"}, {"time", "98.42"}, {"prize", "0"},
                    {"date", "1800000000"}};
        // The extras go over the defaults before anything is written, so {"prize", "1200"}
        // replaces "0" and the answer holds one value per key.
        for (auto &[k, v] : extra)
            f[k] = v;
        // Run 0 becomes f0raceid, f0place, f0field and so on, beside the unnumbered horseid.
        for (auto &[k, v] : f)
            j.set("f" + std::to_string(i) + k, Json(v));
    }
    RunnerDetailForm *form() { return detail->formPage(); }
};

TEST_F(RunnerDetailFormTest, TheLastRunsDrawnOldestLeftNewestRight)
{
    detail->Init(makeHorse(100));
    EXPECT_EQ(0u, http().sent().size()) << "the form is fetched with its page, not with the panel";
    detail->SelectTab(RunnerDetail::FormTab);
    EXPECT_TRUE(detail->formShown());
    EXPECT_FALSE(detail->infoShown());
    EXPECT_TRUE(form()->loading());
    EXPECT_TRUE(lastUrl().contains("get-horse-form.php?h=100")) << lastUrl().toStdString();

    Json j = Json::object();
    j.set("horseid", Json("100"));
    addRun(j, 0, 7123, 2, 8, {{"prize", "1200"}, {"time", "61.5"}}); // the newest
    addRun(j, 1, 7001, 1, 6, {{"going", "5"}, {"weather", "3"}});
    addRun(j, 2, 6900, 9, 8);  // a place outside its field: left out
    addRun(j, 3, 6800, 8, 8);
    ASSERT_EQ(1, http().replyMatching("get-horse-form.php", body(j)));

    EXPECT_FALSE(form()->loading());
    EXPECT_EQ("", form()->emptyText());
    const QVariantList points = form()->points();
    ASSERT_EQ(3, points.size());
    struct Expect
    {
        int place, field;
        double height;
        QString label;
        int kind;
    };
    // The answer lists the runs newest first and the points come out reversed. The height is
    // (field - place + 1) / field: 8th of 8 gives 1/8, 1st of 6 gives 6/6, 2nd of 8 gives 7/8.
    const Expect expected[] = {{8, 8, 1.0 / 8, "8th", 2}, {1, 6, 1.0, "1st", 0}, {2, 8, 7.0 / 8, "2nd", 1}};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap p = points[i].toMap();
        EXPECT_EQ(expected[i].place, p["place"].toInt()) << i;
        EXPECT_EQ(expected[i].field, p["field"].toInt()) << i;
        EXPECT_DOUBLE_EQ(expected[i].height, p["height"].toDouble()) << i;
        EXPECT_EQ(expected[i].label, p["label"].toString()) << i;
        EXPECT_EQ(expected[i].kind, p["kind"].toInt()) << i;
    }
    // The newest run is picked at first; a tap picks another.
    EXPECT_EQ(2, form()->selected());
    // Race 7123 reads as #123 and 7001 as #1, the last three digits without leading zeros. A time
    // of 61.5 seconds becomes 1:01.50.
    EXPECT_EQ("Race #123: 2nd of 8, 1,600 m, Good, 1:01.50", form()->detailText());
    form()->Select(1);
    EXPECT_EQ("Race #1: 1st of 6, 1,600 m, Heavy, 1:38.42", form()->detailText().toStdString());
    // Index 7 lies beyond the three points, so the earlier pick stays.
    form()->Select(7);
    EXPECT_EQ(1, form()->selected());

    // The table reads newest first.
    const QVariantList rows = form()->rows();
    ASSERT_EQ(3, rows.size());
    const QVariantMap newest = rows[0].toMap();
    EXPECT_EQ("#123", newest["race"].toString());
    EXPECT_EQ("2nd/8", newest["place"].toString());
    EXPECT_EQ("1,600 m", newest["distance"].toString());
    EXPECT_EQ("Good, Rain", newest["going"].toString());
    EXPECT_EQ(Utils::FormatAsDollars(1200), newest["prize"].toString());
    EXPECT_EQ("Heavy, Snow", rows[1].toMap()["going"].toString());
}

TEST_F(RunnerDetailFormTest, NoRacesYetAndLateAnswers)
{
    detail->Init(makeHorse(100));
    detail->SelectTab(RunnerDetail::FormTab);
    EXPECT_EQ("", form()->emptyText()) << "not said before the answer";
    // The panel moves on to another horse before the first answer arrives.
    detail->Init(makeHorse(101));
    detail->SelectTab(RunnerDetail::FormTab);
    Json late = Json::object();
    late.set("horseid", Json("100"));
    addRun(late, 0, 7123, 1, 8);
    // The fragment includes h=100 so that the older request is answered while the one for 101
    // still waits. The old horse's run must neither be drawn nor end the loading state.
    ASSERT_EQ(1, http().replyMatching("get-horse-form.php?h=100", body(late)));
    EXPECT_TRUE(form()->points().isEmpty());
    EXPECT_TRUE(form()->loading());

    // An answer without any run keys is still a full answer: it ends the waiting and brings up the
    // empty text.
    ASSERT_EQ(1, http().replyMatching("get-horse-form.php?h=101", R"({"horseid":"101"})"));
    EXPECT_EQ("No races yet.", form()->emptyText());
    EXPECT_TRUE(form()->points().isEmpty());
    detail->SelectTab(RunnerDetail::InfoTab);
    EXPECT_FALSE(detail->formShown());

    // A record of no server horse asks nothing.
    const size_t sent = http().sent().size();
    detail->Init(makeHorse(0));
    detail->SelectTab(RunnerDetail::FormTab);
    EXPECT_EQ(sent, http().sent().size());
    EXPECT_EQ("No races yet.", form()->emptyText());
}

TEST_F(RunnerDetailFormTest, NoFoalsAndUnknownAncestors)
{
    detail->Init(makeHorse(100, {{"sire", "0"}, {"dam", "201"}}));
    detail->SelectTab(RunnerDetail::ProgenyTab);
    EXPECT_EQ("", detail->progenyEmptyText());
    ASSERT_EQ(1, http().replyMatching("get-horse-progeny.php", "{}"));
    EXPECT_EQ("No foals yet.", detail->progenyEmptyText());
    // Picking the page that is already open asks the server again, which is why a second answer
    // can be matched below.
    detail->SelectTab(RunnerDetail::ProgenyTab);
    Json kids = Json::object();
    addHorse(kids, "h0", 150);
    ASSERT_EQ(1, http().replyMatching("get-horse-progeny.php", body(kids)));
    EXPECT_EQ("", detail->progenyEmptyText());

    // No sire at all; a dam known by id only, whose record the answer did not carry.
    detail->SelectTab(RunnerDetail::PedigreeTab);
    ASSERT_EQ(1, http().replyMatching("get-horse-pedigree-tree.php", "{}"));
    const QVariantList nodes = detail->pedigreeNodes();
    ASSERT_EQ(RunnerDetail::kPedigreeNodes, nodes.size());
    // Nodes are numbered like a binary heap, with the parents of node n at 2n + 1 and 2n + 2. The
    // sire is 1, his parents are 3 and 4, and theirs are 7 to 10, so a missing sire blanks all of
    // these.
    for (int sireSide : {1, 3, 4, 7, 8, 9, 10}) {
        EXPECT_FALSE(nodes[sireSide].toMap()["hasHorse"].toBool()) << sireSide;
        EXPECT_EQ("Unknown", nodes[sireSide].toMap()["emptyText"].toString()) << sireSide;
    }
    const QVariantMap dam = nodes[2].toMap();
    EXPECT_TRUE(dam["hasHorse"].toBool());
    // The label is the breeding value, a sprite and the name; an empty record leaves 0 and no
    // name.
    EXPECT_EQ("0<sprite=1><br>", dam["name"].toString());
    EXPECT_EQ("Unknown", dam["emptyText"].toString());
    EXPECT_TRUE(dam["female"].toBool());
    EXPECT_EQ("", nodes[0].toMap()["emptyText"].toString());
}
