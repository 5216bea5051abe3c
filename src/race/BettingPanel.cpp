/*
 * Lets the player build, price and send a bet on a race, and follows the slips until they are
 * settled. Init() picks the race and PopulateRace() shows it; ticks, stake and bet type all lead
 * to CalcSelections(), which derives the picks, combination count, total and button states.
 * Quinella and Trifecta gather one pick list for each finishing position, and selectionStep says
 * which list the ticks currently fill. ClickSendBet() sends what CalcSelections() last stored,
 * BetMade() records the slip, and ResultShown() with GotSlips() settles it later.
 */
#include "race/BettingPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QRegularExpression>
#include <QUrl>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "race/BetSelectorListItem.h"
#include "race/Races.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Tutorial.h"
#include "util/Utils.h"
#include "protocol/RaceKeys.h"
#include "protocol/RaceScripts.h"

namespace qm {

// The order matters: a bet type's number is its position here plus one, so Win is 1 and Trifecta
// is 7, and ChangeBetType() relies on it.
const QStringList &BettingPanel::BetTypeNames()
{
    static const QStringList names = {QStringLiteral("Win"),           QStringLiteral("Place"),
                                      QStringLiteral("Show"),          QStringLiteral("Boxed Quinella"),
                                      QStringLiteral("Quinella"),      QStringLiteral("Boxed Trifecta"),
                                      QStringLiteral("Trifecta")};
    return names;
}

QString BettingPanel::Instruction(int type, int step)
{
    switch (type) {
    case Place: return QStringLiteral("Pick one or more horses to come 1st or 2nd");
    case Show: return QStringLiteral("Pick one or more horses to come 1st,2nd or 3rd");
    case BoxedQuinella: return QStringLiteral("Pick two or more horses for a Boxed Quinella");
    case BoxedTrifecta: return QStringLiteral("Pick three or more horses for a Boxed Trifecta");
    case Quinella:
        return step == 0 ? QStringLiteral("Pick 1 or more to come 1st then click next position")
                         : QStringLiteral("Pick 1 or more horses to come 2nd");
    case Trifecta:
        if (step == 0)
            return QStringLiteral("Pick 1 or more to come 1st then click next position");
        if (step == 1)
            return QStringLiteral("Pick 1 or more to come 2nd then click next position");
        return QStringLiteral("Pick 1 or more horses to come 3rd");
    default: return QStringLiteral("Pick one or more horses to win");
    }
}

// Counts finishing orders, not sets of horses: 4 horses in a Boxed Quinella give 4 * 3 = 12, and 5
// in a Boxed Trifecta give 5 * 4 * 3 = 60. Too few picks give 0, which makes the total 0 and keeps
// the place button off. For Win, Place and Show the count is the number of horses.
int64_t BettingPanel::Combinations(int type, const std::array<std::vector<int>, 3> &picks)
{
    const int64_t n = int64_t(picks[0].size());
    switch (type) {
    case BoxedQuinella: return n >= 2 ? n * (n - 1) : 0;
    case BoxedTrifecta: return n >= 3 ? n * (n - 1) * (n - 2) : 0;
    case Quinella: {
        // A horse picked for both positions cannot finish in both, so those pairs are taken off:
        // {1, 2} for first and {2, 3} for second give 2 * 2 - 1 = 3, namely 1-2, 1-3 and 2-3.
        int64_t both = 0;
        for (int a : picks[0])
            both += std::count(picks[1].begin(), picks[1].end(), a) > 0 ? 1 : 0;
        return n * int64_t(picks[1].size()) - both;
    }
    case Trifecta: {
        int64_t c = 0;
        for (int a : picks[0])
            for (int b : picks[1])
                if (b != a)
                    for (int x : picks[2])
                        if (x != a && x != b)
                            ++c;
        return c;
    }
    default: return n;
    }
}

// Spells out the orders that Combinations() counts, stopping at limit entries. The two must skip
// the same repeats, because CalcSelections() compares the count with the list's length to decide
// whether to add an ellipsis.
QStringList BettingPanel::CombinationList(int type, const std::array<std::vector<int>, 3> &picks, int limit)
{
    QStringList out;
    auto add = [&](std::initializer_list<int> horses) {
        if (out.size() >= limit)
            return false;
        QStringList n;
        for (int h : horses)
            n << QString::number(h);
        out << n.join(QLatin1Char('-'));
        return true;
    };
    const std::vector<int> &a = picks[0];
    switch (type) {
    case BoxedQuinella:
        for (int x : a)
            for (int y : a)
                if (x != y && !add({x, y}))
                    return out;
        break;
    case Quinella:
        for (int x : a)
            for (int y : picks[1])
                if (x != y && !add({x, y}))
                    return out;
        break;
    case BoxedTrifecta:
        for (int x : a)
            for (int y : a)
                for (int z : a)
                    if (x != y && y != z && x != z && !add({x, y, z}))
                        return out;
        break;
    case Trifecta:
        for (int x : a)
            for (int y : picks[1])
                for (int z : picks[2])
                    if (x != y && y != z && x != z && !add({x, y, z}))
                        return out;
        break;
    default:
        for (int x : a)
            if (!add({x}))
                return out;
        break;
    }
    return out;
}

// Reads a whole number with an optional suffix: "5k" gives 5 * 1000 = 5000. Empty text, a fraction
// such as "1.5k", a suffix alone or a product too big for 64 bits all give 0, which
// CalcSelections() treats as no bet.
int64_t BettingPanel::ParseStake(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    int64_t mult = 1;
    switch (t.back().unicode()) {
    case 'K': case 'k': mult = 1000; break;
    case 'M': case 'm': mult = 1000000; break;
    case 'B': case 'b': mult = 1000000000; break;
    case 'T': case 't': mult = 1000000000000; break;
    default: break;
    }
    if (mult != 1)
        t.chop(1);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    int64_t out = 0;
    if (!ok || __builtin_mul_overflow(int64_t(n), mult, &out))
        return 0;
    return out;
}

void BettingPanel::Init(const RacePtr &race)
{
    // Slips on races run since (and not on the track, whose result may not have been shown).
    std::vector<int64_t> asked;
    // asked holds the races already requested, so three open slips on one race cause one request.
    for (const Slip &s : m_slipList) {
        const RacePtr r = s.settled ? nullptr : RaceData::GetCached(s.raceId);
        if (r && r->status == 4 && r != GameManager::instance()->currentRace
            && std::find(asked.begin(), asked.end(), s.raceId) == asked.end()) {
            asked.push_back(s.raceId);
            ResultShown(r);
        }
    }
    currentRace = race;
    ClearRows();
    m_betType = Win;
    emit stepChanged();
    if (!race)
        return;
    if (!race->horses.empty()) {
        PopulateRace();
    } else {
        GameManager::instance()->RequestAPI(proto::race::GetRace + QStringLiteral("?r=%1").arg(race->raceID),
                                            [race](const Json &j) {
                                                RaceData::CreateList(QStringLiteral("r"), j);
                                                BettingPanel *p = BettingPanel::instance();
                                                // The panel may have moved to another race while the
                                                // runners were loading; a late answer must not fill
                                                // it then.
                                                if (p->currentRace == race)
                                                    p->PopulateRace();
                                            });
    }
}

void BettingPanel::GetNextBettingRace()
{
    GameManager *gm = GameManager::instance();
    if (gm->currentRace && gm->currentRace->status == 2) {
        Init(gm->currentRace);
        return;
    }
    gm->RequestAPI(QString(proto::race::GetNextBettingRace), [](const Json &j) {
        if (RacePtr r = RaceData::Create(QStringLiteral("r0"), j))
            BettingPanel::instance()->Init(r);
    });
}

void BettingPanel::PopulateRace()
{
    // Set before ChangeBetType(), whose CalcSelections() reads m_open to decide whether a bet can
    // be placed.
    m_open = currentRace->status == 2;
    m_raceDetail = currentRace->GetRaceBetDescription();
    ChangeBetType(BetTypeNames().value(m_betType - 1));
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
    show();
    MoveToTop();
    // Comes after show(), because UpdateClosing() does nothing while the panel is hidden and the
    // countdown would not start.
    UpdateClosing();
    // The tutorial looks for the panel on screen.
    Tutorial::instance()->CheckForStep();
}

// Whole seconds, rounded up so that an open race never shows 0: with 1 ms left it gives 1, with
// 1001 ms it gives 2. A race not taking bets or without a start time gives 0.
int BettingPanel::SecondsToClose() const
{
    if (!currentRace || currentRace->status != 2 || currentRace->startAtMs <= 0)
        return 0;
    const int64_t closeAt = currentRace->startAtMs - int64_t(std::lround(currentRace->BettingClosesBefore() * 1000));
    const int64_t left = closeAt - Clock::nowMs();
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

// Refreshes the countdown and re-arms itself four times a second while betting is open; at 0 it
// hands over to BettingClosed() instead. Hiding the panel ends the chain, since the early return
// arms nothing.
void BettingPanel::UpdateClosing()
{
    if (!isVisible() || !currentRace)
        return;
    const int left = m_open ? SecondsToClose() : 0;
    if (m_open && left <= 0) {
        BettingClosed();
        return;
    }
    const QString text = m_open ? QStringLiteral("Betting closes in %1 s").arg(left) : QStringLiteral("Betting has closed");
    if (text != m_closingText) {
        m_closingText = text;
        emit closingChanged();
    }
    if (m_open)
        Tweens::instance().delay(closeTickKey, 0.25f, [this] { UpdateClosing(); });
}

// The race stopped taking bets while the panel was open: the controls go dead at once and the
// panel moves on to the next race open for bets, when there is one.
void BettingPanel::BettingClosed()
{
    Tweens::instance().cancel(closeTickKey);
    m_open = false;
    // If this is also the game's current race, the new status keeps GetNextBettingRace() from
    // choosing it again without asking the server.
    if (currentRace && currentRace->status == 2)
        currentRace->status = 3;
    m_closingText = QStringLiteral("Betting has closed");
    emit closingChanged();
    CalcSelections();
    const RacePtr closed = currentRace;
    GameManager::instance()->RequestAPI(QString(proto::race::GetNextBettingRace), [closed](const Json &j) {
        BettingPanel *p = BettingPanel::instance();
        const RacePtr r = RaceData::Create(QStringLiteral("r0"), j);
        // Moves on if the panel is still up, still on the closed race, and the answer is a
        // different race that is open; otherwise the panel stays as it is.
        if (p->isVisible() && p->currentRace == closed && r && r != closed && r->status == 2)
            p->Init(r);
    });
}

void BettingPanel::ClearRows()
{
    // The view must let go of the rows before they are deleted: m_rows is emptied and rowsChanged
    // resets the model first, then the old objects are freed.
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    emit rowsChanged();
    qDeleteAll(old);
}

void BettingPanel::ListRunners()
{
    ClearRows();
    if (!currentRace)
        return;
    int number = 0;
    for (const RunnerPtr &h : currentRace->horses) {
        // Counted even for an empty entry, so a number is the runner's position in the race: with
        // the second entry null, the third is still number 3.
        ++number;
        if (!h)
            continue;
        float odds = 0;
        auto it = h->runnerRaceData.find(currentRace->raceID);
        // Place and Show have their own odds and the other types use odds1, so a change of bet
        // type has to rebuild the rows. A runner without data for this race shows 0.
        if (it != h->runnerRaceData.end() && it->second)
            odds = m_betType == Place ? it->second->odds2 : m_betType == Show ? it->second->odds3 : it->second->odds1;
        m_rows.append(new BetSelectorListItem(number, h, QStringLiteral("Payout: %1").arg(double(odds)),
                                                Races::IsPlayersRunner(currentRace, h), this));
    }
    emit rowsChanged();
}

// An unknown name falls back to Win. The step returns to 0 before CalcSelections(), which files
// the ticks under the current step, and ShowStep() comes last because it needs the fresh
// currentSelections to enable the next button.
void BettingPanel::ChangeBetType(const QString &name)
{
    const int i = int(BetTypeNames().indexOf(name));
    m_betType = i < 0 ? Win : i + 1;
    for (auto &s : selections)
        s.clear();
    if (currentRace && !currentRace->horses.empty())
        ListRunners();
    selectionStep = 0;
    CalcSelections();
    ShowStep();
}

void BettingPanel::ShowStep()
{
    m_hint = Instruction(m_betType, selectionStep);
    m_selectFieldShown = true;
    if (m_betType == Quinella || m_betType == Trifecta) {
        const int last = m_betType == Quinella ? 1 : 2;
        m_nextShown = selectionStep < last;
    } else {
        m_nextShown = false;
    }
    m_nextEnabled = m_nextShown && !currentSelections.empty();
    emit stepChanged();
}

// The order is what keeps the picks: the first CalcSelections() stores the ticks under the current
// step, then the step moves on and the ticks are cleared, and the second call stores an empty list
// for the new position. Unticking first would wipe the picks just made.
void BettingPanel::ClickNextSelection()
{
    CalcSelections();
    const int last = m_betType == Quinella ? 1 : m_betType == Trifecta ? 2 : 0;
    if (selectionStep < last)
        ++selectionStep;
    UntickAll();
    CalcSelections();
    ShowStep();
}

void BettingPanel::ClickSelectField()
{
    for (QObject *o : std::as_const(m_rows))
        static_cast<BetSelectorListItem *>(o)->setQuiet(true);
    CalcSelections();
}

void BettingPanel::UntickAll()
{
    for (QObject *o : std::as_const(m_rows))
        static_cast<BetSelectorListItem *>(o)->setQuiet(false);
}

// Works out picks, stake, total and button states together. It reads the ticks from the rows, so
// it must run after a change to ticks, step, bet type or stake; the values it stores are what
// BuildQuery() later sends.
void BettingPanel::CalcSelections()
{
    currentSelections.clear();
    for (QObject *o : std::as_const(m_rows)) {
        auto *row = static_cast<BetSelectorListItem *>(o);
        if (row->isOn())
            currentSelections.push_back(row->number());
    }
    int64_t combos = 0;
    if (m_betType == Quinella || m_betType == Trifecta) {
        const int last = m_betType == Quinella ? 1 : 2;
        const int step = std::clamp(selectionStep, 0, last);
        selections[size_t(step)] = currentSelections;
        // Until the last position is being picked the count stays 0, so a half-built Quinella or
        // Trifecta cannot be sent.
        combos = step == last ? Combinations(m_betType, selections) : 0;
    } else {
        selections[0] = currentSelections;
        combos = Combinations(m_betType, selections);
    }
    amount = ParseStake(m_amount);
    // A stake too large to multiply is more than anyone's cash, never a small or negative total.
    if (__builtin_mul_overflow(amount, combos, &total))
        total = std::numeric_limits<int64_t>::max();
    m_working.clear();
    if (combos > 0 && amount > 0) {
        const QStringList list = CombinationList(m_betType, selections, combinationsShown);
        m_working = QStringLiteral("%1 %2 \u00d7 %3 = %4\n%5%6")
                        .arg(combos)
                        .arg(combos == 1 ? QStringLiteral("combination") : QStringLiteral("combinations"))
                        .arg(Utils::FormatAsDollars(amount), Utils::FormatAsDollars(total), list.join(QStringLiteral(", ")),
                             combos > list.size() ? QStringLiteral(", \u2026") : QString());
    }
    if (total >= 1 && m_open) {
        // While a bet is on its way, a recount leaves the button off even if the new total is
        // valid.
        setPlaceEnabled(!m_sending);
        m_total = QStringLiteral("Total: $") + Utils::ShortNumber(total);
    } else {
        setPlaceEnabled(false);
        m_total = QStringLiteral("Total: N/A");
    }
    emit totalChanged();
    const bool next = m_nextShown && !currentSelections.empty();
    if (next != m_nextEnabled) {
        m_nextEnabled = next;
        emit stepChanged();
    }
}

void BettingPanel::setPlaceEnabled(bool e)
{
    if (e != m_placeEnabled) {
        m_placeEnabled = e;
        emit totalChanged();
    }
}

void BettingPanel::setBetAmount(const QString &a)
{
    if (a == m_amount)
        return;
    m_amount = a;
    emit amountChanged();
    CalcSelections();
}

// Writes race, stake per combination, bet type and picks; s1 holds first place or the whole pick
// list, s2 and s3 the later positions. The commas are percent-encoded, so picks 3 and 5 become
// 3%2C5.
QString BettingPanel::BuildQuery() const
{
    auto joined = [](const std::vector<int> &v) {
        QStringList s;
        for (int n : v)
            s << QString::number(n);
        return QString::fromLatin1(QUrl::toPercentEncoding(s.join(QLatin1Char(','))));
    };
    QString q = QStringLiteral("&r=%1&a=%2&bt=%3&s1=").arg(currentRace ? currentRace->raceID : 0).arg(amount).arg(m_betType)
                + joined(selections[0]);
    if (m_betType == Quinella || m_betType == Trifecta)
        q += QStringLiteral("&s2=") + joined(selections[1]);
    if (m_betType == Trifecta)
        q += QStringLiteral("&s3=") + joined(selections[2]);
    return q;
}

// confirmed skips just the large-bet question. The other checks run again when the player agrees,
// since cash, total or the betting state may have changed while the question was up.
void BettingPanel::ClickSendBet(bool confirmed)
{
    GameManager *gm = GameManager::instance();
    const int64_t cash = gm->player ? gm->player->cash : 0;
    if (!currentRace || total < 1 || !m_open)
        return;
    if (total > cash) {
        GameMessage::AddMessage(QStringLiteral("You don't have enough cash for this bet"));
        return;
    }
    // Integer division rounds half the cash down: with 1001 in cash the question appears from 500.
    if (total >= cash / 2 && !confirmed) {
        GameMessage::AddConfirmMessage(
            QStringLiteral("You are about to bet 50% or more of your current cash, are you sure you want to risk this much?"),
            QStringLiteral("Are You Sure?"), {}, [] { BettingPanel::instance()->ClickSendBet(true); }, [] {});
        return;
    }
    const QString query = BuildQuery();
    // Kept for BetMade(), because the player may have switched race or bet type by the time the
    // answer comes.
    m_sentType = m_betType;
    m_sentRace = currentRace->raceID;
    m_sending = true;
    setPlaceEnabled(false);
    gm->RequestAPI(
        proto::race::MakeBet + QStringLiteral("?bet=1") + query, [](const Json &j) { BettingPanel::instance()->BetMade(j); },
        [] {
            BettingPanel *p = BettingPanel::instance();
            p->m_sending = false;
            p->setPlaceEnabled(p->total >= 1);
        });
}

// The stake is cleared whether or not the bet was taken. Ticks and step are reset for an accepted
// bet alone, so after a refusal the player can type a stake again and keep the picks.
void BettingPanel::BetMade(const Json &j)
{
    m_sending = false;
    setPlaceEnabled(true);
    m_amount.clear();
    emit amountChanged();
    if (j.str("bet") == QLatin1String("1")) {
        static const QRegularExpression anchor(QStringLiteral("<a href.*?>"));
        QString desc = j.str("betdesc");
        desc.remove(anchor);
        desc.remove(QStringLiteral("</a>"));
        m_slips = desc + QStringLiteral("<br>") + m_slips.left(slipKeep);
        Slip slip;
        slip.betId = j.str(proto::race::key::BetId).toLongLong();
        slip.raceId = m_sentRace;
        slip.type = m_sentType;
        slip.desc = desc;
        slip.odds = j.str(proto::race::key::BetOdds);
        m_slipList.insert(m_slipList.begin(), std::move(slip));
        emit slipsChanged();
        UntickAll();
        selectionStep = 0;
        CalcSelections();
        ShowStep();
    } else {
        CalcSelections();
    }
    // Looked at for accepted and refused bets alike. The id need not be the race on the panel, so
    // BettingClosed() runs just when it is and the panel still counts as open.
    if (j.has("closed")) {
        const int64_t id = j.str("closed").toLongLong();
        if (RacePtr r = RaceData::GetCached(id))
            r->status = 3;
        if (currentRace && currentRace->raceID == id && m_open)
            BettingClosed();
    }
    m_cash.UpdateValue();
}

// Turns "3=4.5,7=12" into "3 at 4.5, 7 at 12" behind a label. Pairs whose halves are not both
// numbers are dropped, and if none remain the result is empty.
QString BettingPanel::OddsText(int betType, const QString &odds)
{
    QStringList parts;
    for (const QString &pair : odds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString horse = pair.section(QLatin1Char('='), 0, 0), value = pair.section(QLatin1Char('='), 1);
        bool a = false, b = false;
        horse.toInt(&a);
        value.toDouble(&b);
        if (a && b)
            parts << QStringLiteral("%1 at %2").arg(horse, value);
    }
    if (parts.isEmpty())
        return {};
    const bool exotic = betType != Win && betType != Place && betType != Show;
    return (exotic ? QStringLiteral("Win odds when placed: ") : QStringLiteral("Odds when placed: ")) + parts.join(QStringLiteral(", "));
}

QVariantList BettingPanel::slipRows() const
{
    QVariantList rows;
    for (const Slip &s : m_slipList) {
        QString result;
        // Tested first because GotSlips() marks a vanished slip as settled too, and it would
        // otherwise be described like a slip with a known result.
        if (s.gone)
            result = QStringLiteral("No longer listed");
        else if (!s.settled)
            result = QStringLiteral("Pays out when the race has been run");
        else if (s.paid > 0)
            result = (s.dividends.isEmpty() ? QString() : s.dividends + QLatin1Char('\n')) + QStringLiteral("Returned ")
                + Utils::FormatAsDollars(s.paid);
        else
            result = QStringLiteral("No return");
        rows.append(QVariantMap{{QStringLiteral("title"), s.desc},
                                {QStringLiteral("odds"), OddsText(s.type, s.odds)},
                                {QStringLiteral("result"), result},
                                {QStringLiteral("won"), s.settled && s.paid > 0},
                                {QStringLiteral("settled"), s.settled}});
    }
    return rows;
}

// Asks the server for the slips when the race is past betting and at least one slip on it is
// unsettled; once all have settled, further calls send nothing.
void BettingPanel::ResultShown(const RacePtr &race)
{
    if (!race || race->status < 3)
        return;
    const int64_t id = race->raceID;
    const bool waiting = std::any_of(m_slipList.begin(), m_slipList.end(),
                                     [id](const Slip &s) { return s.raceId == id && !s.settled; });
    if (!waiting)
        return;
    GameManager::instance()->RequestAPI(proto::race::GetBetSlips + QStringLiteral("?r=%1").arg(id),
                                        [id](const Json &j) { BettingPanel::instance()->GotSlips(id, j); });
}

void BettingPanel::GotSlips(int64_t raceId, const Json &j)
{
    namespace key = proto::race::key;
    // An answer without the slip count must stop here; otherwise the loop at the end would mark
    // every waiting slip on this race as gone.
    if (!j.has(key::Slips))
        return;
    const int n = std::clamp(j.str(key::Slips).toInt(), 0, 10000);
    bool changed = false;
    std::vector<const Slip *> listed;
    for (int i = 0; i < n; ++i) {
        const std::string p = key::Slip + std::to_string(i);
        const int64_t betId = j.str(p + key::BetId).toLongLong();
        const QString desc = j.str(p + key::SlipDesc);
        // By id; a slip whose answer carried none by its line.
        auto it = std::find_if(m_slipList.begin(), m_slipList.end(), [&](const Slip &s) {
            return s.raceId == raceId && (s.betId > 0 ? s.betId == betId : s.desc == desc);
        });
        if (it == m_slipList.end())
            continue;
        // These pointers into m_slipList stay valid because no slip is added or removed until the
        // function ends. A slip already settled is noted as listed but keeps its result.
        listed.push_back(&*it);
        if (it->settled)
            continue;
        if (it->odds.isEmpty())
            it->odds = j.str(p + key::SlipOdds);
        if (j.str(p + key::SlipSettled) == QLatin1String("1")) {
            it->settled = true;
            it->paid = std::max<int64_t>(0, j.str(p + key::SlipPaid).toLongLong());
            it->dividends = j.str(p + key::SlipDividends);
        }
        changed = true;
    }
    // A slip the server no longer lists (its race's records have gone) stops waiting.
    for (Slip &s : m_slipList)
        if (s.raceId == raceId && !s.settled && std::find(listed.begin(), listed.end(), &s) == listed.end()) {
            s.settled = s.gone = true;
            changed = true;
        }
    if (changed)
        emit slipsChanged();
}

void BettingPanel::Close()
{
    // Without this the closing timer would still fire once on the hidden panel.
    Tweens::instance().cancel(closeTickKey);
    hide();
}

void BettingPanel::ResetForTests()
{
    hide();
    ClearRows();
    currentRace.reset();
    m_betType = Win;
    selectionStep = 0;
    for (auto &s : selections)
        s.clear();
    currentSelections.clear();
    m_amount.clear();
    m_slips.clear();
    m_slipList.clear();
    m_sending = false;
    total = amount = 0;
    m_placeEnabled = false;
    m_open = false;
    m_closingText.clear();
    m_working.clear();
    Tweens::instance().cancel(closeTickKey);
}

BettingPanel::BettingPanel()
{
    // The view's model follows the rows: a rebuilt list resets it.
    connect(this, &BettingPanel::rowsChanged, this, [this] { m_rowModel.SetRows(m_rows); });
}

} // namespace qm
