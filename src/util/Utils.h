#pragma once

#include <cstdint>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include "platform/Json.h"

namespace qm {

// Formatting, time and colour helpers used by records, art and panels. Pure functions unless noted.
// (Ordering a view among the panels is Panel::MoveToTop.)
class Utils
{
public:
    // Time (device clock, settable in tests through qm::Clock).
    static int GetTime();
    static double GetTimeMilliseconds();
    static QString TimeUntil(int seconds);
    static QString TimeUntilShort(int seconds);
    static QString TimeUntilMaxHours(int seconds);
    static QString TimeUntilRoundUp(int seconds);

    // Numbers and money.
    static QString NiceNumber(int64_t n);
    static QString ShortNumber(int64_t n);
    static QString FormatAsDollars(int64_t n);
    static QString FormatAsDollarsIcon(int64_t n);
    static QString FormatAsDollarsZelcoin(int64_t n);
    static QString Placing(int pos);
    // Money text: digits before the first "." as a 64-bit integer; ok false when not a number.
    static int64_t GetLongFromDecimalString(const QString &s, bool *ok = nullptr);

    // Race numbers.
    static QString PadRaceNo(const QString &s);
    static int GetShortID(const QString &s);

    // Text.
    static QString NoOrphanText(const QString &s);
    static QString NoOrphanTextMultiple(const QString &s);

    // Colours.
    static QColor IntToColor(uint32_t c);
    static uint32_t ColorToUInt(const QColor &col);
    static QString ColorToHex(const QColor &col);
    static QColor HexToColor(const QString &s);
    static QColor RandomSolidColor();
    static QColor RandomSolidBrightColor();
    static QColor HueShift(const QColor &col, float shift);
    static QColor Saturate(const QColor &col, float shift);
    static QColor ColorPercent(const QColor &col, float f);
    static bool ColorIsBright(const QColor &col);
    static QColor PickInverseColor(const QColor &col);
    // Writes the recolouring strip into row 0 of tex (pixel 0 keeps its value).
    static void ColorPalette(QImage &tex, const QColor &c1, const QColor &c2, const QColor &c3, const QColor &c4);

    // Query-style answers.
    static Json ParseQueryString(const QString &url, bool forceStartString);
    static QHash<QString, QString> ParseQueryStringDictionary(const QString &url);

    // Other.
    static int GetSeedFromString(const QString &s);
    static void Log(const QString &text);
};

} // namespace qm
