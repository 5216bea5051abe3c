#include "race/RaceTrackItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QHash>
#include <QMutexLocker>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGTexture>

#include "art/ArtLibrary.h"
#include "platform/FrameTicker.h"
#include "race/CameraModes.h"
#include "race/GallopLoop.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "model/RunnerData.h"
#include "race/RaceBackground.h"
#include "race/Races.h"
#include "race/WeatherController.h"
#include "util/Utils.h"

namespace qm {

namespace {

constexpr float kHalfHeight = 280; // world y of the screen's top edge

// The scene graph's side: the image nodes of the last frame and every texture made so far.
// Lives on the render thread and takes the textures with it.
class TrackRootNode : public QSGNode
{
public:
    // The landscape behind the runners, composed into one opaque picture per tile-wide column of
    // the world: one plain copy per column on screen instead of a blend per piece.
    struct Column
    {
        qint64 index = 0;
        QString content; // what was composed into it
        QSGTexture *texture = nullptr;
    };
    // A texture and where it sits in its picture: see-through edges are cut off, so drawing
    // reads only the pixels that show (the gallop pictures of a field do not fit the cache).
    struct Cut
    {
        QSGTexture *texture = nullptr;
        QRect at;
    };
    void dropTextures()
    {
        for (Cut &c : textures)
            delete c.texture;
        textures.clear();
    }
    ~TrackRootNode() override
    {
        dropTextures();
        dropColumns();
    }
    void dropColumns()
    {
        for (Column &c : columns)
            delete c.texture;
        columns.clear();
        backImages.clear();
    }
    QHash<QString, Cut> textures;
    std::vector<Column> columns;
    QHash<QString, QImage> backImages; // the pieces of the columns, at their size on screen
    double forHeight = -1;
    int forRace = -1;
    int gallopReady = -1; // the race whose gallop pictures are all made
    std::vector<QSGImageNode *> nodes;
};

// Sizes of the scenery pictures, asked once.
QSize scenerySize(int n)
{
    static QHash<int, QSize> sizes;
    auto it = sizes.find(n);
    if (it == sizes.end())
        it = sizes.insert(n, art::scenery(n).size());
    return *it;
}

QImage verticalGradient(const QColor &top, const QColor &bottom)
{
    QImage img(4, 128, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    return img;
}

QImage withOpacity(const QImage &src, double opacity)
{
    QImage img(src.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setOpacity(std::clamp(opacity, 0.0, 1.0));
    p.drawImage(0, 0, src);
    return img;
}

QImage shadowImage()
{
    QImage img(160, 28, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(80, 14, 80);
    g.setColorAt(0, QColor(0, 0, 0, 90));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.scale(1, 28.0 / 160);
    p.drawEllipse(QPointF(80, 80), 80, 80);
    return img;
}

// A runner's picture with its shadow under it, in one: one picture to draw per runner.
QImage runnerWithShadow(const art::RunnerLook &look, art::Pose pose, int frame)
{
    const QImage body = art::runnerFrame(look, pose, frame);
    if (body.isNull())
        return body;
    static const QImage shadow = shadowImage();
    QImage img(body.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The shadow's place around the hooves, in frame pixels.
    p.drawImage(QRectF(art::kAnchor.x() - 70, art::kAnchor.y() - 10, 140, 24), shadow);
    p.drawImage(0, 0, body);
    return img;
}

// Covers the item with a tiling picture moved by (ox, oy) pixels. Tiles are whole pixels and
// meet edge to edge, so a see-through tile is blended once everywhere, seams included.
void tileSprites(std::vector<TrackSprite> &out, const QString &key, std::function<QImage()> make, QSizeF size,
                 double tileSize, double ox, double oy)
{
    const double tile = std::round(tileSize);
    if (tile < 8)
        return;
    const double sx = std::round(-std::fmod(std::fmod(ox, tile) + tile, tile));
    const double sy = std::round(-std::fmod(std::fmod(-oy, tile) + tile, tile));
    for (double y = sy; y < size.height(); y += tile)
        for (double x = sx; x < size.width(); x += tile)
            out.push_back({key, make, QRectF(x, y, tile, tile), false});
}

// A weather tile with a uniform veil under it, in one picture: the veil costs no blend of its own
// (over is associative, so this draws what veil-then-tile drew).
QImage overVeil(const QImage &tile, const QColor &veil)
{
    QImage img(tile.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(veil);
    QPainter p(&img);
    p.drawImage(0, 0, tile);
    return img;
}

// The own-horse tag: a rounded flag in the saddle colour with a star, pointing down at the horse.
// A dark rim and a light inner line keep it clear on grass, sky, snow and rain alike.
QImage ownMarkImage(const QColor &saddle)
{
    constexpr int w = 120, h = 150;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tag;
    tag.addRoundedRect(QRectF(8, 6, w - 16, 100), 22, 22);
    QPainterPath point;
    point.moveTo(w / 2.0 - 24, 96);
    point.lineTo(w / 2.0, h - 8);
    point.lineTo(w / 2.0 + 24, 96);
    point.closeSubpath();
    tag = tag.united(point);
    QColor fill = saddle.isValid() ? saddle : QColor(0xf4, 0xb7, 0x31);
    fill.setAlpha(255);
    p.setPen(QPen(QColor(0x14, 0x20, 0x2e), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(tag);
    p.setPen(QPen(QColor(0xff, 0xf6, 0xe0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tag);
    // The star, in whichever of ink or cream stands out on the saddle colour.
    const bool bright = Utils::ColorIsBright(fill);
    QPainterPath star;
    const QPointF c(w / 2.0, 56);
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? 15.0 : 36.0;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(bright ? QColor(0xff, 0xf6, 0xe0) : QColor(0x14, 0x20, 0x2e), 5, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(bright ? QColor(0x2b, 0x1d, 0x12) : QColor(0xff, 0xf6, 0xe0));
    p.drawPath(star);
    return img;
}

// Top of the horse in its frame: the highest row the gallop picture covers.
int horseTopRow()
{
    static const int top = [] {
        const QImage img = art::gallop(0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 128)
                    return y;
        return 0;
    }();
    return top;
}

} // namespace

QRectF RaceTrackItem::RunnerBox(const Races &races, const TrackRunner &r, QSizeF size)
{
    const double s = size.height() / races.camHeight;
    const double hs = horseScale;
    const double nose = (runnerLayerX + r.x - races.currentX) * s;
    const double ax = nose - noseOffset() * hs * s;
    const double ay = (kHalfHeight - (runnerLayerY + r.y)) * s;
    const double top = ay - (art::kAnchor.y() - horseTopRow()) * hs * s;
    // From the hind quarters (as far behind the hooves as the nose is ahead) to the nose.
    return QRectF(QPointF(2 * ax - nose, top), QPointF(nose, ay));
}

QPointF RaceTrackItem::MarkPoint(const Races &races, const TrackRunner &r, QSizeF size)
{
    // On the saddle, moving with it: a horse's head may stand higher than the horse behind's.
    const QRectF box = RunnerBox(races, r, size);
    const double k = horseScale * size.height() / races.camHeight; // screen pixels per frame pixel
    const QPointF c = r.running ? art::saddleCentre(art::Pose::Gallop, r.gallopFrame(art::gallopFrameCount()))
                                : art::saddleCentre(art::Pose::Standing, 0);
    return {box.center().x() + (c.x() - art::kAnchor.x()) * k,
            box.bottom() + (c.y() - art::kSaddleSize.height() / 2.0 - art::kAnchor.y()) * k};
}

void RaceTrackItem::AppendOwnMarks(std::vector<TrackSprite> &out, const Races &races, QSizeF size)
{
    const double s = size.height() / races.camHeight;
    // Scaled with the horses, but never smaller than a readable tag.
    const double w = std::max(28.0, 36 * s), h = w * 1.25;
    for (const auto &runner : races.runners) {
        const TrackRunner &r = *runner;
        if (!Races::IsPlayersRunner(r.runnerData))
            continue;
        const QPointF tip = MarkPoint(races, r, size);
        const QRectF rect(tip.x() - w / 2, tip.y() - h, w, h);
        if (rect.right() < 0 || rect.left() > size.width())
            continue;
        const QColor saddle = r.runnerData ? r.runnerData->col3 : QColor();
        out.push_back({QStringLiteral("ownMark/") + saddle.name(), [saddle] { return ownMarkImage(saddle); }, rect, false});
    }
}

float RaceTrackItem::noseOffset()
{
    static const float nose = [] {
        const QImage img = art::gallop(0);
        int right = art::kAnchor.x();
        for (int x = img.width() - 1; x > art::kAnchor.x(); --x) {
            bool any = false;
            for (int y = 0; y < img.height() && !any; ++y)
                any = qAlpha(img.pixel(x, y)) > 128;
            if (any) {
                right = x;
                break;
            }
        }
        return float(right - art::kAnchor.x());
    }();
    return nose;
}

RaceTrackItem::RaceTrackItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_gallop = new GallopLoop(this);
    Races *r = Races::instance();
    connect(r, &Races::frameChanged, this, &RaceTrackItem::onFrame);
    connect(r, &Races::raceSetUp, this, [this] {
        ++m_raceSerial;
        onFrame();
    });
    connect(r, &Races::phaseChanged, this, &RaceTrackItem::onFrame);
    connect(r, &Races::visibleChanged, this, &RaceTrackItem::syncWeatherHold);
    connect(WeatherController::instance(), &WeatherController::changed, this, &RaceTrackItem::syncWeatherHold);
    connect(WeatherController::instance(), &WeatherController::visibleChanged, this, &RaceTrackItem::syncWeatherHold);
    syncWeatherHold();
}

RaceTrackItem::~RaceTrackItem()
{
    FrameTicker::instance().wakeIn(this, -1);
}

bool RaceTrackItem::weatherFalls()
{
    const WeatherController *wc = WeatherController::instance();
    const int w = wc->isVisible() ? wc->weather : 0;
    return Races::instance()->isVisible() && w >= 1 && w <= 3;
}

// Falling weather is an animation of its own, so it asks for frames even while the field waits;
// when nothing else moves it is drawn at a calmer rate (the race itself runs every frame).
void RaceTrackItem::syncWeatherHold()
{
    FrameTicker::instance().wakeIn(this, weatherFalls() ? kWeatherFrameSeconds : -1);
}

void RaceTrackItem::onFrame()
{
    update();
    QRectF target;
    if (const int b = Races::instance()->photoBarrier(); b > 0 && size_t(b) <= Races::instance()->runners.size())
        target = RunnerBox(*Races::instance(), *Races::instance()->runners[size_t(b - 1)], size());
    if (target != m_photoTarget) {
        m_photoTarget = target;
        emit photoTargetChanged();
    }
    // A new field: its pictures are drawn in the background while it stands in the stalls.
    if (m_readyFor != m_raceSerial && height() > 0 && !Races::instance()->runners.empty())
        prepareField();
    if (weatherFalls()) // on its own beat: ticks for other reasons in between do not push it back
        FrameTicker::instance().wakeIn(this, kWeatherFrameSeconds, true);
    const Races *races = Races::instance();
    const GameSettings *gs = GameManager::current ? GameManager::current->gameSettings : nullptr;
    m_gallop->Sync(races->horsesRunning, races->isVisible() && (!gs || gs->gameSound));
}

void RaceTrackItem::geometryChange(const QRectF &g, const QRectF &old)
{
    QQuickItem::geometryChange(g, old);
    if (g.height() > 0 && g.width() > 0) {
        Races::instance()->setScreenAspect(float(g.width() / g.height()));
        CameraModes::layoutWidth = g.width();
    }
    update();
}

void RaceTrackItem::mousePressEvent(QMouseEvent *event)
{
    if (m_billboardRect.contains(event->position())) {
        Races::instance()->ClickBillboard();
        event->accept();
        return;
    }
    event->ignore();
}

// The landscape behind the runners: tiles, scenery, billboard, back fence, sign and finish post.
// Placed with originX (race-view x) at the item's left edge and kept where they meet the pixel
// range [left, right); with world set, the full-screen fallback tile is left to the caller.
void RaceTrackItem::AppendBackLayer(std::vector<TrackSprite> &out, const Races &races, QSizeF size, double originX,
                                    double left, double right, bool world)
{
    const double s = size.height() / races.camHeight; // pixels per scene unit
    const double cx = originX;
    auto sx = [&](double x) { return (x - cx) * s; };
    auto sy = [&](double worldY) { return (kHalfHeight - worldY) * s; };
    // A picture with its foot (bottom centre) at race-view x and world y.
    auto foot = [&](const QString &key, std::function<QImage()> make, QSizeF px, double x, double y, double scale = 1,
                    bool mirror = false) {
        const double w = px.width() * scale * s, h = px.height() * scale * s;
        const QRectF r(sx(x) - w / 2, sy(y) - h, w, h);
        if (r.right() < left || r.left() > right)
            return;
        out.push_back({key, std::move(make), r, mirror});
    };

    // Landscape tiles under the ground object.
    const int bgN = RaceBackground::currentBackground;
    if (bgN > 0) {
        for (const ScenePiece &t : RaceBackground::bg) {
            if (!t.exists)
                continue;
            const double x = races.groundX + t.x;
            const QRectF r(sx(x), 0, art::kTileSize.width() * s + 0.5, size.height());
            if (r.right() < left || r.left() > right)
                continue;
            out.push_back({QStringLiteral("tile/%1").arg(bgN), [bgN] { return art::backgroundTile(bgN); }, r, false});
        }
    } else if (!world) {
        out.push_back({QStringLiteral("tile/1"), [] { return art::backgroundTile(1); },
                       QRectF(0, 0, size.width(), size.height()), false});
    }

    // Scenery: the back layer, then the front layer.
    auto pieces = [&](const auto &pool) {
        for (const ScenePiece &p : pool) {
            if (!p.exists || p.x == RaceBackground::parkedX)
                continue;
            const int n = p.name.mid(7).toInt();
            const QSize px = scenerySize(n);
            if (px.isEmpty())
                continue;
            // Drawn in 5 % steps of size, so a handful of textures serve every placement.
            const double scale = std::round(std::abs(p.scaleY) * 20) / 20;
            foot(QStringLiteral("scenery/%1").arg(n), [n] { return art::scenery(n); }, px, p.x, sceneryY + p.y, scale,
                 p.scaleX < 0);
        }
    };
    pieces(RaceBackground::scenPool1);
    pieces(RaceBackground::scenPool2);

    // The billboard in the free stretch after the start.
    const int bb = races.billboard;
    foot(QStringLiteral("billboard/%1").arg(bb), [bb] { return art::billboard(bb); }, art::kBillboardSize, billboardX,
         backFenceFootY + 14, billboardScale);

    // The back fence along the far rail, tiled.
    const int fence = std::clamp(RaceBackground::fence, 0, 2);
    const double fenceW = art::kTileSize.width();
    for (double x = std::floor((cx + left / s) / fenceW) * fenceW; sx(x) < right; x += fenceW)
        foot(QStringLiteral("fenceBack/%1").arg(fence), [fence] { return art::fenceBack(fence); }, QSizeF(fenceW, 50),
             x + fenceW / 2, backFenceFootY);

    // The distance sign.
    const SignPost &sign = RaceBackground::signPost;
    if (sign.x != RaceBackground::parkedX) {
        const int st = sign.sprite, num = sign.text.toInt();
        foot(QStringLiteral("sign/%1/%2").arg(st).arg(num), [st, num] { return art::signPost(st, num); }, QSizeF(70, 130),
             sign.x, backFenceFootY - 4);
    }

    // The finish post and line: drawn tile-high from the top of the screen.
    if (races.race) {
        const double fx = races.finishLineX;
        const QRectF r(sx(fx) - 20 * s, 0, 40 * s, size.height());
        if (r.right() >= left && r.left() <= right)
            out.push_back({QStringLiteral("finish"), [] { return art::finishPost(); }, r, false});
    }
}

std::vector<TrackSprite> RaceTrackItem::BuildFrame(const Races &races, QSizeF size, double time) const
{
    std::vector<TrackSprite> out;
    out.reserve(96);
    if (size.isEmpty())
        return out;
    AppendBackLayer(out, races, size, races.currentX, 0, size.width(), false);
    AppendFrontLayer(out, races, size, time);
    return out;
}

// Runners, gates, the front fence and the weather: everything that moves against the landscape.
void RaceTrackItem::AppendFrontLayer(std::vector<TrackSprite> &out, const Races &races, QSizeF size, double time)
{
    const double s = size.height() / races.camHeight; // pixels per scene unit
    const double cx = races.currentX;
    const double W = size.width();
    auto sx = [&](double x) { return (x - cx) * s; };
    auto sy = [&](double worldY) { return (kHalfHeight - worldY) * s; };
    auto foot = [&](const QString &key, std::function<QImage()> make, QSizeF px, double x, double y, double scale = 1,
                    bool mirror = false) {
        const double w = px.width() * scale * s, h = px.height() * scale * s;
        const QRectF r(sx(x) - w / 2, sy(y) - h, w, h);
        if (r.right() < 0 || r.left() > W)
            return;
        out.push_back({key, std::move(make), r, mirror});
    };
    const int fence = std::clamp(RaceBackground::fence, 0, 2);
    const double fenceW = art::kTileSize.width();

    // Runners in drawing order (barrier 1 at the back), each with its shadow and stall gate.
    const double hs = horseScale;
    const double fw = art::kFrameWidth * hs * s, fh = art::kFrameHeight * hs * s;
    const double nose = noseOffset() * hs;
    for (size_t i = 0; i < races.runners.size(); ++i) {
        const TrackRunner &r = *races.runners[i];
        const double ax = sx(runnerLayerX + r.x - nose), ay = sy(runnerLayerY + r.y);
        if (ax + fw < 0 || ax - fw > W)
            continue;
        art::Pose pose = art::Pose::Gallop;
        int frame = 0;
        if (r.running) {
            frame = r.gallopFrame(art::gallopFrameCount());
        } else {
            pose = r.eyesOpen() ? art::Pose::Standing : art::Pose::Blinking;
        }
        const TrackRunner *rp = &r; // the picture is made within this frame, while the runner lives
        const QRectF rect(ax - art::kAnchor.x() * hs * s, ay - art::kAnchor.y() * hs * s, fw, fh);
        QString key = QStringLiteral("runner/");
        key += r.artKey;
        key += QLatin1Char('/');
        key += QString::number(int(pose) * 100 + frame);
        out.push_back({std::move(key), [rp, pose, frame] { return runnerWithShadow(rp->artLook, pose, frame); }, rect, false,
                       [rp, pose, frame] {
                           return art::runnerFrameIfReady(rp->artLook, pose, frame).isNull()
                               ? QImage()
                               : runnerWithShadow(rp->artLook, pose, frame);
                       }});
        if (r.hasFinchos()) {
            const bool fly = r.finchosAnim.state == QLatin1String("Fly");
            const int bf = fly ? int(r.finchosAnim.normalizedTime * art::birdFlyFrameCount()) % art::birdFlyFrameCount() : 0;
            const QPoint perch = art::birdPerch();
            const double bx = ax + ((perch.x() - art::kAnchor.x()) + (r.finchosX - 135)) * hs * s;
            const double by = ay + ((perch.y() - art::kAnchor.y()) - (r.finchosY - 174)) * hs * s;
            const double bw = art::kBirdSize.width() * hs * s, bh = art::kBirdSize.height() * hs * s;
            out.push_back({fly ? QStringLiteral("birdFly/%1").arg(bf) : QStringLiteral("birdStand"),
                           [fly, bf] { return fly ? art::birdFly(bf) : art::birdStand(); }, QRectF(bx - bw / 2, by - bh, bw, bh),
                           r.finchosFlipped});
        }
        if (i < races.gates.size()) {
            const bool open = races.gates[i].open;
            const double gx = runnerLayerX + 150 - 16.75 * double(i) + 20 * hs;
            const double gw = art::kGateSize.width() * hs * s, gh = art::kGateSize.height() * hs * s;
            const QRectF g(sx(gx) - gw / 2, sy(runnerLayerY + 26 - 26.8 * double(i)) - gh + 4 * s, gw, gh);
            if (g.right() >= 0 && g.left() <= W)
                out.push_back({open ? QStringLiteral("gate/open") : QStringLiteral("gate/closed"),
                               [open] { return art::gate(open); }, g, false});
        }
    }

    // The front fence along the near rail.
    for (double x = std::floor(cx / fenceW) * fenceW; sx(x) < W; x += fenceW)
        foot(QStringLiteral("fenceFront/%1").arg(fence), [fence] { return art::fenceFront(fence); }, QSizeF(fenceW, 90),
             x + fenceW / 2, -kHalfHeight - 30);

    // Weather over everything.
    const WeatherController *wc = WeatherController::current;
    if (wc && wc->isVisible()) {
        const double uvX = races.viewX * -0.001;
        switch (wc->weather) {
        case 1: {
            const int dark = int(std::clamp((wc->darkMultiplier - 1.0) * 110 + 30, 0.0, 160.0));
            const double dir = wc->direction;
            const double fall = time * (500 + 500 * wc->speed) * s / 2;
            const double drift = std::tan(dir * std::numbers::pi / 180) * fall;
            tileSprites(out, QStringLiteral("rain/%1/%2").arg(dir).arg(dark),
                        [dir, dark] { return overVeil(art::rainTexture(dir), QColor(20, 30, 50, dark)); }, size, 256 * s,
                        -drift, fall);
            break;
        }
        case 2: {
            const double fs = wc->size, density = wc->density;
            const double ox = (uvX + time * wc->speed * 0.05) * W;
            const double tile = std::max(W, size.height()) * 0.9;
            tileSprites(out, QStringLiteral("fog/%1/%2").arg(fs).arg(density),
                        [fs, density] { return withOpacity(art::fogTexture(fs), density); }, size, tile, ox, 0);
            break;
        }
        case 3: {
            const double fall = time * wc->speed * 14 * s;
            const double ox = uvX * W + wc->direction * fall;
            tileSprites(out, QStringLiteral("snowVeiled"), [] { return overVeil(art::snowTexture(), QColor(230, 240, 255, 30)); },
                        size, 256 * s * 0.6, ox * 0.5, fall * 0.5);
            tileSprites(out, QStringLiteral("snow"), [] { return art::snowTexture(); }, size, 256 * s, ox, fall);
            break;
        }
        case 4:
        case 5: {
            const QColor top = wc->topColor, bottom = wc->bottomColor;
            out.push_back({QStringLiteral("tint/%1/%2").arg(top.name(QColor::HexArgb), bottom.name(QColor::HexArgb)),
                           [top, bottom] { return verticalGradient(top, bottom); }, QRectF(0, 0, W, size.height()), false});
            break;
        }
        default:
            break;
        }
    }
    AppendOwnMarks(out, races, size);
}

// A picture made ready for the software renderer: already at its size on screen (so drawing it
// is a plain copy, not a scaled one), mirrored in advance, and opaque where it has no alpha.
static QImage PreparedImage(const QImage &src, QSize px, bool mirror)
{
    QImage img = src.size() == px ? src : src.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirror)
        img = img.mirrored(true, false);
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool opaque = true;
    for (int y = 0; y < img.height() && opaque; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
    }
    if (opaque)
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

// The texture of a prepared picture, its fully transparent edges cut off.
// The part of a prepared picture that shows: its fully transparent edges cut off (null: nothing).
static QImage CutImage(const QImage &img, QRect *at)
{
    *at = QRect();
    if (img.isNull())
        return {};
    QRect box = img.rect();
    if (img.hasAlphaChannel()) {
        const int w = img.width(), h = img.height();
        int l = w, r = -1, t = h, b = -1;
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            int x0 = 0;
            while (x0 < w && qAlpha(line[x0]) == 0)
                ++x0;
            if (x0 == w)
                continue;
            int x1 = w - 1;
            while (qAlpha(line[x1]) == 0)
                --x1;
            l = std::min(l, x0);
            r = std::max(r, x1);
            t = std::min(t, y);
            b = y;
        }
        if (r < 0)
            return {};
        box = QRect(QPoint(l, t), QPoint(r, b));
    }
    *at = box;
    return box == img.rect() ? img : img.copy(box);
}

RaceTrackItem::BlinkPatches RaceTrackItem::MakeBlinkPatches(const QImage &open, const QImage &shut)
{
    BlinkPatches out;
    if (open.size() != shut.size() || open.format() != shut.format() || open.depth() != 32)
        return out;
    int l = open.width(), r = -1, t = open.height(), b = -1;
    for (int y = 0; y < open.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(open.constScanLine(y));
        const QRgb *c = reinterpret_cast<const QRgb *>(shut.constScanLine(y));
        for (int x = 0; x < open.width(); ++x)
            if (a[x] != c[x]) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = y;
            }
    }
    if (r < 0)
        return out;
    const QRect box(QPoint(l, t), QPoint(r, b));
    // Drawn over the open picture, a patch shows exactly its own pixels only where it is opaque.
    for (const QImage *img : {&open, &shut})
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img->constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x)
                if (qAlpha(line[x]) != 255)
                    return out;
        }
    // Kept with an alpha channel although opaque: an opaque picture would cut holes in the
    // renderer's repaint of everything under it, and a clip of many rectangles is its slow path.
    out.open = open.copy(box);
    out.shut = shut.copy(box);
    out.at = box;
    return out;
}

static TrackRootNode::Cut CutPicture(QQuickWindow *win, const QImage &img)
{
    QRect at;
    const QImage cut = CutImage(img, &at);
    if (cut.isNull())
        return {};
    return {win->createTextureFromImage(cut), at};
}

static TrackRootNode::Cut TextureOf(QQuickWindow *win, const RaceTrackItem::ReadyPicture &ready)
{
    return ready.image.isNull() ? TrackRootNode::Cut{} : TrackRootNode::Cut{win->createTextureFromImage(ready.image), ready.at};
}

QString RaceTrackItem::runnerTextureKey(const QString &artKey, art::Pose pose, int frame, QSize px)
{
    return QStringLiteral("runner/") + artKey + QLatin1Char('/') + QString::number(int(pose) * 100 + frame)
        + QLatin1Char('@') + QString::number(px.width()) + QLatin1Char('x') + QString::number(px.height());
}

// Every picture of the field as its textures want it (shadowed, at its size on screen, cut), made
// on a worker while the field stands in the stalls; the frame only wraps them in textures.
void RaceTrackItem::prepareField()
{
    const Races *races = Races::instance();
    auto ready = std::make_shared<ReadyPictures>();
    m_ready = ready;
    m_readyFor = m_raceSerial;
    QList<art::RunnerLook> looks;
    std::vector<std::pair<QString, art::RunnerLook>> field;
    for (const auto &runner : races->runners) {
        looks << runner->artLook;
        field.emplace_back(runner->artKey, runner->artLook);
    }
    const double ps = height() / races->camHeight * horseScale;
    const QSize px(qMax(1, qRound(art::kFrameWidth * ps)), qMax(1, qRound(art::kFrameHeight * ps)));
    art::prepareRunnerFramesAsync(looks, [ready, field, px] {
        auto one = [&](const QString &artKey, const art::RunnerLook &look, art::Pose pose, int frame) {
            ReadyPicture pic;
            pic.image = CutImage(PreparedImage(runnerWithShadow(look, pose, frame), px, false), &pic.at);
            QMutexLocker lock(&ready->mutex);
            ready->pictures.insert(runnerTextureKey(artKey, pose, frame, px), std::move(pic));
        };
        for (const auto &[artKey, look] : field) {
            const QImage open = PreparedImage(runnerWithShadow(look, art::Pose::Standing, 0), px, false);
            const QImage shut = PreparedImage(runnerWithShadow(look, art::Pose::Blinking, 0), px, false);
            ReadyPicture a, b;
            a.image = CutImage(open, &a.at);
            b.image = CutImage(shut, &b.at);
            BlinkPatches patches = MakeBlinkPatches(open, shut);
            QMutexLocker lock(&ready->mutex);
            ready->pictures.insert(runnerTextureKey(artKey, art::Pose::Standing, 0, px), std::move(a));
            ready->pictures.insert(runnerTextureKey(artKey, art::Pose::Blinking, 0, px), std::move(b));
            if (!patches.at.isEmpty()) {
                const QString stem = QStringLiteral("runner/") + artKey;
                const QString at = QStringLiteral("@%1x%2").arg(px.width()).arg(px.height());
                ready->pictures.insert(stem + QStringLiteral("/blink0") + at, {patches.open, patches.at});
                ready->pictures.insert(stem + QStringLiteral("/blink1") + at, {patches.shut, patches.at});
            }
        }
        for (const auto &[artKey, look] : field)
            for (int f = 0; f < art::gallopFrameCount(); ++f)
                one(artKey, look, art::Pose::Gallop, f);
        QMutexLocker lock(&ready->mutex);
        ready->done = true;
    });
}

QSGNode *RaceTrackItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<TrackRootNode *>(old);
    if (!root)
        root = new TrackRootNode;
    QQuickWindow *win = window();
    if (!win)
        return root;
    // Textures are made for one screen scale; a new size starts a new set.
    if (root->forHeight != height()) {
        for (QSGImageNode *n : root->nodes) {
            root->removeChildNode(n);
            delete n;
        }
        root->nodes.clear();
        root->dropTextures();
        root->dropColumns();
        root->forHeight = height();
        root->gallopReady = -1;
    }

    // Each race brings new looks: the last race's runner pictures go, so a long session does
    // not keep every field it ever showed.
    if (root->forRace != m_raceSerial) {
        // The nodes go first: none may be left holding a texture that is deleted.
        for (QSGImageNode *n : root->nodes) {
            root->removeChildNode(n);
            delete n;
        }
        root->nodes.clear();
        for (auto it = root->textures.begin(); it != root->textures.end();) {
            if (it.key().startsWith(QLatin1String("runner/"))) {
                delete it.value().texture;
                it = root->textures.erase(it);
            } else {
                ++it;
            }
        }
        root->dropColumns(); // a new race may bring a new landscape
        root->forRace = m_raceSerial;
    }

    const Races &races = *Races::instance();
    const QSizeF sz = size();
    std::vector<std::pair<QSGTexture *, QRectF>> draws;
    draws.reserve(96);
    std::vector<QSGTexture *> retired;
    size_t landscapeDraws = 0; // the first draws: the landscape under everything

    // Turns a sprite into its texture, made the first time its picture is seen at this size.
    const bool deferring = deferUnreadyRunners
        && (races.phase == Races::Phase::Waiting || races.phase == Races::Phase::CountingDown
            || races.phase == Races::Phase::Fetching);
    int newRunnerTextures = 0;
    bool unready = false;
    const std::shared_ptr<ReadyPictures> ready = m_ready;
    QString key;
    auto cutFor = [&](const TrackSprite &sp, QSize px) -> const TrackRootNode::Cut * {
        key = sp.key;
        key += QLatin1Char('@');
        key += QString::number(px.width());
        key += QLatin1Char('x');
        key += QString::number(px.height());
        if (sp.mirror)
            key += QLatin1Char('m');
        auto it = root->textures.find(key);
        if (it == root->textures.end() && sp.peek && ready) {
            QMutexLocker lock(&ready->mutex);
            const auto r = ready->pictures.constFind(key);
            if (r != ready->pictures.cend())
                it = root->textures.insert(key, TextureOf(win, *r));
        }
        if (it == root->textures.end()) {
            QImage img;
            if (sp.peek && deferring) {
                // While the worker makes the field's pictures, the frame makes none itself.
                bool working = false;
                if (ready) {
                    QMutexLocker lock(&ready->mutex);
                    working = !ready->done;
                }
                if (working || newRunnerTextures >= kRunnerTexturesPerFrame) {
                    unready = true;
                    return nullptr;
                }
                img = sp.peek();
                if (img.isNull()) {
                    unready = true;
                    return nullptr;
                }
                ++newRunnerTextures;
            } else if (sp.make) {
                img = sp.make();
            }
            if (img.isNull())
                return nullptr;
            it = root->textures.insert(key, CutPicture(win, PreparedImage(img, px, sp.mirror)));
        }
        return it->texture ? &*it : nullptr; // an empty picture draws nothing
    };
    auto pixelSize = [](const QRectF &r) { return QSize(qMax(1, qRound(r.width())), qMax(1, qRound(r.height()))); };
    // A texture already made, or made ready on the worker (null: neither).
    auto known = [&](const QString &k) -> const TrackRootNode::Cut * {
        auto it = root->textures.find(k);
        if (it == root->textures.end() && ready) {
            QMutexLocker lock(&ready->mutex);
            const auto r = ready->pictures.constFind(k);
            if (r == ready->pictures.cend())
                return nullptr;
            it = root->textures.insert(k, TextureOf(win, *r));
        }
        return it != root->textures.end() && it->texture ? &*it : nullptr;
    };
    // A standing runner is its eyes-open picture and, over it, a small patch of its eyes open or
    // shut: a blink then repaints the eyes alone, not the whole horse.
    auto blinkParts = [&](const TrackSprite &sp, QSize px, const TrackRootNode::Cut *&body,
                          const TrackRootNode::Cut *&patch) {
        if (!useBlinkPatches || !sp.key.startsWith(QLatin1String("runner/")))
            return false;
        const bool shut = sp.key.endsWith(QLatin1String("/100"));
        if (!shut && !sp.key.endsWith(QLatin1String("/0")))
            return false;
        const QString stem = sp.key.left(sp.key.lastIndexOf(QLatin1Char('/')));
        const QString at = QStringLiteral("@%1x%2").arg(px.width()).arg(px.height());
        body = known(stem + QStringLiteral("/0") + at);
        patch = body ? known(stem + (shut ? QStringLiteral("/blink1") : QStringLiteral("/blink0")) + at) : nullptr;
        return body && patch;
    };
    auto plain = [&](const std::vector<TrackSprite> &sprites) {
        for (const TrackSprite &sp : sprites) {
            const QSize px = pixelSize(sp.rect);
            const TrackRootNode::Cut *body = nullptr, *patch = nullptr;
            if (blinkParts(sp, px, body, patch)) {
                const QPointF origin(std::round(sp.rect.x()), std::round(sp.rect.y()));
                draws.emplace_back(body->texture, QRectF(body->at).translated(origin));
                draws.emplace_back(patch->texture, QRectF(patch->at).translated(origin));
                continue;
            }
            if (const TrackRootNode::Cut *cut = cutFor(sp, px))
                draws.emplace_back(cut->texture,
                                   QRectF(cut->at).translated(std::round(sp.rect.x()), std::round(sp.rect.y())));
        }
    };

    if (!sz.isEmpty()) {
        const double s = sz.height() / races.camHeight;
        const double colW = RaceBackground::tileWidth;
        // Columns sit on the world's pixel grid, so their contents do not change as the camera moves.
        auto colLeft = [&](qint64 k) { return std::round(double(k) * colW * s); };
        const double camPx = std::round(races.currentX * s);
        const qint64 first = qint64(std::floor(races.currentX / colW));
        const qint64 last = qint64(std::floor((races.currentX + sz.width() / s) / colW));

        std::vector<TrackSprite> back;
        if (RaceBackground::currentBackground <= 0) {
            AppendBackLayer(back, races, sz, races.currentX, 0, sz.width(), false);
            back.resize(std::min<size_t>(back.size(), 1)); // the full-screen tile alone, under the columns
            plain(back);
            back.clear();
        }
        AppendBackLayer(back, races, sz, 0, colLeft(first), colLeft(last + 1), true);

        std::vector<TrackRootNode::Column> kept;
        QString content;
        for (qint64 k = first; k <= last; ++k) {
            const double l = colLeft(k), r = colLeft(k + 1);
            const int w = int(r - l), h = qMax(1, qRound(sz.height()));
            if (w <= 0)
                continue;
            // What falls in this column, each piece where it is drawn.
            std::vector<std::pair<const TrackSprite *, QRect>> parts;
            content.clear();
            for (const TrackSprite &sp : back) {
                if (sp.rect.right() < l || sp.rect.left() > r)
                    continue;
                const QSize px = pixelSize(sp.rect);
                const QRect at(QPoint(int(std::round(sp.rect.x()) - l), int(std::round(sp.rect.y()))), px);
                if (at.right() < 0 || at.left() >= w)
                    continue;
                parts.emplace_back(&sp, at);
                content += sp.key;
                content += QStringLiteral("@%1x%2%3:%4,%5;")
                               .arg(px.width())
                               .arg(px.height())
                               .arg(sp.mirror ? QStringLiteral("m") : QString())
                               .arg(at.x())
                               .arg(at.y());
            }
            TrackRootNode::Column col;
            auto found = std::find_if(root->columns.begin(), root->columns.end(),
                                      [k](const TrackRootNode::Column &c) { return c.index == k; });
            if (found != root->columns.end()) {
                col = *found;
                found->texture = nullptr; // moved to kept
            }
            if (!col.texture || col.content != content) {
                QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                {
                    QPainter p(&img);
                    for (const auto &[sp, at] : parts) {
                        QString imageKey = sp->key + QStringLiteral("@%1x%2").arg(at.width()).arg(at.height());
                        if (sp->mirror)
                            imageKey += QLatin1Char('m');
                        auto it = root->backImages.find(imageKey);
                        if (it == root->backImages.end()) {
                            const QImage src = sp->make ? sp->make() : QImage();
                            it = root->backImages.insert(imageKey, src.isNull() ? QImage()
                                                                                : PreparedImage(src, at.size(), sp->mirror));
                        }
                        if (!it->isNull())
                            p.drawImage(at.topLeft(), *it);
                    }
                }
                if (col.texture)
                    retired.push_back(col.texture);
                col.index = k;
                col.content = content;
                col.texture = win->createTextureFromImage(PreparedImage(img, img.size(), false));
            }
            draws.emplace_back(col.texture, QRectF(l - camPx, 0, w, h));
            kept.push_back(std::move(col));
        }
        // Columns out of view go; their pieces stay ready for the next ones.
        for (TrackRootNode::Column &c : root->columns)
            if (c.texture)
                retired.push_back(c.texture);
        root->columns = std::move(kept);

        landscapeDraws = draws.size();
        std::vector<TrackSprite> front;
        front.reserve(64);
        AppendFrontLayer(front, races, sz, m_time);
        plain(front);
    }
    m_time = FrameTicker::instance().frameTime();

    size_t used = 0;
    double changed = 0; // pixels to repaint for the pictures that changed
    for (const auto &[tex, rect] : draws) {
        if (used < root->nodes.size()) {
            QSGImageNode *node = root->nodes[used];
            if (node->texture() != tex || node->rect() != rect)
                changed += node->rect().width() * node->rect().height() + rect.width() * rect.height();
            if (node->texture() != tex)
                node->setTexture(tex);
            if (node->rect() != rect)
                node->setRect(rect);
        } else {
            changed += rect.width() * rect.height();
            // A node joins the graph only once it has its texture: the renderer reads it at once.
            QSGImageNode *node = win->createImageNode();
            node->setOwnsTexture(false);
            node->setTexture(tex);
            node->setFiltering(QSGTexture::Nearest);
            node->setRect(rect);
            root->appendChildNode(node);
            root->nodes.push_back(node);
        }
        ++used;
    }
    // Much changed (a running field): the whole landscape is repainted. The software renderer
    // would otherwise repaint it under a clip of many rectangles, which goes through its slow span
    // path (split across threads) and costs more than one plain full copy.
    if (changed > kPartialRepaintShare * sz.width() * sz.height())
        for (size_t i = 0; i < std::min(landscapeDraws, used); ++i)
            root->nodes[i]->markDirty(QSGNode::DirtyMaterial);
    while (root->nodes.size() > used) {
        QSGImageNode *n = root->nodes.back();
        root->nodes.pop_back();
        root->removeChildNode(n);
        delete n;
    }
    qDeleteAll(retired); // no node holds them any more
    // While the field waits in its stalls, its gallop pictures are made a few per frame, so the
    // start itself does not stutter making all of them at once.
    if ((races.phase == Races::Phase::Waiting || races.phase == Races::Phase::CountingDown) && root->gallopReady != m_raceSerial) {
        const double ps = height() / races.camHeight * horseScale;
        const QSize px(qMax(1, qRound(art::kFrameWidth * ps)), qMax(1, qRound(art::kFrameHeight * ps)));
        int budget = 3;
        for (size_t i = 0; i < races.runners.size() && budget > 0; ++i) {
            const TrackRunner &r = *races.runners[i];
            for (int f = 0; f < art::gallopFrameCount() && budget > 0; ++f) {
                const QString k = runnerTextureKey(r.artKey, art::Pose::Gallop, f, px);
                if (root->textures.contains(k))
                    continue;
                bool working = false;
                if (ready) {
                    QMutexLocker lock(&ready->mutex);
                    const auto pic = ready->pictures.constFind(k);
                    if (pic != ready->pictures.cend()) { // made on the worker: only wrapped here
                        root->textures.insert(k, TextureOf(win, *pic));
                        continue;
                    }
                    working = !ready->done;
                }
                if (deferUnreadyRunners && working) {
                    unready = true; // still being drawn in the background
                    continue;
                }
                const QImage img = runnerWithShadow(r.artLook, art::Pose::Gallop, f);
                if (!img.isNull())
                    root->textures.insert(k, CutPicture(win, PreparedImage(img, px, false)));
                --budget;
            }
        }
        if (budget > 0 && !unready)
            root->gallopReady = m_raceSerial; // every gallop picture made
    }
    if (unready) // another look soon: the pictures left out are on their way
        QMetaObject::invokeMethod(this, [this] { FrameTicker::instance().wakeIn(this, 0.03, true); }, Qt::QueuedConnection);
    // The billboard's place on screen, for touches.
    const double s = height() / races.camHeight * billboardScale;
    const QRectF bb((billboardX - races.currentX) * s / billboardScale - art::kBillboardSize.width() * s / 2,
                    (kHalfHeight - (backFenceFootY + 14)) * s / billboardScale - art::kBillboardSize.height() * s,
                    art::kBillboardSize.width() * s, art::kBillboardSize.height() * s);
    if (bb != m_billboardRect) {
        m_billboardRect = bb;
        QMetaObject::invokeMethod(this, &RaceTrackItem::framed, Qt::QueuedConnection);
    }
    return root;
}

} // namespace qm
