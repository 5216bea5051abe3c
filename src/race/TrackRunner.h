#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "art/ArtLibrary.h"
#include "race/RunnerAppearance.h"

namespace qm {

class RunnerData;

// What a runner needs from the race scene: the one-crossing-per-frame flag and the report.
class TrackHost
{
public:
    virtual ~TrackHost() = default;
    virtual bool crossedOnThisUpdate() const = 0;
    virtual void setCrossedOnThisUpdate(bool crossed) = 0;
    // A runner has just crossed the finish line (counts it, may pause, moves the camera).
    virtual void RunnerCrossed(class TrackRunner &runner) = 0;
};

// One animation player: a named state played at a normalised time and a speed.
struct AnimPlayer
{
    QString state;
    float normalizedTime = 0;
    float speed = 0;
    bool enabled = true;
    // Seconds per loop of the state's clip.
    float clipLength = 0.5f;
    void play(const QString &s, float t, float spd)
    {
        state = s;
        normalizedTime = t;
        speed = spd;
    }
    void advance(float dt);
};

// Drawing orders of a runner's parts, set by SetLayer.
struct RunnerLayers
{
    int horse = 0, shadow = -1, backWing = -1, bgObj = -1, lightningBehind = -1;
    int saddle = 1, finchos = 1, frontWing = 1, fgObj = 1, lightning = 1;
    int saddleNumber = 2;
};

// One horse on the track: its motion along the race clock (distance curve from the server's
// timing) and its appearance, which is worked out once when it is first shown.
class TrackRunner
{
public:
    using Segments = std::array<std::array<float, 3>, 8>;
    using Curve = std::array<float, 9>;

    static const Curve smoother;
    static const std::array<Curve, 36> scenarios;

    // Timing of this horse in this race (from its race-day record).
    struct Timing
    {
        float totalTime = 0;
        float jump = 0;
        int scenario = 0;
    };

    TrackRunner(TrackHost *host, RunnerTemplate kind);
    ~TrackRunner();

    // Curve building.
    static Curve ExciteCurve(const Curve &scenario);
    static Segments ParseBezier(const Curve &pathArray);
    float BezierEase(float progress) const;
    static float BezierEase(const Segments &paths, float progress);

    // Takes the timing and the track length and prepares the path from the current x.
    void StartJump(const Timing &timing, int raceLength);
    // Places the runner for the race clock. False when it has no picture or was reported now.
    bool UpdatePosition(float raceTime);
    // Puts the runner where its curve has it at this race time, without reporting a crossing:
    // past the line it counts as over it, before its start it stands in its stall again.
    void PlaceAt(float raceTime);

    void StartRun();
    void PauseRun();
    void ResumeRun();
    void SetLayer(int layer);

    // First shown: standing pose, floating wings, blinking, the bird flying in.
    void Show();
    // Per-frame animation of the players (horse, wings, bird).
    void Animate(float dt);
    // The runner is being destroyed: no more picture, its own tweens stopped.
    void Destroy();

    // Identity and placement (local to the runner layer).
    QString name;
    int barrier = 4;
    std::shared_ptr<RunnerData> runnerData;
    float x = 0, y = 0, z = 0;

    // Motion state.
    Timing timing;
    Segments pathsArray{};
    float startX = 0;
    float endX = 0;
    bool running = false;
    bool crossedLine = false;
    bool hasPicture = true;
    bool paused = false;

    // Appearance.
    RunnerTemplate kind = RunnerTemplate::Standard;
    RunnerAppearance look;  // the material and number rules
    art::RunnerLook artLook; // what the picture is drawn from
    QString artKey;          // artLook.key(), made once
    RunnerLayers layers;
    int layer = 0;
    AnimPlayer animator;       // the horse, layer 0
    AnimPlayer floating;       // winged templates, layer 1
    AnimPlayer finchosAnim;    // the bird
    float finchosX = 2000, finchosY = 600;
    bool finchosFlipped = false;

    bool hasWings() const { return kind == RunnerTemplate::Winged; }
    bool hasLightning() const { return kind == RunnerTemplate::Lightning; }
    bool hasOrnaments() const { return kind == RunnerTemplate::Ornate; }
    bool hasFinchos() const { return kind == RunnerTemplate::Bird; }

    // Which standing/running picture the horse shows now (eyes open, gallop frame).
    bool eyesOpen() const;
    int gallopFrame(int frameCount) const;

    std::string blinkKey() const { return "blinking" + std::to_string(barrier); }
    std::string finchosKey() const { return "finchosBird" + std::to_string(barrier); }

private:
    void CrossedLine();
    // Fraction of the running time passed at this race time; false while still in the stall.
    bool Progress(float raceTime, float &p) const;
    void BlinkOpen();
    void BlinkClosed();
    void SetupFinchos();

    TrackHost *m_host = nullptr;
    bool m_sane = true;      // the timing leaves a positive running time
    bool m_pausedBlink = false;
};

} // namespace qm
