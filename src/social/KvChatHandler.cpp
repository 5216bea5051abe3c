/*
 * Fetches and posts chat messages for the player's country room and reports results through
 * callbacks. GetMessages and SendChatMessage build the queries, and send wraps each answer so that
 * one from an earlier generation never reaches its handler. GotMessages moves lastMessage forward,
 * and later fetches and posts pass it as their from value. gettingChat marks a fetch under way,
 * and ClearChat begins a new generation with the position and user list forgotten.
 */
#include "social/KvChatHandler.h"

#include "core/Config.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "protocol/SocialScripts.h"

namespace qm {

namespace {
PlayerData *me()
{
    return GameManager::instance()->player.get();
}
int countryId()
{
    // Without a player the id is 0, so a room name can still be formed.
    return me() ? me()->countryID : 0;
}
} // namespace

QString KvChatHandler::Room()
{
    return Config::chatRoom + QString::number(countryId());
}

void KvChatHandler::send(const QString &script, const QString &query, std::function<void(const Json &)> done,
                         const Form *form)
{
    // The generation is captured at sending time and compared on arrival; ClearChat raises the
    // member in between, which is how an outdated answer is recognised. The lambda holds a plain
    // this, so the handler has to outlive requests in flight.
    const unsigned generation = m_generation;
    GameManager::instance()->RequestAPI(
        Config::chatAPI + script + query,
        [this, generation, done = std::move(done)](const Json &j) {
            if (generation != m_generation) {
                // An answer from the room the player has left.
                gettingChat = false;
                return;
            }
            done(j);
        },
        {}, false, form ? *form : Form {}, form != nullptr);
}

void KvChatHandler::GetMessages(std::function<void(const std::vector<ChatMessage> &)> callback, bool clearLastMessage)
{
    // Has to come before the choice below: an empty lastMessage drops the from parameter.
    if (clearLastMessage)
        lastMessage.clear();
    getMessagesCallback = std::move(callback);
    gettingChat = true;
    const QString room = QStringLiteral("?room=") + Room();
    auto done = [this](const Json &j) { GotMessages(j); };
    // For an age-restricted player only the user list is requested, never the messages.
    if (me() && me()->ageRestricted == 1)
        send(QString::fromLatin1(proto::social::GetUserList), room, done);
    else if (lastMessage.isEmpty())
        send(QString::fromLatin1(proto::social::GetChatExt), room, done);
    else
        send(QString::fromLatin1(proto::social::GetChatExt), room + QStringLiteral("&from=") + lastMessage, done);
}

void KvChatHandler::GotMessages(const Json &result)
{
    qCDebug(lcSocial).noquote() << "GotMessages" << QString::fromStdString(result.dump()).left(400);
    if (result.has("users")) {
        const QString users = result.str("users");
        // The user list is passed on only when its text differs from the last one, so repeated
        // fetches do not trigger needless updates.
        if (users != lastRetrievedInfo) {
            lastRetrievedInfo = users;
            if (userlistCallback)
                userlistCallback(result);
        }
    }
    const std::vector<ChatMessage> list = ChatMessage::ReadList(result);
    qCDebug(lcSocial) << "count of msg" << list.size();
    if (getMessagesCallback)
        getMessagesCallback(list);
    // An empty answer keeps the old position, so the next fetch continues from the same message.
    if (!list.empty())
        lastMessage = list.back().time;
    // Lowered after the callbacks, so a message sent from inside one takes the plain branch of
    // SendChatMessage and starts no second fetch.
    gettingChat = false;
}

void KvChatHandler::SendChatMessage(const QString &message, const QString &authToken, bool updateChat,
                                    const QString &type)
{
    Q_UNUSED(authToken)
    Q_UNUSED(type)
    const Form form {{QStringLiteral("message"), message}};
    qCDebug(lcSocial).noquote() << "message =" << message;
    const QString query = QStringLiteral("room=") + Config::chatRoom + QStringLiteral("&roomId=")
        + QString::number(countryId()) + QStringLiteral("&from=") + lastMessage;
    const QString script = QString::fromLatin1(proto::social::SendChat);
    // Posting and fetching are combined only when no fetch is running; otherwise the message is
    // posted alone.
    if (updateChat && !gettingChat) {
        gettingChat = true;
        send(script, QStringLiteral("?getChat=1&") + query, [this](const Json &j) { sendAndGet(j); }, &form);
    } else {
        send(script, QStringLiteral("?") + query,
             [this](const Json &j) {
                 if (sendMessageCallback)
                     sendMessageCallback(j);
             },
             &form);
    }
}

void KvChatHandler::sendAndGet(const Json &j)
{
    // Only an error lowers the flag here. After a success it stays up until GotMessages or
    // ClearChat lowers it, or send drops an outdated answer.
    if (j.has("error"))
        gettingChat = false;
    if (sendMessageCallback)
        sendMessageCallback(j);
}

void KvChatHandler::ClearChat()
{
    ++m_generation;
    lastMessage.clear();
    // Forgetting the old text lets the next user list through even if it is identical.
    lastRetrievedInfo.clear();
    gettingChat = false;
}

} // namespace qm
