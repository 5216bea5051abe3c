/*
 * Lists the races of the country the player is in and carries out the action offered for the
 * selected one: enter or scratch a horse, bet, or view the results. Init requests the list and
 * GetRacesReturn builds the rows; ClickItem selects a race and sets up the action button, and
 * ClickAction acts by the race's status. Answers to an entry or a scratch are written straight
 * into the shared race and horse objects, and the rows and details are then refreshed from those
 * without fetching the list again.
 */
#include "race/RaceList.h"

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "race/BettingPanel.h"
#include "race/RaceEntryCheck.h"
#include "race/RaceListItem.h"
#include "race/RaceResults.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "protocol/RaceScripts.h"

namespace qm {

void RaceList::Register(Navigator *nav)
{
    RaceList *list = instance();
    // Opened from the horse panel (mode 1) with the horse to enter.
    nav->registerPanel(QStringLiteral("RaceList"), list, [list](const NavArgs &a) {
        // Set on each opening, even to null, so that a horse from an earlier opening does not
        // linger.
        list->m_forHorse = a.horse;
        list->Init(a.mode);
    });
    BettingPanel *bets = BettingPanel::instance();
    nav->registerPanel(QStringLiteral("BettingPanel"), bets, [bets](const NavArgs &a) { bets->Init(RaceData::GetCached(a.id)); });
}

void RaceList::Init(int mode)
{
    m_mode = mode;
    show();
    m_raceInfo.clear();
    setAction(m_actionText, false);
    MoveToTop();
    ClearRows();
    emit rowsChanged();
    GameManager::instance()->RequestAPI(QString(proto::race::GetRaces),
                                        [](const Json &j) { RaceList::instance()->GetRacesReturn(j); });
}

void RaceList::ClearRows()
{
    // The rows are deleted only after rowsChanged has gone out: the constructor connects that
    // signal to the model, which then takes the empty list and lets go of the old rows.
    const QList<QObject *> old = m_rows;
    m_rows.clear();
    raceList.clear();
    m_scrollToRow = -1;
    emit rowsChanged();
    qDeleteAll(old);
}

void RaceList::GetRacesReturn(const Json &j)
{
    if (j.has("notincountry")) {
        GameMessage::AddMessage(
            QStringLiteral("You are not currently visiting a country, go to the airport and select a country."),
            QStringLiteral("No Country"));
        Close();
        return;
    }
    // The races are numbered from 0, so an answer without r0raceid holds none.
    if (!j.has("r0raceid")) {
        GameMessage::AddMessage(QStringLiteral("There are no races currently in this country."),
                                QStringLiteral("No Races"));
        Close();
        return;
    }
    // Init has emptied the list already, but when it ran twice in a row the first answer may have
    // filled it since.
    ClearRows();
    for (const RacePtr &race : RaceData::CreateList(QStringLiteral("r"), j)) {
        if (m_mode == 1 && race->status != 1)
            continue;
        raceList.push_back(race);
        // The index is the place in raceList, not in the answer: races skipped in mode 1 leave no
        // gap, and ClickItem can use it directly to find the race.
        m_rows.append(new RaceListItem(int(raceList.size()) - 1, race, this));
        // The first race with status 2 or 3 becomes the row to scroll to; -1 stays when there is
        // none.
        if (m_scrollToRow < 0 && (race->status == 2 || race->status == 3))
            m_scrollToRow = int(raceList.size()) - 1;
    }
    MarkEntryBlocks();
    emit rowsChanged();
    Tutorial::instance()->CheckForStep();
}

void RaceList::setAction(const QString &text, bool shown, bool enabled)
{
    m_actionText = text;
    m_actionShown = shown;
    m_actionEnabled = enabled;
    emit selectionChanged();
}

void RaceList::MarkEntryBlocks()
{
    // Without a horse to enter, each row gets an empty block text, which also wipes one left from
    // before.
    const RunnerPtr horse = horseForEntry();
    const int64_t now = Clock::nowMs();
    for (QObject *o : std::as_const(m_rows))
        if (auto *row = qobject_cast<RaceListItem *>(o))
            row->setEntryBlock(horse && row->race() ? RaceEntryCheck::WhyNot(*row->race(), *horse, now) : QString());
}

void RaceList::ClickItem(int index)
{
    if (index < 0 || index >= int(raceList.size()))
        return;
    // The selection is kept as a race pointer rather than an index, so rebuilding the rows cannot
    // shift it to another race.
    currentRace = raceList[size_t(index)];
    MarkEntryBlocks(); // time has passed since the list came: entries may have closed
    QString blocked;
    for (QObject *o : std::as_const(m_rows))
        if (auto *row = qobject_cast<RaceListItem *>(o)) {
            row->setSelected(row->index() == index);
            if (row->index() == index)
                blocked = row->entryBlock();
        }
    m_raceInfo = currentRace->GetRaceLongDescription();
    // A block text exists only when MarkEntryBlocks just found a horse, so horseForEntry() can be
    // dereferenced here. The name is escaped because the text around it is HTML.
    if (!blocked.isEmpty())
        m_raceInfo += QStringLiteral("<br><br><b>") + horseForEntry()->name.toHtmlEscaped()
            + QStringLiteral(" cannot enter:</b> ") + blocked;
    switch (currentRace->status) {
    case 1:
        if (currentRace->hasHorse > 0)
            setAction(QStringLiteral("Scratch Horse"), true);
        else
            setAction(QStringLiteral("Enter Race"), true, blocked.isEmpty());
        break;
    case 2: setAction(QStringLiteral("Bet"), true); break;
    case 4: setAction(QStringLiteral("View Results"), true); break;
    default: setAction(QString(), false); break;
    }
}

void RaceList::ClickAction()
{
    const RacePtr race = currentRace;
    if (!race)
        return;
    GameManager *gm = GameManager::instance();
    switch (race->status) {
    case 1:
        // hasHorse is more than a flag: it holds the id of the player's horse in this race, which
        // the scratch request sends.
        if (race->hasHorse > 0) {
            gm->RequestAPI(proto::race::ScratchHorse + QStringLiteral("?h=%1").arg(race->hasHorse),
                           [](const Json &j) { RaceList::instance()->ScratchHorseReturn(j); });
        } else if (const RunnerPtr h = horseForEntry()) {
            if (m_actionEnabled) // a race the horse cannot enter sends nothing
                SendEntry(race, h->id, false);
        } else {
            // The picker fetches the raceable horses; the one picked enters this list's race.
            NavArgs a = NavArgs::Mode(0);
            a.extra.insert(QStringLiteral("raceText"), race->GetRaceEntryShortDescription());
            a.onHorse = [](const RunnerPtr &picked) {
                RaceList *list = RaceList::instance();
                if (list->currentRace && picked)
                    list->SendEntry(list->currentRace, picked->id, false);
            };
            Navigator::instance()->open(QStringLiteral("HorseList"), a);
        }
        break;
    case 2: BettingPanel::instance()->Init(race); break;
    case 4: RaceResults::instance()->Init(race, 0); break;
    default: break;
    }
}

void RaceList::SendEntry(const RacePtr &race, int64_t horseId, bool confirmed)
{
    if (!race || horseId == 0)
        return;
    QString url = proto::race::EnterHorse + QStringLiteral("?r=%1&h=%2").arg(race->raceID).arg(horseId);
    // Sent only after the player has accepted the warning from EnterRaceReturn; the first attempt
    // goes without it.
    if (confirmed)
        url += QStringLiteral("&confirm=1");
    GameManager::instance()->RequestAPI(url, [race, horseId](const Json &j) {
        RaceList::instance()->EnterRaceReturn(j, race, horseId);
    });
}

void RaceList::EnterRaceReturn(const Json &j, const RacePtr &race, int64_t horseId)
{
    GameManager *gm = GameManager::instance();
    if (j.has("success")) {
        bool ok = false;
        const int64_t entered = j.str("success").toLongLong(&ok);
        // The success field carries the id of the entered horse. It is checked before anything is
        // changed, because it is stored in hasHorse and used to look up the runner.
        if (!ok || entered <= 0) {
            qCWarning(lcRace) << "entry answer with an unreadable horse id; ignored";
            return;
        }
        // The race named in the answer takes precedence over the requested one, which serves when
        // the answer names none.
        RacePtr target = race;
        const int64_t answeredRace = j.str("raceid").toLongLong();
        if (answeredRace > 0)
            target = RaceData::GetCachedCreate(answeredRace);
        if (target) {
            // The shown field counts the new entry at once; the next list from the server agrees.
            if (target->status == 1 && target->hasHorse <= 0)
                ++target->numHorses;
            // Set after the count, whose test reads the old value: a field of 5 becomes 6, and a
            // repeated answer for the same race leaves it at 6.
            target->hasHorse = entered;
        }
        if (RunnerPtr h = gm->player ? gm->player->GetRunner(entered) : RunnerPtr()) {
            if (answeredRace > 0)
                h->enteredIn = answeredRace;
            // Just the last three digits are kept: 12345 becomes 345.
            if (j.has("sraceid"))
                h->enteredInShort = int(j.str("sraceid").toLongLong() % 1000);
        }
        Navigator *nav = Navigator::instance();
        if (nav->isOpen(QStringLiteral("RunnerDetail"))) {
            Close();
            nav->close(QStringLiteral("RunnerDetail"));
        }
        if (nav->isOpen(QStringLiteral("HorseList"))) {
            if (currentRace && currentRace->hasHorse > 0 && currentRace->status == 1)
                setAction(QStringLiteral("Scratch Horse"), m_actionShown);
            // The rows come first, then the selected race is clicked again so that the details and
            // the button match the new entry.
            RefreshRaceList();
            ShowCurrentAgain();
            emit entriesChanged();
            nav->close(QStringLiteral("HorseList"));
        }
        Tutorial::instance()->CheckForStep();
    }
    if (j.has("confirm")) {
        // The lambda holds the race and the horse of this attempt, so accepting the warning enters
        // that pair even if another race has been selected meanwhile.
        GameMessage::AddMessage(
            rocWarning, QStringLiteral("Warning!"), {}, QStringLiteral("Enter"),
            [race, horseId] { RaceList::instance()->SendEntry(race, horseId, true); }, QStringLiteral("Cancel"),
            [] {});
    }
}

void RaceList::ScratchHorseReturn(const Json &j)
{
    if (!j.has("success"))
        return;
    GameManager *gm = GameManager::instance();
    const int64_t scratched = j.str("success").toLongLong();
    if (RunnerPtr h = gm->player ? gm->player->GetRunner(scratched) : RunnerPtr()) {
        h->enteredIn = 0;
        h->enteredInShort = 0;
    }
    const int64_t raceId = j.str("raceid").toLongLong();
    if (raceId > 0) {
        RacePtr race = RaceData::GetCachedCreate(raceId);
        // The reverse of the count in EnterRaceReturn: it is lowered only while hasHorse still
        // marks an entry, so a repeated answer does not take off a second runner, and it cannot
        // fall below 0.
        if (race->status == 1 && race->hasHorse > 0 && race->numHorses > 0)
            --race->numHorses;
        race->hasHorse = 0;
    }
    if (currentRace && currentRace->hasHorse <= 0 && currentRace->status == 1)
        setAction(QStringLiteral("Enter Race"), m_actionShown);
    RefreshRaceList();
    ShowCurrentAgain();
    emit entriesChanged();
    Navigator::instance()->close(QStringLiteral("HorseList"));
}

RunnerPtr RaceList::horseForEntry() const
{
    // m_forHorse stays set after the horse panel has closed, but it counts only while RunnerDetail
    // is open. Otherwise the result is null and ClickAction opens the picker.
    return Navigator::instance()->isOpen(QStringLiteral("RunnerDetail")) ? m_forHorse : nullptr;
}

// The details pane is written when a race is picked: write it again after the race changed.
void RaceList::ShowCurrentAgain()
{
    if (!currentRace)
        return;
    // Going through ClickItem renews the entry blocks, the details and the button together. If the
    // race is not in the list, the pane stays as it is.
    for (size_t i = 0; i < raceList.size(); ++i)
        if (raceList[i] == currentRace) {
            ClickItem(int(i));
            return;
        }
}

void RaceList::RefreshRaceList()
{
    for (QObject *o : std::as_const(m_rows))
        if (auto *row = qobject_cast<RaceListItem *>(o))
            row->Init();
    // An entry or a scratch changes the horse's enteredIn and the size of the field, both of which
    // WhyNot reads, so the blocks are worked out again.
    MarkEntryBlocks();
}

void RaceList::Close()
{
    // The rows stay until the next Init, and currentRace stays selected beyond that.
    hide();
}

void RaceList::ResetForTests()
{
    hide();
    ClearRows();
    currentRace.reset();
    m_forHorse.reset();
    m_raceInfo.clear();
    m_actionText.clear();
    m_actionShown = false;
    m_actionEnabled = true;
    m_mode = 0;
}

RaceList::RaceList()
{
    // The view's model follows the rows: a rebuilt list resets it.
    connect(this, &RaceList::rowsChanged, this, [this] { m_rowModel.SetRows(m_rows); });
}

} // namespace qm
