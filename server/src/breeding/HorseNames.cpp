/*
 * Checks the form of horse names, looks them up among living horses and makes up new ones. The
 * form check and the lookup take the text as given, so a typed name should pass through tidyName
 * first. suggestName puts its own word pairs through the same form check and lookup. Nothing is
 * remembered between calls: the horses table decides what is taken.
 */
#include "breeding/HorseNames.h"

#include <array>

#include "Db.h"
#include "Rng.h"
#include "ServerContext.h"

namespace qms::breeding {

namespace {

// Two lists of our own: a describing word and a thing; every pair fits the length rule.
constexpr std::array<const char *, 40> kFirst{{
    "Autumn", "Baron's", "Bramble", "Cinder", "Clover", "Crimson", "Dapple", "Dawn", "Drift", "Fable",
    "Fern", "Frost", "Gilded", "Hazel", "Heather", "Honey", "Indigo", "Ivory", "Jasper", "Kindle",
    "Lantern", "Linden", "Maple", "Marble", "Mistral", "Moss", "Nutmeg", "Ochre", "Opal", "Pebble",
    "Saffron", "Sable", "Silk", "Sorrel", "Tansy", "Tidal", "Topaz", "Vesper", "Wren", "Yonder",
}};
// The longest pair, such as "Baron's Treasure", has 16 characters, and a number like " 99" makes
// it 19, still within kMaxNameLength. Longer words need that sum done again.
constexpr std::array<const char *, 40> kSecond{{
    "Anthem", "Ballad", "Beacon", "Bounty", "Breeze", "Canter", "Chorus", "Cobble", "Crown", "Dash",
    "Dream", "Ember", "Fiddle", "Flight", "Gambit", "Grove", "Harvest", "Hollow", "Jewel", "Journey",
    "Kite", "Lullaby", "Mirage", "Nomad", "Orchard", "Pilgrim", "Promise", "Quarry", "Rambler", "Riddle",
    "Rocket", "Sonnet", "Summit", "Thunder", "Treasure", "Valley", "Voyage", "Wander", "Wish", "Zest",
}};

bool allowedChar(QChar c)
{
    // isDigit also accepts digits of other scripts, so the test below 128 leaves just 0 to 9.
    if (c.isDigit() || c == u' ' || c == u'\'' || c == u'-' || c == u'.')
        return c.unicode() < 128;
    // Letters of the Latin alphabets, accented ones included.
    return c.isLetter() && c.unicode() <= 0x024F;
}

} // namespace

QString tidyName(const QString &raw)
{
    return raw.simplified();
}

QString nameProblem(const QString &name)
{
    // Must come first: front() further down needs at least one character.
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for your horse.");
    if (name.size() < kMinNameLength)
        return QStringLiteral("A horse's name needs at least %1 characters.").arg(kMinNameLength);
    if (name.size() > kMaxNameLength)
        return QStringLiteral("A horse's name can have at most %1 characters.").arg(kMaxNameLength);
    for (QChar c : name)
        if (!allowedChar(c))
            return QStringLiteral("A horse's name can only use letters, digits, spaces, hyphens, apostrophes and full stops.");
    if (!name.front().isLetter())
        return QStringLiteral("A horse's name must start with a letter.");
    for (const char *reserved : {"Unnamed", "Reserved", "Quellmare"})
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return QStringLiteral("\"%1\" cannot be used as a horse's name.").arg(name);
    return {};
}

bool nameTaken(Db &db, const QString &name, qint64 exceptHorse)
{
    // The id test lets a horse keep its own name; suggestName passes 0 to leave no horse out.
    return db.value(0, "SELECT 1 FROM horses WHERE name=? COLLATE NOCASE AND alive IN (1,3,4) AND id<>? LIMIT 1", name,
                    exceptHorse)
           > 0;
}

QString suggestName(ServerContext &ctx)
{
    Rng &r = ctx.rng;
    QString name;
    for (int attempt = 0; attempt < 40; ++attempt) {
        name = QString::fromUtf8(kFirst[size_t(r.range(0, int(kFirst.size()) - 1))]) + u' '
               + QString::fromUtf8(kSecond[size_t(r.range(0, int(kSecond.size()) - 1))]);
        // After twenty failed plain pairs a number from 2 to 99 widens the choice.
        if (attempt >= 20)
            name += QStringLiteral(" ") + QString::number(r.range(2, 99));
        if (nameProblem(name).isEmpty() && !nameTaken(ctx.db, name, 0))
            return name;
    }
    // Forty failures return the last candidate, even if taken.
    return name;
}

} // namespace qms::breeding
