/*
 * Builds the text of chat lines, country players and team log lines, and opens a profile when one
 * is tapped. Each Init turns server data into one rich-text string and keeps a player id; Click
 * hands that id to openProfile, which ignores ids of 0 or less. FilterLinks is shared by both
 * kinds of chat line, so links look and work alike in them.
 */
#include "social/ChatRows.h"

#include <QRegularExpression>

#include "platform/Log.h"
#include "social/ProfileImage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace {
void openProfile(qint64 id)
{
    if (id > 0)
        Navigator::instance()->open(QStringLiteral("PlayerProfile"), NavArgs::Id(id));
}
} // namespace

// linkedId is written only when a readable id is found, so the caller's starting value stands
// otherwise. Null means the caller doesn't want the id.
QString ChatListItem::FilterLinks(const QString &rawBody, const QString &color, qint64 *linkedId)
{
    QString body = chattext::Unescape(rawBody);
    static const QRegularExpression tag(QStringLiteral("<a[^>]*?href=\"[^\"]*\"[^>]*?>"));
    if (const auto m = tag.match(body); m.hasMatch() && linkedId) {
        const QStringList pieces = m.captured(0).split(QLatin1Char(' '));
        if (pieces.size() >= 3) {
            bool ok = false;
            // Expects the id as the third space-separated piece. With an href of "event:ViewUser
            // 42" that piece is 42 plus the closing quote and bracket, and chopping two characters
            // leaves 42. qMin keeps chopped within a shorter piece.
            const qint64 id = pieces[2].chopped(qMin<qsizetype>(2, pieces[2].size())).toLongLong(&ok);
            if (ok)
                *linkedId = id;
        }
    }
    body.replace(QStringLiteral("<a href"), QStringLiteral("<color=") + color + QStringLiteral("><link"));
    body.replace(QStringLiteral("</a>"), QStringLiteral("</link></color>"));
    return body;
}

void ChatListItem::Init(const ChatMessage &message)
{
    cm = message;
    QString text = FilterLinks(message.body, QStringLiteral("#dd0000"), &userID);
    if (!message.name.isEmpty())
        text = QStringLiteral("<color=#dd0000>") + chattext::Unescape(message.name) + QStringLiteral("</color> ") + text;
    bool ok = false;
    // The author's id replaces one found in the body; the linked player counts only when the line
    // has no usable author id.
    const qint64 id = message.id.toLongLong(&ok);
    if (ok && id > 0)
        userID = id;
    const QString stamp = chattext::ShowTimestamp(message.time);
    m_body = stamp.isEmpty() ? text : stamp + QLatin1Char(' ') + text;
}

void ChatListItem::Click()
{
    qCDebug(lcSocial) << "clicking" << userID;
    openProfile(userID);
}

ChatUserListItem::ChatUserListItem(QObject *parent) : QObject(parent), m_avatar(new ProfileImage(this)) {}

// Can run repeatedly on one row, as ChatPanel reuses rows for other players. Elements past the end
// of a short entry read as empty strings.
void ChatUserListItem::Init(const Json &e, int index)
{
    Q_UNUSED(index)
    auto field = [&e](size_t i) { return i < e.size() ? e.at(i).str() : QString(); };
    bool ok = false;
    playerID = field(0).toLongLong(&ok);
    if (!ok)
        playerID = 0;
    playerName = field(1);
    // A nameless player with id 42 is shown as Player42.
    if (playerName.isEmpty())
        playerName = QStringLiteral("Player") + field(0);
    picURL = chattext::Unescape(field(2));
    cash = Utils::GetLongFromDecimalString(field(3));
    prizeMoney = Utils::GetLongFromDecimalString(field(4));
    ageRestricted = field(5).toInt();
    m_flames = field(6) == QLatin1String("1");
    QString name = playerName;
    // Needs an eighth element; any value there but "0" colours the name. playerName itself stays
    // free of markup.
    if (e.size() > 7 && field(7) != QLatin1String("0"))
        name = QStringLiteral("<color=#d0da09>") + name + QStringLiteral("</color>");
    m_detail = name + QStringLiteral("\nCash: $") + Utils::ShortNumber(cash) + QStringLiteral("\nPrize Money: $")
        + Utils::ShortNumber(prizeMoney);
    qCDebug(lcSocial).noquote() << "chat player" << playerName << picURL;
    m_avatar->Init(picURL, false, QString(), false);
    emit changed();
}

void ChatUserListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    openProfile(playerID);
}

void TeamChatListItem::Init(const TeamLogLine &line)
{
    tl = line;
    // Ids linked in the body are not taken here, so a tap leads only to the line's author.
    QString text = ChatListItem::FilterLinks(line.msg, QStringLiteral("#BB0000"), nullptr);
    if (!line.uname.isEmpty()) {
        // Routed like every other player link.
        text = QStringLiteral("<color=#BB0000><link \"event:ViewUser ") + QString::number(line.uid) + QStringLiteral("\">")
            + chattext::Unescape(line.uname) + QStringLiteral("</link></color> ") + text;
        qCDebug(lcSocial).noquote() << text;
    }
    // A line stamped ahead of the local time counts as 0 seconds old instead of giving a negative
    // age.
    const qint64 ago = qMax<qint64>(0, Utils::GetTime() - line.time);
    m_body = QStringLiteral("(") + Utils::TimeUntilShort(int(ago)) + QStringLiteral(" ago) ") + text;
    if (line.uid > 0)
        userID = line.uid;
}

void TeamChatListItem::Click()
{
    openProfile(userID);
}

} // namespace qm
