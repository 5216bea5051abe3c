#pragma once

#include <QQuickImageProvider>

namespace qm::art {

// Serves the art library to QML as "image://art/<kind>/<args>" (see qm::art::imageFor).
// A requested size scales the picture (aspect kept when one side is 0 or less).
class ArtImageProvider : public QQuickImageProvider
{
public:
    ArtImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace qm::art
