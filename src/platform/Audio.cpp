/*
 * Keeps one shared volume within 0 to 1 and signals only real changes.
 */
#include "platform/Audio.h"

#include <algorithm>

namespace qm {

Audio &Audio::instance()
{
    static Audio a;
    return a;
}

void Audio::setMasterVolume(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    if (v == m_volume)
        return;
    m_volume = v;
    emit masterVolumeChanged();
}

} // namespace qm
