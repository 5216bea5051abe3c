#include "stable/Stables.h"

#include <algorithm>

#include <QDateTime>

#include "core/GameManager.h"
#include "core/Main.h"
#include "model/PlayerData.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "stable/RunnerDetail.h"
#include "stable/StableListItem.h"
#include "stable/TrainerSelection.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Utils.h"
#include "world/MapPanel.h"
#include "protocol/StableScripts.h"

namespace qm {

namespace {

constexpr int kMinSlots = 3;
constexpr int kMaxStallsWithExpansion = 14;
constexpr int kRefreshAfterSeconds = 60;
constexpr float kRefreshCheckSeconds = 8;
constexpr const char *kScrollRestoreKey = "StablesScrollRestore";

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
    if (MapPanel::current)
        MapPanel::current->Close();
}

} // namespace

Stables::Stables()
{
    hide();
}

void Stables::RegisterWithMap()
{
    MapPanel::RegisterPlace(QStringLiteral("Stables"), [] { Stables::instance()->Init(); });
    MapPanel::RegisterClosable(
        QStringLiteral("Stables"), [] { Stables::instance()->Close(); }, [] { return Stables::instance()->isVisible(); });
    MapPanel::RegisterClosable(
        QStringLiteral("RunnerDetail"), [] { RunnerDetail::instance()->Close(); },
        [] { return RunnerDetail::instance()->isVisible(); });
    MapPanel::RegisterClosable(
        QStringLiteral("TrainerSelection"), [] { TrainerSelection::instance()->Close(); },
        [] { return TrainerSelection::instance()->isVisible(); });
    GameManager::SetLinkRoute(QStringLiteral("event:ViewHorse"), [](qint64 id) { RunnerDetail::instance()->GetHorse(id); });
    GameManager::resumeStablesIfShowing = [] {
        if (Stables::current && Stables::current->isVisible())
            Stables::current->ResumeStables();
    };
    Main::openStables = [] { Stables::instance()->Init(); };
}

void Stables::Init()
{
    if (hidePainter)
        hidePainter();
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
    setStableViewType(0);
    setPlayerName(QString());
    Request(QString(proto::stable::GetStableHorses));
}

void Stables::GetFriendsStables(qint64 uid, const QString &back)
{
    Utils::Log(QStringLiteral("stables: visiting %1").arg(uid));
    friendID = uid;
    backLocation = back;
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

    lastRefresh = Utils::GetTime();
    const QString text = QString::fromStdString(json.dump());
    if (text == lastRetrievedInfo)
        return;
    lastRetrievedInfo = text;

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
        if (ok)
            expansionCost = cost;
    }
    if (player) {
        readInt(json, "nextevent", player->nextEvent);
        player->stableSize = stableSize;
        player->runners.clear();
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
        stablePattern = 0;
    }

    Populate();
    if (checkTutorial)
        checkTutorial();

    if (json.has("invpend") && !shownTeamInviteReminder) {
        shownTeamInviteReminder = true;
        GameMessage::AddConfirmMessage(QStringLiteral("You have a racing team invite, want to look at it now?"),
                                       QStringLiteral("Team Racing"), QString(),
                                       [] {
                                           if (openTeamAdmin)
                                               openTeamAdmin();
                                       },
                                       {});
    }

    Tweens::instance().delay(kScrollRestoreKey, 0, [] { Stables::instance()->RestoreScroll(); });
    emit restoreScrollRequested();
    if (checkAdOffer)
        checkAdOffer();
}

void Stables::RestoreScroll()
{
    setScrollPosition(maintainScrollPosition);
    updateArrows();
}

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
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).date().month() == 12;
}

void Stables::Populate()
{
    closeMap();
    ClearList();
    PlayerData *player = GameManager::instance()->player.get();
    const int n = std::max(stableSize, kMinSlots);
    const bool xmas = festive();
    const size_t horses = player ? player->runners.size() : 0;
    auto add = [&](int index) {
        RunnerPtr r = size_t(index) < horses ? player->runners[size_t(index)] : RunnerPtr();
        auto *slot = new StableListItem(index, r, xmas, this);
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
    setArrows(false, false);
    ResumeStables();
    // Shown where it is: a timed redraw must not cover the horse panel or any other panel.
    show();
}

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
            setScrollPosition(scroll);
        }
    }
    Tweens &tw = Tweens::instance();
    if (!tw.isRunning(kRefreshTween))
        tw.start(kRefreshTween, 0, 1, kRefreshCheckSeconds, {}, [] { Stables::instance()->ResumeStables(); });
}

void Stables::ClickStable(int index)
{
    PlayerData *player = GameManager::instance()->player.get();
    if (!player || index < 0 || size_t(index) >= player->runners.size())
        return;
    if (playSound)
        playSound(QStringLiteral("neigh"));
    RunnerDetail::instance()->Init(player->runners[size_t(index)]);
}

void Stables::PaintStables()
{
    RefreshStables();
    if (openPainter)
        openPainter();
}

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

QVariantList Stables::slotItemsValue() const
{
    QVariantList out;
    for (QObject *o : m_slotItems)
        out << QVariant::fromValue(o);
    return out;
}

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
    setArrows(scrollable && m_scroll > 0, scrollable && m_scroll < 1);
}

namespace {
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
    if (m_contentWidth <= m_viewportWidth || m_viewportWidth <= 0)
        return;
    setScrollPosition(snapped(m_scroll - 1.0 / ((m_contentWidth - m_viewportWidth) / m_viewportWidth)));
    updateArrows();
}

void Stables::clickRightArrow()
{
    if (m_contentWidth <= m_viewportWidth || m_viewportWidth <= 0)
        return;
    setScrollPosition(snapped(m_scroll + 1.0 / ((m_contentWidth - m_viewportWidth) / m_viewportWidth)));
    updateArrows();
}

void Stables::Back()
{
    if (m_viewType == 0) {
        const bool trainers = trainerSelectionActive ? trainerSelectionActive()
                                                     : (TrainerSelection::current && TrainerSelection::current->isVisible());
        if (trainers)
            TrainerSelection::instance()->Close();
        else if (RunnerDetail::current && RunnerDetail::current->isVisible())
            RunnerDetail::current->Close();
        else
            GameManager::instance()->LoadScene(QStringLiteral("Auth"));
        return;
    }
    const QString back = backLocation;
    MapPanel::instance()->Init();
    if (back == QLatin1String("FriendsList") && showFriendList)
        showFriendList();
    setStableViewType(0);
}

void Stables::Close()
{
    Tweens::instance().cancel(kRefreshTween);
    setStableViewType(0);
    hide();
    lastRetrievedInfo.clear();
}

void Stables::ClickExpandStables()
{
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
    if (json.str("success") == QLatin1String("1"))
        GetStables(QString());
}

void Stables::ClickMap()
{
    MapPanel::instance()->Init();
}

void Stables::ClickProfile()
{
    if (openProfile)
        openProfile();
}

void Stables::ClickRaceList()
{
    if (openRaceList)
        openRaceList();
}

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
    hidePainter = openPainter = openMarket = openTeamAdmin = checkAdOffer = checkTutorial = showFriendList = {};
    openProfile = openRaceList = {};
    playSound = {};
    trainerSelectionActive = {};
}

} // namespace qm
