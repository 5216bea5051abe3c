/*
 * Exercises the shared colour picker together with the swatches it edits: hex entry, the grid of
 * random colours, and taking a colour over. Init ties the picker to a swatch and shows its colour,
 * ColorSelected changes only the picker's choice, and ClickOK writes that choice back. The picker
 * is a singleton, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/widgets/ColorInput.h"
#include "ui/widgets/RandomColorSelector.h"

using namespace qm;

class ColorPiecesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picker = RandomColorSelector::instance();
        RandomColorSelector::ResetForTests();
    }
    void TearDown() override { RandomColorSelector::ResetForTests(); }
    RandomColorSelector *picker = nullptr;
};

// Length decides whether the sample and OK show: five characters or none hide both, while six show
// them even when they aren't hex digits.
TEST_F(ColorPiecesTest, HexFieldDrivesSampleAndOk)
{
    struct Case
    {
        const char *code;
        bool shown;
        QColor sample;
    };
    const Case cases[] = {
        {"ff8000", true, QColor(255, 128, 0)},
        {"ff800", false, {}},
        {"zzzzzz", true, QColor(0, 0, 0)}, // not hex: black
        {"0A0b0C", true, QColor(10, 11, 12)},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        picker->setHexCode(QString::fromLatin1(c.code));
        EXPECT_EQ(picker->sampleShown(), c.shown) << c.code;
        EXPECT_EQ(picker->okShown(), c.shown) << c.code;
        // Rows that hide the sample give no colour to compare.
        if (c.shown) {
            EXPECT_EQ(picker->sampleColor(), c.sample) << c.code;
        }
    }
}

TEST_F(ColorPiecesTest, GridHoldsWholeCellsAndSurvivesUntilDestroyed)
{
    // The figures fit cells of 105 a side: 420 holds 4 and 315 holds 3, making 12, while a width
    // of 104 holds no whole cell.
    EXPECT_EQ(RandomColorSelector::CellCount(420, 315), 12);
    EXPECT_EQ(RandomColorSelector::CellCount(104, 500), 0);
    ColorInput swatch(nullptr, QStringLiteral("Coat"));
    // The size is set before Init, which fills the grid from it.
    picker->SetGridSize(420, 315);
    picker->Init(&swatch);
    ASSERT_EQ(picker->colors().size(), 12);
    const QVariantList first = picker->colors();
    picker->Close();
    picker->Init(&swatch);
    EXPECT_EQ(picker->colors(), first); // same grid until a designer closes
    picker->DestroyContent();
    EXPECT_TRUE(picker->colors().isEmpty());
}

TEST_F(ColorPiecesTest, OpeningShowsSwatchAndOkWritesItBack)
{
    ColorInput swatch(nullptr, QStringLiteral("Saddle"));
    swatch.setColor(QColor(255, 128, 0));
    picker->Init(&swatch);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->hexCode(), QStringLiteral("ff8000"));
    EXPECT_TRUE(picker->okShown());
    EXPECT_EQ(picker->title(), QStringLiteral("Saddle"));

    // Listening starts after Init, so the count covers only the edit.
    QSignalSpy edited(picker, &RandomColorSelector::colorsEdited);
    picker->ColorSelected(QColor(10, 20, 30));
    EXPECT_EQ(swatch.color(), QColor(255, 128, 0)); // nothing is taken before OK
    picker->ClickOK();
    EXPECT_EQ(swatch.color(), QColor(10, 20, 30));
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(ColorPiecesTest, RandomSwatchIsOpaqueAndTellsTheDesigners)
{
    ColorInput swatch;
    QSignalSpy edited(picker, &RandomColorSelector::colorsEdited);
    // The swatch was never handed to the picker, yet each Random call makes the picker's signal
    // fire once, so 20 calls give 20.
    for (int i = 0; i < 20; ++i) {
        swatch.Random();
        EXPECT_EQ(swatch.color().alpha(), 255);
    }
    EXPECT_EQ(edited.count(), 20);
}
