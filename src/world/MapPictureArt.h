#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

// The pieces the town map is drawn from, shared by its picture files.
namespace qm::mapart {

constexpr int PW = 1920; // the picture, in its own units
constexpr int PH = 1080;
constexpr double kPi = 3.14159265358979323846;

// Strokes and fills in the map's cartoon style: dark outline of the fill's own hue.
QColor lineOf(const QColor &c);
QPen outline(const QColor &fill, double w = 3.5);
void fillShape(QPainter &p, const QPainterPath &path, const QColor &fill, double w = 3.5);
void fillPoly(QPainter &p, const QPolygonF &poly, const QColor &fill, double w = 3.5);
void fillRect(QPainter &p, const QRectF &r, const QColor &fill, double w = 3.5, double radius = 0);
void fillEllipse(QPainter &p, const QPointF &c, double rx, double ry, const QColor &fill, double w = 3.5);
void shadowRect(QPainter &p, const QRectF &r, double radius = 6);
void shadowEllipse(QPainter &p, const QPointF &c, double rx, double ry);
QPainterPath smoothPath(const std::vector<QPointF> &pts);

// Small parts of buildings and scenery.
void roof(QPainter &p, const QPolygonF &poly, const QColor &c, bool snow);
void window(QPainter &p, const QRectF &r, bool lit = false);
void door(QPainter &p, const QRectF &r, const QColor &c = QColor(0x7a, 0x45, 0x22));
void flag(QPainter &p, const QPointF &base, double h, const QColor &c);
void pennants(QPainter &p, const QPointF &a, const QPointF &b, int n);
void fence(QPainter &p, const QRectF &r, const QColor &wood, bool snow);
void horse(QPainter &p, const QPointF &at, const QColor &coat, const QColor &mane, bool mirror = false,
    double s = 1);
void deciduousTree(QPainter &p, const QPointF &c, double r, const QColor &leaf, bool snow);
void pineTree(QPainter &p, const QPointF &c, double r, const QColor &leaf, bool snow);
void smoke(QPainter &p, const QPointF &from);

// The buildings, each drawn in its place's own coordinates (origin at the area's top-left).
void drawStables(QPainter &p, QSizeF size, bool snow);
void drawStudFarm(QPainter &p, QSizeF size, bool snow);
void drawMarket(QPainter &p, QSizeF size, bool snow);
void drawShop(QPainter &p, QSizeF size, bool snow);
void drawBlacksmith(QPainter &p, QSizeF size, bool snow);
void drawScienceLab(QPainter &p, QSizeF size, bool snow);
void drawCityHall(QPainter &p, QSizeF size, bool snow);
void drawAirport(QPainter &p, QSizeF size, bool snow);
void drawHallOfFame(QPainter &p, QSizeF size, bool snow);
void drawRaceList(QPainter &p, QSizeF size, bool snow);
void drawRaces(QPainter &p, QSizeF size, bool snow);

// Ground, water, roads and trees; nothing grows inside keepClear.
QImage makeBase(bool snow, const std::vector<QRectF> &keepClear);
void drawSnowfall(QPainter &p);

// A closed place, faded to grey; and a small blurred copy for the surround.
QImage greyed(const QImage &src);
QImage softened(const QImage &src);

} // namespace qm::mapart
