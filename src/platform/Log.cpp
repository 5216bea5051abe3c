/*
 * Defines the logging categories and keeps secret values out of log output. Once
 * InstallLogRedaction() has run, each Qt message passes through redactingHandler(), which cleans
 * it with RedactSecrets() and hands it to the handler kept in g_next.
 */
#include "platform/Log.h"

Q_LOGGING_CATEGORY(lcPlatform, "qm.platform")
Q_LOGGING_CATEGORY(lcCore, "qm.core")
Q_LOGGING_CATEGORY(lcNet, "qm.net")
Q_LOGGING_CATEGORY(lcModel, "qm.model")
Q_LOGGING_CATEGORY(lcUi, "qm.ui")
Q_LOGGING_CATEGORY(lcRace, "qm.race")
Q_LOGGING_CATEGORY(lcWorld, "qm.world")
Q_LOGGING_CATEGORY(lcStable, "qm.stable")
Q_LOGGING_CATEGORY(lcBreeding, "qm.breeding")
Q_LOGGING_CATEGORY(lcItems, "qm.items")
Q_LOGGING_CATEGORY(lcSocial, "qm.social")
Q_LOGGING_CATEGORY(lcArt, "qm.art")
Q_LOGGING_CATEGORY(lcServer, "qm.server")

#include <QRegularExpression>

namespace qm {

namespace {

QtMessageHandler g_next = nullptr;

void redactingHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (g_next)
        g_next(type, context, RedactSecrets(msg));
}

} // namespace

QString RedactSecrets(const QString &text)
{
    // Cheap test first: almost no line names a secret key at all.
    if (!text.contains(QLatin1String("tok"), Qt::CaseInsensitive) && !text.contains(QLatin1String("pw"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("pass"), Qt::CaseInsensitive))
        return text;
    // The lookbehind wants a whole key, so mytok=abc is left alone. The value ends at &, a space
    // or a quote.
    static const QRegularExpression query(
        QStringLiteral(R"re((?<![A-Za-z0-9_])(tok|token|auth_token|pw|password)=[^&\s"']*)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Escaped characters are consumed in pairs, so an escaped quote does not end the value early.
    static const QRegularExpression json(
        QStringLiteral(R"re(("(?:tok|token|auth_token|pw|password)"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(query, QStringLiteral("\\1="));
    out.replace(json, QStringLiteral("\\1\"\""));
    return out;
}

void InstallLogRedaction()
{
    // Put in front of whatever handler is current, once.
    const QtMessageHandler before = qInstallMessageHandler(redactingHandler);
    // On a repeated call, storing redactingHandler in g_next would make it call itself without
    // end.
    if (before != redactingHandler)
        g_next = before;
}

} // namespace qm
