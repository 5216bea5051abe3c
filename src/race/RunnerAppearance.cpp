/*
 * Turns a runner's colours, race effect number and saddle pattern into the values it is drawn
 * with. TemplateForFx picks the set of parts, while ColorRunner fills one struct with the material
 * switches, the saddle picture and the number layout. Neither keeps state here between calls.
 */
#include "race/RunnerAppearance.h"

#include "util/Utils.h"

namespace qm {

RunnerTemplate TemplateForFx(int fxID)
{
    // Effects 1, 2 and 4 have no parts of their own and fall to Standard; ColorRunner shows them
    // through the material alone.
    switch (fxID) {
    case 3: return RunnerTemplate::Ornate;
    case 5: return RunnerTemplate::Winged;
    case 6: return RunnerTemplate::Lightning;
    case 7: return RunnerTemplate::Bird;
    default: return RunnerTemplate::Standard;
    }
}

RunnerAppearance ColorRunner(const RunnerColours &c, int fxID, int barrier, int saddlePictureCount)
{
    RunnerAppearance look;
    look.col1 = c.col1;
    look.col2 = c.col2;
    look.col3 = c.col3;
    look.col4 = c.col4;
    look.col5 = c.col5;
    look.saddle = c.saddle;
    look.boosters = c.boosters;
    look.fxID = fxID;
    look.number = barrier;

    HorseMaterial &m = look.material; // a fresh copy: every effect starts switched off
    m.colorSwapRed = c.col2;
    m.colorSwapGreen = c.col1;
    if (c.saddle == 12) {
        m.pixelate = true;
        m.pixelateSize = 168;
    }

    // The rules run in order; a later one overrides what an earlier one set.
    if (fxID == 3) {
        m.outline = true;
        m.outlineColor = QColor::fromRgbF(0.9f, 1, 0.9f, 1);
        m.outlineAlpha = 0.688f;
        m.outlineGlow = 8.4f;
        m.outlineWidth = 0.025f;
    }
    if (c.boosters >= 1) {
        m.outline = true;
        m.outlineColor = QColor::fromRgbF(1, 0, 0, 1);
        m.outlineAlpha = 0.688f;
        m.outlineGlow = 8.4f;
        m.outlineWidth = c.saddle == 12 ? 0.05f : 0.025f;
    }
    // Sets only the outline's colour, so with boosters the alpha, glow and width from the rule
    // above remain; without them the struct's defaults apply.
    if (fxID == 1) {
        m.alpha = 0.3f;
        m.outline = true;
        m.outlineColor = QColor::fromRgbF(0.02f, 0.8f, 0.3f, 1);
    }
    // Has to come after the booster rule, whose outline it switches off.
    if (fxID == 2) {
        m.outline = false;
        m.hsv = true;
        m.hsvShift = 0;
        m.hsvSaturation = 0;
        m.hsvBright = 0;
        m.blur = true;
        m.blurIntensity = 1;
    }
    if (fxID == 4) {
        m.outline = true;
        m.outlineColor = QColor::fromRgbF(1, 1, 1, 1);
        m.outlineAlpha = 1;
        m.outlineGlow = 1;
        m.outlineWidth = 0.051f;
        m.outlineTex = true;
        m.outlineTexXSpeed = 4;
        m.outlineTexYSpeed = 4;
        m.hitEffect = true;
        m.hitEffectColor = Utils::HexToColor(QStringLiteral("F14D33"));
        m.hitEffectGlow = 7.3f;
        m.hitEffectBlend = 0.118f;
    }

    // look.saddle keeps the raw number: with 12 pictures, saddle 12 shows picture 0 but still gets
    // the number layout for 12 below.
    look.saddlePicture = (c.saddle >= 0 && c.saddle < saddlePictureCount) ? c.saddle : 0;

    if (c.saddle == 11) {
        look.numberAlign = NumberAlign::BottomRight;
        look.numberFontSize = 400;
    } else if (c.saddle == 12) {
        look.numberFontSize = 400;
    } else if (c.saddle >= 13 && c.saddle <= 15) {
        look.numberAlign = NumberAlign::BottomLeft;
        look.numberFontSize = 450;
    }

    // Bright on bright takes the Dark text and dark on dark the Light one; a mixed pair already
    // contrasts and keeps the template's material.
    const bool numBright = Utils::ColorIsBright(c.col4);
    const bool saddleBright = Utils::ColorIsBright(c.col3);
    if (numBright && saddleBright)
        look.numberMaterial = NumberMaterial::Dark;
    else if (!numBright && !saddleBright)
        look.numberMaterial = NumberMaterial::Light;
    return look;
}

} // namespace qm
