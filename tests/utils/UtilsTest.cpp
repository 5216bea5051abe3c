/*
 * Checks the shared helpers for time and number text, decimal parsing, colours, query strings and
 * string seeds, and the stacking of panels. Text results are mostly gathered in tables and
 * compared by expectAll, while the rest is asserted directly. The fixed clock and the tall-screen
 * flag are process-wide, so the tests that change them put them back before ending.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "ui/Panel.h"
#include "util/Utils.h"
#include "ui/widgets/WebLayoutResizer.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>

using qm::Utils;

namespace {

// Both sides are plain strings worked out while the table is built, so a failure is identified by
// its index alone.
struct TextCase
{
    QString got;
    QString want;
};

// Goes on after a mismatch, so one run reports every wrong row; the index counts from 0 in the
// caller's table.
void expectAll(const std::vector<TextCase> &cases)
{
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

} // namespace

// A unit is left only when its limit is passed: 86400 seconds still read as 24 hours and 86401 as
// 1 day. The plain forms round down, so 119 seconds give 1 minute, while the round-up form turns
// 61 seconds into 2 minutes. The max-hours form stays in hours past a day: 172800 / 3600 = 48.
TEST(UtilsTime, ThresholdsAndPlurals)
{
    expectAll({
        {Utils::TimeUntil(86400), "24 hours"},
        {Utils::TimeUntil(86401), "1 day"},
        {Utils::TimeUntil(3 * 86400 + 5), "3 days"},
        {Utils::TimeUntil(3600), "60 minutes"},
        {Utils::TimeUntil(119), "1 minute"},
        {Utils::TimeUntil(120), "2 minutes"},
        {Utils::TimeUntil(59), "0 minute"},
        {Utils::TimeUntilShort(86401), "1d"},
        {Utils::TimeUntilShort(7300), "2h"},
        {Utils::TimeUntilShort(90), "1m"},
        {Utils::TimeUntilMaxHours(86400 * 2), "48 hours"},
        {Utils::TimeUntilMaxHours(3600), "60 minutes"},
        {Utils::TimeUntilRoundUp(61), "2 minutes"},
        {Utils::TimeUntilRoundUp(3601), "2 hours"},
        {Utils::TimeUntilRoundUp(86401), "2 days"},
        {Utils::TimeUntilRoundUp(30), "1 minutes"},
    });
}

TEST(UtilsTime, ClockReadersFollowTheClock)
{
    // The clock is fixed in milliseconds. GetTime drops the last 123 of them, and the millisecond
    // reader keeps them.
    qm::Clock::setFixed(1'700'000'000'123);
    EXPECT_EQ(Utils::GetTime(), 1'700'000'000);
    EXPECT_DOUBLE_EQ(Utils::GetTimeMilliseconds(), 1'700'000'000'123.0);
    // A fixed clock would otherwise carry over into later tests in the same process.
    qm::Clock::useSystem();
}

// ShortNumber cuts to one decimal instead of rounding, so 1999 gives 1.9K and 999999 gives 999.9K,
// not 1000K. A zero decimal is dropped, as in 25M. PadRaceNo fills up to three digits and leaves
// longer numbers as they are.
TEST(UtilsNumbers, FormatsAndPlacings)
{
    expectAll({
        {Utils::NiceNumber(1234567), "1,234,567"},
        {Utils::NiceNumber(-1500), "-1,500"},
        {Utils::NiceNumber(12), "12"},
        {Utils::ShortNumber(999), "999"},
        {Utils::ShortNumber(1000), "1K"},
        {Utils::ShortNumber(1999), "1.9K"},
        {Utils::ShortNumber(999999), "999.9K"},
        {Utils::ShortNumber(1234567), "1.2M"},
        {Utils::ShortNumber(25'000'000), "25M"},
        {Utils::ShortNumber(3'450'000'000LL), "3.4B"},
        {Utils::ShortNumber(7'000'000'000'000LL), "7T"},
        {Utils::ShortNumber(2'100'000'000'000'000LL), "2.1Q"},
        {Utils::FormatAsDollars(2500), "$2,500"},
        {Utils::FormatAsDollarsIcon(5), "<sprite name=\"gamecash\">5"},
        {Utils::FormatAsDollarsZelcoin(1000), "<sprite name=\"zelcoin\">1,000"},
        {Utils::Placing(1), "1st"},
        {Utils::Placing(2), "2nd"},
        {Utils::Placing(3), "3rd"},
        {Utils::Placing(4), "4th"},
        {Utils::Placing(11), "11th"},
        {Utils::Placing(12), "12th"},
        {Utils::Placing(13), "13th"},
        {Utils::Placing(21), "21st"},
        {Utils::Placing(22), "22nd"},
        {Utils::Placing(111), "111st"},
        {Utils::Placing(0), "0th"},
        {Utils::PadRaceNo("7"), "007"},
        {Utils::PadRaceNo("42"), "042"},
        {Utils::PadRaceNo("1234"), "1234"},
    });
    // The last three characters count, so 1234567 gives 567; shorter text is used whole, and text
    // that is no number gives 0.
    EXPECT_EQ(Utils::GetShortID("1234567"), 567);
    EXPECT_EQ(Utils::GetShortID("42"), 42);
    EXPECT_EQ(Utils::GetShortID("abc"), 0);
}

// The fraction is cut towards zero, so 99.99 gives 99 and -5.5 gives -5. Digits are required
// before the point, and a stray letter fails the whole text with value 0.
TEST(UtilsNumbers, MoneyTextKeepsWholePart)
{
    struct Case { const char *text; bool ok; int64_t value; };
    const Case cases[] = {
        {"1250.00", true, 1250}, {"99.99", true, 99}, {"9000000000", true, 9'000'000'000LL},
        {"-5.5", true, -5}, {"", false, 0}, {"abc", false, 0}, {".5", false, 0}, {"12a.0", false, 0},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the check.
        bool ok = !c.ok;
        EXPECT_EQ(Utils::GetLongFromDecimalString(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// The last space becomes a no-break space so that the final word can't wrap onto a line alone. The
// multiple form does this for each line, and it must skip the space inside a sprite tag, or the
// tag would be broken; there the space before the tag is replaced. A leading space is left, as
// there is no word in front of it to join.
TEST(UtilsText, NoOrphansKeepSpriteTags)
{
    const QString nb(QChar(0x00A0));
    expectAll({
        {Utils::NoOrphanText("nospace"), "nospace"},
        {Utils::NoOrphanText(" leading"), " leading"},
        {Utils::NoOrphanText("win the race"), "win the" + nb + "race"},
        {Utils::NoOrphanTextMultiple("a b c\nd e"), "a b" + nb + "c\nd" + nb + "e"},
        {Utils::NoOrphanTextMultiple("pay <sprite name=\"gamecash\">5"), "pay" + nb + "<sprite name=\"gamecash\">5"},
    });
}

TEST(UtilsColour, ConversionsAndVariants)
{
    const QColor red = Utils::IntToColor(0xFF0000);
    EXPECT_EQ(red, QColor::fromRgbF(1, 0, 0));
    EXPECT_EQ(Utils::ColorToHex(red), "ff0000");
    // Hex input may be upper case, while ColorToHex writes lower case.
    EXPECT_EQ(Utils::HexToColor("FF0000"), red);
    for (uint32_t c : {0x000000u, 0x123456u, 0x808080u, 0xfefefeu, 0xabcdefu})
        EXPECT_EQ(Utils::ColorToUInt(Utils::IntToColor(c)), c);
    // The top byte is dropped on the way, so only the 24 colour bits come back.
    EXPECT_EQ(Utils::ColorToUInt(Utils::IntToColor(0xff123456u)), 0x123456u);

    const QColor violet = QColor::fromHsvF(0.75f, 1.f, 1.f);
    // Hue is a circle from 0 to 1: 0.75 + 0.5 = 1.25 wraps to 0.25, and 0.75 - 0.9 = -0.15 wraps
    // to 0.85.
    EXPECT_NEAR(Utils::HueShift(violet, 0.5f).hsvHueF(), 0.25f, 1e-3);
    EXPECT_NEAR(Utils::HueShift(violet, -0.9f).hsvHueF(), 0.85f, 1e-3);
    // Saturation stops at 1 instead of running past it.
    EXPECT_NEAR(Utils::Saturate(QColor::fromHsvF(0.2f, 0.8f, 0.5f), 0.5f).hsvSaturationF(), 1.f, 1e-3);
    // Each channel is halved on its own: 0x80 to 0x40, 0x40 to 0x20, 0x20 to 0x10.
    EXPECT_EQ(Utils::ColorToUInt(Utils::ColorPercent(Utils::IntToColor(0x804020), 0.5f)), 0x402010u);

    EXPECT_TRUE(Utils::ColorIsBright(Qt::white));
    EXPECT_FALSE(Utils::ColorIsBright(Qt::blue));
    EXPECT_EQ(Utils::PickInverseColor(Qt::black), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Utils::PickInverseColor(Qt::white), QColor::fromRgbF(0.5f, 0.5f, 0.5f));

    // The colours are random, so many draws are checked against the lower bounds. The small slack
    // covers the rounding in QColor, which stores its components as integers.
    for (int i = 0; i < 50; ++i) {
        const QColor c = Utils::RandomSolidBrightColor();
        EXPECT_GE(c.hsvSaturationF(), 0.3f - 1e-3);
        EXPECT_GE(c.valueF(), 0.3f - 1e-3);
    }
}

TEST(UtilsColour, PaletteStripKeepsPixelZero)
{
    QImage tex(16, 2, QImage::Format_ARGB32);
    tex.fill(Qt::transparent);
    // An unusual colour in the first pixel makes any overwrite of it visible.
    tex.setPixelColor(0, 0, QColor(1, 2, 3, 4));
    Utils::ColorPalette(tex, Utils::IntToColor(0xC86432), Qt::green, Qt::blue, Qt::magenta);
    EXPECT_EQ(tex.pixelColor(0, 0), QColor(1, 2, 3, 4));
    // Pixel 4 carries the first colour unchanged and pixel 1 a darker shade of it, 0.7 of each
    // channel; the other three colours are read at 8, 12 and 13. Pixel 14 is past the strip and
    // stays transparent.
    EXPECT_EQ(Utils::ColorToUInt(tex.pixelColor(4, 0)), 0xC86432u);
    EXPECT_EQ(tex.pixelColor(1, 0).red(), 140); // 200 x 0.7
    EXPECT_EQ(tex.pixelColor(8, 0), QColor(Qt::green));
    EXPECT_EQ(tex.pixelColor(12, 0), QColor(Qt::blue));
    EXPECT_EQ(tex.pixelColor(13, 0), QColor(Qt::magenta));
    EXPECT_EQ(tex.pixelColor(14, 0).alpha(), 0);

    QImage narrow(4, 1, QImage::Format_ARGB32); // must not write past the edge
    Utils::ColorPalette(narrow, Qt::red, Qt::green, Qt::blue, Qt::white);
    // A null image has no pixels at all. Neither of these two calls has an expectation; returning
    // without a crash is the whole check.
    QImage empty;
    Utils::ColorPalette(empty, Qt::red, Qt::green, Qt::blue, Qt::white);
}

TEST(UtilsQuery, ListsForMessagesAndRepeatsForOthers)
{
    // Repeated message and msgtype keys become arrays, and empty values keep their place in them.
    // For a repeated ordinary key, asking by its name gives the first value. Plus signs turn into
    // spaces, percent codes are read as UTF-8, and a key without a value reads as empty text.
    const qm::Json j = Utils::ParseQueryString("cash=12&message=one+two&message=%C3%A9t%C3%A9&msgtype=&msgtype=&a=1&a=2&bare&", true);
    EXPECT_EQ(j.str("cash"), "12");
    ASSERT_TRUE(j["message"].isArray());
    ASSERT_EQ(j["message"].size(), 2u);
    EXPECT_EQ(j["message"].at(0).str(), "one two");
    EXPECT_EQ(j["message"].at(1).str(), QString::fromUtf8("été"));
    ASSERT_TRUE(j["msgtype"].isArray());
    EXPECT_EQ(j["msgtype"].size(), 2u);
    EXPECT_EQ(j.str("a"), "1");
    EXPECT_EQ(j.str("bare"), "");

    // Anything up to the question mark is left out of the keys, and a message that occurs once
    // stays a plain string here.
    const qm::Json single = Utils::ParseQueryString("x.php?message=hi", false);
    EXPECT_TRUE(single["message"].isString());
    EXPECT_EQ(Utils::ParseQueryString("", true).size(), 0u);

    const auto dict = Utils::ParseQueryStringDictionary("p.php?a=1&b=x%20y");
    EXPECT_EQ(dict.value("a"), "1");
    EXPECT_EQ(dict.value("b"), "x y");
}

TEST(UtilsOther, SeedIsSumOfCodeUnits)
{
    EXPECT_EQ(Utils::GetSeedFromString(""), 0);
    EXPECT_EQ(Utils::GetSeedFromString("AB"), 65 + 66);
    // QString holds UTF-16, so a character outside the basic plane adds two units to the sum, its
    // high and its low surrogate.
    EXPECT_EQ(Utils::GetSeedFromString(QString::fromUtf8("\xF0\x9F\x90\xB4")), 0xD83D + 0xDC34);
}

TEST(UtilsOther, MoveToTopStaysBelowTheAlwaysOnTopLayers)
{
    for (bool tall : {false, true}) {
        qm::WebLayoutResizer::isTall = tall;
        QQuickItem layer;
        std::vector<QQuickItem *> kids;
        for (int i = 0; i < 7; ++i) {
            kids.push_back(new QQuickItem(&layer));
            kids.back()->setParentItem(&layer);
        }
        qm::Panel::MoveToTop(kids[0]);
        const int top = tall ? 4 : 3;
        // childItems lists siblings from back to front. Of 7 children, 3 stay above the moved one
        // on a wide screen, giving index 3, and 4 on a tall one, giving index 2.
        EXPECT_EQ(layer.childItems().indexOf(kids[0]), 7 - 1 - top) << "tall " << tall;
        EXPECT_EQ(layer.childItems().last(), kids.back());
        // A null item must be accepted and ignored.
        qm::Panel::MoveToTop(nullptr);
    }
    // The flag is static, so later tests would otherwise run as if on a tall screen.
    qm::WebLayoutResizer::isTall = false;
}
