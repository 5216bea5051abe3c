#include <gtest/gtest.h>

#include <QImage>

#include "platform/SpriteEffects.h"

using namespace qm;

namespace {

QImage image(int w, int h, QRgb fill = 0)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

QImage pixel(QRgb p)
{
    return image(1, 1, p);
}

} // namespace

TEST(SpriteEffects, ColorSwapRecoloursMarkedShadesOnly)
{
    const QColor red(200, 100, 40), green(30, 60, 240);
    struct Case
    {
        QRgb in, out;
    } cases[] = {
        // pure green shade: green scaled by 200/255
        {qRgba(0, 200, 0, 255),
            qRgba((200 * 30 + 127) / 255, (200 * 60 + 127) / 255, (200 * 240 + 127) / 255, 255)},
        // pure red shade, alpha kept
        {qRgba(255, 0, 0, 90), qRgba(200, 100, 40, 90)},
        // grey and white stay
        {qRgba(36, 36, 36, 255), qRgba(36, 36, 36, 255)},
        {qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
        // anti-aliased rim of a grey outline over green: grey part kept, green part recoloured
        {qRgba(30, 130, 30, 255),
            qRgba(
                30 + (100 * 30 + 127) / 255, 30 + (100 * 60 + 127) / 255, 30 + (100 * 240 + 127) / 255, 255)},
        // a pale green: the light grey base plus the green part
        {qRgba(200, 255, 200, 255),
            qRgba(
                200 + (55 * 30 + 127) / 255, 200 + (55 * 60 + 127) / 255, 200 + (55 * 240 + 127) / 255, 255)},
        // not marked: blue-ish is left alone
        {qRgba(10, 20, 200, 255), qRgba(10, 20, 200, 255)},
    };
    for (const Case &c : cases) {
        const QImage out = fx::colorSwap(pixel(c.in), red, green);
        EXPECT_EQ(out.pixel(0, 0), c.out) << std::hex << c.in;
    }
}

TEST(SpriteEffects, PaletteSwapLooksUpRedChannelAndKeepsCoverage)
{
    QImage pal = image(16, 1, 0);
    pal.setPixel(3, 0, qRgba(10, 20, 30, 255));
    pal.setPixel(13, 0, qRgba(0, 0, 0, 255));
    QImage idx = image(4, 1);
    idx.setPixel(0, 0, qRgba(3, 0, 0, 255));
    idx.setPixel(1, 0, qRgba(3, 0, 0, 128)); // edge coverage
    idx.setPixel(2, 0, qRgba(0, 0, 0, 255)); // index 0: the palette's pixel 0 (clear)
    idx.setPixel(3, 0, qRgba(40, 0, 0, 255)); // beyond the palette
    const QImage out = fx::paletteSwap(idx, pal);
    EXPECT_EQ(out.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(10, 20, 30, 128));
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(3, 0)), 0);
}

TEST(SpriteEffects, OutlineRingsTheShapeAtTheGivenDistance)
{
    QImage img = image(7, 7);
    const QRgb body = qRgba(0, 255, 0, 255);
    img.setPixel(3, 3, body);
    const QImage out = fx::outline(img, QColor(255, 0, 0), 1);
    EXPECT_EQ(out.pixel(3, 3), body); // the sprite stays on top
    for (QPoint p : {QPoint(2, 3), QPoint(4, 3), QPoint(3, 2), QPoint(3, 4)})
        EXPECT_EQ(out.pixel(p), qRgba(255, 0, 0, 255)) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(out.pixel(2, 2)), 0); // diagonal is beyond radius 1
    EXPECT_EQ(qAlpha(out.pixel(5, 3)), 0);
    // Half-transparent pixels below the 128 threshold do not grow an outline.
    img.setPixel(3, 3, qRgba(0, 255, 0, 100));
    EXPECT_EQ(qAlpha(fx::outline(img, QColor(255, 0, 0), 1).pixel(2, 3)), 0);
}

TEST(SpriteEffects, BlurDoesNotDarkenEdgesAgainstClearPixels)
{
    QImage img = image(9, 9);
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            img.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage out = fx::blur(img, 2);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const QRgb p = out.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            // Straight colour of every covered pixel stays pure red; only coverage falls off.
            EXPECT_GE(qRed(p), 250) << x << "," << y;
            EXPECT_EQ(qGreen(p), 0);
            EXPECT_EQ(qBlue(p), 0);
        }
    EXPECT_LT(qAlpha(out.pixel(2, 4)), 255);
    EXPECT_GT(qAlpha(out.pixel(2, 4)), 0);
    EXPECT_EQ(fx::blur(img, 0), img);
}

TEST(SpriteEffects, PixelateHsvFadeMultiply)
{
    QImage img = image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgba(x * 60, y * 60, 10, 255));
    const QImage px = fx::pixelate(img, 2);
    EXPECT_EQ(px.pixel(1, 1), img.pixel(0, 0));
    EXPECT_EQ(px.pixel(3, 2), img.pixel(2, 2));
    EXPECT_EQ(px.pixel(2, 3), img.pixel(2, 2));

    const QRgb grey = fx::hsv(pixel(qRgba(200, 40, 40, 200)), 0, 0, 1).pixel(0, 0);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    EXPECT_EQ(qRed(grey), 200); // value kept
    EXPECT_EQ(qAlpha(grey), 200);
    // Hue shift by a third turns red into green.
    const QRgb shifted = fx::hsv(pixel(qRgba(255, 0, 0, 255)), 1.0 / 3, 1, 1).pixel(0, 0);
    EXPECT_EQ(shifted, qRgba(0, 255, 0, 255));

    EXPECT_EQ(qAlpha(fx::fade(pixel(qRgba(1, 2, 3, 255)), 0.3).pixel(0, 0)), 77);
    EXPECT_EQ(fx::multiply(pixel(qRgba(200, 100, 50, 255)), QColor(255, 128, 0)).pixel(0, 0),
        qRgba(200, (100 * 128 + 127) / 255, 0, 255));
}

TEST(SpriteEffects, PremultipliedInputIsReadAsStraightColour)
{
    QImage pre(1, 1, QImage::Format_ARGB32_Premultiplied);
    pre.fill(QColor(0, 200, 0, 128));
    const QRgb out = fx::colorSwap(pre, QColor(255, 0, 0), QColor(0, 0, 255)).pixel(0, 0);
    EXPECT_EQ(qRed(out), 0);
    EXPECT_EQ(qGreen(out), 0);
    EXPECT_NEAR(qBlue(out), 200, 2);
    EXPECT_EQ(qAlpha(out), 128);
}
