#pragma once

#include <QColor>

namespace qm {

// The five runner templates. The four special ones carry extra parts.
enum class RunnerTemplate {
    Standard,
    Winged,    // front and back wings, "Floating" on the second animation layer
    Lightning, // lightning in front of and behind the horse
    Ornate,    // a fore and a back ornament
    Bird,      // a small bird that flies in and settles on the horse
};

// The template a race effect number asks for; the special list is Winged, Lightning, Ornate, Bird.
RunnerTemplate TemplateForFx(int fxID);

// The horse material's switches and parameters, as the effect rules leave them.
struct HorseMaterial
{
    QColor colorSwapRed, colorSwapGreen;
    bool hsv = false, blur = false, outline = false, hitEffect = false, outlineTex = false, pixelate = false;
    float pixelateSize = 0;
    QColor outlineColor = QColor::fromRgbF(1, 1, 1, 1);
    float outlineAlpha = 1, outlineGlow = 1, outlineWidth = 0.02f;
    float alpha = 1;
    float hsvShift = 0, hsvSaturation = 1, hsvBright = 1;
    float blurIntensity = 0;
    float outlineTexXSpeed = 0, outlineTexYSpeed = 0;
    QColor hitEffectColor;
    float hitEffectGlow = 0, hitEffectBlend = 0;

    bool operator==(const HorseMaterial &) const = default;
};

enum class NumberMaterial { Template, Dark, Light };
enum class NumberAlign { Template, BottomRight, BottomLeft };

// Everything that decides how one runner looks on the track.
struct RunnerAppearance
{
    QColor col1, col2, col3, col4, col5;
    int saddle = 0;        // the pattern number from the record
    int saddlePicture = 0; // the picture shown (0 when the pattern number has no picture)
    int boosters = 0;
    int fxID = 0;
    int number = 0; // barrier number on the saddle
    HorseMaterial material;
    NumberMaterial numberMaterial = NumberMaterial::Template;
    NumberAlign numberAlign = NumberAlign::Template;
    int numberFontSize = 0; // 0: the template's size

    bool operator==(const RunnerAppearance &) const = default;
};

struct RunnerColours
{
    QColor col1, col2, col3, col4, col5;
    int saddle = 0;
    int boosters = 0;
};

// Colours a runner: colour swap, pixelation for saddle 12, the effect rules in order, the saddle
// picture, the number layout and its bright/dark text material.
RunnerAppearance ColorRunner(const RunnerColours &c, int fxID, int barrier, int saddlePictureCount);

} // namespace qm
