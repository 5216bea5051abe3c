/*
 * Declares the profile panel and the two row types it creates for its lists. The panel keeps
 * finished texts and flags that QML reads through properties, and nearly all the changing ones
 * share contentChanged, so one emit refreshes them together. Rows have constant properties: they
 * are filled by Init before the model gets them, and replaced rather than updated. Server answers
 * enter through the handlers ending in Return, which store the data and rebuild what is shown.
 */
#pragma once

#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "platform/Json.h"
#include "social/ProfileImage.h"
#include "social/RacingTeamIcon.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

// Register takes just a pointer, so the full type is not needed here.
class Navigator;


// One line of a player's activity: the message with its links, and how long ago.
class ActivityListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PlayerProfile")
    Q_PROPERTY(QString activityInfo READ activityInfo CONSTANT)
    Q_PROPERTY(QString activityTime READ activityTime CONSTANT)
public:
    using QObject::QObject;
    // "<message> <unix time>".
    void Init(const QString &activity);
    static QString FilterHTML(QString s);

    // Declared constant, so the view is not told of later changes; Init has to run before the row
    // reaches the model.
    QString activityInfo() const { return m_info; }
    QString activityTime() const { return m_time; }

private:
    // Already passed through FilterHTML.
    QString m_info;
    // Empty when the line carried no readable time.
    QString m_time;
};

// A horse of the profile (current or past): picture, name and one line; a tap opens it.
class ProfileHorseItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PlayerProfile")
    Q_PROPERTY(double runnerId READ runnerIdNumber CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString extraText READ extraText CONSTANT)
public:
    using QObject::QObject;
    RunnerPtr runner;
    // Needs a non-null runner, as it reads the name at once. Mode 1 puts the prize in the extra
    // text, any other value the status.
    void Init(const RunnerPtr &r, int mode);
    Q_INVOKABLE void Click();

    // QML numbers are doubles, which hold whole numbers exactly up to 2 to the power of 53. A row
    // without a runner gives 0.
    double runnerIdNumber() const { return runner ? double(runner->id) : 0; }
    QString name() const { return m_name; }
    QString extraText() const { return m_extra; }

private:
    // Copied by Init, so a later change to the runner does not show in the row.
    QString m_name, m_extra;
};

// One player's profile: picture, record, balances, status, team, and five tabs (activity,
// current horses, past horses, past Evo horses for hardcore players, achievements). From another
// player's profile: friend / unfriend, visit stables, invite to the viewer's team, report.
class PlayerProfile : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(PlayerProfile)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(qm::ProfileImage *playerPic READ playerPic CONSTANT)
    Q_PROPERTY(int tab READ tab NOTIFY contentChanged)
    Q_PROPERTY(bool own READ own NOTIFY contentChanged)
    Q_PROPERTY(bool horseList READ horseList NOTIFY contentChanged)
    Q_PROPERTY(QString playerName READ playerName NOTIFY contentChanged)
    Q_PROPERTY(QString cash READ cash NOTIFY contentChanged)
    Q_PROPERTY(QString cash2 READ cash2 NOTIFY contentChanged)
    Q_PROPERTY(bool zelcoinShown READ zelcoinShown NOTIFY contentChanged)
    Q_PROPERTY(QString races READ races NOTIFY contentChanged)
    Q_PROPERTY(QString wins READ wins NOTIFY contentChanged)
    Q_PROPERTY(QString places READ places NOTIFY contentChanged)
    Q_PROPERTY(QString shows READ shows NOTIFY contentChanged)
    Q_PROPERTY(QString cups READ cups NOTIFY contentChanged)
    Q_PROPERTY(QString totalPrize READ totalPrize NOTIFY contentChanged)
    Q_PROPERTY(QString totalBets READ totalBets NOTIFY contentChanged)
    Q_PROPERTY(QString lastOnline READ lastOnline NOTIFY contentChanged)
    Q_PROPERTY(QString vipEnd READ vipEnd NOTIFY contentChanged)
    Q_PROPERTY(QString sellingEnd READ sellingEnd NOTIFY contentChanged)
    Q_PROPERTY(bool sellerLicense READ sellerLicense NOTIFY contentChanged)
    Q_PROPERTY(bool hardcoreStamp READ hardcoreStamp NOTIFY contentChanged)
    Q_PROPERTY(double stampScale READ stampScale NOTIFY stampChanged)
    Q_PROPERTY(bool evoTabShown READ evoTabShown NOTIFY contentChanged)
    Q_PROPERTY(bool friendButtonShown READ friendButtonShown NOTIFY contentChanged)
    Q_PROPERTY(QString friendButtonText READ friendButtonText NOTIFY contentChanged)
    Q_PROPERTY(bool viewStablesShown READ viewStablesShown NOTIFY contentChanged)
    Q_PROPERTY(bool reportShown READ reportShown NOTIFY contentChanged)
    Q_PROPERTY(bool teamBadgeShown READ teamBadgeShown NOTIFY contentChanged)
    Q_PROPERTY(QString teamText READ teamText NOTIFY contentChanged)
    Q_PROPERTY(bool inviteShown READ inviteShown NOTIFY contentChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(qm::RacingTeamIcon *rtIcon READ rtIcon CONSTANT)
    Q_PROPERTY(bool achievementsShown READ achievementsShown NOTIFY contentChanged)
    Q_PROPERTY(qm::RowListModel *levelRows READ levelModel CONSTANT)
    Q_PROPERTY(qm::RowListModel *trophyRows READ trophyModel CONSTANT)
public:
    // The order matters: horseList tests the range from CurrentHorses to PastEvoHorses, and
    // ClickSideTab takes Activity and Achievements as its limits. A new tab has to respect both.
    enum Tab { Activity = 0, CurrentHorses, PastHorses, PastEvoHorses, Achievements };
    // Where ReportUser addresses its mail.
    static constexpr const char *kReportAddress = "support@quellmare.net";

    // Has to run before the navigator can open the panel by name.
    static void Register(Navigator *nav);

    // Null until the first profile answer, so the click methods test it before use.
    PlayerPtr player;
    // The lines as received, times included, with the highest-numbered first. ActivityListItem
    // splits them.
    QStringList playerActivity;
    // Past horses of either past tab, refilled by each accepted answer; the current ones are in
    // player->runners.
    std::vector<RunnerPtr> runnerList;

    // The own profile.
    Q_INVOKABLE void Init();
    // An id of 0 or less means the signed-in player.
    void Init(qint64 playerID);
    Q_INVOKABLE void Close();
    // Takes a Tab value; one out of range is ignored.
    Q_INVOKABLE void ClickSideTab(int tab);
    Q_INVOKABLE void FriendUser();
    Q_INVOKABLE void ClickTeam();
    Q_INVOKABLE void ClickInvite();
    Q_INVOKABLE void ClickVisitStables();
    Q_INVOKABLE void ReportUser();
    void ShowHorse(const RunnerPtr &horse);

    // Public like the other handlers, so an answer can be passed in without a request.
    void GetPlayerReturn(const Json &j);
    void PastHorsesReturn(const Json &j);
    void AchievementsReturn(const Json &j);
    void FriendReturn(const Json &j);

    RowListModel *rowModel() { return &m_rowModel; }
    const QList<QObject *> &rows() const { return m_rows; }
    ProfileImage *playerPic() const { return m_pic; }
    int tab() const { return m_tab; }
    bool own() const;
    // True for tabs 1 to 3, which relies on the order of Tab.
    bool horseList() const { return m_tab >= CurrentHorses && m_tab <= PastEvoHorses; }
    QString playerName() const { return m_t.name; }
    QString cash() const { return m_t.cash; }
    QString cash2() const { return m_t.cash2; }
    // Populate leaves the text empty for a balance of 0 or less, and that hides the entry.
    bool zelcoinShown() const { return !m_t.cash2.isEmpty(); }
    QString races() const { return m_t.races; }
    QString wins() const { return m_t.wins; }
    QString places() const { return m_t.places; }
    QString shows() const { return m_t.shows; }
    QString cups() const { return m_t.cups; }
    QString totalPrize() const { return m_t.prize; }
    QString totalBets() const { return m_t.bets; }
    QString lastOnline() const { return m_t.lastOnline; }
    QString vipEnd() const { return m_t.vip; }
    QString sellingEnd() const { return m_t.selling; }
    // Follows the same rule: no licence time left means an empty text.
    bool sellerLicense() const { return !m_t.selling.isEmpty(); }
    bool hardcoreStamp() const { return m_hardcore; }
    double stampScale() const { return m_stampScale; }
    // The same flag as the stamp, so the two appear and vanish together.
    bool evoTabShown() const { return m_hardcore; }
    bool friendButtonShown() const { return m_friendBtn; }
    // A minus offers to unfriend and needs friend_ to be exactly 1. Any other value, or no player
    // yet, gives a plus.
    QString friendButtonText() const { return player && player->friend_ == 1 ? QStringLiteral("-") : QStringLiteral("+"); }
    bool viewStablesShown() const { return m_viewStables; }
    bool reportShown() const { return m_report; }
    bool teamBadgeShown() const { return m_teamBadge; }
    QString teamText() const { return m_teamText; }
    bool inviteShown() const { return m_invite; }
    QString emptyText() const { return m_empty; }
    RacingTeamIcon *rtIcon() const { return m_icon; }
    bool achievementsShown() const { return m_tab == Achievements; }
    RowListModel *levelModel() { return &m_levelModel; }
    RowListModel *trophyModel() { return &m_trophyModel; }
    const QList<QObject *> &levelRows() const { return m_levelRows; }
    const QList<QObject *> &trophyRows() const { return m_trophyRows; }
    // Limits the trophies alone; achievements that mark a level row do not count towards it.
    static constexpr int kMaxTrophies = 20;

    void ResetForTests();

signals:
    void contentChanged();
    void stampChanged();
    // The achievements answer, for the achievement trophies.
    void achievementsReturned(const Json &j);

private:
    // Private, so the panel is reached through instance().
    PlayerProfile();
    // Expects player to be set, and shows the panel once the texts and badge are ready.
    void Populate();
    void ClearList();
    void ShowActivity();
    void ShowCurrentHorses();
    // Adds to the rows already there; clear the list first.
    void AddHorseRows(const std::vector<RunnerPtr> &horses, int mode);
    // Modal is passed on to RequestAPI. The profile and tab requests set it, the friend requests
    // do not.
    void Send(const QString &script, void (PlayerProfile::*handler)(const Json &), bool modal);

    // Display texts made by Populate, so the getters do no formatting.
    struct Texts
    {
        QString name, cash, cash2, races, wins, places, shows, cups, prize, bets, lastOnline, vip, selling;
    } m_t;
    // Children of the panel that the row model also points to. ClearList empties both together,
    // and changing one alone would leave the view out of step.
    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    ProfileImage *m_pic;
    int m_tab = Activity;
    // The requested id at first, then the id from the answer; own() compares it. 0 means nothing
    // was requested yet.
    qint64 m_shownId = 0;
    bool m_hardcore = false;
    // Driven by the "Stamp" animation and announced through stampChanged.
    double m_stampScale = 1;
    bool m_friendBtn = false, m_viewStables = false, m_report = false;
    bool m_teamBadge = false, m_invite = false;
    QString m_teamText;
    QString m_empty;
    RacingTeamIcon *m_icon;
    // The level rows are made once and live as long as the panel; the trophy rows are replaced by
    // each achievements answer that is used.
    QList<QObject *> m_levelRows, m_trophyRows;
    RowListModel m_levelModel, m_trophyModel;
};

} // namespace qm
