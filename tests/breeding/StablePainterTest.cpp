/*
 * Opens the stable painter over stables loaded from a prepared reply and checks what the stalls
 * show after each choice. Swatches and pattern choices are previewed on the stalls at once, while
 * the stored paint stays as it was until the server accepts the request. Closing puts the stored
 * look back, a refusal leaves both painter and preview standing, and a success stores the new
 * paint and closes the painter. The painter counts patterns from 0, the stables and the server
 * from 1, with 0 for unpainted.
 */
#include "stable/StableFixture.h"

#include "breeding/StablePainter.h"
#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

using namespace qm;

class StablePainterTest : public StableFixture
{
protected:
    void SetUp() override
    {
        StableFixture::SetUp();
        painter = StablePainter::instance();
        // The painter is one shared instance, so each test starts and ends with it reset.
        painter->ResetForTests();
        qm::WireGame(); // the painter's reading of the stables' paint
        RandomColorSelector::ResetForTests();
    }
    void TearDown() override
    {
        painter->ResetForTests();
        StableFixture::TearDown();
    }
    // Four horses in stables painted with the given pattern.
    void openPainted(int pattern)
    {
        // The colours are decimal RGB values, as the server sends them: 3355545 is 51 * 65536 + 51
        // * 256 + 153, or 0x333399.
        openStables(stableReply(4, 2,
            {{"pattern", std::to_string(pattern)}, {"scol1", "3355545"}, {"scol2", "16766720"},
                {"scol3", "12603456"}, {"scol4", "16119285"}}));
    }
    // A snapshot of one stall's visible paint. Equality looks only at what can be seen, so
    // leftover colours behind an unpainted stall or a missing banner do not count as a difference.
    struct Look
    {
        bool paints;
        QColor door, cross;
        int banner;
        QColor b1, b2;
        // What shows: an unpainted stall shows no colours, a stall without a banner no banner colours.
        bool operator==(const Look &o) const
        {
            if (paints != o.paints)
                return false;
            if (!paints)
                return true;
            return door == o.door && cross == o.cross && banner == o.banner
                && (banner == 0 || (b1 == o.b1 && b2 == o.b2));
        }
    };
    // Reads the stalls as they are now; call it again after each step, as an earlier result does
    // not follow the preview.
    std::vector<Look> stalls()
    {
        std::vector<Look> out;
        for (int i = 0; i < stables->slotCount(); ++i) {
            StableListItem *s = stables->slotAt(i);
            out.push_back({s->paintsShown(), s->doorColor(), s->crossColor(), s->bannerSprite(),
                s->bannerColor1(), s->bannerColor2()});
        }
        return out;
    }

    StablePainter *painter = nullptr;
};

TEST_F(StablePainterTest, OpensOnTheStoredPaintAndPreviewsEachChoiceOnTheStalls)
{
    openPainted(3);
    Navigator::instance()->open("StablePainter");
    ASSERT_TRUE(painter->isVisible());
    // The stored pattern 3 is choice 2 in the painter. The stall's banner uses the stored number,
    // so choice 4 below shows banner 5, while choice 0, stored as 1, is plain paint with no
    // banner.
    EXPECT_EQ(painter->pattern(), 2);
    EXPECT_EQ(painter->patterns().size(), StablePainter::kPatternCount);
    EXPECT_EQ(Utils::ColorToUInt(painter->col1()->color()), 3355545u);
    EXPECT_EQ(Utils::ColorToUInt(painter->col4()->color()), 16119285u);
    EXPECT_EQ(stalls()[0].banner, 3);

    // Plain paint: no banner anywhere, the doors in the door colours.
    painter->SelectPattern(0);
    for (const Look &l : stalls()) {
        EXPECT_TRUE(l.paints);
        EXPECT_EQ(l.banner, 0);
        EXPECT_EQ(Utils::ColorToUInt(l.door), 3355545u);
        EXPECT_EQ(Utils::ColorToUInt(l.cross), 16766720u);
    }

    // A banner pattern with new banner colours: the banners (one shared palette) and its rows.
    painter->col3()->setColor(QColor(200, 100, 0));
    painter->col4()->setColor(QColor(0, 50, 250));
    painter->SelectPattern(4);
    EXPECT_EQ(stalls()[0].banner, 5);
    EXPECT_EQ(stalls()[0].b1, QColor(200, 100, 0));
    const QImage &pal = StableListItem::bannerMaterial;
    const float shades[] = {0.7f, 0.8f, 0.9f};
    // The palette holds two runs of four: pixels 1 to 3 are the first banner colour at 70, 80 and
    // 90 percent and pixel 4 is the full colour; 5 to 8 repeat this for the second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pal.pixelColor(1 + i, 0), Utils::ColorPercent(QColor(200, 100, 0), shades[i])) << i;
        EXPECT_EQ(pal.pixelColor(5 + i, 0), Utils::ColorPercent(QColor(0, 50, 250), shades[i])) << i;
    }
    EXPECT_EQ(pal.pixelColor(4, 0), QColor(200, 100, 0));
    EXPECT_EQ(pal.pixelColor(8, 0), QColor(0, 50, 250));

    // A swatch changed by the colour picker previews at once.
    painter->col1()->ClickColor();
    RandomColorSelector::instance()->setHexCode("ff8000");
    RandomColorSelector::instance()->ClickOK();
    EXPECT_EQ(Utils::ColorToUInt(stalls()[1].door), 0xff8000u);
}

TEST_F(StablePainterTest, CancelPutsTheStallsBackExactlyAsTheyWere)
{
    // One case each for unpainted, plain and banner stables, since each has a different look to
    // return to.
    for (int pattern : {0, 1, 4}) {
        // Fresh stables for each round, so the next reply is not laid over the last pattern.
        Stables::ResetForTests();
        openPainted(pattern);
        const std::vector<Look> before = stalls();
        Navigator::instance()->open("StablePainter");
        EXPECT_EQ(painter->pattern(), pattern - 1);
        painter->col1()->Random();
        painter->col2()->setColor(Qt::red);
        painter->SelectPattern(5);
        // Makes sure that the preview really changed something; without this, the comparison after
        // Close would also pass if nothing had ever been painted.
        ASSERT_FALSE(stalls() == before) << pattern;
        painter->Close();
        EXPECT_FALSE(painter->isVisible());
        EXPECT_TRUE(stalls() == before) << pattern;
        EXPECT_EQ(painter->pattern(), pattern - 1);
        // Closing also empties the picker's rolled colours, so they are not offered the next time.
        EXPECT_TRUE(RandomColorSelector::instance()->colors().isEmpty());
    }
}

TEST_F(StablePainterTest, OneTokenKeepsThePaintAndARefusalKeepsThePreview)
{
    openPainted(3);
    Navigator::instance()->open("StablePainter");
    painter->SelectPattern(0);
    painter->ClickOK();
    EXPECT_EQ(shownMessage().body, "Use 1 token to renovate your stables?");
    EXPECT_EQ(shownMessage().header, "Use Token?");
    pressYes();
    // Choice 0 is sent as p=1. The four colours were not touched and go out as they were loaded.
    EXPECT_TRUE(lastUrl().contains("paint-stables.php?p=1&c1=3355545&c2=16766720&c3=12603456&c4=16119285"))
        << lastUrl().toStdString();

    Json refused = Json::object();
    refused.set("message", Json("You need 1 token to renovate your stables."));
    ASSERT_EQ(1, http().replyMatching("paint-stables.php", body(refused)));
    EXPECT_TRUE(painter->isVisible());
    EXPECT_EQ(stalls()[0].banner, 0);
    // The preview shows plain paint, yet the stored pattern is still 3: a refusal must not change
    // what the stables keep.
    EXPECT_EQ(stables->stablePattern, 3);

    // Clears the dialog of the first round, so pressYes() answers the new question.
    GameMessage::ResetForTests();
    painter->ClickOK();
    pressYes();
    Json ok = Json::object();
    ok.set("success", Json("1"));
    ok.set("pattern", Json("1"));
    for (auto [k, v] :
        {std::pair {"scol1", "3355545"}, {"scol2", "16766720"}, {"scol3", "12603456"}, {"scol4", "16119285"}})
        ok.set(k, Json(v));
    ASSERT_EQ(1, http().replyMatching("paint-stables.php", body(ok)));
    EXPECT_FALSE(painter->isVisible());
    EXPECT_EQ(stables->stablePattern, 1);
    // A redraw of the stables now keeps the new paint.
    stables->RefreshStables();
    EXPECT_EQ(stalls()[0].banner, 0);
    EXPECT_TRUE(stalls()[0].paints);
}

TEST_F(StablePainterTest, UnpaintedStablesChooseNoPatternUntilAColourIsPicked)
{
    openPainted(0);
    Navigator::instance()->open("StablePainter");
    // Stored 0 becomes -1, meaning that no pattern is chosen, and merely opening the painter must
    // not paint the stalls.
    EXPECT_EQ(painter->pattern(), -1);
    EXPECT_FALSE(stalls()[0].paints);
    // A colour without a pattern would have nothing to show on, so the first colour change moves
    // the choice from -1 to 0, plain paint.
    painter->col1()->Random();
    EXPECT_EQ(painter->pattern(), 0);
    EXPECT_TRUE(stalls()[0].paints);
}
