// The game's help pages, the billboards' pages and the generated avatars, served under the
// site base so that every link the game opens resolves on this server.
#include "social/HelpPages.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>

#include "protocol/ServicesScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace site = qm::proto::services::site;

// One entry of the page table that helpPage searches. The entries hold plain pointers, so the
// strings must live as long as the program, as the literals in kPages do.
struct Page
{
    // Matched whole and case-sensitively against the request path after its first character is
    // dropped, so it is stored without a leading slash.
    const char *path;
    // Plain text: html escapes it, so markup here would show up as characters.
    const char *title;
    // Ready markup, inserted unescaped. A literal ampersand or angle bracket has to be written as
    // an entity here.
    const char *body;
};

// Our own short pages.
const Page kPages[] = {
    {site::WikiHome, "Quellmare help",
     "<p>Welcome to Quellmare, a game of racing horses you raise yourself.</p><ul>"
     "<li><a href=\"/wiki/Training\">Training</a></li><li><a href=\"/wiki/Airport\">The airport</a></li>"
     "<li><a href=\"/wiki/Science_Lab\">The science lab</a></li><li><a href=\"/wiki/Stud_Farm\">The stud farm</a></li>"
     "<li><a href=\"/wiki/Town\">The town</a></li><li><a href=\"/wiki/Betting\">Betting</a></li>"
     "<li><a href=\"/wiki/Friends\">Friends and teams</a></li>"
     "<li><a href=\"/wiki/Poor_Performance\">When a horse runs poorly</a></li>"
     "<li><a href=\"/wiki/Passport\">Linking accounts</a></li></ul>"},
    {site::WikiTraining, "Training",
     "<p>Every horse has two ratings: strength, which wins short sprints, and endurance, which carries it "
     "through long races. Choose a trainer in the stables to raise one of them.</p><p>After a session the horse "
     "rests for a while; a treat makes the next sessions count double. Feed and brush your horses too: a happy, "
     "healthy horse runs closer to its ratings.</p>"},
    {site::WikiAirport, "The airport",
     "<p>Each country runs races for horses of one class, from maidens to champions. Fly to a country whose "
     "class fits your horses: the airport lists the countries by tab and shows who is there.</p><p>Your chat "
     "room is the country you are in.</p>"},
    {site::WikiScienceLab, "The science lab",
     "<p>The lab studies the pedigree of your horses. Its certificates record a horse's line, and its "
     "treatments can lift a horse that has stopped improving. Every treatment has its price in Zelcoins.</p>"},
    {site::WikiStudFarm, "The stud farm",
     "<p>Put a stallion out to stud and other players may breed their mares to him for the fee you set. A "
     "public stud shows him to every player; the foals carry both parents' lines.</p>"},
    {site::WikiTown, "The town",
     "<p>The town is where you shop: the saddlery and the farrier sell saddles and horseshoes, the blacksmith "
     "repairs them, the market trades horses between players and the city hall keeps the records.</p>"},
    {site::WikiBetting, "Betting",
     "<p>Before a race starts you may bet on any runner: win pays when it finishes first, place when it "
     "finishes in the first two, show in the first three. The odds follow the money wagered; winnings are paid "
     "when the results are final.</p>"},
    {site::WikiPassport, "Linking accounts",
     "<p>Your game account is your user name and password. Sign in with them on any device to play the same "
     "stables; set an e-mail address in the profile management page to be able to recover the password.</p>"},
    {site::WikiPoorPerformance, "When a horse runs poorly",
     "<p>A horse runs below its ratings when it is hungry, unhappy or unwell, when the track condition is one "
     "it dislikes, or when the race is the wrong length for its strength and endurance.</p><p>Check its form and "
     "conditions in the horse panel, feed and brush it, and enter it where the going suits it.</p>"},
    {site::WikiFriends, "Friends and teams",
     "<p>Befriend players from their profile. Friends may visit your stables and brush your horses, which "
     "earns them cash and Dizaza Zov. Racing teams rank by their members' wins each week.</p>"},
    {site::Studio, "The Quellmare studio",
     "<p>Quellmare is made by a small studio that loves horses and racing. Thank you for playing.</p>"},
    {site::BillboardFeeds, "Meadowmill Feeds",
     "<p>Meadowmill Feeds: oats and hay from our own meadows, for horses that race on good food. (A billboard "
     "of the game world.)</p>"},
    {site::BillboardSaddlery, "Hoof and Horn Saddlery",
     "<p>Hoof and Horn Saddlery: saddles and horseshoes made by hand. (A billboard of the game world.)</p>"},
    {site::BillboardFriends, "Race with friends",
     "<p>Quellmare is better with friends: invite them, visit their stables and start a racing team together. "
     "See <a href=\"/wiki/Friends\">friends and teams</a>.</p>"},
};

// Wraps a title and a body in the common page frame. The title is escaped and used twice, in the
// head and in the heading, while the body goes in unchanged and must already be valid markup. Both
// are passed to one arg call, which substitutes them in a single pass, so a percent sign followed
// by a digit in either text is not taken for a placeholder.
HttpAnswer html(const QString &title, const QString &body)
{
    HttpAnswer a;
    a.contentType = "text/html; charset=utf-8";
    a.body = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                            "<title>%1 - Quellmare</title><style>"
                            "body{font-family:sans-serif;max-width:42em;margin:2em auto;padding:0 1em;"
                            "color:#2b2118;background:#f6f0e4}h1{color:#5a3a1a}a{color:#7a4a14}"
                            "</style></head><body><h1>%1</h1>%2<p><a href=\"/wiki/\">Help</a></p></body></html>\n")
                 .arg(title.toHtmlEscaped(), body)
                 .toUtf8();
    return a;
}

} // namespace

// Tries the page table first and then the avatar pattern, and returns nullopt when neither
// matches, which tells the caller that the path belongs to something else. Pages and pictures are
// built anew for each request, with no cache to keep in step with kPages.
std::optional<HttpAnswer> helpPage(const QString &path)
{
    // Paths arrive with their leading slash; "/wiki" is the home page too.
    QString p = path.mid(1);
    // Only these two exact names gain a slash: "/wiki" becomes "wiki/", while "/wiki/Training"
    // stays "wiki/Training". Without this step the short forms would have to match a table entry
    // as they stand.
    if (p == QLatin1String("wiki") || p == QLatin1String("studio"))
        p += u'/';
    // A linear search is enough for a table this short. The first match wins, so a second entry
    // with the same path would never be reached.
    for (const Page &page : kPages)
        if (p == QLatin1String(page.path))
            return html(QString::fromUtf8(page.title), QString::fromUtf8(page.body));
    // The avatar pattern is anchored on the leading slash, so this call takes the original path
    // and not the shortened p.
    if (auto png = avatarPng(path)) {
        HttpAnswer a;
        a.contentType = "image/png";
        a.body = *png;
        return a;
    }
    return std::nullopt;
}

// Builds the file name that avatarPng parses again, so the two must change together. Player 12
// gives "12.png" after the folder, or "12-big.png" for the large picture.
QString avatarName(qint64 playerId, bool big)
{
    return QStringLiteral("%1%2%3.png").arg(QLatin1String(site::kAvatarFolder)).arg(playerId).arg(big ? "-big" : "");
}

// Draws the picture from the digits in the path alone. No player is looked up, so an id that
// belongs to nobody gets a picture too, and nothing has to be stored or deleted with an account.
std::optional<QByteArray> avatarPng(const QString &path)
{
    // Static, so the pattern is compiled once. Group 1 is the id, at most 12 digits, and group 2
    // is present only for the large picture.
    static const QRegularExpression name(QStringLiteral("^/avatar/([0-9]{1,12})(-big)?\\.png$"));
    const auto m = name.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    // A mirrored 6x6 mosaic in two colours from the id: every player keeps the same picture.
    const QByteArray h = QCryptographicHash::hash(m.captured(1).toLatin1(), QCryptographicHash::Sha256);
    // The cast to uchar matters: plain char may be signed, and a negative value would push the
    // colours below their ranges. The highest index used is 6 + 5 * 3 + 2 = 23, inside the 32
    // bytes of the hash.
    const auto byte = [&h](int i) { return uchar(h[i % h.size()]); };
    // The background channels start at 200, 190 and 170 and span 56 values, so none passes 255. A
    // hash byte of 100 gives red 200 + 100 % 56 = 244.
    const QRgb bg = qRgb(200 + byte(0) % 56, 190 + byte(1) % 56, 170 + byte(2) % 56);
    // Each channel lies between 40 and 179, so red and green are always darker than in the
    // background and the mosaic stays visible.
    const QRgb fg = qRgb(40 + byte(3) % 140, 40 + byte(4) % 140, 40 + byte(5) % 140);
    const int size = m.captured(2).isEmpty() ? 100 : 300;
    // Integer division rounds the cell down. Size 100 gives margin 10 and cell 13, so the mosaic
    // covers pixels 10 to 87 and the right and bottom edges are slightly wider; size 300 gives
    // margin 30 and cell 40, which fits exactly.
    const int cells = 6, margin = size / 10, cell = (size - 2 * margin) / cells;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(bg);
    for (int cy = 0; cy < cells; ++cy) {
        // Only the left three columns are decided here; the right three are their mirror image.
        for (int cx = 0; cx < cells / 2; ++cx) {
            // The low bit of one hash byte decides each cell. The 18 cells use bytes 6 to 23,
            // after the six that chose the colours.
            if (!(byte(6 + cy * 3 + cx) & 1))
                continue;
            // Paints the cell and its mirror: column 0 with 5, 1 with 4, 2 with 3. The column
            // count is even, so the two never coincide.
            for (const int col : {cx, cells - 1 - cx})
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < cell; ++x)
                        img.setPixel(margin + col * cell + x, margin + cy * cell + y, fg);
        }
    }
    QByteArray png;
    // The buffer writes straight into png, which is declared first and so outlives it. A device
    // has no file name to take a format from, hence the explicit "PNG" in the save call.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

} // namespace qms::social
