/*
 * Starts the game: it reads the command line, settles which server to talk to, loads the QML
 * window and runs the event loop until exit. The order matters, since the data folder must be
 * known before the embedded world opens its database, and the server address and panel wiring are
 * set before any QML loads. Automated runs hang on GameManager's scene changes: sign-in waits for
 * the "Auth" scene, while a panel or an offline screenshot waits for "Main".
 */
#include "app/AppMain.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Login.h"
#include "app/Wiring.h"
#include "model/PlayerData.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "platform/FrameTicker.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "race/WeatherController.h"
#include "art/ArtLibrary.h"

#include "quellmare/server/EmbeddedServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace qm {

namespace {

// Counts frame ticks, then writes the window to a PNG and ends the program.
void ScheduleScreenshot(QQuickWindow *window, const QString &file, int frames)
{
    auto *ticker = &FrameTicker::instance();
    ticker->hold(window);
    // The count is shared because it must outlive this function and change inside a lambda whose
    // captures are const.
    auto left = std::make_shared<int>(frames);
    // The window is the connection's context, so Qt drops the lambda with it and the raw pointer
    // is not used after that.
    QObject::connect(ticker, &FrameTicker::tick, window, [window, file, left, ticker](double) {
        // With 60 frames the 60th tick reaches 0 and takes the picture. Later ticks go below 0 and
        // return here, so one call gives one picture.
        if (--*left != 0)
            return;
        ticker->release(window);
        const bool ok = window->grabWindow().save(file);
        qCInfo(lcCore) << "screenshot" << file << (ok ? "written" : "failed");
        // This code comes back from app.exec() and becomes the program's result: 2 tells a script
        // that the PNG was not written.
        QCoreApplication::exit(ok ? 0 : 2);
    });
}

} // namespace

void PrepareEngine(QQmlEngine &engine)
{
    // Qt 6.4 keeps the module's qmldir at qrc:/Quellmare/ but does not search qrc:/ itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    art::installArtImageProvider(&engine);
}

int AppMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Before anything can log: no line, Qt's own included, writes a token or a password.
    InstallLogRedaction();
    QGuiApplication::setApplicationName(QStringLiteral("Quellmare"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quellmare"));
    QGuiApplication::setApplicationVersion(Config::version);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Quellmare, the horse-racing stable game"));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption serverOpt("server", "Game server site address (default: the embedded server).", "URL");
    QCommandLineOption dataOpt("data-dir", "Folder for settings and every other file the game keeps.", "DIR");
    QCommandLineOption shotOpt("screenshot", "Write a PNG of the window after --frames frames and exit.", "FILE");
    QCommandLineOption framesOpt("frames", "Frames to run before the screenshot.", "N", "60");
    QCommandLineOption offlineOpt("play-offline",
                                  "Sign in as the embedded world's demo player at start (screenshots count "
                                  "frames from the main scene).");
    QCommandLineOption weatherOpt("weather", "Every race in this weather: 0 clear, 1 rain, 2 fog, 3 snow, 4 night, 5 dusk.",
                                  "N");
    QCommandLineOption sheetOpt("art-sheet", "Write a PNG of every picture the game draws and exit.", "FILE");
    QCommandLineOption sizeOpt("size", "Window size, e.g. 720x1280 (a portrait window splits race view and chat).",
                               "WxH");
    QCommandLineOption openOpt("open", "Open this panel (e.g. MapPanel, Stables) once the main scene is up.",
                               "PANEL");
    cli.addOptions({serverOpt, dataOpt, shotOpt, framesOpt, offlineOpt, sheetOpt, weatherOpt, sizeOpt, openOpt});
    // Qt ends the program inside this call for --help, --version or an unknown option.
    cli.process(app);
    // Drawing the sheet needs the QGuiApplication above but no server, data folder or window, so
    // it leaves before those are set up.
    if (cli.isSet(sheetOpt))
        return art::writeContactSheet(cli.value(sheetOpt)) ? 0 : 1;

    if (cli.isSet(weatherOpt))
        WeatherController::forcedWeather = cli.value(weatherOpt).toInt();
    // Has to come before the embedded server, whose database path is built from dataDir.
    Platform::installDefault(cli.value(dataOpt));
    Platform::limitPaintThreads();

    // With no --server the game runs its own world in-process on loopback.
    std::unique_ptr<qms::EmbeddedServer> embedded;
    QString problem;
    if (cli.isSet(serverOpt)) {
        Config::SetServer(cli.value(serverOpt));
    } else {
        embedded = std::make_unique<qms::EmbeddedServer>();
        qms::EmbeddedServer::Options o;
        o.dbPath = Platform::get().dataDir + QStringLiteral("/world.sqlite");
        const QUrl base = embedded->start(o);
        // An empty address means the start failed. The program carries on without a server address
        // from here and hands the reason to GameManager below.
        if (base.isEmpty()) {
            problem = QStringLiteral("The game server could not start: %1").arg(embedded->error());
            qCWarning(lcCore).noquote() << problem;
        } else {
            Config::SetServer(base.toString());
            qCInfo(lcCore).noquote() << "embedded server at" << base.toString();
            // Only the run that makes the world knows the demo password: shown once, on the console.
            if (const QString pw = embedded->demoPassword(); !pw.isEmpty())
                QTextStream(stdout) << "A new world was made. Its demo player is \"" << embedded->demoUser()
                                    << "\" with the password \"" << pw << "\" (or use \"Play offline\").\n";
            qms::EmbeddedServer *server = embedded.get();
            // The lambda keeps a plain pointer; the server object is owned by AppMain and outlives
            // the event loop. Each call asks for a token and stores it on the player before the
            // login starts.
            Login::instance()->SetOfflineSignIn([server] {
                const QString token = server->issueDemoToken();
                GameManager *gm = GameManager::instance();
                if (token.isEmpty() || !gm->player) {
                    GameMessage::AddMessage(QStringLiteral("The offline world is not ready. Please try again."),
                                            QStringLiteral("Error"));
                    return;
                }
                gm->player->auth_token = token;
                Login::LoginNoVerify(QString());
            });
        }
    }

    GameManager *gm = GameManager::instance();
    // True even when the embedded server failed to start, because the object still exists; the
    // problem text tells the two cases apart.
    gm->setEmbedded(embedded != nullptr);
    gm->setServerProblem(problem);
    WireGame();

    QQmlApplicationEngine engine;
    PrepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Quellmare/qml/Main.qml")));
    // load() returns nothing, so a QML error shows only as a missing root object.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (const QStringList wh = cli.value(sizeOpt).split(QLatin1Char('x')); window && wh.size() == 2) {
        const int w = wh[0].toInt(), h = wh[1].toInt();
        // Sizes outside 320 to 8192 are ignored, not clamped: 300x800 leaves the window as QML
        // made it. Text that is not a number parses as 0 and is ignored too.
        if (w >= 320 && h >= 320 && w <= 8192 && h <= 8192)
            window->resize(w, h);
    }
    if (cli.isSet(openOpt)) {
        const QString panel = cli.value(openOpt);
        QObject::connect(gm, &GameManager::sceneChanged, window, [gm, panel] {
            // The panel opens 1.5 seconds after each change to the main scene.
            if (gm->scene() == QLatin1String("Main"))
                QTimer::singleShot(1500, gm, [panel] { Navigator::instance()->open(panel); });
        });
    }
    // At least 1, because the countdown stops on exactly 0: a start of 0 would step to -1 and
    // never take the picture.
    const int frames = qMax(1, cli.value(framesOpt).toInt());
    const bool offline = cli.isSet(offlineOpt) && Login::instance()->offlineAvailable();
    if (cli.isSet(offlineOpt) && !offline)
        qCWarning(lcCore) << "--play-offline needs the embedded server";
    if (offline) {
        // Sign in as soon as the sign-in screen is up; count screenshot frames from the main scene.
        auto signedIn = std::make_shared<bool>(false);
        // cli is captured by reference, which holds because it is declared before the engine and
        // so outlives the window. The shared flag limits automatic sign-in to once, even if "Auth"
        // comes back.
        QObject::connect(gm, &GameManager::sceneChanged, window, [gm, window, signedIn, &cli, shotOpt, frames] {
            if (gm->scene() == QLatin1String("Auth") && !*signedIn) {
                *signedIn = true;
                Login::instance()->PlayOffline();
            } else if (gm->scene() == QLatin1String("Main") && window && cli.isSet(shotOpt)) {
                ScheduleScreenshot(window, cli.value(shotOpt), frames);
            }
        });
        // Loading the QML may already have reached "Auth", and that signal came before the
        // connection above. The zero timer puts the sign-in off until the event loop runs.
        if (gm->scene() == QLatin1String("Auth")) {
            *signedIn = true;
            QTimer::singleShot(0, gm, [] { Login::instance()->PlayOffline(); });
        }
    } else if (window && cli.isSet(shotOpt)) {
        ScheduleScreenshot(window, cli.value(shotOpt), frames);
    }

    const int rc = app.exec();
    if (embedded)
        embedded->stop();
    return rc;
}

} // namespace qm
