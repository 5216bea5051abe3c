#include "Router.h"

#include <exception>

#include <QUrl>

#include "Db.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "platform/Log.h"

namespace qms {

// ---- Request --------------------------------------------------------------------------------

QString Request::decode(QByteArray piece)
{
    // Form encoding writes spaces as "+"; percent-decoding alone would keep them.
    piece.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(piece));
}

void Request::addEncoded(const QByteArray &encoded)
{
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QString name = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        if (!name.isEmpty() && !m_params.contains(name))
            m_params.insert(name, value);
    }
}

std::optional<qint64> Request::integer(const QString &name, qint64 min, qint64 max) const
{
    const auto it = m_params.constFind(name);
    if (it == m_params.cend())
        return std::nullopt;
    const QString t = it->trimmed();
    if (t.isEmpty() || t.size() > 19)
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && t[i] == u'-'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}

// ---- Reply ----------------------------------------------------------------------------------

namespace {
size_t keyBit(std::string_view key) { return std::hash<std::string_view>{}(key) & 4095; }
} // namespace

void Reply::put(std::string_view key, qm::Json value)
{
    const auto &members = json.members();
    for (; m_indexed < members.size(); ++m_indexed) {
        const size_t b = keyBit(members[m_indexed].key);
        m_seen[b >> 6] |= uint64_t(1) << (b & 63);
    }
    const size_t b = keyBit(key);
    if (m_seen[b >> 6] & (uint64_t(1) << (b & 63))) {
        json.set(key, std::move(value)); // maybe present: replaces it or appends
    } else {
        m_seen[b >> 6] |= uint64_t(1) << (b & 63);
        json.add(std::string(key), std::move(value));
    }
    m_indexed = json.members().size();
}

void Reply::set(std::string_view key, double v, int decimals)
{
    set(key, QString::number(v, 'f', decimals));
}

static void appendText(qm::Json &json, std::string_view key, const QString &text)
{
    const qm::Json *have = json.find(key);
    if (!have) {
        json.set(key, qm::Json(text));
        return;
    }
    qm::Json list = qm::Json::array();
    if (have->isArray())
        list = *have;
    else
        list.push(qm::Json(have->str()));
    list.push(qm::Json(text));
    json.set(key, std::move(list));
}

void Reply::notice(const QString &message, const QString &msgtype)
{
    appendText(json, "message", message);
    appendText(json, "msgtype", msgtype);
}

void Reply::refuse(const QString &message, const QString &msgtype)
{
    m_refused = true;
    notice(message, msgtype);
}

QByteArray Reply::body() const
{
    if (!m_queryText)
        return json.toBytes();
    QByteArray out;
    auto put = [&out](const std::string &key, const QString &value) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(QString::fromStdString(key));
        out += '=';
        out += QUrl::toPercentEncoding(value);
    };
    for (const auto &m : json.members()) {
        if (m.value.isArray()) {
            for (size_t i = 0; i < m.value.size(); ++i)
                put(m.key, m.value.at(i).str());
        } else {
            put(m.key, m.value.str());
        }
    }
    return out;
}

// ---- Router ---------------------------------------------------------------------------------

void Router::add(const QString &script, Handler handler, Access access)
{
    m_routes.insert(script, Route{std::move(handler), access});
}

QByteArray Router::tokenKeyOf(const QString &token)
{
    // Tokens are 64 hex digits; anything else cannot name a session and is not worth hashing.
    return token.size() == 64 ? secrets::tokenKey(token) : QByteArray();
}

qint64 Router::authenticate(const QString &token) const
{
    const QByteArray key = tokenKeyOf(token);
    return m_auth && !key.isEmpty() ? m_auth(key) : 0;
}

Router::Call Router::prepare(const QString &script, const QByteArray &query, const QByteArray &body) const
{
    Call c(m_ctx, script);
    if (body.size() > kMaxBodyBytes || query.size() > kMaxBodyBytes) {
        c.out.refuse(QStringLiteral("That request is too large."));
        return c;
    }
    c.req.addEncoded(query);
    c.req.addEncoded(body);
    c.decoded = true;
    const auto route = m_routes.constFind(script);
    if (route != m_routes.cend() && route->access == Access::Player)
        c.tokenKey = tokenKeyOf(c.req.param(QStringLiteral("tok")));
    return c;
}

void Router::run(Call &call)
{
    if (call.decoded)
        run(call.req, call.out, &call.tokenKey);
}

HttpAnswer Router::answer(const Call &call)
{
    HttpAnswer a;
    a.body = call.out.body();
    return a;
}

HttpAnswer Router::handle(const QString &script, const QByteArray &query, const QByteArray &body)
{
    Call c = prepare(script, query, body);
    run(c);
    return answer(c);
}

Reply Router::call(const QString &script, const QHash<QString, QString> &params)
{
    Request req(m_ctx, script);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        req.set(it.key(), it.value());
    Reply out;
    run(req, out, nullptr);
    return out;
}

void Router::run(Request &req, Reply &out, const QByteArray *tokenKey)
{
    const auto route = m_routes.constFind(req.script);
    if (route == m_routes.cend()) {
        out.refuse(QStringLiteral("Unknown request."));
        return;
    }
    for (auto it = req.params().cbegin(); it != req.params().cend(); ++it) {
        if (it.value().size() > kMaxParamChars || it.key().size() > 64) {
            out.refuse(QStringLiteral("That text is too long."));
            return;
        }
    }
    if (route->access == Access::Player) {
        const QByteArray key = tokenKey ? *tokenKey : tokenKeyOf(req.param(QStringLiteral("tok")));
        req.playerId = (!key.isEmpty() && m_auth) ? m_auth(key) : 0;
        if (req.playerId <= 0) {
            out.set("sesslost", "1");
            out.refuse(QStringLiteral("Your session has ended. Please sign in again."));
            return;
        }
    }

    Db::Transaction tx(m_ctx.db);
    try {
        route->handler(req, out);
    } catch (const std::exception &e) {
        qCWarning(lcServer) << req.script << "failed:" << e.what();
        out = Reply();
        out.refuse(QStringLiteral("The server could not complete that request."));
    } catch (...) {
        out = Reply();
        out.refuse(QStringLiteral("The server could not complete that request."));
    }
    if (out.refused()) {
        tx.rollback();
    } else if (!tx.commit()) {
        out = Reply();
        out.refuse(QStringLiteral("The server could not save that change. Please try again."));
    }
    if (req.playerId > 0 && !out.noGeneric() && m_generic)
        m_generic(req.playerId, out);
    if (req.playerId > 0 && !out.noGeneric())
        for (const auto &more : m_moreGeneric)
            more(req.playerId, out);
}

} // namespace qms
