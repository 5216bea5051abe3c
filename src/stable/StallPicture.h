#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace qm {

// One stall of the stables, drawn by code: the back (roof, planked walls, the dark stall behind
// the door) or the front (the lower half door with its cross brace), so that a horse's head can
// look out between the two. Painted doors take the stable paint; unpainted ones are bare wood.
class StallPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool front MEMBER m_front NOTIFY lookChanged)
    Q_PROPERTY(bool painted MEMBER m_painted NOTIFY lookChanged)
    Q_PROPERTY(QColor doorColor MEMBER m_door NOTIFY lookChanged)
    Q_PROPERTY(QColor crossColor MEMBER m_cross NOTIFY lookChanged)
    Q_PROPERTY(bool festive MEMBER m_festive NOTIFY lookChanged)
    Q_PROPERTY(bool shutterClosed MEMBER m_shutter NOTIFY lookChanged)
    Q_PROPERTY(bool construction MEMBER m_construction NOTIFY lookChanged)
    Q_PROPERTY(int seed MEMBER m_seed NOTIFY lookChanged)
public:
    explicit StallPicture(QQuickItem *parent = nullptr);
    void paint(QPainter *p) override;

    // Where the door opening sits, as fractions of the picture (the view places the head there).
    static constexpr double kDoorLeft = 0.14, kDoorRight = 0.86, kDoorTop = 0.30, kHalfDoorTop = 0.62, kDoorBottom = 0.95;

signals:
    void lookChanged();

private:
    void paintBack(QPainter *p, double w, double h);
    void paintFront(QPainter *p, double w, double h);

    bool m_front = false, m_painted = false, m_festive = false, m_shutter = false, m_construction = false;
    QColor m_door{0x8b, 0x4a, 0x23}, m_cross{0xf3, 0xe2, 0xbd};
    int m_seed = 0;
};

// The stable's banner over the first stall: pattern 2 and up, in its two colours and their
// darker shades (the palette strip of the stable paint).
class StableBanner : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pattern MEMBER m_pattern NOTIFY lookChanged)
    Q_PROPERTY(QColor color1 MEMBER m_c1 NOTIFY lookChanged)
    Q_PROPERTY(QColor color2 MEMBER m_c2 NOTIFY lookChanged)
public:
    explicit StableBanner(QQuickItem *parent = nullptr);
    void paint(QPainter *p) override;

signals:
    void lookChanged();

private:
    int m_pattern = 2;
    QColor m_c1{0xc0, 0x30, 0x30}, m_c2{0xf4, 0xb7, 0x31};
};

} // namespace qm
