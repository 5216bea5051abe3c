/*
 * A collection of static helpers that turn durations, amounts, colours and query strings into the
 * forms the interface shows or reads. They keep no changing state of their own; the current time
 * and random values come from the platform layer. Durations are in seconds, and colour codes hold
 * red, green and blue in 24 bits without alpha. Text that can't be parsed yields a fallback such
 * as 0 or a zero channel instead of an error. Logged text passes through RedactSecrets first.
 */
#include "util/Utils.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <QHash>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm {

namespace {

// The unit brings its own leading space. 0 and 1 take the singular, 2 and up add an "s".
QString plural(long long n, const char *unit)
{
    return QString::number(n) + QLatin1String(unit) + (n >= 2 ? QStringLiteral("s") : QString());
}

long long ceilDiv(long long t, long long d)
{
    return static_cast<long long>(std::ceil(double(t) / double(d)));
}

// Colour channels back to 0..255 integers, truncated; the small bias absorbs float noise from
// QColor's 16-bit storage so 8-bit colours round-trip exactly.
int channel255(float f)
{
    return static_cast<int>(double(f) * 255.0 + 1e-4);
}

// Factors above 1 can push a channel out of range, hence the clamp. The result is opaque whatever
// alpha came in.
QColor scaled(const QColor &c, float f)
{
    return QColor::fromRgbF(std::clamp(c.redF() * f, 0.f, 1.f), std::clamp(c.greenF() * f, 0.f, 1.f),
                            std::clamp(c.blueF() * f, 0.f, 1.f), 1.f);
}

// "%XX" bytes and "+" as space, read as UTF-8.
QString decodeValue(QStringView v)
{
    QByteArray bytes = v.toUtf8();
    // Must come before the percent decoding, so that an encoded "%2B" still ends up as a real plus
    // sign.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

int Utils::GetTime()
{
    return static_cast<int>(static_cast<int64_t>(Clock::nowMs() / 1000));
}

double Utils::GetTimeMilliseconds()
{
    return double(Clock::nowMs());
}

// Names only the largest unit and rounds down: 90000 gives "1 day". The comparisons are strict, so
// exactly 86400 is still "24 hours" and 3600 is "60 minutes".
QString Utils::TimeUntil(int t)
{
    if (t > 86400)
        return plural(t / 86400, " day");
    if (t > 3600)
        return plural(t / 3600, " hour");
    return plural(t / 60, " minute");
}

QString Utils::TimeUntilShort(int t)
{
    if (t > 86400)
        return QString::number(t / 86400) + QLatin1Char('d');
    if (t > 3600)
        return QString::number(t / 3600) + QLatin1Char('h');
    return QString::number(t / 60) + QLatin1Char('m');
}

// Hours are the largest unit here: 172800 gives "48 hours".
QString Utils::TimeUntilMaxHours(int t)
{
    if (t > 3600)
        return plural(t / 3600, " hour");
    return plural(t / 60, " minute");
}

// Rounds up, so 3601 becomes "2 hours". As the comparisons are strict, the day and hour counts
// start at 2 and can use a fixed plural.
QString Utils::TimeUntilRoundUp(int t)
{
    if (t > 86400)
        return QString::number(ceilDiv(t, 86400)) + QStringLiteral(" days");
    if (t > 3600)
        return QString::number(ceilDiv(t, 3600)) + QStringLiteral(" hours");
    return QString::number(ceilDiv(t, 60)) + QStringLiteral(" minutes");
}

QString Utils::NiceNumber(int64_t n)
{
    // A fixed locale keeps the grouping the same on every system: 1234567 becomes "1,234,567".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(n));
}

QString Utils::ShortNumber(int64_t n)
{
    // Negative numbers also leave here, in full.
    if (n <= 999)
        return QString::number(n);
    struct Step { int64_t below; int64_t divisor; const char *suffix; };
    // Each divisor leaves one decimal digit in the quotient, which the division by 10 below puts
    // behind the point. The first limit above n is taken, so the rows must stay in ascending
    // order.
    static constexpr Step steps[] = {
        {1'000'000LL, 100LL, "K"},
        {1'000'000'000LL, 100'000LL, "M"},
        {1'000'000'000'000LL, 100'000'000LL, "B"},
        {1'000'000'000'000'000LL, 100'000'000'000LL, "T"},
        {1'000'000'000'000'000'000LL, 100'000'000'000'000LL, "Q"},
    };
    int64_t divisor = 1;
    const char *suffix = "";
    for (const Step &s : steps) {
        if (n < s.below) {
            divisor = s.divisor;
            suffix = s.suffix;
            break;
        }
    }
    // The integer division truncates: 1250000 / 100000 is 12, giving "1.2M", and 999999 gives
    // "999.9K", never a rounded "1000K".
    const float value = float(n / divisor) / 10.0f;
    char buf[32];
    // Writes the shortest form, so 1000 comes out as "1K" and not "1.0K".
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf)) + QLatin1String(suffix);
}

QString Utils::FormatAsDollars(int64_t n)
{
    return QStringLiteral("$") + NiceNumber(n);
}

QString Utils::FormatAsDollarsIcon(int64_t n)
{
    return QStringLiteral("<sprite name=\"gamecash\">") + NiceNumber(n);
}

QString Utils::FormatAsDollarsZelcoin(int64_t n)
{
    return QStringLiteral("<sprite name=\"zelcoin\">") + NiceNumber(n);
}

QString Utils::Placing(int pos)
{
    // Numbers below 20 are kept whole so that 11, 12 and 13 get "th"; 21 is reduced to 1 and gets
    // "st".
    const int k = pos < 20 ? pos : pos % 10;
    const char *suffix = k == 1 ? "st" : k == 2 ? "nd" : k == 3 ? "rd" : "th";
    return QString::number(pos) + QLatin1String(suffix);
}

// Cuts at the first point without rounding: "12.99" gives 12. Without digits before the point, as
// in ".5", parsing fails and the result is 0; only `ok`, which may be null, tells that from a real
// 0.
int64_t Utils::GetLongFromDecimalString(const QString &s, bool *ok)
{
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString whole = (dot < 0 ? s : s.left(dot)).trimmed();
    bool parsed = false;
    const qlonglong v = whole.toLongLong(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0;
}

// "7" becomes "007" and "42" becomes "042"; an empty string stays empty.
QString Utils::PadRaceNo(const QString &s)
{
    if (s.size() == 1)
        return QStringLiteral("00") + s;
    if (s.size() == 2)
        return QStringLiteral("0") + s;
    return s;
}

// Reads the last three characters as a number: "51042" gives 42. Anything that is not a number
// gives 0.
int Utils::GetShortID(const QString &s)
{
    return (s.size() <= 3 ? s : s.right(3)).toInt();
}

QString Utils::NoOrphanText(const QString &s)
{
    const qsizetype i = s.lastIndexOf(QLatin1Char(' '));
    if (i <= 0)
        return s;
    QString out = s;
    // A no-break space ties the last two words together, so the last word can't wrap onto a line
    // alone.
    out[i] = QChar(0x00A0);
    return out;
}

QString Utils::NoOrphanTextMultiple(const QString &s)
{
    QString text = s;
    // The sprite tag contains a space of its own. It is hidden during the search, or a line ending
    // in a sprite would get its no-break space inside the tag; the replacement after the join
    // restores it.
    text.replace(QStringLiteral("<sprite name="), QStringLiteral("<spritename="));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const qsizetype i = line.lastIndexOf(QLatin1Char(' '));
        if (i > 0)
            line[i] = QChar(0x00A0);
    }
    text = lines.join(QLatin1Char('\n'));
    text.replace(QStringLiteral("<spritename="), QStringLiteral("<sprite name="));
    return text;
}

QColor Utils::IntToColor(uint32_t c)
{
    // Reads 0xRRGGBB; the top byte is ignored and the colour is opaque.
    return QColor::fromRgbF(((c >> 16) & 255) / 255.f, ((c >> 8) & 255) / 255.f, (c & 255) / 255.f, 1.f);
}

uint32_t Utils::ColorToUInt(const QColor &col)
{
    return uint32_t(channel255(col.redF())) << 16 | uint32_t(channel255(col.greenF())) << 8
        | uint32_t(channel255(col.blueF()));
}

QString Utils::ColorToHex(const QColor &col)
{
    // Padded to six digits so that HexToColor finds each channel at its fixed place: pure blue is
    // "0000ff".
    return QStringLiteral("%1").arg(ColorToUInt(col), 6, 16, QLatin1Char('0'));
}

// Expects the digits from the first character on, with no "#". A pair that is missing or
// unreadable counts as 0, so "ff" alone gives pure red.
QColor Utils::HexToColor(const QString &s)
{
    auto byteAt = [&s](int i) {
        bool ok = false;
        const int v = s.mid(i, 2).toInt(&ok, 16);
        return ok ? v / 255.f : 0.f;
    };
    return QColor::fromRgbF(byteAt(0), byteAt(2), byteAt(4), 1.f);
}

QColor Utils::RandomSolidColor()
{
    return QColor::fromHsvF(float(randomUnit()), float(randomUnit()), float(randomUnit()), 1.f);
}

QColor Utils::RandomSolidBrightColor()
{
    // Maps 0..1 onto lo..1. Saturation and value stay at 0.3 or above, which keeps out the greys
    // and near blacks that RandomSolidColor can give.
    auto in = [](double lo) { return float(lo + (1.0 - lo) * randomUnit()); };
    return QColor::fromHsvF(float(randomUnit()), in(0.3), in(0.3), 1.f);
}

QColor Utils::HueShift(const QColor &col, float shift)
{
    float h, s, v, a;
    col.getHsvF(&h, &s, &v, &a);
    h = std::max(h, 0.f); // achromatic colours report -1
    h += shift;
    // Wraps round the colour circle once: hue 0.9 shifted by 0.2 becomes 0.1. The shift should
    // stay within -1..1, since anything further is clamped at an end.
    if (h > 1.f)
        h -= 1.f;
    else if (h < 0.f)
        h += 1.f;
    return QColor::fromHsvF(std::clamp(h, 0.f, 1.f), s, v, 1.f);
}

QColor Utils::Saturate(const QColor &col, float shift)
{
    float h, s, v, a;
    col.getHsvF(&h, &s, &v, &a);
    // A grey has no hue and is treated as hue 0, so raising its saturation tints it red.
    return QColor::fromHsvF(std::max(h, 0.f), std::clamp(s + shift, 0.f, 1.f), v, 1.f);
}

QColor Utils::ColorPercent(const QColor &col, float f)
{
    return scaled(col, f);
}

bool Utils::ColorIsBright(const QColor &col)
{
    // The weights favour green: pure green (0.587) counts as bright, while red and blue together
    // (0.413) do not.
    return 0.299f * col.redF() + 0.587f * col.greenF() + 0.114f * col.blueF() > 0.5f;
}

QColor Utils::PickInverseColor(const QColor &col)
{
    const double r = 0.299 * col.redF(), g = 0.587 * col.greenF(), b = 0.114 * col.blueF();
    const double brightness = std::sqrt(r * r + g * g + b * b);
    // Moves every channel half the range instead of inverting it, so mid greys get a contrast too.
    // Pure blue has brightness 0.114 and turns into (0.5, 0.5, 1); white has about 0.67 and turns
    // into mid grey.
    const float d = brightness < 0.28 ? 0.5f : -0.5f;
    return QColor::fromRgbF(std::clamp(col.redF() + d, 0.f, 1.f), std::clamp(col.greenF() + d, 0.f, 1.f),
                            std::clamp(col.blueF() + d, 0.f, 1.f), 1.f);
}

// Fills pixels 1 to 13 of the top row: four shades each of c1, c2 and c3, from 70 percent up to
// the full colour, then c4 as given. Pixel 0 is left alone, and a narrower image gets just the
// pixels it has room for.
void Utils::ColorPalette(QImage &tex, const QColor &c1, const QColor &c2, const QColor &c3, const QColor &c4)
{
    if (tex.isNull() || tex.height() < 1)
        return;
    // setPixelColor does not work on indexed images, so other formats are converted in place
    // first.
    if (tex.format() != QImage::Format_ARGB32 && tex.format() != QImage::Format_ARGB32_Premultiplied)
        tex.convertTo(QImage::Format_ARGB32);
    auto put = [&tex](int x, const QColor &c) {
        if (x < tex.width())
            tex.setPixelColor(x, 0, c);
    };
    const QColor *ramps[] = {&c1, &c2, &c3};
    for (int r = 0; r < 3; ++r) {
        const QColor &c = *ramps[r];
        put(1 + r * 4, scaled(c, 0.7f));
        put(2 + r * 4, scaled(c, 0.8f));
        put(3 + r * 4, scaled(c, 0.9f));
        put(4 + r * 4, QColor::fromRgbF(c.redF(), c.greenF(), c.blueF(), 1.f));
    }
    put(13, c4);
}

// Parses what follows the first "?", or the whole text if there is none or forceStartString is
// set. Only values are decoded, and a key without "=" gets an empty value.
Json Utils::ParseQueryString(const QString &url, bool forceStartString)
{
    Json out = Json::object();
    if (url.isEmpty())
        return out;
    qsizetype start = 0;
    if (!forceStartString) {
        const qsizetype q = url.indexOf(QLatin1Char('?'));
        start = q < 0 ? 0 : q + 1;
    }
    const QStringView text = QStringView(url).mid(start);
    Log(text.toString());
    for (QStringView pair : text.split(QLatin1Char('&'))) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? pair : pair.left(eq)).toString();
        const QString value = eq < 0 ? QString() : decodeValue(pair.mid(eq + 1));
        const std::string k = key.toStdString();
        // These two keys may repeat. One occurrence stays a plain value, and from the second on
        // they are gathered in order: "message=a&message=b" gives the array "a", "b".
        if (k == "message" || k == "msgtype") {
            if (const Json *existing = out.find(k)) {
                Json list = Json::array();
                if (existing->isArray())
                    list = *existing;
                else
                    list.push(*existing);
                list.push(Json(value));
                out.set(k, std::move(list));
                continue;
            }
        }
        out.add(k, Json(value));
    }
    return out;
}

QHash<QString, QString> Utils::ParseQueryStringDictionary(const QString &url)
{
    QHash<QString, QString> out;
    const qsizetype q = url.indexOf(QLatin1Char('?'));
    const QStringView text = QStringView(url).mid(q < 0 ? 0 : q + 1);
    for (QStringView pair : text.split(QLatin1Char('&'))) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // insert() overwrites, so the last of several equal keys wins.
        out.insert((eq < 0 ? pair : pair.left(eq)).toString(), eq < 0 ? QString() : decodeValue(pair.mid(eq + 1)));
    }
    return out;
}

// Adds up the UTF-16 code units, so the same text always gives the same seed but order does not
// count: "ab" and "ba" both give 195.
int Utils::GetSeedFromString(const QString &s)
{
    int sum = 0;
    for (QChar c : s)
        sum += c.unicode();
    return sum;
}

void Utils::Log(const QString &text)
{
    // Answers are logged too (a sign-in answer carries the token): secrets never reach the log.
    qCDebug(lcUi).noquote() << RedactSecrets(text);
}

} // namespace qm
