#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QQmlEngine;

// The game's own pictures. Nothing is loaded from files: every picture is drawn by code on
// first use and cached (thread-safe; the image provider may ask from a loader thread).
namespace qm::art {

// ---------------------------------------------------------------------------------------------
// Horse frames
//
// Every horse picture (templates, runner frames, special parts) is kFrameWidth x kFrameHeight
// pixels, the horse facing right. The anchor kAnchor is the point between the hooves on the
// hoof line: put it on the runner's track position. One pixel is one scene unit at scale 1.
inline constexpr int kFrameWidth = 256;
inline constexpr int kFrameHeight = 192;
inline constexpr QPoint kAnchor {128, 176};

enum class Pose {
    Standing, // eyes open
    Blinking, // standing, eyes closed
    Gallop, // the running cycle, frame 0 .. gallopFrameCount() - 1
};

// Grey templates: the coat is drawn in shades of pure green, mane and tail in shades of pure
// red, everything else grey, so fx::colorSwap(img, col2, col1) colours the horse.
QImage standing(bool eyesOpen);
QImage gallop(int frame); // frame taken modulo gallopFrameCount()
int gallopFrameCount(); // 10 frames per stride
double gallopStrideSeconds(); // one stride at race speed, for the frame rate of the cycle

// Where the saddle sits in a frame (its centre, frame pixels), for callers drawing it themselves.
QPointF saddleCentre(Pose pose, int frame);

// The special runner templates, in the order of the race scene's specialRunners list.
enum class Special {
    None = -1, // the standard runner
    Wings = 0, // feathered wings behind and in front of the body
    Lightning = 1, // crackling bolts in front and behind
    Ornaments = 2, // a starry banner behind and a garland in front
    Bird = 3, // a small bird that flies in and perches on the horse
};
// The template for a race effect number: 5 wings, 6 lightning, 3 ornaments, 7 bird, else none.
Special specialForFx(int fxID);

// Extra parts, frame-sized and anchored like the horse (frame follows the gallop cycle).
QImage wingBack(int frame);
QImage wingFront(int frame);
QImage lightningBehind(int frame);
QImage lightningFront(int frame);
QImage ornamentBack(int frame);
QImage ornamentFront(int frame);

// The small bird: kBirdSize pixels, feet at the bottom centre. "Fly" is an animated flap of
// birdFlyFrameCount() frames facing left; "Stand" is one picture facing left (flip it when it
// lands). birdPerch() is where its feet go on the horse, in frame pixels.
inline constexpr QSize kBirdSize {48, 40};
QImage birdFly(int frame);
int birdFlyFrameCount();
QImage birdStand();
QPoint birdPerch();

// ---------------------------------------------------------------------------------------------
// Saddles
//
// Patterns are kSaddleSize pictures in palette indices: the red channel holds the index, alpha
// the coverage. Indices 1-4: main colour (70, 80, 90, 100 %), 5-8: second colour, 9-12: white
// shades, 13: black (the strip that Utils::ColorPalette writes from col3, col5, white, black).
// Pattern 12 is the pixelated one (runnerFrame pixelates the horse with it); 11 puts the
// number bottom right, 12 makes it big, 13-15 put it bottom left.
inline constexpr QSize kSaddleSize {72, 44};
int saddlePatternCount(); // 16
QImage saddlePattern(int n); // n outside 0 .. count - 1 gives pattern 0
// A 256 x 1 palette filled like Utils::ColorPalette(tex, col3, col5, white, black).
QImage saddlePalette(const QColor &col3, const QColor &col5);
// The coloured saddle without number.
QImage saddle(int n, const QColor &col3, const QColor &col5);
// The coloured saddle with its number in col4 (number 0 or below: none). Item icons use this.
QImage saddleWithNumber(int n, const QColor &col3, const QColor &col4, const QColor &col5, int number);

struct NumberLayout
{
    Qt::Alignment align = Qt::AlignCenter;
    double fontScale = 1.0; // relative to the normal number size
};
NumberLayout saddleNumberLayout(int n);

// ---------------------------------------------------------------------------------------------
// One runner's look and its finished frames

struct RunnerLook
{
    QColor col1 {0x8b, 0x5a, 0x2b}; // coat
    QColor col2 {0x2a, 0x1a, 0x10}; // mane and tail
    QColor col3 {0xd6, 0x3a, 0x2f}; // saddle main colour
    QColor col4 {0xff, 0xff, 0xff}; // saddle number
    QColor col5 {0xff, 0xd2, 0x3f}; // saddle second colour
    int saddle = 0;
    int number = 0; // barrier or saddle number; 0 draws none
    Special special = Special::None;
    int fxID = 0; // race effect: 1 see-through, 2 colourless and blurred, 3 pale glow, 4 fiery rim
    int boosters = 0; // above 0: red outline

    bool operator==(const RunnerLook &o) const;
    // A text that identifies the look (cache key and image provider argument).
    QString key() const;
    static RunnerLook fromKey(const QString &key, bool *ok = nullptr);
};

// The coloured, saddled, numbered frame with the look's effects and special parts (the bird
// is separate: it flies in on its own). Cached per look, pose and frame.
QImage runnerFrame(const RunnerLook &look, Pose pose, int frame = 0);

// Draws every frame of the looks at once on worker threads and caches them, so a race set-up
// pays once and the first stride never waits. Call it from the main thread.
void prepareRunnerFrames(const QList<RunnerLook> &looks);
// The same in the background: returns at once (the saddles' text is set here, on the calling
// thread); a frame can ask runnerFrameIfReady meanwhile instead of waiting.
// then (optional) runs on the worker afterwards.
void prepareRunnerFramesAsync(const QList<RunnerLook> &looks, std::function<void()> then = {});
// Blocks until the frames asked for above are drawn (a program leaving without its destructors).
void waitForRunnerFrames();
// The frame if it is already drawn, else a null picture (nothing is drawn here).
QImage runnerFrameIfReady(const RunnerLook &look, Pose pose, int frame = 0);

// ---------------------------------------------------------------------------------------------
// Portraits (head) and their parts

inline constexpr QSize kPortraitSize {128, 128};
// Grey head templates (green coat, red mane), facing right.
QImage portraitHead(bool mare, bool eyesOpen);
// The round backdrop in greys, tinted by groupColor().
QImage portraitBackground();
QColor groupColor(int group); // 1 FDFF5D, 2 49DA41, other 71CCD6
QImage halo();
// Hat sprites by name: "hat_0" the mare's bow (red/green marked, colour-swapped like the head),
// "birthday1" .. "birthday3" party hats in palette indices 1-13. Unknown names: a null image.
QImage hatSprite(const QString &name);

struct BirthdayHat
{
    int hat = 1; // 1 .. 3
    QColor base, second;
};
// Random but fixed per horse: MT19937 seeded with id mod 1e9, draws hat 1..3, a 0..20, b 5..10, c 5..10.
BirthdayHat birthdayHat(qint64 horseId);

struct PortraitLook
{
    QColor col1 {0x8b, 0x5a, 0x2b}, col2 {0x2a, 0x1a, 0x10};
    bool mare = false;
    int group = 0;
    bool gone = false; // dead or set free: halo
    bool boosted = false; // glows
    bool eyesOpen = true;
    int hat = -1; // -1 none, 0 the mare's bow, 1..3 a birthday hat in hatBase / hatSecond
    QColor hatBase, hatSecond;
    bool background = true;

    QString key() const;
    static PortraitLook fromKey(const QString &key, bool *ok = nullptr);
};
// The finished portrait, kPortraitSize, cached.
QImage portrait(const PortraitLook &look);

// ---------------------------------------------------------------------------------------------
// Track

// Background landscapes 1..7 (7 the snow track), kTileSize; four side by side tile seamlessly
// (left and right edges match). y grows downwards: sky and far landscape above kHorizonY, the
// racing surface from kTrackTopY to the bottom.
inline constexpr QSize kTileSize {560, 560};
inline constexpr int kHorizonY = 150;
inline constexpr int kTrackTopY = 170;
QImage backgroundTile(int n); // n outside 1..7 gives 1

// Fences, 560 wide, tileable; styles 0..2. The back fence runs along the far edge of the track,
// the front fence along the near edge. Bottom edge = the fence foot.
QImage fenceBack(int style);
QImage fenceFront(int style);
// One starting stall, front view from the side, kGateSize; bottom edge on the ground.
inline constexpr QSize kGateSize {64, 120};
QImage gate(bool open);
// Distance sign posts, styles 0..2, with the number written on (0: blank).
QImage signPost(int style, int number = 0);
int signPostStyleCount(); // 3
// Scenery pieces 1..11 (1-3 back-layer summer, 4-7 front-layer summer, 8-9 back-layer winter,
// 10-11 front-layer winter); each a picture with its foot at the bottom centre. Others: null.
QImage scenery(int n);
// Billboards 0..6 (sponsors of our own invention), kBillboardSize.
inline constexpr QSize kBillboardSize {220, 130};
int billboardCount(); // 7
QImage billboard(int i);
// The finish post and line across the track, 40 x 560, foot at the bottom.
QImage finishPost();

// ---------------------------------------------------------------------------------------------
// Weather overlays (the software renderer draws no shaders, so these are pictures)

struct WeatherLook
{
    int weather = 0; // 0 clear, 1 rain, 2 fog, 3 snow, 4 night tint, 5 sunset tint
    double speed = 1;
    double dark = 1; // rain: darkening of the sky
    double direction = 0; // rain: slant in degrees; snow: drift
    double size = 1; // fog: cloud size
    double density = 0.8; // fog
    QColor top, bottom; // tints (with alpha)
};
// The overlay for the screen size at a time (seconds, for falling rain and snow) and camera x
// (race view x: fog and snow drift with the track). Weather 0: a null image.
QImage weatherOverlay(const WeatherLook &w, QSize size, double timeSeconds, double cameraX);
// Tileable textures the overlay is made of, for views that scroll them themselves (256 x 256).
QImage rainTexture(double direction);
QImage snowTexture();
QImage fogTexture(double size);

// ---------------------------------------------------------------------------------------------
// Icons, kIconSize. Names: "coin" (also "gamecash"), "hcCoin" ("zelcoin"), "tokens", "star",
// "padlock", "pedigree" (also "1", the <sprite=1> of pedigree ratings), "lock" ("0"),
// "bucket", "bucketEmpty", "trainerHat", "trainerHatGrey", "horse", "trophy", "heart", "camera".
// Unknown names: a null image.
inline constexpr QSize kIconSize {64, 64};
QImage icon(const QString &name);
// The same icon drawn px wide (at most 1024; 64 or less: the kIconSize one).
QImage icon(const QString &name, int px);
QStringList iconNames();

// ---------------------------------------------------------------------------------------------
// Item pictures by icon id 0 .. itemIconCount() - 1 (the item icon's picture layer), kIconSize;
// out-of-range ids give picture 0. Saddle icons are drawn in palette indices like
// saddlePattern: recolour them with fx::paletteSwap(itemIcon(id), saddlePalette(c1, c3)).
// Every other picture is in colour. Ids 62 and 63 are listed for shoes 115/116 and for saddles
// 417/418 alike; they are drawn as coloured shoes.
int itemIconCount(); // 67
QImage itemIcon(int iconId);
bool itemIconIsSaddle(int iconId);
// Backgrounds by item kind - 1 (0 saddle, 1 shoe, 2 treat, 3 brush, 4 licence and slots,
// 5 certificate), flat or raised.
int itemBackgroundCount(); // 6
QImage itemBackground(int index, bool flat);
// Empty equipment slots in white, to be tinted: 0 saddle, 1 shoe.
QImage slotIcon(int slot);

// ---------------------------------------------------------------------------------------------
// Access by text id, as the image provider gets it: "<kind>/<args>", for example
// "icon/coin", "runner/<look key>/gallop/3", "standing/<look key>", "portrait/<portrait key>",
// "tile/3", "fenceBack/1", "fenceFront/1", "gate/open", "sign/0/3", "scenery/5",
// "billboard/2", "finish", "saddle/<n>/<col3>/<col4>/<col5>/<number>", "halo",
// "item/<icon id>" (saddles coloured: "item/<icon id>/<c1>/<c3>"), "itemBg/<index>/<flat 0|1>",
// "slot/<slot>" (tinted: "slot/<slot>/<rrggbb>"), "bird/fly/<frame>", "bird/stand".
// Unknown ids give a null image.
QImage imageFor(const QString &id);

// Registers "image://art/..." on the engine.
void installArtImageProvider(QQmlEngine *engine);

// One PNG of every picture, for looking at all the art at once. Returns false on write failure.
bool writeContactSheet(const QString &file);

// Cache statistics (tests, benchmarks).
struct CacheStats
{
    qint64 hits = 0, misses = 0;
    int entries = 0;
};
CacheStats cacheStats();
void clearCache();

} // namespace qm::art
