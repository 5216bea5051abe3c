/*
 * Builds the HTML pages served outside the game's script calls. page() picks one by its path and
 * hands paths it does not know to the help pages, whose result it returns unchanged. html() wraps
 * each page built here in the same frame. The profile page alone reads the query and the database:
 * its "tok" is turned into a player id by the router, and only that id selects the account shown.
 */
#include "SitePages.h"

#include <QDateTime>
#include <QUrlQuery>

#include "Db.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "social/HelpPages.h"

namespace qms::site {

namespace {

QString esc(const QString &s) { return s.toHtmlEscaped(); }

// The title is escaped here but the body goes in as markup, so callers must pass text that comes
// from players through esc() first.
HttpAnswer html(const QString &title, const QString &body)
{
    HttpAnswer a;
    // HttpAnswer defaults to JSON, which a browser would not render as a page.
    a.contentType = "text/html; charset=utf-8";
    // The two-argument arg() fills both places in one pass, so a "%1" inside the body is left
    // alone.
    a.body = QStringLiteral(
                 "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                 "<title>%1 - Quellmare</title><style>"
                 "body{font-family:sans-serif;max-width:42em;margin:2em auto;padding:0 1em;color:#2b2118;background:#f6f0e4}"
                 "h1{color:#5a3a1a}a{color:#7a4a14}table{border-collapse:collapse}td{padding:.2em .8em .2em 0}"
                 "</style></head><body><h1>%1</h1>%2"
                 "<p><a href=\"/terms_privacy.php\">Terms and privacy</a></p></body></html>\n")
                 .arg(esc(title), body)
                 .toUtf8();
    return a;
}

HttpAnswer termsPage()
{
    return html(QStringLiteral("Terms and privacy"),
                QStringLiteral(
                    "<h2>Terms</h2><p>Quellmare is a game. Game dollars, Zelcoins and tokens have no value outside it "
                    "and cannot be exchanged for money. Be kind in chat; accounts that abuse other players may be "
                    "closed.</p><h2>Privacy</h2><p>This server keeps your user name, your e-mail address if you gave "
                    "one, a salted hash of your password (never the password itself), your horses, items, races and "
                    "bets. Nothing is shared with anyone else and no advertising network receives your data.</p>"
                    "<p>You can ask for your data to be deleted from the game's settings panel; deletion can take up "
                    "to 2 weeks.</p>"));
}

HttpAnswer profilePage(ServerContext &ctx, const QByteArray &query)
{
    QByteArray q = query;
    // Must come before percent-decoding, since QUrlQuery leaves "+" as it is: "a+b%2Bc" becomes "a
    // b+c", while the reverse order would also turn the encoded plus into a space.
    q.replace('+', ' ');
    const QString tok = QUrlQuery(QString::fromUtf8(q)).queryItemValue(QStringLiteral("tok"), QUrl::FullyDecoded);
    const qint64 pid = ctx.router.authenticate(tok);
    // authenticate() gives 0 for an unknown token, so no account data is read without a session.
    // The answer is an ordinary page with status 200.
    if (pid <= 0)
        return html(QStringLiteral("Profile management"),
                    QStringLiteral("<p>Please sign in to the game and open this page again from its settings.</p>"));
    // The LEFT JOIN keeps players without a matching country. Columns are read by position below
    // (0 user name, 4 country name, 6 deletion request), so a change to this list must be carried
    // over there.
    Query p = ctx.db.query("SELECT p.username, p.email, p.cash, p.cash2, c.name, p.created, p.deletion_requested "
                           "FROM players p LEFT JOIN countries c ON c.id=p.country_id WHERE p.id=?",
                           pid);
    if (!p.next())
        return html(QStringLiteral("Profile management"), QStringLiteral("<p>This account no longer exists.</p>"));
    const qint64 horses = ctx.db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive IN (1,3)", pid);
    // Takes Unix seconds, not milliseconds, and gives the UTC day whatever the server's time zone:
    // 86400 is 1970-01-02.
    auto day = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")); };
    QString body = QStringLiteral("<table>"
                                  "<tr><td>User name</td><td>%1</td></tr>"
                                  "<tr><td>E-mail</td><td>%2</td></tr>"
                                  "<tr><td>Country</td><td>%3</td></tr>"
                                  "<tr><td>Cash</td><td>$%4</td></tr>"
                                  "<tr><td>Zelcoins</td><td>%5</td></tr>"
                                  "<tr><td>Horses</td><td>%6</td></tr>"
                                  "<tr><td>Member since</td><td>%7</td></tr></table>")
                       .arg(esc(p.str(0)), esc(p.str(1).isEmpty() ? QStringLiteral("(none)") : p.str(1)),
                            esc(p.str(4).isEmpty() ? QStringLiteral("(none)") : p.str(4)))
                       .arg(p.i64(2))
                       .arg(p.i64(3))
                       .arg(horses)
                       .arg(day(p.i64(5)));
    // The column holds the time of the request in Unix seconds; 0 means none was made.
    if (p.i64(6) > 0)
        body += QStringLiteral("<p>You asked for your data to be deleted on %1.</p>").arg(day(p.i64(6)));
    return html(QStringLiteral("Profile management"), body);
}

} // namespace

// Paths are compared whole and case-sensitively, so the query must already be split off.
std::optional<HttpAnswer> page(ServerContext &ctx, const QString &path, const QByteArray &query)
{
    if (path == QLatin1String("/terms_privacy.php"))
        return termsPage();
    if (path == QLatin1String("/profile-management.php"))
        return profilePage(ctx, query);
    if (path == QLatin1String("/") || path == QLatin1String("/index.php"))
        return html(QStringLiteral("Quellmare"),
                    QStringLiteral("<p>This is a Quellmare game server. Start the game and sign in to play.</p>"));
    return social::helpPage(path);
}

} // namespace qms::site
