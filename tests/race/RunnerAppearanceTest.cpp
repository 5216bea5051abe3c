/*
 * Checks how ColorRunner turns a runner's colours, saddle and booster count, together with an
 * effect number, into a material, a saddle picture and the look of its number, and how
 * TemplateForFx picks the body template. The ColorRunner tests start from the palette of Colours,
 * change the one or two inputs in question and compare fields of the returned appearance. Nothing
 * is kept between calls, so the tests need no track, clock or set order.
 */
#include <gtest/gtest.h>

#include "race/RunnerAppearance.h"

using namespace qm;

namespace {

// Five different colours, so that a value taken from the wrong slot fails a comparison. With both
// defaults and effect 0 the horse has no outline.
RunnerColours Colours(int saddle = 0, int boosters = 0)
{
    RunnerColours c;
    c.col1 = QColor(139, 90, 43);
    c.col2 = QColor(42, 26, 16);
    c.col3 = QColor(214, 58, 47);
    c.col4 = QColor(255, 255, 255);
    c.col5 = QColor(255, 210, 63);
    c.saddle = saddle;
    c.boosters = boosters;
    return c;
}

} // namespace

TEST(RunnerAppearance, EffectRulesApplyInOrderAndLaterRulesWin)
{
    const QColor red = QColor::fromRgbF(1, 0, 0, 1);
    // 0.9 of a channel is 229.5 of 255, which no byte holds. QColor compares its 16-bit channels
    // exactly, so the expected colour has to be built from floats.
    const QColor pale = QColor::fromRgbF(0.9f, 1, 0.9f, 1);
    const QColor green = QColor::fromRgbF(0.02f, 0.8f, 0.3f, 1);
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);
    struct Case
    {
        int fx, boosters, saddle;
        bool outline;
        QColor colour;
        float width;
        const char *what;
    } cases[] = {
        {0, 0, 0, false, white, 0.02f, "plain horse"},
        {3, 0, 0, true, pale, 0.025f, "pale glow"},
        {0, 2, 0, true, red, 0.025f, "boosted"},
        {0, 1, 12, true, red, 0.05f, "boosted on the pixelated saddle"},
        {3, 1, 0, true, red, 0.025f, "boosters override the pale glow"},
        {1, 1, 0, true, green, 0.025f, "see-through keeps its own colour over red"},
        {2, 1, 0, false, red, 0.025f, "colourless blur has no outline at all"},
        {4, 1, 0, true, white, 0.051f, "fiery rim over red"},
    };
    for (const Case &c : cases) {
        const HorseMaterial m = ColorRunner(Colours(c.saddle, c.boosters), c.fx, 1, 16).material;
        EXPECT_EQ(m.outline, c.outline) << c.what;
        // Without an outline its colour and width don't matter, so those columns are not compared
        // in such rows.
        if (c.outline) {
            EXPECT_EQ(m.outlineColor, c.colour) << c.what;
            EXPECT_FLOAT_EQ(m.outlineWidth, c.width) << c.what;
        }
    }
    const HorseMaterial see = ColorRunner(Colours(), 1, 1, 16).material;
    EXPECT_FLOAT_EQ(see.alpha, 0.3f);
    const HorseMaterial grey = ColorRunner(Colours(), 2, 1, 16).material;
    EXPECT_TRUE(grey.hsv && grey.blur);
    EXPECT_EQ(grey.hsvSaturation, 0.0f);
    EXPECT_EQ(grey.blurIntensity, 1.0f);
    const HorseMaterial fiery = ColorRunner(Colours(), 4, 1, 16).material;
    EXPECT_TRUE(fiery.outlineTex && fiery.hitEffect);
    EXPECT_EQ(fiery.hitEffectColor, QColor::fromRgbF(0xF1 / 255.f, 0x4D / 255.f, 0x33 / 255.f, 1));
    EXPECT_FLOAT_EQ(fiery.hitEffectGlow, 7.3f);
}

TEST(RunnerAppearance, ColourSwapPixelationSaddlePictureAndNumber)
{
    const RunnerColours c = Colours(12, 1);
    const RunnerAppearance a = ColorRunner(c, 0, 7, 16);
    // The pairing is crosswise to the numbering of many palettes: the green swap takes col1 and
    // the red swap col2.
    EXPECT_EQ(a.material.colorSwapGreen, c.col1);
    EXPECT_EQ(a.material.colorSwapRed, c.col2);
    EXPECT_TRUE(a.material.pixelate);
    EXPECT_EQ(a.material.pixelateSize, 168.0f);
    EXPECT_EQ(a.number, 7);
    EXPECT_FALSE(ColorRunner(Colours(3), 0, 1, 16).material.pixelate);

    // With 16 as the last argument, 15 is the highest saddle that keeps its picture; 16 and
    // negative numbers fall back to 0.
    EXPECT_EQ(ColorRunner(Colours(15), 0, 1, 16).saddlePicture, 15);
    EXPECT_EQ(ColorRunner(Colours(16), 0, 1, 16).saddlePicture, 0);
    EXPECT_EQ(ColorRunner(Colours(-2), 0, 1, 16).saddlePicture, 0);

    struct Layout
    {
        int saddle;
        NumberAlign align;
        int font;
    } layouts[] = {{11, NumberAlign::BottomRight, 400}, {12, NumberAlign::Template, 400}, {13, NumberAlign::BottomLeft, 450},
                   {15, NumberAlign::BottomLeft, 450}, {4, NumberAlign::Template, 0}};
    for (const Layout &l : layouts) {
        const RunnerAppearance x = ColorRunner(Colours(l.saddle), 0, 1, 16);
        EXPECT_EQ(x.numberAlign, l.align) << l.saddle;
        EXPECT_EQ(x.numberFontSize, l.font) << l.saddle;
    }
}

TEST(RunnerAppearance, NumberMaterialFollowsTheBrightness)
{
    const QColor bright(250, 240, 200), dark(30, 20, 60);
    struct Case
    {
        QColor number, saddle;
        NumberMaterial m;
    } cases[] = {{bright, bright, NumberMaterial::Dark},
                 {dark, dark, NumberMaterial::Light},
                 {bright, dark, NumberMaterial::Template},
                 {dark, bright, NumberMaterial::Template}};
    // The number is drawn in col4 on a saddle of col3. The material changes when both are bright
    // or both are dark; a mixed pair already contrasts and keeps the template's.
    for (const Case &c : cases) {
        RunnerColours col = Colours();
        col.col4 = c.number;
        col.col3 = c.saddle;
        EXPECT_EQ(ColorRunner(col, 0, 1, 16).numberMaterial, c.m);
    }
}

TEST(RunnerAppearance, TemplateByEffectNumber)
{
    EXPECT_EQ(TemplateForFx(5), RunnerTemplate::Winged);
    EXPECT_EQ(TemplateForFx(6), RunnerTemplate::Lightning);
    EXPECT_EQ(TemplateForFx(3), RunnerTemplate::Ornate);
    EXPECT_EQ(TemplateForFx(7), RunnerTemplate::Bird);
    // Effects 1, 2 and 4 alter the material in ColorRunner but keep the standard body, as do
    // numbers outside the known range.
    for (int fx : {-1, 0, 1, 2, 4, 8, 99})
        EXPECT_EQ(TemplateForFx(fx), RunnerTemplate::Standard) << fx;
}
