// Measures on rendered frames, for telling lit waves from a flat plane and a
// moving surface from a still one. Only the water counts: a region of the
// frame below the horizon, where the sky's gradient is not in the way.
#pragma once

#include <cstdint>
#include <vector>

#include "common/image.h"

namespace swell::host {

// 8-bit R, G, B triples, row by row, top row first (tools/common/image.h).
using RgbImage = swell::RgbImage;

// A rectangle of a frame in pixels.
struct PixelRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The rows from `topShare` of the height down to the bottom, full width.
PixelRegion lowerPart(const RgbImage& image, double topShare);

// The variance of the detail in the region: each pixel's grey value (0 to
// 255, Rec. 601 weights) less the mean of the (2 radius + 1)^2 square around
// it. Shading that changes smoothly over the frame (a flat plane's fresnel
// gradient, a broad sun glint) leaves almost none; waves leave plenty. The
// square is clipped to the image. 0 for an empty region.
double detailVariance(const RgbImage& image, const PixelRegion& region, int radius);

// The share (0 to 1) of the region's pixels where some channel of `a` and
// `b` differs by more than `tolerance`. 0 for an empty region; 1 when the
// images differ in size.
double changedShare(const RgbImage& a, const RgbImage& b, const PixelRegion& region, int tolerance);

// How far the picture moved from `a` to `b`: the whole-pixel shift (dx, dy),
// each within +-maxShift, for which b(x, y) matches a(x - dx, y - dy) best
// over the region (the smallest mean absolute grey difference), with that
// mean. Positive dx is to the right, positive dy down. {0, 0, -1} for images
// of different sizes or a region that leaves no pixel to compare.
struct Shift {
    int dx = 0;
    int dy = 0;
    double meanDifference = -1.0;
};
Shift bestShift(const RgbImage& a, const RgbImage& b, const PixelRegion& region, int maxShift);

}  // namespace swell::host
