#include "Router.h"

#include <exception>

#include <QUrl>

#include "Db.h"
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

void Reply::put(std::string_view key, qm::Json value)
{
    const auto &members = json.members();
    for (; m_indexed < members.size(); ++m_indexed)
        m_keys.insert(members[m_indexed].key);
    std::string k(key);
    if (m_keys.count(k)) {
        json.set(key, std::move(value));
        return;
    }
    m_keys.insert(k);
    json.add(std::move(k), std::move(value));
    ++m_indexed;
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

HttpAnswer Router::handle(const QString &script, const QByteArray &query, const QByteArray &body)
{
    Request req(m_ctx, script);
    Reply out;
    if (body.size() > kMaxBodyBytes || query.size() > kMaxBodyBytes) {
        out.refuse(QStringLiteral("That request is too large."));
    } else {
        req.addEncoded(query);
        req.addEncoded(body);
        run(req, out);
    }
    HttpAnswer a;
    a.body = out.body();
    return a;
}

Reply Router::call(const QString &script, const QHash<QString, QString> &params)
{
    Request req(m_ctx, script);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        req.set(it.key(), it.value());
    Reply out;
    run(req, out);
    return out;
}

void Router::run(Request &req, Reply &out)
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
        const QString tok = req.param(QStringLiteral("tok"));
        req.playerId = (!tok.isEmpty() && m_auth) ? m_auth(tok) : 0;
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
}

} // namespace qms
