/*
 * Moves one horse along the race clock and runs its small animations. StartJump turns the timing
 * into eight curve segments and the distance to cover; after that UpdatePosition or PlaceAt maps a
 * race time to a fraction of the run, and BezierEase maps that to a distance. StartJump therefore
 * has to come before either of them. Standing and running share one animation player, and the
 * running flag decides which side owns it: the blink chain ends by itself once the gallop starts.
 * Blinks and the bird's flight are timed by the shared Tweens under keys made from the barrier
 * number.
 */
#include "race/TrackRunner.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>

#include "core/Config.h"
#include "platform/FrameTicker.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tweens.h"

namespace qm {

const TrackRunner::Curve TrackRunner::smoother = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1};

// Fraction of the distance covered after each eighth of the running time.
const std::array<TrackRunner::Curve, 36> TrackRunner::scenarios = {{
    {0, 0.1225f, 0.2434f, 0.3626f, 0.4785f, 0.5894f, 0.7152f, 0.8560f, 1},
    {0, 0.1227f, 0.2482f, 0.3752f, 0.5120f, 0.6417f, 0.7616f, 0.8787f, 1},
    {0, 0.1129f, 0.2257f, 0.3491f, 0.4751f, 0.6142f, 0.7480f, 0.8806f, 1},
    {0, 0.1081f, 0.2227f, 0.3490f, 0.4792f, 0.6133f, 0.7500f, 0.8867f, 1},
    {0, 0.1129f, 0.2284f, 0.3563f, 0.4944f, 0.6311f, 0.7604f, 0.8833f, 1},
    {0, 0.1144f, 0.2261f, 0.3378f, 0.4536f, 0.5828f, 0.7147f, 0.8520f, 1},
    {0, 0.1241f, 0.2580f, 0.3849f, 0.5063f, 0.6234f, 0.7392f, 0.8647f, 1},
    {0, 0.1168f, 0.2420f, 0.3783f, 0.5146f, 0.6412f, 0.7622f, 0.8762f, 1},
    {0, 0.1258f, 0.2484f, 0.3695f, 0.4874f, 0.6148f, 0.7453f, 0.8821f, 1},
    {0, 0.1471f, 0.2820f, 0.4066f, 0.5294f, 0.6471f, 0.7578f, 0.8720f, 1},
    {0, 0.1294f, 0.2571f, 0.3815f, 0.5008f, 0.6118f, 0.7395f, 0.8756f, 1},
    {0, 0.1097f, 0.2269f, 0.3440f, 0.4624f, 0.5882f, 0.7226f, 0.8594f, 1},
    {0, 0.1091f, 0.2221f, 0.3414f, 0.4645f, 0.5888f, 0.7132f, 0.8503f, 1},
    {0, 0.1324f, 0.2540f, 0.3685f, 0.4955f, 0.6261f, 0.7496f, 0.8748f, 1},
    {0, 0.0982f, 0.2061f, 0.3202f, 0.4405f, 0.5669f, 0.7043f, 0.8515f, 1},
    {0, 0.1016f, 0.2126f, 0.3248f, 0.4486f, 0.5806f, 0.7243f, 0.8680f, 1},
    {0, 0.1155f, 0.2310f, 0.3465f, 0.4685f, 0.5906f, 0.7231f, 0.8596f, 1},
    {0, 0.1162f, 0.2403f, 0.3698f, 0.5100f, 0.6422f, 0.7664f, 0.8865f, 1},
    {0, 0.1304f, 0.2754f, 0.4090f, 0.5330f, 0.6490f, 0.7649f, 0.8824f, 1},
    {0, 0.1354f, 0.2708f, 0.4010f, 0.5312f, 0.6615f, 0.7812f, 0.8906f, 1},
    {0, 0.1164f, 0.2458f, 0.3816f, 0.5084f, 0.6313f, 0.7516f, 0.8758f, 1},
    {0, 0.1290f, 0.2640f, 0.3885f, 0.5038f, 0.6191f, 0.7451f, 0.8771f, 1},
    {0, 0.1374f, 0.2812f, 0.4169f, 0.5415f, 0.6629f, 0.7780f, 0.8834f, 1},
    {0, 0.1244f, 0.2456f, 0.3619f, 0.4798f, 0.6042f, 0.7415f, 0.8724f, 1},
    {0, 0.0983f, 0.2043f, 0.3180f, 0.4432f, 0.5709f, 0.7075f, 0.8506f, 1},
    {0, 0.1079f, 0.2258f, 0.3463f, 0.4705f, 0.5972f, 0.7252f, 0.8582f, 1},
    {0, 0.1221f, 0.2497f, 0.3800f, 0.5104f, 0.6311f, 0.7448f, 0.8724f, 1},
    {0, 0.1154f, 0.2309f, 0.3448f, 0.4649f, 0.5881f, 0.7223f, 0.8627f, 1},
    {0, 0.1246f, 0.2460f, 0.3608f, 0.4854f, 0.6214f, 0.7524f, 0.8819f, 1},
    {0, 0.1393f, 0.2724f, 0.3947f, 0.5108f, 0.6269f, 0.7477f, 0.8762f, 1},
    {0, 0.1304f, 0.2541f, 0.3878f, 0.5248f, 0.6551f, 0.7789f, 0.8944f, 1},
    {0, 0.1206f, 0.2365f, 0.3476f, 0.4619f, 0.5825f, 0.7175f, 0.8619f, 1},
    {0, 0.1258f, 0.2500f, 0.3677f, 0.4871f, 0.6081f, 0.7419f, 0.8742f, 1},
    {0, 0.1075f, 0.2149f, 0.3250f, 0.4456f, 0.5793f, 0.7195f, 0.8598f, 1},
    {0, 0.1562f, 0.3063f, 0.4422f, 0.5720f, 0.6876f, 0.7931f, 0.8966f, 1},
    {0, 0.1147f, 0.2423f, 0.3737f, 0.5039f, 0.6314f, 0.7577f, 0.8789f, 1},
}};

void AnimPlayer::advance(float dt)
{
    // A clip length of zero or less is turned away here because it is a divisor below.
    if (!enabled || speed == 0 || clipLength <= 0)
        return;
    // With the 0.55 s gallop at speed 1, a step of 0.11 s adds 0.2 of a loop. The wrap keeps the
    // remainder, so 1.3 becomes 0.3, and a backward step to -0.2 becomes 0.8.
    normalizedTime += dt * speed / clipLength;
    if (normalizedTime >= 1.0f || normalizedTime < 0)
        normalizedTime -= std::floor(normalizedTime);
}

TrackRunner::TrackRunner(TrackHost *host, RunnerTemplate k) : kind(k), m_host(host) {}

TrackRunner::~TrackRunner()
{
    Destroy();
}

void TrackRunner::Destroy()
{
    // Makes a second call do nothing. The destructor calls this again, and by then another runner
    // with the same barrier number may own tweens under the same keys.
    if (!hasPicture)
        return;
    hasPicture = false;
    // The tween callbacks hold a bare this pointer, so they have to be cancelled before the object
    // goes. The keys depend on barrier, which must not change while a tween runs.
    Tweens::instance().cancel(blinkKey());
    Tweens::instance().cancel(finchosKey());
}

TrackRunner::Curve TrackRunner::ExciteCurve(const Curve &s)
{
    // Exaggerates a scenario: where the horse is ahead of an even pace it gets further ahead, and
    // where it is behind it falls further back. For 0.4785 at the halfway knot the factor is 1 +
    // 0.2 * (0.4785 - 0.5) = 0.9957, giving about 0.4764. The ends stay 0 and 1, and the even line
    // comes out unchanged.
    Curve e = smoother;
    for (int k = 1; k <= 7; ++k)
        e[k] = s[k] * (1.0f + 0.2f * (s[k] - float(k) / 8.0f));
    return e;
}

TrackRunner::Segments TrackRunner::ParseBezier(const Curve &e)
{
    Segments seg{};
    // The first control point sets all the later ones, since each is reflected from the one
    // before; that keeps the speed continuous across the knots. For the even line it is 0.125 -
    // 0.25 / 4 = 0.0625, the middle of the first segment, and the next is 0.25 - 0.0625 = 0.1875,
    // again the middle.
    float c = e[1] - (e[2] - e[0]) / 4.0f;
    for (int k = 0; k < 8; ++k) {
        if (k > 0)
            c = 2.0f * e[k] - c; // the reflection of the previous control through the shared knot
        seg[k] = {e[k], c, e[k + 1]};
    }
    return seg;
}

float TrackRunner::BezierEase(const Segments &paths, float p)
{
    constexpr int n = 8;
    if (p == 1.0f)
        return paths[n - 1][2];
    // NaN and infinity have to leave here, as they cannot be converted to a segment index. NaN
    // gives the start of the path.
    if (!std::isfinite(p))
        return p > 0 ? paths[n - 1][2] : paths[0][0];
    // Picks the segment and the place within it: p = 0.3 gives 8 * 0.3 = 2.4, so segment 2 with t
    // = 0.4. A p outside 0 to 1 extends the first or last segment.
    const int k = p < 0 ? 0 : (p >= 1 ? n - 1 : std::clamp(int(std::floor(n * p)), 0, n - 1));
    const float t = (p - float(k) / n) * n;
    const float a = paths[k][0], c = paths[k][1], b = paths[k][2];
    // The quadratic Bezier from a to b with control c, written as offsets from a.
    return a + t * (2.0f * (1.0f - t) * (c - a) + t * (b - a));
}

float TrackRunner::BezierEase(float p) const
{
    return BezierEase(pathsArray, p);
}

void TrackRunner::StartJump(const Timing &t, int raceLength)
{
    timing = t;
    // Values from the server that would break the playback are made harmless: no NaN, no
    // division by zero. An unknown scenario runs the straight line.
    if (!std::isfinite(timing.totalTime) || timing.totalTime < 0)
        timing.totalTime = 0;
    if (!std::isfinite(timing.jump) || timing.jump < 0)
        timing.jump = 0;
    // False when the horse would finish no later than it jumps; Progress then avoids dividing by
    // the zero or negative running time.
    m_sane = timing.totalTime > timing.jump;
    const bool known = timing.scenario >= 0 && timing.scenario < int(scenarios.size());
    if (!known)
        qCDebug(lcRace) << "scenario" << timing.scenario << "unknown; running the straight line";
    pathsArray = ParseBezier(ExciteCurve(known ? scenarios[size_t(timing.scenario)] : smoother));
    startX = x;
    // Measured from the starting x, so at p = 1 each runner stands at the scaled length less 1,
    // wherever it started.
    endX = float(raceLength) * Config::raceLengthScale - startX - 1.0f;
}

bool TrackRunner::Progress(float raceTime, float &p) const
{
    if (m_sane) {
        const float tau = raceTime - timing.jump;
        if (tau < 0)
            return false; // still in the stall
        // With a total of 65 and a jump of 1, race time 33 gives 32 / 64 = 0.5. The value is not
        // capped and passes 1 after the finish.
        p = tau / (timing.totalTime - timing.jump);
    } else {
        // No running time: the runner stands until its finishing time, then is on the line.
        if (raceTime < timing.totalTime)
            return false;
        // The divisor is at least 1, so a total time of 0 works too: the runner is on the line at
        // race time 0 and moves on from there.
        p = 1.0f + (raceTime - timing.totalTime) / std::max(1.0f, timing.totalTime);
    }
    return true;
}

bool TrackRunner::UpdatePosition(float raceTime)
{
    if (!hasPicture)
        return false;
    // A NaN would fail the p <= 1 test below and count as a crossing, so the runner keeps its
    // place instead.
    if (!std::isfinite(raceTime))
        return true;
    float p = 0;
    if (!Progress(raceTime, p))
        return true;
    if (!running)
        StartRun();

    float offset;
    if (p <= 1.0f) {
        offset = endX * BezierEase(p);
    } else {
        offset = p * endX; // on at the average speed
        // Only one runner may report per update. One that finds the flag taken still moves past
        // the line, leaves crossedLine false and tries again on the next call.
        if (!crossedLine && m_host && !m_host->crossedOnThisUpdate()) {
            crossedLine = true;
            m_host->setCrossedOnThisUpdate(true);
            // The step of 2 stays in startX, so later updates continue from it without a jump
            // back; PlaceAt relies on crossedLine to know whether to take it out.
            startX += 2;
            x = startX + offset;
            z = 0;
            // Called last, so that the host sees the runner already placed beyond the line with
            // crossedLine set.
            CrossedLine();
            return false;
        }
    }
    x = startX + offset;
    z = 0;
    return true;
}

void TrackRunner::PlaceAt(float raceTime)
{
    if (!hasPicture || !std::isfinite(raceTime))
        return;
    // The reported crossing moved the runner on by 2: undo it, then decide again.
    if (crossedLine)
        startX -= 2;
    crossedLine = false;
    float p = 0;
    if (!Progress(raceTime, p)) {
        x = startX;
        z = 10;
        // Clearing running lets the next time past the jump start the gallop again.
        if (running) {
            running = false;
            animator.play(QStringLiteral("Standing"), 0.25f, 0);
        }
        return;
    }
    if (!running)
        StartRun();
    if (p > 1.0f) {
        // Matches the state a reported crossing leaves, so a following UpdatePosition neither
        // reports this runner nor shifts it.
        crossedLine = true;
        startX += 2;
    }
    x = startX + (p <= 1.0f ? endX * BezierEase(p) : p * endX);
    z = 0;
}

void TrackRunner::CrossedLine()
{
    if (m_host)
        m_host->RunnerCrossed(*this);
}

void TrackRunner::StartRun()
{
    running = true;
    animator.clipLength = 0.55f;
    // A random starting phase keeps the field from galloping in step.
    animator.play(QStringLiteral("Running"), float(randomUnit() * 11.0) / 11.0f, 1.0f);
    // A runner can leave its stall while paused, for instance when placed by a scrub, and must
    // then crawl like the others.
    if (paused)
        animator.speed = 0.0001f;
}

void TrackRunner::PauseRun()
{
    qCDebug(lcRace) << "pause runner" << barrier << "tween running" << Tweens::instance().isRunning(blinkKey());
    paused = true;
    Tweens::instance().pause(blinkKey());
    Tweens::instance().pause(finchosKey());
    // A crawl rather than a dead stop, so the picture is still alive.
    animator.speed = 0.0001f;
    floating.speed = 0.0001f;
    finchosAnim.speed = 0.0001f;
}

void TrackRunner::ResumeRun()
{
    paused = false;
    Tweens::instance().resume(blinkKey());
    Tweens::instance().resume(finchosKey());
    animator.speed = 1;
    floating.speed = 1;
    finchosAnim.speed = 1;
    if (!running)
        animator.speed = 0; // a standing horse holds its pose
}

void TrackRunner::SetLayer(int l)
{
    // Layer 10 puts the back parts at 9, the horse at 10, the front parts at 11 and the number at
    // 12, so runners need layers four apart to keep their parts from interleaving.
    layer = l;
    layers.horse = l;
    layers.shadow = layers.backWing = layers.bgObj = layers.lightningBehind = l - 1;
    layers.saddle = layers.finchos = layers.frontWing = layers.fgObj = layers.lightning = l + 1;
    layers.saddleNumber = l + 2;
}

void TrackRunner::Show()
{
    animator.play(QStringLiteral("Standing"), 0.25f, 0);
    if (hasWings()) {
        floating.clipLength = 0.8f;
        floating.play(QStringLiteral("Floating"), 0, 1);
    }
    BlinkOpen();
    if (hasFinchos())
        SetupFinchos();
}

namespace {

// A field's blinks fall on a shared half-second beat of the frame clock, so a field standing in
// its stalls wakes the program at most twice a second rather than at every horse's own blink.
float onBlinkBeat(float wait, float shortest)
{
    constexpr double beat = 0.5;
    const double now = FrameTicker::instance().frameTime();
    // The wait is bent to the nearest beat, then pushed on while too short. At time 10.4 a wait of
    // 0.3 rounds to 10.5, only 0.1 away; with a shortest of 0.25 it moves to 11.0, a wait of 0.6.
    double end = std::round((now + wait) / beat) * beat;
    while (end - now < shortest)
        end += beat;
    return float(end - now);
}

} // namespace

void TrackRunner::BlinkOpen()
{
    // BlinkOpen and BlinkClosed schedule each other; returning here without a new delay is what
    // ends the chain when the horse runs or loses its picture.
    if (running || !hasPicture)
        return;
    animator.play(QStringLiteral("Standing"), 0.25f, 0);
    const float wait = onBlinkBeat(1.5f + float(randomUnit()) * 3.5f, 1.25f);
    Tweens::instance().delay(blinkKey(), wait, [this] { BlinkClosed(); });
}

void TrackRunner::BlinkClosed()
{
    if (running || !hasPicture)
        return;
    animator.play(QStringLiteral("Standing"), 0.75f, 0);
    const float wait = onBlinkBeat(0.3f + float(randomUnit()) * 0.4f, 0.25f);
    Tweens::instance().delay(blinkKey(), wait, [this] { BlinkOpen(); });
}

void TrackRunner::SetupFinchos()
{
    finchosAnim.clipLength = 0.3f;
    finchosAnim.play(QStringLiteral("Fly"), 0, 1);
    finchosFlipped = false;
    // Holds the horse's player still until the bird has landed; play() still changes its pose, but
    // advance() does nothing.
    animator.enabled = false;
    finchosX = 2000;
    finchosY = 600;
    Tweens::instance().start(
        finchosKey(), 0, 1, 4.5f,
        [this](float v) {
            const float t = std::clamp(v, 0.0f, 1.0f);
            finchosX = 2000 + (135 - 2000) * t;
            finchosY = 600 + (174 - 600) * t;
        },
        [this] {
            finchosAnim.play(QStringLiteral("Stand"), 0, 1);
            finchosFlipped = true;
            animator.enabled = true;
        },
        QEasingCurve::OutQuad);
}

void TrackRunner::Animate(float dt)
{
    if (!hasPicture)
        return;
    animator.advance(dt);
    floating.advance(dt);
    finchosAnim.advance(dt);
}

bool TrackRunner::eyesOpen() const
{
    // Standing is a still at speed 0 whose time serves as the eye switch: the blinks set 0.25 for
    // open and 0.75 for closed.
    return animator.state != QLatin1String("Standing") || animator.normalizedTime < 0.5f;
}

int TrackRunner::gallopFrame(int frameCount) const
{
    if (frameCount <= 0)
        return 0;
    // A time of 0.6 with 11 frames gives 6.6, so frame 6; the clamp covers a time of exactly 1.
    return std::clamp(int(animator.normalizedTime * float(frameCount)), 0, frameCount - 1);
}

} // namespace qm
