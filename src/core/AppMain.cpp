/*
 * Starts the program in a fixed order: application identity, command line, platform services,
 * server address, then the QML window. The services and the server address are in place before the
 * engine loads, so QML code can use them from its first binding. The result is the event loop's
 * exit code, or 1 when no window could be created.
 */
#include "core/AppMain.h"

#include "core/Config.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

namespace qm {

int AppMain(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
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
    cli.addOptions({serverOpt, dataOpt, shotOpt, framesOpt});
    // Help, version and malformed options end the process inside this call, before anything below
    // is set up.
    cli.process(app);

    Platform::installDefault(cli.value(dataOpt));
    Config::SetServer(cli.value(serverOpt));

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Quellmare/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (cli.isSet(shotOpt)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const QString file = cli.value(shotOpt);
        // Text that is not a number converts to 0 and is raised to 1.
        const int frames = qMax(1, cli.value(framesOpt).toInt());
        // Frames are counted as time at 16 ms apiece, so the default 60 waits 960 ms whatever the
        // real frame rate.
        QTimer::singleShot(frames * 16, &app, [window, file] {
            const bool ok = window && window->grabWindow().save(file);
            qCInfo(lcCore) << "screenshot" << file << (ok ? "written" : "failed");
            QCoreApplication::exit(ok ? 0 : 2);
        });
    }
    return app.exec();
}

} // namespace qm
