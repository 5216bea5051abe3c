/*
 * Checks the conversion of the game's tagged text into the rich text that Qt draws. Recognised
 * tags are rewritten in one fixed form and everything else is escaped so that it shows as plain
 * characters. Tables pin the exact output for both groups, and the last test feeds in random tag
 * fragments and accepts nothing but the converter's own markup.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <random>

#include "ui/common/RichText.h"

using qm::RichText;

namespace {

// Converts with an icon size of 20, which appears as the width and height in the expected strings,
// and with sprites drawn as pictures.
QString images(const QString &s)
{
    return RichText::ToQt(s, {20, true});
}

TEST(RichTextTest, GameTagsBecomeQtRichText)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // Colours come out as six lower-case hex digits: a name such as red is looked up, and an
    // eight-digit value loses its last two, so #FFB00080 gives #ffb000. The word joiner is added
    // only when text follows the icon directly, not before a space or at the end.
    const Case cases[] = {
        {"<color=#990000>Lame</color> horse", "<font color=\"#990000\">Lame</font> horse"},
        {"<COLOR=#d0da09>x</COLOR>", "<font color=\"#d0da09\">x</font>"},
        {"<color=#FFB00080>half</color>", "<font color=\"#ffb000\">half</font>"},
        {"<color=red>r</color>", "<font color=\"#ff0000\">r</font>"},
        {"<font color='#993399'>Bob</font>", "<font color=\"#993399\">Bob</font>"},
        {"<b>Win</b><br>next", "<b>Win</b><br>next"},
        {"line one\nline two", "line one<br>line two"},
        // A word joiner keeps the icon on the line of its amount.
        {"<sprite name=\"gamecash\">500",
         "<img src=\"image://art/icon/gamecash\" width=\"20\" height=\"20\" align=\"middle\">\u2060500"},
        {"<sprite name=\"gamecash\"> 500",
         "<img src=\"image://art/icon/gamecash\" width=\"20\" height=\"20\" align=\"middle\"> 500"},
        {"<sprite name=star>", "<img src=\"image://art/icon/star\" width=\"20\" height=\"20\" align=\"middle\">"},
        {"A<sprite=1>", "A<img src=\"image://art/icon/1\" width=\"20\" height=\"20\" align=\"middle\">"},
        {"<link=\"event:ViewUser 5\">Ann</link>", "<a href=\"event:ViewUser 5\">Ann</a>"},
        {"<link \"ViewUser:9\">Ann</link>", "<a href=\"ViewUser:9\">Ann</a>"},
        {"<a href=\"event:ViewHorse 3\">Dot</a>", "<a href=\"event:ViewHorse 3\">Dot</a>"},
        // A link inside a colour keeps that colour instead of the default link blue.
        {"<color=#AA0000><link=\"event:ViewUser 5\">Ann</link></color>",
         "<font color=\"#aa0000\"><a href=\"event:ViewUser 5\" style=\"color:#aa0000\">Ann</a></font>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(images(c.in), QString(c.out)) << c.in;
}

TEST(RichTextTest, TagsStillWorkAfterTheNoOrphanPass)
{
    // The dialog swaps the last space of a message for a no-break space, and that space can lie
    // inside a tag, so the converter must accept it as a separator there.
    const QChar nbsp(0x00A0);
    EXPECT_EQ(images(QString("Hi <font") + nbsp + "color='#993399'>Bob</font>"),
              "Hi <font color=\"#993399\">Bob</font>");
    EXPECT_EQ(images(QString("<link") + nbsp + "\"ViewUser:9\">Ann</link>"), "<a href=\"ViewUser:9\">Ann</a>");
}

TEST(RichTextTest, EverythingElseIsEscaped)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // A recognised link keeps only its target, so the onclick attribute disappears. Ampersands in
    // the target are escaped too, which turns an incoming &quot; into &amp;quot;.
    const Case cases[] = {
        {"<img src=\"http://evil/x.png\">", "&lt;img src=&quot;http://evil/x.png&quot;&gt;"},
        {"<table><tr>", "&lt;table&gt;&lt;tr&gt;"},
        {"1 < 2 & 3 > 2", "1 &lt; 2 &amp; 3 &gt; 2"},
        {"<color=#zz0000>no</color>", "&lt;color=#zz0000&gt;no</font>"},
        {"<sprite name=\"../../etc\">", "&lt;sprite name=&quot;../../etc&quot;&gt;"},
        {"<link=\"a\" onclick=\"x\">t</link>", "<a href=\"a\">t</a>"},
        {"<link=\"say &quot;hi\">t</link>", "<a href=\"say &amp;quot;hi\">t</a>"},
        {"unclosed <b", "unclosed &lt;b"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(images(c.in), QString(c.out)) << c.in;
}

TEST(RichTextTest, WithoutPicturesSpritesBecomeGlyphs)
{
    const QString out = RichText::ToQt("<sprite name=tokens>5 and <sprite name=mystery>", {20, false});
    EXPECT_FALSE(out.contains("<img"));
    EXPECT_TRUE(out.contains(RichText::GlyphFor("tokens").text + "</b></font>5 and "));
    // "mystery" has no glyph of its own, so it gets the same one as the name "unknown".
    EXPECT_TRUE(out.contains(RichText::GlyphFor("unknown").text));
}

// Whatever the server sends, the only markup that comes out is the converter's own.
TEST(RichTextTest, RandomTagSoupYieldsOnlyKnownMarkup)
{
    const QStringList pieces = {"<", ">", "/", "color=", "#990000", "#zz", "sprite", " name=", "=1", "\"", "'",
                                "link", "a href=", "img src=", "font", " color=", "b", "br", " ",
                                QString(QChar(0x00A0)), "&", "x", "\n", "event:ViewUser 5", "gamecash", "../"};
    // Matches the complete tags the converter may write. The icon name and link target have
    // restricted character sets, so a quote or angle bracket slipping through from the input would
    // stop the match.
    static const QRegularExpression ours(
        "</?(b|i|u)>|<br>|<font color=\"#[0-9a-f]{6}\">|</font>|</a>"
        "|<img src=\"image://art/icon/[A-Za-z0-9_-]*\" width=\"20\" height=\"20\" align=\"middle\">"
        "|<a href=\"[^\"<>]*\"( style=\"color:#[0-9a-f]{6}\")?>");
    // The fixed seed gives the same 3000 inputs on each run, so a failure can be repeated.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 3000; ++round) {
        QString in;
        const int n = int(rng() % 30) + 1;
        for (int i = 0; i < n; ++i)
            in += pieces[int(rng() % pieces.size())];
        QString out = images(in);
        // Escaped input holds &lt; and &gt; only, so a raw angle bracket left after this removal
        // came from markup outside the known set.
        out.remove(ours);
        ASSERT_FALSE(out.contains('<') || out.contains('>')) << in.toStdString() << " -> " << out.toStdString();
    }
}

} // namespace
