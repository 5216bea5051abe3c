// The stand-alone server: options, the printed address, the demo password shown once, clean exit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Looks for the server relative to the test binary, not the working directory. An empty result
// means it was not built, and the tests skip.
QString serverExe()
{
    const QString p = QCoreApplication::applicationDirPath() + QStringLiteral("/../server/quellmare-server");
    return QFileInfo::exists(p) ? p : QString();
}

struct ServerRun
{
    QString out;
    // Stays -1 if the process never starts; a crash gives the same value.
    int exitCode = -1;
};

// Starts the server, waits for its address, stops it with SIGTERM.
ServerRun runServer(const QStringList &args)
{
    QProcess p;
    // Both output channels end up in one text, so the searches cover stderr too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serverExe(), args);
    ServerRun r;
    if (!p.waitForStarted(10000))
        return r;
    // Ends when the database line has appeared, the process has exited, or 20 seconds pass without
    // output.
    while (!r.out.contains(QLatin1String("database:")) && p.state() == QProcess::Running && p.waitForReadyRead(20000))
        r.out += QString::fromUtf8(p.readAll());
    if (p.state() == QProcess::Running) {
        p.terminate();
        p.waitForFinished(10000);
    } else {
        p.waitForFinished(1000);
    }
    r.out += QString::fromUtf8(p.readAll());
    // A process killed by the signal counts as a crash and gives -1. Exit code 0 therefore needs a
    // server that handles SIGTERM and shuts down by itself.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

TEST(ServerExecutable, PrintsAddressAndShowsARandomDemoPasswordOnlyOnce)
{
    if (serverExe().isEmpty())
        GTEST_SKIP() << "quellmare-server is not built";
    QTemporaryDir dir;
    // Port 0 lets the system pick a free port, which is why the pattern below accepts any number.
    const QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), dir.filePath(QStringLiteral("w.sqlite")),
                           QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--time-scale"), QStringLiteral("2")};
    const ServerRun first = runServer(args);
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.out);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("listening on http://127\\.0\\.0\\.1:\\d+/")).match(first.out).hasMatch())
        << qPrintable(first.out);
    const auto pw = QRegularExpression(QStringLiteral("password \"([^\"]{8,})\"")).match(first.out);
    EXPECT_TRUE(pw.hasMatch()) << qPrintable(first.out);

    // Same arguments, same database file: the demo account already exists this time.
    const ServerRun second = runServer(args);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.out.contains(QLatin1String("password"))) << qPrintable(second.out);
    // Without a match captured(1) would be empty, and every text contains the empty string.
    if (pw.hasMatch()) {
        EXPECT_FALSE(second.out.contains(pw.captured(1)));
    }
}

TEST(ServerExecutable, RejectsBadOptions)
{
    if (serverExe().isEmpty())
        GTEST_SKIP() << "quellmare-server is not built";
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("w.sqlite"));
    // Each row has one bad value; 70000 is above the highest port, 65535. Rows about other options
    // use port 0, so a busy port cannot be what makes them fail.
    const QStringList bad[] = {
        {QStringLiteral("--port"), QStringLiteral("70000"), QStringLiteral("--db"), db},
        {QStringLiteral("--port"), QStringLiteral("x"), QStringLiteral("--db"), db},
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--time-scale"), QStringLiteral("0"), QStringLiteral("--db"), db},
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("-1"), QStringLiteral("--db"), db},
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("not-an-address"), QStringLiteral("--db"), db},
    };
    for (const QStringList &args : bad) {
        const ServerRun r = runServer(args);
        EXPECT_NE(r.exitCode, 0) << qPrintable(args.join(u' '));
        EXPECT_FALSE(r.out.contains(QLatin1String("listening"))) << qPrintable(r.out);
    }
}

} // namespace
