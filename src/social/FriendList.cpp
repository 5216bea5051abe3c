/*
 * Fills the friend panel from server answers and acts on taps in its rows. A tab choice or a
 * search either sends a request or reuses a list already held; the matching Return method parses
 * the numbered entries, stores them, sets m_mode and passes the list to DisplayUserList. That
 * method filters out inactive players and builds row objects stamped with the current mode, which
 * later decides what their buttons do, so m_mode has to be set before it runs. Accepting or
 * rejecting a request edits the held lists at once, without waiting for the server.
 */
#include "social/FriendList.h"

#include <QUrl>

#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "protocol/SocialScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "util/Utils.h"

namespace qm {

namespace social = proto::social;

// Text and colour are worked out once and exposed as CONSTANT properties, so this has to run
// before the row reaches the model. A later change of name or activity shows only when
// DisplayUserList builds new rows.
void FriendListItem::Init(int m, const PlayerPtr &p)
{
    mode = m;
    friend_ = p;
    m_background = FriendList::RecencyColor(p->lastActive);
    m_text = p->name + QStringLiteral(" (Active ") + Utils::TimeUntil(p->lastActive) + QStringLiteral(" ago)");
}

void FriendListItem::ClickButton1()
{
    FriendList *list = FriendList::instance();
    // Modes 0 and 3 list friends, so the button visits; mode 2 accepts. Mode 1, search results,
    // falls through and does nothing, in line with button1Shown, which hides the button there.
    if (mode == 0 || mode == 3)
        list->VisitStables(friend_);
    else if (mode == 2)
        list->AcceptRequest(friend_);
}

void FriendListItem::ClickButton2()
{
    if (mode == 2)
        FriendList::instance()->RejectRequest(friend_);
    else
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(friend_->id));
}

void FriendList::Register(Navigator *nav)
{
    FriendList *p = instance();
    nav->registerPanel(QStringLiteral("FriendList"), p, [p](const NavArgs &a) { p->Init(a.mode); });
}

bool FriendList::facebookTabShown() const
{
    return Config::facebook;
}

QString FriendList::RecencyColor(int lastActive)
{
    // Both limits are inclusive: 86400 seconds still gives the first colour, 86401 the second,
    // 432000 still the second and 432001 the third. The last step is also the limit past which
    // DisplayUserList may hide a player.
    if (lastActive <= kDaySeconds)
        return QStringLiteral("#84A7A7");
    if (lastActive <= kInactiveSeconds)
        return QStringLiteral("#729572");
    return QStringLiteral("#A08484");
}

std::vector<PlayerPtr> FriendList::ReadEntries(const Json &j)
{
    std::vector<PlayerPtr> out;
    // The first missing fid number ends the list, while an unusable id only skips its own entry.
    // With fid1 = 7, fid2 = 0, fid3 = 9 and no fid4, players 7 and 9 come out in that order.
    for (int i = 1;; ++i) {
        const std::string n = std::to_string(i);
        if (!j.has("fid" + n))
            break;
        bool ok = false;
        const qint64 id = j.str("fid" + n).toLongLong(&ok);
        if (!ok || id <= 0)
            continue;
        // Name and activity are overwritten only when the answer carries them; otherwise the
        // object keeps the values it already has.
        PlayerPtr p = PlayerData::GetCachedCreate(id);
        if (j.has("friend" + n))
            p->name = j.str("friend" + n);
        bool mok = false;
        const int minutes = j.str("factive" + n).toInt(&mok);
        // The answer counts minutes but the limits are in seconds: 1500 becomes 90000, just over a
        // day, which gives the second colour.
        if (mok)
            p->lastActive = minutes * 60;
        out.push_back(p);
    }
    return out;
}

void FriendList::Request(const QString &url, void (FriendList::*handler)(const Json &))
{
    GameManager::instance()->RequestAPI(url, [handler](const Json &j) { (FriendList::instance()->*handler)(j); });
}

void FriendList::Init(int mode)
{
    m_mode = mode;
    show();
    MoveToTop();
    // The rows of an earlier opening go at once, so they do not stay on screen while the request
    // is under way.
    ClearRows();
    m_currentToggle = QStringLiteral("Friends");
    m_searchShown = false;
    m_inactiveShown = true;
    emit stateChanged();
    Request(QString::fromLatin1(social::GetHofFriends), &FriendList::GetFriendsReturn);
}

void FriendList::Close()
{
    hide();
}

void FriendList::HideList()
{
    hide();
}

void FriendList::ShowList()
{
    show();
    MoveToTop();
}

void FriendList::ClearRows()
{
    // A row can be on the call stack here, since its accept button leads through AcceptRequest and
    // RemoveRequest to this loop. With deleteLater the row, and the friend_ it passed by
    // reference, stay valid until control is back in the event loop; a plain delete would destroy
    // them mid-call.
    for (QObject *o : std::as_const(m_rows))
        o->deleteLater();
    m_rows.clear();
    poolList.clear();
    m_rowModel.Clear();
    m_empty.clear();
}

void FriendList::GetFriendsReturn(const Json &j)
{
    if (j.has("needpermission"))
        return;
    friendList = ReadEntries(j);
    m_searchShown = false;
    m_inactiveShown = true;
    if (friendList.empty()) {
        // ClearRows also blanks m_empty, so the text has to be set after it.
        ClearRows();
        m_empty = QStringLiteral("No friends yet.");
        emit stateChanged();
        GameMessage::AddMessage(QStringLiteral("No friends were found, invite some to play with you!"), QStringLiteral("No Friends"));
        return;
    }
    m_mode = 0;
    DisplayUserList(friendList);
}

void FriendList::GetFBFriendsReturn(const Json &j)
{
    if (j.has("needpermission")) {
        // The selected tab goes back to Friends and fbReceived stays false, so choosing Facebook
        // again sends a new request.
        m_currentToggle = QStringLiteral("Friends");
        emit stateChanged();
        return;
    }
    fbFriendList = ReadEntries(j);
    // Set for an empty answer too: from then on the tab shows the held list instead of asking
    // again.
    fbReceived = true;
    if (fbFriendList.empty()) {
        ClearRows();
        emit stateChanged();
        GameMessage::AddMessage(QStringLiteral("No friends were found, invite some to play with you!"), QStringLiteral("No Friends"));
        return;
    }
    m_mode = 3;
    DisplayUserList(fbFriendList);
}

void FriendList::GetRequestsReturn(const Json &j)
{
    requestsList = ReadEntries(j);
    if (requestsList.empty()) {
        ClearRows();
        m_empty = QStringLiteral("No friend requests.");
        emit stateChanged();
        GameMessage::AddMessage(QStringLiteral("No requests found!"), QStringLiteral("No Requests"));
        return;
    }
    m_mode = 2;
    DisplayUserList(requestsList);
}

void FriendList::SearchReturn(const Json &j)
{
    searchedUserList = ReadEntries(j);
    if (searchedUserList.empty()) {
        ClearRows();
        emit stateChanged();
        GameMessage::AddMessage(QStringLiteral("No matching players found!"), QStringLiteral("No Matches"));
        return;
    }
    m_mode = 1;
    DisplayUserList(searchedUserList);
}

void FriendList::ChangeTabs(const QString &name)
{
    if (name.isEmpty() || name == m_currentToggle)
        return;
    m_currentToggle = name;
    m_inactiveShown = true;
    if (name == QLatin1String("Search")) {
        m_searchShown = true;
        m_mode = 1;
        ClearRows();
        m_empty = QStringLiteral("Search for a player by name.");
    } else if (name == QLatin1String("Requests")) {
        m_searchShown = false;
        ClearRows();
        m_mode = 2;
        // Requests are fetched at each change to this tab, whereas Friends redraws the list
        // already held and Facebook asks only until one answer has been received.
        Request(QString::fromLatin1(social::GetFriendRequests), &FriendList::GetRequestsReturn);
    } else if (name == QLatin1String("Friends")) {
        m_searchShown = false;
        m_mode = 0;
        DisplayUserList(friendList);
    } else if (name == QLatin1String("Facebook")) {
        m_searchShown = false;
        m_mode = 3;
        if (fbReceived)
            DisplayUserList(fbFriendList);
        else
            Request(QString::fromLatin1(social::GetFbFriends), &FriendList::GetFBFriendsReturn);
    }
    emit stateChanged();
}

void FriendList::DoSearch()
{
    const QString text = m_search.trimmed();
    // At least four characters are needed after trimming: "Bob" with spaces around it counts three
    // and sends nothing, "Anna" is sent.
    if (text.size() <= 3)
        return;
    // Percent encoding keeps spaces and separators inside the un value: "A & Bo" becomes
    // "A%20%26%20Bo", where a bare ampersand would start another parameter.
    Request(QString::fromLatin1(social::SearchFriends) + QStringLiteral("?un=")
                + QString::fromUtf8(QUrl::toPercentEncoding(text)),
            &FriendList::SearchReturn);
}

void FriendList::DisplayUserList(const std::vector<PlayerPtr> &list)
{
    // This empties poolList as well, so the list passed in must not be poolList itself.
    ClearRows();
    int hidden = 0;
    for (const PlayerPtr &p : list) {
        if (p->lastActive > kInactiveSeconds && !showInactive) {
            ++hidden;
            continue;
        }
        poolList.push_back(p);
    }
    for (size_t i = 0; i < poolList.size(); ++i) {
        // The panel is the parent and so owns the row until ClearRows schedules its deletion.
        auto *row = new FriendListItem(this);
        row->Init(m_mode, poolList[i]);
        row->index = int(i);
        m_rows.append(row);
    }
    m_rowModel.SetRows(m_rows);
    // An empty view is explained by its cause. Two players at 500000 seconds with showInactive off
    // give "2 players are inactive", while an empty friend list in mode 0 gives "No friends yet."
    if (poolList.empty() && hidden > 0)
        m_empty = QString::number(hidden) + (hidden == 1 ? QStringLiteral(" player is") : QStringLiteral(" players are"))
            + QStringLiteral(" inactive: tap \"Show Inactive\".");
    else if (poolList.empty() && m_mode == 0)
        m_empty = QStringLiteral("No friends yet.");
    emit stateChanged();
}

void FriendList::SwitchInactiveButton()
{
    showInactive = !showInactive;
    // Only the filter has changed, so the list that belongs to the current mode is drawn again
    // without a request.
    switch (m_mode) {
    case 1: DisplayUserList(searchedUserList); break;
    case 2: DisplayUserList(requestsList); break;
    case 3: DisplayUserList(fbFriendList); break;
    default: DisplayUserList(friendList); break;
    }
}

void FriendList::RemoveRequest(const PlayerPtr &p)
{
    // The argument must not refer to an element of requestsList itself, because erasing moves the
    // elements while p is still being compared. Rows pass their own friend_, which meets this.
    std::erase(requestsList, p);
    DisplayUserList(requestsList);
}

void FriendList::AcceptRequest(const PlayerPtr &p)
{
    GameManager::instance()->RequestAPI(QString::fromLatin1(social::AcceptFriendRequest) + QStringLiteral("?u=")
                                        + QString::number(p->id));
    // A new friend belongs in the friends tab at once.
    if (std::find(friendList.begin(), friendList.end(), p) == friendList.end())
        friendList.push_back(p);
    RemoveRequest(p);
}

void FriendList::RejectRequest(const PlayerPtr &p)
{
    GameManager::instance()->RequestAPI(QString::fromLatin1(social::RejectFriendRequest) + QStringLiteral("?u=")
                                        + QString::number(p->id));
    RemoveRequest(p);
}

void FriendList::VisitStables(const PlayerPtr &p)
{
    NavArgs a = NavArgs::Id(p->id);
    a.extra.insert(QStringLiteral("back"), QStringLiteral("FriendsList"));
    Navigator::instance()->open(QStringLiteral("Stables"), a);
    HideList();
}

void FriendList::setSearchText(const QString &t)
{
    // Returning on equal text stops a two-way bound field from triggering itself again.
    if (t == m_search)
        return;
    m_search = t;
    emit searchTextChanged();
}

void FriendList::ResetForTests()
{
    hide();
    ClearRows();
    friendList.clear();
    searchedUserList.clear();
    requestsList.clear();
    fbFriendList.clear();
    fbReceived = false;
    showInactive = false;
    m_mode = 0;
    m_currentToggle.clear();
    m_search.clear();
    emit stateChanged();
}

} // namespace qm
