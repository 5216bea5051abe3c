#include "art/ArtImageProvider.h"

#include <algorithm>

#include <QQmlEngine>

#include "art/ArtLibrary.h"
#include "platform/Log.h"

namespace qm::art {

ArtImageProvider::ArtImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage ArtImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Icons are drawn at the size they are shown; other pictures are scaled from their own size.
    const bool bigIcon = id.startsWith(QLatin1String("icon/")) && id.indexOf(QLatin1Char('/'), 5) < 0
                         && std::max(requestedSize.width(), requestedSize.height()) > kIconSize.width();
    QImage img = bigIcon ? icon(id.mid(5), std::max(requestedSize.width(), requestedSize.height())) : imageFor(id);
    if (img.isNull()) {
        // A one-pixel clear picture keeps the Image item quiet instead of logging an error.
        img = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
    } else if (requestedSize.width() > 0 || requestedSize.height() > 0) {
        QSize target = requestedSize;
        if (target.width() <= 0)
            target.setWidth(img.width() * target.height() / std::max(1, img.height()));
        if (target.height() <= 0)
            target.setHeight(img.height() * target.width() / std::max(1, img.width()));
        img = img.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size)
        *size = img.size();
    return img;
}

void installArtImageProvider(QQmlEngine *engine)
{
    if (!engine || engine->imageProvider(QStringLiteral("art")))
        return;
    engine->addImageProvider(QStringLiteral("art"), new ArtImageProvider);
}

} // namespace qm::art
