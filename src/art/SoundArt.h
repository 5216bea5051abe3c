#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm::art {

// The game's short sound effects, synthesised by our own code (no audio files ship with the game).
// Each clip is a mono 16-bit PCM WAV at 22050 Hz.
QStringList soundNames();
// The WAV bytes of a clip; empty for an unknown name. Equal names give equal bytes.
QByteArray soundWav(const QString &name);
// A file holding the clip (written once into the cache folder), for players that need a URL.
// Empty when the name is unknown or the file cannot be written.
QString soundFile(const QString &name);
// Wraps mono 16-bit little-endian PCM samples in a WAV header.
QByteArray wavFromPcm16(const QByteArray &pcm, int rate);

} // namespace qm::art
