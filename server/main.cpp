/*
 * Runs the Quellmare game server as a console program. The command line is parsed and checked into
 * one options struct, which then takes one of two paths. With --grant-vip or --revoke-vip the
 * world file is opened directly, one player is changed and the program exits without listening on
 * a port. Otherwise an EmbeddedServer is started from the options, its addresses are printed, and
 * the Qt event loop runs until a signal sets a flag that a timer polls. Bad option values end with
 * exit code 2, failures at work with 1.
 */
#include <csignal>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include "GameServer.h"
#include "Modules.h"
#include "quellmare/server/EmbeddedServer.h"

namespace {
// A signal may arrive before the event loop runs; the loop picks the flag up.
volatile std::sig_atomic_t g_stop = 0;
// A handler may interrupt the program anywhere, so it only sets the flag; calling into Qt from
// here could hit a lock or allocation that is half done.
void stopOnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    QCoreApplication::setApplicationName(QStringLiteral("quellmare-server"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("The Quellmare game server."));
    cli.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Address to listen on."), QStringLiteral("ADDR"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file."), QStringLiteral("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the world's random source."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption scale(QStringLiteral("time-scale"), QStringLiteral("World speed (2 runs twice as fast)."),
                                   QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption demo(QStringLiteral("demo-password"),
                                  QStringLiteral("Password of the demo player when it is created (default: random)."),
                                  QStringLiteral("P"));
    const QCommandLineOption grantVip(QStringLiteral("grant-vip"),
                                      QStringLiteral("Make the player USER a VIP member of the world in --db, then exit."),
                                      QStringLiteral("USER"));
    const QCommandLineOption revokeVip(QStringLiteral("revoke-vip"),
                                       QStringLiteral("End the VIP membership of the player USER, then exit."),
                                       QStringLiteral("USER"));
    cli.addOptions({port, bind, db, seed, scale, demo, grantVip, revokeVip});
    // Qt ends the program itself inside this call for --help and for unknown options, so the code
    // below sees only options declared above.
    cli.process(app);

    QTextStream err(stderr);
    qms::EmbeddedServer::Options o;
    bool ok = true;
    // The range is checked on the wide value before the cast to quint16: 65536 would otherwise
    // wrap to 0 and silently mean "any free port".
    const uint p = cli.value(port).toUInt(&ok);
    if (!ok || p > 65535) {
        err << "quellmare-server: --port must be 0 to 65535\n";
        return 2;
    }
    o.port = quint16(p);
    o.bindAddress = cli.value(bind);
    o.seed = cli.value(seed).toUInt(&ok);
    if (!ok) {
        err << "quellmare-server: --seed must be a whole number\n";
        return 2;
    }
    o.timeScale = cli.value(scale).toDouble(&ok);
    if (!ok || o.timeScale <= 0 || o.timeScale > 1000) {
        err << "quellmare-server: --time-scale must be above 0 and at most 1000\n";
        return 2;
    }
    o.demoPassword = cli.value(demo);
    // The default path contains the application name, so setApplicationName has to run before this
    // line or the world would be looked for in another folder.
    o.dbPath = cli.isSet(db) ? cli.value(db)
                             : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                   .filePath(QStringLiteral("world.sqlite"));

    if (cli.isSet(grantVip) || cli.isSet(revokeVip)) {
        // An administrator's change to the world file; nothing in the game sells membership.
        const bool on = cli.isSet(grantVip);
        // When both options are given, the grant wins and the revoke is ignored.
        const QString user = cli.value(on ? grantVip : revokeVip);
        // Checked before opening, so a mistyped --db ends here with a message instead of going on
        // to open a world that was never there.
        if (!QFileInfo::exists(o.dbPath)) {
            err << "quellmare-server: there is no world in " << QDir::toNativeSeparators(o.dbPath) << "\n";
            return 1;
        }
        qms::GameServer world;
        qms::GameServer::Settings ws;
        ws.dbPath = o.dbPath;
        ws.seed = o.seed;
        ws.demoPassword = o.demoPassword;
        if (!world.open(ws)) {
            err << "quellmare-server: " << world.error() << "\n";
            return 1;
        }
        if (!qms::setPlayerVip(world.db(), user, on)) {
            err << "quellmare-server: there is no player \"" << user << "\"\n";
            return 1;
        }
        QTextStream(stdout) << user << (on ? " is now a VIP member\n" : " is no longer a VIP member\n");
        return 0;
    }

    qms::EmbeddedServer server;
    const QUrl base = server.start(o);
    if (base.isEmpty()) {
        err << "quellmare-server: " << server.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "Quellmare server listening on " << base.toString() << "\n"
        << "  game scripts: " << server.appUrl().toString() << "\n";
    // Printed only for a password the server made up itself; one given with --demo-password is
    // already known to whoever typed it.
    if (o.demoPassword.isEmpty() && !server.demoPassword().isEmpty())
        out << "  demo player created: user \"demo\", password \"" << server.demoPassword()
            << "\" (shown only this once)\n";
    out << "  database:     " << QDir::toNativeSeparators(o.dbPath) << "\n"; // last line of the start
    // The stream buffers, and exec() below does not return for a long time, so without the flush a
    // script waiting for these lines might not see them.
    out.flush();

    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &app, [] {
        if (g_stop)
            QCoreApplication::quit();
    });
    // A signal is noticed within about 100 ms. One that came during start() left the flag set, so
    // the first tick quits.
    stopCheck.start(100);
    const int rc = app.exec();
    server.stop();
    return rc;
}
