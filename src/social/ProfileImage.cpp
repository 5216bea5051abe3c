/*
 * Downloads a player's picture and paints it, or draws a default one in its place. Init raises a
 * generation number and starts both a timeout and a request; whichever ends first calls finish,
 * and the number turns the later call into a no-op. ProfilePicture repaints whenever its source
 * emits changed.
 */
#include "social/ProfileImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "core/Config.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Tweens.h"

namespace qm {

ProfileImage::ProfileImage(QObject *parent) : QObject(parent) {}

ProfileImage::~ProfileImage()
{
    Tweens::instance().cancel(timeoutKey());
}

// The object's own address makes the key unique among living pictures, so cancelling one timeout
// leaves the others running.
std::string ProfileImage::timeoutKey() const
{
    return "profileImage" + std::to_string(quintptr(this));
}

QString ProfileImage::ResolveURL(const QString &imageURL, bool bigPic, QString fbid)
{
    QString url = imageURL.trimmed();
    // Comes before the tests below, which look for https prefixes alone.
    url.replace(QStringLiteral("http://"), QStringLiteral("https://"));
    static const QRegularExpression graph(QStringLiteral("^https://graph\\.facebook\\.com/([0-9]+)/"));
    // An id found in the address wins over the one passed in.
    if (const auto m = graph.match(url); m.hasMatch())
        fbid = m.captured(1);
    // An id of "0" counts as none. Id 123 gives fb-pic.php?id=123 plus the size, whatever the
    // image address says.
    if (!fbid.isEmpty() && fbid != QLatin1String("0"))
        return Config::appURL + QStringLiteral("fb-pic.php?id=") + fbid
            + (bigPic ? QStringLiteral("&height=300&width=300") : QStringLiteral("&height=100&width=100"));
    if (url.isEmpty())
        return {};
    // The old base followed by 7.png becomes avatar/7.png under the current base.
    if (url.startsWith(kOldAvatarBase))
        url = Config::baseURL + QStringLiteral("avatar/") + url.mid(kOldAvatarBase.size());
    else if (!url.startsWith(QLatin1String("https://")))
        url = Config::baseURL + url; // our server names avatars relative to the site
    return url;
}

void ProfileImage::Init(const QString &imageURL, bool bigPic, const QString &fbid, bool placeHolder)
{
    // Raised even when nothing gets fetched, so an earlier download still under way can no longer
    // set its picture.
    const unsigned generation = ++m_generation;
    m_loaded = false;
    m_image = QImage();
    const QString url = ResolveURL(imageURL, bigPic, fbid);
    m_placeholder = placeHolder;
    auto http = Platform::get().http;
    if (url.isEmpty() || !http) {
        emit changed();
        return;
    }
    emit changed();
    HttpRequest req;
    req.url = QUrl(url);
    req.method = "GET";
    // Becomes null if the picture is destroyed before a callback runs.
    QPointer<ProfileImage> self(this);
    Tweens::instance().delay(timeoutKey(), kTimeoutSeconds, [self, generation] {
        if (self) {
            qCDebug(lcSocial) << "picture download timed out";
            self->finish(generation, {});
        }
    });
    http->send(req, [self, generation](const HttpResponse &r) {
        if (!self)
            return;
        QImage img;
        // The size is checked before decoding. On failure img stays null, and finish then leaves
        // loaded false.
        if (!r.networkError && r.status == 200 && r.body.size() <= kMaxBytes)
            img.loadFromData(r.body);
        else
            qCDebug(lcSocial) << "picture download failed" << r.status << r.body.size();
        self->finish(generation, img);
    });
}

void ProfileImage::finish(unsigned generation, const QImage &img)
{
    // A late answer for an earlier picture, or one after the timeout, changes nothing.
    if (generation != m_generation)
        return;
    // Makes the loser of the race between answer and timeout fail the test above.
    ++m_generation;
    Tweens::instance().cancel(timeoutKey());
    m_placeholder = false;
    m_image = img;
    m_loaded = !img.isNull();
    emit changed();
}

ProfilePicture::ProfilePicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProfilePicture::setSource(ProfileImage *s)
{
    if (m_source == s)
        return;
    // Otherwise the previous source would go on triggering repaints here.
    disconnect(m_conn);
    m_source = s;
    if (s)
        m_conn = connect(s, &ProfileImage::changed, this, [this] {
            emit sourceChanged();
            update();
        });
    emit sourceChanged();
    update();
}

void ProfilePicture::paint(QPainter *p)
{
    const QRectF r(0, 0, width(), height());
    if (r.isEmpty())
        return;
    QPainterPath clip;
    clip.addRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
    p->setClipPath(clip);
    if (m_source && m_source->loaded()) {
        const QImage &img = m_source->image();
        // Scales to cover the tile and centres the rest: a 200 by 100 image on a 100 by 100 tile
        // is drawn at x = -50, and the clip cuts both sides.
        const QSizeF fit = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding);
        p->drawImage(QRectF((r.width() - fit.width()) / 2, (r.height() - fit.height()) / 2, fit.width(), fit.height()), img);
        return;
    }
    // The default picture: a rider's silhouette on a meadow-green tile.
    p->fillRect(r, QColor(0x7f, 0xa8, 0x6a));
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xf3, 0xe2, 0xbd));
    const double w = r.width(), h = r.height();
    p->drawEllipse(QPointF(w * 0.5, h * 0.38), w * 0.18, h * 0.18);
    // Reaches down to 1.22 of the height, so the clip leaves just the upper part as shoulders.
    p->drawEllipse(QRectF(w * 0.18, h * 0.62, w * 0.64, h * 0.6));
    p->setBrush(QColor(0x5c, 0x32, 0x19));
    // Angles count in sixteenths of a degree; this is the upper half of the ellipse.
    p->drawChord(QRectF(w * 0.3, h * 0.16, w * 0.4, h * 0.3), 0, 180 * 16);
}

} // namespace qm
