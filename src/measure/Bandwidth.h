// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Where an SWR curve stays at or below a level around its lowest point.
namespace Vantrel {

struct TSWRPoint {
    double Freq = 0; // Hz
    double SWR = 0;
};

struct TBandEdge {
    double Freq = 0;      // Hz: where the curve crosses the level, or the sweep's end
    bool Outside = false; // the curve is still at or below the level at the sweep's end
};

struct TBandwidth {
    TBandEdge Low, High;
};

// Index of the lowest SWR (the first of equal ones); absent for no points.
std::optional<size_t> LowestPoint(std::span<const TSWRPoint> curve);

// The span around the lowest point of curve (points in frequency order) where
// the SWR is at most level, its edges interpolated linearly between the last
// point at or below the level and the first above it. Absent when the curve
// has no points or its lowest SWR is above level.
std::optional<TBandwidth> SWRBandwidth(std::span<const TSWRPoint> curve, double level);

} // namespace Vantrel
