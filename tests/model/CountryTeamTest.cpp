/*
 * Checks how country, score and team records are filled from flat text answers whose keys are a
 * prefix plus a field name. Countries are built anew on each read and held by the caller. Teams
 * and their members live in shared caches by id, so a later answer changes the object a test
 * already holds. That is why the team test alone runs in a fixture that empties the caches around
 * it.
 */
#include "ModelFixture.h"

#include "model/CountryData.h"
#include "model/ScoreData.h"
#include "util/Utils.h"

using namespace qm;

TEST(CountryData, ReadingAndUserCount)
{
    const Json j = J({{"c0cid", "3"}, {"c0cname", "Norland"}, {"c0creq", "4"}, {"c0players", "Ann\nBob\nCid\n"},
                      {"c0ctab", "1"}});
    CountryPtr c = CountryData::Create("c0", j);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->countryID, 3);
    EXPECT_EQ(c->countryName, "Norland");
    EXPECT_EQ(c->tab, 1);
    // Three names, each ended by a line break, give 3.
    EXPECT_EQ(c->numUsers, 3);
    EXPECT_NE(CountryData::Create("c0", j), c);   // never cached
    // No key starts with c1, so there is no id and the reader returns null instead of an empty
    // record.
    EXPECT_EQ(CountryData::Create("c1", j), nullptr);

    EXPECT_EQ(CountryData::CountUsers(""), 0);
    // The count follows the line ends, not the names: a text without a final line break adds
    // nothing.
    EXPECT_EQ(CountryData::CountUsers("Ann"), 0);
    EXPECT_EQ(CountryData::CountUsers("Ann\n"), 1);
}

TEST(CountryData, Requirements)
{
    CountryData c;
    const std::tuple<int, QString, QString> cases[] = {
        {0, "<font color='#993399'>Open+</font>", "(Higher Group Races)"},
        {4, "<font color='#226622'>Starter</font>", "(Less than 10 Wins)"},
        {14, "<font color='#333399'>Weekly Cup</font>", "(VIP Only)"},
        {21, "<font color='#993399'>Evo II+</font>", "(Ped 38+)"},
        {22, "N/A", "N/A"},
        {-1, "N/A", "N/A"},
    };
    // One object serves all cases, so both texts must be worked out from the current code at each
    // call.
    for (const auto &[req, text, extended] : cases) {
        c.requirements = req;
        EXPECT_EQ(c.OutputRequirements(), text) << req;
        EXPECT_EQ(c.OutputExtendedRequirements(), extended) << req;
    }
}

TEST(CountryData, MapDependsOnlyOnTheName)
{
    CountryData a, b, other;
    // Same name but different ids: equal pictures show that the id has no part in the drawing.
    a.countryName = b.countryName = "Norland";
    a.countryID = 1;
    b.countryID = 2;
    other.countryName = "Sudmark";
    const QImage ma = a.createMap();
    ASSERT_EQ(ma.size(), QSize(200, 200));
    EXPECT_EQ(ma, b.createMap());
    EXPECT_NE(ma, other.createMap());

    // Only red carries the picture, and the edge falloff darkens the corners.
    double centre = 0, corners = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = ma.pixel(x, y);
            ASSERT_EQ(qGreen(p), 0);
            ASSERT_EQ(qBlue(p), 0);
            ASSERT_EQ(qAlpha(p), 255);
        }
    // Averages 11 pixels from the middle (x 95 to 105) against 22 from two opposite corners (left
    // edge y 0 to 10, right edge y 189 to 199), so no single pixel decides the result.
    for (int d = -5; d <= 5; ++d) {
        centre += qRed(ma.pixel(100 + d, 100));
        corners += qRed(ma.pixel(0, 5 + d)) + qRed(ma.pixel(199, 194 + d));
    }
    EXPECT_GT(centre / 11, corners / 22);
}

TEST(ScoreData, StoresItsValues)
{
    const ScoreData s(2, "1,234", "Ann", 77);
    EXPECT_EQ(s.rank, 2);
    EXPECT_EQ(s.score, "1,234");
    EXPECT_EQ(s.name, "Ann");
    EXPECT_EQ(s.linkID, 77);
}

class TeamDataTest : public ModelTest
{
};

TEST_F(TeamDataTest, TeamWithMembers)
{
    // Colours arrive as decimal texts: 16777215 is 0xFFFFFF and 255 is 0x0000FF. The third member
    // has a name but no uid, so two members are expected.
    const Json j = J({{"teamid", "31"}, {"tname", "Fast Folk"}, {"ttag", "FF"}, {"tdesc", "We run"},
                      {"tcol1", "16777215"}, {"tcol2", "255"}, {"tld", "7"}, {"tww", "12"}, {"twr", "2"},
                      {"tlr", "0"}, {"plist", "1"}, {"p0uid", "7"}, {"p0uname", "Lead"}, {"p0tadmin", "31"},
                      {"p0utwins", "8"}, {"p1uid", "9"}, {"p1uname", "Mate"}, {"p2uname", "No id"}});
    TeamPtr t = TeamData::Create("", j);
    ASSERT_TRUE(t);
    EXPECT_EQ(t, TeamData::cached.at(31));
    EXPECT_EQ(t->teamName, "Fast Folk");
    EXPECT_EQ(Utils::ColorToUInt(t->textCol), 0xFFFFFFu);
    EXPECT_EQ(Utils::ColorToUInt(t->bannerCol), 0x0000FFu);
    EXPECT_EQ(t->leaderID, 7);
    EXPECT_EQ(t->currentWeeklyWins, 12);
    EXPECT_EQ(t->currentWeeklyRank, 2);
    ASSERT_EQ(t->teamMembers.size(), 2u);
    // Members go through the player cache, so the team and the cache share one object per player.
    EXPECT_EQ(t->teamMembers[0], PlayerData::cached.at(7));
    EXPECT_EQ(t->teamMembers[0]->team, t);
    EXPECT_EQ(t->teamMembers[0]->teamAdmin, 31);
    // The second member's keys name no team; the id comes from the team being read.
    EXPECT_EQ(t->teamMembers[1]->teamID, 31);
    EXPECT_EQ(t->teamMembers[1]->weeklyWins, 0);

    // Without "plist" the members stay; with it they are replaced.
    EXPECT_EQ(TeamData::Create("", J({{"teamid", "31"}, {"tww", "13"}})), t);
    EXPECT_EQ(t->currentWeeklyWins, 13);
    EXPECT_EQ(t->teamName, "Fast Folk");
    EXPECT_EQ(t->teamMembers.size(), 2u);
    // The presence of the key decides, not its value: an empty plist still clears the list.
    TeamData::Create("", J({{"teamid", "31"}, {"plist", ""}}));
    EXPECT_TRUE(t->teamMembers.empty());

    EXPECT_EQ(TeamData::Create("ivt0", J({{"ivt0tname", "No id"}})), nullptr);
}
