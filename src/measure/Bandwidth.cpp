// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bandwidth.h"

namespace Vantrel {

std::optional<size_t> LowestPoint(std::span<const TSWRPoint> curve)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < curve.size(); ++i)
        if (!best || curve[i].SWR < curve[*best].SWR)
            best = i;
    return best;
}

namespace {

// The edge met walking from the lowest point by step (+1 or -1).
TBandEdge Edge(std::span<const TSWRPoint> curve, size_t lowest, int step, double level)
{
    size_t in = lowest;
    while (true) {
        // Reaching the sweep's first or last point while still at or below the level ends the walk
        // there, with Outside set.
        const bool atEnd = step < 0 ? in == 0 : in + 1 == curve.size();
        if (atEnd)
            return {curve[in].Freq, true};
        const size_t out = step < 0 ? in - 1 : in + 1;
        if (curve[out].SWR > level) {
            const TSWRPoint a = curve[in], b = curve[out];
            // a is at or below level, since the walk only moves onto such points, and b is above
            // it, so the divisor is positive; for a = (10 MHz, 1.8), b = (11 MHz, 2.2) and level
            // 2, the edge is 10 + 0.2/0.4 × 1 = 10.5 MHz.
            return {a.Freq + (level - a.SWR) / (b.SWR - a.SWR) * (b.Freq - a.Freq), false};
        }
        in = out;
    }
}

} // namespace

std::optional<TBandwidth> SWRBandwidth(std::span<const TSWRPoint> curve, double level)
{
    const std::optional<size_t> lowest = LowestPoint(curve);
    if (!lowest || curve[*lowest].SWR > level)
        return std::nullopt;
    return TBandwidth{Edge(curve, *lowest, -1, level), Edge(curve, *lowest, +1, level)};
}

} // namespace Vantrel
