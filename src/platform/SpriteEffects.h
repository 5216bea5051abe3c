#pragma once

#include <QColor>
#include <QImage>

// Sprite effects computed on the CPU, so they look the same on every renderer (the software
// renderer draws no shaders) and can be checked pixel by pixel. Every function returns a new
// image in QImage::Format_ARGB32 (straight alpha) and leaves its input alone.
namespace qm::fx {

// Converts to straight-alpha ARGB32 (no copy when it already is).
QImage toArgb(const QImage &src);

// Colour swap of a red/green-marked template. For each pixel with m = min(r, g, b):
//   green excess ge = g - max(r, b) (when > 0), red excess re = r - max(g, b) (when > 0);
//   out = m + (ge * green + re * red) / 255 per channel, clamped to 255; alpha kept.
// So a pure shade (0, v, 0) becomes green * v / 255, greys stay, and the anti-aliased rims of
// dark outlines blend into the new colour instead of keeping a green fringe.
QImage colorSwap(const QImage &src, const QColor &red, const QColor &green);

// Palette swap: the red channel of each pixel is an index into row 0 of palette (up to 256
// wide). Out = palette colour, its alpha multiplied by the pixel's alpha. Index 0 keeps the
// palette's pixel 0, which is transparent in a fresh palette. Out-of-range indices are clear.
QImage paletteSwap(const QImage &indexed, const QImage &palette);

// Outline around the opaque shape: pixels within width (px) of a pixel whose alpha is at
// least 128 get color with the given alpha where the sprite is clear; the sprite is drawn on top.
QImage outline(const QImage &src, const QColor &color, int width, double alpha = 1.0);

// Soft glow: the alpha mask blurred by radius, tinted with color times strength (0..1 and up),
// placed behind the sprite.
QImage glow(const QImage &src, const QColor &color, int radius, double strength);

// Hue shift (in turns, wraps), saturation and brightness multipliers, per pixel in HSV; alpha kept.
QImage hsv(const QImage &src, double hueShift, double saturation, double brightness);

// Box blur of the given radius (separable, two passes), on premultiplied values so that clear
// pixels do not bleed black. Radius 0 returns a copy.
QImage blur(const QImage &src, int radius);

// Pixelation: each block x block cell takes the value of its top-left pixel.
QImage pixelate(const QImage &src, int block);

// Alpha multiplied by factor (0..1).
QImage fade(const QImage &src, double factor);

// Colour multiplied channel by channel by tint (white leaves the image as it is); alpha kept.
QImage multiply(const QImage &src, const QColor &tint);

} // namespace qm::fx
