/*
 * Paints a country's generated map into a rounded rectangle, coloured through one of four
 * 256-entry colour strips. The setters do no drawing: they mark the cached image stale and ask for
 * a repaint. The next paint with a non-empty name has Draw generate the map and recolour it
 * through Palette, and later paints reuse that image until the name or id changes.
 */
#include "world/CountryMapPicture.h"

#include <array>

#include <QPainter>
#include <QPainterPath>

#include "model/CountryData.h"
#include "platform/SpriteEffects.h"

namespace qm {

namespace {

struct Stop
{
    int at; // palette index (map height 0..255)
    QRgb rgb;
};

// Sea, shore, lowland, upland, peaks: a strip blended between stops.
QImage strip(std::initializer_list<Stop> stops)
{
    QImage img(256, 1, QImage::Format_ARGB32);
    const std::vector<Stop> s(stops);
    for (int x = 0; x < 256; ++x) {
        // Finds the last stop at or before x, so the stops must be sorted by `at` and begin at 0.
        // At the final stop b equals a and t is 0, which avoids a division by zero. In the meadow
        // strip x = 76 lies halfway between 70 and 82, so red 47 and red 124 blend to 86.
        size_t i = 0;
        while (i + 1 < s.size() && s[i + 1].at <= x)
            ++i;
        const Stop &a = s[i];
        const Stop &b = i + 1 < s.size() ? s[i + 1] : s[i];
        const double t = b.at == a.at ? 0.0 : double(x - a.at) / double(b.at - a.at);
        auto mix = [t](int p, int q) { return int(p + (q - p) * t + 0.5); };
        img.setPixel(x, 0, qRgba(mix(qRed(a.rgb), qRed(b.rgb)), mix(qGreen(a.rgb), qGreen(b.rgb)),
                                 mix(qBlue(a.rgb), qBlue(b.rgb)), 255));
    }
    return img;
}

} // namespace

CountryMapPicture::CountryMapPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

const QImage &CountryMapPicture::Palette(int countryID)
{
    static const std::array<QImage, 4> palettes = {
        // Meadow land.
        strip({{0, 0xff1d4e89}, {70, 0xff2f7fc1}, {82, 0xff7cc4e4}, {86, 0xffe9d8a0}, {94, 0xff8fcf5a},
               {125, 0xff4f9d3a}, {155, 0xff2f6b24}, {180, 0xff8a7a62}, {205, 0xfff4f1ea}, {255, 0xffffffff}}),
        // Dry plains.
        strip({{0, 0xff155f7a}, {70, 0xff2a93a8}, {82, 0xff8fd6d0}, {86, 0xfff3e1a6}, {100, 0xffe0b96a},
               {130, 0xffc98c45}, {160, 0xffa5643a}, {190, 0xff7a4a2c}, {255, 0xfff0dcc0}}),
        // Tropical isles.
        strip({{0, 0xff0c4a6e}, {70, 0xff0f8fb3}, {82, 0xff67e0e0}, {86, 0xfffdf0c4}, {94, 0xff4fc26a},
               {130, 0xff2e9a4a}, {165, 0xff1d6b35}, {195, 0xff4a5a3a}, {255, 0xffc9d6b0}}),
        // Northern winter.
        strip({{0, 0xff243b55}, {70, 0xff3f6689}, {82, 0xff9fc3dc}, {86, 0xffdfe8ee}, {105, 0xffc8d8c4},
               {140, 0xff8ca68e}, {170, 0xff6f7f86}, {195, 0xffe6eef4}, {255, 0xffffffff}}),
    };
    // The second remainder keeps negative ids in range: -1 % 4 is -1 in C++, and adding 4 turns it
    // into index 3.
    return palettes[size_t(((countryID % 4) + 4) % 4)];
}

QImage CountryMapPicture::Draw(const QString &countryName, int countryID)
{
    CountryData c;
    c.countryName = countryName;
    c.countryID = countryID;
    return fx::paletteSwap(c.createMap(), Palette(countryID));
}

void CountryMapPicture::setCountryName(const QString &n)
{
    if (n == m_name)
        return;
    m_name = n;
    m_dirty = true;
    emit changed();
    update();
}

void CountryMapPicture::setCountryID(int id)
{
    if (id == m_id)
        return;
    m_id = id;
    m_dirty = true;
    emit changed();
    update();
}

void CountryMapPicture::paint(QPainter *painter)
{
    // Returning here leaves m_dirty set, so the map is still generated once a name arrives.
    if (m_name.isEmpty())
        return;
    if (m_dirty) {
        m_image = Draw(m_name, m_id);
        m_dirty = false;
    }
    const QRectF r(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(r, 12, 12);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(r, m_image);
}

} // namespace qm
