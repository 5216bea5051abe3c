/*
 * Turns the game's text markup into the HTML that Qt rich text understands. ToQt goes from one
 * opening angle bracket to the next, tries the pattern table at that spot and rewrites what
 * matches. The stretches in between pass through escaped(), so an unknown tag shows up as plain
 * text. Sprites become images or coloured glyphs; html() chooses by whether the engine has an
 * "art" image provider. The open colours and positions live inside one ToQt call, so calls do not
 * affect each other.
 */
#include "ui/common/RichText.h"

#include <QColor>
#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>

#include <vector>

namespace qm {

namespace {

// Tags may have ordinary or non-breaking spaces inside them (the no-orphan pass can put one
// anywhere), so white space in the patterns is both.
#define W "[\\s\\x{00A0}]"
// Three groups, for a double-quoted, a single-quoted or a bare value, of which one takes part in a
// match. None accepts an angle bracket, so a missing end quote cannot swallow the tags that
// follow.
#define VALUE "(?:\"([^\"<>]*)\"|'([^'<>]*)'|([^\\s\\x{00A0}\"'<>]+))"

enum class Tag { Style, StyleClose, Break, Color, ColorClose, Sprite, Link, LinkClose };

struct Pattern
{
    Tag tag;
    QRegularExpression re;
};

// Compiled once, on first use. Color and Link have their value in groups 1 to 3, to be read with
// captured(). Sprite puts a name in group 1 and a number given straight after the equals sign in
// group 2.
const std::vector<Pattern> &patterns()
{
    static const auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const std::vector<Pattern> p = {
        {Tag::Style, QRegularExpression(QStringLiteral("<(b|i|u)" W "*>"), opts)},
        {Tag::StyleClose, QRegularExpression(QStringLiteral("</(b|i|u)" W "*>"), opts)},
        {Tag::Break, QRegularExpression(QStringLiteral("<br" W "*/?" W "*>"), opts)},
        {Tag::Color, QRegularExpression(QStringLiteral("<(?:color|font" W "+color)" W "*=" W "*" VALUE W "*>"), opts)},
        {Tag::ColorClose, QRegularExpression(QStringLiteral("</(?:color|font)" W "*>"), opts)},
        {Tag::Sprite,
         QRegularExpression(QStringLiteral("<sprite" W "*(?:name" W "*=" W "*[\"']?([A-Za-z0-9_\\-]+)[\"']?|=" W
                                           "*[\"']?([0-9]+)[\"']?)[^<>]*>"),
                            opts)},
        {Tag::Link, QRegularExpression(QStringLiteral("<(?:link(?:" W "*=)?|a" W "+href" W "*=)" W "*" VALUE "[^<>]*>"), opts)},
        {Tag::LinkClose, QRegularExpression(QStringLiteral("</(?:link|a)" W "*>"), opts)},
    };
    return p;
}

#undef W
#undef VALUE

// A character reference the servers write for player text ("&lt;", "&#92;"): passed through, so
// the player sees the character and it still cannot open a tag.
qsizetype entityLength(QStringView s, qsizetype i)
{
    static const QRegularExpression ref(QStringLiteral("^&(?:lt|gt|amp|quot|apos|#[0-9]{1,6});"));
    // The longest accepted reference has 9 characters: ampersand, hash, six digits and semicolon.
    // A window of 10 therefore suffices and saves copying the rest of the text.
    const auto m = ref.match(s.mid(i, 10).toString());
    return m.hasMatch() ? m.capturedLength() : 0;
}

// keepEntities is meant for running text. Link targets and glyphs leave it off, so every ampersand
// in them is escaped.
QString escaped(QStringView s, bool keepEntities = false)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '&':
            if (const qsizetype n = keepEntities ? entityLength(s, i) : 0) {
                out += s.mid(i, n);
                // The loop adds one more: a reference of 4 characters at index 5 sets i to 8, and
                // reading goes on at 9.
                i += n - 1;
            } else {
                out += QLatin1String("&amp;");
            }
            break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // Dropped so that a Windows line end gives one break, from its line feed.
        case '\r': break;
        case '\n': out += QLatin1String("<br>"); break;
        default: out += c;
        }
    }
    return out;
}

// "#rgb", "#rrggbb", "#rrggbbaa" (alpha dropped) or a colour name; empty when not a colour.
QString cleanColor(const QString &v)
{
    // The hash is optional: "ffcc00" gives "#ffcc00". Lengths 5 and 7 pass this pattern and are
    // refused further down.
    static const QRegularExpression hex(QStringLiteral("^#?([0-9a-fA-F]{3,8})$"));
    const auto m = hex.match(v);
    if (m.hasMatch()) {
        QString digits = m.captured(1);
        // Alpha comes last in this markup, but QColor reads eight digits with alpha first, so it
        // has to be cut off beforehand. "f80c" becomes "f80" and ends as "#ff8800".
        if (digits.size() == 4)
            digits.chop(1);
        else if (digits.size() == 8)
            digits.chop(2);
        if (digits.size() != 3 && digits.size() != 6)
            return {};
        const QColor c(QLatin1Char('#') + digits);
        return c.isValid() ? c.name() : QString();
    }
    // isValidColorName also accepts hash forms, such as nine digits, that the pattern above
    // rejects; the letter test keeps those out.
    if (!v.isEmpty() && QColor::isValidColorName(v) && v.front().isLetter())
        return QColor::fromString(v).name();
    return {};
}

QString captured(const QRegularExpressionMatch &m, int from, int to)
{
    // A group that took no part starts at -1. An empty quoted value does have a start, so it is
    // returned as empty and ends the search.
    for (int i = from; i <= to; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    return {};
}

} // namespace

QString RichText::CleanName(const QString &name)
{
    QString out;
    // Keeps ASCII letters, digits, hyphen and underscore, so "../gold coin" becomes "goldcoin".
    // IconSource relies on this: no slash or quote from the text can change the image path or end
    // the attribute around it.
    for (QChar c : name)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
    return out;
}

QString RichText::IconSource(const QString &name)
{
    return QStringLiteral("image://art/icon/") + CleanName(name);
}

RichText::Glyph RichText::GlyphFor(const QString &name)
{
    static const QHash<QString, Glyph> glyphs = {
        {QStringLiteral("gamecash"), {QStringLiteral("$"), QStringLiteral("#c8901a")}},
        {QStringLiteral("coin"), {QStringLiteral("$"), QStringLiteral("#c8901a")}},
        {QStringLiteral("zelcoin"), {QStringLiteral("Z"), QStringLiteral("#7b3fb5")}},
        {QStringLiteral("hcCoin"), {QStringLiteral("Z"), QStringLiteral("#7b3fb5")}},
        {QStringLiteral("tokens"), {QString(QChar(0x25C6)), QStringLiteral("#1f8a8a")}},
        {QStringLiteral("star"), {QString(QChar(0x2605)), QStringLiteral("#e0a81c")}},
        {QStringLiteral("padlock"), {QString(QChar(0x25A3)), QStringLiteral("#6b5440")}},
        {QStringLiteral("0"), {QString(QChar(0x25A3)), QStringLiteral("#6b5440")}},
        {QStringLiteral("pedigree"), {QString(QChar(0x273F)), QStringLiteral("#b9462f")}},
        {QStringLiteral("1"), {QString(QChar(0x273F)), QStringLiteral("#b9462f")}},
    };
    // The lookup is case-sensitive: "hcCoin" is found, "hccoin" gets the default dot. The keys "0"
    // and "1" serve sprites given by index.
    const auto it = glyphs.constFind(name);
    if (it != glyphs.constEnd())
        return *it;
    return {QString(QChar(0x25CF)), QStringLiteral("#6b5440")};
}

QString RichText::ToQt(const QString &text, const Options &options)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    QStringList colors; // open colour tags, so a link inside one keeps its colour
    // Start of the text not yet written out. It stays put while pos moves past brackets that open
    // no known tag, so that text is later escaped in one piece.
    qsizetype plainFrom = 0;
    qsizetype pos = 0;
    const auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out += escaped(QStringView(text).mid(plainFrom, upTo - plainFrom), true);
    };

    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        bool matched = false;
        for (const Pattern &p : patterns()) {
            // Anchored at pos; an ordinary match would search ahead and could pick up a later tag,
            // skipping the text before it.
            const auto m = p.re.match(text, pos, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                continue;
            QString replacement;
            bool ok = true;
            switch (p.tag) {
            case Tag::Style:
                replacement = QLatin1Char('<') + m.captured(1).toLower() + QLatin1Char('>');
                break;
            case Tag::StyleClose:
                replacement = QLatin1String("</") + m.captured(1).toLower() + QLatin1Char('>');
                break;
            case Tag::Break:
                replacement = QStringLiteral("<br>");
                break;
            case Tag::Color: {
                const QString c = cleanColor(captured(m, 1, 3));
                // A value that is no colour rejects the whole tag, which then stays in the text as
                // written.
                ok = !c.isEmpty();
                if (ok) {
                    colors.push_back(c);
                    replacement = QStringLiteral("<font color=\"%1\">").arg(c);
                }
                break;
            }
            case Tag::ColorClose:
                // A stray closing tag can arrive with no colour open, and pop_back must not be
                // called on an empty list.
                if (!colors.isEmpty())
                    colors.pop_back();
                replacement = QStringLiteral("</font>");
                break;
            case Tag::Sprite: {
                QString name = m.captured(1);
                if (name.isEmpty())
                    name = m.captured(2); // an index: the art library names those by number
                if (options.spriteImages) {
                    replacement = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" align=\"middle\">")
                                      .arg(IconSource(name))
                                      .arg(options.iconPx);
                    // An icon stays on the line of the amount it stands for.
                    const qsizetype next = pos + m.capturedLength(0);
                    // U+2060 is the word joiner, an invisible character that forbids a line break.
                    // Before white space or at the end of the text there is nothing to hold on to.
                    if (next < text.size() && !text.at(next).isSpace())
                        replacement += QChar(0x2060);
                } else {
                    const Glyph g = GlyphFor(name);
                    replacement = QStringLiteral("<font color=\"%1\"><b>%2</b></font>").arg(g.color, escaped(g.text));
                }
                break;
            }
            case Tag::Link: {
                const QString target = captured(m, 1, 3);
                // A single-quoted value may contain double quotes, which would end this attribute
                // early if left unescaped.
                replacement = QStringLiteral("<a href=\"%1\"").arg(escaped(target));
                // Links would otherwise take Qt's own link colour. The last entry is the innermost
                // open colour.
                if (!colors.isEmpty())
                    replacement += QStringLiteral(" style=\"color:%1\"").arg(colors.back());
                replacement += QLatin1Char('>');
                break;
            }
            case Tag::LinkClose:
                replacement = QStringLiteral("</a>");
                break;
            }
            // Leaves the pattern loop with matched still false, so the bracket is treated like any
            // unknown one.
            if (!ok)
                break;
            // The text before the tag goes out first, then the replacement; after that both
            // positions move behind the tag.
            flushPlain(pos);
            out += replacement;
            pos += m.capturedLength(0);
            plainFrom = pos;
            matched = true;
            break;
        }
        // Moving one character on is what ends the loop: indexOf would otherwise find the same
        // bracket in "1 < 2" forever.
        if (!matched)
            ++pos; // not one of ours: stays in the text, escaped
    }
    // Writes what follows the last tag, or the whole text if it had none.
    flushPlain(text.size());
    return out;
}

RichText::RichText(QQmlEngine *engine)
    : m_engine(engine)
{
}

RichText *RichText::create(QQmlEngine *engine, QJSEngine *)
{
    // A new object for each call, tied to the engine passed in, because artImages() depends on
    // that engine's providers.
    return new RichText(engine);
}

bool RichText::artImages() const
{
    // False without an engine or an "art" provider; html() then uses glyphs, since the image
    // addresses would not resolve.
    return m_engine && m_engine->imageProvider(QStringLiteral("art"));
}

QString RichText::html(const QString &text, int iconPx) const
{
    return ToQt(text, {iconPx, artImages()});
}

} // namespace qm
