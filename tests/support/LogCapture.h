#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Collects every log line, debug lines of every category included (the test main switches ours
// off by environment, which no filter rule can undo), until it goes out of scope.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        m_handler = qInstallMessageHandler(&LogCapture::collect);
        previousFilter() = QLoggingCategory::installFilter(&LogCapture::enableAll);
    }
    ~LogCapture()
    {
        QLoggingCategory::installFilter(previousFilter());
        qInstallMessageHandler(m_handler);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList taken() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }

private:
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QLoggingCategory::CategoryFilter &previousFilter()
    {
        static QLoggingCategory::CategoryFilter f = nullptr;
        return f;
    }
    static void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        QMutexLocker lock(&mutex());
        lines() << msg;
    }
    static void enableAll(QLoggingCategory *category)
    {
        if (previousFilter())
            previousFilter()(category);
        for (QtMsgType t : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(t, true);
    }

    QtMessageHandler m_handler = nullptr;
};
