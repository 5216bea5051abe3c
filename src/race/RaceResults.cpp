/*
 * Shows the result of a race: standings or odds on the left, winning or losing bets on the right,
 * and a celebration when the player's horse or bets did well. Init takes the race, fetches it if
 * the result is incomplete, and Populate then sorts the runners into finishOrder and fills both
 * sides. The tabs redraw from currentRace and finishOrder without asking the server again. Delays
 * and animations run in Tweens under fixed keys, by which they can be cancelled.
 */
#include "race/RaceResults.h"

#include <algorithm>
#include <limits>

#include <QRegularExpression>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "race/BettingPanel.h"
#include "race/RaceList.h"
#include "race/Races.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"
#include "protocol/RaceScripts.h"

namespace qm {

// ---- row ----------------------------------------------------------------------------------

ResultListItem::ResultListItem(int index, RunnerPtr runner, QString text, bool alt, int barrier, QObject *parent)
    : QObject(parent), m_index(index), m_runner(std::move(runner)), m_text(std::move(text)), m_alt(alt),
      m_barrier(barrier)
{
}

// Rows with index -1, the payout lines under the odds, take the default as well.
double ResultListItem::portraitScale() const
{
    switch (m_index) {
    case 0: return 1.0;
    case 1: return 0.8;
    case 2: return 0.6;
    default: return 0.4;
    }
}

void ResultListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    if (m_runner)
        Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(m_runner->id));
}

// ---- panel --------------------------------------------------------------------------------

void RaceResults::Register(Navigator *nav)
{
    RaceResults *r = instance();
    // Opened with a race id (a link or the ticker); the sweep only hides it.
    nav->registerPanel(QStringLiteral("RaceResults"),
                       PanelRoute {[r](const NavArgs &a) {
                                       if (a.id > 0)
                                           r->GetRaceResultFromID(a.id);
                                   }, [r] { r->hide(); },
                                   [r] { return r->isVisible(); }});
    // The unique connection keeps a second Register call from making Init run twice for one
    // result.
    connect(Races::instance(), &Races::resultsWanted, r, &RaceResults::Init, Qt::UniqueConnection);
}

void RaceResults::Sound(const char *name)
{
    SoundEffectPlayer::instance()->PlaySound(QString::fromLatin1(name));
}

// A mode of 1 means the race has just ended in the race view. It places the panel beneath the open
// ones and lets Populate arm the automatic close; GetRaceResultFromID passes 0, which does
// neither.
void RaceResults::Init(const RacePtr &race, int m)
{
    mode = m;
    // Clears what an earlier race left behind, since the animations fade the ribbon and banner out
    // but leave their flags set.
    m_ribbonShown = m_bannerShown = false;
    emit celebrationChanged();
    currentRace = race;
    Races *races = Races::current;
    m_replayShown = race && races && races->isVisible() && race->status == 4;
    // Opened by the race's end: beneath whatever the player has open over the race view.
    if (m == 1)
        MoveBelowOpenPanels();
    else
        MoveToTop();
    show();
    m_betsInfo.clear();
    m_title.clear();
    ClearList();
    emit contentChanged();
    if (!race)
        return;
    // The result counts as complete when the first listed runner has a time and the quinella
    // payout is set. TimeOf looks times up under currentRace, so that must be assigned before this
    // test.
    const bool haveResult = !race->horses.empty() && race->horses.front() && TimeOf(race->horses.front()) > 0
                            && race->quin > 0;
    if (haveResult)
        Populate();
    else
        FetchResult(race, [this, race] {
            // Another race may have been opened while the answer was on its way; Populate would
            // then run for the wrong one.
            if (currentRace == race)
                Populate();
        });
}

// The callback is handed no race: both callers go on with the pointer they already hold, so
// CreateList has to bring the answer into that same object.
void RaceResults::FetchResult(const RacePtr &race, std::function<void()> then)
{
    GameManager::instance()->RequestAPI(proto::race::GetRace + QStringLiteral("?r=%1").arg(race->raceID),
                                        [then = std::move(then)](const Json &j) {
                                            RaceData::CreateList(QStringLiteral("r"), j);
                                            then();
                                        });
}

void RaceResults::GetRaceResultFromID(qint64 raceID)
{
    if (raceID <= 0)
        return;
    const RacePtr race = RaceData::GetCachedCreate(raceID);
    // The panel appears only once the answer is in. Init then tests the race again and makes a
    // second request if the result is still incomplete.
    FetchResult(race, [this, race] { Init(race, 0); });
}

// A runner keeps its data for several races, keyed by race id. The result is empty when there is
// no current race or the runner has no data for it, so callers test it before reading.
RunnerRaceDataPtr RaceResults::DataOf(const RunnerPtr &r) const
{
    if (!r || !currentRace)
        return {};
    auto it = r->runnerRaceData.find(currentRace->raceID);
    return it == r->runnerRaceData.end() ? RunnerRaceDataPtr() : it->second;
}

float RaceResults::TimeOf(const RunnerPtr &r) const
{
    const RunnerRaceDataPtr d = DataOf(r);
    return d ? d->totalTime : 0;
}

void RaceResults::Populate()
{
    const RacePtr race = currentRace;
    m_title = QStringLiteral("Race #%1 %2 - %3 - Track: %4 %5")
                  .arg(race->shortID)
                  .arg(race->OutputSpecials(), race->raceName)
                  .arg(race->raceLength)
                  .arg(race->GetTrackConditionName());
    finishOrder.clear();
    for (const RunnerPtr &h : race->horses)
        if (h)
            finishOrder.push_back(h);
    // The stable sort leaves runners with equal times in the order in which the race lists them.
    std::stable_sort(finishOrder.begin(), finishOrder.end(),
                     [this](const RunnerPtr &a, const RunnerPtr &b) { return TimeOf(a) < TimeOf(b); });
    // Set directly rather than through the tab clicks, because the two calls below fill the sides
    // that belong to tab 0.
    m_leftTab = m_rightTab = 0;
    ShowFinalStandings();
    ShowWinners();
    emit contentChanged();

    Races *races = Races::current;
    // Armed only when the race ended in front of the player; a result opened from a link or a list
    // stays until it is closed.
    if (races && races->isVisible() && mode == 1)
        Tweens::instance().delay(autoCloseKey, autoCloseSeconds, [this] { AutoClose(); });

    GameManager *gm = GameManager::instance();
    // A player id of 0 is ruled out first, so that it cannot match a horse whose owner is 0 too.
    if (!finishOrder.empty() && gm->player && gm->player->id != 0 && finishOrder.front()->owner == gm->player->id)
        StartRibbon();
    const int level = CheckBetWin();
    if (level > 0)
        StartBanner(level);
    // Shown now, so the slips on this race may say what they paid.
    BettingPanel::instance()->ResultShown(race);
}

void RaceResults::StartRibbon()
{
    m_ribbonShown = true;
    m_ribbonScale = 0;
    m_ribbonOpacity = 1;
    emit celebrationChanged();
    Tweens &tw = Tweens::instance();
    // The scale grows from 0.3 to 1, and the OutBack curve carries it a little past 1 before it
    // settles. The wait and the fade are each started by the step before, so cancelling one key
    // also stops whatever would have followed it.
    tw.start(
        "ribbonPopup", 0.3f, 1.0f, 1.0f,
        [this](float s) {
            m_ribbonScale = s;
            emit celebrationChanged();
        },
        [this] {
            Tweens::instance().delay("ribbonWait", 1.0f, [this] {
                Tweens::instance().start("ribbonFade", 1.0f, 0.0f, 1.0f, [this](float a) {
                    m_ribbonOpacity = a;
                    emit celebrationChanged();
                });
            });
        },
        QEasingCurve::OutBack);
    Sound("raceWin");
}

void RaceResults::StartBanner(int level)
{
    m_bannerText = level == 2 ? QStringLiteral("Epic Bet!") : QStringLiteral("Great Bet!");
    m_bannerShown = true;
    m_bannerScale = 0.3;
    m_bannerOpacity = 1;
    emit celebrationChanged();
    // The same three steps as the ribbon but under keys of their own, so both can play together
    // when the player's horse and bets win in the same race.
    Tweens::instance().start(
        "betWinText", 0.3f, 1.0f, 1.0f,
        [this](float s) {
            m_bannerScale = s;
            emit celebrationChanged();
        },
        [this] {
            Tweens::instance().delay("betWinAnimText", 1.0f, [this] {
                Tweens::instance().start("betWinFade", 1.0f, 0.0f, 1.0f, [this](float a) {
                    m_bannerOpacity = a;
                    emit celebrationChanged();
                });
            });
        },
        QEasingCurve::OutBack);
    Sound("betWin");
}

void RaceResults::ClearList()
{
    // The order matters: the signal makes the row model take the empty list, so it has let go of
    // the old rows before they are deleted.
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    emit rowsChanged();
    qDeleteAll(old);
}

void RaceResults::AddRow(int index, const RunnerPtr &runner, const QString &text, bool alt)
{
    // Appends without a signal; the caller emits rowsChanged once after its last row, which spares
    // the model a reset for each one.
    const RunnerRaceDataPtr d = DataOf(runner);
    auto *row = new ResultListItem(index, runner, text, alt, d ? d->barrier : 0, this);
    row->setOwn(Races::IsPlayersRunner(currentRace, runner));
    m_rows.append(row);
}

void RaceResults::ShowFinalStandings()
{
    ClearList();
    if (!currentRace)
        return;
    const int64_t prizes[] = {currentRace->prize1, currentRace->prize2, currentRace->prize3};
    for (size_t i = 0; i < finishOrder.size(); ++i) {
        const RunnerPtr &h = finishOrder[i];
        const RunnerRaceDataPtr d = DataOf(h);
        QString text = QStringLiteral("%1 <color=#AA0000>%2</color> (%3)\nOwner: %4")
                           .arg(Placing(int(i) + 1), h->name)
                           .arg(d ? d->barrier : 0)
                           .arg(h->ownerName);
        // Also guards the array, which has prizes for three places only.
        if (i < 3) {
            if (currentRace->special1 == holidaySpecial)
                text += QStringLiteral("\nWinnings: %1 Dizaza Zov").arg(prizes[i]);
            else
                text += QStringLiteral("\nWinnings: ") + Utils::FormatAsDollars(prizes[i]);
        }
        AddRow(int(i), h, text, i >= 3);
    }
    emit rowsChanged();
}

void RaceResults::ShowBettingOdds()
{
    ClearList();
    if (!currentRace)
        return;
    // Only the places the field has.
    for (size_t i = 0; i < finishOrder.size() && i < 3; ++i) {
        const RunnerPtr &h = finishOrder[i];
        const RunnerRaceDataPtr d = DataOf(h);
        const QString text = QStringLiteral("%1 <color=#AA0000>%2</color> (%3)\n%4 secs\nOdds - %5 | %6 | %7")
                                 .arg(Placing(int(i) + 1), h->name)
                                 .arg(d ? d->barrier : 0)
                                 .arg(double(d ? d->totalTime : 0))
                                 .arg(double(d ? d->odds1 : 0))
                                 .arg(double(d ? d->odds2 : 0))
                                 .arg(double(d ? d->odds3 : 0));
        AddRow(int(i), h, text, false);
    }
    // Index -1 with no runner marks a plain line of text: a click on it plays the tap but opens
    // nothing.
    AddRow(-1, {}, QStringLiteral("\nQuinella paid %1").arg(double(currentRace->quin)), true);
    AddRow(-1, {}, QStringLiteral("Trifecta paid %1\n").arg(double(currentRace->tri)), true);
    emit rowsChanged();
}

void RaceResults::ShowWinners()
{
    m_betsInfo = currentRace ? FilterBetWins(currentRace->winnerText) : QString();
    emit contentChanged();
}

void RaceResults::ShowLosers()
{
    m_betsInfo = currentRace ? FilterBetWins(currentRace->loserText) : QString();
    emit contentChanged();
}

void RaceResults::ClickLeftTab(int tab)
{
    // Values other than 1 fall back to the first tab.
    m_leftTab = tab == 1 ? 1 : 0;
    ChangeLeftTabs();
}

void RaceResults::ClickRightTab(int tab)
{
    m_rightTab = tab == 1 ? 1 : 0;
    ChangeRightTabs();
}

void RaceResults::ChangeLeftTabs()
{
    if (m_leftTab == 0)
        ShowFinalStandings();
    else
        ShowBettingOdds();
    emit contentChanged();
}

void RaceResults::ChangeRightTabs()
{
    if (m_rightTab == 0)
        ShowWinners();
    else
        ShowLosers();
}

QString RaceResults::Placing(int pos)
{
    switch (pos) {
    case 1: return QStringLiteral("1st");
    case 2: return QStringLiteral("2nd");
    case 3: return QStringLiteral("3rd");
    default: return QString::number(pos) + QStringLiteral("th");
    }
}

// Rewrites links for the text display. Just the start of the link tag is replaced, so its target
// stays where it was, and the colour opens before the link and closes after it to keep the two
// properly nested.
QString RaceResults::FilterBetWins(const QString &s)
{
    QString out = s;
    out.replace(QStringLiteral("<a href"), QStringLiteral("<color=#AA0000><link"));
    out.replace(QStringLiteral("</a>"), QStringLiteral("</link></color>"));
    return out;
}

// Reads a whole amount with an optional dollar sign, commas and size letter: $1,250K becomes 1250
// times 1000, which is 1,250,000. Text that is not a whole number once these are removed gives 0.
int64_t RaceResults::ParseAmount(const QString &s)
{
    QString t = s.trimmed();
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(','));
    int64_t mult = 1;
    if (!t.isEmpty()) {
        switch (t.back().toUpper().unicode()) {
        case 'K': mult = 1000; break;
        case 'M': mult = 1000000; break;
        case 'B': mult = 1000000000; break;
        case 'T': mult = 1000000000000; break;
        default: break;
        }
        if (mult != 1)
            t.chop(1);
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return 0;
    int64_t out = 0;
    // An amount too large for 64 bits is held at the limit of its sign: 10,000,000T would be 10 to
    // the 19th, so it gives the largest int64_t.
    if (__builtin_mul_overflow(int64_t(n), mult, &out))
        return n < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

int RaceResults::CheckBetWin(const QString &winnerText, const QString &loserText, int64_t playerId)
{
    // The lookahead keeps player 12 from matching the link of player 123.
    const QRegularExpression mine(QStringLiteral("event:ViewUser %1(?![0-9])").arg(playerId));
    // The stake is the first dollar amount on the line, up to the next space or the end of the
    // line; a line without one adds 0.
    auto stakeOf = [](const QString &line) -> int64_t {
        const int first = int(line.indexOf(QLatin1Char('$')));
        if (first < 0)
            return 0;
        int end = int(line.indexOf(QLatin1Char(' '), first));
        if (end < 0)
            end = int(line.size());
        return ParseAmount(line.mid(first, end - first));
    };
    // Holds the sum at the maximum instead of letting it wrap round to a negative number.
    auto add = [](int64_t &sum, int64_t v) {
        if (__builtin_add_overflow(sum, v, &sum))
            sum = std::numeric_limits<int64_t>::max();
    };
    int64_t stake = 0, winnings = 0;
    for (const QString &line : winnerText.split(QLatin1Char('\n'))) {
        if (!mine.match(line).hasMatch())
            continue;
        add(stake, stakeOf(line));
        const int first = int(line.indexOf(QLatin1Char('$')));
        const int last = int(line.lastIndexOf(QLatin1Char('$')));
        // On a winning line the last dollar amount is the payout. It is read through to the end of
        // the line, so text after it would make it count as 0. A line with a single amount adds to
        // the stake alone.
        if (first >= 0 && last != first)
            add(winnings, ParseAmount(line.mid(last)));
    }
    // Lost stakes count as well, so the win is measured against all the player bet on this race.
    for (const QString &line : loserText.split(QLatin1Char('\n')))
        if (mine.match(line).hasMatch())
            add(stake, stakeOf(line));
    auto atLeastTimes = [](int64_t w, int64_t k, int64_t s) {
        int64_t need = 0;
        // If the product overflows, the needed sum is larger than any winnings can be, so the
        // answer is no.
        return __builtin_mul_overflow(k, s, &need) ? false : w >= need;
    };
    // Each level needs a minimum win and a multiple of the stake. Winning 200,000 on 10,000
    // reaches exactly 20 times and gives 2; on a stake of 10,001 it misses 200,020 but passes
    // 100,010, so the test below gives 1.
    if (winnings >= 100001 && atLeastTimes(winnings, 20, stake))
        return 2;
    if (winnings >= 1001 && atLeastTimes(winnings, 10, stake))
        return 1;
    return 0;
}

int RaceResults::CheckBetWin() const
{
    GameManager *gm = GameManager::instance();
    if (!currentRace || !gm->player)
        return 0;
    return CheckBetWin(currentRace->winnerText, currentRace->loserText, gm->player->id);
}

void RaceResults::AutoClose()
{
    // An instant race is left on screen, since closing it would also take the player out of the
    // race view to the stables.
    if (!currentRace || currentRace->raceType == QLatin1String("instant"))
        return;
    Races *races = Races::current;
    if (races && races->isVisible())
        races->GetNextRace();
    // Close does not cancel the delay, so the player may have closed the panel by now; the next
    // race is still asked for above.
    if (isVisible())
        Close();
}

void RaceResults::Close()
{
    if (currentRace && currentRace->raceType == QLatin1String("instant")) {
        if (Races *races = Races::current)
            races->Close();
        Navigator::instance()->close(QStringLiteral("MapPanel"));
        Navigator::instance()->open(QStringLiteral("Stables"));
    }
    hide();
}

void RaceResults::Replay()
{
    // Otherwise the pending close would fetch the next race in the middle of the replay.
    Tweens::instance().cancel(autoCloseKey);
    const RacePtr race = currentRace;
    // Only hidden: closing an instant race would leave the race view it is replayed in.
    hide();
    RaceList::instance()->Close();
    if (race)
        Races::instance()->ReplayRace(race);
}

bool RaceResults::actionShown() const
{
    return currentRace && currentRace->status == 1 && RaceList::instance()->horseForEntry();
}

void RaceResults::ClickAction()
{
    // The same conditions as in actionShown, tested again because the race or the chosen horse may
    // have changed since the button appeared.
    const RunnerPtr horse = RaceList::instance()->horseForEntry();
    if (!currentRace || currentRace->status != 1 || !horse)
        return;
    RaceList::instance()->SendEntry(currentRace, horse->id, false);
}

void RaceResults::ResetForTests()
{
    Tweens &tw = Tweens::instance();
    // Each step of the two animations has its own key and any of them may be the one pending, so
    // all are cancelled before the state is reset.
    for (const char *k : {autoCloseKey, "ribbonPopup", "ribbonWait", "ribbonFade", "betWinText", "betWinAnimText",
                          "betWinFade"})
        tw.cancel(k);
    hide();
    currentRace.reset();
    finishOrder.clear();
    ClearList();
    m_betsInfo.clear();
    m_title.clear();
    m_ribbonShown = m_bannerShown = false;
    mode = 0;
}

RaceResults::RaceResults()
{
    // The view's model follows the rows: a rebuilt list resets it.
    connect(this, &RaceResults::rowsChanged, this, [this] { m_rowModel.SetRows(m_rows); });
}

} // namespace qm
