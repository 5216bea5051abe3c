#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/Json.h"

namespace qm {

// One chat line as the chat server sends it.
struct ChatMessage
{
    QString id;   // the author's player id
    QString name; // escaped
    QString time; // Unix seconds
    QString body; // escaped, may hold our own link tags
    std::optional<QString> type; // set: a special line, never shown
    QString val1, val2, val3;

    // Nothing when "id", "time" or "body" is missing.
    static std::optional<ChatMessage> Read(const Json &j);
    // Every readable line of the answer's "chat" list, in order.
    static std::vector<ChatMessage> ReadList(const Json &answer);
};

namespace chattext {
// Resolves backslash escapes (\" \\ \/ \n \t \uXXXX); an unknown escape keeps its character.
QString Unescape(const QString &s);
// "[hh:mm]" in the device's local time; empty for an empty or unreadable time.
QString ShowTimestamp(const QString &unixTime);
} // namespace chattext

} // namespace qm
