/*
 * Composes the town picture from a seasonal base and one sprite per place, then paints it into the
 * item. A single table ties each place to its drawing function and feeds the lookups, the sprites
 * and the full picture. Base and PlaceSprite fill static caches on first use, and Render combines
 * them into a fresh image. The item keeps that image and a blurred copy until the season or the
 * list of open places changes.
 */
#include "world/MapPicture.h"

#include <algorithm>
#include <functional>
#include <map>

#include <QPainter>

#include "platform/Log.h"
#include "world/MapPictureArt.h"

namespace qm {

namespace {

using namespace mapart;
using SpriteFn = std::function<void(QPainter &, QSizeF, bool snow)>;

struct PlaceArt
{
    MapPicture::Place place;
    SpriteFn draw;
};

// Table order is also paint order in Render, so where two sprites overlap the later entry lies on
// top. The table is static, which keeps the pointers handed out by findArt and FindPlace valid.
const std::vector<PlaceArt> &placeArt()
{
    static const std::vector<PlaceArt> art = {
        {{"Races", "Races", QRectF(1330, 290, 580, 640), QPointF(1620, 560)}, drawRaces},
        {{"RaceList", "Race List", QRectF(1228, 600, 106, 116), QPointF(1281, 726)}, drawRaceList},
        {{"VuruZuRidav", "Vuru zu Ridav", QRectF(1385, 56, 240, 210), QPointF(1505, 274)}, drawHallOfFame},
        {{"CityHall", "City Hall", QRectF(700, 72, 260, 240), QPointF(830, 318)}, drawCityHall},
        {{"ScienceLab", "Science Lab", QRectF(330, 96, 210, 200), QPointF(435, 302)}, drawScienceLab},
        {{"Shop", "Shop", QRectF(955, 250, 160, 150), QPointF(1030, 404)}, drawShop},
        {{"Blacksmith", "Blacksmith", QRectF(540, 392, 170, 160), QPointF(625, 560)}, drawBlacksmith},
        {{"Stables", "Stables", QRectF(150, 330, 260, 200), QPointF(270, 536)}, drawStables},
        {{"Market", "Market", QRectF(650, 650, 270, 160), QPointF(785, 818)}, drawMarket},
        {{"StudFarm", "Stud Farm", QRectF(330, 640, 240, 180), QPointF(440, 826)}, drawStudFarm},
        {{"Airport", "Airport", QRectF(40, 862, 640, 186), QPointF(420, 1014)}, drawAirport},
    };
    return art;
}

const PlaceArt *findArt(const QString &key)
{
    for (const PlaceArt &a : placeArt())
        if (a.place.key == key)
            return &a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

MapPicture::MapPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // An opaque item must cover its whole bounds in paint, which is why the surround is filled
    // whenever the picture leaves bands.
    setOpaquePainting(true);
}

QSizeF MapPicture::PictureSize()
{
    return QSizeF(PW, PH);
}

const std::vector<MapPicture::Place> &MapPicture::Places()
{
    static const std::vector<Place> places = [] {
        std::vector<Place> out;
        for (const PlaceArt &a : placeArt())
            out.push_back(a.place);
        return out;
    }();
    return places;
}

const MapPicture::Place *MapPicture::FindPlace(const QString &key)
{
    const PlaceArt *a = findArt(key);
    return a ? &a->place : nullptr;
}

const QImage &MapPicture::Base(bool december)
{
    static QImage cache[2];
    QImage &img = cache[december ? 1 : 0];
    if (img.isNull()) {
        qCDebug(lcWorld) << "map: drawing the town" << (december ? "under snow" : "");
        std::vector<QRectF> keepClear;
        for (const PlaceArt &a : placeArt())
            keepClear.push_back(a.place.area);
        img = makeBase(december, keepClear);
    }
    return img;
}

const QImage &MapPicture::PlaceSprite(const QString &key, bool december, bool closed)
{
    // Callers get references into this cache. A std::map keeps them valid when more sprites are
    // inserted, which a vector or a hash that moves its elements would not.
    static std::map<QString, QImage> cache;
    static const QImage none;
    const PlaceArt *a = findArt(key);
    if (!a)
        return none;
    const QString id = key + (december ? "/snow" : "/green") + (closed ? "/closed" : "/open");
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    QImage img;
    if (closed) {
        // Builds on the open sprite, caching it as well: asking for "Shop/snow/closed" first
        // creates "Shop/snow/open".
        img = greyed(PlaceSprite(key, december, false));
    } else {
        const QSizeF s = a->place.area.size();
        // Room around the area for shadows, smoke and flags that spill over its edges.
        img = QImage(int(s.width()) + 80, int(s.height()) + 80, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Moves the origin past the margin, so a drawing function works from its area's top-left
        // corner. The shop, 160 by 150, gets an image of 240 by 230.
        p.translate(40, 40);
        a->draw(p, s, december);
        p.end();
    }
    return cache.emplace(id, std::move(img)).first->second;
}

QImage MapPicture::Render(bool december, const QStringList &openPlaces)
{
    QImage img = Base(december).copy();
    QPainter p(&img);
    for (const PlaceArt &a : placeArt()) {
        const bool closed = !openPlaces.contains(a.place.key);
        // Takes the sprite's margin of 40 off again: the shop's area starts at (955, 250), its
        // image at (915, 210).
        p.drawImage(a.place.area.topLeft() - QPointF(40, 40), PlaceSprite(a.place.key, december, closed));
    }
    if (december) {
        // Snowfall comes after the sprites, so the flakes also fall in front of the buildings.
        p.setRenderHint(QPainter::Antialiasing);
        drawSnowfall(p);
    }
    p.end();
    return img;
}

void MapPicture::setPictureRect(const QRectF &r)
{
    // A new rectangle just moves or scales the finished picture, so m_dirty stays as it is and
    // resizing costs no redraw.
    if (m_pictureRect == r)
        return;
    m_pictureRect = r;
    emit pictureRectChanged();
    update();
}

void MapPicture::setDecember(bool d)
{
    if (m_december == d)
        return;
    m_december = d;
    m_dirty = true;
    emit decemberChanged();
    update();
}

void MapPicture::setOpenPlaces(const QStringList &open)
{
    // The comparison respects order, so the same keys in another order trigger a redraw.
    if (m_open == open)
        return;
    m_open = open;
    m_dirty = true;
    emit openPlacesChanged();
    update();
}

void MapPicture::paint(QPainter *painter)
{
    if (m_dirty) {
        m_picture = Render(m_december, m_open);
        m_blurred = softened(m_picture);
        m_dirty = false;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF all = boundingRect();
    const QRectF pic = m_pictureRect.isEmpty() ? all : m_pictureRect;
    if (!pic.contains(all)) {
        // Cover the whole item around the picture's centre, then dim it.
        const double s = std::max(all.width() / pic.width(), all.height() / pic.height());
        // With an item of 1000 by 800 and a picture of 1000 by 500 centred in it, s is 1.6 and the
        // cover 1600 by 800. It reaches all edges because both share a centre.
        QRectF cover(0, 0, pic.width() * s, pic.height() * s);
        cover.moveCenter(pic.center());
        painter->drawImage(cover, m_blurred);
        painter->fillRect(all, QColor(10, 24, 12, m_december ? 90 : 120));
        // A soft drop shadow lifts the town off its surround.
        painter->setBrush(Qt::NoBrush);
        // Ten one-unit frames grow outwards while their alpha falls from 24 to 6.
        for (int i = 1; i <= 10; ++i) {
            painter->setPen(QPen(QColor(0, 0, 0, 26 - 2 * i), 1));
            painter->drawRect(pic.adjusted(-i, -i, i - 1, i - 1));
        }
    }
    painter->drawImage(pic, m_picture);
}

} // namespace qm
