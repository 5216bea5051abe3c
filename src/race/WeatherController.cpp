/*
 * Chooses the weather overlay for a race and draws its parameters from the generator the caller
 * passes in. Init sets the picture, material and overlay size, then shows the panel for weathers 1
 * to 5 and hides it otherwise. disableFX and Close both end the weather, but only disableFX also
 * clears the picture and material.
 */
#include "race/WeatherController.h"

#include <QJSEngine>

#include "core/Config.h"
#include "platform/Log.h"
#include "ui/widgets/WebLayoutResizer.h"

namespace qm {

WeatherController::WeatherController()
{
    hide();
}

void WeatherController::Init(MT19937 &mt, int w)
{
    Config::lowFPSDetected = 0;
    if (forcedWeather >= 0 && forcedWeather <= 5)
        w = forcedWeather;
    weather = w;

    overlayHeight = 2 * orthographicSize;
    // Read once per Init, so the screen shape has to be set before it. A size of 280 gives a
    // height of 560 and, at 16:9, a width of about 996.
    overlayWidth = WebLayoutResizer::isTall ? overlayHeight / 0.563f : overlayHeight * screenAspect;

    // Draws advance the caller's generator, and their number differs by weather. Reordering them
    // changes the look a given seed produces.
    auto r = [&mt](int a, int b) { return mt.MT_rand(a, b); };
    flippedY = false;
    switch (w) {
    case 1:
        picture = Picture::Transparent;
        material = Material::Rain;
        speed = float(r(0, 10)) * 0.1f + 0.5f;
        darkMultiplier = float(r(0, 10)) * 0.1f + 1;
        direction = float(r(0, 24) - 12);
        break;
    case 2:
        picture = Picture::Transparent;
        material = Material::Fog;
        // The offset of 3.5 keeps whole-number draws from giving a still fog: 3 gives -0.03 and 4
        // gives 0.03.
        speed = (float(r(0, 6)) - 3.5f) * 0.06f;
        size = float(r(0, 10)) * 0.1f + 1;
        density = float(r(0, 7)) * 0.1f + 0.5f;
        break;
    case 3:
        picture = Picture::Transparent;
        material = Material::Snow;
        speed = float(r(1, 7));
        direction = float(r(0, 6) - 3) * 0.5f;
        break;
    case 4: {
        picture = Picture::Opaque;
        material = Material::Gradient;
        flippedY = true;
        // One draw lowers both alphas alike: a draw of 5 gives h = 0.1, so 0.53 at the top and
        // 0.19 at the bottom.
        const float h = float(r(0, 5)) * 0.02f;
        topColor = QColor::fromRgbF(0, 0, 0.23f, 0.63f - h);
        bottomColor = QColor::fromRgbF(0, 0, 0.23f, 0.29f - h);
        break;
    }
    case 5: {
        picture = Picture::Opaque;
        material = Material::Gradient;
        flippedY = true;
        const float h = float(r(0, 5)) * 0.02f;
        topColor = QColor::fromRgbF(1, 0.2f, 0, 0.42f - h);
        bottomColor = QColor::fromRgbF(0.98f, 1, 0, 0.3f - h);
        break;
    }
    default:
        picture = Picture::None;
        material = Material::None;
        break;
    }
    mtWeather = mt; // kept after the draws, as the race's generator now stands
    setVisible(w >= 1 && w <= 5);
    emit changed();
}

void WeatherController::FollowCamera(float viewWorldX)
{
    if (material == Material::Fog || material == Material::Snow)
        uvChangeX = viewWorldX * -0.001f;
}

void WeatherController::disableFX()
{
    qCInfo(lcRace) << "weather effects off: slow frames";
    hide();
    picture = Picture::None;
    material = Material::None;
    flippedY = false;
    weather = 0;
    emit changed();
}

void WeatherController::Close()
{
    hide();
    weather = 0;
    emit changed();
}

} // namespace qm
