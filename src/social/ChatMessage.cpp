/*
 * Turns the chat server's JSON into ChatMessage values and its raw text into text fit for display.
 * ReadList walks the answer's list and lets Read turn down incomplete entries, so one bad entry
 * doesn't cost the rest. Names and bodies stay escaped in the struct; the two text helpers do
 * their work later, when a row builds its line.
 */
#include "social/ChatMessage.h"

#include <QDateTime>

namespace qm {

std::optional<ChatMessage> ChatMessage::Read(const Json &j)
{
    if (!j.isObject() || !j.has("id") || !j.has("time") || !j.has("body"))
        return std::nullopt;
    ChatMessage m;
    m.id = j.str("id");
    m.time = j.str("time");
    m.body = j.str("body");
    if (j["name"].isString())
        m.name = j.str("name");
    // Only presence counts here: a type that is set but empty still makes ChatPanel::AddChat skip
    // the line.
    if (j.has("type"))
        m.type = j.str("type");
    m.val1 = j.str("val1");
    m.val2 = j.str("val2");
    m.val3 = j.str("val3");
    return m;
}

std::vector<ChatMessage> ChatMessage::ReadList(const Json &answer)
{
    std::vector<ChatMessage> out;
    const Json &chat = answer["chat"];
    if (!chat.isArray())
        return out;
    out.reserve(chat.size());
    for (size_t i = 0; i < chat.size(); ++i)
        if (auto m = Read(chat.at(i)))
            out.push_back(std::move(*m));
    return out;
}

namespace chattext {

QString Unescape(const QString &s)
{
    if (!s.contains(QLatin1Char('\\')))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar e = s[++i];
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': break;
        case 'u': {
            bool ok = false;
            const uint code = s.mid(i + 1, 4).toUInt(&ok, 16);
            if (ok && i + 4 < s.size()) {
                out += QChar(char16_t(code));
                i += 4;
            } else {
                out += e;
            }
            break;
        }
        default: out += e; // \" \\ \/ and anything else: the character itself
        }
    }
    return out;
}

QString ShowTimestamp(const QString &unixTime)
{
    bool ok = false;
    const qint64 t = unixTime.toLongLong(&ok);
    if (unixTime.isEmpty() || !ok)
        return {};
    const QTime local = QDateTime::fromSecsSinceEpoch(t).toLocalTime().time();
    return QStringLiteral("[%1:%2]").arg(local.hour(), 2, 10, QLatin1Char('0')).arg(local.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace chattext
} // namespace qm
