#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "platform/Json.h"
#include "core/GameManager.h"
#include "social/ChatMessage.h"

namespace qm {

// The chat server's client: incremental fetches of the country room, the player list, sends.
// A fetch and a send that fetches never overlap (gettingChat).
class KvChatHandler
{
public:
    std::function<void(const std::vector<ChatMessage> &)> getMessagesCallback;
    std::function<void(const Json &)> userlistCallback;
    std::function<void(const Json &)> sendMessageCallback;
    QString lastMessage;       // time of the newest line received; sent as "from"
    bool gettingChat = false;
    QString lastRetrievedInfo; // the last "users" text received

    // The room of the player's country ("tarrow5").
    static QString Room();

    void GetMessages(std::function<void(const std::vector<ChatMessage> &)> callback, bool clearLastMessage);
    void GotMessages(const Json &result);
    // The token and type are not sent: the token travels in the envelope.
    void SendChatMessage(const QString &message, const QString &authToken, bool updateChat, const QString &type);
    // Forgets the position; answers to requests sent before are dropped.
    void ClearChat();

private:
    void sendAndGet(const Json &j);
    void send(const QString &script, const QString &query, std::function<void(const Json &)> done, const Form *form = nullptr);
    unsigned m_generation = 0;
};

} // namespace qm
