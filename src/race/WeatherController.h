#pragma once

#include <QColor>
#include <QObject>
#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

#include "platform/Random.h"
#include "ui/Panel.h"

namespace qm {

// The full-screen weather over the track: rain, fog, snow or a tinted sky, with parameters
// drawn from the race's weather generator. Switches itself off on slow devices.
class WeatherController : public Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(WeatherController)
    Q_PROPERTY(int weather READ weatherNumber NOTIFY changed)
public:
    enum class Picture { None, Transparent, Opaque };
    enum class Material { None, Rain, Fog, Snow, Gradient };

    static inline QQuickItem *go = nullptr;

    int weather = 0;
    MT19937 mtWeather;
    Picture picture = Picture::None;
    Material material = Material::None;
    bool flippedY = false;
    float overlayWidth = 0, overlayHeight = 0;

    // Material parameters (only those of the current material mean anything).
    float speed = 0, darkMultiplier = 0, direction = 0, size = 0, density = 0;
    QColor topColor, bottomColor;
    float uvChangeX = 0;

    void Init(MT19937 &mt, int weather);
    // Every race in this weather (0-5) instead of the one it draws; -1: as drawn (screenshots).
    static inline int forcedWeather = -1;
    void disableFX();
    void Close();
    // Fog and snow drift with the track as the camera advances.
    void FollowCamera(float viewWorldX);

    int weatherNumber() const { return weather; }

    // Screen shape used for the overlay size (the race view sets it).
    static inline float screenAspect = 16.0f / 9.0f;
    static inline float orthographicSize = 280;

signals:
    void changed();

private:
    WeatherController();
};

} // namespace qm
