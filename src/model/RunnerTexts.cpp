// Ready texts of a horse for the panels and lists; the panels never format raw numbers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/RunnerData.h"
#include "util/Utils.h"

namespace qm {

namespace {

// Follows a number, so a three-star rating reads as "3" and one star sprite, not as three sprites
// in a row.
const QString kStar = QStringLiteral("<sprite name=star>");

// Words cover ratings 1 to 5 only. Callers send everything below 10 here, so 0, negatives and 6 to
// 9 all come out as "N/A".
QString ratingWord(int rating)
{
    switch (rating) {
    case 1: return QStringLiteral("Poor");
    case 2: return QStringLiteral("Fair");
    case 3: return QStringLiteral("Good");
    case 4: return QStringLiteral("Great");
    case 5: return QStringLiteral("Supreme");
    default: return QStringLiteral("N/A");
    }
}

// Ties a condition field, reached through a member pointer, to its long name and its single
// letter, so both preference texts can loop over the same table.
struct Condition
{
    int RunnerData::*field;
    const char *name;
    char letter;
};

// The table order is also the order in which conditions appear in the texts.
constexpr Condition kConditions[] = {
    {&RunnerData::cond1, "Fast", 'F'}, {&RunnerData::cond2, "Good", 'G'}, {&RunnerData::cond3, "Dead", 'D'},
    {&RunnerData::cond4, "Slow", 'S'}, {&RunnerData::cond5, "Heavy", 'H'},
};

// Narrows by saturating instead of wrapping: 2,400,000,000 becomes 2,147,483,647.
int clampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString RunnerData::GetGender() const
{
    switch (gender) {
    case 1: return QStringLiteral("Mare");
    case 2: return QStringLiteral("Gelding");
    case 3: return QStringLiteral("Stallion");
    default: return {};
    }
}

QString RunnerData::GetAge() const
{
    if (age == 0)
        return QStringLiteral("Newborn");
    return QString::number(age) + QStringLiteral(" day old");
}

// Builds texts such as "Newborn, Group 2 Mare" or "40 day old, Group 2 Mare". An unknown gender
// adds nothing, which leaves the text ending in a space.
QString RunnerData::GetInfo() const
{
    const QString tail = QString::number(group) + QLatin1Char(' ') + GetGender();
    if (age == 0)
        return QStringLiteral("Newborn, Group ") + tail;
    return QString::number(age) + QStringLiteral(" day old, Group ") + tail;
}

// The first match wins, so the order is the priority: alive values 0 and 2 to 5 hide everything
// else, then a race entry, then the stud states, then the stud farm. GetStatusShort tests in the
// same order, so a change of priority belongs in both.
QString RunnerData::GetStatus() const
{
    switch (alive) {
    case 0: return QStringLiteral("In Tarrow Heaven");
    case 2: return QStringLiteral("Set Free");
    case 3: return QStringLiteral("For Sale ") + Utils::ShortNumber(studCost);
    case 4: return QStringLiteral("Frozen");
    case 5: return QStringLiteral("Sold");
    default: break;
    }
    // enteredIn decides whether the horse is in a race, but the number shown is enteredInShort.
    if (enteredIn >= 1)
        return QStringLiteral("Race #") + QString::number(enteredInShort);
    if (stud == 3)
        return QStringLiteral("For Sale ") + Utils::ShortNumber(studCost);
    if (stud == 2)
        return QStringLiteral("Out For Private Stud");
    if (stud == 1)
        return QStringLiteral("Out For Stud");
    // The product is formed in 64 bits and then clamped, because a large studFarm times 60 would
    // overflow an int: 40,000,000 gives 2,400,000,000.
    if (studFarm >= 1)
        return QStringLiteral("At Stud Farm (Returns in ") + Utils::TimeUntilMaxHours(clampToInt(int64_t(studFarm) * 60)) +
               QLatin1Char(')');
    return QStringLiteral("In Stables");
}

// Same decisions as GetStatus without price or return time. A horse with nothing to report gives
// an empty string here, not "In Stables".
QString RunnerData::GetStatusShort() const
{
    switch (alive) {
    case 0: return QStringLiteral("In Tarrow Heaven");
    case 2: return QStringLiteral("Set Free");
    case 3: return QStringLiteral("For Sale");
    case 4: return QStringLiteral("Frozen");
    case 5: return QStringLiteral("Sold");
    default: break;
    }
    if (enteredIn >= 1)
        return QStringLiteral("Race #") + QString::number(enteredInShort);
    if (stud == 3)
        return QStringLiteral("For Sale");
    if (stud == 2)
        return QStringLiteral("Private Stud");
    if (stud == 1)
        return QStringLiteral("Studded");
    if (studFarm >= 1)
        return QStringLiteral("At Stud Farm");
    return {};
}

// Ratings from 10 up are shown as whole stars, the remainder dropped: 35 gives 3. With a booster
// running and showBoosters set, the same rating shows 4 in dark red. Ratings below 10 become words
// and never show a boost.
QString RunnerData::GetRating(int rating, bool showBoosters) const
{
    if (rating < 10)
        return ratingWord(rating);
    const int stars = rating / 10;
    if (boosters >= 1 && showBoosters)
        return QStringLiteral("<color=#770000>") + QString::number(int64_t(stars) + 1) + QStringLiteral("</color>") + kStar;
    return QString::number(stars) + kStar;
}

// Unlike GetRating there is no switch for boosters: a running one always raises the star count by
// one and adds "(boosted)".
QString RunnerData::GetRatingLong(int rating) const
{
    if (rating < 10)
        return ratingWord(rating);
    const int stars = rating / 10;
    if (boosters >= 1)
        return QStringLiteral("<color=#770000>") + QString::number(int64_t(stars) + 1) + QStringLiteral("</color>") + kStar +
               QStringLiteral(" (boosted)");
    return QString::number(stars) + kStar;
}

// A condition value of 3 counts as a like and 1 as a dislike; other values are left out. With
// cond1 at 3 and cond3 at 1 the result is a green "+Fast " followed by a red "-Dead ".
QString RunnerData::GetPrefs() const
{
    Utils::Log("cond1=" + QString::number(cond1));
    QString likes, dislikes;
    for (const Condition &c : kConditions) {
        const int v = this->*c.field;
        if (v == 3)
            likes += QLatin1Char('+') + QLatin1String(c.name) + QLatin1Char(' ');
        else if (v == 1)
            dislikes += QLatin1Char('-') + QLatin1String(c.name) + QLatin1Char(' ');
    }
    Utils::Log("likes=" + likes);
    // Has to come before the colour tags are added, since a wrapped string is no longer empty.
    if (likes.isEmpty() && dislikes.isEmpty())
        return QStringLiteral("No Preference");
    if (!likes.isEmpty())
        likes = QStringLiteral("<color=#005500>") + likes + QStringLiteral("</color>");
    if (!dislikes.isEmpty())
        dislikes = QStringLiteral("<color=#990000>") + dislikes + QStringLiteral("</color>");
    return likes + dislikes;
}

// Uses the same 3 and 1 rule as GetPrefs but prints letters and always names both sides, for
// example "Likes: FG Dislikes: D", with "None" for an empty side.
QString RunnerData::GetPrefsShort() const
{
    Utils::Log("cond1=" + QString::number(cond1));
    QString likes, dislikes;
    for (const Condition &c : kConditions) {
        const int v = this->*c.field;
        if (v == 3)
            likes += QLatin1Char(c.letter);
        else if (v == 1)
            dislikes += QLatin1Char(c.letter);
    }
    Utils::Log("likes=" + likes);
    const QString l = likes.isEmpty() ? QStringLiteral("Likes: None ") : QStringLiteral("Likes: ") + likes + QLatin1Char(' ');
    const QString d = dislikes.isEmpty() ? QStringLiteral("Dislikes: None ") : QStringLiteral("Dislikes: ") + dislikes;
    return l + d;
}

// One effect per line, each ending in a line break, and "None" when there are none. Items are
// dereferenced unchecked, so equipped must not hold null pointers.
QString RunnerData::ShowEffects() const
{
    QString s;
    for (const ItemPtr &item : equipped)
        s += item->GetItemEffect() + QLatin1Char('\n');
    if (boosters >= 1)
        s += QStringLiteral("Boosted (") + QString::number(boosters) + QStringLiteral(" races)\n");
    if (nextBirth == 1)
        s += QStringLiteral("Mare Birth Pill\n");
    else if (nextBirth == 2)
        s += QStringLiteral("Stallion Birth Pill\n");
    return s.isEmpty() ? QStringLiteral("None") : s;
}

// Leaves out treats and boosters, which ShowEffects does list, and returns an empty string instead
// of "None" when nothing remains.
QString RunnerData::ShowShortEffects(const QString &sep) const
{
    QString s;
    for (const ItemPtr &item : equipped)
        if (item->itemType != ItemData::Treat)
            s += item->GetItemEffect() + sep;
    if (nextBirth == 1)
        s += QStringLiteral("M Birth Pill") + sep;
    else if (nextBirth == 2)
        s += QStringLiteral("S Birth Pill") + sep;
    // Each entry ends with sep, and this cuts exactly one character, so the trailing separator
    // goes completely only when sep is one character long.
    if (!s.isEmpty())
        s.chop(1);
    return s;
}

QString RunnerData::OutputHealth() const
{
    switch (health) {
    case 1: return QStringLiteral("<color=#990000>Poor</color>");
    case 2: return QStringLiteral("<color=#553300>Fair</color>");
    case 3: return QStringLiteral("<color=#005500>Good</color>");
    default: return QStringLiteral("N/A");
    }
}

// Limits are tested from high to low and each is inclusive: 80 is "Jubilant", 79 is "Happy", and
// anything under 30 is "Depressed".
QString RunnerData::OutputHappy() const
{
    if (happy >= 90)
        return QStringLiteral("<color=#006600>Ecstatic</color>");
    if (happy >= 80)
        return QStringLiteral("<color=#004400>Jubilant</color>");
    if (happy >= 70)
        return QStringLiteral("<color=#002200>Happy</color>");
    if (happy >= 50)
        return QStringLiteral("<color=#000000>Content</color>");
    if (happy >= 30)
        return QStringLiteral("<color=#990000>Sad</color>");
    return QStringLiteral("<color=#990000>Depressed</color>");
}

// Single precision throughout, as the fees derived from it are truncated from this float.
float RunnerData::GetSalePriceEvo() const
{
    // Each rating point below 31 divides the price by 1.8: 31 gives 3000, 30 about 1667. Widening
    // 1.8f keeps the float's rounding of 1.8, so writing a plain 1.8 could shift the result
    // slightly.
    const float base = float(std::pow(double(1.8f), double(breeding) - 31.0));
    return base * 3000.0f;
}

} // namespace qm
