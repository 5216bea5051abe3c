/*
 * Runs the stables screen: it requests a player's stalls, stores the answer in PlayerData and its
 * own fields, and builds one StableListItem per stall. Control goes from GetStables or
 * GetFriendsStables through Request to GetStablesReturn, then to Populate, which replaces the
 * stalls and shows the panel. The view type is 0 for the player's own stables, 2 for a visit and 1
 * for a visit the answer marks as a friend's. A repeating tween calls ResumeStables to reload old
 * data until Close cancels it. An answer equal to lastRetrievedInfo is not drawn again, so that
 * text has to be cleared when the next answer must be drawn.
 */
#include "stable/Stables.h"

#include <algorithm>

#include <QDateTime>

#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "model/RecordChanges.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/StableListItem.h"
#include "stable/TrainerSelection.h"
#include "ui/common/AdOffer.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "ui/common/Tutorial.h"
#include "util/Utils.h"
#include "protocol/StableScripts.h"

namespace qm {

namespace {

// Fewer stalls than this are never drawn, however small the stable size in the answer.
constexpr int kMinSlots = 3;
// The expansion stall is added while the count is at most this: 14 stalls draw as 15, while 15 get
// no extra one.
constexpr int kMaxStallsWithExpansion = 14;
constexpr int kRefreshAfterSeconds = 60;
// The age of the data is looked at this often, so a reload can come up to this much later than
// kRefreshAfterSeconds.
constexpr float kRefreshCheckSeconds = 8;
constexpr const char *kScrollRestoreKey = "StablesScrollRestore";

// Leaves out untouched when the key is missing or its text is not a whole number, so callers keep
// the value they had.
bool readInt(const Json &j, std::string_view key, int &out)
{
    if (!j.has(key))
        return false;
    bool ok = false;
    const int v = j.str(key).trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

void closeMap()
{
    Navigator::instance()->close(QStringLiteral("MapPanel"));
}

} // namespace

Stables::Stables()
{
    hide();
    // The model learns of the list through this signal alone, so code that changes m_slotItems has
    // to emit slotsChanged().
    connect(this, &Stables::slotsChanged, this, [this] { m_slotModel.SetRows(m_slotItems); });
    // A horse whose record changed redraws its own stall only.
    connect(RecordChanges::instance(), &RecordChanges::runnerChanged, this, &Stables::RunnerChanged);
}

void Stables::Register(Navigator *nav)
{
    Stables *s = instance();
    // With a player id: that player's stables ("back" names where the back button returns).
    nav->registerPanel(QStringLiteral("Stables"), s, [s](const NavArgs &a) {
        // The player's own id opens the own view, just as no id does; otherwise their stables
        // would appear as a visit.
        const PlayerData *me = GameManager::instance()->player.get();
        if (a.id > 0 && (!me || a.id != me->id))
            s->GetFriendsStables(a.id, a.extra.value(QStringLiteral("back")).toString());
        else
            s->Init();
    });
    RunnerDetail *d = RunnerDetail::instance();
    // With a record the panel shows it; with an id it fetches the horse.
    nav->registerPanel(QStringLiteral("RunnerDetail"), d, [d](const NavArgs &a) {
        if (a.horse)
            d->Init(a.horse);
        else if (a.id > 0)
            d->GetHorse(a.id, a.mode == 1); // mode 1: with the loading indicator
        else
            qCDebug(lcStable) << "horse panel opened without a horse; ignored";
    });
    // The shared horse picker; opened by name it fetches the horses for a race entry, or with
    // mode 1 the breedable mares.
    HorseList *picker = HorseList::instance();
    nav->registerPanel(QStringLiteral("HorseList"), picker, [picker](const NavArgs &a) {
        // A caller's own pick: extra "script" names the list (mode 0 raceable, 1 mares), mode 2
        // the frozen-horse search; extra "title" heads it. Mode 1 alone: the stud farm's mares.
        const QString script = a.extra.value(QStringLiteral("script")).toString();
        const QString title = a.extra.value(QStringLiteral("title")).toString();
        // Tested first, so a script sent along with this mode is ignored. Any other mode that
        // comes with a script is cast as it stands.
        if (a.mode == int(HorseList::Modes::FROZEN_HORSES))
            picker->OpenFrozen(title, a.onHorse);
        else if (!script.isEmpty())
            picker->OpenList(HorseList::Modes(a.mode), script, title, a.onHorse);
        else if (a.mode == int(HorseList::Modes::BREEDABLE_MARES))
            picker->OpenBreedable(a.onHorse);
        else
            picker->OpenRaceable(a.extra.value(QStringLiteral("raceText")).toString(), a.onHorse, title);
    });
    TrainerSelection *t = TrainerSelection::instance();
    nav->registerPanel(QStringLiteral("TrainerSelection"), t, [t](const NavArgs &) { t->Init(); });
    // Registering again (tests) replaces the connection.
    static QMetaObject::Connection focus;
    // On the first call the handle is empty and this does nothing.
    disconnect(focus);
    focus = connect(GameManager::instance(), &GameManager::focusRegained, s, [s] {
        // ResumeStables starts the refresh timer, which must not happen for a panel that is
        // closed.
        if (s->isVisible())
            s->ResumeStables();
    });
}

void Stables::Init()
{
    Navigator::instance()->close(QStringLiteral("StablePainter"));
    GetStables(QString());
}

void Stables::Request(const QString &url)
{
    GameManager::instance()->RequestAPI(url, [](const Json &j) { Stables::instance()->GetStablesReturn(j); }, {}, true);
}

void Stables::GetStables(const QString &back)
{
    Utils::Log(QStringLiteral("stables: own"));
    backLocation = back;
    friendID = 0;
    // Set before the request, because GetStablesReturn uses the view type to decide whether the
    // horses are the player's own.
    setStableViewType(0);
    setPlayerName(QString());
    Request(QString(proto::stable::GetStableHorses));
}

void Stables::GetFriendsStables(qint64 uid, const QString &back)
{
    Utils::Log(QStringLiteral("stables: visiting %1").arg(uid));
    friendID = uid;
    backLocation = back;
    // Starts as a plain visit; GetStablesReturn turns it into 1 when the answer says the players
    // are friends.
    setStableViewType(2);
    setPlayerName(QString());
    setScrollPosition(0);
    Request(proto::stable::GetStableHorses + QStringLiteral("?u=%1").arg(uid));
}

void Stables::GetStablesReturn(const Json &json)
{
    if (json.str("friends") == QLatin1String("1"))
        setStableViewType(1);
    if (json.has("stablename"))
        setPlayerName(json.str("stablename"));
    closeMap();
    PlayerData *player = GameManager::instance()->player.get();
    if (player)
        readInt(json, "brushType", player->brushType);

    // Stamped before the comparison below, so an unchanged answer counts as fresh too. Otherwise
    // ResumeStables would send a request at every check.
    lastRefresh = Utils::GetTime();
    const QString text = QString::fromStdString(json.dump());
    // Nothing new to draw: the present stalls, their paint and the scroll position stay as they
    // are.
    if (text == lastRetrievedInfo)
        return;
    lastRetrievedInfo = text;

    // Taken before the row is emptied; RestoreScroll puts it back once the new stalls exist. While
    // the view has reported no width, the earlier value stands.
    if (m_contentWidth > 0)
        maintainScrollPosition = m_scroll;
    ClearList();

    if (player) {
        readInt(json, "equips", player->equips);
        readInt(json, "uraces", player->races);
    }
    readInt(json, "stablesize", stableSize);
    if (json.has("expansion")) {
        bool ok = false;
        const int64_t cost = Utils::GetLongFromDecimalString(json.str("expansion"), &ok);
        // An unreadable price leaves the last known one in place.
        if (ok)
            expansionCost = cost;
    }
    if (player) {
        readInt(json, "nextevent", player->nextEvent);
        player->stableSize = stableSize;
        // The list holds the horses of the stables on screen, a visited player's as well. Code
        // that uses it has to look at mine to tell them apart.
        player->runners.clear();
        // Horses come as myh0, myh1 and so on, and the first number without an id ends the list. A
        // bad id or record skips only that horse, and those after it move up one stall, since a
        // stall's index is the position in runners and not this number.
        for (int i = 0;; ++i) {
            const std::string pre = "myh" + std::to_string(i);
            if (!json.has(pre + "id"))
                break;
            bool ok = false;
            const qint64 id = json.str(pre + "id").trimmed().toLongLong(&ok);
            if (!ok || id <= 0)
                continue;
            RunnerPtr r = RunnerData::Create(QString::fromStdString(pre), json, false, true);
            if (!r)
                continue;
            r->mine = m_viewType == 0;
            player->runners.push_back(r);
        }
        if (json.has("items"))
            player->GetItems(json);
    }
    if (json.has("pattern") && !json.str("pattern").isEmpty()) {
        readInt(json, "pattern", stablePattern);
        readInt(json, "scol1", stableCol1);
        readInt(json, "scol2", stableCol2);
        readInt(json, "scol3", stableCol3);
        readInt(json, "scol4", stableCol4);
    } else {
        // No pattern in the answer means unpainted stalls. The old colours remain stored but
        // PaintStable does not use them for pattern 0.
        stablePattern = 0;
    }

    Populate();
    Tutorial::instance()->CheckForStep();

    if (json.has("invpend") && !shownTeamInviteReminder) {
        // Set before asking, so the reloads that follow do not bring the question up again.
        shownTeamInviteReminder = true;
        GameMessage::AddConfirmMessage(QStringLiteral("You have a racing team invite, want to look at it now?"),
                                       QStringLiteral("Team Racing"), QString(),
                                       [] { Navigator::instance()->open(QStringLiteral("TeamAdminPanel")); },
                                       {});
    }

    // Goes through a keyed zero delay instead of a direct call; the key lets ResetForTests cancel
    // it.
    Tweens::instance().delay(kScrollRestoreKey, 0, [] { Stables::instance()->RestoreScroll(); });
    emit restoreScrollRequested();
    AdOffer::instance()->CheckAdEligable();
}

void Stables::RestoreScroll()
{
    setScrollPosition(maintainScrollPosition);
    updateArrows();
}

// The list is emptied and the signal sent before the old stalls go, so the model lets go of them
// first. deleteLater keeps each one alive until the event loop runs, in case a call on it is still
// in progress.
void Stables::ClearList()
{
    const QList<QObject *> old = m_slotItems;
    m_slotItems.clear();
    emit slotsChanged();
    for (QObject *o : old)
        o->deleteLater();
}

bool Stables::festive() const
{
    // Local time, so the season starts and ends at the player's own midnight.
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).date().month() == 12;
}

void Stables::Populate()
{
    closeMap();
    ClearList();
    PlayerData *player = GameManager::instance()->player.get();
    // A stable size of 5 gives stalls 0 to 4 plus the expansion stall at index 5. A size of 1
    // still gives three stalls plus the extra one.
    const int n = std::max(stableSize, kMinSlots);
    const bool xmas = festive();
    const size_t horses = player ? player->runners.size() : 0;
    auto add = [&](int index) {
        // Stalls beyond the last horse get a null record and draw as empty.
        RunnerPtr r = size_t(index) < horses ? player->runners[size_t(index)] : RunnerPtr();
        auto *slot = new StableListItem(index, r, xmas, this);
        // Only the first stall sets the shared banner colours, and it does so before any
        // PaintStable of this redraw, so all the stalls copy the same pair.
        if (index == 0 && stablePattern >= 2)
            slot->PaintBanner(stableCol3, stableCol4);
        slot->Init();
        slot->PaintStable(stablePattern, stableCol1, stableCol2);
        m_slotItems.push_back(slot);
    };
    for (int i = 0; i < n; ++i)
        add(i);
    if (n <= kMaxStallsWithExpansion)
        add(n);
    ++m_drawCount;
    emit slotsChanged();
    // Both arrows are off until updateArrows runs again, from RestoreScroll or when the view
    // reports its size.
    setArrows(false, false);
    // After a fresh answer this sends no request; it makes sure that the refresh timer is running.
    ResumeStables();
    // Shown where it is: a timed redraw must not cover the horse panel or any other panel.
    show();
}

void Stables::RunnerChanged(qint64 id)
{
    for (QObject *o : std::as_const(m_slotItems)) {
        auto *slot = static_cast<StableListItem *>(o);
        if (slot->runner() && slot->runner()->id == id) {
            // Init leaves the paint alone, so only the texts and icons of this stall are worked
            // out again.
            slot->Init();
            m_slotModel.RowChanged(slot);
        }
    }
}

// Redraws the present stalls from stored data, without a request. Banner colours are those of the
// last PaintBanner.
void Stables::RefreshStables()
{
    for (QObject *o : m_slotItems) {
        auto *slot = static_cast<StableListItem *>(o);
        slot->Init();
        slot->PaintStable(stablePattern, stableCol1, stableCol2);
    }
}

void Stables::ResumeStables()
{
    if (Utils::GetTime() - lastRefresh > kRefreshAfterSeconds) {
        // A timed reload keeps where the player came from and where the row was scrolled.
        const QString back = backLocation;
        const double scroll = m_scroll;
        if (m_viewType == 0) {
            GetStables(QString());
        } else {
            GetFriendsStables(friendID, back);
            // GetFriendsStables has just scrolled to the start. Putting the position back now lets
            // GetStablesReturn save it before it rebuilds the row.
            setScrollPosition(scroll);
        }
    }
    Tweens &tw = Tweens::instance();
    // Populate, a regained focus and the tween itself all lead here, and this test keeps them to
    // one timer. The tween's callback calls this method again, which is what makes the check
    // repeat.
    if (!tw.isRunning(kRefreshTween))
        tw.start(kRefreshTween, 0, 1, kRefreshCheckSeconds, {}, [] { Stables::instance()->ResumeStables(); });
}

void Stables::ClickStable(int index)
{
    PlayerData *player = GameManager::instance()->player.get();
    // Stall index and list position are the same, as Populate pairs them. An empty stall's index
    // lies past the end and is ignored.
    if (!player || index < 0 || size_t(index) >= player->runners.size())
        return;
    SoundEffectPlayer::instance()->PlayNeigh();
    RunnerDetail::instance()->Init(player->runners[size_t(index)]);
}

void Stables::PaintStables()
{
    // Puts the stored paint back on the stalls before the painter opens.
    RefreshStables();
    Navigator::instance()->open(QStringLiteral("StablePainter"));
}

// Tries colours on the stalls without storing them: stablePattern and the stableCol fields keep
// their values, so RefreshStables still paints the stored pattern. Stall 0 comes first in the
// list, so its PaintBanner sets the shared colours before the other stalls copy them.
void Stables::RepaintStables(int pattern, int col1, int col2, int col3, int col4)
{
    for (QObject *o : m_slotItems) {
        auto *slot = static_cast<StableListItem *>(o);
        if (slot->index() == 0 && pattern >= 2)
            slot->PaintBanner(col3, col4);
        else
            slot->HideBanner();
        slot->PaintStable(pattern, col1, col2);
    }
}


// The cast holds because Populate puts nothing but StableListItem objects in the list. An index
// out of range gives null.
StableListItem *Stables::slotAt(int i) const
{
    return i >= 0 && i < m_slotItems.size() ? static_cast<StableListItem *>(m_slotItems[i]) : nullptr;
}

void Stables::setStableViewType(int t)
{
    if (m_viewType == t)
        return;
    m_viewType = t;
    emit viewTypeChanged();
}

void Stables::setPlayerName(const QString &n)
{
    if (m_playerName == n)
        return;
    m_playerName = n;
    emit playerNameChanged();
}

void Stables::setScrollPosition(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    // qFuzzyCompare is relative and of no use next to 0, so both sides are moved up by 1.
    if (qFuzzyCompare(p + 1, m_scroll + 1))
        return;
    m_scroll = p;
    emit scrollPositionChanged();
}

void Stables::setArrows(bool left, bool right)
{
    if (left == m_leftArrow && right == m_rightArrow)
        return;
    m_leftArrow = left;
    m_rightArrow = right;
    emit arrowsChanged();
}

void Stables::SetScrollGeometry(double contentWidth, double viewportWidth)
{
    m_contentWidth = contentWidth;
    m_viewportWidth = viewportWidth;
    updateArrows();
}

void Stables::updateArrows()
{
    // A row that fits the screen has nowhere to page to.
    const bool scrollable = m_contentWidth > m_viewportWidth && m_viewportWidth > 0;
    // The ends are compared exactly, which works because snapped() turns a near miss into 0 or 1.
    setArrows(scrollable && m_scroll > 0, scrollable && m_scroll < 1);
}

namespace {
// Rounding can leave a page step just short of an end, such as 0.997, and the arrow there would
// stay lit with nowhere to go.
double snapped(double p)
{
    if (p < 0.01)
        return 0;
    if (p > 0.99)
        return 1;
    return p;
}
} // namespace

void Stables::clickLeftArrow()
{
    // Also keeps the division below from having a zero divisor.
    if (m_contentWidth <= m_viewportWidth || m_viewportWidth <= 0)
        return;
    // One press moves one screen width. With content 3000 and viewport 1000 there are 2000 to
    // scroll, or two screens, so the step is 1 / 2 = 0.5.
    setScrollPosition(snapped(m_scroll - 1.0 / ((m_contentWidth - m_viewportWidth) / m_viewportWidth)));
    updateArrows();
}

void Stables::clickRightArrow()
{
    if (m_contentWidth <= m_viewportWidth || m_viewportWidth <= 0)
        return;
    // When less than a screen is left the step exceeds 1: content 1500 and viewport 1000 give 1 /
    // 0.5 = 2, and snapped() brings the result to 1.
    setScrollPosition(snapped(m_scroll + 1.0 / ((m_contentWidth - m_viewportWidth) / m_viewportWidth)));
    updateArrows();
}

void Stables::Back()
{
    if (m_viewType == 0) {
        // In the own view, back closes one layer at a time: the trainer list, then the horse
        // panel, and only then does it ask about signing out.
        const bool trainers = TrainerSelection::current && TrainerSelection::current->isVisible();
        if (trainers)
            TrainerSelection::instance()->Close();
        else if (RunnerDetail::current && RunnerDetail::current->isVisible())
            RunnerDetail::current->Close();
        else
            GameMessage::AskSignOut([] { GameManager::instance()->LoadScene(QStringLiteral("Auth")); });
        return;
    }
    // Copied first, so nothing that opening the map sets off can change it before the test below.
    const QString back = backLocation;
    Navigator::instance()->open(QStringLiteral("MapPanel"));
    // The place to return to is spelled FriendsList while the panel is registered as FriendList;
    // the two strings are not interchangeable.
    if (back == QLatin1String("FriendsList"))
        Navigator::instance()->open(QStringLiteral("FriendList"));
    setStableViewType(0);
}

void Stables::Close()
{
    // Left running, the timer would reload the data, and Populate would show the closed panel
    // again.
    Tweens::instance().cancel(kRefreshTween);
    setStableViewType(0);
    hide();
    // Without this, reopening to an identical answer would stop early in GetStablesReturn and
    // never reach the show() in Populate.
    lastRetrievedInfo.clear();
}

void Stables::ClickExpandStables()
{
    // The price is the one from the last answer that had a readable one. The request goes out only
    // from the confirm callback.
    GameMessage::AddConfirmMessage(QStringLiteral("Expand your stables for ") + Utils::FormatAsDollars(expansionCost),
                                   QStringLiteral("Are You Sure?"), QString(),
                                   [] { Stables::instance()->ConfirmStablesExpand(); }, {},
                                   [] { GameMessage::ShowCashDisplay(0); });
}

void Stables::ConfirmStablesExpand()
{
    GameManager::instance()->RequestAPI(QString(proto::stable::ExpandStables),
                                        [](const Json &j) { Stables::instance()->ExpansionComplete(j); }, {}, true);
}

void Stables::ExpansionComplete(const Json &json)
{
    // The new size and the next price come from a full reload. Any other answer changes nothing
    // here.
    if (json.str("success") == QLatin1String("1"))
        GetStables(QString());
}

void Stables::ClickMap()
{
    Navigator::instance()->open(QStringLiteral("MapPanel"));
}

void Stables::ClickProfile()
{
    if (const PlayerData *p = GameManager::instance()->player.get())
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(p->id));
}

void Stables::ClickRaceList()
{
    Navigator::instance()->open(QStringLiteral("RaceList"), NavArgs::Mode(0));
}

// Sets the fields directly instead of through the setters, so the view type, name, scroll and
// arrow signals are not sent. The tweens are cancelled first so that neither fires into the next
// test.
void Stables::ResetForTests()
{
    if (!current)
        return;
    Stables *s = current;
    Tweens::instance().cancel(kRefreshTween);
    Tweens::instance().cancel(kScrollRestoreKey);
    s->ClearList();
    s->stableSize = 1;
    s->lastRefresh = 0;
    s->maintainScrollPosition = 0;
    s->expansionCost = 0;
    s->lastRetrievedInfo.clear();
    s->friendID = 0;
    s->stablePattern = 1;
    s->stableCol1 = s->stableCol2 = s->stableCol3 = s->stableCol4 = 0;
    s->shownTeamInviteReminder = false;
    s->backLocation.clear();
    s->m_viewType = 0;
    s->m_playerName.clear();
    s->m_scroll = 0;
    s->m_leftArrow = s->m_rightArrow = false;
    s->m_contentWidth = s->m_viewportWidth = 0;
    s->m_drawCount = 0;
    s->hide();
}

} // namespace qm
