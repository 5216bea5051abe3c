/*
 * Reads races from answers into one shared record per race id and formats them as text for
 * display. CreateShort fills identity, track, prizes and times; Create runs it first, then adds
 * the field of horses and the results as far as the race's status allows. Both list readers share
 * one loop that walks numbered prefixes. The text methods work from the stored fields alone, so
 * they show what the last answer left there.
 */
#include "model/RaceData.h"

#include "model/FieldReader.h"
#include "platform/Clock.h"
#include "util/Utils.h"
#include "protocol/RaceKeys.h"
#include "protocol/RaceScripts.h"

namespace qm {

namespace rkey = proto::race::key;

// The index is the restriction code held in special1 and special2. specialsShort must keep the
// same order and length, since one code is looked up in either table.
const std::array<QString, 20> RaceData::specials = {
    QString(),
    QStringLiteral("Open"),
    QStringLiteral("Group 1"),
    QStringLiteral("Group 2"),
    QStringLiteral("Group 3"),
    QStringLiteral("No Wins"),
    QStringLiteral("Mares"),
    QStringLiteral("Geldings"),
    QStringLiteral("Stallions"),
    QStringLiteral("Newborns"),
    QStringLiteral("4-8 Days"),
    QStringLiteral("9+ Days"),
    QStringLiteral("Cup"),
    QStringLiteral("Halloween"),
    QStringLiteral("Zombie"),
    QStringLiteral("Ghost"),
    QStringLiteral("Vampire"),
    QStringLiteral("Race of Champions"),
    QStringLiteral("Race of Evolution"),
    QStringLiteral("Holiday Special"),
};

const std::array<QString, 20> RaceData::specialsShort = {
    QString(),
    QStringLiteral("Open"),
    QStringLiteral("G1"),
    QStringLiteral("G2"),
    QStringLiteral("G3"),
    QStringLiteral("NW"),
    QStringLiteral("Mare"),
    QStringLiteral("Geld"),
    QStringLiteral("Stal"),
    QStringLiteral("NB"),
    QStringLiteral("4-8D"),
    QStringLiteral("9+D"),
    QStringLiteral("Cup"),
    QStringLiteral("Halloween"),
    QStringLiteral("Zombie"),
    QStringLiteral("Ghost"),
    QStringLiteral("Vampire"),
    QStringLiteral("ROC"),
    QStringLiteral("ROE"),
    QStringLiteral("Holiday"),
};

namespace {

// Restriction codes outside the table read as no restriction rather than indexing past it.
const QString &tableEntry(const std::array<QString, 20> &table, int i)
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static const QString none;
    return i >= 0 && i < int(table.size()) ? table[size_t(i)] : none;
}

} // namespace

RacePtr RaceData::GetCached(int64_t id)
{
    // find is used instead of operator[] so that asking for an unknown id does not leave an empty
    // entry in the map.
    const auto it = cached.find(id);
    return it == cached.end() ? nullptr : it->second;
}

RacePtr RaceData::GetCached(const QString &id)
{
    bool ok = false;
    const int64_t n = FieldReader::ParseInt64(id, &ok);
    return ok ? GetCached(n) : nullptr;
}

RacePtr RaceData::GetCachedCreate(int64_t id)
{
    RacePtr &slot = cached[id];
    if (!slot) {
        slot = std::make_shared<RaceData>();
        slot->raceID = id;
    }
    return slot;
}

// Keeps the last three digits without leading zeros: 123456 gives 456 and 5007 gives 7.
int RaceData::DisplayShortRace(int64_t id) { return int(id % 1000); }

RacePtr RaceData::CreateShort(const QString &pre, const Json &j)
{
    const FieldReader r(j, pre);
    int64_t id = 0;
    if (!r.get(rkey::RaceId, id)) {
        Utils::Log("race without id skipped: " + pre);
        return nullptr;
    }
    RacePtr race = GetCachedCreate(id);
    RaceData &d = *race;
    int64_t sid = 0;
    // Cut down the same way as in DisplayShortRace, so a longer number such as 98765 is stored as
    // 765.
    if (r.get(rkey::ShortRaceId, sid))
        d.shortID = int(sid % 1000);
    r.get(rkey::TrackName, d.raceName);
    r.get(rkey::RaceLength, d.raceLength);
    r.get(rkey::Horses, d.numHorses);
    r.get(rkey::TrackCondition, d.trackCondition);
    r.get(rkey::Status, d.status);
    r.get(rkey::Spec1, d.special1);
    r.get(rkey::Spec2, d.special2);
    r.getMoney(rkey::Prize1, d.prize1);
    r.getMoney(rkey::Prize2, d.prize2);
    r.getMoney(rkey::Prize3, d.prize3);
    // The countdown becomes a fixed device time: 90 seconds left gives now plus 90000 ms. It is
    // set only when the answer carries the countdown, since an old one added to the present time
    // would push the start back. Widening before the multiplication keeps large countdowns from
    // overflowing int.
    if (r.get(rkey::TimeToRace, d.timeToRace))
        d.startAtMs = Clock::nowMs() + int64_t(d.timeToRace) * 1000;
    r.get(rkey::BetCloseBefore, d.betCloseBefore);
    r.get(rkey::FieldSize, d.fieldSize);
    r.get(rkey::MinPed, d.minPed);
    r.get(rkey::MaxPed, d.maxPed);
    r.get(rkey::EntryCloseBefore, d.entryCloseBefore);
    return race;
}

float RaceData::BettingClosesBefore() const
{
    // A server value counts from 0 up to but not including 3600 seconds. The initial -1 and
    // anything else outside that range fall back to the protocol's constant.
    return betCloseBefore >= 0 && betCloseBefore < 3600 ? betCloseBefore : float(proto::race::BettingClosesBeforeStart);
}

RacePtr RaceData::Create(const QString &pre, const Json &j)
{
    const AnswerIndex index(j);
    // This has to come first: the status and horse count it stores decide what is read below.
    RacePtr race = CreateShort(pre, j);
    if (!race)
        return nullptr;
    RaceData &d = *race;
    const FieldReader r(j, pre);
    r.get(rkey::TrackStyle, d.trackStyle);
    r.get(rkey::Weather, d.weather);
    r.get(rkey::RaceType, d.raceType);
    // Below betting status the field is not read, and horses from an earlier answer stay as they
    // are.
    if (d.status <= 1)
        return race;

    if (r.has("h0id")) {
        // The field is built aside and moved in at the end, so the old list is replaced as a whole
        // instead of growing with each answer.
        std::vector<RunnerPtr> field;
        // The count comes from the answer: stop at the first missing entry rather than trusting it.
        for (int i = 0; i < d.numHorses; ++i) {
            const QString hp = pre + QLatin1Char('h') + QString::number(i);
            if (!AnswerIndex::Has(j, (hp + QStringLiteral("id")).toStdString()))
                break;
            // The barrier is the position in the answer plus one, not the position in the list. If
            // the second of three entries is broken, the other two still get barriers 1 and 3.
            if (RunnerPtr h = RunnerData::CreateRunnerRaceData(hp, j, d.raceID, i + 1))
                field.push_back(std::move(h));
        }
        d.horses = std::move(field);
    }

    // The presence of the winners' text decides for all four result values, so an answer without
    // it leaves earlier results in place.
    if ((d.status == 3 || d.status == 4) && r.has(rkey::WinnersText)) {
        r.get(rkey::WinnersText, d.winnerText);
        r.get(rkey::LosersText, d.loserText);
        r.get(rkey::Tri, d.tri);
        r.get(rkey::Quin, d.quin);
    }
    return race;
}

namespace {

// Shared loop of CreateList and CreateShortList; read is the function that turns one prefix into a
// race. With stem "r" it looks for "r0raceid", "r1raceid" and so on, and the first gap in the
// numbering ends the list.
template<typename Read>
std::vector<RacePtr> readList(const QString &stem, const Json &j, Read read)
{
    const AnswerIndex index(j);
    std::vector<RacePtr> list;
    for (int n = 0;; ++n) {
        const QString pre = stem + QString::number(n);
        if (!AnswerIndex::Has(j, (pre + QStringLiteral("raceid")).toStdString()))
            break;
        if (RacePtr r = read(pre, j))
            list.push_back(std::move(r));
    }
    return list;
}

} // namespace

std::vector<RacePtr> RaceData::CreateList(const QString &stem, const Json &j) { return readList(stem, j, &RaceData::Create); }

std::vector<RacePtr> RaceData::CreateShortList(const QString &stem, const Json &j)
{
    return readList(stem, j, &RaceData::CreateShort);
}

QString RaceData::OutputSpecials() const
{
    // Codes 2 and 6 give "Group 1, Mares"; a second code of 0 adds neither name nor comma.
    QString s = tableEntry(specials, special1);
    if (special2 > 0)
        s += QStringLiteral(", ") + tableEntry(specials, special2);
    return s;
}

QString RaceData::OutputShortSpecials() const
{
    QString s = tableEntry(specialsShort, special1);
    if (special2 > 0)
        s += QStringLiteral(", ") + tableEntry(specialsShort, special2);
    return s;
}

QString RaceData::TrackConditionName(int condition)
{
    switch (condition) {
    case 1: return QStringLiteral("Fast");
    case 2: return QStringLiteral("Good");
    case 3: return QStringLiteral("Dead");
    case 4: return QStringLiteral("Slow");
    case 5: return QStringLiteral("Heavy");
    case 6: return QStringLiteral("Snow");
    default: return {};
    }
}

QString RaceData::GetTrackConditionName() const { return TrackConditionName(trackCondition); }

QString RaceData::GetRaceShortDescription() const
{
    return QStringLiteral("Race #") + QString::number(shortID) + QStringLiteral(" - ") + OutputSpecials();
}

QString RaceData::GetRaceBetDescription() const
{
    return QLatin1Char('#') + QString::number(shortID) + QLatin1Char(' ') + OutputSpecials() + QStringLiteral(" - ") +
           QString::number(raceLength) + QLatin1Char(' ') + GetTrackConditionName();
}

QString RaceData::GetRaceEntryShortDescription() const
{
    // Integer division keeps whole thousands, so 2400 is shown as "2K".
    return QLatin1Char('#') + QString::number(shortID) + QLatin1Char(' ') + OutputShortSpecials() + QStringLiteral(" - ") +
           QString::number(raceLength / 1000) + QStringLiteral("K ") + GetTrackConditionName();
}

QString RaceData::GetRaceInfoLines() const
{
    return QStringLiteral("Race #") + QString::number(shortID) + QLatin1Char('\n') + raceName + QLatin1Char('\n') +
           OutputSpecials() + QLatin1Char('\n') + QString::number(raceLength) + QLatin1Char('/') + GetTrackConditionName();
}

QString RaceData::GetRaceLongDescription() const
{
    QString s = QStringLiteral("<b>Race #") + QString::number(shortID) + QStringLiteral("</b><br>");
    // Whole minutes, rounded towards zero: 150 seconds reads as 2. For a race already run
    // timeToRace is negative, so -600 gives 10 mins ago; it is widened before the sign change
    // because the lowest int has no positive counterpart. A status that is neither below 3 nor 4
    // reads as running.
    if (status < 3)
        s += QString::number(timeToRace / 60) + QStringLiteral(" mins until race begins<br>");
    else if (status == 4)
        s += QStringLiteral("Race was run ") + QString::number(-int64_t(timeToRace) / 60) + QStringLiteral(" mins ago<br>");
    else
        s += QStringLiteral("Race is on now<br>");
    s += QStringLiteral("Track: ") + raceName + QStringLiteral("<br>");
    s += QStringLiteral("Restrictions: ") + OutputSpecials() + QStringLiteral("<br>");
    s += QStringLiteral("Track Condition: ") + GetTrackConditionName() + QStringLiteral("<br>");
    s += QStringLiteral("Length: ") + QString::number(raceLength) + QStringLiteral("<br>");
    s += QStringLiteral("Number of Horses: ") + QString::number(numHorses) + QStringLiteral("<br>");
    s += QStringLiteral("1st Prize: ") + Utils::FormatAsDollars(prize1) + QStringLiteral("<br>");
    s += QStringLiteral("2nd Prize: ") + Utils::FormatAsDollars(prize2) + QStringLiteral("<br>");
    s += QStringLiteral("3rd Prize: ") + Utils::FormatAsDollars(prize3) + QStringLiteral("<br>");
    return s;
}

// Records still held elsewhere live on, but a later read of the same id makes a new object.
void RaceData::ResetCacheForTests() { cached.clear(); }

} // namespace qm
