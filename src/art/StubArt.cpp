/*
 * Supplies an installer that registers nothing and leaves the engine untouched.
 */
#include "art/ArtLibrary.h"
namespace qm::art {
void installArtImageProvider(QQmlEngine *) {}
}
