#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "social/ChatMessage.h"
#include "social/ProfileImage.h"

namespace qm {



// One shown chat line: timestamp, red author name, body with red player links. Tapping it opens
// the author's (or the linked player's) profile.
class ChatListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChatPanel")
    Q_PROPERTY(QString chatBody READ chatBody CONSTANT)
    Q_PROPERTY(double userID READ userIdNumber CONSTANT)
public:
    using QObject::QObject;
    ChatMessage cm;
    qint64 userID = 0;

    void Init(const ChatMessage &message);
    Q_INVOKABLE void Click();

    QString chatBody() const { return m_body; }
    double userIdNumber() const { return double(userID); }

    // Unescapes a body, takes the player id of its first link tag (0 when none) and turns the
    // tags into game links in the given colour.
    static QString FilterLinks(const QString &body, const QString &color, qint64 *linkedId);

private:
    QString m_body;
};

// One player in the country: avatar, name (yellow for friends), cash and prize money, the
// hardcore flames; grey for age-restricted players.
class ChatUserListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChatPanel")
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool hcFlames READ hcFlames NOTIFY changed)
    Q_PROPERTY(bool backgroundGrey READ backgroundGrey NOTIFY changed)
    Q_PROPERTY(qm::ProfileImage *userAvatar READ userAvatar CONSTANT)
    Q_PROPERTY(double playerID READ playerIdNumber NOTIFY changed)
public:
    explicit ChatUserListItem(QObject *parent = nullptr);

    qint64 playerID = 0;
    QString playerName;
    QString picURL;
    qint64 cash = 0;
    qint64 prizeMoney = 0;
    int ageRestricted = 0;

    // One element of the "users" list: [id, name, avatar, cash, prize, agerest, hardcore, highlight].
    void Init(const Json &element, int index);
    Q_INVOKABLE void Click();

    QString detail() const { return m_detail; }
    bool hcFlames() const { return m_flames; }
    bool backgroundGrey() const { return ageRestricted == 1; }
    ProfileImage *userAvatar() const { return m_avatar; }
    double playerIdNumber() const { return double(playerID); }

signals:
    void changed();

private:
    QString m_detail;
    bool m_flames = false;
    ProfileImage *m_avatar;
};

// A line of a racing team's log, as the team panels hold it.
struct TeamLogLine
{
    qint64 uid = 0;
    qint64 time = 0;
    QString msg;
    QString uname;
};

// A racing team's chat line, in the chat's style: "(5m ago) name: message".
class TeamChatListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the team panels")
    Q_PROPERTY(QString chatBody READ chatBody CONSTANT)
    Q_PROPERTY(double userID READ userIdNumber CONSTANT)
public:
    using QObject::QObject;
    TeamLogLine tl;
    qint64 userID = 0;

    void Init(const TeamLogLine &line);
    Q_INVOKABLE void Click();

    QString chatBody() const { return m_body; }
    double userIdNumber() const { return double(userID); }

private:
    QString m_body;
};

} // namespace qm
