/*
 * Runs the country chat as a loop: UpdateChat asks the handler for messages, AddChat turns the
 * answer into rows and sets a timer, and the timer calls UpdateChat again. The loop ends by itself
 * when a pass sends no request, so hiding the panel, leaving a country or an age restriction needs
 * no extra bookkeeping. Init starts it, as does travel while the panel shows. Row objects belong
 * to the panel and are kept oldest first; the models only get the order to display. Sending runs
 * beside the loop, with its own timer that locks the entry for a moment.
 */
#include "social/ChatPanel.h"

#include <algorithm>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "social/ChatRows.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"

namespace qm {

ChatPanel::ChatPanel()
{
    qCDebug(lcSocial) << "Awake Chat Panel";
    hide();
}

void ChatPanel::Register(Navigator *nav)
{
    ChatPanel *p = instance();
    // The permanent chat of a tall screen is not swept away with the other panels.
    nav->registerPanel(QStringLiteral("ChatPanel"), PanelRoute {[p](const NavArgs &) { p->Init(); },
                                                                [p] {
                                                                    if (!p->tall())
                                                                        p->Close();
                                                                },
                                                                [p] { return p->isVisible() && !p->tall(); }});
    // Travel: the old room's lines go, the new room loads from its start.
    static QMetaObject::Connection travel;
    // Dropping the earlier connection lets Register run again without clearing and loading the
    // chat twice for each trip.
    QObject::disconnect(travel);
    travel = connect(GameManager::instance(), &GameManager::countrySet, p, [p](int previous, int country) {
        if (previous == country)
            return;
        p->ClearChat();
        // A hidden panel only loses its old lines here; Init loads the new room when it opens.
        if (p->isVisible())
            p->UpdateChat(true);
    });
}

int ChatPanel::ageRestricted() const
{
    const PlayerData *me = GameManager::instance()->player.get();
    return me ? me->ageRestricted : 0;
}

int ChatPanel::countryId() const
{
    const PlayerData *me = GameManager::instance()->player.get();
    return me ? me->countryID : 0;
}

void ChatPanel::setTall(bool t)
{
    // Only the flag changes here. The direction button and the list order follow at the next Init.
    if (m_tall == t)
        return;
    m_tall = t;
    emit stateChanged();
}

void ChatPanel::ApplyAgeRestriction()
{
    // Acts only on a change between restricted (1) and unrestricted (0); other values leave the
    // areas as they are. Without a player the value is 0, so the lines show.
    if (ageRestricted() == 1 && m_lineArea) {
        m_lineArea = false;
        m_direction = false;
    } else if (ageRestricted() == 0 && !m_lineArea) {
        m_lineArea = true;
        m_direction = !closeShown();
    }
}

void ChatPanel::Init()
{
    if (Config::chatDisbled)
        return;
    // The direction button belongs to the permanent (tall) chat.
    if (ageRestricted() == 0)
        m_direction = !closeShown();
    ApplyAgeRestriction();
    const GameSettings *settings = GameManager::instance()->gameSettings;
    // Needs m_direction settled by the steps above. A tall, unrestricted chat starts with the
    // newest line on top whatever was saved; otherwise the saved choice counts, or reversed when
    // there are no settings.
    m_reversed = m_direction ? true : (settings ? settings->isChatReversed : true);
    chatHandler.userlistCallback = [this](const Json &r) { UserlistUpdate(r); };
    chatHandler.sendMessageCallback = [this](const Json &r) { MessageSent(r); };
    emit stateChanged();
    // Must come before UpdateChat, which sends no request for a hidden panel.
    show();
    UpdateChat(true);
    ScrollToEnd();
    if (!m_tall)
        MoveToTop();
}

void ChatPanel::UpdateChat(bool userOpened)
{
    ApplyAgeRestriction();
    emit stateChanged();
    // Also taken when there is no player, as countryId is then 0. No timer is set on this path, so
    // polling rests until the next arrival or opening.
    if (countryId() <= 0) {
        qCDebug(lcSocial) << "No Current Country";
        ClearChat();
        m_noCountry = true;
        emit stateChanged();
        return;
    }
    if (m_noCountry) {
        m_noCountry = false;
        emit stateChanged();
    }
    // The poll only runs while the chat shows.
    if (!isVisible())
        return;
    // With the line area hidden, timed polls stop, but an opening or a trip still asks once.
    if (m_lineArea || userOpened)
        chatHandler.GetMessages([this](const std::vector<ChatMessage> &list) { AddChat(list); }, false);
}

void ChatPanel::AddChat(const std::vector<ChatMessage> &messages)
{
    bool added = false;
    for (const ChatMessage &m : messages) {
        if (m.type)
            continue;
        auto *row = new ChatListItem(this);
        row->Init(m);
        m_lines.append(row);
        added = true;
    }
    if (m_lines.size() > kMaxLines) {
        // With 58 rows kept and 5 new ones, drop is 3 and the three oldest at the front go.
        // deleteLater keeps them alive until control is back in the event loop; by then ShowLines
        // has given the model a list without them.
        const qsizetype drop = m_lines.size() - kMaxLines;
        for (qsizetype i = 0; i < drop; ++i)
            m_lines[i]->deleteLater();
        m_lines.erase(m_lines.begin(), m_lines.begin() + drop);
    }
    if (added) {
        ShowLines();
        ScrollToEnd();
    }
    // Runs even when nothing was added, since an empty answer would otherwise end the polling.
    StartTimer();
}

void ChatPanel::ShowLines()
{
    // Reversed: the newest line first, right under the input row.
    QList<QObject *> shown = m_lines;
    // Only the copy is turned round. m_lines has to stay oldest first, because AddChat trims from
    // its front.
    if (m_reversed)
        std::reverse(shown.begin(), shown.end());
    m_lineModel.SetRows(shown);
}

void ChatPanel::StartTimer()
{
    qCDebug(lcSocial) << "Starting chat timer";
    Tweens::instance().delay(kTimerKey, kPollSeconds, [] { ChatPanel::instance()->UpdateChat(false); });
}

void ChatPanel::ClearChat()
{
    chatHandler.ClearChat();
    // Deletion is deferred, so the rows outlive the models' hold on them, which ends a few lines
    // below.
    for (QObject *o : std::as_const(m_lines))
        o->deleteLater();
    for (QObject *o : std::as_const(m_users))
        o->deleteLater();
    m_lines.clear();
    m_users.clear();
    m_lineModel.Clear();
    m_userModel.Clear();
    m_playerCount.clear();
    emit stateChanged();
}

Json ChatPanel::ParseUsers(const QString &users)
{
    bool ok = false;
    // The text is tried as it stands first: unescaping valid JSON would turn an escaped quote
    // inside a name into a bare one and break the array.
    Json list = Json::parse(users.toStdString(), &ok);
    if (!ok || !list.isArray())
        list = Json::parse(chattext::Unescape(users).toStdString(), &ok);
    if (!ok || !list.isArray())
        return Json::array();
    return list;
}

void ChatPanel::UserlistUpdate(const Json &r)
{
    const QString users = r.str("users");
    qCDebug(lcSocial).noquote() << "users" << users.left(300);
    const Json list = ParseUsers(users);
    int n = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &e = list.at(i);
        if (!e.isArray() || e.size() == 0)
            continue;
        ChatUserListItem *row = nullptr;
        // Rows are reused by position, and n counts usable entries only. Five entries with one
        // empty give n = 4; if six rows existed, the last two are removed below.
        if (n < m_users.size()) {
            row = static_cast<ChatUserListItem *>(m_users[n]);
        } else {
            row = new ChatUserListItem(this);
            m_users.append(row);
        }
        row->Init(e, n);
        ++n;
    }
    while (m_users.size() > n) {
        qCDebug(lcSocial) << "destroying child";
        m_users.takeLast()->deleteLater();
    }
    m_userModel.SetRows({});
    m_userModel.SetRows(m_users);
    m_playerCount = QStringLiteral("Players in country ") + QString::number(n);
    emit stateChanged();
}

void ChatPanel::MessageSent(const Json &result)
{
    // The input is emptied only on success, so a refused line stays there to be changed or sent
    // again. Success and error are tested separately, as an answer may carry both.
    if (result.has("success")) {
        setInputText(QString());
        chatHandler.GotMessages(result);
        StartTimer();
    }
    if (!result.has("error"))
        return;
    qCDebug(lcSocial) << "error detected";
    const int error = result.str("error").toInt();
    // Code 100 is dropped without telling the player. An error that is no number reads as 0 and
    // goes on to the errorMsg text.
    if (error == 100)
        return;
    if (error == 101) {
        Close();
        GameMessage::AddMessage(QStringLiteral("Guest players must create a game account to chat with other players.<br><br>"
                                               "Go into Settings (cog wheel in top right) and press 'Register Account'."));
        return;
    }
    if (result.has("errorMsg"))
        GameMessage::AddMessage(result.str("errorMsg"));
}

void ChatPanel::ClickReverse()
{
    qCDebug(lcSocial) << "Reversed";
    m_reversed = !m_reversed;
    // Without settings the new order still applies, but only until the next Init.
    if (GameSettings *s = GameManager::instance()->gameSettings) {
        s->isChatReversed = m_reversed;
        s->Save();
    }
    emit stateChanged();
    ShowLines();
    ScrollToEnd();
}

void ChatPanel::ScrollToEnd()
{
    // A player who is dragging the list keeps their place when new lines arrive.
    if (m_dragging)
        return;
    emit scrollRequested(m_reversed);
}

void ChatPanel::Send(bool lockEntry)
{
    const QString text = m_input.trimmed();
    // Trimming comes first, so a line of spaces counts as empty. While the entry is locked,
    // further sends are ignored here.
    if (countryId() <= 0 || text.isEmpty() || !m_entryEnabled)
        return;
    const PlayerData *me = GameManager::instance()->player.get();
    chatHandler.SendChatMessage(text.left(kMaxInput), me ? me->auth_token : QString(), true, QString());
    if (lockEntry)
        DisableChatEntry();
}

void ChatPanel::ClickSendChat()
{
    Send(true);
}

void ChatPanel::OnEnterSend()
{
    Send(true);
}

void ChatPanel::EndInput(bool keyboardDone)
{
    // Skipping the lock also skips the focusInput that ends it, so the input isn't focused again
    // 3.5 seconds after the keyboard was done.
    Send(!keyboardDone);
}

void ChatPanel::DisableChatEntry()
{
    m_entryEnabled = false;
    emit stateChanged();
    Tweens::instance().delay(kEntryKey, kEntryLockSeconds, [] { ChatPanel::instance()->ReenableChatEntry(); });
}

void ChatPanel::ReenableChatEntry()
{
    m_entryEnabled = true;
    emit stateChanged();
    emit focusInput();
}

void ChatPanel::Close()
{
    hide();
    // Only the poll is cancelled. A running entry lock still ends on time, so the entry isn't left
    // disabled for the next opening.
    Tweens::instance().cancel(kTimerKey);
}

void ChatPanel::setInputText(const QString &t)
{
    const QString limited = t.left(kMaxInput);
    if (limited == m_input)
        return;
    m_input = limited;
    emit inputTextChanged();
}

void ChatPanel::setDragging(bool d)
{
    if (m_dragging == d)
        return;
    m_dragging = d;
    emit draggingChanged();
}

void ChatPanel::ResetForTests()
{
    Close();
    ClearChat();
    // A lock timer left running would fire focusInput in the middle of a later test.
    Tweens::instance().cancel(kEntryKey);
    m_tall = false;
    m_lineArea = true;
    m_direction = false;
    m_noCountry = false;
    m_reversed = true;
    m_entryEnabled = true;
    m_dragging = false;
    m_input.clear();
    emit stateChanged();
}

} // namespace qm
