#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "art/ArtLibrary.h"

// Shared by the drawing files of the art library; not part of its interface.
namespace qm::art::detail {

// The process-wide picture cache: returns the cached picture or makes, stores and returns it.
// make() runs without the lock held, so it may itself ask for cached pictures.
QImage cached(const QString &key, const std::function<QImage()> &make);
// The cached picture, or a null one; never makes it.
QImage cachedIfAny(const QString &key);

// A transparent ARGB32 canvas.
QImage canvas(int w, int h);
inline QImage canvas(QSize s)
{
    return canvas(s.width(), s.height());
}

// Template marks: shades of pure green are coat, of pure red mane; greys stay as drawn.
inline QColor coat(int v)
{
    return QColor(0, v, 0);
}
inline QColor mane(int v)
{
    return QColor(v, 0, 0);
}
inline QColor grey(int v, int a = 255)
{
    return QColor(v, v, v, a);
}
// The ink of every outline: a pure grey so the colour swap never touches it.
inline const QColor kInk = grey(36);

// Fills path with brush and strokes it with the ink outline of the given width.
void inked(QPainter &p, const QPainterPath &path, const QBrush &fill, double width = 3.0);

// Soft drop shadow ellipse (used under horses and pieces).
void shadowEllipse(QPainter &p, const QRectF &r, int alpha);

// Text with an outline, centred in rect.
void outlinedText(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &fill,
    const QColor &outline, double outlineWidth, Qt::Alignment align = Qt::AlignCenter);

QFont gameFont(double pixelSize, bool bold = true);

// Straight-alpha source-over of top onto dst at (x, y).
void blit(QImage &dst, const QImage &top, int x, int y);

// The coloured horse of a look with its effects, without saddle or special parts (uncached).
QImage horseLayer(const RunnerLook &look, Pose pose, int frame);
// The treat picture of an item icon id, drawn on a kIconSize canvas.
void drawTreat(QPainter &p, int iconId);
// The look's saddle with its number, cached (the standing view always uses the dark rim style).
QImage numberedSaddle(const RunnerLook &look, bool standingView);

} // namespace qm::art::detail
