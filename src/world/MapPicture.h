#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The town map, drawn by code: a small town seen from above with one building or sign per
// place, and a winter variant under snow. Pictures are built once and cached. As a view item it
// paints the picture into `pictureRect` and fills the rest of its bounds with a dimmed, blurred
// continuation of the town, so a window of another shape shows no bare bands.
class MapPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool december READ december WRITE setDecember NOTIFY decemberChanged)
    Q_PROPERTY(QStringList openPlaces READ openPlaces WRITE setOpenPlaces NOTIFY openPlacesChanged)
    Q_PROPERTY(QRectF pictureRect READ pictureRect WRITE setPictureRect NOTIFY pictureRectChanged)
public:
    struct Place
    {
        QString key; // registry key of the place's open action
        QString label; // text of its sign
        QRectF area; // its building in picture units; also what the player taps
        QPointF sign; // centre of its sign
    };

    explicit MapPicture(QQuickItem *parent = nullptr);

    static QSizeF PictureSize();
    static const std::vector<Place> &Places();
    static const Place *FindPlace(const QString &key);

    // Ground, water, roads and trees without the buildings.
    static const QImage &Base(bool december);
    // One place's building; a closed place is drawn greyed out.
    static const QImage &PlaceSprite(const QString &key, bool december, bool closed);
    // The whole picture: the base with every building, open or closed.
    static QImage Render(bool december, const QStringList &openPlaces);

    bool december() const { return m_december; }
    void setDecember(bool d);
    QStringList openPlaces() const { return m_open; }
    void setOpenPlaces(const QStringList &open);
    QRectF pictureRect() const { return m_pictureRect; }
    void setPictureRect(const QRectF &r);

    void paint(QPainter *painter) override;

signals:
    void decemberChanged();
    void openPlacesChanged();
    void pictureRectChanged();

private:
    bool m_december = false;
    QStringList m_open;
    QRectF m_pictureRect;
    QImage m_picture;
    QImage m_blurred;
    bool m_dirty = true;
};

} // namespace qm
