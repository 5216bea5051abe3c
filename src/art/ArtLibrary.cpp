/*
 * Holds finished pictures in one process-wide cache, gives the drawing code its shared painting
 * helpers, and turns text ids into pictures. A request enters imageFor as slash-separated text;
 * looks inside it are decoded by the fromKey functions, and the result goes to the matching
 * drawing function. key() and fromKey must stay in step, because the same text describes a look in
 * an id and identifies it elsewhere. The cache's mutex guards both the pictures and the counters,
 * and it is released while a picture is being made.
 */
#include "art/ArtLibrary.h"
#include "art/ArtInternal.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QStringList>

#include "platform/Log.h"
#include "platform/SpriteEffects.h"

namespace qm::art {

namespace detail {

namespace {

struct Cache
{
    QMutex mutex;
    // Cost in KiB; a 16-runner race with every frame is about 30 MiB.
    QCache<QString, QImage> images {160 * 1024};
    // Plain integers, so they are read and changed only with mutex held.
    qint64 hits = 0, misses = 0;
};

Cache &cache()
{
    // Built on first use; C++ makes this initialisation thread-safe, so no start-up call is
    // needed.
    static Cache c;
    return c;
}

} // namespace

// Looks up, draws and stores in three steps, with the lock taken only for the first and last. Two
// threads that miss the same key together both run make(), and the later insert replaces the
// earlier picture.
QImage cached(const QString &key, const std::function<QImage()> &make)
{
    Cache &c = cache();
    {
        QMutexLocker lock(&c.mutex);
        // object() also marks the entry as recently used, so even a lookup changes the cache and
        // needs the lock. The copy is made before unlocking, since a later insert may evict and
        // delete the entry; QImage shares its pixels, so this is cheap.
        if (QImage *img = c.images.object(key)) {
            ++c.hits;
            return *img;
        }
        ++c.misses;
    }
    // The mutex is not recursive: calling make() under the lock would deadlock as soon as it asked
    // for another cached picture.
    QImage img = make();
    {
        QMutexLocker lock(&c.mutex);
        // A 256 x 192 picture at 4 bytes a pixel costs 192 KiB. Small and null pictures count as
        // 1, so that they too use up some of the budget.
        const qsizetype cost = std::max<qsizetype>(1, img.sizeInBytes() / 1024);
        // QCache takes ownership of the new object and may delete it at once if it exceeds the
        // whole budget, hence the return of the local img below.
        c.images.insert(key, new QImage(img), cost);
    }
    return img;
}

// Leaves the hit and miss counters alone, so polling for a picture does not distort the
// statistics.
QImage cachedIfAny(const QString &key)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    const QImage *img = c.images.object(key);
    return img ? *img : QImage();
}

QImage canvas(int w, int h)
{
    // Sizes are raised to at least 1 because a QImage with a zero side is null and cannot be
    // painted on.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void inked(QPainter &p, const QPainterPath &path, const QBrush &fill, double width)
{
    p.save();
    // Zero width needs its own case: a QPen of width 0 would still draw a one-pixel line.
    if (width > 0)
        p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void shadowEllipse(QPainter &p, const QRectF &r, int alpha)
{
    p.save();
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, QColor(0, 0, 0, alpha));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.translate(r.center());
    p.scale(1.0, r.height() / r.width());
    p.drawEllipse(QPointF(0, 0), r.width() / 2, r.width() / 2);
    p.restore();
}

QFont gameFont(double pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // setPixelSize accepts only sizes above 0; fractions are cut off, so 14.9 becomes 14.
    f.setPixelSize(std::max(1, int(pixelSize)));
    f.setBold(bold);
    return f;
}

// Draws the text as a path, outline first and fill on top. Text wider than rect is neither shrunk
// nor clipped; when centred it sticks out equally on both sides.
void outlinedText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &fill,
    const QColor &outline, double outlineWidth, Qt::Alignment align)
{
    QPainterPath path;
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    double x = rect.left() + (rect.width() - w) / 2;
    if (align & Qt::AlignLeft)
        x = rect.left();
    else if (align & Qt::AlignRight)
        x = rect.right() - w;
    // y is the baseline, and centring goes by capital height: with top 0, height 40 and capitals
    // 20 high, the baseline is 30 and capitals span 10 to 30.
    double y = rect.top() + (rect.height() + fm.capHeight()) / 2;
    if (align & Qt::AlignTop)
        y = rect.top() + fm.capHeight();
    else if (align & Qt::AlignBottom)
        y = rect.bottom();
    path.addText(QPointF(x, y), font, text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (outlineWidth > 0) {
        // A stroke is centred on the path and the fill then covers its inner half, so a doubled
        // pen leaves outlineWidth visible outside the letters.
        p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(outline);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void blit(QImage &dst, const QImage &top, int x, int y)
{
    QPainter p(&dst);
    p.drawImage(x, y, top);
}

} // namespace detail

CacheStats cacheStats()
{
    auto &c = detail::cache();
    QMutexLocker lock(&c.mutex);
    return {c.hits, c.misses, int(c.images.count())};
}

// Pictures already handed out stay valid, because each QImage copy keeps its shared pixels alive.
void clearCache()
{
    auto &c = detail::cache();
    QMutexLocker lock(&c.mutex);
    c.images.clear();
    c.hits = c.misses = 0;
}

// ---------------------------------------------------------------------------------------------

bool RunnerLook::operator==(const RunnerLook &o) const
{
    // Equality is that of the key text, so a new field counts only once key() writes it. Colour
    // alpha is not in the key and makes no difference here.
    return key() == o.key();
}

namespace {

QString hex(const QColor &c)
{
    return QString::asprintf("%02x%02x%02x", c.red(), c.green(), c.blue());
}

QColor fromHex(const QString &s, bool *ok)
{
    bool good = s.size() == 6;
    const uint v = s.toUInt(&good, 16);
    // toUInt overwrites good, so the length has to be tested again: "fff" is valid hex but is
    // rejected. ok is only ever cleared, never set, which lets callers pass one flag through
    // several calls.
    if (!good || s.size() != 6) {
        if (ok)
            *ok = false;
        return QColor(Qt::gray);
    }
    return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

int argInt(const QStringList &a, int i, int fallback)
{
    if (i >= a.size())
        return fallback;
    bool ok = false;
    const int v = a[i].toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

// The default look gives "8b5a2b-2a1a10-d63a2f-ffffff-ffd23f-0-0--1-0-0"; the double dash is the
// separator followed by the -1 of Special::None. Field order must match the indices in fromKey.
QString RunnerLook::key() const
{
    return QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8-%9-%10")
        .arg(hex(col1), hex(col2), hex(col3), hex(col4), hex(col5))
        .arg(saddle)
        .arg(number)
        .arg(int(special))
        .arg(fxID)
        .arg(boosters);
}

namespace {

// Splits a look key at '-', keeping the minus of negative numbers ("a--1" is "a", "-1").
QStringList keyParts(const QString &key)
{
    const QStringList a = key.split(QLatin1Char('-'));
    QStringList parts;
    for (int i = 0; i < a.size(); ++i) {
        // An empty piece means two dashes in a row, so the second was a minus sign: "0--1-0"
        // splits into "0", "", "1", "0" and is joined to "0", "-1", "0".
        if (a[i].isEmpty() && i + 1 < a.size()) {
            parts << (QLatin1Char('-') + a[i + 1]);
            ++i;
        } else {
            parts << a[i];
        }
    }
    return parts;
}

} // namespace

// Too few parts give a default look and clear ok; extra parts are ignored. After that only a bad
// colour clears ok, while an unreadable number quietly takes its fallback.
RunnerLook RunnerLook::fromKey(const QString &key, bool *ok)
{
    RunnerLook l;
    bool good = true;
    const QStringList parts = keyParts(key);
    if (parts.size() < 10) {
        if (ok)
            *ok = false;
        return l;
    }
    l.col1 = fromHex(parts[0], &good);
    l.col2 = fromHex(parts[1], &good);
    l.col3 = fromHex(parts[2], &good);
    l.col4 = fromHex(parts[3], &good);
    l.col5 = fromHex(parts[4], &good);
    l.saddle = argInt(parts, 5, 0);
    l.number = argInt(parts, 6, 0);
    const int sp = argInt(parts, 7, -1);
    // The range check keeps the cast to valid enumerators; raise the upper bound if Special gains
    // a value.
    l.special = (sp >= 0 && sp <= 3) ? Special(sp) : Special::None;
    l.fxID = argInt(parts, 8, 0);
    l.boosters = argInt(parts, 9, 0);
    if (ok)
        *ok = good;
    return l;
}

// An unset hat colour is written as black, so after a round trip through fromKey it is a valid
// black colour.
QString PortraitLook::key() const
{
    return QStringLiteral("%1-%2-%3-%4-%5-%6-%7-%8-%9-%10-%11")
        .arg(hex(col1), hex(col2))
        .arg(int(mare))
        .arg(group)
        .arg(int(gone))
        .arg(int(boosted))
        .arg(int(eyesOpen))
        .arg(hat)
        .arg(hex(hatBase.isValid() ? hatBase : QColor(Qt::black)),
            hex(hatSecond.isValid() ? hatSecond : QColor(Qt::black)))
        .arg(int(background));
}

PortraitLook PortraitLook::fromKey(const QString &key, bool *ok)
{
    PortraitLook l;
    bool good = true;
    const QStringList parts = keyParts(key);
    if (parts.size() < 11) {
        if (ok)
            *ok = false;
        return l;
    }
    l.col1 = fromHex(parts[0], &good);
    l.col2 = fromHex(parts[1], &good);
    l.mare = argInt(parts, 2, 0) != 0;
    l.group = argInt(parts, 3, 0);
    l.gone = argInt(parts, 4, 0) != 0;
    l.boosted = argInt(parts, 5, 0) != 0;
    l.eyesOpen = argInt(parts, 6, 1) != 0;
    // Out-of-range hats go to the nearest end, so 7 becomes 3; text that is not a number means no
    // hat.
    l.hat = std::clamp(argInt(parts, 7, -1), -1, 3);
    l.hatBase = fromHex(parts[8], &good);
    l.hatSecond = fromHex(parts[9], &good);
    l.background = argInt(parts, 10, 1) != 0;
    if (ok)
        *ok = good;
    return l;
}

Special specialForFx(int fxID)
{
    switch (fxID) {
    case 5:
        return Special::Wings;
    case 6:
        return Special::Lightning;
    case 3:
        return Special::Ornaments;
    case 7:
        return Special::Bird;
    default:
        return Special::None;
    }
}

// ---------------------------------------------------------------------------------------------

QImage imageFor(const QString &id)
{
    const QStringList a = id.split(QLatin1Char('/'));
    if (a.isEmpty())
        return {};
    const QString &kind = a[0];
    if (kind == QLatin1String("icon") && a.size() >= 2)
        return icon(a[1]);
    if (kind == QLatin1String("runner") && a.size() >= 2) {
        bool ok = true;
        const RunnerLook look = RunnerLook::fromKey(a[1], &ok);
        if (!ok)
            return {};
        // A missing or unknown pose falls back to standing, and a gallop without a frame number
        // uses frame 0.
        const QString pose = a.value(2, QStringLiteral("standing"));
        if (pose == QLatin1String("gallop"))
            return runnerFrame(look, Pose::Gallop, argInt(a, 3, 0));
        return runnerFrame(look, pose == QLatin1String("blinking") ? Pose::Blinking : Pose::Standing);
    }
    if (kind == QLatin1String("standing") && a.size() >= 2) {
        bool ok = true;
        const RunnerLook look = RunnerLook::fromKey(a[1], &ok);
        if (!ok)
            return {};
        return runnerFrame(look, a.value(2) == QLatin1String("closed") ? Pose::Blinking : Pose::Standing);
    }
    if (kind == QLatin1String("portrait") && a.size() >= 2) {
        bool ok = true;
        const PortraitLook look = PortraitLook::fromKey(a[1], &ok);
        return ok ? portrait(look) : QImage();
    }
    if (kind == QLatin1String("tile"))
        return backgroundTile(argInt(a, 1, 1));
    if (kind == QLatin1String("fenceBack"))
        return fenceBack(argInt(a, 1, 0));
    if (kind == QLatin1String("fenceFront"))
        return fenceFront(argInt(a, 1, 0));
    if (kind == QLatin1String("gate"))
        return gate(a.value(1) == QLatin1String("open"));
    if (kind == QLatin1String("sign"))
        return signPost(argInt(a, 1, 0), argInt(a, 2, 0));
    if (kind == QLatin1String("scenery"))
        return scenery(argInt(a, 1, 0));
    if (kind == QLatin1String("billboard"))
        return billboard(argInt(a, 1, 0));
    if (kind == QLatin1String("finish"))
        return finishPost();
    if (kind == QLatin1String("halo"))
        return halo();
    if (kind == QLatin1String("saddle") && a.size() >= 5) {
        bool ok = true;
        const QColor c3 = fromHex(a[2], &ok), c4 = fromHex(a[3], &ok), c5 = fromHex(a[4], &ok);
        if (!ok)
            return {};
        return saddleWithNumber(argInt(a, 1, 0), c3, c4, c5, argInt(a, 5, 0));
    }
    if (kind == QLatin1String("item") && a.size() >= 2) {
        const int iconId = argInt(a, 1, 0);
        // Colours apply only to saddle icons, whose pixels are palette indices; for other icons
        // the extra arguments are ignored.
        if (a.size() >= 4 && itemIconIsSaddle(iconId)) {
            bool ok = true;
            const QColor c1 = fromHex(a[2], &ok), c3 = fromHex(a[3], &ok);
            if (!ok)
                return {};
            return fx::paletteSwap(itemIcon(iconId), saddlePalette(c1, c3));
        }
        return itemIcon(iconId);
    }
    if (kind == QLatin1String("itemBg"))
        return itemBackground(argInt(a, 1, 0), argInt(a, 2, 1) != 0);
    if (kind == QLatin1String("slot")) {
        QImage img = slotIcon(argInt(a, 1, 0));
        // "slot/<slot>/<rrggbb>": the white silhouette in that colour.
        bool ok = a.size() >= 3;
        // A missing or bad colour returns the untinted picture here, where the other coloured
        // kinds return a null one.
        const QColor tint = ok ? fromHex(a[2], &ok) : QColor();
        if (ok) {
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            // SourceIn keeps the tint only where the silhouette has alpha, so its shape and soft
            // edges survive. Painting detaches img first, leaving other holders of the same pixels
            // unchanged.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(img.rect(), tint);
        }
        return img;
    }
    if (kind == QLatin1String("bird"))
        return a.value(1) == QLatin1String("stand") ? birdStand() : birdFly(argInt(a, 2, 0));
    // Also reached by known kinds that came with too few arguments, such as "icon" without a name.
    qCDebug(lcArt) << "no picture for" << id;
    return {};
}

} // namespace qm::art
