/*
 * Declares the friend panel singleton and the row objects it hands to QML. A row keeps the mode of
 * the list it was built for, so its labels, icons and clicks agree with each other even after the
 * panel's own mode moves on. Most panel state is announced through the single signal stateChanged,
 * so code that changes the mode, the toggle or the empty text has to emit it for bindings to
 * update. The server lists stay unfiltered, and poolList holds the part on display.
 */
#pragma once

#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/PlayerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// One row of the friend list: name and last activity on a recency colour, two buttons whose
// meaning depends on the list (visit / profile, accept / reject).
class FriendListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by FriendList")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString background READ background CONSTANT)
    Q_PROPERTY(bool button1Shown READ button1Shown CONSTANT)
    Q_PROPERTY(QString button1Icon READ button1Icon CONSTANT)
    Q_PROPERTY(QString button2Icon READ button2Icon CONSTANT)
    Q_PROPERTY(QString button1Label READ button1Label CONSTANT)
    Q_PROPERTY(QString button2Label READ button2Label CONSTANT)
public:
    using QObject::QObject;
    PlayerPtr friend_;
    // The list this row came from: 0 friends, 1 search results, 2 friend requests, 3 Facebook
    // friends. The getters below are CONSTANT properties derived from it, so it must not change
    // once QML has read them.
    int mode = 0;
    // Position of the row's player in poolList.
    int index = 0;

    void Init(int mode, const PlayerPtr &player);
    Q_INVOKABLE void ClickButton1();
    Q_INVOKABLE void ClickButton2();

    QString text() const { return m_text; }
    QString background() const { return m_background; }
    // Search results offer only the second button, as ClickButton1 has no action for mode 1.
    bool button1Shown() const { return mode != 1; }
    QString button1Icon() const { return mode == 2 ? QStringLiteral("accept") : QStringLiteral("stables"); }
    QString button2Icon() const { return mode == 2 ? QStringLiteral("reject") : QStringLiteral("profile"); }
    QString button1Label() const { return mode == 2 ? QStringLiteral("Accept") : QStringLiteral("Visit"); }
    QString button2Label() const { return mode == 2 ? QStringLiteral("Reject") : QStringLiteral("Profile"); }

private:
    QString m_text;
    QString m_background;
};

// The player's friends, friend requests and player search, with players inactive for more than
// five days hidden unless asked for.
class FriendList : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(FriendList)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(int mode READ mode NOTIFY stateChanged)
    Q_PROPERTY(QString currentToggle READ currentToggle NOTIFY stateChanged)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY stateChanged)
    Q_PROPERTY(bool facebookTabShown READ facebookTabShown CONSTANT)
    Q_PROPERTY(bool inactiveButtonShown READ inactiveButtonShown NOTIFY stateChanged)
    Q_PROPERTY(QString inactiveLabel READ inactiveLabel NOTIFY stateChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
public:
    // Tested with a strict greater-than, so a player last active exactly 432000 seconds ago, 5
    // times 86400, is still listed.
    static constexpr int kInactiveSeconds = 432000; // 5 days
    static constexpr int kDaySeconds = 86400;

    static void Register(Navigator *nav);

    // Unfiltered lists for modes 0, 1, 2 and 3, in this order. They outlive a tab change, which
    // lets the inactive switch redraw from them.
    std::vector<PlayerPtr> friendList, searchedUserList, requestsList, fbFriendList;
    // What is on screen after filtering; entry i belongs to row i, and DisplayUserList rebuilds
    // both together.
    std::vector<PlayerPtr> poolList;
    bool showInactive = false;
    // Tells an empty Facebook list from one that has not been fetched yet.
    bool fbReceived = false;

    // Selects the Friends tab and requests the friend list whatever mode is passed.
    Q_INVOKABLE void Init(int mode = 0);
    Q_INVOKABLE void Close();
    void HideList();
    void ShowList();
    // A tab chosen: "Friends", "Requests", "Search", "Facebook".
    Q_INVOKABLE void ChangeTabs(const QString &name);
    Q_INVOKABLE void DoSearch();
    Q_INVOKABLE void SwitchInactiveButton();
    void DisplayUserList(const std::vector<PlayerPtr> &list);

    void GetFriendsReturn(const Json &j);
    void GetFBFriendsReturn(const Json &j);
    void GetRequestsReturn(const Json &j);
    void SearchReturn(const Json &j);
    // Entries numbered from 1: "fid"+i, "friend"+i, "factive"+i (minutes).
    static std::vector<PlayerPtr> ReadEntries(const Json &j);
    // The row colour for a last activity in seconds.
    static QString RecencyColor(int lastActive);

    void AcceptRequest(const PlayerPtr &p);
    void RejectRequest(const PlayerPtr &p);
    void VisitStables(const PlayerPtr &p);

    RowListModel *rowModel() { return &m_rowModel; }
    const QList<QObject *> &rows() const { return m_rows; }
    int mode() const { return m_mode; }
    QString currentToggle() const { return m_currentToggle; }
    bool searchShown() const { return m_searchShown; }
    bool facebookTabShown() const;
    bool inactiveButtonShown() const { return m_inactiveShown; }
    // Names what the next tap brings: while inactive players are shown it offers "Show Active",
    // which hides them again.
    QString inactiveLabel() const { return showInactive ? QStringLiteral("Show Active") : QStringLiteral("Show Inactive"); }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &t);
    QString emptyText() const { return m_empty; }

    void ResetForTests();

signals:
    void stateChanged();
    void searchTextChanged();

private:
    // The panel starts hidden; Init or ShowList brings it up.
    FriendList() { hide(); }
    void ClearRows();
    void Request(const QString &url, void (FriendList::*handler)(const Json &));
    void RemoveRequest(const PlayerPtr &p);

    // Holds the same row objects that were given to m_rowModel. ClearRows empties both, so neither
    // keeps a row that is about to be deleted.
    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    // Copied into each row as it is built and used to pick the list to redraw, so it has to match
    // the list being displayed.
    int m_mode = 0;
    QString m_currentToggle;
    bool m_searchShown = false;
    bool m_inactiveShown = true;
    QString m_search;
    // Message for a view without rows; ClearRows blanks it, and whoever needs one sets it
    // afterwards.
    QString m_empty;
};

} // namespace qm
