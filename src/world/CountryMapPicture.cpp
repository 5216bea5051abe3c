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
        strip({{0, 0xff1d4e89}, {100, 0xff2f7fc1}, {112, 0xff7cc4e4}, {116, 0xffe9d8a0}, {124, 0xff7fbf4d},
               {160, 0xff4f9d3a}, {190, 0xff2f6b24}, {215, 0xff8a7a62}, {240, 0xfff4f1ea}, {255, 0xffffffff}}),
        // Dry plains.
        strip({{0, 0xff155f7a}, {100, 0xff2a93a8}, {112, 0xff8fd6d0}, {116, 0xfff3e1a6}, {130, 0xffe0b96a},
               {165, 0xffc98c45}, {195, 0xffa5643a}, {225, 0xff7a4a2c}, {255, 0xfff0dcc0}}),
        // Tropical isles.
        strip({{0, 0xff0c4a6e}, {100, 0xff0f8fb3}, {112, 0xff67e0e0}, {116, 0xfffdf0c4}, {124, 0xff4fc26a},
               {165, 0xff2e9a4a}, {200, 0xff1d6b35}, {230, 0xff4a5a3a}, {255, 0xffc9d6b0}}),
        // Northern winter.
        strip({{0, 0xff243b55}, {100, 0xff3f6689}, {112, 0xff9fc3dc}, {116, 0xffdfe8ee}, {140, 0xffc8d8c4},
               {175, 0xff8ca68e}, {205, 0xff6f7f86}, {230, 0xffe6eef4}, {255, 0xffffffff}}),
    };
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
