// One PNG with every picture of the art library, to look at them all together.
#include "art/ArtInternal.h"
#include "art/ArtLibrary.h"

#include <QStringList>

#include "platform/Log.h"
#include "platform/SpriteEffects.h"

namespace qm::art {

using namespace detail;

namespace {

// Draws the art functions' pictures onto one tall image and saves it, so the art can be judged by
// eye in one place. A small layout helper holds a cursor and the height of the current row: a
// title starts a new block, each picture moves the cursor right and wraps when the row is full,
// and finishing crops the unused rest. The writer feeds it section by section, with looks derived
// from loop indices, so each run asks for the same samples. Track scenes are composed in an image
// of their own first and then placed like any other picture. Finishing has to come last, because
// it ends the painter.
constexpr int kSheetWidth = 2600;

class Sheet
{
public:
    Sheet()
        : m_img(kSheetWidth, 9000, QImage::Format_ARGB32_Premultiplied)
        , m_p(&m_img)
    {
        m_img.fill(QColor(0xfb, 0xf3, 0xe4));
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform);
    }

    // Closes the row in progress first, so a heading starts below the tallest picture before it.
    // The next row begins 50 pixels under the heading's top, which leaves 6 pixels after its 44
    // pixel text box.
    void title(const QString &text)
    {
        newRow();
        m_y += 16;
        outlinedText(m_p, QRectF(24, m_y, kSheetWidth - 48, 44), text, gameFont(30), QColor(0x2b, 0x1d, 0x12),
            QColor(0, 0, 0, 0), 0, Qt::AlignLeft | Qt::AlignVCenter);
        m_y += 50;
        m_x = 24;
    }

    // Places a picture (scaled to height h, or its own size) with a caption under it.
    void put(const QImage &img, const QString &caption, int h = 0, const QColor &backdrop = QColor())
    {
        // A null picture takes no space and leaves no gap. The return also keeps the scale below
        // from dividing by a height of zero.
        if (img.isNull())
            return;
        // A 300x200 picture with h = 150 gets scale 0.75 and is drawn 225x150. With h = 0 the
        // scale stays 1.
        const double scale = h > 0 ? double(h) / img.height() : 1.0;
        const int w = int(img.width() * scale), ih = int(img.height() * scale);
        // Wraps before drawing, so the right margin of 24 stays free. A picture wider than a whole
        // row still starts at the left margin and is cut off at the sheet's edge.
        if (m_x + w > kSheetWidth - 24)
            newRow();
        const QRectF r(m_x, m_y, w, ih);
        if (backdrop.isValid())
            m_p.fillRect(r, backdrop);
        m_p.drawImage(r, img);
        if (!caption.isEmpty())
            outlinedText(m_p, QRectF(m_x, m_y + ih + 2, std::max(w, 60), 18), caption, gameFont(13, false),
                QColor(0x6b, 0x54, 0x40), QColor(0, 0, 0, 0), 0, Qt::AlignLeft | Qt::AlignVCenter);
        // Advances past the picture plus a 16 pixel gap. The row height keeps 24 pixels for the
        // caption even when there is none, so a row of 150 pixel pictures puts the next one 150 +
        // 24 + 8 = 182 pixels lower.
        m_x += w + 16;
        m_rowH = std::max(m_rowH, ih + 24);
    }

    void newRow()
    {
        // An empty row adds no height, so calling this twice, or right after a title, leaves the
        // vertical position alone.
        if (m_rowH > 0)
            m_y += m_rowH + 8;
        m_rowH = 0;
        m_x = 24;
    }

    QImage finish()
    {
        // Closing the last row moves m_y below its captions; without this the crop would cut that
        // row off. The crop can't exceed the 9000 pixel canvas, so that height must grow if the
        // sections ever need more.
        newRow();
        m_p.end();
        return m_img.copy(0, 0, kSheetWidth, std::min(m_img.height(), m_y + 24));
    }

private:
    // The image is declared before the painter because members are built in this order and
    // destroyed in reverse: the painter needs its device to exist for its whole life.
    QImage m_img;
    QPainter m_p;
    int m_x = 24, m_y = 16, m_rowH = 0;
};

// Derives a repeatable look from an index, which must not be negative since it selects array
// entries. Coats and manes repeat after 12, saddle colours after 8, so the pairings vary longer
// than either list. For i = 3, col3 is saddles[3], col5 is saddles[6], col4 is dark, the saddle is
// 3 and the number 4.
RunnerLook sampleLook(int i)
{
    static const QColor coats[]
        = {QColor(139, 90, 43), QColor(60, 40, 30), QColor(245, 245, 240), QColor(200, 140, 70),
            QColor(110, 110, 120), QColor(30, 30, 34), QColor(230, 200, 150), QColor(170, 90, 60),
            QColor(90, 140, 220), QColor(240, 120, 170), QColor(120, 200, 120), QColor(250, 210, 80)};
    static const QColor manes[]
        = {QColor(40, 25, 15), QColor(20, 15, 10), QColor(200, 200, 210), QColor(250, 240, 220),
            QColor(40, 40, 45), QColor(90, 90, 95), QColor(255, 250, 235), QColor(60, 30, 20),
            QColor(250, 250, 255), QColor(140, 40, 160), QColor(30, 90, 40), QColor(230, 90, 30)};
    static const QColor saddles[]
        = {QColor(214, 58, 47), QColor(40, 90, 200), QColor(30, 150, 80), QColor(250, 200, 40),
            QColor(130, 60, 190), QColor(20, 20, 24), QColor(250, 250, 250), QColor(240, 110, 30)};
    RunnerLook l;
    l.col1 = coats[i % 12];
    l.col2 = manes[i % 12];
    l.col3 = saddles[i % 8];
    // The shift by 3 within 8 entries means col5 and col3 come from different entries for every i.
    l.col5 = saddles[(i + 3) % 8];
    l.col4 = (i % 3 == 0) ? QColor(20, 20, 20) : QColor(255, 255, 255);
    l.saddle = i % 16;
    l.number = i % 16 + 1;
    return l;
}

// A stretch of track as the race view lays it out, for judging the pieces together.
QImage trackScene(int n)
{
    // Two background tiles of 560 side by side. Everything after them is painted from far to near,
    // so the order of the drawing calls decides what covers what.
    const int w = 1120;
    QImage img = canvas(w, kTileSize.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, backgroundTile(n));
    p.drawImage(560, 0, backgroundTile(n));
    const int style = n % 3;
    const bool snow = n == 7;
    const int back[] = {snow ? 8 : 1, snow ? 9 : 2, snow ? 8 : 3};
    int x = 60;
    for (int piece : back) {
        const QImage s = scenery(piece);
        // Subtracting the picture's height aligns its bottom edge, so pieces of different heights
        // stand on the same line. The billboard, fences, sign and gates are placed the same way.
        p.drawImage(x, kHorizonY + 14 - s.height(), s);
        x += 360;
    }
    p.drawImage(700, kHorizonY + 18 - kBillboardSize.height(), billboard(n % billboardCount()));
    for (int i = 0; i < 2; ++i)
        p.drawImage(i * 560, kTrackTopY - fenceBack(style).height() + 8, fenceBack(style));
    const QImage sign = signPost(n % 3, 3);
    p.drawImage(520, kTrackTopY + 6 - sign.height(), sign);
    for (int i = 0; i < 4; ++i) {
        const QImage g = gate(i % 2 == 1);
        p.drawImage(80 + i * 18, kTrackTopY + 70 + i * 26 - g.height(), g);
    }
    // Each runner's anchor goes 90 pixels right and 50 down from the previous one, and later
    // runners overlap earlier ones as nearer lanes should. Steps of 3 spread the strides: with n =
    // 1 the frames are 1, 4, 7, 10, 13 and 16, which fall on 1, 4, 7, 0, 3 and 6 of the ten-frame
    // cycle.
    for (int i = 0; i < 6; ++i) {
        RunnerLook l = sampleLook(i + n);
        l.number = i + 1;
        const QImage f = runnerFrame(l, Pose::Gallop, i * 3 + n);
        p.drawImage(QPointF(360 + i * 90 - kAnchor.x(), kTrackTopY + 90 + i * 50 - kAnchor.y()), f);
    }
    p.drawImage(960, 0, finishPost());
    const int front[] = {snow ? 10 : 4, snow ? 11 : 5, snow ? 10 : 6, snow ? 11 : 7};
    x = 40;
    for (int piece : front) {
        const QImage s = scenery(piece);
        p.drawImage(x, kTileSize.height() - 10 - s.height(), s);
        x += 290;
    }
    for (int i = 0; i < 2; ++i)
        p.drawImage(i * 560, kTileSize.height() - fenceFront(style).height() + 20, fenceFront(style));
    p.end();
    return img;
}

} // namespace

bool writeContactSheet(const QString &file)
{
    Sheet s;
    s.title(QStringLiteral("Horse templates (green = coat, red = mane)"));
    s.put(standing(true), QStringLiteral("standing"));
    s.put(standing(false), QStringLiteral("standing, eyes closed"));
    for (int f = 0; f < gallopFrameCount(); ++f)
        s.put(gallop(f), QStringLiteral("gallop %1").arg(f), 150);

    s.title(QStringLiteral("Runners standing, many colours and saddles"));
    for (int i = 0; i < 12; ++i)
        s.put(runnerFrame(sampleLook(i), i % 5 == 4 ? Pose::Blinking : Pose::Standing), {}, 150);

    s.title(QStringLiteral("Gallop cycle, coloured"));
    for (int f = 0; f < gallopFrameCount(); ++f)
        s.put(runnerFrame(sampleLook(3), Pose::Gallop, f), QStringLiteral("frame %1").arg(f), 170);

    s.title(QStringLiteral("Special runners and race effects"));
    // The names are indexed by the same number that is cast to Special, so their order has to
    // follow the enum's values.
    const char *specialNames[] = {"wings", "lightning", "ornaments", "bird"};
    for (int sp = 0; sp < 4; ++sp) {
        RunnerLook l = sampleLook(sp + 5);
        l.special = Special(sp);
        s.put(runnerFrame(l, Pose::Standing), QString::fromLatin1(specialNames[sp]), 170);
        s.put(runnerFrame(l, Pose::Gallop, 2), QString::fromLatin1(specialNames[sp]), 170);
    }
    for (int f = 0; f < birdFlyFrameCount(); ++f)
        s.put(birdFly(f), QStringLiteral("bird fly %1").arg(f), 80);
    s.put(birdStand(), QStringLiteral("bird stand"), 80);
    const struct
    {
        int fx, boosters, saddle;
        const char *what;
    } effects[] = {{1, 0, 0, "fx 1 see-through"}, {2, 1, 0, "fx 2 grey blur"}, {3, 0, 0, "fx 3 pale glow"},
        {4, 0, 0, "fx 4 fiery"}, {0, 2, 0, "boosted"}, {0, 2, 12, "boosted, saddle 12"}};
    // Uses one base look for every effect, so the differences come from the three overwritten
    // fields. The green backdrop makes see-through pixels show.
    for (const auto &e : effects) {
        RunnerLook l = sampleLook(7);
        l.fxID = e.fx;
        l.boosters = e.boosters;
        l.saddle = e.saddle;
        s.put(runnerFrame(l, Pose::Gallop, 4), QString::fromLatin1(e.what), 170, QColor(120, 180, 100));
    }

    s.title(QStringLiteral("Saddles 0-15 (palette indices, coloured with numbers)"));
    for (int n = 0; n < saddlePatternCount(); ++n) {
        const RunnerLook l = sampleLook(n);
        s.put(saddleWithNumber(n, l.col3, l.col4, l.col5, n + 1), QStringLiteral("saddle %1").arg(n), 88);
    }
    s.newRow();
    for (int n = 0; n < saddlePatternCount(); ++n) {
        // The index picture made visible: indices spread over the grey scale.
        QImage raw = saddlePattern(n).copy();
        for (int y = 0; y < raw.height(); ++y)
            for (int x = 0; x < raw.width(); ++x) {
                const QRgb px = raw.pixel(x, y);
                // Reads the index from the red channel. Index 1 becomes grey 18 and index 14
                // becomes 252, the last step that fits in eight bits.
                const int v = qRed(px) * 18;
                raw.setPixel(x, y, qRgba(v, v, v, qAlpha(px)));
            }
        s.put(raw, QStringLiteral("index %1").arg(n), 88);
    }

    s.title(QStringLiteral("Portraits: groups, mares, halo, hats, boosted, blinking"));
    for (int i = 0; i < 14; ++i) {
        const RunnerLook r = sampleLook(i);
        PortraitLook l;
        l.col1 = r.col1;
        l.col2 = r.col2;
        l.mare = i % 2 == 1;
        l.group = i % 4;
        l.gone = i == 5 || i == 12;
        l.boosted = i == 8;
        l.eyesOpen = i != 3;
        // Odd portraits are mares, and 1, 5, 9 and 13 get hat 0. Of the others, 2, 7 and 12 get 3,
        // 2 and 1, so each of those values appears once; the rest get -1.
        l.hat = (l.mare && i % 4 == 1) ? 0 : (i % 5 == 2 ? 1 + i % 3 : -1);
        const BirthdayHat b = birthdayHat(1000 + i * 7);
        l.hatBase = b.base;
        l.hatSecond = b.second;
        s.put(portrait(l), {}, 150);
    }
    s.newRow();
    s.put(portraitHead(false, true), QStringLiteral("head template"), 128);
    s.put(portraitHead(true, false), QStringLiteral("mare, closed"), 128);
    s.put(hatSprite(QStringLiteral("hat_0")), QStringLiteral("hat_0"), 96);
    for (int h = 1; h <= 3; ++h) {
        const BirthdayHat b = birthdayHat(h * 11);
        s.put(
            fx::paletteSwap(hatSprite(QStringLiteral("birthday%1").arg(h)), saddlePalette(b.base, b.second)),
            QStringLiteral("birthday %1").arg(h), 96);
    }
    s.put(halo(), QStringLiteral("halo"), 48);

    s.title(QStringLiteral("Tracks 1-7 with fences, scenery, gates, signs, billboards"));
    for (int n = 1; n <= 7; ++n)
        s.put(trackScene(n), QStringLiteral("background %1").arg(n), 400);

    s.title(QStringLiteral("Weather over track 1: rain, fog, snow, night, sunset"));
    // The scene is composed once and copied for each weather, so all the shots differ only in
    // their overlay.
    const QImage base = trackScene(1).copy(0, 0, 1000, 560);
    const WeatherLook looks[] = {
        {1, 1.0, 1.5, -6, 1, 0.8, {}, {}},
        {2, 0.1, 1, 0, 1.5, 0.9, {}, {}},
        {3, 4, 1, 1, 1, 0.8, {}, {}},
        {4, 1, 1, 0, 1, 1, QColor::fromRgbF(0, 0, 0.23f, 0.29f), QColor::fromRgbF(0, 0, 0.23f, 0.63f)},
        {5, 1, 1, 0, 1, 1, QColor::fromRgbF(0.98f, 1, 0, 0.3f), QColor::fromRgbF(1, 0.2f, 0, 0.42f)},
    };
    for (const WeatherLook &w : looks) {
        QImage shot = base.copy();
        QPainter p(&shot);
        p.drawImage(0, 0, weatherOverlay(w, shot.size(), 1.3, 400));
        p.end();
        s.put(shot, QStringLiteral("weather %1").arg(w.weather), 300);
    }

    s.title(QStringLiteral("Track pieces"));
    for (int n = 1; n <= 11; ++n)
        s.put(scenery(n), QStringLiteral("scenery %1").arg(n), 0, QColor(150, 200, 130));
    s.newRow();
    for (int i = 0; i < 3; ++i) {
        s.put(fenceBack(i), QStringLiteral("back fence %1").arg(i), 0, QColor(150, 200, 130));
        s.put(fenceFront(i), QStringLiteral("front fence %1").arg(i), 0, QColor(150, 200, 130));
    }
    s.newRow();
    s.put(gate(false), QStringLiteral("gate closed"));
    s.put(gate(true), QStringLiteral("gate open"));
    for (int i = 0; i < signPostStyleCount(); ++i)
        s.put(signPost(i, 3 - i), QStringLiteral("sign %1").arg(i));
    s.put(finishPost(), QStringLiteral("finish"), 280, QColor(110, 180, 80));
    for (int i = 0; i < billboardCount(); ++i)
        s.put(billboard(i), QStringLiteral("billboard %1").arg(i));

    s.title(QStringLiteral("Item pictures 0-66 on their backgrounds (saddles coloured)"));
    for (int id = 0; id < itemIconCount(); ++id) {
        // The number 1 to 4 and the flag both follow id, so 1 and 3 come with true, 2 and 4 with
        // false. The conversion gives the painter a format it can draw on with alpha.
        QImage cell
            = itemBackground(1 + id % 4, id % 2 == 0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&cell);
        p.drawImage(0, 0,
            itemIconIsSaddle(id)
                ? fx::paletteSwap(itemIcon(id), saddlePalette(sampleLook(id).col3, sampleLook(id).col5))
                : itemIcon(id));
        p.end();
        s.put(cell, QString::number(id), 64);
    }
    s.put(slotIcon(0), QStringLiteral("slot 0"), 64, QColor(0x72, 0xA6, 0x48));
    s.put(slotIcon(1), QStringLiteral("slot 1"), 64, QColor(0x72, 0xA6, 0x48));

    s.title(QStringLiteral("Icons"));
    for (const QString &name : iconNames())
        s.put(icon(name), name, 64);
    s.newRow();
    // The same icons again at 24 pixels, to see whether they still read when small.
    for (const QString &name : iconNames())
        s.put(icon(name), {}, 24);

    const QImage sheet = s.finish();
    // QImage picks the file format from the name's suffix. A failed save is logged and returned as
    // false, not thrown.
    const bool ok = sheet.save(file);
    qCInfo(lcArt) << "contact sheet" << file << (ok ? "written" : "failed");
    return ok;
}

} // namespace qm::art
