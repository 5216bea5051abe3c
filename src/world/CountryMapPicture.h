#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// A country's generated map, coloured with one of four palettes (the country id picks it).
class CountryMapPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countryName READ countryName WRITE setCountryName NOTIFY changed)
    Q_PROPERTY(int countryID READ countryID WRITE setCountryID NOTIFY changed)
public:
    explicit CountryMapPicture(QQuickItem *parent = nullptr);

    QString countryName() const { return m_name; }
    void setCountryName(const QString &n);
    int countryID() const { return m_id; }
    void setCountryID(int id);

    // The palette strip for a country id (id mod 4): 256 colours indexed by the map's red channel.
    static const QImage &Palette(int countryID);
    static QImage Draw(const QString &countryName, int countryID);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QString m_name;
    int m_id = 0;
    QImage m_image;
    bool m_dirty = true;
};

} // namespace qm
