#include "art/ArtLibrary.h"
namespace qm::art {
QImage portraitHead(bool, bool) { return {}; }
QImage portraitBackground() { return {}; }
QColor groupColor(int) { return {}; }
QImage halo() { return {}; }
QImage hatSprite(const QString &) { return {}; }
BirthdayHat birthdayHat(qint64) { return {}; }
QString PortraitLook::key() const { return {}; }
QImage portrait(const PortraitLook &) { return {}; }
QImage backgroundTile(int) { return {}; }
QImage fenceBack(int) { return {}; }
QImage fenceFront(int) { return {}; }
QImage gate(bool) { return {}; }
QImage signPost(int, int) { return {}; }
int signPostStyleCount() { return 3; }
QImage scenery(int) { return {}; }
int billboardCount() { return 7; }
QImage billboard(int) { return {}; }
QImage finishPost() { return {}; }
QImage weatherOverlay(const WeatherLook &, QSize, double, double) { return {}; }
QImage rainTexture(double) { return {}; }
QImage snowTexture() { return {}; }
QImage fogTexture(double) { return {}; }
QImage icon(const QString &) { return {}; }
QStringList iconNames() { return {}; }
void installArtImageProvider(QQmlEngine *) {}
bool writeContactSheet(const QString &) { return false; }
}
