/*
 * Declares the QML-facing side of racing teams: two singleton panels and the row objects they
 * create, fill and hand to a RowListModel. QML reads state through properties and calls the
 * invokable methods, while replies change the state and grouped signals announce it, so one
 * contentChanged refreshes a whole set of properties. Row properties are CONSTANT, so a row must
 * be initialised before its model receives it and is replaced rather than updated. The panels also
 * work on each other: an invitation tapped in one opens in the other, and declining it there
 * removes it from the first.
 */
#pragma once

#include <vector>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/TeamData.h"
#include "platform/Json.h"
#include "social/ChatRows.h"
#include "social/ProfileImage.h"
#include "social/RacingTeamIcon.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"
#include "ui/widgets/ColorInput.h"

namespace qm {

class Navigator;

// One message of a racing team's log.
struct TeamLog : TeamLogLine
{
    // Reads prefix + "luid", "lname" (only a JSON string counts), "ltime", "lmsg".
    static TeamLog Create(const std::string &prefix, const Json &j);
};

// A member of the shown team: name, weekly wins, avatar, leader badge and (for the leader) a
// remove button. A tap opens the member's profile.
class TeamMemberListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TeamDetailPanel")
    Q_PROPERTY(QString playerNameUI READ playerNameUI CONSTANT)
    Q_PROPERTY(QString playerWins READ playerWins CONSTANT)
    Q_PROPERTY(bool teamLeader READ teamLeader CONSTANT)
    Q_PROPERTY(bool kickButton READ kickButton CONSTANT)
    Q_PROPERTY(qm::ProfileImage *userAvatar READ userAvatar CONSTANT)
public:
    // The avatar is created as a child of the row and is deleted with it, so QML must not keep it
    // beyond the row's life.
    explicit TeamMemberListItem(QObject *parent = nullptr);
    PlayerPtr member;
    qint64 userID = 0;
    int index = 0;

    // Must be given a non-null member; shownTeamId is the team on screen and decides the leader
    // badge.
    void Init(const PlayerPtr &m, int shownTeamId);
    Q_INVOKABLE void Click();
    // Passes the id on to TeamDetailPanel, which asks for confirmation before anything is sent.
    Q_INVOKABLE void ClickKick();

    QString playerNameUI() const { return m_name; }
    QString playerWins() const { return m_wins; }
    bool teamLeader() const { return m_leader; }
    bool kickButton() const { return m_kick; }
    ProfileImage *userAvatar() const { return m_avatar; }

private:
    QString m_name, m_wins;
    bool m_leader = false, m_kick = false;
    ProfileImage *m_avatar;
};

// A pending invitation: the inviting team's badge and name; a tap opens the team to answer it.
class TeamInviteListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TeamAdminPanel")
    Q_PROPERTY(QString teamName READ teamName CONSTANT)
    Q_PROPERTY(qm::RacingTeamIcon *rtIcon READ rtIcon CONSTANT)
public:
    explicit TeamInviteListItem(QObject *parent = nullptr);
    // Null until Init; teamName and Click both allow for that.
    TeamPtr team;
    int index = 0;
    void Init(const TeamPtr &t, int i);
    Q_INVOKABLE void Click();
    QString teamName() const { return team ? team->teamName : QString(); }
    RacingTeamIcon *rtIcon() const { return m_icon; }

private:
    RacingTeamIcon *m_icon;
};

// A racing team: badge, statistics, members, the message log with its entry, and by mode the
// accept / decline, leave or disband buttons. The own team also shows the golden-hay gauge and
// the haystack search.
class TeamDetailPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(TeamDetailPanel)
    Q_PROPERTY(qm::RowListModel *members READ memberModel CONSTANT)
    Q_PROPERTY(qm::RowListModel *logRows READ logModel CONSTANT)
    Q_PROPERTY(qm::RacingTeamIcon *rtIcon READ rtIcon CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY contentChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY contentChanged)
    Q_PROPERTY(QString teamName READ teamName NOTIFY contentChanged)
    Q_PROPERTY(QString teamDescription READ teamDescription NOTIFY contentChanged)
    Q_PROPERTY(QString teamStatsLeft READ teamStatsLeft NOTIFY contentChanged)
    Q_PROPERTY(QString teamStatsRight READ teamStatsRight NOTIFY contentChanged)
    Q_PROPERTY(bool btnDisband READ btnDisband NOTIFY contentChanged)
    Q_PROPERTY(bool btnAccept READ btnAccept NOTIFY contentChanged)
    Q_PROPERTY(bool btnDecline READ btnDecline NOTIFY contentChanged)
    Q_PROPERTY(bool btnLeave READ btnLeave NOTIFY contentChanged)
    Q_PROPERTY(bool chatEntryShown READ chatEntryShown NOTIFY chatEntryChanged)
    Q_PROPERTY(bool chatEntryLocked READ chatEntryLocked NOTIFY chatEntryChanged)
    Q_PROPERTY(QString chatText READ chatText WRITE setChatText NOTIFY chatTextChanged)
    Q_PROPERTY(bool goldenHayShown READ goldenHayShown NOTIFY hayChanged)
    Q_PROPERTY(double hayProgress READ hayProgress NOTIFY hayChanged)
    Q_PROPERTY(QString hayProgressText READ hayProgressText NOTIFY hayChanged)
    Q_PROPERTY(double haystackBrightness READ haystackBrightness NOTIFY hayChanged)
    Q_PROPERTY(bool hayReady READ hayReady NOTIFY hayChanged)
public:
    // The numbers also arrive from outside in NavArgs::mode, so changing them changes what
    // existing routes mean. ADMIN needn't be requested, as Init sets it for the leader.
    enum Modes { VIEWING = 0, INVITED = 1, ADMIN = 2 };
    Q_ENUM(Modes)
    static constexpr int kHayNeeded = 100;
    // Length of the pause after a message sent by button or Enter, in seconds.
    static constexpr float kChatLockSeconds = 3.5f;
    static constexpr const char *kChatLockKey = "ChatInputEnable";

    static void Register(Navigator *nav);

    // Set by Init and kept after Close, so a non-null value doesn't mean that the panel is
    // visible.
    TeamPtr team;
    // Oldest message first, in the same order as the log rows.
    std::vector<TeamLog> teamLog;

    // Starts a request and returns at once; the panel appears when GetTeamReturn gets a usable
    // team, and closes if the reply has none.
    void Load(int teamID, Modes mode);
    // Shows a team that is already at hand. It must not be null, since the leader's id is read
    // from it straight away.
    void Init(const TeamPtr &t, Modes mode);
    Q_INVOKABLE void Close();
    void GetTeamReturn(const Json &j);
    // Replaces the whole log from a reply. A reply with "tlcount" but no messages leaves the log
    // empty and the entry's visibility as it was.
    void ShowTeamChatLog(const Json &j);

    // Send triggers: the button and Enter lock the entry for a while; the on-screen keyboard's
    // done does not.
    Q_INVOKABLE void ClickSendChat();
    Q_INVOKABLE void OnEnterSend();
    // keyboardDone true means that the on-screen keyboard was finished, and the entry stays open.
    Q_INVOKABLE void EndInput(bool keyboardDone);
    // Sends without testing for blank text or the lock; SendIfNotBlank does both beforehand.
    void SendTeamChat(const QString &msg);
    void SendTeamChatReturn(const Json &j);
    // The end of the lock: the entry takes input again.
    void ReenableChatEntry();

    Q_INVOKABLE void ClickLeave();
    Q_INVOKABLE void ClickDisband();
    Q_INVOKABLE void ClickAccept();
    Q_INVOKABLE void ClickDecline();
    // Called by a member row. The removal is sent after confirmation, and success reloads the
    // team.
    void ClickKickPlayer(qint64 id);

    // The golden hay.
    void ShowHay();
    Q_INVOKABLE void ClickSearchHaystack();
    // slotID is 1 for a saddle and 2 for a horseshoe, and goes into the request unchecked.
    void ConfirmSearchHaystack(int slotID);
    void SearchHaystackReturn(const Json &j);

    RowListModel *memberModel() { return &m_memberModel; }
    RowListModel *logModel() { return &m_logModel; }
    const QList<QObject *> &memberRows() const { return m_memberRows; }
    const QList<QObject *> &logRows() const { return m_logRows; }
    RacingTeamIcon *rtIcon() const { return m_icon; }
    int mode() const { return m_mode; }
    bool isAdmin() const { return m_isAdmin; }
    QString teamName() const { return team ? team->teamName : QString(); }
    QString teamDescription() const { return team ? team->teamDescription : QString(); }
    QString teamStatsLeft() const { return m_statsLeft; }
    QString teamStatsRight() const { return m_statsRight; }
    bool btnDisband() const { return m_disband; }
    bool btnAccept() const { return m_accept; }
    bool btnDecline() const { return m_decline; }
    bool btnLeave() const { return m_leave; }
    bool chatEntryShown() const { return m_chatShown; }
    bool chatEntryLocked() const { return m_chatLocked; }
    QString chatText() const { return m_chatText; }
    void setChatText(const QString &t);
    bool goldenHayShown() const { return m_hayShown; }
    double hayProgress() const { return m_hayProgress; }
    QString hayProgressText() const { return m_hayText; }
    double haystackBrightness() const { return m_hayBright; }
    // Derived from the brightness, which ShowHay sets to 1 when enough hay is there and to 0.2
    // otherwise; another brightness for the ready state would have to stay at 1 or above.
    bool hayReady() const { return m_hayBright >= 1; }

    void ResetForTests();

signals:
    void contentChanged();
    void chatEntryChanged();
    void chatTextChanged();
    void hayChanged();
    // The log was rebuilt: the view scrolls to its newest end.
    void logScrollToEnd();

private:
    TeamDetailPanel();
    void Populate();
    void ClearRows();
    void ClearLog();
    // extra must begin with "&" or be empty. A null handler is allowed and means that the reply is
    // ignored here.
    void Send(const QString &action, const QString &extra, void (TeamDetailPanel::*handler)(const Json &),
              const QList<QPair<QString, QString>> &form = {});
    // lock says whether a message that was really sent also starts the pause; blank text starts
    // none.
    void SendIfNotBlank(bool lock);
    void DisableChatEntry();
    // Shared by leaving and accepting, since both change the player's membership and make the open
    // panels outdated.
    void CloseOnSuccessReloadProfile(const Json &j);
    void DisbandReturn(const Json &j);
    void DeclineReturn(const Json &j);
    void ReloadOnSuccess(const Json &j);

    // These lists hold the live row objects and the models below present them. Both are changed
    // together through deleteRows and SetRows, or a model would show deleted rows.
    QList<QObject *> m_memberRows, m_logRows;
    RowListModel m_memberModel, m_logModel;
    RacingTeamIcon *m_icon;
    // Between Load and the reply this holds the requested mode; afterwards it is the effective
    // one, which is ADMIN for the leader.
    int m_mode = VIEWING;
    bool m_isAdmin = false;
    QString m_statsLeft, m_statsRight;
    bool m_disband = false, m_accept = false, m_decline = false, m_leave = false;
    // Two separate states: shown follows the server's reply, locked follows the timer after
    // sending.
    bool m_chatShown = true, m_chatLocked = false;
    QString m_chatText;
    bool m_hayShown = false;
    double m_hayProgress = 0, m_hayBright = 0.2;
    QString m_hayText;
};

// Pending invitations and the designer that creates a team (name, tag, description, the tag's
// and the banner's colours, a preview badge).
class TeamAdminPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(TeamAdminPanel)
    Q_PROPERTY(qm::RowListModel *inviteRows READ inviteModel CONSTANT)
    Q_PROPERTY(bool noInvites READ noInvites NOTIFY contentChanged)
    Q_PROPERTY(bool designerShown READ designerShown NOTIFY contentChanged)
    Q_PROPERTY(QString teamName READ teamName WRITE setTeamName NOTIFY designChanged)
    Q_PROPERTY(QString teamTag READ teamTag WRITE setTeamTag NOTIFY designChanged)
    Q_PROPERTY(QString teamDesc READ teamDesc WRITE setTeamDesc NOTIFY designChanged)
    Q_PROPERTY(qm::ColorInput *textColor READ textColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *bannerColor READ bannerColor CONSTANT)
    Q_PROPERTY(qm::RacingTeamIcon *rtIcon READ rtIcon CONSTANT)
public:
    static constexpr int kTagLength = 4;
    // The setter cuts to this length, so pasted text can't exceed it either.
    static constexpr int kNameLength = 24;
    static void Register(Navigator *nav);

    // Holds the teams in the order of the reply; teams that couldn't be created are missing.
    std::vector<TeamPtr> invites;
    // The team being designed: not cached until the server knows it.
    TeamPtr team;

    // Leaves the designer and requests the invitations; the panel is shown when they arrive.
    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void CloseDesigner();
    Q_INVOKABLE void InitTeamDesigner();
    Q_INVOKABLE void UpdateColors();
    // Asks about the token first; the creation request is sent from ConfirmToken.
    Q_INVOKABLE void ConfirmCreate();
    void ConfirmToken();
    void GetInvitesReturn(const Json &j);
    void CreationComplete(const Json &j);
    void Populate();
    // Removes every entry with this team id and does nothing when there is none. The rows are
    // rebuilt only while the panel is visible.
    void RemoveInvite(int teamID);
    // The profile's invite control: "invitePlayer" for the player, on behalf of the led team.
    static void InvitePlayer(int teamAdmin, qint64 playerID);

    RowListModel *inviteModel() { return &m_inviteModel; }
    const QList<QObject *> &inviteRows() const { return m_rows; }
    // Looks at the built rows, so it is also true before the first answer and changes once
    // Populate has run.
    bool noInvites() const { return m_rows.isEmpty(); }
    bool designerShown() const { return m_designer; }
    QString teamName() const { return m_name; }
    void setTeamName(const QString &s);
    QString teamTag() const { return m_tag; }
    void setTeamTag(const QString &s);
    QString teamDesc() const { return m_desc; }
    void setTeamDesc(const QString &s);
    ColorInput *textColor() { return &m_textCol; }
    ColorInput *bannerColor() { return &m_bannerCol; }
    RacingTeamIcon *rtIcon() const { return m_icon; }

    void ResetForTests();

signals:
    void contentChanged();
    void designChanged();

private:
    TeamAdminPanel();
    QList<QObject *> m_rows;
    RowListModel m_inviteModel;
    bool m_noInvites = false, m_designer = false;
    // The designer's input, kept apart from the preview team: the tag is copied there by
    // UpdateColors, while name and description go directly into the creation form.
    QString m_name, m_tag, m_desc;
    // Values and not pointers, so QML gets their addresses and they live as long as the panel.
    ColorInput m_textCol, m_bannerCol;
    RacingTeamIcon *m_icon;
};

} // namespace qm
