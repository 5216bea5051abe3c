#pragma once

#include <array>
#include <deque>
#include <vector>

#include <QString>

#include "platform/Random.h"

namespace qm {

// One scenery piece of a pool, a background tile or the sign post, in race-view units.
struct ScenePiece
{
    QString name;   // "scenery" + n, "racetrack" + n
    bool exists = false;
    float x = -2500, y = 0, z = 0;
    float scaleX = 1, scaleY = 1; // a negative scaleX mirrors the piece
};

struct SignPost
{
    float x = -2500, y = 0, z = 0;
    int sprite = 0;
    QString text;
};

// A starting stall's gate: shows its open or closed picture.
struct BarrierGate
{
    bool open = false;
    void OpenGates() { open = true; }
    void CloseGates() { open = false; }
};

// Dresses each race's track from two seeded generators: fences, background, two layers of
// pooled scenery pieces, the distance signs and the weather. A track name always looks the
// same; its weather changes from race to race. All state is static.
class RaceBackground
{
public:
    static constexpr int fenceSpriteCount = 3;
    static constexpr int signPostSpriteCount = 3;
    static constexpr float tileWidth = 560;
    static constexpr float parkedX = -2500;

    static inline MT19937 mtScenery{5489u};
    static inline MT19937 mtWeather{5489u};
    static inline int currentBackground = -1;
    static inline std::array<ScenePiece, 4> bg{};
    static inline std::array<ScenePiece, 4> scenPool1{};
    static inline std::array<ScenePiece, 5> scenPool2{};
    static inline std::deque<float> scen1Loc, scen2Loc, signLoc;
    static inline int scenPool1Pointer = 0, scenPool2Pointer = 0;
    static inline SignPost signPost;
    static inline int fence = 0;   // entry of the back and front fence lists
    static inline int weather = 0; // the weather number handed to the weather controller
    static inline int trackStyle = 0;
    static inline float camHeight = 560;

    // Builds the scenery of a race. raceLength in race units; trackStyle 7 is the snow track.
    static void GenerateScenery(int scenerySeed, int weatherSeed, int raceLength, int trackStyle,
                                float camWidth, float camHeight = 560);
    // Places the pieces that come into view: threshold in race-view x (a little past the
    // right edge of the screen).
    static void DisplayScenery(float camWidth, float viewWorldX);
    static void LoadBackground(int n);
    static void TransformScenery(ScenePiece &piece, float x);
    static void Destroy();
    // Tests: back to the state of a fresh run.
    static void Reset();
};

} // namespace qm
