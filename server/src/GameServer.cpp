/*
 * Builds the game world on one database and carries requests through it without any networking.
 * open() applies the settings, opens the database and lets setUp() register the modules and seed
 * the world; the first failure ends it with a text in m_error. A request passes prepare(), run()
 * and answer(), with slow steps and resume() alternating before the last. serve() takes the
 * caller's lock around the steps that touch the game, while handle(), run() and tick() take none,
 * so their caller must keep them apart.
 */
#include "GameServer.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "CoreSchema.h"
#include "Modules.h"
#include "SitePages.h"
#include "World.h"
#include "platform/Log.h"
#include "race/RaceModule.h"
#include "stable/StableModule.h"
#include "breeding/BreedingModule.h"
#include "city/CityModule.h"
#include "market/MarketModule.h"
#include "social/SocialModule.h"

namespace qms {

// Members are built in declaration order: m_ctx is given m_router before that router is
// constructed, and m_router then takes the finished context. Keep the order in the header.
GameServer::GameServer() : m_ctx{m_db, m_clock, m_rng, m_router, 1.0, {}, 0}, m_router(m_ctx) {}

GameServer::~GameServer() = default;

bool GameServer::open(const Settings &s)
{
    m_settings = s;
    if (s.fixedClock)
        m_clock.setFixed(s.startMs > 0 ? s.startMs : QDateTime::currentMSecsSinceEpoch());
    // A seed of 0 takes the low 32 bits of the wall clock, even when the game clock is fixed, so a
    // repeatable run needs a nonzero seed.
    m_rng.seed(s.seed ? s.seed : quint32(QDateTime::currentMSecsSinceEpoch()));
    m_ctx.timeScale = s.timeScale > 0 ? s.timeScale : 1.0;
    m_ctx.passwordIterations = s.passwordIterations;
    // Negative values become 0, which stands for no limit in both race settings.
    m_ctx.raceStepsPerTick = std::max(0, s.raceStepsPerTick);
    m_ctx.raceTickMicros = std::max(0, s.raceTickMicros);
    m_ctx.localOnly = s.localOnly;

    if (s.dbPath.isEmpty()) {
        m_error = QStringLiteral("no database file given");
        return false;
    }
    const QFileInfo fi(s.dbPath);
    if (!QDir().mkpath(fi.absolutePath())) {
        m_error = QStringLiteral("cannot create the folder %1").arg(fi.absolutePath());
        return false;
    }
    m_ctx.dataDir = fi.absolutePath();
    if (!m_db.open(fi.absoluteFilePath())) {
        m_error = m_db.lastError();
        return false;
    }
    try {
        // setUp() has already filled m_error when it returns false; a DbAborted thrown on the way
        // is turned into the same kind of failure here.
        if (!setUp(s))
            return false;
    } catch (const DbAborted &e) {
        m_error = QStringLiteral("database setup failed: %1").arg(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool GameServer::setUp(const Settings &s)
{
    if (!migrateCoreSchema(m_db) || !registerAccountsModule(m_router, m_ctx) || !registerWorldModule(m_router, m_ctx)
        || !registerItemsModule(m_router, m_ctx)) {
        m_error = QStringLiteral("database setup failed: %1").arg(m_db.lastError());
        return false;
    }
    registerRaceModule(m_router, m_ctx);
    registerStableModule(m_router, m_ctx);
    if (!registerBreedingModule(m_router, m_ctx) || !registerMarketModule(m_router, m_ctx)
        || !registerCityModule(m_router, m_ctx)) {
        m_error = QStringLiteral("breeding setup failed: %1").arg(m_db.lastError());
        return false;
    }
    registerSocialModule(m_router, m_ctx);
    if (!world::seedWorld(m_ctx)) {
        m_error = QStringLiteral("world setup failed: %1").arg(m_db.lastError());
        return false;
    }
    bool ok = false;
    // Success is reported through ok, not through the returned password.
    m_generatedDemoPassword = seedDemoPlayer(m_ctx, s.demoPassword, &ok);
    if (!ok) {
        m_error = QStringLiteral("demo player setup failed: %1").arg(m_db.lastError());
        return false;
    }
    seedSocialWorld(m_ctx);
    return true;
}

HttpAnswer GameServer::handle(const QString &path, const QByteArray &query, const QByteArray &body)
{
    Pending p = prepare(path, query, body);
    run(p);
    // A resumed call may ask for another slow step, hence a loop and not a single check.
    while (p.call && Router::needsSlow(*p.call)) {
        Router::runSlow(*p.call);
        m_router.resume(*p.call);
    }
    return answer(p);
}

HttpAnswer GameServer::serve(const QString &path, const QByteArray &query, const QByteArray &body,
                             const QByteArray &peer, std::mutex &lock)
{
    Pending p = prepare(path, query, body, peer);
    // The first try runs without the lock. The second, under it, catches a snapshot that became
    // usable while this thread waited, and only then is the script run.
    if (!p.call || !m_router.answerFromSnapshot(*p.call)) {
        std::lock_guard<std::mutex> hold(lock);
        if (!p.call || !m_router.answerFromSnapshot(*p.call))
            run(p);
    }
    while (p.call && Router::needsSlow(*p.call)) {
        // The lock is taken afresh for each resume(), so other requests can run during the slow
        // step.
        Router::runSlow(*p.call);
        std::lock_guard<std::mutex> hold(lock);
        m_router.resume(*p.call);
    }
    return answer(p);
}

GameServer::Pending GameServer::prepare(const QString &path, const QByteArray &query, const QByteArray &body,
                                        const QByteArray &peer) const
{
    static const QString scripts = QStringLiteral("/tarrow/");
    Pending p;
    if (path.startsWith(scripts)) {
        const QString script = path.mid(scripts.size());
        // Only a name directly under the base counts as a script: "/tarrow/login.php" gives
        // "login.php", while "/tarrow/a/b.php" falls through to the site pages.
        if (!script.contains(u'/')) {
            p.call.emplace(m_router.prepare(script, query, body));
            p.call->req.peer = peer;
            return p;
        }
    }
    // The chat server's scripts live under their own base.
    static const QString chat = QStringLiteral("/chat/");
    if (path.startsWith(chat) && social::isChatScript(path.mid(chat.size()))) {
        p.call.emplace(m_router.prepare(path.mid(chat.size()), query, body));
        return p;
    }
    p.path = path;
    p.query = query;
    return p;
}

void GameServer::run(Pending &p)
{
    if (p.call) {
        m_router.run(*p.call);
        return;
    }
    if (auto page = site::page(m_ctx, p.path, p.query)) {
        p.page = *page;
        return;
    }
    p.page.status = 404;
    p.page.contentType = "text/plain; charset=utf-8";
    p.page.body = "Not found\n";
}

HttpAnswer GameServer::answer(Pending &p)
{
    return p.call ? Router::answer(*p.call) : p.page;
}

void GameServer::tick()
{
    const qint64 now = m_clock.now();
    try {
        // m_lastHousekeeping starts at 0, so with a present-day clock the first tick already does
        // the housekeeping.
        if (now - m_lastHousekeeping >= 3600) {
            m_lastHousekeeping = now;
            accountHousekeeping(m_ctx);
        }
        tickRaceModule(m_ctx);
        tickStableModule(m_ctx);
        tickBreedingModule(m_ctx);
        tickSocialModule(m_ctx);
    } catch (const DbAborted &e) {
        // A full disk: this tick's changes are gone as a whole; the next tick tries again.
        qCWarning(lcServer) << "world tick stopped:" << e.what();
    }
    // Outside the try block, so it also runs after a tick that was stopped.
    m_router.publish();
}

void GameServer::advance(qint64 ms)
{
    m_clock.advanceMs(ms);
    tick();
}

QString GameServer::issueDemoToken()
{
    // Without a demo player the id is 0 and the token stays empty.
    const qint64 pid = m_db.value(0, "SELECT id FROM players WHERE username='demo'");
    return pid > 0 ? openSession(m_ctx, pid) : QString();
}

} // namespace qms
