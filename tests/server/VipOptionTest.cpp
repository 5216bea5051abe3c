// The administrator's VIP option of the stand-alone server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "GameServer.h"

namespace {

// Looks for the server program in the build folder beside the tests. An empty result means it is
// not there, and the test is skipped.
QString serverExe()
{
    const QString p = QCoreApplication::applicationDirPath() + QStringLiteral("/../server/quellmare-server");
    return QFileInfo::exists(p) ? p : QString();
}

// Waits up to 30 seconds and returns the exit code, or -1 if the program did not start, ran too
// long or crashed.
int run(const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    // Error output is merged in, so out holds messages from either stream.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serverExe(), args);
    if (!p.waitForFinished(30000))
        return -1;
    if (out)
        *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Opens the world in this process, creating it if needed, and returns -1 if that fails. The server
// object is gone on return, before run() starts another process on the same file.
qint64 demoVip(const QString &db)
{
    qms::GameServer g;
    qms::GameServer::Settings s;
    s.dbPath = db;
    s.demoPassword = QStringLiteral("unused");
    if (!g.open(s))
        return -1;
    return g.db().value(-1, "SELECT vip FROM players WHERE username='demo'");
}

TEST(VipOption, GrantsAndRevokesByUserNameInAnExistingWorld)
{
    if (serverExe().isEmpty())
        GTEST_SKIP() << "quellmare-server is not built";
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("w.sqlite"));
    QString out;
    EXPECT_NE(run({QStringLiteral("--db"), db, QStringLiteral("--grant-vip"), QStringLiteral("demo")}, &out), 0);
    EXPECT_FALSE(QFileInfo::exists(db)) << "no world is made up for the option";

    EXPECT_EQ(demoVip(db), 0); // a new world's demo player is not VIP
    // The capital letter checks that the user name is matched without regard to case.
    EXPECT_EQ(run({QStringLiteral("--db"), db, QStringLiteral("--grant-vip"), QStringLiteral("Demo")}, &out), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QLatin1String("VIP"))) << qPrintable(out);
    EXPECT_EQ(demoVip(db), 1);
    EXPECT_NE(run({QStringLiteral("--db"), db, QStringLiteral("--grant-vip"), QStringLiteral("nobody")}), 0);
    EXPECT_EQ(run({QStringLiteral("--db"), db, QStringLiteral("--revoke-vip"), QStringLiteral("demo")}), 0);
    EXPECT_EQ(demoVip(db), 0);
}

} // namespace
