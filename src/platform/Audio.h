#pragma once

#include <QObject>
#include <QString>

namespace qm {

// Master volume for every sound the game plays. Sound players multiply their own volume by it.
class Audio : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double masterVolume READ masterVolume WRITE setMasterVolume NOTIFY masterVolumeChanged)
public:
    static Audio &instance();
    double masterVolume() const { return m_volume; }
    void setMasterVolume(double v);

signals:
    void masterVolumeChanged();

private:
    Audio() = default;
    double m_volume = 1.0;
};

} // namespace qm
