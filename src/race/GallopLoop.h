#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSoundEffect;

namespace qm {

struct GallopSound;

// Plays the field's looping gallop while the race view shows a race, at the controller's
// volume times the master volume, and only with the game sound on. The sound is made by our own
// code (layered hoofbeats) and written once as a WAV file.
class GallopLoop : public QObject
{
    Q_OBJECT
public:
    explicit GallopLoop(QObject *parent = nullptr);
    ~GallopLoop() override;

    // Follows the controller's state; cheap when nothing changed.
    void Sync(const GallopSound &state, bool soundOn);

    // A two-second loop of a field of hooves, 16-bit mono PCM in a WAV container.
    static QByteArray MakeWav(int sampleRate = 22050);
    static QString FilePath();

private:
    QSoundEffect *m_effect = nullptr;
    bool m_playing = false;
    float m_volume = -1;
};

} // namespace qm
